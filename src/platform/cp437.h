// Code page 437, the PC's character set, mapped to and from Unicode. The screen cells hold
// code page 437 bytes; dumps, the terminal and the window show them as Unicode characters.
#pragma once

#include <string>

// The Unicode character shown for a code page 437 byte: the PC glyphs, also for the control
// range (1 is U+263A, 179 is U+2502, 219 is U+2588); 0 shows as a blank.
char32_t cp437_to_unicode(unsigned char byte);
// The code page 437 byte for a Unicode character, or -1 when the code page has none. ASCII maps
// to itself (control characters included); the glyphs of the control range map back to 1..31, 127.
int unicode_to_cp437(char32_t ch);
// Appends the UTF-8 encoding of a Unicode character.
void append_utf8(std::string& out, char32_t ch);
