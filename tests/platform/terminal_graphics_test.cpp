// Tests of the terminal graphics helpers: the picture box keeps the EGA screen's 4:3 shape, and
// the symbol rendering fills exactly the rows asked for, starting at the top left.
#include "platform/terminal_graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST(terminal_graphics, fit_keeps_four_to_three) {
    struct Case {
        int max_cols, max_rows, cw, ch, cols, rows;
    } cases[] = {
        // Cells of 1 x 2 (unknown size): 80 columns would need 30 rows, so the height limits:
        // 24 rows are 48 units high, 4/3 of that is 64 columns.
        {80, 24, 0, 0, 64, 24},
        // 10 x 20 pixel cells are the same shape.
        {80, 24, 10, 20, 64, 24},
        // A tall terminal: the width limits; 80 x 8 = 640 pixels wide, 480 high = 24 rows of 20.
        {80, 100, 8, 20, 80, 24},
        // Square cells: 40 columns are 3/4 x 40 = 30 rows.
        {40, 50, 10, 10, 40, 30},
        {0, 24, 0, 0, 0, 0},
        {80, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int cols = -1, rows = -1;
        term_gfx_fit(c.max_cols, c.max_rows, c.cw, c.ch, cols, rows);
        EXPECT_EQ(cols, c.cols) << c.max_cols << "x" << c.max_rows;
        EXPECT_EQ(rows, c.rows) << c.max_cols << "x" << c.max_rows;
    }
}

TEST(terminal_graphics, symbols_fill_the_requested_rows) {
    setenv("TESSARIN_GFX", "symbols", 1);
    TermGfx* g = term_gfx_open();
    unsetenv("TESSARIN_GFX");
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(term_gfx_mode_name(g), "symbols");
    // A 64 x 32 picture: left half red, right half blue.
    std::vector<unsigned char> rgb(64 * 32 * 3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &rgb[std::size_t(y * 64 + x) * 3];
            p[0] = x < 32 ? 255 : 0;
            p[2] = x < 32 ? 0 : 255;
        }
    std::string out = term_gfx_render(g, rgb.data(), 64, 32, 16, 8, 0, 0);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out.substr(0, 3), "\x1b[H");
    std::size_t lines = 0;
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '\r' && out[i + 1] == '\n')
            ++lines;
    EXPECT_EQ(lines, 7u) << "8 rows, 7 line breaks";
    EXPECT_EQ(out.find("\n\n"), std::string::npos);
    EXPECT_TRUE(term_gfx_render(g, rgb.data(), 64, 32, 0, 8, 0, 0).empty());
    EXPECT_TRUE(term_gfx_clear(g).empty());
    term_gfx_close(g);
}
