// The regression statistics library (see regression_fit.h).
//
// The incomplete beta function is the continued fraction of I_x(a, b) evaluated by the modified
// Lentz method, on whichever side of x = (a + 1) / (a + b + 2) it converges fast; the other tail
// follows by subtraction, which at that point costs at most a digit since both tails are then
// well away from 0. The leading factor x^a y^b / B(a, b) is formed without cancelling large
// logarithms: for a, b >= 8 as (x / x0)^a (y / y0)^b about the mean x0 = a / (a + b) with
// Stirling corrections, for a or b below 8 with ln Gamma(a + b) - ln Gamma(b) from Stirling's
// series where b >= 8.
#include "analysis/regression_fit.h"

#include "analysis/matrix_algebra.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>

// 1-based packed lower-triangle index of (i, j), j <= i.
static inline int pk(int i, int j) {
    return i * (i - 1) / 2 + j - 1;
}

int reg_work_take(reg_work& w, int n, int k) {
    const std::size_t need = static_cast<std::size_t>(n) * (k + 1);
    if (w.x.size() >= need) return 0;
    try {
        w.x.resize(need);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return 0;
}

int spd_inv(int n, double* A) {
    if (n == 1) {
        if (A[0] == 0.0) return 5;
        A[0] = 1.0 / A[0];
        return 0;
    }
    const int st = mat_xol1(n, A);
    if (st != 0) return st;
    // (L L')^-1 = L^-T L^-1; with a and c ascending every element read is still L^-1.
    for (int a = 1; a <= n; ++a)
        for (int c = a; c <= n; ++c) {
            double s = 0.0;
            for (int r = c; r <= n; ++r)
                s += A[pk(r, a)] * A[pk(r, c)];
            A[pk(c, a)] = s;
        }
    return 0;
}

int reg_lsq(int n, int m, const double* X, const double* Y, double* b, double* S, double* Y1,
            double* s) {
    if (m < 1) return 1;
    if (n < m) return 2;
    // X'X and X'Y in one pass over the rows: every sum still runs over r in order, but the
    // m (m + 3) / 2 chains of additions no longer wait for one another.
    const int ns = m * (m + 1) / 2;
    double g_local[9];
    std::vector<double> g_heap;
    double* g = g_local;
    if (m > 9) {
        try {
            g_heap.resize(m);
        } catch (const std::bad_alloc&) {
            return -2;
        }
        g = g_heap.data();
    }
    for (int i = 0; i < ns; ++i)
        S[i] = 0.0;
    for (int j = 0; j < m; ++j)
        g[j] = 0.0;
    for (int r = 0; r < n; ++r) {
        const double* xr = X + static_cast<std::size_t>(r) * m;
        const double yr = Y[r];
        double* row = S;
        for (int i = 0; i < m; ++i) {
            const double xi = xr[i];
            for (int j = 0; j <= i; ++j)
                row[j] += xi * xr[j];
            row += i + 1;
            g[i] += xi * yr;
        }
    }
    if (spd_inv(m, S) != 0) return 3;
    for (int i = 1; i <= m; ++i) {
        double t = 0.0;
        for (int j = 1; j <= m; ++j)
            t += S[i >= j ? pk(i, j) : pk(j, i)] * g[j - 1];
        b[i - 1] = t;
    }
    if (n == m) {
        for (int r = 0; r < n; ++r)
            Y1[r] = Y[r];
        *s = 0.0;
        return 0;
    }
    double q = 0.0;
    for (int r = 0; r < n; ++r) {
        const double* xr = X + static_cast<std::size_t>(r) * m;
        double t = 0.0;
        for (int j = 0; j < m; ++j)
            t += xr[j] * b[j];
        Y1[r] = t;
        const double d = Y[r] - t;
        q += d * d;
    }
    q = q / (n - m);
    if (q < 0.0) return 4;
    *s = std::sqrt(q);
    return 0;
}

// Two-sided 95% critical values: the normal value, 1..30 degrees of freedom, 40 and 60.
static const float t95[33] = {
    1.960f, 12.706f, 4.303f, 3.182f, 2.776f, 2.571f, 2.447f, 2.365f, 2.306f, 2.262f, 2.228f,
    2.201f, 2.179f,  2.160f, 2.145f, 2.131f, 2.120f, 2.110f, 2.101f, 2.093f, 2.086f, 2.080f,
    2.074f, 2.069f,  2.064f, 2.060f, 2.056f, 2.052f, 2.048f, 2.045f, 2.042f, 2.021f, 2.000f};

int t_crit(int df, double* t) {
    if (df <= 0)
        *t = 0.0;
    else if (df <= 30)
        *t = t95[df];
    else if (df <= 34)
        *t = t95[30];
    else if (df <= 50)
        *t = t95[31];
    else if (df <= 79)
        *t = t95[32];
    else
        *t = t95[0];
    return 0;
}

// ---- incomplete beta ----------------------------------------------------------------------

// ln Gamma(z) - ((z - 1/2) ln z - z + ln(2 pi) / 2) for z >= 8: Stirling's series through the
// z^-17 term, whose remainder there is below 1e-17.
static double stirling_del(double z) {
    const double t = 1.0 / (z * z);
    double s = 43867.0 / 244188.0;
    s = s * t - 3617.0 / 122400.0;
    s = s * t + 1.0 / 156.0;
    s = s * t - 691.0 / 360360.0;
    s = s * t + 1.0 / 1188.0;
    s = s * t - 1.0 / 1680.0;
    s = s * t + 1.0 / 1260.0;
    s = s * t - 1.0 / 360.0;
    s = s * t + 1.0 / 12.0;
    return s / z;
}

// ln Gamma(a + b) - ln Gamma(b) for b >= 8, free of the cancellation of two large lgammas.
static double lgamma_ratio(double a, double b) {
    return a * std::log(b) + (a + b - 0.5) * std::log1p(a / b) - a +
           (stirling_del(a + b) - stirling_del(b));
}

// The pieces of x^a y^b / B(a, b), y = 1 - x, 0 < x < 1, that power_terms and ln_power_terms
// share. For a, b >= 8 (large): x0 of the expansion about the mean, s = a u + b v and the
// Stirling correction bcorr, the value being (2 pi)^-1/2 sqrt(b x0) e^-s e^-bcorr; otherwise
// ln_value, the logarithm a ln x + b ln y - ln B(a, b) itself.
struct power_parts {
    bool large = false;
    double x0 = 0.0, s = 0.0, bcorr = 0.0;
    double ln_value = 0.0;
};

static power_parts power_terms_parts(double a, double b, double x, double y) {
    power_parts p;
    if (a >= 8.0 && b >= 8.0) {
        double x0, y0, lambda;
        if (a > b) {
            const double h = b / a;
            x0 = 1.0 / (1.0 + h);
            y0 = h / (1.0 + h);
            lambda = (a + b) * y - b;
        } else {
            const double h = a / b;
            x0 = h / (1.0 + h);
            y0 = 1.0 / (1.0 + h);
            lambda = a - (a + b) * x;
        }
        // a ln(x / x0) + b ln(y / y0) = -(a u + b v) with u = e - ln(1 + e), e = -lambda / a,
        // and v likewise with e = lambda / b; the terms a e and b e cancel exactly.
        double e = -lambda / a;
        const double u = std::fabs(e) > 0.6 ? e - std::log(x / x0) : e - std::log1p(e);
        e = lambda / b;
        const double v = std::fabs(e) > 0.6 ? e - std::log(y / y0) : e - std::log1p(e);
        p.large = true;
        p.x0 = x0;
        p.s = a * u + b * v;
        p.bcorr = stirling_del(a) + stirling_del(b) - stirling_del(a + b);
        return p;
    }
    // Take the logarithm of the smaller of x and y directly, of the larger through log1p.
    const double lx = x <= y ? std::log(x) : std::log1p(-y);
    const double ly = x <= y ? std::log1p(-x) : std::log(y);
    double lrb; // -ln B(a, b)
    if (a < 8.0 && b < 8.0)
        lrb = std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b);
    else if (a < 8.0)
        lrb = lgamma_ratio(a, b) - std::lgamma(a);
    else
        lrb = lgamma_ratio(b, a) - std::lgamma(b);
    p.ln_value = a * lx + b * ly + lrb;
    return p;
}

// x^a y^b / B(a, b), y = 1 - x, 0 < x < 1.
static double power_terms(double a, double b, double x, double y) {
    const power_parts p = power_terms_parts(a, b, x, y);
    if (p.large) {
        const double inv_sqrt_2pi = 0.398942280401432677939946059934;
        return inv_sqrt_2pi * std::sqrt(b * p.x0) * std::exp(-p.s) * std::exp(-p.bcorr);
    }
    return std::exp(p.ln_value);
}

// Continued fraction of I_x(a, b) (without the leading factor / a) by the modified Lentz method.
// Returns false when it has not converged within the iteration limit.
static bool beta_cf(double a, double b, double x, double* h_out) {
    const double tiny = 1e-300;
    const double eps = 4.0 * DBL_EPSILON;
    const int max_it = 100000;
    const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    double c = 1.0;
    double d = 1.0 - qab * x / qap;
    if (std::fabs(d) < tiny) d = tiny;
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= max_it; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1.0 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1.0) <= eps) {
            *h_out = h;
            return true;
        }
    }
    return false;
}

static double clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// The refusals of the incomplete beta functions: 1 when a, 2 when b is not finite and at least
// 0.5, 3 when x or y is outside [0, 1]; 0 for arguments they compute.
static int beta_args_status(double a, double b, double x, double y) {
    if (!(a >= 0.5) || !std::isfinite(a)) return 1;
    if (!(b >= 0.5) || !std::isfinite(b)) return 2;
    if (!(x >= 0.0 && x <= 1.0 && y >= 0.0 && y <= 1.0)) return 3;
    return 0;
}

int beta_inc2(double a, double b, double x, double y, double* I, double* Ic) {
    if (const int st = beta_args_status(a, b, x, y); st != 0) return st;
    if (x == 0.0) {
        *I = 0.0;
        *Ic = 1.0;
        return 0;
    }
    if (y == 0.0) {
        *I = 1.0;
        *Ic = 0.0;
        return 0;
    }
    const double pre = power_terms(a, b, x, y);
    double h;
    if (x < (a + 1.0) / (a + b + 2.0)) {
        if (!beta_cf(a, b, x, &h)) return 4;
        const double v = clamp01(pre * h / a);
        *I = v;
        *Ic = 1.0 - v;
    } else {
        if (!beta_cf(b, a, y, &h)) return 4;
        const double v = clamp01(pre * h / b);
        *Ic = v;
        *I = 1.0 - v;
    }
    return 0;
}

// Both take their refusals from beta_inc2: for an x inside [0, 1], y = 1 - x is inside too.
int beta_inc(double a, double b, double x, double* I) {
    double ic;
    return beta_inc2(a, b, x, 1.0 - x, I, &ic);
}

int beta_inc_c(double a, double b, double x, double* Ic) {
    double i;
    return beta_inc2(a, b, x, 1.0 - x, &i, Ic);
}

// ln(x^a y^b / B(a, b)): the logarithm of power_terms, finite where the power itself underflows.
static double ln_power_terms(double a, double b, double x, double y) {
    const power_parts p = power_terms_parts(a, b, x, y);
    if (p.large) {
        const double ln_inv_sqrt_2pi = -0.918938533204672741780329736406;
        return ln_inv_sqrt_2pi + 0.5 * std::log(b * p.x0) - p.s - p.bcorr;
    }
    return p.ln_value;
}

int beta_inc_ln(double a, double b, double x, double y, double* lnI) {
    if (const int st = beta_args_status(a, b, x, y); st != 0) return st;
    if (x == 0.0) {
        *lnI = -HUGE_VAL;
        return 0;
    }
    if (y == 0.0) {
        *lnI = 0.0;
        return 0;
    }
    double h;
    if (x < (a + 1.0) / (a + b + 2.0)) {
        // The side where I_x itself is the continued fraction: small values keep their exponent.
        if (!beta_cf(a, b, x, &h)) return 4;
        *lnI = ln_power_terms(a, b, x, y) + std::log(h / a);
    } else {
        // Here I_x is at least about a half: 1 - I_y(b, a) has no exponent to lose.
        if (!beta_cf(b, a, y, &h)) return 4;
        *lnI = std::log1p(-clamp01(power_terms(a, b, x, y) * h / b));
    }
    return 0;
}

int reg_p_values(int n, int k, double F, const double* H, double* lnpF, double* lnpH) {
    const int df = n - k - 1;
    if (k < 1 || k > REG_MAX_FACT || df < 1 || !(F >= 0.0)) return 1;
    const double a = k / 2.0, b = df / 2.0;
    const double den = df + k * F;
    // P(F(k, df) > F) = I_{df / (df + k F)}(df / 2, k / 2).
    if (beta_inc_ln(b, a, df / den, k * F / den, lnpF) != 0) return 1;
    if (H != nullptr && lnpH != nullptr)
        for (int j = 0; j <= k; ++j) {
            const double h2 = H[j] * H[j];
            // P(|T(df)| > t) = I_{df / (df + t^2)}(df / 2, 1 / 2).
            if (!(h2 >= 0.0) || beta_inc_ln(b, 0.5, df / (df + h2), h2 / (df + h2), &lnpH[j]) != 0)
                return 1;
        }
    return 0;
}

// ---- the fit ----------------------------------------------------------------------------
//
// reg_fit computes exactly what reg_lsq gives for the design matrix with its column of ones, but
// without building that matrix: every product with the 1 column is the other factor itself, and
// every sum runs over the observations in the same order, so the bits are the same. The passes
// are instantiated for each number of factors, so that their sums stay in registers and the
// chains of additions run side by side.

// Sums of one pass over the observations: the factors, their products, their products with
// the activities, the activities.
template <int K> struct fit_sums {
    double sx[K] = {};
    double sxx[K * (K + 1) / 2] = {}; // (i, j), j <= i, 0-based, at i (i + 1) / 2 + j
    double sxy[K] = {};
    double sy = 0.0;
};

template <int K>
static void sum_pass(int n, const double* const* X, const double* Y, fit_sums<K>& t) {
    const double* col[K];
    for (int i = 0; i < K; ++i)
        col[i] = X[i];
    for (int r = 0; r < n; ++r) {
        double v[K];
#pragma GCC unroll 8
        for (int i = 0; i < K; ++i)
            v[i] = col[i][r];
        const double y = Y[r];
#pragma GCC unroll 8
        for (int i = 0; i < K; ++i) {
            t.sx[i] += v[i];
#pragma GCC unroll 8
            for (int j = 0; j <= i; ++j)
                t.sxx[i * (i + 1) / 2 + j] += v[i] * v[j];
            t.sxy[i] += v[i] * y;
        }
        t.sy += y;
    }
}

// The centred factors must be usable: none constant (its spread about the mean at rounding
// level of its size) and their correlation matrix positive definite with every Cholesky pivot
// at least REG_MIN_PIVOT. The uncentred normal matrix cannot tell this: the intercept column
// cancels the means there, and a pivot of a few ulps passes its test. The same pass leaves SST,
// the activities' sum of squares about their mean.
template <int K>
static bool centred_pass(int n, const double* const* X, const double* Y, const fit_sums<K>& t,
                         double* sst) {
    double mean[K], css[K * (K + 1) / 2] = {};
    const double* col[K];
    for (int i = 0; i < K; ++i) {
        col[i] = X[i];
        mean[i] = t.sx[i] / n;
    }
    const double ymean = t.sy / n;
    double st = 0.0;
    for (int r = 0; r < n; ++r) {
        const double dy = Y[r] - ymean;
        st += dy * dy;
        double dev[K];
#pragma GCC unroll 8
        for (int i = 0; i < K; ++i)
            dev[i] = col[i][r] - mean[i];
#pragma GCC unroll 8
        for (int i = 0; i < K; ++i)
#pragma GCC unroll 8
            for (int j = 0; j <= i; ++j)
                css[i * (i + 1) / 2 + j] += dev[i] * dev[j];
    }
    *sst = st;
    double sd[K];
#pragma GCC unroll 8
    for (int i = 0; i < K; ++i) {
        const double c = css[i * (i + 3) / 2];
        if (!(c > REG_FLAT_SHARE * t.sxx[i * (i + 3) / 2])) return false;
        sd[i] = std::sqrt(c);
    }
    // Cholesky of the correlation matrix in place of css (1-based packed indices from here).
    for (int i = 1; i <= K; ++i)
        for (int j = 1; j <= i; ++j)
            css[pk(i, j)] = i == j ? 1.0 : css[pk(i, j)] / sd[i - 1] / sd[j - 1];
    for (int i = 1; i <= K; ++i) {
        double d = css[pk(i, i)];
        for (int m = 1; m < i; ++m)
            d -= css[pk(i, m)] * css[pk(i, m)];
        if (!(d >= REG_MIN_PIVOT)) return false;
        css[pk(i, i)] = std::sqrt(d);
        for (int j = i + 1; j <= K; ++j) {
            double u = css[pk(j, i)];
            for (int m = 1; m < i; ++m)
                u -= css[pk(i, m)] * css[pk(j, m)];
            css[pk(j, i)] = u / css[pk(i, i)];
        }
    }
    return true;
}

// Fitted values YY = X b and the residual sum of squares.
template <int K>
static double residual_pass(int n, const double* const* X, const double* Y, const double* b,
                            double* YY) {
    const double* col[K];
    double bj[K + 1];
    for (int j = 0; j <= K; ++j)
        bj[j] = b[j];
    for (int i = 0; i < K; ++i)
        col[i] = X[i];
    double q = 0.0;
    for (int r = 0; r < n; ++r) {
        double u = 0.0;
        u += bj[0];
#pragma GCC unroll 8
        for (int j = 1; j <= K; ++j)
            u += col[j - 1][r] * bj[j];
        YY[r] = u;
        const double d = Y[r] - u;
        q += d * d;
    }
    return q;
}

// Steps 1 to 3 of the fit for K factors: design check, normal matrix inverted into S, B, YY
// and s. Returns 0, or 1 when refused.
template <int K>
static int fit_lsq(int n, const double* const* X, const double* Y, double* YY, double* B, double* S,
                   double* s, double* sst) {
    fit_sums<K> t;
    sum_pass<K>(n, X, Y, t);
    if (!centred_pass<K>(n, X, Y, t, sst)) return 1;
    constexpr int m = K + 1;
    S[pk(1, 1)] = static_cast<double>(n); // the sum of n ones, exact
    for (int i = 2; i <= m; ++i) {
        S[pk(i, 1)] = t.sx[i - 2];
        for (int j = 2; j <= i; ++j)
            S[pk(i, j)] = t.sxx[(i - 2) * (i - 1) / 2 + j - 2];
    }
    double gv[m];
    gv[0] = t.sy;
    for (int i = 1; i < m; ++i)
        gv[i] = t.sxy[i - 1];
    if (spd_inv(m, S) != 0) return 1;
    for (int i = 1; i <= m; ++i) {
        double u = 0.0;
        for (int j = 1; j <= m; ++j)
            u += S[i >= j ? pk(i, j) : pk(j, i)] * gv[j - 1];
        B[i - 1] = u;
    }
    const double q = residual_pass<K>(n, X, Y, B, YY) / (n - m);
    if (q < 0.0) return 1;
    *s = std::sqrt(q);
    return 0;
}

// fit_lsq for 1 to REG_MAX_FACT factors, at the index of its factor count (0 holds none).
using fit_lsq_fn = int (*)(int, const double* const*, const double*, double*, double*, double*,
                           double*, double*);
template <std::size_t... I>
static constexpr std::array<fit_lsq_fn, sizeof...(I) + 1> fit_lsq_table(std::index_sequence<I...>) {
    return {nullptr, &fit_lsq<static_cast<int>(I) + 1>...};
}
static constexpr auto fit_by_count = fit_lsq_table(std::make_index_sequence<REG_MAX_FACT>{});

int reg_fit(const reg_data& d, const reg_results& r, reg_work* w) {
    (void)w; // the passes need no working block; d.p is not read: only 0.95 is tabulated
    const int n = d.n, k = d.k;
    if (k < 1 || k > REG_MAX_FACT || !(k + 1 < n)) return 1;
    double S[(REG_MAX_FACT + 1) * (REG_MAX_FACT + 2) / 2];
    double s = 0.0, sst = 0.0;
    if (fit_by_count[k](n, d.X, d.Y, r.YY, r.B, S, &s, &sst) != 0) return 1;
    const int df = n - k - 1;
    double t = 0.0;
    t_crit(df, &t);
    const double tc = t * s;
    const double sse = s * s * df;
    // An exact fit leaves residuals of rounding size, not 0: refuse it all the same.
    if (!(sse > REG_EXACT_SHARE * sst)) return 1;
    // An explained sum of squares at rounding level would give an F made of the last bits.
    if (!(sst - sse > REG_MIN_EXPLAINED * sst)) return 1;
    const double f = (sst / sse - 1.0) * df / k;
    if (!(f > 0.0)) return 1;
    double a = k / 2.0, b = df / 2.0;
    if (a < 0.5) a = 0.5;
    if (b < 0.5) b = 0.5;
    const double den = df + k * f;
    double sg = 0.0, tl = 0.0;
    if (beta_inc2(a, b, k * f / den, df / den, &sg, &tl) != 0) return 1;
    for (int j = 0; j <= k; ++j) {
        const double c = S[pk(j + 1, j + 1)];
        if (!(c > 0.0)) return 1;
        const double e = std::sqrt(c);
        if (!(e > 0.0)) return 1;
        r.B1[j] = r.B[j] - tc * e;
        r.B2[j] = r.B[j] + tc * e;
        const double se = s * e;
        if (!(se > 0.0)) return 1;
        r.H[j] = std::fabs(r.B[j]) / se;
        const double h2 = r.H[j] * r.H[j];
        if (beta_inc(0.5, b, h2 / (df + h2), &r.P[j]) != 0) return 1;
    }
    *r.F = f;
    *r.sig = sg;
    if (r.tail) *r.tail = tl;
    return 0;
}
