// The 80 x 25 text screen: one process-wide array of cells, each a code page 437 character byte
// and an attribute byte (foreground + 16 x background; bit 7 is the PC's blink bit, which the
// front ends show as a bright background, background + 8, so nothing blinks), with the cursor, the
// current output window and the text colour of the PC console. Pure memory: a front end presents it.
// Coordinates are 1-based screen columns 1..80 and rows 1..25 unless said otherwise.
#pragma once

#include <cstdint>

constexpr int SCREEN_COLS = 80;
constexpr int SCREEN_ROWS = 25;

struct Cell {
    std::uint8_t ch;
    std::uint8_t attr;
};

// Whole-screen access for front ends and tests. scr_generation() changes on every write.
const Cell* scr_cells();
Cell scr_cell(int col, int row);
void scr_set_cell(int col, int row, std::uint8_t ch, std::uint8_t attr);
std::uint64_t scr_generation();

// Saves or restores the rectangle l..r x t..b (inclusive) as 2 bytes per cell (character,
// attribute), row by row. Returns 1, or 0 and does nothing when the rectangle is not on screen.
int scr_gettext(int l, int t, int r, int b, std::uint8_t* buf);
int scr_puttext(int l, int t, int r, int b, const std::uint8_t* buf);

// Output window and console-style text output. The cursor is relative to the window (1-based).
// Line feed moves down in the same column, carriage return goes to the window's first column,
// text wraps at the right edge and the window scrolls up past its bottom row.
// Makes l..r x t..b (absolute, inclusive) the output window and puts the cursor at its 1,1.
// A rectangle that is not on screen is ignored.
void scr_window(int l, int t, int r, int b);
void scr_textcolor(int fg);     // low 4 bits and bit 7 (blink, 128) of the attribute
void scr_textbackground(int bg); // bits 4..6 of the attribute (0..7; 8..15 also set bit 7)
void scr_textattr(int attr);
int scr_get_textattr();
// The attribute of a colour pair: (fg + 16 x bg) modulo 256, so (132, 15) gives 0x74.
int scr_pair_attr(int fg, int bg);
void scr_clrscr();              // fills the window with blanks in the text attribute, cursor to 1,1
void scr_clreol();                // blanks from the cursor to the window's right edge
void scr_gotoxy(int x, int y);   // window-relative; a position outside the window is ignored
int scr_wherex();
int scr_wherey();
// Writes one character at the cursor in the text attribute. 10 moves down, 13 to column 1,
// 8 one column left, 7 rings the bell; after the window's last column the cursor wraps to the
// next row at once, and past the bottom row the window scrolls up one row.
void scr_putch(int ch);
void scr_cputs(const char* text); // scr_putch for every byte ("\n" is a bare line feed)
void scr_cursor_visible(bool visible);
bool scr_cursor_is_visible();

// Absolute cursor position on the screen (1-based), for front ends.
int scr_cursor_col();
int scr_cursor_row();

// Resets screen, window, colours and cursor to the power-on state (blank, light grey on black).
void scr_reset();
