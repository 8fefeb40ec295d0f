// PSF bitmap console fonts (version 1 and 2, plain or gzip-compressed), as shipped with the
// Linux console: glyph bitmaps plus the table that maps Unicode code points to glyphs. Used by
// the window front end (text screen) and by the graphics screen (text drawn on the framebuffer).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct PsfFont {
    int width = 0;         // glyph width in pixels
    int height = 0;        // glyph height in pixels (rows)
    int glyph_count = 0;
    int bytes_per_row = 0; // (width + 7) / 8; the leftmost pixel is the top bit of the first byte
    std::vector<std::uint8_t> bitmaps;           // glyph_count x height x bytes_per_row
    std::unordered_map<char32_t, int> unicode;   // code point -> glyph index (single code points)
};

// Reads a PSF1 or PSF2 font, gzip-compressed or not. Returns false (out unchanged) when the file
// cannot be read or is not a well-formed PSF font. A font without a Unicode table maps each code
// point below glyph_count to the glyph of that number.
bool psf_load(const std::string& path, PsfFont& out);

// The same from bytes already in memory (the uncompressed font).
bool psf_parse(const std::uint8_t* data, std::size_t size, PsfFont& out);

// Glyph index for a code point: its own glyph, else the glyph of '?', else glyph 0.
int psf_glyph(const PsfFont& font, char32_t cp);

// True when the pixel x (0 = left), y (0 = top) of the glyph is set; false outside the glyph.
bool psf_pixel(const PsfFont& font, int glyph, int x, int y);
