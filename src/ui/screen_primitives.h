// Screen primitives of the text-mode kit: filling, framing, shadows, lines of text, recolouring,
// reading back and saving cells. Sits directly on the platform screen. Coordinates are 1-based
// (columns 1..80, rows 1..25); a colour pair (fg, bg) becomes the cell attribute
// (fg + 16 x bg) modulo 256.
#pragma once

#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <vector>

// The attribute byte of the colour pair (fg, bg): (fg + 16 x bg) modulo 256.
int color_attr(int fg, int bg);

// Writes ch in colour pair (c, bck) into every cell of columns lf..r, rows t..d (cells off the
// screen are skipped). Returns 0.
int fulwind(int lf, int t, int r, int d, int ch, int c, int bck);
// The characters of a frame: slr on the sides, std on top and bottom, corners ult, urt (top),
// uld, urd (bottom).
struct frame_chars {
    int slr, std, ult, urt, uld, urd;
};
constexpr frame_chars FRAME_DOUBLE = {186, 205, 201, 187, 200, 188}; // double lines
constexpr frame_chars FRAME_SINGLE = {179, 196, 218, 191, 192, 217}; // single lines

// Frame of the characters fc on the border of lf..rt x tp..dn, in colour pair (col, cbk). The
// inside is not touched. Returns 0.
int ramputtext(int lf, int tp, int rt, int dn, const frame_chars& fc, int col, int cbk);
// Recolours to grey on black (7 on 0), keeping the characters, the row under the box lf..r x t..b
// (columns lf+1..r+1 of row b+1) and the column right of it (column r+1, rows t+1..b). Returns 0.
int shadow(int lf, int t, int r, int b);
// Writes text into columns lf..rt of row tp in (coltext, colback): padded with blanks when
// shorter, cut when longer. Returns 0.
int puttextlin(int lf, int rt, int tp, int coltext, int colback, std::string_view text);
// Centres text between lf and rt: n characters start at lf + (rt - lf + 1 - n) / 2. When start + n
// passes 80 only the first character is written, at column 1; an empty text writes nothing.
int ptxtcenr(int lf, int rt, int tp, int coltext, int colback, std::string_view text);
// Sets the attribute of cells lf..rt of row tp to (ctext, cback), keeping the characters.
// Returns 1 and does nothing when a column is outside 1..80 or the row outside 1..25; else 0.
int changcol(int lf, int rt, int tp, int ctext, int cback);
// Copies the characters of cells lf..rt of row tp into text. Returns 1 and leaves text alone when
// a column is outside 0..80 or the row outside 0..25; else 0 (column or row 0 reads nothing).
int gettextlin(int lf, int rt, int tp, std::string &text);

// Writes one cell with the attribute byte attr; cells off the screen are dropped, so that callers
// may clip by drawing.
void put_cell(int col, int row, int ch, int attr);
// Writes text from column col of row, but not past column last.
void put_text_upto(int col, int last, int row, std::string_view text, int attr);
// Saves the cells of l..r x t..b (2 bytes per cell) into buf, for scr_puttext to put back. false
// when buf cannot be allocated.
bool save_area(int l, int t, int r, int b, std::vector<std::uint8_t> &buf);

// Writes one piece of the key-hint line on row 25 into columns lf..rt: a key's name (key true,
// red) or what it does (black), on the line's light background.
void put_hint(int lf, int rt, std::string_view text, bool key);

// One piece of a hint line, for draw_hint_line.
struct key_hint {
    int lf, rt;
    const char *text;
    bool key;
};
// Blanks row 25 (white on white) and writes the pieces of hints on it.
void draw_hint_line(std::span<const key_hint> hints);
