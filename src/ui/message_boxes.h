// The message boxes of the text-mode kit (error, notice, wait, question) and the one-line notice
// of the main screen. Built on the screen primitives and the key wait, which this header brings
// along, as nearly every screen uses the three together.
#pragma once

#include "ui/key_wait.h"
#include "ui/screen_primitives.h"

#include <string>
#include <string_view>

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
