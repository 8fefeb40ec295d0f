// Profile computations: the window loop of a profile (var_fr_prof, the same enumeration of
// window placements as the factor search), the step of one window (stat_prof, with the interrupt
// poll) and the driver plot_prof, which normalises the sums to column means, builds the graph
// header and hands the curves to graf_profile. Leans on the factor value matrix and window walk
// (factors/enumeration.h), the word, class and coordinated-substitution routines
// (factors/word_functions.h, factors/site_functions.h), the per-window statistics
// (profiles/profile_statistics.h), the interrupt poll (factors/search_step.h) and the graph
// (profiles/graphs.h).
//
// Profile codes n_stat: 1 average, 4 minimum, 5 maximum, 80 dispersion of the first factor;
// 2 cross-group and 3 current-group word variation, 10 class analysis of the activity (1D);
// 11 residual dispersion, 50 class analysis, 51 cross-group and 52 current-group variation,
// 53 normalised cross-group variation, 64 coordinated changes and 65 the number of coordinated
// positions (3D). text_ali holds nstr rows of ncol bytes; vect_prof and norm hold ncol entries.
#pragma once

#include "data/data_set.h"
#include "profiles/profile_statistics.h"

#include <string>
#include <vector>

constexpr int PROF_HEAD_LINE = 80;                 // characters per header line
constexpr int PROF_HEAD_SIZE = 4 * PROF_HEAD_LINE; // title, subtitle, y label, x label

// Profile codes.
constexpr int PROF_AVERAGE = 1, PROF_MIN = 4, PROF_MAX = 5, PROF_DISPERSION = 80;
constexpr int PROF_CROSS_1D = 2, PROF_CURRENT_1D = 3, PROF_SADC_1D = 10;
constexpr int PROF_RESID_3D = 11, PROF_SADC_3D = 50, PROF_CROSS_3D = 51, PROF_CURRENT_3D = 52;
constexpr int PROF_NORM_CROSS_3D = 53, PROF_COORD_3D = 64, PROF_COORD_COUNT_3D = 65;

// The data a profile is computed from: the activities, the similarity buffer prop_rel, the
// n_fact codes v_fact, the alignment and structure texts (nstr rows of ncol bytes), the scales,
// the marks and groups (the group weights move m.curmlin) and the settings.
struct prof_source {
    const double* action;
    double* prop_rel;
    const factor_code* v_fact;
    int n_fact;
    const uchar* text_ali;
    const uchar* text_3str;
    int nstr;
    int ncol;
    const proper& ppt;
    markbl& m;
    calc& clc;
};

// The window loop of profile n_stat: every placement of windows in the active fragments of the
// n_fact codes v_fact (the first fragment outermost), the value matrix (calc_mat_val) and then
// stat_prof for each. Allocates only when a profile starts. Returns 0, -2 (no memory, or
// a value matrix above factor_matrix_limit; search_size_refusal names it), -1000 when the user
// interrupted, or the first negative status of a called routine.
int var_fr_prof(double* vect_prof, prof_count* norm, int n_stat, const prof_source& src);

// One window: polls the keyboard (Esc, then YES in " Interrupt ?", returns -1000), then computes
// the window value of profile n_stat and credits it (codes 64 and 65 write vect_prof directly;
// any other code does nothing). Returns 0, -1000, or the negative status of a called routine.
int stat_prof(double* vect_prof, prof_count* norm, double* prop_rel, const prof_window& w,
              int n_stat, const prof_inputs& in);

// A finished profile ready for the graph: npoint x values, ncurve curves of npoint values each
// (curve after curve) and the four header lines (each NUL-padded to 80 characters).
struct prof_graph {
    std::vector<double> xx;
    std::vector<double> curves;
    int npoint = 0;
    int ncurve = 0;
    char head[PROF_HEAD_SIZE] = {};
};

// Computes profile n_stat into vect_prof (cleared first; the column means over the range the
// graph covers) and the curves and header into g. g.npoint is 0 when there is nothing to draw:
// an unknown code, an empty range, or an interrupted computation (vect_prof then holds partial
// sums). Returns 0, -2 when memory runs out, or another negative status of a called routine.
// Code 53 leaves m.curmlin at the highest group number.
int prof_build(double* vect_prof, int n_stat, const prof_source& src, const uchar* nam_fun,
               prof_graph& g);

// The weights of code 53 into U (ncol entries): for each group g = 1 .. G (the highest group
// number) the current-group variation profile of g over the 3D sites, 1 minus its column means
// added up, divided by G when G > 1. Leaves m.curmlin at G. Returns 0, -1000, -2 or another
// negative status.
int prof_group_weights(std::vector<float>& U, const prof_source& src);

// Computes profile n_stat (prof_build) and draws it (graf_profile, which waits for the user).
// *flag_v_prof becomes 1 once a graph has been drawn. Returns the graph's result (not
// negative), 0 when nothing was drawn or the user interrupted, -2 when memory ran out, or
// another negative status. The proteins, activities, marks, settings and scales are the data
// set's. When drawn is given it receives the graph that was drawn.
int plot_prof(data_set& ds, double* vect_prof, double* prop_rel, uchar* flag_v_prof,
              const factor_code* v_fact, int n_fact, int n_stat, prof_graph* drawn = nullptr);
