// The names editor and its list widget: the page table kept by apoin1, the drawn page (group
// digits, colours of the current group), every key of the editor with its edge cases, the
// position bar and the key-hint line, and the statuses of block1. Keys come from the headless
// front end; the sequence files are written into a scratch directory.
#include "data/names_editor.h"
#include "data/protein_set_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_test_util.h"
#include "data/text_files.h"
#include "platform/headless.h"
#include "data/record_defaults.h"
#include "support/screen_assert.h"
#include "ui/keys.h"

namespace {

// A sequence file whose entries carry the given names ("DE <name>").
std::string seq_text(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names)
        s += "DE " + n + "\nSQ   4 AA\n     ACDE\n//\n";
    return s;
}

std::vector<std::string> numbered(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back("Prot" + std::to_string(1000 + i));
    return v;
}

struct editor {
    redtxt1 v1;
    markbl m;
    int ret = 0;
};

editor run_editor(const std::string& path, const std::string& keys) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(keys);
    editor e;
    initdata1(e.v1, e.m);
    e.ret = block1(path, e.v1, e.m);
    return e;
}

int marked(const markbl& m) {
    int n = 0;
    for (int g : m.marklin1)
        if (g != 0) ++n;
    return n;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Text of entry area row r (screen row 4 + r): group digit at column 2, entry from column 4.
std::string shown(int r) {
    return trimmed(cells_text(2, 4 + r, 78));
}

} // namespace

TEST(names_editor, apoin1_page_table_and_moves) {
    const std::string t = "AAA\nBB\nC\nDDDD "; // four entries, the last line end made a blank
    const std::vector<uchar> text(t.begin(), t.end());
    redtxt1 s;
    s.size = static_cast<unsigned>(t.size());
    s.tp = 3; // room for two entry ends as a rule
    std::vector<unsigned> point(4, 99);
    struct Case {
        int d;
        unsigned cur;
        int moved, k;
        std::vector<unsigned> table; // point[0..k]
    };
    const Case cases[] = {
        {0, 0, 0, 2, {0, 3, 6}}, // the table reaches one entry less than its room
        {1, 0, 1, 2, {3, 6, 8}}, // on by one entry: the page starts at the line feed before it
        {5, 0, 3, 1, {8, 14}},   // as far as entries follow: the last entry, ended by the text end
        {-1, 8, 1, 2, {6, 8, 14}}, // back by one
        {-5, 8, 2, 2, {0, 3, 6}},  // back past the start: offset 0
        {-1, 3, 0, 2, {0, 3, 6}},  // from the second entry back to the first: no line feed met
    };
    for (const Case& c : cases) {
        int d = c.d;
        const int k = apoin1(&d, point, c.cur, text, s);
        EXPECT_EQ(d, c.moved) << c.d << " from " << c.cur;
        EXPECT_EQ(k, c.k) << c.d << " from " << c.cur;
        for (std::size_t j = 0; j < c.table.size(); ++j)
            EXPECT_EQ(point[j], c.table[j]) << c.d << " from " << c.cur << " slot " << j;
    }
    // With the default room (28 slots) the whole short text fits: k is the number of entries.
    s.tp = 28;
    std::vector<unsigned> big(29, 0);
    int d = 0;
    EXPECT_EQ(apoin1(&d, big, 0, text, s), 4);
    EXPECT_EQ(big[4], 14u);
    // An empty text still has one (empty) row.
    redtxt1 e;
    e.size = 0;
    std::vector<uchar> none(10, 0);
    d = 0;
    EXPECT_EQ(apoin1(&d, big, 0, none, e), 1);
    EXPECT_EQ(big[1], 0u);
}

TEST(names_editor, three_entries_three_rows_and_down_stops) {
    scratch_dir dir;
    const std::string path = dir.write("T.SEQ", seq_text({"Alpha", "Beta", "Gamma"}));
    editor e = run_editor(path, "Down Down Down Down Esc");
    EXPECT_EQ(e.ret, 0);
    EXPECT_EQ(e.v1.nstrf, 3);
    EXPECT_EQ(e.v1.poscry, 3);
    EXPECT_EQ(shown(0), "0  Alpha");
    EXPECT_EQ(shown(1), "0  Beta");
    EXPECT_EQ(shown(2), "0  Gamma");
    EXPECT_EQ(shown(3), "");
    // Entries and empty rows in color0 (0x1E), over columns l - 2 .. r.
    EXPECT_TRUE(attrs_are(2, 4, 78, 0x1E));
    EXPECT_TRUE(attrs_are(2, 23, 78, 0x1E));
    // The position bar follows the cursor.
    EXPECT_EQ(cells_text(10, 3, 4), "Line");
    EXPECT_EQ(cells_text(15, 3, 5), "3    ");
    EXPECT_EQ(marked(e.m), 0);
}

TEST(names_editor, an_entry_without_a_name_keeps_its_own_row) {
    // A description line of just "DE" gives an empty name; as the first entry it still takes
    // the first row, so that every later name stays on the row of its own group digit.
    scratch_dir dir;
    const std::string path = dir.write("E.SEQ", "DE\n//\nDE Beta\n//\nDE Gamma\n//\n");
    editor e = run_editor(path, "Down Enter Down Down Esc");
    EXPECT_EQ(e.ret, 0);
    EXPECT_EQ(e.v1.nstrf, 3);
    EXPECT_EQ(shown(0), "0");
    EXPECT_EQ(shown(1), "1  Beta");
    EXPECT_EQ(shown(2), "0  Gamma");
    EXPECT_EQ(e.m.marklin1[0], 0);
    EXPECT_EQ(e.m.marklin1[1], 1);
    EXPECT_EQ(e.v1.poscry, 3);
}

TEST(names_editor, enter_marks_with_the_current_group_and_toggles) {
    scratch_dir dir;
    const std::string path = dir.write("T.SEQ", seq_text({"Alpha", "Beta", "Gamma"}));
    editor e = run_editor(path, "Alt+3 Enter Esc");
    EXPECT_EQ(e.m.marklin1[0], 3);
    EXPECT_EQ(e.m.curmlin, 3);
    EXPECT_EQ(e.v1.poscry, 2); // moved down as with Down
    EXPECT_EQ(shown(0), "3  Alpha");
    // The entry's characters are in the current group's colour; the digit column is not.
    EXPECT_TRUE(attrs_are(4, 4, 6, 0x20));
    EXPECT_EQ(attr_at(2, 4), 0x1E);
    EXPECT_EQ(attr_at(10, 4), 0x1E);
    EXPECT_TRUE(attrs_are(4, 5, 5, 0x1E));
    // The group on the bar, in red.
    EXPECT_EQ(cells_text(30, 3, 3), "Grp");
    EXPECT_EQ(char_at(35, 3), '3');
    EXPECT_EQ(attr_at(35, 3), 0x34);

    e = run_editor(path, "Alt+3 Enter Up Enter Esc");
    EXPECT_EQ(e.m.marklin1[0], 0);
    e = run_editor(path, "Enter Alt+2 Enter Enter Esc");
    EXPECT_EQ(e.m.marklin1[0], 1);
    EXPECT_EQ(e.m.marklin1[1], 2);
    EXPECT_EQ(e.m.marklin1[2], 2);
    EXPECT_EQ(e.v1.poscry, 3);
    EXPECT_EQ(shown(0), "1  Alpha");
    EXPECT_TRUE(attrs_are(4, 4, 6, 0x1E)); // group 1 is no longer the current one
    EXPECT_TRUE(attrs_are(4, 5, 5, 0x20));
}

TEST(names_editor, alt_i_marks_every_entry_past_the_old_400) {
    scratch_dir dir;
    const std::string path = dir.write("BIG.SEQ", seq_text(numbered(450)));
    std::string keys = "Alt+I";
    for (int i = 0; i < 23; ++i)
        keys += " PgDn";
    // 23 pages of 17: entries 391 .. 410 on the 20 rows.
    editor e = run_editor(path, keys + " Down Down Down Down Down Down Down Down Down Enter Esc");
    EXPECT_EQ(e.v1.nstrf, 450);
    EXPECT_EQ(e.v1.line, 391);
    // Enter on entry 400 takes it out of the group again.
    EXPECT_EQ(marked(e.m), 449);
    for (int j = 0; j < 450; ++j)
        ASSERT_EQ(e.m.marklin1[j], j == 400 ? 0 : 1) << j;
    EXPECT_EQ(shown(0), "1  Prot1391");
    EXPECT_EQ(shown(8), "1  Prot1399");
    EXPECT_EQ(shown(9), "0  Prot1400");
    EXPECT_EQ(shown(19), "1  Prot1410");
}

TEST(names_editor, alt_c_clears_all_and_makes_group_1_current) {
    scratch_dir dir;
    const std::string path = dir.write("T.SEQ", seq_text(numbered(30)));
    editor e = run_editor(path, "Alt+5 Alt+I Alt+C Esc");
    EXPECT_EQ(marked(e.m), 0);
    EXPECT_EQ(e.m.curmlin, 1);
    EXPECT_EQ(shown(0), "0  Prot1000");
}

TEST(names_editor, alt_rows_need_alt_held_and_ctrl_rows_ctrl) {
    scratch_dir dir;
    const std::string path = dir.write("T.SEQ", seq_text(numbered(30)));
    // The raw codes of Alt+I, Alt+3 and Ctrl+End without the shift state change nothing.
    editor e = run_editor(path, "5888 31232 29952 Esc");
    EXPECT_EQ(marked(e.m), 0);
    EXPECT_EQ(e.m.curmlin, 1);
    EXPECT_EQ(e.v1.poscrx, 1);
    // Alt held over a plain key is not that key.
    e = run_editor(path, "Alt+Down Esc");
    EXPECT_EQ(e.v1.poscry, 1);
}

TEST(names_editor, page_keys_with_50_entries_and_20_rows) {
    scratch_dir dir;
    const std::string path = dir.write("T.SEQ", seq_text(numbered(50)));
    struct Case {
        const char* keys;
        int line, poscry;
    };
    const Case cases[] = {
        {"Down Down PgDn", 17, 3},      // the page moves 17 entries, the cursor row stays
        {"PgDn PgDn PgDn", 49, 1},      // as far as entries follow; the cursor is held to k
        {"PgDn Up", 16, 1},             // Up on the top row scrolls back one entry
        {"Down Up Up", 0, 1},           // and does nothing at the very top
        {"PgDn PgUp", 0, 1},            // back a page
        {"PgDn PgDn Down PgUp", 34, 1}, // off the top row: only to the top row
        {"PgDn Down Ctrl+PgUp", 0, 2},  // back to the start, the cursor row kept
        {"Down Down Ctrl+PgUp", 0, 1},  // already at the start: the top row
        {"Ctrl+PgDn", 30, 20},          // the last page, the cursor on entry 50
        {"Ctrl+PgDn Down", 30, 20},     // nothing follows it
        {"Ctrl+PgDn Ctrl+PgUp", 0, 20},  // and back to the start
        {"Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down "
         "Down Down Down",
         1, 20}, // Down on the last row scrolls by one
    };
    for (const Case& c : cases) {
        editor e = run_editor(path, std::string(c.keys) + " Esc");
        EXPECT_EQ(e.v1.line, c.line) << c.keys;
        EXPECT_EQ(e.v1.poscry, c.poscry) << c.keys;
        EXPECT_EQ(shown(0).substr(3), "Prot" + std::to_string(1000 + c.line)) << c.keys;
    }
}

TEST(names_editor, columns_of_a_short_and_a_long_entry) {
    scratch_dir dir;
    // Entry 0: " ABCDEFGHI", 10 characters; entry 1: a blank and 100 letters.
    std::string letters;
    for (int i = 0; i < 100; ++i)
        letters += static_cast<char>('a' + i % 26);
    const std::string path = dir.write("T.SEQ", seq_text({"ABCDEFGHI", letters, "end"}));
    struct Case {
        const char* keys;
        int col, poscrx;
    };
    const Case cases[] = {
        {"End", 0, 10},       // End puts the cursor on the 10th character
        {"End Right", 0, 10}, // Right there does nothing
        {"End Left Right", 0, 10},
        {"Down End", 0, 76},      // a long entry: first to the window's last column
        {"Down End End", 25, 76}, // then the end of the entry (n - width + 1)
        {"Down End End End", 25, 76},
        {"Down Ctrl+End", 25, 76}, // in one go
        {"Down Ctrl+End Right", 25, 76},
        {"Down Ctrl+End Home", 25, 1},
        {"Down Ctrl+End Home Home", 0, 1},
        {"Down Ctrl+End Ctrl+Home", 0, 1},
        {"Down Ctrl+End Home Left", 24, 1}, // Left in the first column scrolls
        {"Down End End Up", 25, 76},        // the column is kept on another entry
        {"Ctrl+End", 0, 10},
    };
    for (const Case& c : cases) {
        editor e = run_editor(path, std::string(c.keys) + " Esc");
        EXPECT_EQ(e.v1.col, c.col) << c.keys;
        EXPECT_EQ(e.v1.poscrx, c.poscrx) << c.keys;
        // The column on the bar is col + poscrx.
        EXPECT_EQ(trimmed(cells_text(25, 3, 5)), std::to_string(c.col + c.poscrx)) << c.keys;
    }
    // Scrolled by 25, the long entry shows from its 26th character (the first is the blank).
    run_editor(path, "Down Ctrl+End Esc");
    EXPECT_EQ(cells_text(4, 5, 76), letters.substr(24, 76));
    EXPECT_EQ(shown(0), "0"); // " ABCDEFGHI" is all scrolled away
}

TEST(names_editor, esc_without_a_mark_returns_0) {
    scratch_dir dir;
    const std::string path = dir.write("T.SEQ", seq_text({"Alpha"}));
    editor e = run_editor(path, "Esc");
    EXPECT_EQ(e.ret, 0);
    EXPECT_EQ(marked(e.m), 0);
    // A sequence file without an entry opens no list: the caller names the file in a box.
    const std::string empty = dir.write("E.SEQ", "ID x\n//\n");
    e = run_editor(empty, "");
    EXPECT_EQ(e.ret, DATA_NO_ENTRIES);
    EXPECT_EQ(e.v1.nstrf, 0);
    EXPECT_EQ(marked(e.m), 0);
}

TEST(names_editor, statuses_for_files_and_geometry) {
    scratch_dir dir;
    editor e = run_editor(dir.path("MISSING.SEQ"), "");
    EXPECT_EQ(e.ret, -1);
    e = run_editor(dir.sparse("BIG.SEQ", DATA_FILE_MAX_BYTES + 1), "");
    EXPECT_EQ(e.ret, -1);
    // A window two columns too wide for the group digits.
    const std::string path = dir.write("T.SEQ", seq_text({"Alpha"}));
    headless_start("Esc");
    redtxt1 v1;
    markbl m;
    initdata1(v1, m);
    v1.l = 2;
    v1.r = 80;
    EXPECT_EQ(block1(path, v1, m), -80);
}

TEST(names_editor, f1_runs_the_help_topic) {
    scratch_dir dir;
    const std::string path = dir.write("T.SEQ", seq_text({"Alpha"}));
    run_editor(path, "F1 Esc");
    ASSERT_EQ(headless_commands().size(), 1u);
    const std::string& cmd = headless_commands()[0];
    EXPECT_EQ(cmd.substr(cmd.size() - 17), "tessarin-help 913");
    EXPECT_EQ(shown(0), "0  Alpha"); // the screen came back
}

TEST(names_editor, hint_line_and_position_bar) {
    headless_start("");
    printbar_bl1();
    struct Part {
        int col;
        std::string text;
        bool key;
    };
    const std::vector<Part> parts = {
        {2, "F1", true},
        {4, "-Help", false},
        {12, "\x18\x19", true},
        {14, "-Choose", false},
        {23, "<\xC4\xD9", true},
        {26, "-Select", false},
        {35, "Alt", true},
        {39, "I", true},
        {40, ",", false},
        {41, "C", true},
        {42, "-Select, Unselect All", false},
        {64, "Alt 1", true},
        {69, ",", false},
        {70, "2", true},
        {71, "...", false},
        {74, "Group", false},
    };
    std::string expect(80, ' ');
    for (const Part& p : parts) {
        expect.replace(static_cast<std::size_t>(p.col - 1), p.text.size(), p.text);
        EXPECT_TRUE(attrs_are(p.col, 25, static_cast<int>(p.text.size()), p.key ? 0x74 : 0x70))
            << p.text;
    }
    EXPECT_EQ(row_text(25), expect);

    redtxt1 v1;
    markbl m;
    v1.l = 4;
    v1.bar = 3;
    v1.line = 10;
    v1.poscry = 2;
    v1.col = 5;
    v1.poscrx = 3;
    m.curmlin = 7;
    printbar1(v1, m, 'a');
    EXPECT_EQ(cells_text(4, 3, 41), "      Line 12    Col 8    Grp  7         ");
    EXPECT_TRUE(attrs_are(4, 3, 26, 0x30)); // black on cyan
    EXPECT_TRUE(attrs_are(30, 3, 3, 0x34)); // red
    EXPECT_TRUE(attrs_are(35, 3, 10, 0x34));
    EXPECT_EQ(attr_at(79, 3), 0x30);
    v1.line = 100;
    printbar1(v1, m, 'c'); // only the column
    EXPECT_EQ(cells_text(15, 3, 3), "12 ");
    printbar1(v1, m, 'l');
    EXPECT_EQ(cells_text(15, 3, 3), "102");
    // Too far right for the bar: nothing drawn.
    v1.l = 41;
    v1.line = 0;
    printbar1(v1, m, 'a');
    EXPECT_EQ(cells_text(15, 3, 3), "102");

    // A list of 100,000 entries needs 6 digits: the line field grows by one cell and the rest of
    // the bar moves right by one.
    v1.l = 4;
    v1.nstrf = 100000;
    v1.line = 99998;
    v1.poscry = 2;
    printbar1(v1, m, 'a');
    EXPECT_EQ(cells_text(4, 3, 42), "      Line 100000 Col 8    Grp  7         ");
    EXPECT_TRUE(attrs_are(31, 3, 3, 0x34));
    v1.l = 40; // 40 + 40 + 1 passes 80
    printbar1(v1, m, 'a');
    EXPECT_EQ(cells_text(40, 3, 4), "    ");
}

// A click on an entry puts the cursor on the clicked character, at most on the last one Right
// reaches; a click on its group digit on its first character; clicks on no entry do nothing.
TEST(names_editor, clicks_put_the_cursor_on_the_entry) {
    scratch_dir dir;
    // Entry 0 " ABCDEFGHI" (10 characters) on row 4, entry 1 " Beta" on row 5, " end" on row 6;
    // the entries start at column 4, the group digits stand in column 2.
    const std::string path = dir.write("T.SEQ", seq_text({"ABCDEFGHI", "Beta", "end"}));
    struct Case {
        const char* keys;
        int poscry, poscrx;
    };
    const Case cases[] = {
        {"click:8,4", 1, 5},
        {"click:40,4", 1, 10},        // past the end: the last character
        {"click:6,5", 2, 3},
        {"click:2,6", 3, 1},          // the group digit
        {"Right click:8,7", 1, 2},    // below the last entry: nothing
        {"Right click:3,5", 1, 2},    // between the digit and the entry: nothing
        {"Right click:8,3", 1, 2},    // the position bar
        {"click:6,5 Right", 2, 4},    // keys go on from the clicked place
    };
    for (const Case& c : cases) {
        editor e = run_editor(path, std::string(c.keys) + " Esc");
        EXPECT_EQ(e.v1.poscry, c.poscry) << c.keys;
        EXPECT_EQ(e.v1.poscrx, c.poscrx) << c.keys;
    }
    // Enter after a click marks the clicked entry.
    editor e = run_editor(path, "click:9,6 Enter Esc");
    EXPECT_EQ(e.m.marklin1[0], 0);
    EXPECT_EQ(e.m.marklin1[1], 0);
    EXPECT_EQ(e.m.marklin1[2], 1);
}
