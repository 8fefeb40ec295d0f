// The geometry of the protein window, derived from its record (redtxt1): rows and columns shown,
// the rows that hold a protein, and the alignment byte under the cursor. Shared by the window's
// drawing and its keys (protein_window_drawing.cpp, protein_window.cpp).
#pragma once

#include "data/records.h"

#include <vector>

namespace protein_window_geometry {

// Rows of the window (nstr).
inline int rows_of(const redtxt1& s) {
    return s.d - s.t + 1;
}
// Alignment columns shown.
inline int width_of(const redtxt1& s) {
    return s.r - s.l + 1;
}
// Rows that show a protein (curlin).
inline int filled_rows(const redtxt1& s) {
    const int left = s.nstrf - s.line;
    return rows_of(s) < left ? rows_of(s) : left;
}
inline int column_limit(const redtxt1& s, int width) {
    const int left = s.colf - s.col;
    return width < left ? width : left;
}
// The byte of text_ali under the cursor.
inline long cursor_byte(const redtxt1& s) {
    return static_cast<long>(s.line + s.poscry - 1) * s.colf + s.col + s.poscrx - 1;
}
inline bool cursor_on_text(const redtxt1& s, const std::vector<uchar>& text) {
    const long b = cursor_byte(s);
    return b >= 0 && b < static_cast<long>(s.size) && b < static_cast<long>(text.size());
}

} // namespace protein_window_geometry
