// Alphabet-word functions: every protein is valued by the letters it holds in the current windows
// (its "word") compared with the words of other proteins through a 21 x 21 residue matrix. Three
// quantities, each in a 1D form (the word is the window text) and a 3D form (the word is the
// spatial site of the windows in the loaded structure):
//   nword   sum of the word similarities with the proteins of the other groups;
//   nword3  sum of the word similarities with the other members of the current group;
//   anova   number of the similarity class the protein falls in, within the current group.
// Kernel layer: no I/O. The work buffers are module statics that keep their capacity, so a
// search calling these once per window variant allocates nothing after its first call.
//
// Common arguments: in.text_ali holds in.nstr rows of in.ncol bytes (row p is protein p); win the
// current windows; prop_rel the matrix, element 21 x b + a for the valued protein's letter a
// and the partner's letter b (index 20 for a letter outside the alphabet), element 441 the class
// threshold of the class routines; in.mb.marklin the groups (0 none) and in.mb.curmlin the
// current group; in.clc.flag_gaps (1 ignore gaps, 0 exclude them), and in.clc.atom /
// in.clc.radius for the 3D site. The property scales of in are not read.
// Outputs: out_value[p] and flg_gap[p] for every protein: 0 used, word without gap; 1 used, word
// with a gap (gaps ignored); 2 not used (value 0).
// All return 0, or -2 when a work buffer cannot be taken (values and flags written so far stay).
#pragma once

#include "factors/factor_inputs.h"

// The 1D word of protein row: the characters of the windows of ind_fr[0..numfr-1] appended in
// order, each window clipped to columns 1..ncol, stopping before the first window that would make
// the word longer than ncol. Writes the word's columns (0-based) into cols (room for ncol) and
// returns their number.
int word_columns(int ncol, const int* markcl1, const int* markcl2, int numfr, const int* ind_fr,
                 int* cols);

// Similarity of two words of n letters (p is the valued protein, q the partner): the product of
// prop_rel[21 x b + a] over the positions; with flag_gaps 0 a position where either letter is
// outside the alphabet (a gap included) is skipped, with flag_gaps 1 such a letter has index 20.
double word_similarity(const uchar* p, const uchar* q, int n, const double* prop_rel,
                       int flag_gaps);

// Cross-group sum: a protein in a group gets the sum of its similarities with every protein of
// another group, in protein order; with gaps excluded a partner whose word holds a gap is passed
// over. Proteins without a group keep 0 and flag 2.
int calc_fun_nword(const factor_inputs& in, const fragment_windows& win, const double* prop_rel,
                   double* out_value, uchar* flg_gap);
// Current-group sum: as calc_fun_nword, but only the members of the current group are valued and
// their partners are the other members of the current group.
int calc_fun_nword3(const factor_inputs& in, const fragment_windows& win, const double* prop_rel,
                    double* out_value, uchar* flg_gap);
// Similarity classes in the current group: walking the members in order, a used member without a
// class opens class c = 1, 2, ... and every later member without a class whose similarity with it
// is strictly above prop_rel[441] joins it. The value is the class number.
int calc_fun_anova_c(const factor_inputs& in, const fragment_windows& win, const double* prop_rel,
                     double* out_value, uchar* flg_gap);

// The 3D forms: the word is the protein's letters at the site columns of the windows (the window
// columns of the active fragments, then their neighbours in the loaded structure, as the
// spatial-site functions build it). in.text_3str is not read (the structure is the loader's
// own). Without a loaded structure the site is the window columns alone.
int calc_fun_nword_3str(const factor_inputs& in, const fragment_windows& win,
                        const double* prop_rel, double* out_value, uchar* flg_gap);
int calc_fun_nword3_3str(const factor_inputs& in, const fragment_windows& win,
                         const double* prop_rel, double* out_value, uchar* flg_gap);
int calc_fun_anova_3str(const factor_inputs& in, const fragment_windows& win,
                        const double* prop_rel, double* out_value, uchar* flg_gap);
