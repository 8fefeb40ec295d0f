// The per-window statistics of the profiles: each takes the per-protein values of one window
// (mat_val, with the gap flags flg_gap), decides which proteins take part, computes one value
// and credits it to the columns of the current windows (vect_prof sums, norm counts).
// Kernel layer: no I/O and no allocation per window (the class means of prof_mmaxr2_3str live in
// a module buffer that keeps its capacity).
//
// Common arguments: vect_prof and norm hold ncol (in.ncolf) entries (column c, from 1, at c - 1);
// the window w: mat_val and flg_gap one entry per protein (in.nstr), markcl1/markcl2 the current
// window of every mark slot (1-based columns), ind_fr[0..n_actfr-1] the active slots; in.clc
// (flag_gaps, flag_sm) and in.m (marklin, curmlin) as the calculation settings and groups hold
// them.
#pragma once

#include "data/records.h"

#include <cstdint>

using prof_count = std::uint32_t; // values credited to one column

// What stays the same from window to window of a profile: the activities, the alignment and
// structure texts (nstr rows of ncolf bytes), the property scales, the marks and the settings.
struct prof_inputs {
    const double* action;
    const uchar* text_ali;
    const uchar* text_3str;
    int nstr;
    int ncolf;
    const proper& ppt;
    const markbl& m;
    const calc& clc;
};

// The current window: the value matrix, the gap flags, the windows of every mark slot and the
// active slots ind_fr[0..n_actfr-1].
struct prof_window {
    double* mat_val;
    uchar* flg_gap;
    const int* markcl1;
    const int* markcl2;
    const int* ind_fr;
    int n_actfr;
};

// Credits v to the current windows: with clc.flag_sm 1 every column of each active window, with
// 0 only its first column; columns outside 1..ncol are skipped. Returns 0.
int prof_credit(double v, double* vect_prof, prof_count* norm, const prof_window& w, int ncol,
                const calc& clc);

// Factor statistics over the proteins of a marked group (flag 0 after the gap rule): mean,
// minimum, maximum (the first of equal values kept) and population variance. Nothing is
// credited when no protein takes part or nstr is 0. All return 0.
int prof_fun_av(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in);
int prof_fun_min(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in);
int prof_fun_max(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in);
int prof_fun_disp(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in);

// Word variation: S = sum of the word similarity sums, N = the ordered pairs of usable proteins
// in different groups (prof_word1) or of distinct members of the current group (prof_word3);
// value 1 - log10(1 + 9 S / N), nothing when N is 0. Return 0.
int prof_word1(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in);
int prof_word3(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in);

// Residue classes (the integer part of mat_val) against the activities: 1 - W / T, the share of
// the activity variance explained by the classes; nothing when no protein has a class or T is 0.
// prof_anova_3str is the same statistic for the classes of spatial sites. Return 0.
int prof_anova1(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in);
int prof_anova_3str(double* vect_prof, prof_count* norm, const prof_window& w,
                    const prof_inputs& in);
// Agreement of the class mean activities: the mean over class pairs of
// 4 / (4 + (N - K) (m_a - m_b)^2), 1 with fewer than two classes. Returns 0, or -2 when the
// class buffer cannot be taken (nothing credited).
int prof_mmaxr2_3str(double* vect_prof, prof_count* norm, const prof_window& w,
                     const prof_inputs& in);
