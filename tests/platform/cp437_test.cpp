// Code page 437 <-> Unicode. Expected code points from the IBM PC code page 437 chart (the
// graphic glyphs of 1..31 and 127) and Python's "cp437" codec for 128..255.
#include <gtest/gtest.h>

#include <set>

#include "platform/cp437.h"

// Each pair is checked in both directions: byte to character, then character back to byte. The
// exception is byte 0, which shows as the same blank as byte 32, so the way back from U' ' cannot
// give both.
TEST(cp437, maps_the_glyphs_the_screens_use) {
    struct Case {
        unsigned char byte;
        char32_t ch;
    };
    const Case cases[] = {
        {0, U' '},       {1, U'\u263A'},   {2, U'\u263B'},   {24, U'\u2191'},  {25, U'\u2193'},
        {'A', U'A'},     {'~', U'~'},      {127, U'\u2302'}, {128, U'\u00C7'}, {176, U'\u2591'},
        {179, U'\u2502'}, {180, U'\u2524'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'},
        {191, U'\u2510'}, {192, U'\u2514'}, {195, U'\u251C'}, {196, U'\u2500'}, {200, U'\u255A'},
        {201, U'\u2554'}, {205, U'\u2550'}, {217, U'\u2518'}, {218, U'\u250C'}, {219, U'\u2588'},
        {220, U'\u2584'}, {223, U'\u2580'}, {225, U'\u00DF'}, {227, U'\u03C0'}, {254, U'\u25A0'},
        {255, U'\u00A0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_to_unicode(c.byte), c.ch) << int(c.byte);
        if (c.byte != 0) {
            EXPECT_EQ(unicode_to_cp437(c.ch), c.byte) << int(c.byte);
        }
    }
}

TEST(cp437, every_byte_but_nul_comes_back_and_no_two_share_a_character) {
    std::set<char32_t> seen;
    // Starts at 1 because byte 0 shares the blank with byte 32. A failed insert means that two
    // bytes map to one character, which would make the way back ambiguous.
    for (int b = 1; b < 256; ++b) {
        char32_t ch = cp437_to_unicode(static_cast<unsigned char>(b));
        EXPECT_TRUE(seen.insert(ch).second) << b;
        EXPECT_EQ(unicode_to_cp437(ch), b) << b;
    }
    EXPECT_EQ(unicode_to_cp437(U'\u4E00'), -1);
    EXPECT_EQ(unicode_to_cp437(U'\u00E9'), 130); // é
    EXPECT_EQ(unicode_to_cp437(U'\u03B2'), 225); // beta shares the sharp s glyph
    // Byte 10 also has a graphic glyph, checked in the loop, so that glyph and the newline both
    // come back as 10.
    EXPECT_EQ(unicode_to_cp437(U'\n'), '\n');
}

// One character for each UTF-8 length, 1 to 4 bytes, appended to one string. U+00E9 splits into
// the bits 00011 and 101001, giving C3 A9.
TEST(cp437, utf8_encoding) {
    std::string s;
    append_utf8(s, U'A');
    append_utf8(s, U'\u00E9');
    append_utf8(s, U'\u2502');
    append_utf8(s, U'\U0001F600');
    EXPECT_EQ(s, "A\xC3\xA9\xE2\x94\x82\xF0\x9F\x98\x80");
}
