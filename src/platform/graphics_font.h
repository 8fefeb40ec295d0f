// The 8 x 8 bitmap font of the graphics screen. Glyphs come from the console font
// Uni2-VGA8.psf.gz when it can be read (characters are code page 437 bytes, looked up through the
// font's Unicode table); otherwise from a small font built into the program that covers the
// printable ASCII characters, so that graphs keep their labels on any machine.
#pragma once

#include <cstdint>

// The 8 bytes of the glyph of a code page 437 character, top row first, bit 7 the leftmost
// pixel. Loads the font on first use.
const std::uint8_t* gfont_glyph(unsigned char ch);
// Chooses the built-in font (true) or the console font again (false; loaded on next use).
void gfont_use_builtin(bool on);
// True when the glyphs come from the console font file.
bool gfont_from_file();
