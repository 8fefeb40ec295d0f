// Dense matrix kernels of the discriminant analysis (see matrix_algebra.h for layouts and statuses).
#include "analysis/matrix_algebra.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// 1-based packed lower-triangle index of (i, j), j <= i.
static inline std::size_t pk(int i, int j) {
    return static_cast<std::size_t>(i) * (i - 1) / 2 + j - 1;
}

int mat_mult(const double* a, const double* b, double* c, int m, int n, int l) {
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < l; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k)
                s += a[i * n + k] * b[k * l + j];
            c[i * l + j] = s;
        }
    return 0;
}

int mat_xol1(int n, double* A) {
    if (n < 1) return MAT_BAD_ORDER;
    if (A[0] < 0.0) return MAT_NOT_PD;
    A[0] = std::sqrt(A[0]);
    if (A[0] == 0.0) return MAT_ZERO_FACTOR;
    for (int i = 2; i <= n; ++i)
        A[pk(i, 1)] = A[pk(i, 1)] / A[0];
    for (int i = 2; i <= n; ++i) {
        double d = A[pk(i, i)];
        for (int m = 1; m < i; ++m)
            d -= A[pk(i, m)] * A[pk(i, m)];
        if (d < 0.0) return MAT_NOT_PD;
        A[pk(i, i)] = std::sqrt(d);
        // Order 2 has no row below to divide; its zero diagonal is caught at the inversion.
        if (A[pk(i, i)] == 0.0 && n != 2) return MAT_ZERO_FACTOR;
        for (int j = i + 1; j <= n; ++j) {
            double s = A[pk(j, i)];
            for (int m = 1; m < i; ++m)
                s -= A[pk(i, m)] * A[pk(j, m)];
            A[pk(j, i)] = s / A[pk(i, i)];
        }
    }
    for (int i = 1; i <= n; ++i) {
        if (A[pk(i, i)] == 0.0) return MAT_ZERO_INVERSE;
        A[pk(i, i)] = 1.0 / A[pk(i, i)];
    }
    // Row i becomes row i of L^-1 while the rows above it still hold L.
    for (int i = n; i >= 2; --i)
        for (int j = i - 1; j >= 1; --j) {
            double s = 0.0;
            for (int m = j + 1; m <= i; ++m)
                s += A[pk(m, j)] * A[pk(i, m)];
            A[pk(i, j)] = -A[pk(j, j)] * s;
        }
    return 0;
}

int sgn_m(double z) {
    if (z < 0.0) return -1;
    if (z > 0.0) return 1;
    return 0;
}

// The Jacobi iteration of mat_sobzn3; when v is not null the rotations are also applied to it
// (v starts as the unit matrix), so its columns become the eigenvectors. The eigenvalues do not
// depend on whether v is kept.
static int jacobi(double* a, double e, int n, double* res, double* v) {
    if (n < 1) return 0;
    if (v)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                v[i * n + j] = i == j ? 1.0 : 0.0;
    double h = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (i != j) h += a[i * n + j] * a[i * n + j];
    const double a1 = e * std::sqrt(h) / n;
    double r = std::sqrt(h) / n;
    // The sweep limit n^4 wraps in 16 bits, as the counter does.
    const std::uint16_t limit =
        static_cast<std::uint16_t>(static_cast<std::uint32_t>(n) * n * n * n);
    std::uint16_t sweeps = 0;
    int status = 0;
    for (;;) {
        bool rotated = false;
        for (int q = 0; q < n; ++q)
            for (int p = 0; p < n; ++p) {
                if (p == q || !(std::fabs(a[q * n + p]) >= r)) continue;
                rotated = true;
                const double vq = a[q * n + q], w = a[q * n + p], f = a[p * n + p];
                const double y = (vq - f) / 2.0;
                double x;
                if (y == 0.0) {
                    x = -1.0;
                } else {
                    const double d = w * w + y * y;
                    if (d <= 0.0) return MAT_ROT_DENOM;
                    x = -sgn_m(y) * w / std::sqrt(d);
                }
                // |x| can exceed 1 by an ulp when y is negligible beside w; the angle is then
                // 45 degrees, not a NaN.
                double cx = 1.0 - x * x;
                if (cx < 0.0) cx = 0.0;
                const double rs = 2.0 * (1.0 + std::sqrt(cx));
                if (rs < 0.0) return MAT_ROT_ROOT;
                const double s = x / std::sqrt(rs);
                const double rc = 1.0 - s * s;
                if (rc < 0.0) return MAT_ROT_ROOT;
                const double c = std::sqrt(rc);
                for (int k = 0; k < n; ++k) {
                    const double akq = a[k * n + q], akp = a[k * n + p];
                    a[k * n + q] = akq * c - akp * s;
                    a[k * n + p] = akq * s + akp * c;
                }
                for (int k = 0; k < n; ++k) {
                    const double aqk = a[q * n + k], apk = a[p * n + k];
                    a[q * n + k] = aqk * c - apk * s;
                    a[p * n + k] = aqk * s + apk * c;
                }
                if (v)
                    for (int k = 0; k < n; ++k) {
                        const double vkq = v[k * n + q], vkp = v[k * n + p];
                        v[k * n + q] = vkq * c - vkp * s;
                        v[k * n + p] = vkq * s + vkp * c;
                    }
            }
        // The stop test comes before the counter, so that order 1 ends with status 0.
        if (!rotated && r <= a1) break;
        ++sweeps;
        if (sweeps == limit) {
            status = MAT_ITER_LIMIT;
            break;
        }
        if (!rotated) r = r / n / n;
    }
    for (int i = 0; i < n; ++i)
        res[i] = a[i * n + i];
    return status;
}

int mat_sobzn3(double* a, double e, int n, double* res) {
    return jacobi(a, e, n, res, nullptr);
}

int mat_linurg(double* a, double* b, double* x, int n) {
    if (n < 1) return MAT_LIN_BAD_ORDER;
    if (n == 1) {
        x[0] = a[0] == 0.0 ? 0.0 : b[0] / a[0];
        return 0;
    }
    for (int k = 0; k < n - 1; ++k) {
        if (a[k * n + k] == 0.0) {
            int m = k + 1;
            while (m < n && a[m * n + k] == 0.0)
                ++m;
            if (m == n) return MAT_SINGULAR;
            for (int j = 0; j < n; ++j) {
                const double t = a[k * n + j];
                a[k * n + j] = a[m * n + j];
                a[m * n + j] = t;
            }
            const double t = b[k];
            b[k] = b[m];
            b[m] = t;
        }
        const double akk = a[k * n + k];
        const double g = b[k] / akk;
        for (int i = k + 1; i < n; ++i) {
            b[i] = b[i] - a[i * n + k] * g;
            // Column k last: the multiplier a(i,k) stays unchanged for every column.
            for (int j = n - 1; j >= k; --j)
                a[i * n + j] = a[i * n + j] - a[i * n + k] * a[k * n + j] / akk;
        }
    }
    const double ann = a[(n - 1) * n + n - 1];
    if (ann == 0.0) return MAT_SINGULAR;
    // Row k of a and b[k] are final after step k, so the scaled pivot rows and g(k) are formed
    // again here from them.
    x[n - 1] = b[n - 1] / ann;
    for (int k = n - 2; k >= 0; --k) {
        const double akk = a[k * n + k];
        double s = 0.0;
        for (int j = k + 1; j < n; ++j)
            s += a[k * n + j] / akk * x[j];
        x[k] = b[k] / akk - s;
    }
    return 0;
}

int mat_sobzn9(const double* b, const double* w, int n, double* l, double* u) {
    if (n < 1) return MAT_BAD_ORDER;
    std::vector<double> work;
    try {
        work.resize(mat_sobzn9_work_size(n));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return mat_sobzn9_ws(b, w, n, l, u, work.data());
}

int mat_sobzn9_ws(const double* b, const double* w, int n, double* l, double* u, double* work) {
    if (n < 1) return MAT_BAD_ORDER;
    const std::size_t nn = static_cast<std::size_t>(n) * n;
    // Four n x n blocks: the packed triangle shares its block with C, which is formed only after
    // the triangle has been unpacked; L'^T shares its block with the rotations v, which start
    // only after the products.
    double* const lf = work;
    double* const tmp = work + nn;
    double* const c = work + 2 * nn;
    double* const tri = c;
    double* const v = work + 3 * nn;
    double* const lt = v;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= i; ++j)
            tri[pk(i, j)] = w[(i - 1) * n + j - 1];
    int st = mat_xol1(n, tri);
    if (st != 0) return st;
    // L' (lower, zero above the diagonal) and its transpose; C = L' b L'^T has the eigenvalues.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            lf[(i - 1) * n + j - 1] = j <= i ? tri[pk(i, j)] : 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            lt[i * n + j] = lf[j * n + i];
    mat_mult(lf, b, tmp, n, n, n);
    mat_mult(tmp, lt, c, n, n, n);
    st = jacobi(c, 1e-6, n, l, v);
    if (st != 0) return st;
    for (int i = 0; i < n; ++i)
        if (l[i] < 0.0) l[i] = 0.0;
    // Eigenvectors from the accumulated rotations: C y = lambda y gives b (L'^T y) = lambda w
    // (L'^T y). Unlike solving the leading block of b - lambda w, this also holds for repeated
    // eigenvalues and for eigenvectors whose last component is 0.
    for (int i = 0; i < n; ++i) {
        double norm = 0.0;
        for (int k = 0; k < n; ++k) {
            double s = 0.0;
            for (int m = k; m < n; ++m)
                s += lf[m * n + k] * v[m * n + i];
            tmp[k] = s;
            norm += s * s;
        }
        norm = std::sqrt(norm);
        int last = n - 1;
        while (last > 0 && tmp[last] == 0.0)
            --last;
        const double scale = tmp[last] < 0.0 ? -1.0 / norm : 1.0 / norm;
        for (int k = 0; k < n; ++k)
            u[k * n + i] = tmp[k] * scale;
    }
    return 0;
}

int sort0_d(double* x, int n, int* p) {
    for (int i = 0; i < n; ++i)
        p[i] = i;
    for (int i = 0; i < n; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j)
            if (x[j] > x[best]) best = j;
        if (best != i) {
            const double t = x[i];
            x[i] = x[best];
            x[best] = t;
            const int pt = p[i];
            p[i] = p[best];
            p[best] = pt;
        }
    }
    return 0;
}

int pirs(const double* x, const double* y, int n, double* r) {
    if (n < 1) return MAT_NO_SPREAD;
    double mx = 0.0, my = 0.0;
    for (int i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double m20 = 0.0, m02 = 0.0, m11 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        m20 += dx * dx;
        m02 += dy * dy;
        m11 += dx * dy;
    }
    m20 /= n;
    m02 /= n;
    m11 /= n;
    const double s = std::sqrt(m20) * std::sqrt(m02);
    if (s == 0.0) return MAT_NO_SPREAD;
    *r = m11 / s;
    return 0;
}
