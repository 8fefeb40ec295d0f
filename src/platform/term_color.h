// PC text attributes on a terminal's colours. The PC numbers its eight colours black, blue,
// green, cyan, red, magenta, brown, light grey (then the bright ones); terminals number them
// black, red, green, yellow, blue, magenta, cyan, white (ANSI order, brights 8..15).
#pragma once

#include <cstdint>

struct TermColor {
    short fg = 7;       // terminal colour number of the foreground
    short bg = 0;       // terminal colour number of the background (0..7)
    bool bold = false;  // bright foreground shown as bold (terminals with 8 colours)
    bool blink = false; // attribute bit 7
};

// The terminal colours of an attribute byte (foreground + 16 x background, bit 7 blink). With
// colors16 the bright foregrounds are the terminal's colours 8..15, else 0..7 plus bold.
TermColor term_color(std::uint8_t attr, bool colors16);
