// Dense double-precision matrix kernels under the discriminant analysis (discr): the generalized
// symmetric eigenproblem B v = lambda W v (mat_sobzn9) and its parts (Cholesky factor with the
// inverse of the triangle, mat_xol1; product, mat_mult; Jacobi eigenvalues with a falling
// threshold, mat_sobzn3; Gaussian elimination, mat_linurg), a decreasing selection sort that
// keeps the permutation (sort0_d) and the Pearson correlation (pirs).
//
// Kernel layer: no I/O, no state. Every routine returns an int status, 0 for success; the caller
// decides what a failure means. Arithmetic is plain IEEE double in one fixed order (the build
// forbids fused multiply-add contraction), so results repeat from build to build.
//
// Layouts: a square matrix of order n is n x n doubles in row order, element (i, j) 0-based at
// i * n + j; an m x l matrix likewise with l columns. A packed lower triangle of order n holds the
// n (n + 1) / 2 elements (i, j), j <= i, row after row: 1-based (i, j) at i (i - 1) / 2 + j - 1.
#pragma once

#include <cstddef>

// Statuses of the kernels (0 is success everywhere).
constexpr int MAT_NOT_PD = 1;         // mat_xol1: negative radicand on the diagonal
constexpr int MAT_ZERO_FACTOR = 2;    // mat_xol1: a diagonal element of L is 0
constexpr int MAT_ZERO_INVERSE = 3;   // mat_xol1: a diagonal element is 0 at the inversion step
constexpr int MAT_BAD_ORDER = 4;      // mat_xol1: n < 1
constexpr int MAT_SINGULAR = 1;       // mat_linurg: no usable pivot
constexpr int MAT_LIN_BAD_ORDER = 19; // mat_linurg: n < 1
constexpr int MAT_ROT_DENOM = 2;      // mat_sobzn3: a rotation angle cannot be formed
constexpr int MAT_ROT_ROOT = 3;       // mat_sobzn3: negative value under a rotation root
constexpr int MAT_ITER_LIMIT = 30;    // mat_sobzn3: sweep counter reached n^4 (mod 65536)
constexpr int MAT_NO_SPREAD = 40;     // pirs: a standard deviation is 0

// c = a b for a (m x n) and b (n x l); c (m x l) must not overlap a or b. Returns 0.
int mat_mult(const double* a, const double* b, double* c, int m, int n, int l);

// Replaces the packed lower triangle A of a symmetric positive-definite matrix of order n by the
// inverse of its lower Cholesky factor L (A = L L'). Returns 0, or 1 (not positive definite),
// 2 (zero diagonal of L; for n = 2 reported as 3), 3 (zero diagonal at inversion), 4 (n < 1).
int mat_xol1(int n, double* A);

// Eigenvalues of the symmetric n x n matrix a (destroyed) by Jacobi rotations with a threshold
// falling by n^2 down to e sqrt(off-diagonal sum of squares) / n. res[0..n-1] gets the final
// diagonal (not sorted). Returns 0; 2 or 3 when a rotation cannot be formed (res not written);
// 30 when the sweep counter reaches n^4 modulo 65536 (res holds the current diagonal).
int mat_sobzn3(double* a, double e, int n, double* res);

// Sign of z: -1, 0 or 1.
int sgn_m(double z);

// Solves a x = b for a (n x n) and b (n), both overwritten; rows are exchanged only where a
// diagonal is exactly 0. Returns 0, 1 (singular), 19 (n < 1). n = 1 with a = 0 gives x = 0.
int mat_linurg(double* a, double* b, double* x, int n);

// Generalized eigenproblem b v = lambda w v for symmetric b and symmetric positive-definite w
// (n x n, neither changed). l[0..n-1] = eigenvalues, negative ones set to 0, not sorted; column i
// of u (u[k * n + i]) = the unit eigenvector of l[i], its last non-zero component positive.
// Returns 0, -2 (no memory), or the first failing status of mat_xol1 or mat_sobzn3.
int mat_sobzn9(const double* b, const double* w, int n, double* l, double* u);

// Doubles of work that mat_sobzn9_ws needs for order n (n >= 1).
constexpr std::size_t mat_sobzn9_work_size(int n) {
    return 4 * static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
}

// mat_sobzn9 on the caller's work block of mat_sobzn9_work_size(n) doubles (not overlapping the
// arguments), so that a caller that keeps the block allocates nothing. Same results and
// statuses, except that it never returns -2.
int mat_sobzn9_ws(const double* b, const double* w, int n, double* l, double* u, double* work);

// Sorts x[0..n-1] in decreasing order in place (selection sort: the first of equal maxima moves
// first); p[i] = the position the value now at i had before. Returns 0.
int sort0_d(double* x, int n, int* p);

// Pearson correlation of x and y (n values each; moments divided by n) into *r. Returns 0, or
// 40 when the product of the standard deviations is 0 (or n < 1); *r then is not written.
int pirs(const double* x, const double* y, int n, double* r);
