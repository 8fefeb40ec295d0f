// Tests of the PC attribute to terminal colour mapping. Expected numbers: PC colours 0..7 are
// black, blue, green, cyan, red, magenta, brown, light grey; ANSI colours 0..7 are black, red,
// green, yellow (shown as brown/dark yellow), blue, magenta, cyan, white; brights add 8. Bit 7 of
// the attribute is a bright background (background + 8) where the terminal has 16 colours and the
// plain background where it has 8.
#include "platform/terminal_colors.h"

#include <gtest/gtest.h>

TEST(terminal_colors, pc_colours_in_ansi_order_with_16_and_8_colours) {
    struct Case {
        unsigned attr;
        short fg16, fg8;
        bool bold8;
        short bg16, bg8;
    } cases[] = {
        {0x07, 7, 7, false, 0, 0},   // light grey on black (power-on)
        {0x1F, 15, 7, true, 4, 4},   // white on blue (title screen, edit fields)
        {0x17, 7, 7, false, 4, 4},   // grey on blue (title frame)
        {0x74, 1, 1, false, 7, 7},   // red on light grey (key names of the hint lines)
        {0x70, 0, 0, false, 7, 7},   // black on light grey
        {0x4F, 15, 7, true, 1, 1},   // white on red (marked residues)
        {0x71, 4, 4, false, 7, 7},   // blue on light grey
        {0x06, 3, 3, false, 0, 0},   // brown
        {0x03, 6, 6, false, 0, 0},   // cyan (command echo)
        {0x0E, 11, 3, true, 0, 0},   // yellow = bright brown
        {0x09, 12, 4, true, 0, 0},   // light blue
        {0x0C, 9, 1, true, 0, 0},    // light red
        {0x08, 8, 0, true, 0, 0},    // dark grey = bright black
        {0x20, 0, 0, false, 2, 2},   // black on green (buttons)
        {0x35, 5, 5, false, 6, 6},   // magenta on cyan
        {0x60, 0, 0, false, 3, 3},   // black on brown
        {0xF0, 0, 0, false, 15, 7},  // black on white (0 on 15, the message boxes)
        {0x8E, 11, 3, true, 8, 0},   // yellow on dark grey (bright black)
        {0x9F, 15, 7, true, 12, 4},  // white on light blue
        {0xC1, 4, 4, false, 9, 1},   // blue on light red
        {0xE6, 3, 3, false, 11, 3},  // brown on yellow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attr);
        TermColor t16 = term_color(std::uint8_t(c.attr), true);
        EXPECT_EQ(t16.fg, c.fg16);
        EXPECT_EQ(t16.bg, c.bg16);
        EXPECT_FALSE(t16.bold);
        TermColor t8 = term_color(std::uint8_t(c.attr), false);
        EXPECT_EQ(t8.fg, c.fg8);
        EXPECT_EQ(t8.bg, c.bg8);
        EXPECT_EQ(t8.bold, c.bold8);
    }
}
