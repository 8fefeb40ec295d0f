// The screen primitives (colour pairs, filling, frames, shadows, lines of text, recolouring and
// reading cells back), drawn on the headless front end and read back cell by cell.
#include "ui/screen_primitives.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/screen.h"
#include "support/screen_assert.h"

namespace {

// The tests draw on an 80 x 25 headless screen that starts blank with attribute 0x07, and many
// check cells beside the drawn area as well as inside it, so painting too far fails too. Where
// blanks could hide a mistake, fulwind or puttextlin first lays down known characters. A fault in
// either of these can therefore show up in the tests of other primitives.
void start(const std::string &script) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
}

} // namespace

// The attribute is (fg + 16 x bg) mod 256: 132 on 15 gives 132 + 240 = 372, less 256 = 116 = 0x74.
// Adding 128 to the foreground thus flips the top bit of the background, which turns 15 into 7.
TEST(screen_primitives, colour_pairs_wrap_to_an_attribute_byte) {
    struct Case {
        int fg, bg, attr;
    };
    const Case cases[] = {{132, 15, 0x74}, {7, 7, 0x77},  {143, 15, 0x7F}, {128, 15, 0x70},
                          {0, 15, 0xF0},   {15, 1, 0x1F}, {0, 2, 0x20},    {7, 0, 0x07}};
    for (const Case &c : cases) {
        EXPECT_EQ(color_attr(c.fg, c.bg), c.attr) << c.fg << " on " << c.bg;
        start("");
        fulwind(3, 4, 3, 4, 'x', c.fg, c.bg);
        EXPECT_EQ(attr_at(3, 4), c.attr) << c.fg << " on " << c.bg;
    }
}

TEST(screen_primitives, fulwind_fills_exactly_its_rectangle) {
    start("");
    EXPECT_EQ(fulwind(5, 3, 8, 4, '#', 14, 1), 0);
    for (int row = 2; row <= 5; ++row)
        for (int col = 4; col <= 9; ++col) {
            const bool inside = col >= 5 && col <= 8 && row >= 3 && row <= 4;
            EXPECT_EQ(char_at(col, row), inside ? '#' : ' ') << col << "," << row;
            EXPECT_EQ(attr_at(col, row), inside ? 0x1E : 0x07) << col << "," << row;
        }
    // Cells off the screen are skipped without harm.
    EXPECT_EQ(fulwind(79, 24, 85, 30, '*', 7, 0), 0);
    // Only columns 79 to 80 and rows 24 to 25 of that rectangle are on the screen, and the last of
    // these cells must still be filled.
    EXPECT_EQ(char_at(80, 25), '*');
}

TEST(screen_primitives, ramputtext_draws_the_border_and_leaves_the_inside) {
    start("");
    fulwind(1, 1, 80, 25, '.', 7, 0);
    ramputtext(10, 5, 20, 9, FRAME_DOUBLE, 143, 15);
    EXPECT_EQ(char_at(10, 5), 201);
    EXPECT_EQ(char_at(20, 5), 187);
    EXPECT_EQ(char_at(10, 9), 200);
    EXPECT_EQ(char_at(20, 9), 188);
    EXPECT_EQ(cells_text(11, 5, 9), std::string(9, '\xCD'));
    EXPECT_EQ(cells_text(11, 9, 9), std::string(9, '\xCD'));
    for (int row = 6; row <= 8; ++row) {
        EXPECT_EQ(char_at(10, row), 186);
        EXPECT_EQ(char_at(20, row), 186);
        EXPECT_EQ(cells_text(11, row, 9), std::string(9, '.'));
    }
    EXPECT_TRUE(attrs_are(10, 5, 11, 0x7F));
    EXPECT_EQ(attr_at(15, 7), 0x07);
    EXPECT_EQ(char_at(21, 7), '.');
}

TEST(screen_primitives, shadow_recolours_the_row_below_and_the_column_right) {
    start("");
    fulwind(1, 1, 80, 25, 'z', 15, 1);
    shadow(10, 5, 20, 9);
    // Row 10 is shaded from column 11 to 21, which is the box's own 10 to 20 moved one to the
    // right, and keeps its characters. Cell (21, 10), where the two strips meet, is checked by
    // both loops.
    for (int col = 9; col <= 22; ++col) {
        const bool shaded = col >= 11 && col <= 21;
        EXPECT_EQ(attr_at(col, 10), shaded ? 0x07 : 0x1F) << col;
        EXPECT_EQ(char_at(col, 10), 'z');
    }
    for (int row = 4; row <= 11; ++row) {
        const bool shaded = row >= 6 && row <= 10;
        EXPECT_EQ(attr_at(21, row), shaded ? 0x07 : 0x1F) << row;
    }
    EXPECT_EQ(attr_at(15, 7), 0x1F); // the box itself is not touched
}

TEST(screen_primitives, puttextlin_cuts_and_pads) {
    start("");
    fulwind(1, 3, 80, 3, '.', 7, 0);
    puttextlin(10, 14, 3, 0, 7, "ABCDEFG");
    EXPECT_EQ(cells_text(9, 3, 7), ".ABCDE.");
    EXPECT_TRUE(attrs_are(10, 3, 5, 0x70));
    EXPECT_EQ(attr_at(15, 3), 0x07);
    // The shorter text goes over ABCDE, so the three blanks after XY show that padding wipes the
    // old text up to column 14.
    puttextlin(10, 14, 3, 15, 4, "XY");
    EXPECT_EQ(cells_text(9, 3, 7), ".XY   .");
    EXPECT_TRUE(attrs_are(10, 3, 5, 0x4F));
}

// The hint line: row 25 blanked in 143 on 15 (attribute (143 + 16 x 15) mod 256 = 0x7F), key
// names in 132 on 15 (0x74, red on light grey), their meanings in 128 on 15 (0x70, black).
TEST(screen_primitives, hint_line_blanks_row_25_and_writes_keys_and_meanings) {
    start("");
    fulwind(1, 24, 80, 25, 'x', 7, 0);
    // An entry holds the first and last column, the text, and whether it takes the key colour: F1
    // fills columns 2 to 3 and -Help 4 to 8.
    static const key_hint hints[] = {{2, 3, "F1", true}, {4, 8, "-Help", false}};
    draw_hint_line(hints);
    EXPECT_EQ(cells_text(1, 25, 10), " F1-Help  ");
    EXPECT_EQ(attr_at(1, 25), 0x7F);
    EXPECT_TRUE(attrs_are(2, 25, 2, 0x74));
    EXPECT_TRUE(attrs_are(4, 25, 5, 0x70));
    EXPECT_TRUE(attrs_are(9, 25, 72, 0x7F));
    EXPECT_EQ(cells_text(1, 24, 3), "xxx") << "only row 25 changes";
}

TEST(screen_primitives, ptxtcenr_centres_and_falls_back_to_column_one) {
    start("");
    fulwind(1, 1, 80, 4, '.', 7, 0);
    const std::string t80(80, 'W');
    const std::string t79 = "V" + std::string(78, 'w');
    // A text of the full 80 characters leaves only its first one, at column 1. One of 79 starts at
    // 1 + (80 - 79) / 2 = 1 in whole numbers and leaves column 80 alone.
    ptxtcenr(1, 80, 1, 15, 1, t80);
    EXPECT_EQ(row_text(1), "W" + std::string(79, '.'));
    EXPECT_EQ(attr_at(1, 1), 0x1F);
    EXPECT_EQ(attr_at(2, 1), 0x07);
    ptxtcenr(1, 80, 2, 15, 1, t79);
    EXPECT_EQ(row_text(2), t79 + ".");
    // 3 characters between 2 and 79 start at 2 + (78 - 3) / 2 = 39.
    ptxtcenr(2, 79, 3, 15, 1, "abc");
    EXPECT_EQ(cells_text(38, 3, 5), ".abc.");
    ptxtcenr(2, 79, 4, 15, 1, "");
    EXPECT_EQ(row_text(4), std::string(80, '.'));
}

TEST(screen_primitives, changcol_keeps_characters_and_refuses_off_screen) {
    start("");
    puttextlin(1, 80, 5, 7, 0, "hello");
    EXPECT_EQ(changcol(2, 4, 5, 14, 4), 0);
    EXPECT_EQ(cells_text(1, 5, 5), "hello");
    EXPECT_EQ(attr_at(1, 5), 0x07);
    EXPECT_TRUE(attrs_are(2, 5, 3, 0x4E));
    EXPECT_EQ(attr_at(5, 5), 0x07);
    struct Bad {
        int lf, rt, tp;
    };
    // Each case breaks one limit. Colours 0 on 0 would give attribute 0x00, so recolouring before
    // the refusal would show in the first two cases, which name row 5.
    for (const Bad &b : {Bad{0, 4, 5}, Bad{2, 81, 5}, Bad{2, 4, 0}, Bad{2, 4, 26}}) {
        EXPECT_EQ(changcol(b.lf, b.rt, b.tp, 0, 0), 1) << b.lf << " " << b.rt << " " << b.tp;
        EXPECT_TRUE(attrs_are(2, 5, 3, 0x4E));
    }
}

TEST(screen_primitives, gettextlin_reads_cells_and_refuses_off_screen) {
    start("");
    puttextlin(1, 80, 7, 7, 0, "   File    Options");
    std::string text = "untouched";
    // The result has one character per cell, 10 - 1 + 1 = 10, and trailing blanks are kept: File
    // fills columns 4 to 7 and three blanks follow.
    EXPECT_EQ(gettextlin(1, 10, 7, text), 0);
    EXPECT_EQ(text, "   File   ");
    struct Bad {
        int lf, rt, tp;
    };
    for (const Bad &b : {Bad{-1, 4, 7}, Bad{2, 81, 7}, Bad{2, 4, -1}, Bad{2, 4, 26}}) {
        // Setting the text again for each case keeps a write in one from being blamed on the next;
        // a refused read must leave the caller's string as it was.
        text = "untouched";
        EXPECT_EQ(gettextlin(b.lf, b.rt, b.tp, text), 1);
        EXPECT_EQ(text, "untouched");
    }
}
