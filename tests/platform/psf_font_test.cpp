// Tests of the PSF font reader: small fonts built byte by byte in both formats, broken files,
// and the console fonts of the system when they are installed.
#include "platform/psf_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

// PSF1, 256 glyphs of height 2; glyph g has rows {g, 255 - g}. Table: glyph 65 is 'A' and
// U+0391 (Greek Alpha), glyph 66 has only a sequence entry, every other glyph is empty.
Bytes psf1_font() {
    Bytes b = {0x36, 0x04, 0x02, 2};
    for (int g = 0; g < 256; ++g) {
        b.push_back(std::uint8_t(g));
        b.push_back(std::uint8_t(255 - g));
    }
    for (int g = 0; g < 256; ++g) {
        if (g == 65) {
            put16(b, 'A');
            put16(b, 0x391);
        } else if (g == 66) {
            put16(b, 0xFFFE);
            put16(b, 'B');
            put16(b, 0x301);
        }
        put16(b, 0xFFFF);
    }
    return b;
}

// PSF2, 3 glyphs 12 x 3 (2 bytes a row); glyph 1 is U+2500 and U+00E9 (two-byte UTF-8),
// glyph 2 is '?'; glyph 1 has its left and right pixel set on row 1.
Bytes psf2_font() {
    Bytes b = {0x72, 0xB5, 0x4A, 0x86};
    put32(b, 0);     // version
    put32(b, 32);    // header size
    put32(b, 1);     // has a Unicode table
    put32(b, 3);     // glyphs
    put32(b, 6);     // bytes per glyph
    put32(b, 3);     // height
    put32(b, 12);    // width
    Bytes glyphs(18, 0);
    glyphs[6 + 2] = 0x80; // glyph 1, row 1, pixel 0
    glyphs[6 + 3] = 0x10; // glyph 1, row 1, pixel 11
    b.insert(b.end(), glyphs.begin(), glyphs.end());
    b.push_back(0xFF);                                    // glyph 0: no entry
    for (std::uint8_t c : {0xE2, 0x94, 0x80, 0xC3, 0xA9}) // U+2500, U+00E9
        b.push_back(c);
    b.push_back(0xFF);
    b.push_back('?');
    b.push_back(0xFF);
    return b;
}

std::string temp_path(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("tessarin_psf_") + std::to_string(::getpid()) + "_" + name))
        .string();
}

} // namespace

TEST(psf_font, reads_psf1_bitmaps_and_unicode_table) {
    Bytes b = psf1_font();
    PsfFont f;
    ASSERT_TRUE(psf_parse(b.data(), b.size(), f));
    EXPECT_EQ(f.width, 8);
    EXPECT_EQ(f.height, 2);
    EXPECT_EQ(f.glyph_count, 256);
    EXPECT_EQ(psf_glyph(f, U'A'), 65);
    EXPECT_EQ(psf_glyph(f, U'\u0391'), 65);
    // A code point only in a sequence, or not in the table at all, has no glyph of its own and
    // there is no '?' either: glyph 0.
    EXPECT_EQ(psf_glyph(f, U'B'), 0);
    EXPECT_EQ(psf_glyph(f, U'Z'), 0);
    // Glyph 65: row 0 = 65 = 01000001b, row 1 = 190 = 10111110b.
    EXPECT_FALSE(psf_pixel(f, 65, 0, 0));
    EXPECT_TRUE(psf_pixel(f, 65, 1, 0));
    EXPECT_TRUE(psf_pixel(f, 65, 7, 0));
    EXPECT_TRUE(psf_pixel(f, 65, 0, 1));
    EXPECT_FALSE(psf_pixel(f, 65, 7, 1));
    EXPECT_FALSE(psf_pixel(f, 65, 8, 0));  // outside the glyph
    EXPECT_FALSE(psf_pixel(f, 256, 0, 0)); // no such glyph
}

TEST(psf_font, reads_psf2_wide_glyphs_and_utf8_table) {
    Bytes b = psf2_font();
    PsfFont f;
    ASSERT_TRUE(psf_parse(b.data(), b.size(), f));
    EXPECT_EQ(f.width, 12);
    EXPECT_EQ(f.height, 3);
    EXPECT_EQ(f.bytes_per_row, 2);
    EXPECT_EQ(psf_glyph(f, U'\u2500'), 1);
    EXPECT_EQ(psf_glyph(f, U'\u00E9'), 1);
    EXPECT_EQ(psf_glyph(f, U'x'), 2); // falls back to '?'
    EXPECT_TRUE(psf_pixel(f, 1, 0, 1));
    EXPECT_TRUE(psf_pixel(f, 1, 11, 1));
    EXPECT_FALSE(psf_pixel(f, 1, 1, 1));
    EXPECT_FALSE(psf_pixel(f, 1, 0, 0));
}

TEST(psf_font, rejects_broken_fonts_and_leaves_the_output_alone) {
    Bytes good1 = psf1_font(), good2 = psf2_font();
    Bytes bad_magic = good1;
    bad_magic[1] = 0x05;
    Bytes no_glyphs = Bytes(good1.begin(), good1.begin() + 100);
    Bytes cut_table = Bytes(good1.begin(), good1.end() - 1);
    Bytes zero_height = good1;
    zero_height[3] = 0;
    Bytes bad_charsize = good2;
    bad_charsize[20] = 7;
    Bytes huge_count = good2;
    huge_count[19] = 0x7F;
    Bytes bad_utf8 = good2;
    bad_utf8[32 + 18 + 1 + 1] = 0x20; // continuation byte of U+2500 replaced
    Bytes empty;
    struct Case {
        const char* name;
        const Bytes* bytes;
    } cases[] = {{"bad magic", &bad_magic},       {"glyphs cut", &no_glyphs},
                 {"table cut", &cut_table},       {"zero height", &zero_height},
                 {"charsize", &bad_charsize},     {"huge count", &huge_count},
                 {"bad utf-8", &bad_utf8},        {"empty", &empty}};
    for (const Case& c : cases) {
        PsfFont f;
        f.width = 99;
        EXPECT_FALSE(psf_parse(c.bytes->data(), c.bytes->size(), f)) << c.name;
        EXPECT_EQ(f.width, 99) << c.name;
    }
}

TEST(psf_font, loads_plain_and_gzipped_files) {
    Bytes b = psf2_font();
    std::string plain = temp_path("plain.psf"), gz = temp_path("font.psf.gz");
    {
        std::ofstream out(plain, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    gzFile g = gzopen(gz.c_str(), "wb");
    ASSERT_NE(g, nullptr);
    gzwrite(g, b.data(), unsigned(b.size()));
    gzclose(g);
    for (const std::string& path : {plain, gz}) {
        PsfFont f;
        ASSERT_TRUE(psf_load(path, f)) << path;
        EXPECT_EQ(f.width, 12);
        EXPECT_EQ(psf_glyph(f, U'\u2500'), 1);
    }
    std::remove(plain.c_str());
    std::remove(gz.c_str());
    PsfFont f;
    EXPECT_FALSE(psf_load(temp_path("missing.psf"), f));

    // A named pipe (nobody writes it) or a directory is refused at once, not waited on.
    const std::string fifo = temp_path("pipe.psf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(psf_load(fifo, f));
    std::remove(fifo.c_str());
    EXPECT_FALSE(psf_load(std::filesystem::temp_directory_path().string(), f));
}

// The installed VGA fonts: a space is empty and the full block U+2588 fills every pixel.
TEST(psf_font, installed_vga_fonts_have_the_block_glyphs) {
    struct Case {
        const char* path;
        int height;
    } cases[] = {{"/usr/share/consolefonts/Uni2-VGA14.psf.gz", 14},
                 {"/usr/share/consolefonts/Uni2-VGA8.psf.gz", 8}};
    for (const Case& c : cases) {
        if (!std::filesystem::exists(c.path))
            GTEST_SKIP() << "console fonts not installed";
        PsfFont f;
        ASSERT_TRUE(psf_load(c.path, f)) << c.path;
        EXPECT_EQ(f.width, 8);
        EXPECT_EQ(f.height, c.height);
        int space = psf_glyph(f, U' '), block = psf_glyph(f, U'\u2588');
        EXPECT_NE(space, block);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                EXPECT_FALSE(psf_pixel(f, space, x, y));
                EXPECT_TRUE(psf_pixel(f, block, x, y));
            }
        // The frame glyphs the screens draw are all present.
        for (char32_t cp : {U'\u2500', U'\u2502', U'\u250C', U'\u2550', U'\u2551', U'\u2554',
                            U'\u2580', U'\u2584', U'\u2191', U'\u2193'})
            EXPECT_TRUE(f.unicode.count(cp)) << std::hex << unsigned(cp);
    }
}
