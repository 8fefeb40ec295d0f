// Readers of property scale files (".PPT"): the list of scale names for the property window and
// the names and values of the scales the user marked. An entry is four lines: the name (its first
// character not a blank; lines starting with a blank or a line end before it are skipped), a free
// text line, then 20 numbers over two lines in the residue order "ACDEFGHIKLMNPQRSTVWY".
// Kernels: no screen; a failed read leaves the caller's data as it was.
#pragma once

#include <string>
#include <vector>

#include "data/text_files.h"
#include "data/records.h"

constexpr std::size_t PPT_MAX_BYTES = DATA_FILE_MAX_BYTES;

// Reads the names of all entries into text, each followed by a line end except the last (text
// gets s.size + 10 bytes, a name longer than 79 characters is cut); s.size = characters, s.nstrf
// = entries. -1 when the file cannot be opened or is larger than 60,000 bytes; -2 no memory.
int readprt(redtxt1 &s, const std::string &path, std::vector<uchar> &text);

// Loads the entries j marked in mr.marklin1 (j < 400): ppt.nprt gets an 80-byte record per scale
// (the name line, with its line end when shorter than 80, the rest 0), ppt.vprt 20 values per
// scale, ppt.nsprt the number read. A marked entry that the file ends before, or whose two value
// lines do not start with 20 numbers, is not loaded (so nsprt is then less than the number
// marked). -1 or -2 as readprt, with ppt unchanged.
int readprtnv(const markbl &mr, proper &ppt, const std::string &path);
