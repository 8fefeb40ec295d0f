// The discriminant analysis of one hypothesis (analysis code 50), called by the analysis step
// (analysis_step.h) for every window variant of the structure-activity search. The proteins taking part
// are gathered by their group numbers, whatever their order; the canonical discriminant
// functions come from the generalized eigenproblem B v = lambda W v of the between- and
// within-group scatter (matrix_algebra.h). Search mode offers Wilks lambda to the result store
// (result_store.h, smallest first) and draws nothing; detail mode shows the report on the text
// screen with its keys: F2 appends the file report with the protein table and the aligned
// fragments to a ".RES" file, F5 draws the scores of each function against the groups
// (profiles/graphs.h).
//
// The computation keeps its work arrays and its last results in module statics, grown on the
// first call and reused, so that a search allocates nothing per hypothesis; nothing here is
// re-entrant.
#pragma once

#include "data/data_set.h"
#include "factors/search_step.h"

#include <cstdio>
#include <string>
#include <vector>

// Help topic of the report screen.
constexpr int HELP_TOPIC_DISCR = 950;

// Statuses of discr besides 0 and -2 (others are those of the matrix kernels, matrix_algebra.h).
constexpr int DISCR_W_ZERO = 31;           // one variable whose within-group scatter is 0
constexpr int DISCR_W_RANK_DEFICIENT = 32; // within-group scatter singular to rounding

// Eigenvalues up to this are not counted as discriminant functions.
constexpr double DISCR_EIGEN_MIN = 1e-5;

// Upper 5% and 1% points of the chi-square distribution for 1..30 degrees of freedom, then
// 99999.0 for every other count.
extern const double DISCR_CHI2_95[31];
extern const double DISCR_CHI2_99[31];

// The results of the last computation (discr). Matrices are row-major; k = np variables, g
// groups, n observations.
struct discr_res {
    int k = 0, g = 0, n = 0;
    int perturbed = 0;        // 1 when the data block was perturbed (degenerate W)
    std::vector<double> xik;  // group means, k x g: variable i of group r at i * g + r
    std::vector<double> gm;   // grand means, k
    std::vector<double> W;    // within-group scatter, k x k
    std::vector<double> T;    // total scatter about the grand means, k x k
    std::vector<double> B;    // between-group scatter T - W, k x k
    std::vector<double> l;    // eigenvalues in solver order, k
    std::vector<double> u;    // eigenvectors, k x k: column a is function a
    std::vector<double> coef; // raw coefficients, (k + 1) x k: row 0 constants, row b + 1
                              // variable b; column a function a (solver order)
    std::vector<double> stdc; // standardized coefficients, k x k (row variable, column function)
    std::vector<double> strc; // structure coefficients, k x k (row variable, column function)
    std::vector<int> nfun1;   // solver index of the function at each position of the order
    std::vector<double> lamb, chiq, freed; // Wilks lambda, chi-square, df per position
    int np1 = 0;                           // eigenvalues above 1e-5
    double lamb0 = 1.0;                    // Wilks lambda of the hypothesis
};

// The work arrays and the last results of one computation at a time. The module keeps one for
// discr, discr_anal and discr_last; threads that compute side by side take one each.
struct discr_space {
    discr_res r;
    // discr: observation vectors of strcoef, sorted eigenvalues, scale-free W of the rank test,
    // raw sums of squares, work block of the eigenproblem.
    std::vector<double> xa, xb, lsort, wr, sq, eig;
    // The hypothesis: compacted matrix (k x n), data block, scores, protein of each
    // observation, observations in protein order, group sizes and numbers, gathering state.
    std::vector<double> comp, dat, vfunc;
    std::vector<int> obs, seq, nk, gval, gat, gof, nfun1;
};

// The results of the last call of discr (meaningful after a 0 status).
const discr_res& discr_last();

// One hypothesis var of var.n_fact factors (1..8) over the data set's ds.v1.nstrf proteins (see
// window_variant in factors/search_step.h): mat_val holds factor i of protein p at i * nstr + p,
// flg_gap the gap flags of the enumeration (rewritten into participation codes: 0 takes part,
// 2 left out), markcl1/markcl2 the current windows of every mark slot, ind_fr[0..n_actfr-1]
// the active slots, v_fact the codes. flag_calc 1: search mode (Wilks lambda offered to the
// store with ordering code 2); any other value: detail mode (report screen and its keys).
// Returns 0 to go on (also for a skipped or failed hypothesis in search mode), 1 after Enter on
// a failed detailed computation, -1000 after Esc, -2 when memory runs out, -1 or the status of
// a directory change or of the file chooser when the report cannot be started.
int discr_anal(data_set& ds, const window_variant& var, const double* action, int flag_calc,
               const std::string& path_prog);

// A data block of the discriminant computation: g groups of nk[r] observations of np variables
// (group r, then variable i, then its nk[r] values; group r starts at np x (nk[0] + ... +
// nk[r-1])). The computation may perturb the values in place (degenerate W).
struct discr_block {
    const int* nk = nullptr;
    double* dat = nullptr;
    int g = 0;
    int np = 0;
};

// The computation on the data block b. Writes the scores into vfunc (laid out like the block,
// function a in place of variable a), Wilks lambda into *lamb0, the eigenvalue order into nfun1
// (np ints) and the count of eigenvalues above 1e-5 into *np1; prints the report of level
// flag_prn (0 none, 1 screen layout, 2 file layout) to prn (nullptr: the text screen's current
// window). Returns 0, -2, 31, 32 or the status of a matrix kernel.
int discr(std::FILE* prn, const discr_block& b, double* vfunc, double* lamb0, int* nfun1, int* np1,
          int flag_prn);

// Group means xik (np x g, variable-major) and the within-group scatter mat (np x np). Returns 0.
int matrw(const double* dat, double* mat, double* xik, int g, int np, const int* nk);
// Total scatter mat (np x np) about the grand means. Returns 0.
int matrt(const double* dat, double* mat, int g, int np, const int* nk);
// Raw coefficients c ((np + 1) x np, row 0 the constants) = eigenvector component x
// sqrt(n - g), constants -(coefficients . grand means); standardized coefficients s (np x np)
// = component x sqrt(W[b][b]). v: eigenvectors (column a function a). Returns 0.
int coefd(const double* dat, const double* v, const double* W, double* c, double* s, int g, int np,
          const int* nk);
// Scores vfunc (laid out like dat) of every observation for every function of the raw
// coefficients c. Returns 0.
int dfunc(const double* dat, double* vfunc, const double* c, int g, int np, const int* nk);
// Structure coefficients strc (np x np, row variable, column function): Pearson correlation of
// the scores of each function with the values of each variable over all observations. Returns
// 0, -2, or 40 when a standard deviation is 0.
int strcoef(const double* vfunc, const double* dat, const int* nk, int np, int g, double* strc);
// Wilks statistics: nfun the solver index at each position of the decreasing eigenvalue order
// of l; per position d, lamb = prod over v >= d of 1 / (1 + lambda_v), chiq = (1 + (g + np) / 2
// - n) ln lamb, freed = (np - d)(g - d - 1) or 0. Returns 0 or -2.
int lambuilk(int np, int g, const int* nk, int* nfun, const double* l, double* lamb, double* chiq,
             double* freed);

// The screen report (pr_res) and the file report (pr_res1) of the results r to prn (nullptr:
// the text screen). Return 0.
int pr_res(std::FILE* prn, const discr_res& r);
int pr_res1(std::FILE* prn, const discr_res& r);

// The 5% and 1% critical values for freed degrees of freedom (truncated; outside 1..30 the
// last table entry, 99999.0).
double discr_crit95(double freed);
double discr_crit99(double freed);

// Search mode on one hypothesis of k factors (mat_val and flg_gap as discr_anal takes them),
// computed in sp: the participation codes, the observations gathered by group, the computation.
// Returns 0 with *lamb0 the Wilks lambda discr_anal offers to the store, 1 when it offers
// nothing (too few proteins, a failed computation), -2 when memory runs out.
int discr_search_value(discr_space& sp, const double* mat_val, uchar* flg_gap, int nstr, int k,
                       const calc& clc, const markbl& m, double* lamb0);
