// Pixel tests of the graphics screen: every expected pixel set below was worked out by hand from
// the drawing rules (Bresenham lines, midpoint circles, the built-in font's pictures).
#include "platform/graphics.h"

#include <gtest/gtest.h>
#include <png.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics_font.h"
#include "platform/headless.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel that is not the background.
Pixels lit() {
    Pixels out;
    const unsigned char* fb = gfx_pixels();
    for (int y = 0; y < GFX_HEIGHT; ++y)
        for (int x = 0; x < GFX_WIDTH; ++x)
            if (fb[y * GFX_WIDTH + x]) out.insert({x, y});
    return out;
}

Pixels rect(int l, int t, int r, int b) {
    Pixels out;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            out.insert({x, y});
    return out;
}

class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        headless_start("");
        gfont_use_builtin(true);
        int d = DETECT, m = 0;
        initgraph(&d, &m, "");
    }
    void TearDown() override {
        closegraph();
        gfont_use_builtin(false);
        gfx_reset();
    }
};

} // namespace

TEST_F(GraphicsTest, detects_ega_and_enters_and_leaves_graphics_mode) {
    int d = -1, m = -1;
    detectgraph(&d, &m);
    EXPECT_EQ(d, EGA);
    EXPECT_EQ(m, EGAHI);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 349);
    EXPECT_TRUE(gfx_active());
    putpixel(3, 4, 9);
    closegraph();
    EXPECT_FALSE(gfx_active());
    d = DETECT;
    initgraph(&d, &m, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(d, EGA);
    EXPECT_TRUE(lit().empty()) << "initgraph clears the screen";
    EXPECT_EQ(getcolor(), 15);
}

TEST_F(GraphicsTest, colours_accept_ega_codes_and_the_background_shows_through_index_0) {
    struct Case {
        int given, stored;
    } cases[] = {{0, 0}, {7, 7}, {15, 15}, {56, 8}, {59, 11}, {63, 15}};
    for (const Case& c : cases) {
        setcolor(c.given);
        EXPECT_EQ(getcolor(), c.stored) << c.given;
    }
    unsigned char rgb[3];
    gfx_palette_rgb(0, rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
    setbkcolor(1);
    EXPECT_EQ(getbkcolor(), 1);
    gfx_palette_rgb(0, rgb);
    EXPECT_EQ(rgb[2], 0xAA); // EGA blue
    EXPECT_EQ(rgb[0], 0);
    gfx_palette_rgb(12, rgb); // light red 0xFF5555
    EXPECT_EQ(rgb[0], 0xFF);
    EXPECT_EQ(rgb[1], 0x55);
}

TEST_F(GraphicsTest, lines_thin_thick_and_dotted) {
    // Slope 1/2: Bresenham from (0,0) to (4,2).
    line(0, 0, 4, 2);
    EXPECT_EQ(lit(), (Pixels{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}));
    cleardevice();

    // The same line drawn backwards covers the same pixels where the rule is symmetric.
    line(3, 3, 0, 0);
    EXPECT_EQ(lit(), (Pixels{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    cleardevice();

    // Thick horizontal: three rows; thick vertical: three columns.
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(10, 20, 15, 20);
    EXPECT_EQ(lit(), rect(10, 19, 15, 21));
    cleardevice();
    line(30, 40, 30, 44);
    EXPECT_EQ(lit(), rect(29, 40, 31, 44));
    cleardevice();

    // Dotted 0xCCCC: two on, two off, from the first end point.
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    line(0, 5, 9, 5);
    EXPECT_EQ(lit(), (Pixels{{0, 5}, {1, 5}, {4, 5}, {5, 5}, {8, 5}, {9, 5}}));
    cleardevice();
    setlinestyle(USERBIT_LINE, 0x8000, NORM_WIDTH);
    line(0, 0, 20, 0);
    EXPECT_EQ(lit(), (Pixels{{0, 0}, {16, 0}}));
}

TEST_F(GraphicsTest, circle_of_radius_3) {
    setcolor(14);
    circle(100, 100, 3);
    Pixels want;
    const int pts[][2] = {{0, 3}, {1, 3}, {2, 2}, {3, 1}, {3, 0}};
    for (const auto& p : pts)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                want.insert({100 + sx * p[0], 100 + sy * p[1]});
                want.insert({100 + sx * p[1], 100 + sy * p[0]});
            }
    ASSERT_EQ(want.size(), 16u);
    EXPECT_EQ(lit(), want);
    EXPECT_EQ(getpixel(103, 100), 14);
}

TEST_F(GraphicsTest, bars_fill_without_border_and_empty_fill_clears) {
    setfillstyle(SOLID_FILL, 4);
    bar(7, 6, 5, 5); // corners in any order
    EXPECT_EQ(lit(), rect(5, 5, 7, 6));
    EXPECT_EQ(getpixel(6, 6), 4);
    setfillstyle(EMPTY_FILL, 4);
    bar(6, 5, 6, 6);
    EXPECT_EQ(lit(), (Pixels{{5, 5}, {5, 6}, {7, 5}, {7, 6}}));
}

TEST_F(GraphicsTest, text_both_directions_and_sizes) {
    // Built-in 'L': column 1 of rows 0..6 and columns 1..5 of row 6; '.': column 3 of row 6.
    outtextxy(20, 30, "L.");
    Pixels want = rect(21, 30, 21, 36);
    for (const auto& p : rect(22, 36, 25, 36))
        want.insert(p);
    want.insert({28 + 3, 36});
    EXPECT_EQ(lit(), want);
    EXPECT_EQ(textwidth("L."), 16);
    EXPECT_EQ(textheight("L."), 8);
    cleardevice();

    // Vertical: reads upwards, so 'L' takes the lower cell (rows 58..65) and '.' the upper one.
    // A glyph pixel (gx, gy) lands at column gy and row 7 - gx of its cell.
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    outtextxy(40, 50, "L.");
    want = rect(40, 64, 46, 64);               // the stem, glyph column 1 -> row 6 of the cell
    for (const auto& p : rect(46, 60, 46, 63)) // the foot, glyph row 6 -> column 6
        want.insert(p);
    want.insert({46, 54}); // '.', glyph (3, 6) -> column 6, row 4
    EXPECT_EQ(lit(), want);
    EXPECT_EQ(textwidth("L."), 16);
    cleardevice();

    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    outtextxy(0, 0, ".");
    EXPECT_EQ(lit(), rect(6, 12, 7, 13));
    EXPECT_EQ(textwidth("ab"), 32);
    EXPECT_EQ(textheight("ab"), 16);
}

TEST_F(GraphicsTest, text_is_transparent) {
    setfillstyle(SOLID_FILL, 2);
    bar(0, 0, 15, 7);
    setcolor(15);
    outtextxy(0, 0, " .");
    EXPECT_EQ(getpixel(0, 0), 2) << "blank parts of a glyph leave the screen alone";
    EXPECT_EQ(getpixel(11, 6), 15);
}

TEST_F(GraphicsTest, images_round_trip_and_combine) {
    EXPECT_EQ(imagesize(0, 0, 12, 12), 4u + 169u);
    setcolor(5);
    line(10, 10, 14, 12);
    putpixel(12, 10, 9);
    std::vector<unsigned char> img(imagesize(10, 10, 14, 12));
    getimage(10, 10, 14, 12, img.data());
    Pixels before = lit();
    std::vector<int> colours;
    for (const auto& p : before)
        colours.push_back(getpixel(p.first, p.second));

    cleardevice();
    putimage(110, 20, img.data(), COPY_PUT);
    Pixels moved;
    for (const auto& p : before)
        moved.insert({p.first + 100, p.second + 10});
    EXPECT_EQ(lit(), moved);
    std::size_t i = 0;
    for (const auto& p : before)
        EXPECT_EQ(getpixel(p.first + 100, p.second + 10), colours[i++]);

    putimage(110, 20, img.data(), XOR_PUT);
    EXPECT_TRUE(lit().empty()) << "XOR with itself clears";
    putimage(110, 20, img.data(), NOT_PUT);
    EXPECT_EQ(getpixel(110, 20), 10) << "NOT of colour 5";
}

TEST_F(GraphicsTest, drawing_is_clipped_to_screen_and_viewport) {
    line(-10, -10, 2, 2);
    EXPECT_EQ(lit(), (Pixels{{0, 0}, {1, 1}, {2, 2}}));
    putpixel(10000, -5, 3);
    circle(638, 348, 3);
    bar(630, -100, 100000, 2);
    EXPECT_EQ(getpixel(639, 0), 15);
    cleardevice();

    setviewport(100, 100, 109, 109, 1);
    line(0, 0, 20, 0);
    bar(-5, 5, 3, 50);
    EXPECT_EQ(lit().size(), 10u + 4u * 5u);
    EXPECT_EQ(lit().count({100, 100}), 1u);
    EXPECT_EQ(lit().count({109, 100}), 1u);
    EXPECT_EQ(lit().count({110, 100}), 0u);
    EXPECT_EQ(getpixel(0, 0), 15) << "getpixel is viewport-relative";

    setviewport(200, 200, 201, 201, 0); // no clip: only the screen limits
    line(0, 0, 5, 0);
    EXPECT_EQ(lit().count({205, 200}), 1u);

    setviewport(100, 100, 109, 109, 1);
    clearviewport();
    EXPECT_EQ(lit(),
              (Pixels{{200, 200}, {201, 200}, {202, 200}, {203, 200}, {204, 200}, {205, 200}}));
}

TEST_F(GraphicsTest, far_off_coordinates_cost_nothing_and_clip) {
    // Coordinates of any int size (a perspective view close to the eye gives such) draw the
    // part on the screen only, at once and without overflow.
    line(-2000000000, 5, 2000000000, 5);
    EXPECT_EQ(lit(), rect(0, 5, 639, 5));
    cleardevice();
    line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    Pixels diagonal;
    for (int i = 0; i < 350; ++i)
        diagonal.insert({i, i});
    EXPECT_EQ(lit(), diagonal);
    cleardevice();
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(0, INT_MAX, 10, INT_MAX);
    line(INT_MAX, 0, INT_MAX, 10);
    circle(INT_MAX, INT_MIN, 5);
    circle(320, 175, INT_MAX); // the whole screen lies inside it
    EXPECT_TRUE(lit().empty());

    // A radius of 100000 whose top passes the screen at row 100: column x gets the row
    // 100100 - round(sqrt(100000^2 - (x - 320)^2)), which is 100 while |x - 320| <= 316 and 101
    // beyond (the rounding edge sqrt(100000^2 - 99999.5^2) = 316.2); rows 101 and below meet the
    // circle only off the screen (320 +- 447 and wider).
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    circle(320, 100100, 100000);
    Pixels want = rect(4, 100, 636, 100);
    for (const auto& p : rect(0, 101, 3, 101))
        want.insert(p);
    for (const auto& p : rect(637, 101, 639, 101))
        want.insert(p);
    EXPECT_EQ(lit(), want);

    // An image side must fit its 16-bit field: a longer one has no size and is not saved.
    EXPECT_EQ(imagesize(0, 0, 65534, 0), 4u + 65535u);
    EXPECT_EQ(imagesize(0, 0, 65535, 0), 0u);
    EXPECT_EQ(imagesize(INT_MIN, 0, INT_MAX, 0), 0u);
    unsigned char untouched[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    getimage(INT_MIN, 0, INT_MAX, 0, untouched);
    EXPECT_EQ(untouched[0], 1);
    EXPECT_EQ(untouched[7], 8);
}

TEST_F(GraphicsTest, read_back_gives_words_and_zero_below_the_screen) {
    putpixel(1, 347, 12);
    putpixel(639, 349, 7);
    std::vector<std::uint16_t> buf(8 * 640, 0xFFFF);
    moveab(0, 344);
    rdpblk(640, 8, buf.data());
    EXPECT_EQ(buf[3 * 640 + 1], 12);
    EXPECT_EQ(buf[5 * 640 + 639], 7);
    EXPECT_EQ(buf[6 * 640 + 5], 0) << "rows 350, 351 are below the screen";
    EXPECT_EQ(buf[0], 0);
}

TEST_F(GraphicsTest, png_holds_the_screen_with_its_palette) {
    setcolor(4);
    putpixel(5, 7, 4);
    setbkcolor(1);
    std::filesystem::path p =
        std::filesystem::path(TESSARIN_BINARY_DIR) / "graphics_test_screen.png";
    ASSERT_EQ(gfx_write_png(p.string()), 0);

    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, p.string().c_str()));
    EXPECT_EQ(img.width, 640u);
    EXPECT_EQ(img.height, 350u);
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
    const unsigned char* px = &rgb[(7 * 640 + 5) * 3];
    EXPECT_EQ(px[0], 0xAA); // red
    EXPECT_EQ(px[1], 0);
    const unsigned char* bg = &rgb[0];
    EXPECT_EQ(bg[2], 0xAA); // the background shows as blue
    std::filesystem::remove(p);

    EXPECT_EQ(
        gfx_write_png((std::filesystem::path(TESSARIN_BINARY_DIR) / "no/such/dir.png").string()),
        -1);
}

TEST(graphics_font, console_font_maps_code_page_437) {
    if (!std::filesystem::exists("/usr/share/consolefonts/Uni2-VGA8.psf.gz"))
        GTEST_SKIP() << "console font not installed";
    gfont_use_builtin(false);
    ASSERT_TRUE(gfont_from_file());
    // 196 is the horizontal frame line: one or two full rows, the rest empty.
    const std::uint8_t* g = gfont_glyph(196);
    int full = 0, empty = 0;
    for (int r = 0; r < 8; ++r) {
        full += g[r] == 0xFF;
        empty += g[r] == 0;
    }
    EXPECT_GE(full, 1);
    EXPECT_EQ(full + empty, 8);
    // 219 is the full block.
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(gfont_glyph(219)[r], 0xFF);
    int bits = 0;
    for (int r = 0; r < 8; ++r)
        bits += __builtin_popcount(gfont_glyph('A')[r]);
    EXPECT_GT(bits, 8);
}

TEST(graphics_font, builtin_font_covers_printable_ascii) {
    gfont_use_builtin(true);
    EXPECT_FALSE(gfont_from_file());
    for (int c = '!'; c <= '~'; ++c) {
        int bits = 0;
        for (int r = 0; r < 8; ++r)
            bits += __builtin_popcount(gfont_glyph(static_cast<unsigned char>(c))[r]);
        EXPECT_GT(bits, 0) << char(c);
    }
    gfont_use_builtin(false);
}
