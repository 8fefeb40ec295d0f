// The protein sort menu of the protein window and the sorts behind it. A sort reorders the
// loaded proteins: one permutation is applied to every per-protein array (alignment lines, name
// records, action, vect, marklin, num_motif), so that index i of each still describes one
// protein. Every work buffer is taken before the first array is touched, so a sort either
// happens whole or not at all.
#pragma once

#include <vector>

#include "data/data_set.h"

// The pull-down "Sort by activity" (enabled while the activity column is shown), "Sort by groups",
// "Sort by motifs" (enabled when a motif count is at least 1) at column 50, row 11. Returns 0 after
// Esc, the key after Left, Right or any other key, the sort's status after Enter, -2 no memory.
// color: the six menu colours.
int m_anal_sort(data_set& ds, const int* color);

// Sorts the group numbers marklin[0..nstrf-1] increasing and carries the proteins along.
// 0, or -2 when a work buffer cannot be taken (nothing changed).
int sort_markinc(data_set& ds);
// The same, decreasing when sd.flag_sort_de is 1, else increasing.
int sort_marklin(data_set& ds);
// Sorts vect from the first protein with a group (not 0) to the end, decreasing when
// sd.flag_sort_de is 1, else increasing, and carries the proteins of that range along. 0 or -2.
int sort_vect(data_set& ds);

// Puts protein p[k] at position k for k = from .. nstrf - 1 in every per-protein array (p holds
// nstrf old positions, each of from .. nstrf - 1 once). The motif sort is built on it.
// 0, -2 no memory (nothing changed), or 0 without a change when the arrays are too short for
// nstrf proteins or p is not a permutation of that range.
int sort_apply_order(data_set& ds, const std::vector<int>& p, int from);

// "Sort by motifs": reorders the proteins by their motif counts, decreasing when
// sd.flag_sort_de is set, else increasing, carrying every per-protein array along. Returns 0, or
// -2 when memory runs out (nothing changed).
int sort_motif(data_set& ds);
