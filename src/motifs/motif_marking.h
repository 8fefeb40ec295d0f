// Marking a found motif in the alignment (its occurrences turned to small letters and counted
// per protein; the sort by those counts is in data/protein_sorts.h). Leans on the matrix choice
// of the motif dialogue (motifs/motif_menu.h).
#pragma once

#include "data/records.h"

#include <string>

// Marks the occurrences of word (len_word characters, "-" a wildcard) in the rows of the current
// group, starting in the columns of fragment 1 and ending inside it. A position is compared when
// the word letter is a residue and the row character a residue or "-" (code 20); the word occurs
// where every compared element of prop_rel (21 x word + row) is at least 1.0. Each occurrence adds
// 1 to num_motif[p] (one count per alignment line; may be null) and turns its capital residues
// under residues of the word to small letters. Returns the number of occurrences.
int mark_motif(const double* prop_rel, const redtxt1& v1, const markbl& m, uchar* text,
               const char* word, int len_word, int* num_motif);

// The marking command of the result list: asks for the ".MAT" file ("Uncorrect matrix
// similarity" for one other than 21 x 21), shows the wait box and marks word with mark_motif.
// Nothing changes when no matrix is chosen or it cannot be read. Returns 0.
int set_motif(const redtxt1& v1, const markbl& m, uchar* text, const std::string& path_prog,
              const char* word, int len_word, int* num_motif, const int* color_sn);
