// The motif search dialogue of the Analysis menu: the fragment check, the choice of the residue
// matrix, the mismatch limit, the store reset and the search itself (motifs/motif_search.h).
// Leans on the file chooser (ui/file_chooser.h), the matrix reader (data/matrix_files.h) and the field
// editor (ui/field_editors.h).
#pragma once

#include "data/data_set.h"
#include "data/records.h"

#include <string>
#include <vector>

// Lets the user choose a ".MAT" file from the program directory and reads it into mat (at least
// 442 doubles). A matrix other than 21 x 21 shows wrong_size and gives 0; a file that cannot be
// opened is named in a box and gives 0. Returns 1 with the matrix read, 0 when nothing was
// chosen or it was refused, -1 when the directory cannot be made current (or the file changed
// size between measuring and reading it), -2 no memory, or the chooser's negative status.
int motif_choose_matrix(const std::string& path_prog, const int* color_sn, const char* wrong_size,
                        std::vector<double>& mat);

// "Motifs search": refuses without an active fragment 1 ("The fragments 1 was not defind"), asks
// for the matrix and "Max number of mis matches (%)", empties the store (n_stat 30) and the motif
// texts and runs the search over the current group of ds. ds.clc.flag_fragm is unchanged
// afterwards. Returns 0 after a refusal, a cancel, an interruption or a finished search; -1 when
// the program directory cannot be made current or the matrix changed size; -2 no memory.
int m_anal_motif(data_set& ds);
