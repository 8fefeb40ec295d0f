// Reader of residue matrix files (".MAT"): two title lines, then one row per line of values
// separated by spaces, up to the first blank line or the end of the file. chk_mat only measures a
// file; read_mat_rel also loads it. Callers accept only 21 x 21 (residues in the order
// "ACDEFGHIKLMNPQRSTVWY", index 20 for a gap or any other character) and put any threshold of
// their own in element 441 themselves.
#pragma once

#include <span>
#include <string>

constexpr int MAT_SIZE = 21;

// Measures the matrix in fname: n = rows, m = values in the last row closed by a line feed (a
// last row without one is still counted in n). A file whose rows differ in length gives n rows
// and m = 0, so that every caller refuses it. Returns 0, -1 cannot open, -2 no memory (n = m = 0
// then).
int chk_mat(const std::string &fname, int &n, int &m);

// As chk_mat, and loads the matrix row-major into y (row r, value c at r x m + c; nothing past
// y.size() is written; y is not touched for a file with rows of unequal length) and the titles
// into head1 and head2 (each line up to its line end, cut after 79 characters; untouched when the
// file has no such line). Text tokens read as 0.
int read_mat_rel(std::span<double> y, const std::string &fname, std::string &head1,
                 std::string &head2, int &n, int &m);
