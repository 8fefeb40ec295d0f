// Screen primitives of the text-mode kit: filling, framing, shadows, lines of text, recolouring
// and reading back cells; the message boxes (error, notice, wait, question); the keyboard shift
// state and the key wait with its 3-minute screen saver. Sits directly on the platform screen
// and keyboard. Coordinates are 1-based (columns 1..80, rows 1..25); a colour pair (fg, bg)
// becomes the cell attribute (fg + 16 x bg) modulo 256.
#pragma once

#include <string>
#include <string_view>

// The attribute byte of the colour pair (fg, bg): (fg + 16 x bg) modulo 256.
int color_attr(int fg, int bg);

// Writes ch in colour pair (c, bck) into every cell of columns lf..r, rows t..d (cells off the
// screen are skipped). Returns 0.
int fulwind(int lf, int t, int r, int d, int ch, int c, int bck);
// Frame on the border of lf..rt x tp..dn: slr on the sides, std on top and bottom, corners ult,
// urt (top), uld, urd (bottom), in colour pair (col, cbk). The inside is not touched. Returns 0.
int ramputtext(int lf, int tp, int rt, int dn, int slr, int std, int ult, int urt, int uld, int urd,
               int col, int cbk);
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

// A one-line notice of what an operation did (what a load read, what a search found), kept
// until the menu that shows next draws it with notice_show: centred on row 24, the bottom line
// of the main screen's frame, over a line of character 205, in white on blue; it stays until the
// screen under it is restored. notice_post replaces a notice not shown yet.
void notice_post(std::string_view text);
// Draws the posted notice, if any, and forgets it. Returns 1 when one was drawn, else 0.
int notice_show();

// Message box: saves the area under it, shows str (may hold "\n\r" breaks; wraps in the box) with
// an "  OK  " button, waits for any key (blackskr), restores the area. Returns 0, or -2 when the
// save area cannot be allocated (nothing shown) or the key wait fails.
int prterr(std::string_view str);
// text broken at blanks into lines of at most width characters (a longer word stays whole), each
// line after a blank, joined by "\n\r": a message that fits prterr's box of 50 columns with
// width 48.
std::string box_lines(std::string_view text, std::size_t width = 48);
// The same box and button left on the screen: no save, no wait, no restore. Returns 0.
int prterr_w(std::string_view str);
// The same box with "Esc to quit" in place of the button; returns at once. Returns 0.
int pr_wait(std::string_view msg);
// Question box with the buttons err1 and err2. Returns 1 or 2 for the button chosen with Enter,
// 283 for Esc; Left/Right (or K/M) switch buttons. The area is restored. -1 when the save area
// cannot be allocated.
int prterr_1(std::string_view str, std::string_view err1, std::string_view err2);

// Fills b[0..7] with the shift-state bits 7..0 as 1 or 0: Insert toggle, CapsLock, NumLock,
// ScrollLock, Alt held, Ctrl held, left Shift held, right Shift held. Returns 0.
int shbskey(int b[8]);
// Waits for a key and returns its 16-bit code. After 3 idle minutes the screen saver runs; the key
// that ends it is dropped, the screen restored and the wait starts again. -2 when the screen save
// area cannot be allocated.
int blackskr();
// The screen saver: clears the screen and wanders the character 2 over random cells until a key
// is pending (the key is not read). Returns 0.
int blck_scr();
// Minutes since midnight of the time of day (hour x 60 + minute), by the platform clock.
int rtime();
