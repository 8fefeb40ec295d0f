// The field editors through the headless front end: typed keys, the Insert toggle, the returned
// length, the string, and the field's cells, colours and cursor.
#include "ui/field_editors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/screen_assert.h"
#include "ui/keys.h"

namespace {

// Sets the insert toggle for each script, because Ins flips it and a test must not depend on the
// state an earlier script left. Every script has to end with a key that closes the editor, or
// running out of keys throws.
void start(const std::string &script, bool insert = true) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
    kbd_set_insert(insert);
}

// The name is fixed, not unique per run, so files in use at the same time need different names.
// The caller removes the file.
std::string temp_path(const char *name) {
    return std::string(TESSARIN_BINARY_DIR) + "/ui_inpts_" + name + ".txt";
}

// Attribute of a cell in an attrs: file (25 lines of 80 two-digit hex numbers).
int file_attr(const std::string &path, int col, int row) {
    std::ifstream f(path);
    std::string line;
    // The last line read stays in line, so row 5 takes five reads.
    for (int r = 1; r <= row; ++r)
        std::getline(f, line);
    // A cell takes three characters, two digits and a blank: column 10 starts at offset 27. For a
    // missing file line stays empty, and substr or stoi throws instead of giving a false colour.
    return std::stoi(line.substr(static_cast<std::size_t>(col - 1) * 3, 2), nullptr, 16);
}

// The result of one inpts call. Both values are needed, since after Esc ret is 0 while s still
// holds the edited text.
struct Edit {
    int ret;
    std::string s;
};

// inpts in columns 10..13 of row 5 (4 cells), black on white.
Edit edit4(const std::string &initial, const std::string &keys, int n = 20, bool insert = true) {
    // inpts changes the string in place, so it works on a copy and the edited copy is handed back
    // with the return value.
    start(keys, insert);
    std::string s = initial;
    const int ret = inpts(10, 5, 13, n, 0, 15, s);
    return {ret, s};
}

} // namespace

// Typing a character as the first key discards the initial text in both insert modes, whereas End
// first keeps the text, so 7 is then appended.
TEST(inpts, first_key_replaces_end_keeps) {
    for (bool insert : {true, false}) {
        Edit e = edit4("25", "7 Enter", 20, insert);
        EXPECT_EQ(e.ret, 1);
        EXPECT_EQ(e.s, "7");
        e = edit4("25", "End 7 Enter", 20, insert);
        EXPECT_EQ(e.ret, 3);
        EXPECT_EQ(e.s, "257");
        EXPECT_EQ(cells_text(10, 5, 4), "257 ");
    }
}

// Many rows begin with Home or End, because a character as the very first key would replace the
// text. Backspace and Del as first keys edit the initial text, with the cursor starting after its
// last character.
TEST(inpts, editing_keys) {
    struct Case {
        const char *initial;
        const char *keys;
        bool insert;
        const char *result;
    };
    // Positions count from the text's start, not from the field. Left twice from the end of "abcd"
    // puts the cursor on c, so Del leaves "abd"; six times Right in "abcdefgh" reaches g, beyond
    // the four visible cells.
    const Case cases[] = {
        {"abcd", "Home Right X Enter", true, "aXbcd"},
        {"abcd", "Home Right X Enter", false, "aXcd"},
        {"abcd", "Home Ins Right X Enter", true, "aXcd"}, // Ins flips the toggle
        {"abcd", "Home Ins Right X Enter", false, "aXbcd"},
        {"abcd", "End X Enter", false, "abcdX"}, // overwrite past the end grows
        {"abcd", "Backspace Enter", true, "abc"},
        {"abcd", "Home Backspace Enter", true, "abcd"},
        {"abcd", "Home Right Backspace Enter", true, "bcd"},
        {"abcd", "Home Del Enter", true, "bcd"},
        {"abcd", "Del Enter", true, "abcd"}, // after the last character
        {"abcd", "Left Left Del Enter", true, "abd"},
        {"abcd", "Home End Backspace Enter", true, "abc"},
        {"abcd", "Up Down PgUp PgDn Home Z Enter", true, "Zabcd"},
        {"abcd", "End F5 Alt+X Enter", true, "abcd"}, // keys without a character
        {"", "a b c Enter", true, "abc"},
        {"abcdefgh", "Home Right Right Right Right Right Right Del Enter", true, "abcdefh"},
    };
    for (const Case &c : cases) {
        const Edit e = edit4(c.initial, c.keys, 20, c.insert);
        EXPECT_EQ(e.s, c.result) << c.keys << (c.insert ? " insert" : " overwrite");
        // Each row ends with Enter, so the return value must be the length of the text.
        EXPECT_EQ(e.ret, static_cast<int>(std::strlen(c.result))) << c.keys;
    }
}

// The capacity n counts one more than the characters it admits: with n = 4 the text holds three.
// Inserting x before "abc" would make "xabc", which is cut to "xab".
TEST(inpts, capacity_limits_the_text) {
    struct Case {
        const char *initial;
        const char *keys;
        bool insert;
        const char *result;
    };
    const Case cases[] = {
        {"", "a b c d e Enter", true, "abc"},
        {"", "a b c d Enter", false, "abc"},
        {"abc", "Home x Enter", true, "xab"}, // full: inserting pushes the last one out
        {"abc", "Home x Enter", false, "xbc"},
        {"abc", "End x Enter", true, "abc"}, // the cursor at the capacity drops the key
        {"abcdef", "Enter", true, "abc"},    // a longer initial text is cut
    };
    for (const Case &c : cases) {
        const Edit e = edit4(c.initial, c.keys, 4, c.insert);
        EXPECT_EQ(e.s, c.result) << c.initial << " / " << c.keys;
    }
}

// The first key x replaces "ab" and y is appended. Esc does not bring the old text back, so a
// caller that needs it must keep a copy and test for 0.
TEST(inpts, esc_returns_zero_and_keeps_the_text) {
    const Edit e = edit4("ab", "x y Esc");
    EXPECT_EQ(e.ret, 0);
    EXPECT_EQ(e.s, "xy");
}

TEST(inpts, long_text_opens_scrolled_to_its_end) {
    start("Esc");
    std::string s = "abcdefghijklmnopqrst"; // 20 characters in a 10-cell field
    EXPECT_EQ(inpts(30, 8, 39, 40, 15, 1, s), 0);
    EXPECT_EQ(s, "abcdefghijklmnopqrst");
    // The scroll offset is 20 - 10 + 1: the cursor cell, the field's last, stands after the text.
    EXPECT_EQ(cells_text(30, 8, 10), "lmnopqrst ");
    EXPECT_EQ(scr_cursor_col(), 39);
    EXPECT_EQ(scr_cursor_row(), 8);
    // Attribute 0x1F is 15 on 1, the field's plain colours: Esc, too, counts as the first key that
    // ends the inverse display.
    EXPECT_TRUE(attrs_are(30, 8, 10, 0x1F));
}

TEST(inpts, scrolling_with_the_arrows) {
    struct Case {
        const char *keys;
        const char *shown;
        int cursor;
    };
    // The window moves only when the cursor would leave it. Five times Right puts the cursor on f,
    // so the offset becomes 2 and "cdef" shows. In the last row the offset drops from 3 to 2 as
    // Backspace removes c, so the cells still read "defg".
    const Case cases[] = {
        {"Home Esc", "abcd", 10},
        {"Home Right Right Right Right Right Esc", "cdef", 13},
        {"Home Right Right Right Right Right Right Left Left Left Left Esc", "cdef", 10},
        {"Home Right Right Right Right Right Right Left Left Left Left Left Esc", "bcde", 10},
        {"End Esc", "fgh ", 13},
        {"Left Left Left Left Left Backspace Esc", "defg", 10}, // Backspace at cell 1 scrolls
    };
    for (const Case &c : cases) {
        start(c.keys);
        std::string s = "abcdefgh";
        inpts(10, 5, 13, 20, 0, 15, s);
        EXPECT_EQ(cells_text(10, 5, 4), c.shown) << c.keys;
        EXPECT_EQ(scr_cursor_col(), c.cursor) << c.keys;
    }
}

TEST(inpts, initial_text_shows_inverse_until_the_first_key) {
    const std::string attrs = temp_path("inverse");
    // The attrs: item comes before End, so the file records the field before any key, while the
    // check on the live screen further down sees it after the first key.
    start("attrs:" + attrs + " End Esc");
    std::string s = "25";
    inpts(10, 5, 13, 20, 0, 15, s);
    // 0 on 15 shows black on light grey (0x70); the inverse pair 15 on 0 is 0x0F.
    EXPECT_EQ(file_attr(attrs, 10, 5), 0x0F);
    EXPECT_EQ(file_attr(attrs, 11, 5), 0x0F);
    EXPECT_EQ(file_attr(attrs, 12, 5), 0x70);
    EXPECT_TRUE(attrs_are(10, 5, 4, 0x70));
    std::remove(attrs.c_str());
}

// The arguments 6 and 5 are the record's size and its text length. Del moves BCDE one place left,
// leaves the old E where it was and puts a blank over the question mark. The returned 4, not the
// record's contents, tells where the text ends.
TEST(ed_str, delete_keeps_the_record_padded) {
    start("Del Enter");
    char rec[7] = "ABCDE?";
    EXPECT_EQ(ed_str(10, 5, 19, 6, 5, 0, 15, rec), 4);
    EXPECT_EQ(std::string(rec, 6), "BCDEE ");
    // The terminator lies just past the 6 bytes given as the size, so this shows that the edit
    // stayed inside them.
    EXPECT_EQ(rec[6], '\0');
}

TEST(ed_str, editing_keys) {
    struct Case {
        const char *keys;
        int n;
        bool insert;
        int ret;
        const char *record; // the 8 bytes afterwards
    };
    // As with inpts, a size of 6 admits five characters: inserting X at the start pushes E out,
    // and typing X at the end has no effect.
    const Case cases[] = {
        {"X Enter", 8, true, 6, "XABCDE.."}, // starts at the first character, no replacing
        {"X Enter", 8, false, 5, "XBCDE..."},
        {"X Enter", 6, true, 5, "XABCD..."}, // full: the last character drops out
        {"End X Enter", 6, true, 5, "ABCDE..."},
        {"End X Y Enter", 8, true, 7, "ABCDEXY."},
        {"Right Backspace Enter", 8, true, 4, "BCDEE ."},
        {"End Backspace Enter", 8, true, 4, "ABCDE ."},
        {"Home Backspace Enter", 8, true, 5, "ABCDE..."},
        {"X Esc", 8, true, 0, "XABCDE.."}, // Esc returns 0, the edit stays
    };
    for (const Case &c : cases) {
        start(c.keys, c.insert);
        // The dots lie beyond the text length of 5 that is passed in, so they show which bytes
        // behind the text an edit has touched.
        char rec[9] = "ABCDE...";
        EXPECT_EQ(ed_str(10, 5, 19, c.n, 5, 0, 15, rec), c.ret) << c.keys;
        EXPECT_EQ(std::string(rec, std::strlen(c.record)), c.record) << c.keys;
    }
}

TEST(ed_str, draws_in_plain_colours_without_inverse) {
    start("Esc");
    char rec[9] = "ABCDE   ";
    ed_str(10, 5, 14, 9, 5, 0, 15, rec);
    EXPECT_EQ(cells_text(10, 5, 5), "ABCDE");
    // Background 15 stays 15 here and gives 0xF0, whereas inpts reduces it to 7 and gives 0x70 for
    // the same pair of colours.
    EXPECT_TRUE(attrs_are(10, 5, 5, 0xF0));
    // The cursor starts on the first character, unlike in inpts, where it starts after the last.
    EXPECT_EQ(scr_cursor_col(), 10);
}

TEST(inptstr, framed_box_with_title) {
    const std::string dump = temp_path("box_text");
    const std::string attrs = temp_path("box_attrs");
    // The screen has to be dumped before Enter, since the box is gone once inptstr returns.
    start("dump:" + dump + " attrs:" + attrs + " Enter");
    std::string s = "*.ALI";
    EXPECT_EQ(inptstr(20, 10, 39, 30, 128, 143, s, " Mask "), 5);
    std::ifstream f(dump);
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);)
        lines.push_back(l);
    // An assertion that stops the test, because the checks below index into lines. The vector
    // counts from 0, so lines[9] is screen row 10.
    ASSERT_EQ(lines.size(), 25u);
    // Title " Mask " (6) centred in 20..39 starts at 20 + (20 - 6) / 2 = 27.
    EXPECT_EQ(
        lines[9].substr(lines[9].find("\u250C")),
        "\u250C" + std::string() +
            "\u2500\u2500\u2500\u2500\u2500\u2500 Mask \u2500\u2500\u2500\u2500\u2500\u2500\u2510" +
            std::string(41, ' '));
    EXPECT_NE(lines[10].find("\u2502*.ALI"), std::string::npos);
    EXPECT_NE(lines[11].find("\u2514"), std::string::npos);
    // 128 and 143 are reduced to 0 on 15, shown as black on light grey (0x70); the initial text
    // is inverse, 15 on 0 (0x0F).
    EXPECT_EQ(file_attr(attrs, 20, 10), 0x70);
    EXPECT_EQ(file_attr(attrs, 27, 10), 0x70);
    // The text starts at column 21, inside the frame, so its five characters fill columns 21 to
    // 25, and column 26 is the first plain cell.
    EXPECT_EQ(file_attr(attrs, 21, 11), 0x0F);
    EXPECT_EQ(file_attr(attrs, 25, 11), 0x0F);
    EXPECT_EQ(file_attr(attrs, 26, 11), 0x70);
    std::remove(dump.c_str());
    std::remove(attrs.c_str());
}

TEST(inptstr, filters_keys_and_restores_the_screen) {
    struct Case {
        const char *keys;
        int ret;
        const char *result;
    };
    // The first row mixes keys that must neither change the text nor close the box. In the third,
    // x replaces "abc" as the first key, and Esc returns 0 with that edit kept.
    const Case cases[] = {
        {"End Alt+X F5 Ctrl+A Tab Up PgDn Ins Enter", 3, "abc"},
        {"End x Enter", 4, "abcx"},
        {"x Esc", 0, "x"},
        {"Esc", 0, "abc"},
    };
    for (const Case &c : cases) {
        start(c.keys);
        // Row 11 is where the box puts its text, so it gets characters and a colour that a wrong
        // restore would disturb. Row 10, under the top edge, keeps the colour the screen started
        // with.
        for (int col = 1; col <= 80; ++col)
            scr_set_cell(col, 11, static_cast<std::uint8_t>('a' + col % 26), 0x2A);
        const std::string before = row_text(11);
        std::string s = "abc";
        EXPECT_EQ(inptstr(20, 10, 39, 30, 0, 7, s, "Name"), c.ret) << c.keys;
        EXPECT_EQ(s, c.result) << c.keys;
        EXPECT_EQ(row_text(11), before) << c.keys;
        EXPECT_TRUE(attrs_are(1, 11, 80, 0x2A)) << c.keys;
        EXPECT_TRUE(attrs_are(1, 10, 80, 0x07)) << c.keys;
    }
}

// inptstn handles a single key per call and the caller keeps the line between calls. The low byte
// of a key is its character: 0x1E61 adds 0x61, the letter a. Key 0 just draws the line.
TEST(inptstn, one_key_at_a_time) {
    struct Case {
        const char *initial;
        int key;
        int n;
        const char *result;
    };
    const Case cases[] = {
        {"ls", 0, 50, "ls"},         {"ls", 0x1E61, 50, "lsa"}, {"ls", KEY_BACKSPACE, 50, "l"},
        {"", KEY_BACKSPACE, 50, ""}, {"ab", 0x2E63, 3, "ab"}, // full
        {"ab", KEY_F5, 50, "ab"},                             // no character
    };
    for (const Case &c : cases) {
        // The script is empty because the key comes as an argument; an attempt to read one would
        // throw.
        start("");
        std::string s = c.initial;
        EXPECT_EQ(inptstn({1, 20, 80, c.n, 7, 0}, s, "/home/user/data/", c.key),
                  static_cast<int>(std::strlen(c.result)));
        EXPECT_EQ(s, c.result);
        const std::string prompt = "/home/user/data/>";
        // The prompt takes 17 cells, so the line starts at column 18. Comparing five cells padded
        // with blanks also shows that a character removed by Backspace is gone from the screen.
        EXPECT_EQ(cells_text(1, 20, 17 + 5), prompt + (s + "     ").substr(0, 5)) << c.key;
        EXPECT_EQ(scr_cursor_col(), 18 + static_cast<int>(s.size()));
    }
}

TEST(inptstn, enter_ins_del_return_without_drawing) {
    for (int key : {KEY_ENTER, KEY_INS, KEY_DEL}) {
        start("");
        std::string s = "make";
        EXPECT_EQ(inptstn({1, 20, 80, 50, 7, 0}, s, "/tmp/", key), 4);
        EXPECT_EQ(s, "make");
        EXPECT_EQ(row_text(20), std::string(80, ' '));
    }
}

TEST(inptstn, long_directory_is_shortened_and_long_line_scrolls) {
    start("");
    const std::string dir = "/" + std::string(30, 'a') + "/" + std::string(38, 'b') + "/"; // 71
    std::string s;
    // The file name after the last slash is not part of the prompt, which is built from the
    // directory alone.
    inptstn({1, 20, 80, 200, 7, 0}, s, dir + "file.txt", 0);
    // Room 80 - 17 = 63: "." and the last 62 characters, then ">".
    const std::string shown = "." + dir.substr(dir.size() - 62) + ">";
    EXPECT_EQ(cells_text(1, 20, 64), shown);
    // The line has 23 characters and one of the 16 cells is kept for the cursor, so the last 15
    // show and the first 8 are scrolled out.
    s = std::string(20, 'x') + "END";
    inptstn({1, 20, 80, 200, 7, 0}, s, dir, 0);
    // The field is columns 65..80 (16 cells): the end of the line and the cursor after it.
    EXPECT_EQ(cells_text(65, 20, 16), std::string(12, 'x') + "END ");
    EXPECT_EQ(scr_cursor_col(), 80);
}

// Control characters never reach a text, in any of the editors: Ctrl+letters, Tab, Ctrl+[ and
// the raw code of Ctrl+Backspace are dropped while printable characters (code page 437 letters
// above 127 included) go in.
TEST(field_editors, take_printable_characters_only) {
    // The low bytes of the hexadecimal codes are 0x01, 0x7F and 0x1B. The last is the character
    // code of Esc, yet here it must be dropped without ending the edit.
    const char *controls = "Ctrl+Z Ctrl+Y Ctrl+B Tab Ctrl+A 0x1E01 0x0E7F 0x1A1B ";
    {
        Edit e = edit4("", std::string(controls) + "a 0x0082 b Enter");
        // The literal is in two parts because b is a hexadecimal digit and would otherwise be read
        // as part of the \x82 escape.
        EXPECT_EQ(e.s, "a\x82" "b");
        EXPECT_EQ(e.ret, 3);
    }
    {
        start(std::string("End ") + controls + "x Enter");
        std::string s = "ab";
        EXPECT_EQ(inptstr(20, 10, 39, 30, 0, 7, s, "Name"), 3);
        EXPECT_EQ(s, "abx");
    }
    {
        // In overwrite mode an accepted control code would replace A and move the cursor on, so Q
        // landing on the first byte shows that none was taken.
        start(std::string("Home ") + controls + "Q Enter", false); // overwriting
        char rec[5] = "ABCD";
        ed_str(10, 5, 19, 4, 4, 0, 15, rec);
        EXPECT_EQ(std::string(rec, 4), "QBCD");
    }
    for (int key : {0x2C1A, 0x1519, 0x3002, 0x0F09, 0x0E7F, 0x1A1B}) {
        start("");
        std::string s = "ls";
        EXPECT_EQ(inptstn({1, 20, 80, 50, 7, 0}, s, "/home/", key), 2) << key;
        EXPECT_EQ(s, "ls") << key;
    }
}
