// The two alphabet-word analyses of one window placement, called by the analysis step (analysis_step.h)
// after the word values (factors/word_functions.h): cross-group variation (an_word1, analysis code 2:
// how little the words of proteins of different groups resemble each other) and amino acid
// conservation in the current group (an_word3, code 3). Search mode offers the placement to the
// result store (result_store.h) and draws nothing; detail mode shows the counts and the index of
// variation on the text screen, and F2 appends a report with the matrix titles, the protein table
// and the words in blocks of 60 columns to a ".RES" file.
//
// Calls across folders: the file chooser and help viewer (ui/file_chooser.h), the matrix reader
// (data/matrix_files.h) for the titles of the report.
#pragma once

#include "data/data_set.h"
#include "factors/search_step.h"

#include <cstdint>
#include <string>

// Help topics of the detail screens.
constexpr int HELP_TOPIC_CROSS_GROUPS = 955;
constexpr int HELP_TOPIC_CONSERVATION = 960;

// Participation codes: rewrites the word flags flg_gap[0..nstr-1] into 0 (takes part) or 2 (left
// out). A protein without a group is left out, and for conservation (n_stat 3) one outside the
// current group too; a flag 1 (a gap in the word) becomes 0 with "Gaps - ignore" (flag_gaps 1)
// and 2 with "Gaps - exclude". Returns 0.
int an_word_codes(int n_stat, uchar* flg_gap, int nstr, const calc& clc, const markbl& m);
// S: the sum of mat_val over the proteins with code 0.
double an_word_sum(const double* mat_val, const uchar* flg_gap, int nstr);
// N: cross-group (n_stat 2), the ordered pairs of proteins with codes other than 2, both in a
// group, in different groups; conservation (3), the ordered pairs i != j of such proteins in the
// current group. A 32-bit count.
std::int32_t an_word_pairs(int n_stat, const uchar* flg_gap, int nstr, const markbl& m);
// V = 1 - log10(1 + 9 S / N) for N > 0; 0 when N is 0.
double an_word_index(double S, std::int32_t N);

// One placement h over the data set's ds.v1.nstrf proteins (see window_variant in
// factors/search_step.h) for the analysis n_stat: 2 cross-group variation, 3 conservation in the
// current group. h.mat_val: each protein's summed similarity with its partners; h.flg_gap: the
// word flags (rewritten into participation codes); h.markcl1/markcl2: the current window of every
// mark slot; h.ind_fr[0..n_actfr-1] the active slots; h.v_fact the run's placeholder code.
// flag_calc 1 search mode, otherwise detail mode. path_prog names the residue matrix file of the
// run (its directory is made current for help). Returns 0 to go on, -1000 after Esc on the
// detail screen, -2 when a work buffer cannot be taken, -1 when a directory cannot be read or
// made current, or a negative status of the file chooser.
int an_word(int n_stat, data_set& ds, const window_variant& h, int flag_calc,
            const std::string& path_prog);
// an_word for cross-group variation (analysis code 2) and for conservation (code 3).
int an_word1(data_set& ds, const window_variant& h, int flag_calc, const std::string& path_prog);
int an_word3(data_set& ds, const window_variant& h, int flag_calc, const std::string& path_prog);

// Key-hint line of the detail screen on row 25. Returns 0.
int printbar_var();
