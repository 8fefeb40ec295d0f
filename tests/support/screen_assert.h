// Reading the text screen back in tests: rows and runs of cells as text, attributes of cells,
// the whole screen to compare, and a pattern to fill it with. Header-only; include it as
// "support/screen_assert.h". Columns and rows are 1-based.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen.h"

// The 80 character bytes of a row as they are stored (code page 437, e.g. '\xB3' for a frame side).
inline std::string row_text(int row) {
    std::string s;
    for (int col = 1; col <= SCREEN_COLS; ++col)
        s += static_cast<char>(scr_cell(col, row).ch);
    return s;
}

// The same row as UTF-8 (code page 437 mapped to Unicode), as a dump: file shows it.
inline std::string row_utf8(int row) {
    std::string s;
    for (int col = 1; col <= SCREEN_COLS; ++col)
        append_utf8(s, cp437_to_unicode(scr_cell(col, row).ch));
    return s;
}

// len character bytes from (col, row) on, stopping at the row's end.
inline std::string cells_text(int col, int row, int len) {
    std::string s;
    for (int c = col; c < col + len && c <= SCREEN_COLS; ++c)
        s += static_cast<char>(scr_cell(c, row).ch);
    return s;
}

inline int attr_at(int col, int row) { return scr_cell(col, row).attr; }

inline int char_at(int col, int row) { return scr_cell(col, row).ch; }

// True when every cell of the run col..col+len-1 of row has the attribute attr.
inline bool attrs_are(int col, int row, int len, int attr) {
    for (int c = col; c < col + len; ++c)
        if (attr_at(c, row) != attr)
            return false;
    return true;
}

// The row (1..25) where text first appears on screen, or 0 when it appears nowhere.
inline int find_row(const std::string& text) {
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        if (row_text(row).find(text) != std::string::npos)
            return row;
    return 0;
}

// Every cell of the screen, for comparing before and after.
inline std::vector<Cell> whole_screen() {
    return std::vector<Cell>(scr_cells(), scr_cells() + SCREEN_COLS * SCREEN_ROWS);
}

inline bool same_screen(const std::vector<Cell> &a, const std::vector<Cell> &b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
    return true;
}

// Something recognisable on the whole screen, so that a box that restores what it covered, or
// a screen saver that puts the screen back, shows it.
inline void fill_pattern() {
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int col = 1; col <= SCREEN_COLS; ++col)
            scr_set_cell(col, row, static_cast<std::uint8_t>('A' + (col + row) % 26),
                         static_cast<std::uint8_t>(0x10 + (col % 7)));
}
