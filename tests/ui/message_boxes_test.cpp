// Drawing operations, message boxes, shift state and the key wait with its screen saver, driven
// through the headless front end (scripted keys, cells and attributes read back).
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

void start(const std::string &script) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
}

std::vector<Cell> whole_screen() {
    return std::vector<Cell>(scr_cells(), scr_cells() + SCREEN_COLS * SCREEN_ROWS);
}

bool same_screen(const std::vector<Cell> &a, const std::vector<Cell> &b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
    return true;
}

// Something recognisable under the boxes, so that restoring is visible.
void fill_pattern() {
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int col = 1; col <= SCREEN_COLS; ++col)
            scr_set_cell(col, row, static_cast<std::uint8_t>('A' + (col + row) % 26),
                         static_cast<std::uint8_t>(0x10 + (col % 7)));
}

std::string temp_path(const char *name) {
    return std::string(TESSARIN_BINARY_DIR) + "/ui_test_" + name + ".txt";
}

std::vector<std::string> read_lines(const std::string &path) {
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(message_boxes, colour_pairs_wrap_to_an_attribute_byte) {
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

TEST(message_boxes, fulwind_fills_exactly_its_rectangle) {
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
    EXPECT_EQ(char_at(80, 25), '*');
}

TEST(message_boxes, ramputtext_draws_the_border_and_leaves_the_inside) {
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

TEST(message_boxes, shadow_recolours_the_row_below_and_the_column_right) {
    start("");
    fulwind(1, 1, 80, 25, 'z', 15, 1);
    shadow(10, 5, 20, 9);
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

TEST(message_boxes, puttextlin_cuts_and_pads) {
    start("");
    fulwind(1, 3, 80, 3, '.', 7, 0);
    puttextlin(10, 14, 3, 0, 7, "ABCDEFG");
    EXPECT_EQ(cells_text(9, 3, 7), ".ABCDE.");
    EXPECT_TRUE(attrs_are(10, 3, 5, 0x70));
    EXPECT_EQ(attr_at(15, 3), 0x07);
    puttextlin(10, 14, 3, 15, 4, "XY");
    EXPECT_EQ(cells_text(9, 3, 7), ".XY   .");
    EXPECT_TRUE(attrs_are(10, 3, 5, 0x4F));
}

TEST(message_boxes, ptxtcenr_centres_and_falls_back_to_column_one) {
    start("");
    fulwind(1, 1, 80, 4, '.', 7, 0);
    const std::string t80(80, 'W');
    const std::string t79 = "V" + std::string(78, 'w');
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

TEST(message_boxes, changcol_keeps_characters_and_refuses_off_screen) {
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
    for (const Bad &b : {Bad{0, 4, 5}, Bad{2, 81, 5}, Bad{2, 4, 0}, Bad{2, 4, 26}}) {
        EXPECT_EQ(changcol(b.lf, b.rt, b.tp, 0, 0), 1) << b.lf << " " << b.rt << " " << b.tp;
        EXPECT_TRUE(attrs_are(2, 5, 3, 0x4E));
    }
}

TEST(message_boxes, gettextlin_reads_cells_and_refuses_off_screen) {
    start("");
    puttextlin(1, 80, 7, 7, 0, "   File    Options");
    std::string text = "untouched";
    EXPECT_EQ(gettextlin(1, 10, 7, text), 0);
    EXPECT_EQ(text, "   File   ");
    struct Bad {
        int lf, rt, tp;
    };
    for (const Bad &b : {Bad{-1, 4, 7}, Bad{2, 81, 7}, Bad{2, 4, -1}, Bad{2, 4, 26}}) {
        text = "untouched";
        EXPECT_EQ(gettextlin(b.lf, b.rt, b.tp, text), 1);
        EXPECT_EQ(text, "untouched");
    }
}

TEST(message_boxes, prterr_w_draws_the_message_box_and_button) {
    start("");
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
    scr_gotoxy(1, 20);
    scr_cputs("z");
    EXPECT_EQ(char_at(1, 20), 'z');
    EXPECT_EQ(attr_at(1, 20), 0x1E);
    EXPECT_EQ(cells_text(15, 9, 50), std::string(50, 'x'));
    EXPECT_EQ(char_at(65, 9), 186);
    EXPECT_EQ(cells_text(15, 10, 11), std::string(10, 'x') + " ");
}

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
    const Case cases[] = {
        {"Enter", 1},   {"Right Enter", 2}, {"Left Enter", 2},
        {"M Enter", 2}, {"K Enter", 2},     {"Right Right Enter", 1},
        {"Esc", 283},   {"Right Esc", 283}, {"x Down Enter", 1},
    };
    for (const Case &c : cases) {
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
    EXPECT_NE(text[12].find("    YES" + std::string(8, ' ') + "    NO"), std::string::npos);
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

TEST(message_boxes, shbskey_reports_the_shift_state_of_the_last_key) {
    struct Case {
        const char *key;
        bool insert;
        int bits[8];
    };
    const Case cases[] = {
        {"a", true, {1, 0, 0, 0, 0, 0, 0, 0}},          {"a", false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"Alt+x", false, {0, 0, 0, 0, 1, 0, 0, 0}},     {"Ctrl+a", false, {0, 0, 0, 0, 0, 1, 0, 0}},
        {"Ctrl+Alt+1", true, {1, 0, 0, 0, 1, 1, 0, 0}},
    };
    for (const Case &c : cases) {
        start(c.key);
        kbd_set_insert(c.insert);
        kbd_getkey();
        int b[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(shbskey(b), 0);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(b[i], c.bits[i]) << c.key << " bit " << i;
    }
}

TEST(message_boxes, blackskr_returns_the_key) {
    start("a Alt+B");
    EXPECT_EQ(blackskr(), 0x1E61);
    EXPECT_EQ(blackskr(), KEY_ALT_B);
}

TEST(message_boxes, blackskr_saver_drops_the_waking_key_and_restores_the_screen) {
    start("sleep:180000 x Esc");
    fill_pattern();
    scr_textattr(0x4E);
    const auto before = whole_screen();
    EXPECT_EQ(blackskr(), KEY_ESC); // x only ended the saver
    EXPECT_TRUE(same_screen(before, whole_screen()));
    EXPECT_EQ(scr_get_textattr(), 0x4E);
}

TEST(message_boxes, blackskr_no_saver_before_three_minutes) {
    // Under two minutes of idling the whole-minute count cannot reach 3, whatever the second.
    start("sleep:119000 x");
    fill_pattern();
    EXPECT_EQ(blackskr(), 0x2D78);
}

TEST(message_boxes, blck_scr_blanks_the_screen_and_leaves_the_key_pending) {
    start("x");
    fill_pattern();
    EXPECT_EQ(blck_scr(), 0);
    int faces = 0;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int col = 1; col <= SCREEN_COLS; ++col) {
            EXPECT_EQ(attr_at(col, row), 0x07);
            if (char_at(col, row) == 2)
                ++faces;
            else
                EXPECT_EQ(char_at(col, row), ' ');
        }
    EXPECT_EQ(faces, 1);
    EXPECT_NE(char_at(80, 25), 2);
    EXPECT_EQ(kbd_getkey(), 0x2D78);
}

TEST(message_boxes, rtime_counts_minutes_of_the_day) {
    start("");
    const int t = rtime();
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 1440);
}
