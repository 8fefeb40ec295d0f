// The protein window's drawing: the window itself (prred2), its status bar (printbar2) and the
// key-hint lines of its three modes. Leans on the screen primitives of ui/ and the geometry of
// protein_window_geometry.h.
#include "data/protein_window.h"
#include "data/protein_window_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "ui/message_boxes.h"

namespace {

using namespace protein_window_geometry;

constexpr int HINT_KEY_FG = 132, HINT_TEXT_FG = 128, HINT_BG = 15; // red keys, black text on grey
constexpr int BAR_RED = 4, BAR_BLACK = 0;
constexpr int CHAR_EXPOSURE = 194; // the exposure mark shown when only the exposure line is on

// `at` is a byte offset, not a cell number: each cell takes two bytes, character first and then
// attribute. Cell 3 of row 2 in a window 40 cells wide starts at byte (2 * 40 + 3) * 2 = 166. Both
// bytes must lie inside buf, as nothing is checked here.
void put_cells(std::vector<std::uint8_t>& buf, std::size_t at, int ch, int attr) {
    buf[at] = static_cast<std::uint8_t>(ch);
    buf[at + 1] = static_cast<std::uint8_t>(attr & 0xFF);
}

// The right edge comes from the text length, so the field covers exactly its text: "-Help" at
// column 4 fills columns 4 to 8.
void hint(int lf, std::string_view text, bool key) {
    puttextlin(lf, lf + static_cast<int>(text.size()) - 1, 25, key ? HINT_KEY_FG : HINT_TEXT_FG,
               HINT_BG, text);
}

void hint_blank() {
    fulwind(1, 25, SCREEN_COLS, 25, ' ', 143, HINT_BG);
}

// One piece of a hint line: text from column col, a key's name (key colour) or what it does.
struct hint_piece {
    int col;
    const char* text;
    bool key;
};

// The hint line blanked and written piece by piece.
template <std::size_t N>
void hint_line(const hint_piece (&pieces)[N]) {
    // The pieces leave gaps between them, so without blanking first the hints of another mode
    // would show through.
    hint_blank();
    for (const hint_piece& p : pieces)
        hint(p.col, p.text, p.key);
}

// Three one-byte characters, so a piece placed at column 61 ends at 63 and the next can start at
// 64.
constexpr char ENTER_SIGN[] = "<\xC4\xD9";
constexpr char ARROWS[] = "\x18\x19";

// Left-aligned decimal text blank-padded to columns lf..rt of the bar.
void bar_number(int lf, int rt, int row, int fg, int bg, long v) {
    puttextlin(lf, rt, row, fg, bg, std::to_string(v));
}

} // namespace

int prred2(const redtxt1& s, const std::vector<uchar>& text, const markbl& mr,
           const std::vector<uchar>& exps, const std::vector<uchar>& str, const seq_dat& sd,
           const std::vector<uchar>& text_nams, const std::vector<double>& vect) {
    // Two cells more than the sequence area: the group digit and a blank stand to the left of s.l.
    // With l = 3 and r = 80 this gives 80 cells.
    const int n = s.r - s.l + 3;
    if (n > SCREEN_COLS) return -80;
    const int nstr = rows_of(s);
    if (n <= 0 || nstr <= 0) return 0;
    std::vector<std::uint8_t> buf;
    try {
        // Sized for the widest allowed window, while the rows are packed at n cells each; the
        // width check above makes sure they fit.
        buf.assign(static_cast<std::size_t>(SCREEN_COLS) * static_cast<std::size_t>(nstr) * 2, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    const int color0 = s.color0 & 0xFF, color = s.color & 0xFF, color1 = s.color1 & 0xFF,
              color2 = s.color2 & 0xFF;
    const std::size_t rowlen = static_cast<std::size_t>(n) * 2;
    // Blanks everywhere first, so that rows below the last protein and the ends of short rows come
    // out empty.
    for (int k = 0; k < nstr; ++k)
        for (int c = 0; c < n; ++c)
            put_cells(buf, k * rowlen + static_cast<std::size_t>(c) * 2, ' ', color0);

    const int curlin = filled_rows(s);
    const int lim = column_limit(s, width_of(s));
    // Reads are bounded by the smaller of the real vector size and the size the window state
    // claims; `at` gives 0 outside that, which is drawn as a blank.
    const std::size_t tsize = text.size() < s.size ? text.size() : s.size;
    auto at = [&](long b) -> int {
        return b >= 0 && static_cast<std::size_t>(b) < tsize ? text[static_cast<std::size_t>(b)]
                                                             : 0;
    };
    for (int k = 0; k < curlin && k < nstr; ++k) {
        const int i = s.line + k;
        const std::size_t row = static_cast<std::size_t>(k) * rowlen;
        const int group = line_group(mr, i);
        // Only the first digit is drawn, so group numbers must stay below 10.
        put_cells(buf, row, std::to_string(group)[0], color0);
        const bool current_group = group == mr.curmlin;
        int cell = 2;
        // Raised before it is used, so the first character shown has number s.col + 1. Fragment
        // limits are compared with this number, which is why it counts from 1.
        int m = s.col; // 1-based column of the character, counted as characters are shown
        for (int c = 0; c < lim && cell < n; ++c) {
            const long b = static_cast<long>(i) * s.colf + s.col + c;
            const int ch = at(b);
            // Line-break bytes use up neither a screen cell nor a column number.
            if (ch == '\r' || ch == '\n') continue;
            ++m;
            bool in_fragment = false;
            for (int f = 0; f < mr.nmcol && f < MAX_FRAGMENTS; ++f) {
                // Unless flag_mcol is 1, only the current fragment is highlighted; curmcol counts
                // from 1 while the arrays count from 0.
                if (mr.flag_mcol != 1 && f != mr.curmcol - 1) continue;
                // A slot whose cmcolm is 0 is skipped; both ends of the range belong to the
                // fragment.
                if (mr.cmcolm[f] != 0 && mr.markcol1[f] <= m && m <= mr.markcol2[f])
                    in_fragment = true;
            }
            int attr =
                in_fragment ? (current_group ? color1 : color2) : (current_group ? color : color0);
            int shown = ch;
            if (s.flag != 1 && i != 0) {
                const long b0 = s.col + c; // the same column of line 0
                int a = ch, z = at(b0);
                // Folds lower case to upper for the comparison: 'a' (97) becomes 65 and matches
                // 'A'. A gap is never replaced by a dot, so gaps stay visible.
                if (a > 'Z') a -= 32;
                if (z > 'Z') z -= 32;
                if (a == z && ch != '-' && at(b0) != '-') shown = '.';
            }
            // Tests the character shown, not the stored one: a lower-case residue already replaced
            // by a dot keeps its ordinary colour.
            if (shown > 'Z') {
                // A lower-case residue is marked: its colour says so.
                if (attr == color)
                    attr = 0x0F;
                else if (attr == color0)
                    attr = 0x71;
                else if (attr == color1)
                    attr = 0x4F;
                else if (attr == color2)
                    attr = 0x70;
            }
            put_cells(buf, row + static_cast<std::size_t>(cell) * 2, shown == 0 ? ' ' : shown,
                      attr);
            ++cell;
        }
    }
    // The rectangle starts at s.l - 2 and is n cells wide, which must agree with the packing of
    // buf.
    scr_puttext(s.l - 2, s.t, s.r, s.d, buf.data());

    // The line above the sequences.
    if (s.flag_exp == 1 || s.flag_str == 1) {
        const int row = s.t - 1;
        for (int c = s.l; c <= s.r; ++c) {
            // Alignment column, from 0, above screen column c, so this line scrolls with the
            // sequences: col 10, l 5 and c 7 give 12.
            const int j = s.col + c - s.l;
            const bool inside = j >= 0 && j < s.colf;
            int ch = ' ';
            int bg = 3;
            // With the structure line on, its letters supply the characters and exposure shows
            // only in the background; with exposure alone, every cell gets the same mark and the
            // background (2 exposed, 3 otherwise) tells them apart.
            if (s.flag_str == 1) {
                if (inside && static_cast<std::size_t>(j) < str.size() && str[j] != 0) ch = str[j];
            } else {
                ch = CHAR_EXPOSURE;
            }
            if (s.flag_exp == 1 && inside && static_cast<std::size_t>(j) < exps.size() &&
                exps[j] == '1')
                bg = 2;
            if (c >= 1 && c <= SCREEN_COLS && row >= 1 && row <= SCREEN_ROWS)
                scr_set_cell(c, row, static_cast<std::uint8_t>(ch),
                             static_cast<std::uint8_t>(color_attr(0, bg)));
        }
        fulwind(2, 4, s.l - 1, 4, ' ', 1, 1);
    }
    puttextlin(s.l - 2, s.l, 3, 0, 3, "Grp");

    if (sd.flag_nseq == 1) {
        puttextlin(sd.ls, sd.rs, 3, 0, 3, " Name");
        const int width = sd.rs - sd.ls + 1;
        // The alignment is already on screen here, so this return leaves it drawn without the name
        // column.
        if (width > SCREEN_COLS) return -80;
        if (width > 0) {
            const int attr = (sd.flag_curs == 1 ? sd.colors : sd.colors0) & 0xFF;
            // Bytes left in a name record after scrolling by sd.cols. Limiting the loop to it
            // keeps a row from running into the next protein's name: colf 20, cols 15 and width 10
            // show 5 characters.
            const int left = sd.colf - sd.cols;
            const int limit = width < left ? width : left;
            const std::size_t nsize = text_nams.size() < sd.size ? text_nams.size() : sd.size;
            std::vector<std::uint8_t> nb(static_cast<std::size_t>(width) * nstr * 2);
            for (std::size_t q = 0; q < nb.size(); q += 2)
                put_cells(nb, q, ' ', s.color0);
            for (int k = 0; k < curlin && k < nstr; ++k) {
                const std::size_t start =
                    static_cast<std::size_t>(s.line + k) * static_cast<std::size_t>(sd.colf) +
                    static_cast<std::size_t>(sd.cols);
                int cell = 0;
                // Stops one cell short of the width, so the last cell of the column stays blank.
                for (int c = 0; c < limit && cell < width - 1; ++c) {
                    const std::size_t b = start + static_cast<std::size_t>(c);
                    if (b >= nsize) break;
                    const int ch = text_nams[b];
                    if (ch == '\r' || ch == '\n') continue;
                    put_cells(nb, (static_cast<std::size_t>(k) * width + cell) * 2,
                              ch == 0 ? ' ' : ch, attr);
                    ++cell;
                }
            }
            scr_puttext(sd.ls, s.t, sd.rs, s.d, nb.data());
        }
    }

    if (sd.flag_dat == 1) {
        puttextlin(sd.ld, sd.rd, 3, 0, 3, " Act");
        const int width = sd.rd - sd.ld + 1;
        if (width > SCREEN_COLS) return -80;
        if (width > 0) {
            const int attr = sd.colord & 0xFF;
            std::vector<std::uint8_t> ab(static_cast<std::size_t>(width) * nstr * 2);
            for (std::size_t q = 0; q < ab.size(); q += 2)
                put_cells(ab, q, ' ', s.color0);
            for (int k = 0; k < curlin && k < nstr; ++k) {
                const std::size_t i = static_cast<std::size_t>(s.line + k);
                const std::size_t row = static_cast<std::size_t>(k) * width * 2;
                // Stays empty for a protein without an activity value, which leaves its row blank
                // in the plain colour.
                char num[64] = "";
                if (i < vect.size()) std::snprintf(num, sizeof num, "%9.3f", vect[i]);
                const char* p = num;
                // Drops the padding of the format so that values start at the left edge: 1.5 is
                // formatted as "    1.500" and shown as "1.500".
                while (*p == ' ')
                    ++p;
                // The value's characters, or as many blanks while the values are hidden.
                for (int c = 0; c < width - 1 && p[c] != 0; ++c)
                    put_cells(ab, row + static_cast<std::size_t>(c) * 2,
                              sd.flag_dat_c != 0 ? p[c] : ' ', attr);
            }
            scr_puttext(sd.ld, s.t, sd.rd, s.d, ab.data());
        }
    }
    return 0;
}

// Digits of v (at least 1).
static int digits_of(long v) {
    int n = 1;
    // One digit per division by ten: 1250 goes to 125, 12 and 1, giving 4. Zero and negative
    // values give 1.
    for (; v >= 10; v /= 10)
        ++n;
    return n;
}

int printbar2(const redtxt1& v1, const markbl& mr, const proper& ppt,
              const std::vector<uchar>& text, int flag) {
    // The line field holds 3 digits and the column field 4; a larger set widens them and moves
    // the rest of the bar to the right.
    const int wl = std::max(3, digits_of(std::max(v1.nstrf, 1)));
    const int wc = std::max(4, digits_of(std::max(v1.colf, 1)));
    // dl is the shift caused by the line field, d the shift caused by both fields. With 12000
    // lines and 500 columns, wl is 5 and wc 4, so both are 2 and "Col" starts at l + 13. The
    // widths depend on the set's size, not on the cursor, so the fields stay put while it moves.
    const int dl = wl - 3, d = dl + wc - 4;
    // The last field ends at l + 45 + d. The cursor test has to come before the read of text
    // below, which indexes by the cursor's byte.
    if (v1.l + 45 + d > SCREEN_COLS || !cursor_on_text(v1, text)) return 0;
    const int a = n_amino(text[static_cast<std::size_t>(cursor_byte(v1))]);
    const int l = v1.l, row = v1.bar, bg = v1.cbk;
    // An 'A' call relies on labels left by an earlier full draw, since it rewrites only the
    // values.
    if (flag != 'A') {
        fulwind(l, row, v1.r, row, ' ', BAR_BLACK, bg);
        puttextlin(l + 2, l + 5, row, BAR_BLACK, bg, "Line");
        puttextlin(l + 11 + dl, l + 13 + dl, row, BAR_BLACK, bg, "Col");
        puttextlin(l + 20 + d, l + 22 + d, row, BAR_RED, bg, "Grp");
        puttextlin(l + 29 + d, l + 31 + d, row, BAR_RED, bg, "Frg");
        puttextlin(l + 36 + d, l + 38 + d, row, BAR_RED, bg, "Ppt");
    }
    bar_number(l + 24 + d, l + 27 + d, row, BAR_RED, bg, mr.curmlin);
    bar_number(l + 33 + d, l + 34 + d, row, BAR_RED, bg, mr.curmcol);
    bar_number(l + 7, l + 9 + dl, row, BAR_BLACK, bg, v1.line + v1.poscry);
    bar_number(l + 15 + dl, l + 18 + d, row, BAR_BLACK, bg, v1.col + v1.poscrx);
    std::string value;
    // The scales lie one after another, 20 values each, and vppt counts from 1: scale 3 and
    // residue 'F' (index 4) give 44. On a gap a is -1, so the a >= 0 test must guard the lookup.
    const long at = static_cast<long>(ppt.vppt - 1) * 20 + a;
    if (a >= 0 && ppt.nsprt > 0 && ppt.vppt >= 1 && ppt.vppt <= ppt.nsprt &&
        static_cast<std::size_t>(at) < ppt.vprt.size()) {
        char num[64];
        std::snprintf(num, sizeof num, "%6.3f", ppt.vprt[static_cast<std::size_t>(at)]);
        value = num;
    }
    // Written even when value is empty, so that moving onto a gap clears the number of the
    // previous residue. The field is six cells, matching the format's minimum width.
    puttextlin(l + 40 + d, l + 45 + d, row, BAR_RED, bg, value);
    return 0;
}

int printbar002(const seq_dat& /*sd*/) {
    // Columns are set by hand and adjoining pieces touch, so a longer text means moving the pieces
    // after it; the last one ends at column 79.
    static constexpr hint_piece pieces[] = {
        {2, "F1", true},
        {4, "-Help", false},
        {10, "Alt S", true},
        {15, "-Sort", false},
        {23, "B", true},
        {24, ",", false},
        {25, "E", true},
        {26, "-Site", false},
        {32, "1", true},
        {33, ",", false},
        {34, "2", true},
        {35, ",.-Frg", false},
        {42, "Ctrl Alt 1", true},
        {52, ",", false},
        {53, "2", true},
        {54, ",.-Grp", false},
        {61, ENTER_SIGN, true},
        {64, "-Change", false},
        {72, "F7", true},
        {74, ",", false},
        {75, "F8", true},
        {77, ",", false},
        {78, "F9", true},
    };
    hint_line(pieces);
    return 0;
}

int printbar012() {
    // "End" and "Home" are split so that only their first letter gets the key colour.
    static constexpr hint_piece pieces[] = {
        {2, "F1", true},
        {4, "-Help", false},
        {12, ARROWS, true},
        {14, "-><-", true},
        {18, "E", true},
        {19, "nd ", false},
        {22, "H", true},
        {23, "ome", false},
        {26, "-Move", false},
        {34, "F4", true},
        {36, "-Edit", false},
        {44, "Esc", true},
        {47, "-Protein window", false},
    };
    hint_line(pieces);
    return 0;
}

int printbar022() {
    static constexpr hint_piece pieces[] = {
        {2, "F1", true},
        {4, "-Help", false},
        {12, ARROWS, true},
        {14, "-Move", false},
        {23, "F4", true},
        {25, "-Edit", false},
        {34, "Esc", true},
        {37, "-Protein window", false},
    };
    hint_line(pieces);
    return 0;
}
