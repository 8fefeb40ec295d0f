// Cross-validation of a fitted hypothesis: for a regression the leave-one-out and k-fold
// predictions of every observation from a fit without it (PRESS, Q2, RMSE of prediction, with
// the adjusted R squared of the full fit), for a discriminant hypothesis the share of
// observations that a linear discriminant rule fitted without them assigns to their own group.
// Kernel layer: plain arrays in, numbers out; no screen, no state. Leans on nothing but <cmath>.
#pragma once

#include <cstdint>
#include <vector>

// Results of cv_regression.
struct cv_reg_result {
    int n = 0, k = 0;        // observations, factors
    double r2 = 0;           // R squared of the fit on all n
    double r2_adj = 0;       // 1 - (1 - R2) (n - 1) / (n - k - 1)
    double press = 0;        // sum of squared leave-one-out prediction errors
    double q2 = 0;           // 1 - PRESS / SST (SST about the mean of all n)
    double rmsep = 0;        // sqrt(PRESS / n)
    int folds = 0;           // k of the k-fold run (0: not run)
    double press_kfold = 0;  // the same sums for the k-fold predictions
    double q2_kfold = 0;
    double rmsep_kfold = 0;
};

// Least squares with intercept of Y on the k columns X[0..k-1] (n values each), through a
// Householder QR of the design. Leave-one-out errors come from the hat matrix, e_i / (1 - h_ii),
// which equals refitting without observation i. When fold_of is not null, observation i is
// predicted from a fit on the observations of the other folds (fold_of[i] in 0..folds-1).
// A fold whose training set leaves the design singular ends the k-fold run: out.folds stays 0.
// Returns 0; 1 when k is outside 1..8, n <= k + 1, the design is singular or SST is 0; 2 when an observation has leverage 1 (it alone fixes a
// coefficient, so nothing predicts it without itself: only n, k, r2 and r2_adj are set);
// -2 out of memory.
int cv_regression(int n, int k, const double* const* X, const double* Y, const int* fold_of,
                  int folds, cv_reg_result& out);

// The fold of each of n observations for k-fold cross-validation: the observations are put in
// the order of a permutation drawn from seed (seed 0: no permutation, protein order) and cut
// into folds contiguous in that order, the first n % folds of them one longer (the folds of
// scikit-learn's KFold over that order). fold_of gets n values. Returns 0, or 1 when folds is
// outside 2..n.
int cv_folds(int n, int folds, std::uint64_t seed, int* fold_of);

// Draws a random permutation of 0..n-1 into perm from the state seed (a splitmix64 stream,
// Fisher-Yates from the top), the same on every machine and build.
void cv_permutation(int n, std::uint64_t seed, int* perm);

// Results of cv_discriminant.
struct cv_discr_result {
    int n = 0, g = 0;       // observations, groups
    int correct = 0;        // observations put back into their own group (leave-one-out)
    double rate = 0;        // correct / n
    double chance = 0;      // sum over groups of (n_g / n)^2: the rate of assigning at random in
                            // proportion to the group sizes
};

// Leave-one-out classification of n observations of k variables (X[i][o], variable i of
// observation o) in the groups group[o] (any integers): each observation is left out, the group
// means and the pooled within-group covariance W / (n - 1 - g) are computed from the others and
// it is assigned to the group of largest ln(n_g / (n - 1)) - d^2 / 2, d the Mahalanobis
// distance to the group's mean. An observation whose group has no other member counts as
// misclassified. Returns 0; 1 when k is outside 1..8, fewer than 2 groups or n <= g + 1, or the
// pooled covariance is singular; -2 out of memory.
int cv_discriminant(int n, int k, const double* const* X, const int* group, cv_discr_result& out);

// Fitted values of least squares with intercept of Y on the k columns X[0..k-1] (n values each)
// into fit (n values), through the same QR as cv_regression. Returns 0; 1 when k is outside
// 1..8, n < k + 1 or the design is singular; -2 out of memory.
int cv_fitted(int n, int k, const double* const* X, const double* Y, double* fit);
