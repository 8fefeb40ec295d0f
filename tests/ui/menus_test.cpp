// The menu widgets and the row-25 lines, driven through the headless front end: scripted keys,
// the returned key, nkey and keyword, and the cells and attributes left on the screen.
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/result_list.h"
#include "data/records.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "support/screen_assert.h"
#include "ui/keys.h"

namespace {

// Normal black on light grey (0x70), highlight white on black (0x0F), disabled dark grey on
// light grey (0x78): the menu colours of the main loop.
const int COLORS[6] = {0, 7, 15, 0, 8, 7};
constexpr int NORMAL = 0x70, HIGH = 0x0F, DISABLED = 0x78;

const std::string BAR = "   File    Options  Prepr data  AnalysisView 3D-st   Help     Quit    ";

void start(const std::string &script) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
}

// k1 labels "Item 00 ", "Item 01 ", ... of 8 characters.
std::string items(int k1) {
    std::string s;
    for (int i = 0; i < k1; ++i) {
        s += "Item ";
        s += static_cast<char>('0' + i / 10);
        s += static_cast<char>('0' + i % 10);
        s += ' ';
    }
    return s;
}

std::string item(int i) {
    return items(i + 1).substr(static_cast<std::size_t>(i) * 8);
}

struct MenuRun {
    int ret;
    int nkey;
    std::string keyword;
};

MenuRun bar(const std::string &keys, int nwhite,
            std::vector<char> status = std::vector<char>(7, 1)) {
    start(keys);
    MenuRun r{0, -1, ""};
    r.ret = menu(r.keyword, {{BAR, 7, 10, status.data()}, 2, 1, 79, 1, COLORS}, nwhite, r.nkey);
    return r;
}

// 30 labels in one column of 12 rows: columns 10..18 (9 / 9 = 1 grid column), rows 5..16.
MenuRun list30(const std::string &keys, int nwhite, const std::vector<char> &status) {
    start(keys);
    MenuRun r{0, -1, ""};
    r.ret = menu(r.keyword, {{items(30), 30, 8, status.data()}, 10, 5, 18, 16, COLORS}, nwhite,
                 r.nkey);
    return r;
}

MenuRun list30(const std::string &keys) {
    return list30(keys, 1, std::vector<char>(30, 1));
}

} // namespace

TEST(menus, bar_draws_labels_and_highlight) {
    const MenuRun r = bar("Esc", 3);
    EXPECT_EQ(r.ret, KEY_ESC);
    EXPECT_EQ(r.nkey, 2);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(cells_text(2 + 11 * k, 1, 10), BAR.substr(static_cast<std::size_t>(k) * 10, 10));
    EXPECT_TRUE(attrs_are(2, 1, 78, NORMAL)); // Esc gave the highlighted cell its colours back
    EXPECT_EQ(attr_at(1, 1), 0x07);
    EXPECT_EQ(attr_at(80, 1), 0x07);
}

TEST(menus, bar_keys) {
    struct Case {
        const char *keys;
        int nwhite, ret, nkey;
        const char *keyword;
    };
    const Case cases[] = {
        {"Left", 1, KEY_LEFT, 0, "   File   "},
        {"Right", 7, KEY_RIGHT, 6, "  Quit    "},
        {"Right Right Right Right Right Right Right", 1, KEY_RIGHT, 6, "  Quit    "},
        {"Up Down Enter", 4, KEY_ENTER, 3, "  Analysis"},
        {"Right Enter", 2, KEY_ENTER, 2, "Prepr data"},
        {"Left Left Enter", 3, KEY_ENTER, 0, "   File   "},
        {"End Enter", 1, KEY_ENTER, 6, "  Quit    "},
        {"End Home F3", 1, KEY_F3, 0, "   File   "},
        {"x F1", 5, KEY_F1, 4, ""},
    };
    for (const Case &c : cases) {
        const MenuRun r = bar(c.keys, c.nwhite);
        EXPECT_EQ(r.ret, c.ret) << c.keys;
        EXPECT_EQ(r.nkey, c.nkey) << c.keys;
        if (c.keyword[0] != '\0') {
            EXPECT_EQ(r.keyword, c.keyword) << c.keys;
        }
    }
}

TEST(menus, bar_shows_description_of_highlighted_item) {
    const MenuRun r = bar("Left", 1);
    EXPECT_EQ(r.ret, KEY_LEFT);
    EXPECT_TRUE(attrs_are(2, 1, 10, HIGH));
    EXPECT_EQ(attr_at(12, 1), NORMAL);
    const std::string line =
        " Load: Property  Protein  3D-Structure  View Result  Save protein  Commander";
    EXPECT_EQ(row_text(25), line + std::string(80 - line.size(), ' '));
    EXPECT_TRUE(attrs_are(1, 25, 80, 0x70));
}

TEST(menus, bar_skips_disabled_items) {
    const std::vector<char> st = {1, 1, 0, 0, 0, 1, 1};
    struct Case {
        const char *keys;
        int nwhite, nkey;
    };
    const Case cases[] = {
        {"Right Enter", 2, 5},      // forward over three disabled
        {"Right Left Enter", 2, 1}, // backward over them
        {"Enter", 3, 5},            // nwhite on a disabled item: the next enabled after it
        {"Enter", 5, 5},
    };
    for (const Case &c : cases) {
        const MenuRun r = bar(c.keys, c.nwhite, st);
        EXPECT_EQ(r.ret, KEY_ENTER) << c.keys;
        EXPECT_EQ(r.nkey, c.nkey) << c.keys;
    }
    bar("Esc", 1, st);
    EXPECT_TRUE(attrs_are(24, 1, 10, DISABLED));
    EXPECT_TRUE(attrs_are(35, 1, 10, DISABLED));
    EXPECT_EQ(attr_at(34, 1), NORMAL);
}

TEST(menus, disabled_at_the_end_falls_back_to_the_nearest_before) {
    const std::vector<char> st = {1, 1, 1, 1, 0, 0, 0};
    const MenuRun r = bar("Enter", 6, st);
    EXPECT_EQ(r.nkey, 3);
    // Moving forward onto the disabled tail goes back to the last enabled one too.
    EXPECT_EQ(bar("Right Enter", 4, st).nkey, 3);
}

TEST(menus, all_disabled_keeps_highlight_and_ignores_enter) {
    const std::vector<char> st(7, 0);
    const MenuRun r = bar("Enter F3 Right Enter Esc", 2, st);
    EXPECT_EQ(r.ret, KEY_ESC);
    EXPECT_EQ(r.nkey, 2);
    EXPECT_TRUE(attrs_are(13, 1, 10, DISABLED)); // Esc gave the label its disabled colours
    // Draw-only with a negative nwhite shows where the highlight stays.
    start("");
    std::string kw;
    int nkey = -1;
    EXPECT_EQ(menu(kw, {{BAR, 7, 10, st.data()}, 2, 1, 79, 1, COLORS}, -2, nkey), 0);
    EXPECT_TRUE(attrs_are(13, 1, 10, HIGH));
    EXPECT_TRUE(attrs_are(2, 1, 10, DISABLED));
}

TEST(menus, draw_only_modes_return_at_once) {
    const std::vector<char> st(7, 1);
    start(""); // reading a key would throw
    std::string kw;
    int nkey = 5;
    EXPECT_EQ(menu(kw, {{BAR, 7, 10, st.data()}, 2, 1, 79, 1, COLORS}, 0, nkey), 0);
    EXPECT_EQ(nkey, 0);
    EXPECT_TRUE(attrs_are(2, 1, 78, NORMAL));
    EXPECT_EQ(cells_text(24, 1, 10), "Prepr data");
    nkey = 5;
    EXPECT_EQ(menu(kw, {{BAR, 7, 10, st.data()}, 2, 1, 79, 1, COLORS}, -3, nkey), 0);
    EXPECT_EQ(nkey, 0);
    EXPECT_TRUE(attrs_are(24, 1, 10, HIGH));
    EXPECT_TRUE(attrs_are(2, 1, 22, NORMAL));
}

TEST(menus, draw_only_with_negative_nwhite_scrolls_as_for_that_label) {
    // -n places the list exactly as n does (page 12 of 30): n 20 lies within the last page, so
    // the top row shows label 18 and label 19 is highlighted in the second row; n 14 starts a
    // page of its own at label 13.
    struct Case {
        int nwhite, top, row;
    };
    const Case cases[] = {{-20, 18, 6}, {-14, 13, 5}, {-12, 0, 16}};
    for (const Case &c : cases) {
        start(""); // reading a key would throw
        std::string kw;
        int nkey = 5;
        const std::vector<char> st(30, 1);
        EXPECT_EQ(menu(kw, {{items(30), 30, 8, st.data()}, 10, 5, 18, 16, COLORS}, c.nwhite, nkey),
                  0);
        EXPECT_EQ(nkey, 0);
        EXPECT_EQ(cells_text(10, 5, 8), item(c.top)) << c.nwhite;
        EXPECT_EQ(cells_text(10, c.row, 8), item(-c.nwhite - 1)) << c.nwhite;
        EXPECT_TRUE(attrs_are(10, c.row, 8, HIGH)) << c.nwhite;
    }
}

TEST(menus, rectangle_too_small_returns_zero) {
    const std::vector<char> st(7, 1);
    start("");
    std::string kw;
    int nkey = 3;
    EXPECT_EQ(menu(kw, {{BAR, 7, 10, st.data()}, 2, 1, 11, 1, COLORS}, 1, nkey), 0); // 10 < 11 wide
    EXPECT_EQ(menu(kw, {{BAR, 7, 10, st.data()}, 2, 2, 79, 1, COLORS}, 1, nkey), 0); // no rows
}

TEST(menus, list_scrolls_by_one_at_the_bottom_row) {
    const MenuRun r = list30("Down Down Down Down Down Down Down Down Down Down Down Down Enter");
    EXPECT_EQ(r.ret, KEY_ENTER);
    EXPECT_EQ(r.nkey, 12);
    EXPECT_EQ(r.keyword, item(12));
    EXPECT_EQ(cells_text(10, 5, 8), item(1));
    EXPECT_EQ(cells_text(10, 16, 8), item(12));
    EXPECT_TRUE(attrs_are(10, 16, 8, HIGH));
    EXPECT_TRUE(attrs_are(10, 15, 8, NORMAL));
}

TEST(menus, list_paging) {
    struct Case {
        const char *keys;
        int nkey, top; // highlighted label, label in the top row
    };
    const Case cases[] = {
        {"PgDn Enter", 12, 12},
        {"PgDn PgDn Enter", 18, 18},           // not past 30 - 12
        {"PgDn PgDn PgDn PgDn Enter", 18, 18}, // the rest fits: PgDn waits
        {"End Enter", 29, 18},
        {"End PgDn End Down Enter", 29, 18}, // the last page holds at label 29
        {"End PgUp Enter", 17, 6},
        {"End PgUp PgUp Enter", 0, 0},
        {"End PgUp PgUp PgUp Enter", 0, 0},
        {"End Home Enter", 0, 0},
        {"Up Enter", 11, 0},       // wraps to the bottom row with nothing above
        {"PgDn Up Enter", 11, 11}, // scrolls back one label at the top row
        {"Down Down Up Enter", 1, 0},
    };
    for (const Case &c : cases) {
        const MenuRun r = list30(c.keys);
        EXPECT_EQ(r.ret, KEY_ENTER) << c.keys;
        EXPECT_EQ(r.nkey, c.nkey) << c.keys;
        EXPECT_EQ(r.keyword, item(c.nkey)) << c.keys;
        EXPECT_EQ(cells_text(10, 5, 8), item(c.top)) << c.keys;
    }
}

TEST(menus, list_start_position_follows_nwhite) {
    struct Case {
        int nwhite, top;
    };
    // page 12: nwhite within the first page starts at 0; near the end the last page; else nwhite-1.
    const Case cases[] = {{12, 0}, {13, 12}, {19, 18}, {25, 18}, {30, 18}};
    for (const Case &c : cases) {
        const MenuRun r = list30("Enter", c.nwhite, std::vector<char>(30, 1));
        EXPECT_EQ(r.nkey, c.nwhite - 1) << c.nwhite;
        EXPECT_EQ(cells_text(10, 5, 8), item(c.top)) << c.nwhite;
    }
}

TEST(menus, skip_rule_scrolls_to_the_label_it_takes) {
    std::vector<char> st(30, 1);
    for (int i = 12; i <= 20; ++i)
        st[i] = 0;
    MenuRun r = list30("Down Down Down Down Down Down Down Down Down Down Down Down Enter", 1, st);
    EXPECT_EQ(r.nkey, 21);
    EXPECT_EQ(cells_text(10, 5, 8), item(10));
    EXPECT_EQ(cells_text(10, 16, 8), item(21));
    EXPECT_TRUE(attrs_are(10, 16, 8, HIGH));
    EXPECT_TRUE(attrs_are(10, 7, 8, DISABLED)); // label 12
    // Backward from 21 over the disabled run lands on 11, which becomes the top label.
    r = list30("Up Enter", 22, st);
    EXPECT_EQ(r.nkey, 11);
    EXPECT_EQ(cells_text(10, 5, 8), item(11));
}

TEST(menus, grid_moves_between_columns) {
    // 7 labels of 4 in columns 20..34 (15 / 5 = 3 grid columns) of 3 rows: no scrolling.
    const std::string labels = "aaaabbbbccccddddeeeeffffgggg";
    const std::vector<char> st(7, 1);
    struct Case {
        const char *keys;
        int nwhite, ret, nkey;
    };
    const Case cases[] = {
        {"Right Enter", 3, KEY_ENTER, 5},
        {"Right Right Enter", 3, KEY_ENTER, 6}, // the short last column: its last label
        {"Right Right Right", 3, KEY_RIGHT, 6},
        {"Right Right Left Enter", 3, KEY_ENTER, 3},
        {"Left", 2, KEY_LEFT, 1},
        {"Up Enter", 4, KEY_ENTER, 5},   // wraps in the column
        {"Up Enter", 7, KEY_ENTER, 6},   // last drawn column holds one label
        {"Down Enter", 7, KEY_ENTER, 6}, // the last label: nothing to scroll
        {"Down Down Down Enter", 1, KEY_ENTER, 2},
        {"End Enter", 1, KEY_ENTER, 6},
    };
    for (const Case &c : cases) {
        start(c.keys);
        std::string kw;
        int nkey = -1;
        EXPECT_EQ(menu(kw, {{labels, 7, 4, st.data()}, 20, 3, 34, 5, COLORS}, c.nwhite, nkey),
                  c.ret)
            << c.keys << " from " << c.nwhite;
        EXPECT_EQ(nkey, c.nkey) << c.keys << " from " << c.nwhite;
        EXPECT_EQ(kw, labels.substr(static_cast<std::size_t>(nkey) * 4, 4));
    }
    EXPECT_EQ(cells_text(20, 3, 15), "aaaa dddd gggg ");
    EXPECT_EQ(cells_text(20, 5, 15), "cccc ffff      ");
}

TEST(menus, grid_scrolls_by_columns) {
    // 10 labels in 3 x 3 cells: Right in the last column scrolls, but not past 10 - 9.
    const std::string labels = "aaaabbbbccccddddeeeeffffgggghhhhiiiijjjj";
    const std::vector<char> st(10, 1);
    start("Right Right Right Right");
    std::string kw;
    int nkey = -1;
    EXPECT_EQ(menu(kw, {{labels, 10, 4, st.data()}, 20, 3, 34, 5, COLORS}, 1, nkey), KEY_RIGHT);
    EXPECT_EQ(nkey, 7);
    EXPECT_EQ(kw, "hhhh");
    EXPECT_EQ(cells_text(20, 3, 15), "bbbb eeee hhhh ");
    EXPECT_EQ(cells_text(20, 5, 15), "dddd gggg jjjj ");
    // Left in the first column scrolls back to the start before it leaves the menu.
    start("Right Right Right Left Left Left Left");
    EXPECT_EQ(menu(kw, {{labels, 10, 4, st.data()}, 20, 3, 34, 5, COLORS}, 1, nkey), KEY_LEFT);
    EXPECT_EQ(nkey, 0);
    EXPECT_EQ(cells_text(20, 3, 4), "aaaa");
}

TEST(menus, enter_and_f3_wait_on_a_disabled_label_esc_restores_its_colours) {
    const std::vector<char> st = {0, 0, 0};
    start("Enter F3 Esc");
    std::string kw;
    int nkey = -1;
    EXPECT_EQ(menu(kw, {{items(3), 3, 8, st.data()}, 10, 5, 18, 7, COLORS}, 2, nkey), KEY_ESC);
    EXPECT_EQ(nkey, 1);
    EXPECT_TRUE(attrs_are(10, 6, 8, DISABLED));
}

TEST(menus, puldown_lines) {
    struct Case {
        const char *label;
        const char *text;
    };
    const Case cases[] = {
        {"   File   ",
         " Load: Property  Protein  3D-Structure  View Result  Save protein  Commander"},
        {" Options  ",
         "Parameters and functions of calculation. Display:Structure Names Activities"},
        {"Prepr data", "Select sites, protein groups for analysis. Edit: Sequence Activity Name"},
        {"  Analysis",
         " Search Modulating, Functional center  Profiles   Motifs search View  Save"},
        {"View 3D-st", " Veiw 3D-structure and spatial sites of protein"},
        {"   Help   ", " This is a short description on system Tessarin"},
        {"  Quit    ", " This is exit from the program"},
    };
    for (const Case &c : cases) {
        start("");
        EXPECT_EQ(puldown(c.label), 0);
        const std::string t = c.text;
        EXPECT_EQ(row_text(25), t + std::string(80 - t.size(), ' ')) << c.label;
        EXPECT_TRUE(attrs_are(1, 25, 80, 0x70)) << c.label;
    }
}

TEST(menus, printdown_lines) {
    // Expected rows written from the column rules: key colour 0x74, text colour 0x70, blanks 0xFF.
    std::string row1(80, ' ');
    std::string a1(80, 'b');
    auto put = [](std::string &row, std::string &at, int col, const std::string &text, char kind) {
        row.replace(static_cast<std::size_t>(col - 1), text.size(), text);
        at.replace(static_cast<std::size_t>(col - 1), text.size(), std::string(text.size(), kind));
    };
    put(row1, a1, 6, "F1", 'k');
    put(row1, a1, 8, "-Help", 't');
    put(row1, a1, 16, "\x18\x19", 'k');
    put(row1, a1, 19, "-><-", 'k');
    put(row1, a1, 23, "-Choose", 't');
    put(row1, a1, 33, "<\xC4\xD9", 'k');
    std::string row2 = row1, a2 = a1;
    put(row1, a1, 36, "-Select", 't');
    put(row2, a2, 36, "-Put to factor set ", 't');
    put(row2, a2, 56, "F3", 'k');
    put(row2, a2, 58, "-View details, graph  ", 't');
    auto check = [](const std::string &row, const std::string &at) {
        EXPECT_EQ(row_text(25), row);
        for (int c = 1; c <= 80; ++c) {
            const char kind = at[static_cast<std::size_t>(c - 1)];
            EXPECT_EQ(attr_at(c, 25), kind == 'k' ? 0x74 : kind == 't' ? 0x70 : 0xFF) << c;
        }
    };
    start("");
    printdown001();
    check(row1, a1);
    printdown002();
    check(row2, a2);
    // Other labels: numbered ones get the second line, the rest the first.
    puldown("  12 R=0.93");
    check(row2, a2);
    puldown("Protein   ");
    check(row1, a1);
    puldown("          ");
    check(row1, a1);
}

// A label is a numbered stored-result label only when it starts with a number: a word that
// begins with a digit, such as the File menu's "3D-structure", keeps the plain hint line, while
// the stored-result items as the result list builds them keep the F3 line.
TEST(menus, puldown_numbered_labels_start_with_a_number) {
    const std::string hint1 = "F1-Help   \x18\x19 -><--Choose   <\xC4\xD9-Select";
    auto line_is_002 = [](std::string_view label) {
        start("");
        puldown(label);
        return row_text(25).substr(35, 18) == "-Put to factor set";
    };
    res_1 res;
    res.st = {12.345, 0.5, 3.0};
    res.sign = {0.98765, 0.5, 0.25};
    res.r_numfact = {3, 1, 2};
    res.r_numfr = {2, 1, 4};
    res.r_fr1.assign(24, 7);
    res.r_fr2.assign(24, 9);
    struct Case {
        std::string label;
        bool numbered;
    };
    std::vector<Case> cases = {
        {" 3D-structure ", false}, {"3D-struct ", false}, {"  1D ", false}, {"12abc", false},
        {"Protein   ", false},     {"          ", false}, {"  12 R=0.93", true}, {"  7", true},
        {"0.5", true},             {"42-", true},
    };
    for (int n_stat : {1, 2, 3, 30, 50}) {
        res.n_stat = n_stat;
        cases.push_back({m_anal_item(res, 0), true});
        cases.push_back({m_anal_item(res, 2), true});
    }
    for (const Case &c : cases) EXPECT_EQ(line_is_002(c.label), c.numbered) << '"' << c.label << '"';
    start("");
    puldown(" 3D-structure ");
    EXPECT_EQ(row_text(25).substr(5, 37), hint1);
}

namespace {

// menu_v1 over five labels with a separator and a disabled one, labels at columns 10..17, rows
// 5..9, frame in red (4) on the normal background.
const std::string V1 = "Load    --------Save    Print   Quit    ";
const std::vector<char> V1_ST = {1, 2, 1, 0, 1};

MenuRun v1(const std::string &keys, int nwhite, const std::vector<char> &st = V1_ST) {
    start(keys);
    MenuRun r{0, -1, ""};
    r.ret = menu_v1(r.keyword, {{V1, 5, 8, st.data()}, 10, 5, COLORS, 4}, nwhite, r.nkey);
    return r;
}

} // namespace

TEST(menus, menu_v1_draws_frame_separator_and_colours) {
    const MenuRun r = v1("Esc", 1);
    EXPECT_EQ(r.ret, KEY_ESC);
    EXPECT_EQ(char_at(9, 4), 218);
    EXPECT_EQ(char_at(18, 4), 191);
    EXPECT_EQ(char_at(9, 10), 192);
    EXPECT_EQ(char_at(18, 10), 217);
    EXPECT_EQ(cells_text(10, 4, 8), std::string(8, '\xC4'));
    EXPECT_EQ(char_at(9, 5), 179);
    EXPECT_EQ(char_at(18, 9), 179);
    EXPECT_EQ(char_at(9, 6), 195);
    EXPECT_EQ(char_at(18, 6), 180);
    EXPECT_EQ(cells_text(10, 6, 8), std::string(8, '\xC4'));
    EXPECT_TRUE(attrs_are(9, 6, 10, 0x74));
    EXPECT_TRUE(attrs_are(9, 4, 10, 0x74));
    EXPECT_EQ(cells_text(10, 5, 8), "Load    ");
    EXPECT_EQ(cells_text(10, 9, 8), "Quit    ");
    EXPECT_TRUE(attrs_are(10, 5, 8, NORMAL));
    EXPECT_TRUE(attrs_are(10, 8, 8, DISABLED));
}

TEST(menus, menu_v1_keys) {
    struct Case {
        const char *keys;
        int nwhite, ret, nkey;
    };
    const Case cases[] = {
        {"Up Enter", 1, KEY_ENTER, 0},        // no wrap at the top
        {"Down Enter", 5, KEY_ENTER, 4},      // nor at the bottom
        {"Down Enter", 1, KEY_ENTER, 2},      // over the separator
        {"Down Down Enter", 1, KEY_ENTER, 4}, // over the disabled label
        {"Up Enter", 5, KEY_ENTER, 2},
        {"Up Up Enter", 5, KEY_ENTER, 0},
        {"End Enter", 1, KEY_ENTER, 4},
        {"PgDn Home Enter", 1, KEY_ENTER, 0},
        {"PgUp Enter", 5, KEY_ENTER, 0},
        {"Enter", 2, KEY_ENTER, 2}, // nwhite on the separator moves on
        {"Enter", 4, KEY_ENTER, 4},
        {"Enter", 9, KEY_ENTER, 4}, // above k1: taken as k1
        {"Right", 3, KEY_RIGHT, 2},
        {"Left", 5, KEY_LEFT, 4},
        {"x F1", 3, KEY_F1, 2},
        {"Down Esc", 1, KEY_ESC, 2},
    };
    const std::string names[] = {"Load    ", "", "Save    ", "Print   ", "Quit    "};
    for (const Case &c : cases) {
        const MenuRun r = v1(c.keys, c.nwhite);
        EXPECT_EQ(r.ret, c.ret) << c.keys << " from " << c.nwhite;
        EXPECT_EQ(r.nkey, c.nkey) << c.keys << " from " << c.nwhite;
        if (c.ret == KEY_ENTER || c.ret == KEY_LEFT || c.ret == KEY_RIGHT) {
            EXPECT_EQ(r.keyword, names[c.nkey]) << c.keys;
        }
    }
}

TEST(menus, menu_v1_enter_on_separator_or_disabled_does_nothing) {
    const std::vector<char> st = {2, 0, 2, 0, 0};
    const MenuRun r = v1("Enter Down Enter Esc", 1, st);
    EXPECT_EQ(r.ret, KEY_ESC);
    EXPECT_EQ(r.nkey, 1);
}

TEST(menus, menu_v1_draw_only_modes) {
    start("");
    std::string kw;
    int nkey = 7;
    EXPECT_EQ(menu_v1(kw, {{V1, 5, 8, V1_ST.data()}, 10, 5, COLORS, 4}, 0, nkey), 0);
    EXPECT_EQ(nkey, 0);
    EXPECT_TRUE(attrs_are(10, 5, 8, NORMAL));
    nkey = 7;
    EXPECT_EQ(menu_v1(kw, {{V1, 5, 8, V1_ST.data()}, 10, 5, COLORS, 4}, -3, nkey), 0);
    EXPECT_EQ(nkey, 0);
    EXPECT_TRUE(attrs_are(10, 7, 8, HIGH));
    EXPECT_TRUE(attrs_are(10, 5, 8, NORMAL));
}

// A click on a label chooses it as Enter would after moving there; a click elsewhere, between
// labels or on a disabled label does nothing, and keys still work after it.
TEST(menus, clicks_choose_labels_of_the_bar_lists_and_pull_downs) {
    struct Case {
        const char *keys;
        int ret, nkey;
    };
    // The bar: labels of 10 at columns 2, 13, 24, ...; Analysis is label 3 at 35..44.
    const Case bar_cases[] = {
        {"click:35,1", KEY_ENTER, 3},
        {"click:77,1", KEY_ENTER, 6},
        {"click:12,1 click:40,2 click:2,1", KEY_ENTER, 0}, // the gap, then a row below
        {"click:1,1 Right Enter", KEY_ENTER, 1},
    };
    for (const Case &c : bar_cases) {
        const MenuRun r = bar(c.keys, 1);
        EXPECT_EQ(r.ret, c.ret) << c.keys;
        EXPECT_EQ(r.nkey, c.nkey) << c.keys;
        EXPECT_EQ(r.keyword, BAR.substr(static_cast<std::size_t>(c.nkey) * 10, 10)) << c.keys;
    }
    std::vector<char> st(7, 1);
    st[3] = 0;
    const MenuRun off = bar("click:35,1 Esc", 1, st);
    EXPECT_EQ(off.ret, KEY_ESC);
    EXPECT_EQ(off.nkey, 0);

    // A list scrolled by the wheel: rows 5..16 show labels key0..key0+11.
    const Case list_cases[] = {
        {"click:10,7", KEY_ENTER, 2},
        {"click:17,16", KEY_ENTER, 11},
        {"click:18,7 click:10,17 click:10,5", KEY_ENTER, 0},
        // Twelve notches down put label 12 at the bottom row; the top row is then label 1.
        {"wheel:down wheel:down wheel:down wheel:down wheel:down wheel:down wheel:down "
         "wheel:down wheel:down wheel:down wheel:down wheel:down click:10,5",
         KEY_ENTER, 1},
        {"wheel:down wheel:up Enter", KEY_ENTER, 0},
    };
    for (const Case &c : list_cases) {
        const MenuRun r = list30(c.keys);
        EXPECT_EQ(r.ret, c.ret) << c.keys;
        EXPECT_EQ(r.nkey, c.nkey) << c.keys;
        EXPECT_EQ(r.keyword, item(c.nkey)) << c.keys;
    }

    // The pull-down: rows 5..9; the separator (row 6) and the disabled label (row 8) are not
    // chosen.
    const Case v1_cases[] = {
        {"click:10,7", KEY_ENTER, 2},
        {"click:17,9", KEY_ENTER, 4},
        {"click:12,6 click:12,8 click:9,7 click:12,10 Enter", KEY_ENTER, 0},
    };
    const std::string names[] = {"Load    ", "", "Save    ", "Print   ", "Quit    "};
    for (const Case &c : v1_cases) {
        const MenuRun r = v1(c.keys, 1);
        EXPECT_EQ(r.ret, c.ret) << c.keys;
        EXPECT_EQ(r.nkey, c.nkey) << c.keys;
        EXPECT_EQ(r.keyword, names[c.nkey]) << c.keys;
    }
    // The label chosen by a click is drawn highlighted, the one left is not.
    v1("click:10,7", 1);
    EXPECT_TRUE(attrs_are(10, 7, 8, HIGH));
    EXPECT_TRUE(attrs_are(10, 5, 8, NORMAL));
}
