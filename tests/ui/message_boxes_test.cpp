// Message boxes, the question box and the wait box, driven through the headless front end
// (scripted keys, cells and attributes read back).
#include "ui/message_boxes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/screen_assert.h"
#include "ui/keys.h"

namespace {

// The drawing tests start a headless screen with a key script, call a box function and compare its
// return value and the cells on the screen. A read past the end of the script throws, so a box
// that asks for too many keys fails its test instead of hanging it. Boxes that put the screen back
// before returning can be seen only while they wait, so their scripts hold dump: or attrs:
// entries, which write the screen to files that are read back and removed.
void start(const std::string &script) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
}

std::string temp_path(const char *name) {
    return std::string(TESSARIN_BINARY_DIR) + "/ui_test_" + name + ".txt";
}

// A file that cannot be opened gives an empty list, so the tests assert the count of 25 before
// they index a row.
std::vector<std::string> read_lines(const std::string &path) {
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(message_boxes, prterr_w_draws_the_message_box_and_button) {
    start("");
    // A blank screen already has attribute 0x07, the same as the shadow, so without the pattern
    // the shadow checks below would pass with no shadow drawn.
    fill_pattern();
    EXPECT_EQ(prterr_w(" Cannot open file\n\r DEMO.ALI"), 0);
    EXPECT_EQ(char_at(14, 8), 201);
    EXPECT_EQ(char_at(65, 8), 187);
    EXPECT_EQ(char_at(14, 15), 200);
    EXPECT_EQ(char_at(65, 15), 188);
    EXPECT_EQ(attr_at(14, 8), 0x7F);
    EXPECT_EQ(cells_text(15, 9, 18), " Cannot open file ");
    EXPECT_EQ(cells_text(15, 10, 10), " DEMO.ALI ");
    EXPECT_TRUE(attrs_are(15, 9, 50, 0xF0));
    EXPECT_EQ(cells_text(36, 13, 6), "  OK  ");
    EXPECT_TRUE(attrs_are(36, 13, 6, 0x20));
    // The button's shadow is made of half blocks: 220 fills the lower half of the cell to its
    // right, and 0xDF the upper half of six cells below it, shifted one column.
    EXPECT_EQ(char_at(42, 13), 220);
    EXPECT_EQ(attr_at(42, 13), 0x70);
    EXPECT_EQ(cells_text(37, 14, 6), std::string(6, '\xDF'));
    EXPECT_TRUE(attrs_are(37, 14, 6, 0x70));
    // Box shadow: row 16 from column 15 to 66 and column 66 from row 9 to 15; outside untouched.
    EXPECT_TRUE(attrs_are(15, 16, 52, 0x07));
    for (int row = 9; row <= 15; ++row)
        EXPECT_EQ(attr_at(66, row), 0x07);
    EXPECT_NE(attr_at(14, 16), 0x07);
    EXPECT_NE(attr_at(66, 8), 0x07);
}

TEST(message_boxes, message_text_wraps_inside_the_window) {
    start("");
    scr_textattr(0x1E);
    const std::string long_text(60, 'x');
    prterr_w(long_text);
    // The box hands the whole screen and the caller's colours back to console output.
    EXPECT_EQ(scr_get_textattr(), 0x1E);
    // Row 20 is below the box, so z lands there only if coordinates count from the screen corner
    // again and not from a text window.
    scr_gotoxy(1, 20);
    scr_cputs("z");
    EXPECT_EQ(char_at(1, 20), 'z');
    EXPECT_EQ(attr_at(1, 20), 0x1E);
    EXPECT_EQ(cells_text(15, 9, 50), std::string(50, 'x'));
    EXPECT_EQ(char_at(65, 9), 186);
    EXPECT_EQ(cells_text(15, 10, 11), std::string(10, 'x') + " ");
}

// The width leaves out the blank put before a line: "aaa bbb" has 7 characters and fits width 7,
// but at 6 its words go on separate lines. Runs of blanks shrink to one, a word longer than the
// width stays whole, and empty text gets no leading blank.
TEST(message_boxes, box_lines_break_at_blanks) {
    const struct {
        const char* text;
        std::size_t width;
        const char* lines;
    } cases[] = {
        {"", 10, ""},
        {"short", 10, " short"},
        {"aaa bbb ccc", 7, " aaa bbb\n\r ccc"},
        {"aaa bbb ccc", 6, " aaa\n\r bbb\n\r ccc"},
        {"  two  blanks ", 20, " two blanks"},
        {"averyveryverylongword x", 5, " averyveryverylongword\n\r x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(box_lines(c.text, c.width), c.lines) << c.text;
}

TEST(message_boxes, prterr_waits_for_a_key_and_restores_the_screen) {
    const std::string dump = temp_path("prterr");
    start("dump:" + dump + " x Esc");
    fill_pattern();
    const auto before = whole_screen();
    EXPECT_EQ(prterr(" Out of memory"), 0);
    EXPECT_TRUE(same_screen(before, whole_screen()));
    // The box was on the screen while it waited.
    const auto lines = read_lines(dump);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_NE(lines[12].find("  OK  "), std::string::npos);
    EXPECT_NE(lines[8].find(" Out of memory"), std::string::npos);
    // Only the one key was taken.
    EXPECT_EQ(kbd_getkey(), KEY_ESC);
    std::remove(dump.c_str());
}

TEST(message_boxes, pr_wait_shows_esc_to_quit_and_returns_at_once) {
    start(""); // any read of a key would throw: the box must not wait
    EXPECT_EQ(pr_wait("  WAIT !!! \n\r Calculation."), 0);
    EXPECT_EQ(cells_text(15, 9, 11), "  WAIT !!! ");
    EXPECT_EQ(cells_text(15, 10, 13), " Calculation.");
    // "Esc to quit" centred between 16 and 63 starts at 16 + (48 - 11) / 2 = 34.
    EXPECT_EQ(cells_text(33, 13, 13), " Esc to quit ");
    EXPECT_TRUE(attrs_are(34, 13, 11, 0x20));
    EXPECT_EQ(row_text(13).find("OK"), std::string::npos); // no button
}

TEST(message_boxes, prterr_1_answers_by_button) {
    struct Case {
        const char *keys;
        int result;
    };
    // With two buttons, Left and Right both move to the other one, and a second Right comes back.
    // M and K move the choice too; x and Down leave it. Esc gives 283 = 1 x 256 + 27, whichever
    // button is highlighted.
    const Case cases[] = {
        {"Enter", 1},   {"Right Enter", 2}, {"Left Enter", 2},
        {"M Enter", 2}, {"K Enter", 2},     {"Right Right Enter", 1},
        {"Esc", 283},   {"Right Esc", 283}, {"x Down Enter", 1},
    };
    for (const Case &c : cases) {
        // Restarting for each case drops any keys left from the one before, so they cannot answer
        // this question.
        start(c.keys);
        fill_pattern();
        const auto before = whole_screen();
        EXPECT_EQ(prterr_1(" Interrupt ?", "    YES", "    NO"), c.result) << c.keys;
        EXPECT_TRUE(same_screen(before, whole_screen())) << c.keys;
    }
}

TEST(message_boxes, prterr_1_draws_the_question_and_the_buttons) {
    const std::string dump = temp_path("prterr_1_text");
    const std::string attrs = temp_path("prterr_1_attrs");
    const std::string attrs2 = temp_path("prterr_1_attrs2");
    // Enter has to come last, since it ends the question and the screen is then restored.
    start("dump:" + dump + " attrs:" + attrs + " Right attrs:" + attrs2 + " Enter");
    EXPECT_EQ(prterr_1(" Interrupt ?", "    YES", "    NO"), 2);
    const auto text = read_lines(dump);
    const auto at1 = read_lines(attrs);
    const auto at2 = read_lines(attrs2);
    ASSERT_EQ(text.size(), 25u);
    ASSERT_EQ(at1.size(), 25u);
    ASSERT_EQ(at2.size(), 25u);
    // Rows as UTF-8: the frame glyphs are 3 bytes, so look the texts up instead of by column.
    EXPECT_NE(text[8].find(" Interrupt ?"), std::string::npos);
    // The first button spans columns 25 to 38, 7 characters of label and 7 blanks; the gap at
    // column 39 adds the eighth blank.
    EXPECT_NE(text[12].find("    YES" + std::string(8, ' ') + "    NO"), std::string::npos);
    // The attribute file gives three characters to a cell, the first two being hex digits, so
    // column 25 begins at index 24 x 3 = 72.
    auto attr = [](const std::vector<std::string> &lines, int col, int row) {
        return std::stoi(lines[row - 1].substr((col - 1) * 3, 2), nullptr, 16);
    };
    EXPECT_EQ(attr(at1, 23, 8), 0x7F);  // frame
    EXPECT_EQ(attr(at1, 24, 13), 0x10); // blue button row
    EXPECT_EQ(attr(at1, 25, 13), 0x2F); // first button highlighted
    EXPECT_EQ(attr(at1, 38, 13), 0x2F);
    EXPECT_EQ(attr(at1, 39, 13), 0x10);
    EXPECT_EQ(attr(at1, 40, 13), 0x1F);
    EXPECT_EQ(attr(at2, 25, 13), 0x1F); // after Right: second highlighted
    EXPECT_EQ(attr(at2, 40, 13), 0x2F);
    EXPECT_EQ(attr(at2, 53, 13), 0x2F);
    EXPECT_EQ(attr(at2, 54, 13), 0x10);
    EXPECT_EQ(attr(at1, 56, 9), 0x07); // shadow column
    for (const auto &p : {dump, attrs, attrs2})
        std::remove(p.c_str());
}
