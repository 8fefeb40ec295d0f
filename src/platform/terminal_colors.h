// PC text attributes on a terminal's colours. The PC numbers its eight colours black, blue,
// green, cyan, red, magenta, brown, light grey (then the bright ones); terminals number them
// black, red, green, yellow, blue, magenta, cyan, white (ANSI order, brights 8..15).
#pragma once

#include <cstdint>

struct TermColor {
    short fg = 7;      // terminal colour number of the foreground
    short bg = 0;      // terminal colour number of the background (0..15)
    bool bold = false; // bright foreground shown as bold (terminals with 8 colours)
};

// The terminal colours of an attribute byte (foreground + 16 x background). Bit 7 is shown as a
// bright background, as the PC does in its intensity-background mode; nothing blinks. With
// colors16 the bright colours are the terminal's 8..15; with 8 colours a bright foreground is
// 0..7 plus bold and a bright background is the plain one (terminals have no bright background
// attribute).
TermColor term_color(std::uint8_t attr, bool colors16);
