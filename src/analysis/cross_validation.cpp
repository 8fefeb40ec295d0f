// Cross-validation kernels (see cross_validation.h). The regression fits use a Householder QR of
// the design with its column of ones, which keeps the leverages accurate also for factors of
// very different sizes; the discriminant rule uses a Cholesky factor of the pooled covariance.
#include "analysis/cross_validation.h"

#include <cmath>
#include <new>

namespace {

// Most factors a kernel takes. The fixed stack arrays are sized by it (R holds 9 x 9 with the
// intercept), so each kernel that takes k checks it against 1..MAXK before touching them.
constexpr int MAXK = 8;
// A Householder pivot below this share of its column's original norm means a singular design.
constexpr double QR_MIN_PIVOT = 1e-10;
// A leverage this close to 1 leaves nothing to predict the observation from.
constexpr double MAX_LEVERAGE = 1.0 - 1e-10;

// Least squares of y on the n x m column-major matrix A (destroyed, as is y): beta (m) and the
// upper triangle of R (m x m, column-major). Returns false for a singular design.
bool qr_fit(int n, int m, std::vector<double>& A, std::vector<double>& y, std::vector<double>& v,
            double* beta, double* R) {
    // The k-fold loop relies on this test, since a training set can have fewer rows than columns
    // although the full data passed the caller's check.
    if (n < m) return false;
    for (int j = 0; j < m; ++j) {
        double* a = A.data() + static_cast<std::size_t>(j) * n;
        // Reflections keep a column's length, so orig still equals the norm it had on entry, while
        // norm below is the part that the earlier columns cannot express. Their ratio measures
        // collinearity independently of the factor's units.
        double orig = 0;
        for (int i = 0; i < n; ++i)
            orig += a[i] * a[i];
        double norm = 0;
        for (int i = j; i < n; ++i)
            norm += a[i] * a[i];
        norm = std::sqrt(norm);
        orig = std::sqrt(orig);
        // Both tests are negated comparisons, so a NaN is refused as well as a zero or dependent
        // column.
        if (!(norm > QR_MIN_PIVOT * orig) || !(orig > 0)) return false;
        // The sign opposes a[j], so a[j] - alpha adds magnitudes and loses no digits. Column (3,
        // 4) gives alpha -5, v (8, 4) and vn 80; reflecting it has s 40 and f 1, leaving (-5, 0).
        const double alpha = a[j] > 0 ? -norm : norm;
        double vn = 0;
        for (int i = j; i < n; ++i) {
            v[i] = a[i];
            if (i == j) v[i] -= alpha;
            vn += v[i] * v[i];
        }
        a[j] = alpha;
        for (int i = j + 1; i < n; ++i)
            a[i] = 0;
        // Applies I - 2vv'/v'v to rows j and below only, so the rows of R already finished stay as
        // they are.
        auto reflect = [&](double* c) {
            double s = 0;
            for (int i = j; i < n; ++i)
                s += v[i] * c[i];
            const double f = 2 * s / vn;
            for (int i = j; i < n; ++i)
                c[i] -= f * v[i];
        };
        for (int c = j + 1; c < m; ++c)
            reflect(A.data() + static_cast<std::size_t>(c) * n);
        // y takes the same reflections as the columns, so its first m values end as the right-hand
        // side of R beta = Q'y.
        reflect(y.data());
    }
    for (int j = 0; j < m; ++j)
        for (int i = 0; i <= j; ++i)
            R[j * m + i] = A[static_cast<std::size_t>(j) * n + i];
    // Back substitution from the last coefficient up; the pivot test above has kept every diagonal
    // element of R away from zero.
    for (int i = m - 1; i >= 0; --i) {
        double s = y[i];
        for (int j = i + 1; j < m; ++j)
            s -= R[j * m + i] * beta[j];
        beta[i] = s / R[i * m + i];
    }
    return true;
}

// Advances the caller's state, so repeated calls walk one stream. The unsigned arithmetic wraps
// modulo 2^64 by definition, which makes the values the same everywhere.
std::uint64_t splitmix64(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Cholesky factor L (lower, row-major k x k) of S in place. False when S is not positive
// definite to rounding.
bool cholesky(int k, double* S) {
    // Only the lower triangle is read and written; the upper one keeps its old covariances, so
    // users of the factor must not read it.
    for (int j = 0; j < k; ++j) {
        double d = S[j * k + j];
        for (int c = 0; c < j; ++c)
            d -= S[j * k + c] * S[j * k + c];
        // S[j * k + j] still holds the original diagonal here, so the limit is relative to the
        // variable's own variance. A NaN fails too.
        if (!(d > 1e-12 * std::fabs(S[j * k + j])) || !(d > 0)) return false;
        d = std::sqrt(d);
        S[j * k + j] = d;
        for (int i = j + 1; i < k; ++i) {
            double s = S[i * k + j];
            for (int c = 0; c < j; ++c)
                s -= S[i * k + c] * S[j * k + c];
            S[i * k + j] = s / d;
        }
    }
    return true;
}

} // namespace

void cv_permutation(int n, std::uint64_t seed, int* perm) {
    for (int i = 0; i < n; ++i)
        perm[i] = i;
    std::uint64_t s = seed;
    for (int i = n - 1; i > 0; --i) {
        // The range 0..i includes i itself, so an element may stay in place, as a uniform shuffle
        // needs.
        const int j = static_cast<int>(splitmix64(s) % static_cast<std::uint64_t>(i + 1));
        const int t = perm[i];
        perm[i] = perm[j];
        perm[j] = t;
    }
}

int cv_folds(int n, int folds, std::uint64_t seed, int* fold_of) {
    if (folds < 2 || folds > n) return 1;
    std::vector<int> order;
    try {
        order.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (seed == 0)
        for (int i = 0; i < n; ++i)
            order[i] = i;
    else
        cv_permutation(n, seed, order.data());
    int at = 0;
    for (int f = 0; f < folds; ++f) {
        // The sizes add up to n, so the cursor ends exactly there: n = 10 with 3 folds gives 4, 3
        // and 3.
        const int size = n / folds + (f < n % folds ? 1 : 0);
        for (int j = 0; j < size; ++j)
            fold_of[order[at++]] = f;
    }
    return 0;
}

int cv_regression(int n, int k, const double* const* X, const double* Y, const int* fold_of,
                  int folds, cv_reg_result& out) {
    // Cleared before any check, so a failed call leaves zeros rather than the figures of an
    // earlier one.
    out = cv_reg_result{};
    // Leaves n - k - 1 at least 1, the divisor of the adjusted R squared.
    if (k < 1 || k > MAXK || n <= k + 1) return 1;
    const int m = k + 1;
    std::vector<double> A, y, v;
    try {
        A.resize(static_cast<std::size_t>(n) * m);
        y.resize(static_cast<std::size_t>(n));
        v.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    auto x_of = [&](int row, int col) { return col == 0 ? 1.0 : X[col - 1][row]; };
    double mean = 0;
    for (int i = 0; i < n; ++i)
        mean += Y[i];
    mean /= n;
    double sst = 0;
    for (int i = 0; i < n; ++i)
        sst += (Y[i] - mean) * (Y[i] - mean);
    // SST divides every R2 and Q2 below, so a constant Y is refused.
    if (!(sst > 0)) return 1;

    // The fit on all observations and its leave-one-out errors.
    for (int c = 0; c < m; ++c)
        for (int i = 0; i < n; ++i)
            A[static_cast<std::size_t>(c) * n + i] = x_of(i, c);
    for (int i = 0; i < n; ++i)
        y[i] = Y[i];
    double beta[MAXK + 1], R[(MAXK + 1) * (MAXK + 1)];
    if (!qr_fit(n, m, A, y, v, beta, R)) return 1;
    double sse = 0, press = 0;
    bool lever = false;
    for (int i = 0; i < n; ++i) {
        double fit = 0, z[MAXK + 1], h = 0;
        for (int c = 0; c < m; ++c)
            fit += beta[c] * x_of(i, c);
        // h_ii = |z|^2 with R' z = x_i.
        for (int c = 0; c < m; ++c) {
            // Forward substitution, R' being lower triangular. Since A'A = R'R, |z|^2 equals
            // x_i'(A'A)^-1 x_i, the leverage, without forming an inverse.
            double s = x_of(i, c);
            for (int r = 0; r < c; ++r)
                s -= R[c * m + r] * z[r];
            z[c] = s / R[c * m + c];
            h += z[c] * z[c];
        }
        const double e = Y[i] - fit;
        sse += e * e;
        // The loop goes on after a full leverage so that sse, and with it R2, is still complete.
        // Otherwise the residual is enlarged to its leave-one-out value: e = 1 with h = 0.2 counts
        // as 1.25.
        if (!(h < MAX_LEVERAGE)) lever = true;
        else press += (e / (1 - h)) * (e / (1 - h));
    }
    out.n = n;
    out.k = k;
    out.r2 = 1 - sse / sst;
    out.r2_adj = 1 - (1 - out.r2) * (n - 1) / (n - k - 1);
    if (lever) {
        out.press = 0;
        return 2;
    }
    out.press = press;
    // Negative when the predictions are worse than the mean of all n.
    out.q2 = 1 - press / sst;
    out.rmsep = std::sqrt(press / n);

    if (fold_of == nullptr || folds < 2) return 0;
    double pk = 0;
    for (int f = 0; f < folds; ++f) {
        // Training rows are gathered at stride n because nt is known only at the end. Packing them
        // afterwards works in place since each target lies at or before its source and columns go
        // in ascending order: with n = 5 and nt = 4, column 1 moves from 5..8 to 4..7.
        int nt = 0;
        for (int i = 0; i < n; ++i)
            if (fold_of[i] != f) {
                for (int c = 0; c < m; ++c)
                    A[static_cast<std::size_t>(c) * n + nt] = x_of(i, c);
                ++nt;
            }
        if (nt == n) continue; // an empty fold predicts nothing
        // Pack the training rows to a column stride of nt.
        for (int c = 1; c < m; ++c)
            for (int i = 0; i < nt; ++i)
                A[static_cast<std::size_t>(c) * nt + i] = A[static_cast<std::size_t>(c) * n + i];
        // y was overwritten by the previous fit, so it is refilled, in the same row order as A.
        nt = 0;
        for (int i = 0; i < n; ++i)
            if (fold_of[i] != f) y[nt++] = Y[i];
        double b[MAXK + 1], Rf[(MAXK + 1) * (MAXK + 1)];
        if (!qr_fit(nt, m, A, y, v, b, Rf)) return 0; // no k-fold figures: out.folds stays 0
        for (int i = 0; i < n; ++i)
            if (fold_of[i] == f) {
                double fit = 0;
                for (int c = 0; c < m; ++c)
                    fit += b[c] * x_of(i, c);
                pk += (Y[i] - fit) * (Y[i] - fit);
            }
    }
    // Set only after the last fold has been fitted, so a nonzero folds tells the caller that the
    // k-fold figures are complete.
    out.folds = folds;
    out.press_kfold = pk;
    out.q2_kfold = 1 - pk / sst;
    out.rmsep_kfold = std::sqrt(pk / n);
    return 0;
}

// Means and scatter are computed once over all observations; each left-out case then corrects them
// by its own contribution instead of summing again.
int cv_discriminant(int n, int k, const double* const* X, const int* group, cv_discr_result& out) {
    out = cv_discr_result{};
    if (k < 1 || k > MAXK || n < 1) return 1;
    std::vector<int> gval, cnt, gi;
    std::vector<double> mean;
    try {
        gi.resize(static_cast<std::size_t>(n));
        for (int o = 0; o < n; ++o) {
            // Groups are numbered by first appearance: labels 7, 2, 7 become 0, 1, 0.
            int r = 0;
            while (r < static_cast<int>(gval.size()) && gval[r] != group[o])
                ++r;
            if (r == static_cast<int>(gval.size())) {
                gval.push_back(group[o]);
                cnt.push_back(0);
            }
            ++cnt[r];
            gi[o] = r;
        }
        mean.assign(gval.size() * k, 0.0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    const int g = static_cast<int>(gval.size());
    // Keeps the degrees of freedom n - 1 - g used below at 1 or more.
    if (g < 2 || n <= g + 1) return 1;
    for (int o = 0; o < n; ++o)
        for (int i = 0; i < k; ++i)
            mean[gi[o] * k + i] += X[i][o];
    for (int r = 0; r < g; ++r)
        for (int i = 0; i < k; ++i)
            mean[r * k + i] /= cnt[r];
    double W[MAXK * MAXK] = {};
    for (int o = 0; o < n; ++o)
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
                W[i * k + j] += (X[i][o] - mean[gi[o] * k + i]) * (X[j][o] - mean[gi[o] * k + j]);

    int correct = 0;
    for (int o = 0; o < n; ++o) {
        const int a = gi[o];
        // Skipping also avoids dividing by na - 1 = 0. The observation still counts in n, so it
        // lowers the rate.
        if (cnt[a] < 2) continue; // its group is gone without it
        const double na = cnt[a];
        double d[MAXK], ma[MAXK], S[MAXK * MAXK];
        for (int i = 0; i < k; ++i) {
            d[i] = X[i][o] - mean[a * k + i];
            // The group's mean without observation o: for values 1, 2, 6 (mean 3), leaving out 6
            // gives (9 - 6) / 2 = 1.5.
            ma[i] = (na * mean[a * k + i] - X[i][o]) / (na - 1);
        }
        // Removing o takes na / (na - 1) d d' from the scatter. In the same group W is 14 and d is
        // 3, so 14 - 13.5 = 0.5, the scatter of 1 and 2 about 1.5. S is rebuilt for each o because
        // the factorisation overwrites it.
        const double df = n - 1 - g;
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
                S[i * k + j] = (W[i * k + j] - na / (na - 1) * d[i] * d[j]) / df;
        if (!cholesky(k, S)) return 1;
        int best = -1;
        double best_score = 0;
        for (int r = 0; r < g; ++r) {
            // The left-out observation's group shrinks by one; it had at least two members, so the
            // logarithm stays finite.
            const int c = r == a ? cnt[r] - 1 : cnt[r];
            double z[MAXK], d2 = 0;
            for (int i = 0; i < k; ++i) {
                // Solves L z = x - mean, so that |z|^2 is the squared Mahalanobis distance without
                // inverting S.
                double s = X[i][o] - (r == a ? ma[i] : mean[r * k + i]);
                for (int j = 0; j < i; ++j)
                    s -= S[i * k + j] * z[j];
                z[i] = s / S[i * k + i];
                d2 += z[i] * z[i];
            }
            const double score = std::log(static_cast<double>(c) / (n - 1)) - d2 / 2;
            // Scores can be negative, so the first group is taken unconditionally; on a tie the
            // group numbered first stays.
            if (best < 0 || score > best_score) {
                best = r;
                best_score = score;
            }
        }
        if (best == a) ++correct;
    }
    out.n = n;
    out.g = g;
    out.correct = correct;
    out.rate = static_cast<double>(correct) / n;
    // Groups of 6 and 4 give 0.36 + 0.16 = 0.52.
    for (int r = 0; r < g; ++r)
        out.chance += (static_cast<double>(cnt[r]) / n) * (static_cast<double>(cnt[r]) / n);
    return 0;
}

int cv_fitted(int n, int k, const double* const* X, const double* Y, double* fit) {
    // n = k + 1 is allowed here, unlike in cv_regression, because nothing divides by the residual
    // degrees of freedom; the fit then passes through every point.
    if (k < 1 || k > MAXK || n < k + 1) return 1;
    const int m = k + 1;
    std::vector<double> A, y, v;
    try {
        A.resize(static_cast<std::size_t>(n) * m);
        y.assign(Y, Y + n);
        v.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    for (int i = 0; i < n; ++i)
        A[i] = 1.0;
    for (int c = 1; c < m; ++c)
        for (int i = 0; i < n; ++i)
            A[static_cast<std::size_t>(c) * n + i] = X[c - 1][i];
    double beta[MAXK + 1], R[(MAXK + 1) * (MAXK + 1)];
    if (!qr_fit(n, m, A, y, v, beta, R)) return 1;
    for (int i = 0; i < n; ++i) {
        // Evaluated from X, since the fit has destroyed the copy in A; fit is written only once
        // the solution has succeeded.
        double f = beta[0];
        for (int c = 1; c < m; ++c)
            f += beta[c] * X[c - 1][i];
        fit[i] = f;
    }
    return 0;
}
