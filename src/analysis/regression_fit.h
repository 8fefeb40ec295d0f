// The regression statistics library under the structure-activity search (mult_reg): the least
// squares fit with its tests (reg_fit), resting on least squares (reg_lsq), the inverse of a
// symmetric positive-definite matrix (spd_inv, built on mat_xol1 of matrix_algebra.h), the 95% Student t
// critical values (t_crit) and the regularized incomplete beta function (beta_inc and its
// complement, beta_inc_c / beta_inc2, each to full relative precision).
//
// Kernel layer: no I/O, no state. reg_fit runs once per hypothesis and allocates nothing: its
// sums and the normal matrix live in fixed-size locals. Arithmetic is IEEE double in one fixed
// order; the build forbids fused multiply-add contraction, so equal inputs give equal bits from
// build to build.
#pragma once

#include <vector>

constexpr int REG_MAX_FACT = 8; // factors of one fit

// reg_fit refuses a design whose centred factors are (nearly) linearly dependent: a Cholesky
// pivot of their correlation matrix below this value ...
constexpr double REG_MIN_PIVOT = 1e-10;
// ... or a factor whose sum of squares about its mean is at most this share of its sum of
// squares (a spread of 1e-12 of its size, that is rounding noise of a constant) ...
constexpr double REG_FLAT_SHARE = 1e-24;
// ... a fit whose residual sum of squares SSE is at most this share of SST (an exact fit: its
// residuals are rounding noise) ...
constexpr double REG_EXACT_SHARE = 1e-20;
// ... and a fit whose explained sum of squares SST - SSE is at most this share of SST.
constexpr double REG_MIN_EXPLAINED = 1e-12;

// A working block for callers that build design matrices of their own (n x (k + 1), row
// order, as reg_lsq takes them). reg_fit needs none and ignores the one it is given.
struct reg_work {
    std::vector<double> x;
};

// Grows w.x to at least n * (k + 1) values. Returns 0, or -2 when memory runs out.
int reg_work_take(reg_work& w, int n, int k);

// The data of one fit: Y (n values) on the k factor columns X[0..k-1] (n values each), tested
// at the level p (only 0.95 is tabulated).
struct reg_data {
    int n = 0;
    int k = 0;
    double p = 0.95;
    const double* const* X = nullptr;
    const double* Y = nullptr;
};

// Where a fit's results go. Index 0 is the intercept and j the factor j: B (coefficients),
// B1/B2 (confidence limits), H (|t|), P (significance of t), each k + 1 values; YY the n fitted
// values; *F, and *sig = P(F(k, n-k-1) <= F); when tail is not null, *tail = 1 - *sig computed
// directly.
struct reg_results {
    double* YY = nullptr;
    double* B = nullptr;
    double* B1 = nullptr;
    double* B2 = nullptr;
    double* H = nullptr;
    double* P = nullptr;
    double* F = nullptr;
    double* sig = nullptr;
    double* tail = nullptr;
};

// Least squares with intercept of d.Y on the columns d.X and its tests at the 95% level, into
// r. The results are those of reg_lsq on the design matrix with its column of ones, bit for bit;
// *r.F, *r.sig and *r.tail are written only on success. w is not used (may be null).
// Returns 0; 1 refused (k outside 1..8, n <= k + 1, dependent or constant factors, singular
// normal matrix, exact fit, nothing explained, F <= 0, a failed step); 3 out of memory.
int reg_fit(const reg_data& d, const reg_results& r, reg_work* w = nullptr);

// Least squares for the n x m design X (row order): b (m) = S X'Y with S = (X'X)^-1 left in S as
// a packed lower triangle (m (m + 1) / 2 values), Y1 (n) = X b, *s = sqrt(RSS / (n - m)) (with
// n = m: Y1 = Y, *s = 0). Returns 0; 1 m < 1; 2 n < m; 3 X'X cannot be inverted; 4 negative
// residual variance; -2 out of memory (only for m above 9).
int reg_lsq(int n, int m, const double* X, const double* Y, double* b, double* S, double* Y1,
            double* s);

// Replaces the packed lower triangle A (order n) of a symmetric positive-definite matrix by the
// packed lower triangle of its inverse. Returns 0; 1 to 4 as mat_xol1; 5 for n = 1 and A = 0.
int spd_inv(int n, double* A);

// *t = the two-sided 95% Student t critical value for df degrees of freedom from the 33-entry
// table (df <= 0 gives 0; 31-34 use 30, 35-50 use 40, 51-79 use 60, 80 and more 1.960). Returns 0.
int t_crit(int df, double* t);

// *I = I_x(a, b), the regularized incomplete beta function, for a, b >= 0.5 and 0 <= x <= 1.
// Returns 0; 1 a < 0.5 (or not finite); 2 b < 0.5 (or not finite); 3 x outside 0..1;
// 4 the continued fraction did not converge.
int beta_inc(double a, double b, double x, double* I);

// *Ic = 1 - I_x(a, b) = I_{1-x}(b, a), to full relative precision also where I_x is 1 to double
// precision. Statuses as beta_inc.
int beta_inc_c(double a, double b, double x, double* Ic);

// Both at once from one evaluation, with y = 1 - x given by the caller so that a y near 0 keeps
// its relative precision (x + y must be 1 up to rounding). *I = I_x(a, b), *Ic = I_y(b, a).
// Statuses as beta_inc (3 also when x or y lies outside 0..1).
int beta_inc2(double a, double b, double x, double y, double* I, double* Ic);

// *lnI = ln I_x(a, b), with y = 1 - x given by the caller as for beta_inc2: finite also where
// I_x is too small for a double (down to about -1e300); -inf for x = 0. Statuses as beta_inc2.
int beta_inc_ln(double a, double b, double x, double y, double* lnI);

// The p-values of a fit's tests, as natural logarithms (so that none underflows): *lnpF =
// ln P(F(k, n-k-1) > F), and when H and lnpH are not null lnpH[j] = ln P(|T(n-k-1)| > H[j]),
// the two-sided p-value of each coefficient (j = 0..k, as reg_fit's H). Returns 0, or 1 when
// k, n or a statistic is out of range or a tail cannot be computed.
int reg_p_values(int n, int k, double F, const double* H, double* lnpF, double* lnpH);
