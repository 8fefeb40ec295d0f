// The text screen: console output rules inside a window, rectangles, colour attributes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/screen.h"
#include "support/screen_assert.h"

namespace {

// Drives the text screen through its console calls and reads back cells, attributes and the
// cursor. The screen is global state shared by the cases, so the fixture resets it before each
// one. Two coordinate systems are in play, both counting from 1: scr_window, the rectangles and
// the cell readers use screen positions, while scr_gotoxy, scr_wherex and scr_wherey count from
// the window's top left corner.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { scr_reset(); }
};

TEST_F(ScreenTest, power_on_is_blank_light_grey_with_cursor_home) {
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        EXPECT_EQ(row_text(row), std::string(80, ' '));
        EXPECT_TRUE(attrs_are(1, row, 80, 0x07));
    }
    EXPECT_EQ(scr_get_textattr(), 0x07);
    EXPECT_EQ(scr_cursor_col(), 1);
    EXPECT_EQ(scr_cursor_row(), 1);
    EXPECT_TRUE(scr_cursor_is_visible());
}

TEST_F(ScreenTest, text_wraps_at_the_window_edge_and_scrolls_the_window_only) {
    scr_window(11, 6, 15, 8); // 5 columns, 3 rows
    scr_textattr(0x1E);
    // 17 characters meet 15 cells. The scroll happens as soon as the 15th is written, not when the
    // 16th arrives, so "pq" lands on the fresh bottom row and the cursor ends in window column 3.
    scr_cputs("abcdefghijklmnopq");
    // "abcde" and the rows after it went up when "o" filled the bottom-right cell.
    EXPECT_EQ(cells_text(11, 6, 5), "fghij");
    EXPECT_EQ(cells_text(11, 7, 5), "klmno");
    EXPECT_EQ(cells_text(11, 8, 5), "pq   ");
    EXPECT_EQ(attr_at(13, 8), 0x1E) << "the new bottom row is blanked in the text attribute";
    EXPECT_EQ(scr_wherex(), 3);
    EXPECT_EQ(scr_wherey(), 3);
    // Nothing outside the window moved.
    EXPECT_EQ(cells_text(10, 6, 1), " ");
    EXPECT_EQ(cells_text(16, 8, 1), " ");
    EXPECT_EQ(attr_at(10, 7), 0x07);
    EXPECT_EQ(row_text(5), std::string(80, ' '));
    EXPECT_EQ(row_text(9), std::string(80, ' '));
}

TEST_F(ScreenTest, line_feed_keeps_the_column_and_carriage_return_goes_to_window_column_one) {
    scr_window(3, 2, 40, 10);
    scr_gotoxy(5, 3); // absolute column 7, row 4
    // "ab" leaves the cursor in screen column 9, and the bare line feed only moves it down, so
    // "cd" starts there. The carriage return goes to screen column 3, the window's left edge, not
    // to column 1.
    scr_cputs("ab\ncd\r\nef");
    EXPECT_EQ(cells_text(7, 4, 2), "ab");
    EXPECT_EQ(cells_text(9, 5, 2), "cd");
    EXPECT_EQ(cells_text(3, 6, 2), "ef");
    // Screen column 5 is window column 5 - 3 + 1 = 3; screen row 6 is window row 6 - 2 + 1 = 5.
    EXPECT_EQ(scr_wherex(), 3);
    EXPECT_EQ(scr_wherey(), 5);
    EXPECT_EQ(scr_cursor_col(), 5);
    EXPECT_EQ(scr_cursor_row(), 6);
}

TEST_F(ScreenTest, line_feed_on_the_bottom_row_scrolls) {
    scr_window(1, 1, 80, 3);
    // The first two line feeds reach row 3; the third finds the cursor already there and scrolls
    // once, which drops "one".
    scr_cputs("one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(cells_text(1, 1, 5), "two  ");
    EXPECT_EQ(cells_text(1, 2, 5), "three");
    EXPECT_EQ(cells_text(1, 3, 5), "four ");
    EXPECT_EQ(row_text(4), std::string(80, ' '));
}

TEST_F(ScreenTest, backspace_bell_and_cursor_moves_inside_the_window) {
    scr_window(10, 10, 20, 12);
    // The backspace steps back onto the "y", the bell takes no cell, and "z" overwrites the "y".
    scr_cputs("xy\b\az");
    EXPECT_EQ(cells_text(10, 10, 3), "xz ");
    scr_gotoxy(1, 1);
    scr_putch('\b');
    EXPECT_EQ(scr_wherex(), 1) << "backspace stops at the window's first column";
    scr_gotoxy(12, 1); // outside the 11-column window: ignored
    EXPECT_EQ(scr_wherex(), 1);
    // The window's last cell is still accepted: 10 + 11 - 1 = 20 and 10 + 3 - 1 = 12.
    scr_gotoxy(11, 3);
    EXPECT_EQ(scr_cursor_col(), 20);
    EXPECT_EQ(scr_cursor_row(), 12);
}

TEST_F(ScreenTest, clrscr_and_clreol_fill_only_the_window_in_the_text_attribute) {
    scr_cputs("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    scr_window(5, 1, 9, 2);
    scr_textattr(0x4F);
    scr_clrscr();
    // The 30 X's straddle the window, so the survivors on both sides show that clearing stops at
    // columns 5 and 9.
    EXPECT_EQ(cells_text(1, 1, 12), "XXXX     XXX");
    EXPECT_TRUE(attrs_are(5, 1, 5, 0x4F));
    EXPECT_TRUE(attrs_are(5, 2, 5, 0x4F));
    EXPECT_EQ(attr_at(4, 1), 0x07);
    EXPECT_EQ(attr_at(10, 2), 0x07);
    EXPECT_EQ(scr_wherex(), 1);
    EXPECT_EQ(scr_wherey(), 1);

    scr_window(1, 1, 20, 1);
    scr_textattr(0x07);
    scr_gotoxy(3, 1);
    scr_clreol();
    // Clearing runs from the cursor to the window's edge, columns 3 to 20 inclusive; the X in
    // column 21 lies outside and stays.
    EXPECT_EQ(cells_text(1, 1, 21), "XX                  X");
}

TEST_F(ScreenTest, a_window_off_screen_is_ignored) {
    scr_window(10, 10, 20, 12);
    // The first four each cross one screen edge; the last two have left beyond right and top below
    // bottom.
    for (auto [l, t, r, b] : std::vector<std::array<int, 4>>{
             {0, 1, 80, 25}, {1, 1, 81, 25}, {1, 0, 80, 25}, {1, 1, 80, 26}, {20, 1, 19, 25},
             {1, 12, 80, 11}}) {
        scr_window(l, t, r, b);
        // Homes the cursor in whichever window is in force, so landing on 10, 10 proves that the
        // earlier window was kept.
        scr_gotoxy(1, 1);
        EXPECT_EQ(scr_cursor_col(), 10) << l << "," << t << "," << r << "," << b;
        EXPECT_EQ(scr_cursor_row(), 10);
    }
}

TEST_F(ScreenTest, colour_operations_build_the_attribute) {
    struct Case {
        int fg, bg; // applied as textcolor(fg) then textbackground(bg)
        int attr;
    };
    // textcolor keeps bits 4..6 and sets the low nibble and the blink bit; textbackground sets
    // bits 4..6 and, for 8..15, the blink bit.
    const Case cases[] = {
        {4, 1, 0x14}, {15, 7, 0x7F}, {0, 15, 0xF0}, {128, 7, 0xF0}, {14, 9, 0x9E}, {143, 0, 0x8F},
    };
    // For {14, 9}, the foreground gives low nibble E and background 9 gives 1 in bits 4..6 plus
    // the blink bit: 0x9E. For {143, 0}, the blink bit set by the foreground survives a background
    // below 8: 0x8F.
    for (const Case& c : cases) {
        scr_textattr(0x07);
        scr_textcolor(c.fg);
        scr_textbackground(c.bg);
        EXPECT_EQ(scr_get_textattr(), c.attr) << c.fg << " on " << c.bg;
    }
    scr_textattr(0x07);
    // Makes the attribute 0xF7, so the blink bit is set before the next call has to clear it.
    scr_textbackground(15);
    scr_textcolor(0); // a plain colour clears the blink bit again
    EXPECT_EQ(scr_get_textattr(), 0x70);

    // Colour pairs: (fg + 16 x bg) modulo 256.
    EXPECT_EQ(scr_pair_attr(132, 15), 0x74);
    EXPECT_EQ(scr_pair_attr(7, 7), 0x77);
    // 143 + 16 x 15 = 383, less 256 is 127. The sum wraps, so two blink bits cancel out, whereas
    // the two separate colour calls would leave the bit set.
    EXPECT_EQ(scr_pair_attr(143, 15), 0x7F);
    EXPECT_EQ(scr_pair_attr(0, 15), 0xF0);

    scr_textattr(0x1E);
    scr_putch('A');
    EXPECT_EQ(attr_at(1, 1), 0x1E);
    EXPECT_EQ(char_at(1, 1), 'A');
}

TEST_F(ScreenTest, rectangles_save_and_restore_two_bytes_per_cell_row_by_row) {
    scr_set_cell(3, 2, 'a', 0x11);
    scr_set_cell(4, 2, 'b', 0x22);
    scr_set_cell(3, 3, 'c', 0x33);
    scr_set_cell(4, 3, 'd', 0x44);
    // 2 columns x 2 rows x 2 bytes, as both corners of a rectangle are included.
    std::vector<std::uint8_t> buf(2 * 2 * 2);
    ASSERT_EQ(scr_gettext(3, 2, 4, 3, buf.data()), 1);
    EXPECT_EQ(buf, (std::vector<std::uint8_t>{'a', 0x11, 'b', 0x22, 'c', 0x33, 'd', 0x44}));

    // The target touches the bottom right corner, so column 80 and row 25 must count as on screen.
    ASSERT_EQ(scr_puttext(79, 24, 80, 25, buf.data()), 1);
    EXPECT_EQ(cells_text(79, 24, 2), "ab");
    EXPECT_EQ(cells_text(79, 25, 2), "cd");
    EXPECT_EQ(attr_at(80, 25), 0x44);

    std::vector<std::uint8_t> whole(80 * 25 * 2);
    ASSERT_EQ(scr_gettext(1, 1, 80, 25, whole.data()), 1);
    // Blanks the screen so that what is found afterwards can only have come from the buffer.
    scr_reset();
    ASSERT_EQ(scr_puttext(1, 1, 80, 25, whole.data()), 1);
    EXPECT_EQ(cells_text(3, 2, 2), "ab");
    EXPECT_EQ(attr_at(4, 3), 0x44);

    // Rectangles not on screen are refused and leave the screen alone.
    std::vector<std::uint8_t> junk(2 * 81 * 2, 'Z');
    // An unchanged generation shows that a refused rectangle does not count as a write, which
    // comparing a few cells could miss.
    std::uint64_t gen = scr_generation();
    EXPECT_EQ(scr_puttext(0, 1, 2, 1, junk.data()), 0);
    EXPECT_EQ(scr_puttext(80, 1, 81, 1, junk.data()), 0);
    EXPECT_EQ(scr_puttext(5, 3, 4, 3, junk.data()), 0);
    EXPECT_EQ(scr_gettext(1, 25, 1, 26, junk.data()), 0);
    EXPECT_EQ(scr_generation(), gen);
    EXPECT_EQ(cells_text(1, 1, 2), "  ");
}

TEST_F(ScreenTest, generation_changes_on_every_write) {
    std::uint64_t g0 = scr_generation();
    scr_putch('x');
    // Sampled between the two writes so that scr_set_cell is judged on its own change.
    std::uint64_t g1 = scr_generation();
    EXPECT_NE(g1, g0);
    scr_set_cell(5, 5, 'y', 7);
    EXPECT_NE(scr_generation(), g1);
    scr_set_cell(0, 5, 'y', 7); // off screen: nothing written
    // Reading an off-screen cell is allowed too and yields a blank.
    EXPECT_EQ(scr_cell(0, 5).ch, ' ');
}

} // namespace
