// The single-line field editors through which every typed value is entered: the text scrolls
// inside a field narrower than it, the cursor moves with the arrows, Home and End, characters are
// inserted or overwrite by the keyboard's Insert toggle, Backspace and Del delete, Enter confirms
// and Esc abandons. Keys that carry no character (function keys, Alt+letter) never reach the text.
// Keys are read through blackskr, so a waiting field gets the screen saver too. Colours are pairs
// (col text, cbk background) as in the screen primitives.
#pragma once

#include <string>

// Edits s in columns lf..rt of row tp; s may hold n - 1 characters. The initial text is shown
// inverse and the first typed character replaces it. Returns the final length on Enter, 0 on Esc
// (s keeps what was typed), -2 on no memory (s unchanged).
int inpts(int lf, int tp, int rt, int n, int col, int cbk, std::string &s);
// Edits the first lstr characters of the blank-padded record s (at least n bytes; not
// terminated) in columns lf..rt of row tp, starting at the first character, no replace-on-first-
// key. Deleting shifts left and writes a blank at s[old length]. Returns the new length on Enter,
// 0 on Esc, -2 on no memory.
int ed_str(int lf, int tp, int rt, int n, int lstr, int col, int cbk, char *s);
// inpts inside a single-line frame over columns lf..rt, rows tp..tp+2, title s1 centred in the top
// border; Alt/Ctrl combinations and F1..F10 are dropped. The screen under the box is restored.
// Returns the length on Enter, 0 on Esc, -2 on no memory.
int inptstr(int lf, int tp, int rt, int n, int col, int cbk, std::string &s, const std::string &s1);
// A one-row field: columns lf..rt of row tp, room for n - 1 characters, colours col on cbk.
struct text_field {
    int lf = 1, tp = 1, rt = 1;
    int n = 1;
    int col = 0, cbk = 0;
};
// One key of the commander's command line in field f: draws the prompt (directory of pathdoc and
// ">") and s after it, applies key bsk (0: only draw; Backspace deletes the last character; Enter,
// Ins, Del change nothing and return at once; other keys append their character while s is
// shorter than n - 1). Returns the length of s, -2 on no memory.
int inptstn(const text_field &field, std::string &s, const std::string &pathdoc, int bsk);
