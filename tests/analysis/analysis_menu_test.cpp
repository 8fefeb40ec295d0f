// Tests of the Analysis menu through the headless front end: the pull-down (labels, separators,
// the result commands' enable rule, the highlight after a command), the factor editor at its three
// levels (items, states, toggling codes, refusals), the group check of the discriminant analysis,
// the refusals of the submenus, the ".MAT" choice, " Automatic" and " Hand" for the word analyses
// and the detail runner. Screens are read from dump: items written while a menu waits.
#include "analysis/analysis_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/result_store.h"
#include "data/structure.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "support/menu_test_support.h"
#include "support/screen_assert.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

namespace fs = std::filesystem;

namespace {

using namespace menu_support;

const int COLOR[6] = {0, 7, 15, 0, 8, 7};
constexpr int NORMAL = 0x70, HIGH = 0x0F, DISABLED = 0x78;

factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// The data set of the menus: four proteins of 3 residues in groups 1, 1, 2, 2, two scales (the
// second with a name of 70 characters), fragment 1 marked over columns 1-3.
struct menu_set : ::testing::Test, data_set_names, screen_dumps {
    scratch d{"tessarin-men"};
    menu_set() {
        dir = d.path();
        nam_fun.assign(NAM_FUN_SIZE, 0);
        action = {1, 2, 3, 4, 0};
        vect = action;
        flag = 1;
        motifs.assign(MOTIFS_SIZE, 0);
        num_motif.assign(NUM_MOTIF_SIZE, 0);
    }
    const std::string long_name = std::string(50, 'L') + "0123456789ABCDEFGHIJ";

    void SetUp() override {
        // Also called again by table tests: everything back to its fresh state.
        v1 = redtxt1{};
        m = markbl{};
        ppt = proper{};
        sd = seq_dat{};
        clc = calc{};
        res = res_1{};
        ali.clear();
        names.clear();
        fun_vect.clear();
        num = 0;
        flag = 1;
        def_nam_fun(nam_fun.data(), fun_no_p);
        const std::vector<std::string> rows = {"AAA", "AAC", "AAA", "CAC"};
        for (const auto& r : rows) {
            ali.insert(ali.end(), r.begin(), r.end());
            ali.push_back('\n');
        }
        ali.push_back(0);
        v1.nstrf = 4;
        v1.colf = 4;
        for (int p = 0; p < 4; ++p) {
            std::string n = "prot" + std::to_string(p + 1);
            n.resize(8, '\0');
            names.insert(names.end(), n.begin(), n.end());
            m.marklin[p] = p < 2 ? 1 : 2;
        }
        sd.colf = 8;
        sd.size = 32;
        ppt.nsprt = 2;
        ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
        const std::string n0 = "Hydropathy\n";
        std::copy(n0.begin(), n0.end(), ppt.nprt.begin());
        std::copy(long_name.begin(), long_name.end(), ppt.nprt.begin() + SCALE_NAME_SIZE);
        ppt.vprt.assign(40, 1.0);
        mark(0, 1, 3);
        clc.min_fr = 2;
        clc.max_fr = 3;
        alloc_res1(res, clc);
        path_prog = path_res = path_ali = d.path();
    }
    void TearDown() override { free_3d_str(); }

    void mark(int slot, int c1, int c2, int on = 1) {
        m.markcol1[slot] = c1;
        m.markcol2[slot] = c2;
        m.cmcolm[slot] = on;
        if (m.nmcol < slot + 1) m.nmcol = slot + 1;
    }
    void list(const std::vector<factor_code>& codes) {
        fun_vect = codes;
        num = static_cast<unsigned>(codes.size());
        flag = 1;
    }
    void start(const std::string& script) { start_menu_script(script); }

    int editor() { return m_anal_f(ds); }
    int pulldown() { return men_analysis(ds); }
    int struct_act() { return m_anal_mod(ds); }
    int func_center() { return m_anal_func(ds); }
    int detail(int n_stat) { return proc_anal_mod(ds, n_stat); }

};
using analysis_menu = menu_set;

} // namespace

TEST(analysis_menu_groups, discriminant_group_check) {
    struct tcase {
        std::vector<int> groups;
        int status;
        const char* msg;
    } cases[] = {
        {{1, 1, 2}, 1, "Number group >= number items"}, // g = 2, n = 3: n must exceed g + 1
        {{1, 1, 2, 2}, 0, ""},
        {{2, 0, 1, 2, 1}, 0, ""},
        {{1, 1, 1, 2, 0, 0}, 1, "Number observations\n\r in group 2 < number groups"},
        {{1, 1, 2, 2, 3, 3, 3}, 1, "Number observations\n\r in group 1 < number groups"},
        {{0, 0, 0, 0}, 1, "Number group < 2 "},
        {{3, 3, 3, 3}, 1, "Number group < 2 "},
        {{}, 1, "Number group < 2 "},
    };
    for (const auto& c : cases) {
        markbl m;
        for (std::size_t i = 0; i < c.groups.size(); ++i)
            m.marklin[i] = c.groups[i];
        m.marklin[c.groups.size()] = 5; // beyond nstrf: not looked at
        std::string msg;
        EXPECT_EQ(anal_group_check(m, static_cast<int>(c.groups.size()), msg), c.status)
            << ::testing::PrintToString(c.groups);
        EXPECT_EQ(msg, c.msg) << ::testing::PrintToString(c.groups);
    }
}

TEST_F(analysis_menu, fragment_list_items_states_and_colours) {
    mark(1, 5, 6, 0); // not switched on
    mark(2, 12, 10);  // reversed
    mark(3, 20, 25);
    list({code(3, 0, 0)});
    start(dump(0) + "Esc");
    EXPECT_EQ(editor(), 0);
    const auto s = screen(0);
    EXPECT_EQ(s[5].substr(35, 37), padded("Fragmen  1 pos.   1 -   3      Off", 37));
    EXPECT_EQ(s[6].substr(35, 37), padded("Fragmen  2 pos.   undefind  ", 37));
    EXPECT_EQ(s[7].substr(35, 37), padded("Fragmen  3 pos.   undefind  ", 37));
    EXPECT_EQ(s[8].substr(35, 37), padded("Fragmen  4 pos.  20 -  25      On ", 37));
    EXPECT_EQ(s[9].substr(35, 38), std::string(38, ' ')); // rows to 15 cleared
    EXPECT_EQ(static_cast<unsigned char>(s[4][34]), 218); // frame one cell outside
    EXPECT_EQ(static_cast<unsigned char>(s[16][73]), 217);
    EXPECT_EQ(attr(0, 36, 5), HIGH);
    EXPECT_EQ(attr(0, 36, 6), DISABLED);
    EXPECT_EQ(attr(0, 36, 8), NORMAL);
    EXPECT_EQ(attr(0, 35, 5), 0x70); // the frame, black on grey
}

TEST_F(analysis_menu, function_level_toggles_a_property_free_code_in_place) {
    const factor_code a = code(0, 0, 0), b = code(0, 10, 50), c = code(3, 0, 0);
    mark(3, 20, 25);
    list({a, b, c});
    // Enter opens fragment 1's functions; End goes to "Empty function 1" (the last switched-on
    // function, 10), Enter removes its code, Enter appends it again at the end of the list.
    start("Enter" + dump(0) + "End Enter" + dump(1) + "Enter" + dump(2) + "Esc Esc");
    EXPECT_EQ(editor(), 0);
    EXPECT_EQ(fun_vect, (std::vector<factor_code>{a, c, b}));
    EXPECT_EQ(num, 3u);
    const auto s = screen(0);
    // Title centred between 28 and 71 on row 7: 25 characters from column 37.
    EXPECT_EQ(s[7].substr(36, 25), "Fragment  1 pos   1-    3");
    EXPECT_EQ(attr(0, 37, 7), 0x1F);
    auto item = [&](int fun, const char* state) {
        std::string name(reinterpret_cast<const char*>(&nam_fun[fun * 37]));
        return padded(padded(name, 37) + state, 43);
    };
    EXPECT_EQ(s[8].substr(27, 43), item(0, "On "));
    EXPECT_EQ(s[9].substr(27, 43), item(1, "Off"));
    EXPECT_EQ(s[18].substr(27, 43), item(10, "On "));
    EXPECT_EQ(s[19].substr(27, 44), std::string(44, ' '));
    EXPECT_EQ(screen(1)[18].substr(27, 43), item(10, "Off"));
    EXPECT_EQ(screen(2)[18].substr(27, 43), item(10, "On "));
    // The fragment list comes back with fragment 1 "On ".
    EXPECT_EQ(row_text(5).substr(35, 37), padded("Fragmen  1 pos.   1 -   3      On ", 37));
}

TEST_F(analysis_menu, property_level_items_and_toggles) {
    list({});
    // Fragment 1, function 0 ("Average for a fragment"), then scale 1 and scale 2 switched on.
    start("Enter Enter" + dump(0) + "Enter Down Enter" + dump(1) + "Up Enter Esc" + dump(2) +
          "Esc Esc");
    EXPECT_EQ(editor(), 0);
    EXPECT_EQ(fun_vect, (std::vector<factor_code>{code(0, 0, 1)}));
    const auto s = screen(0);
    // Title: the 37-character name centred between 15 and 75 on row 9, from column 27.
    const std::string title = padded("Average for a fragment", 37);
    EXPECT_EQ(s[9].substr(26, 37), title);
    EXPECT_EQ(s[10].substr(14, 60), padded("Hydropathy", 54) + "Off   ");
    EXPECT_EQ(s[11].substr(14, 60), long_name.substr(0, 54) + "Off   ");
    EXPECT_EQ(s[12].substr(14, 61), std::string(61, ' '));
    EXPECT_EQ(screen(1)[10].substr(14, 60), padded("Hydropathy", 54) + "On    ");
    EXPECT_EQ(screen(1)[11].substr(14, 60), long_name.substr(0, 54) + "On    ");
    // After scale 1 is switched off again, the function list shows function 0 still "On ".
    EXPECT_EQ(screen(2)[8].substr(27 + 37, 3), "On ");
}

TEST_F(analysis_menu, merge_mode_goes_straight_to_the_functions_of_fragment_1) {
    mark(1, 5, 6);
    clc.flag_fragm = 0;
    list({});
    start(dump(0) + "End Enter Esc");
    EXPECT_EQ(editor(), 0);
    EXPECT_EQ(screen(0)[7].substr(28 + (44 - 15) / 2 - 1, 15), "Merge fragments");
    EXPECT_EQ(fun_vect, (std::vector<factor_code>{code(0, 10, 50)}));
}

TEST_F(analysis_menu, editor_refusals) {
    struct tcase {
        const char* what;
        void (*setup)(menu_set&);
        int level; // 0 fragments, 1 functions, 2 properties
        const char* msg;
    } cases[] = {
        {"one empty slot", [](menu_set& s) { s.m.cmcolm[0] = 0; }, 0,
         "The fragment was not defind"},
        {"several empty slots",
         [](menu_set& s) {
             s.m.cmcolm[0] = 0;
             s.m.nmcol = 3;
         },
         0, "The fragment was not defind"},
        {"no factor list", [](menu_set& s) { s.flag = 0; }, 0,
         "The functions or property was not defind"},
        {"merge without fragment 1",
         [](menu_set& s) {
             s.clc.flag_fragm = 0;
             s.m.cmcolm[0] = 0;
             s.mark(1, 2, 3);
         },
         0, "The fragments 1 was not defind"},
        // Merge mode never shows the fragment list: with no slot usable it names fragment 1.
        {"merge, every slot empty",
         [](menu_set& s) {
             s.clc.flag_fragm = 0;
             s.m.cmcolm[0] = 0;
             s.m.nmcol = 3;
         },
         0, "The fragments 1 was not defind"},
        {"merge, fragment 1 reversed",
         [](menu_set& s) {
             s.clc.flag_fragm = 0;
             s.mark(0, 3, 1);
         },
         0, "The fragments 1 was not defind"},
        // The missing list is named before the empty slots of a list that would offer nothing.
        {"several empty slots, no factor list",
         [](menu_set& s) {
             s.m.cmcolm[0] = 0;
             s.m.nmcol = 3;
             s.flag = 0;
         },
         0, "The functions or property was not defind"},
        {"functions: no list", [](menu_set& s) { s.flag = 0; }, 1,
         "  Undefind function or fragments."},
        {"no function on",
         [](menu_set& s) {
             for (auto& f : s.clc.flag_fun)
                 f = 0;
         },
         1, "  Undefind functions."},
        {"no scale", [](menu_set& s) { s.ppt.nsprt = 0; }, 2, "  Undefind property."},
    };
    for (const auto& c : cases) {
        SetUp();
        list({code(0, 10, 50)});
        c.setup(*this);
        start(dump(0) + "Enter");
        int r = -99;
        if (c.level == 0)
            r = editor();
        else if (c.level == 1)
            r = m_anal_f_f(ds, 0);
        else
            r = m_anal_f_f_p(ppt, nam_fun.data(), fun_vect, num, 0, 0, COLOR);
        EXPECT_EQ(r, 0) << c.what;
        EXPECT_TRUE(shows(0, c.msg)) << c.what;
        EXPECT_EQ(fun_vect, (std::vector<factor_code>{code(0, 10, 50)})) << c.what;
    }
}

TEST_F(analysis_menu, pulldown_labels_separators_and_result_commands) {
    // A code for a slot that is not marked is pruned on entry.
    list({code(0, 0, 0), code(5, 0, 0)});
    start(dump(0) + "Left");
    EXPECT_EQ(pulldown(), KEY_LEFT);
    EXPECT_EQ(fun_vect, (std::vector<factor_code>{code(0, 0, 0)}));
    const auto s = screen(0);
    const char* labels[] = {
        "Factors definition", nullptr,           "Structure-activity", "Functional center",
        "Motifs search    ",  nullptr,           "Profile analysis",   nullptr,
        "Save last result",   "View last result"};
    for (int i = 0; i < 10; ++i) {
        if (labels[i])
            EXPECT_EQ(s[3 + i].substr(36, 29), padded(labels[i], 29)) << i;
        else
            EXPECT_EQ(s[3 + i].substr(35, 31), "\xC3" + std::string(29, '\xC4') + "\xB4") << i;
    }
    EXPECT_EQ(attr(0, 37, 3), HIGH);
    EXPECT_EQ(attr(0, 37, 5), NORMAL);
    EXPECT_EQ(attr(0, 37, 11), DISABLED); // the store is empty
    EXPECT_EQ(attr(0, 37, 12), DISABLED);

    int fr1[1] = {1}, fr2[1] = {3};
    factor_code f[1] = {code(0, 11, 0)};
    put_res1(res, clc, res_entry{2.0, 0.0, fr1, fr2, 1, f, 1}, 2);
    start("End" + dump(1) + "Right");
    EXPECT_EQ(pulldown(), KEY_RIGHT);
    EXPECT_EQ(attr(1, 37, 11), NORMAL);
    EXPECT_EQ(attr(1, 37, 12), HIGH);
}

TEST_F(analysis_menu, pulldown_highlight_after_commands_and_help) {
    list({code(0, 0, 0)});
    // "Factors definition" (its fragment list left with Esc): the highlight moves to the slot
    // after it, past the separator to "Structure-activity". "Motifs search" (its matrix chooser
    // left with Esc): to "Profile analysis". F1 on "Functional center": help 910, the highlight
    // stays there.
    start("Enter Esc" + dump(0) + "Down Down Enter Esc" + dump(1) + "Up Up F1" + dump(2) + "Esc");
    EXPECT_EQ(pulldown(), 0);
    EXPECT_EQ(attr(0, 37, 5), HIGH);
    EXPECT_EQ(attr(1, 37, 9), HIGH);
    EXPECT_EQ(attr(2, 37, 6), HIGH);
    ASSERT_EQ(headless_commands().size(), 1u);
    EXPECT_NE(headless_commands()[0].find("tessarin-help 910"), std::string::npos);
    EXPECT_EQ(fs::current_path(), d.dir);
}

TEST_F(analysis_menu, factor_analysis_refusals) {
    struct tcase {
        const char* what;
        std::vector<factor_code> codes;
        std::vector<int> groups;
        std::string keys; // to the item and past the message
        int detail;       // 0: the submenu; else the detail runner with this code
        const char* msg;
    } cases[] = {
        {"regression, empty list",
         {},
         {1, 1, 2, 2},
         "Enter",
         0,
         "The function or property was not defind"},
        {"regression, site factor",
         {code(0, 12, 0)},
         {1, 1, 2, 2},
         "Enter",
         0,
         "The 3-struct protein was not defind"},
        {"discriminant, groups",
         {code(0, 0, 0)},
         {1, 1, 2, 0},
         "Down Enter",
         0,
         "Number group >= number items"},
        {"discriminant, empty list",
         {},
         {1, 1, 2, 2},
         "Down Enter",
         0,
         "The function or property was not defind"},
        {"discriminant, site factor",
         {code(0, 12, 0)},
         {1, 1, 2, 2, 1, 2},
         "Down Enter",
         0,
         "The 3-struct protein was not defind"},
        {"detail regression, site factor",
         {code(0, 12, 0)},
         {1, 1, 2, 2},
         "",
         1,
         "The 3D-struct protein was not defind"},
        {"detail discriminant, groups",
         {code(0, 0, 0)},
         {1, 1, 1, 2},
         "",
         50,
         "Number observations"},
        {"detail discriminant, site factor",
         {code(0, 12, 0)},
         {1, 1, 2, 2, 1, 2},
         "",
         50,
         "The 3-struct protein was not defind"},
    };
    for (const auto& c : cases) {
        SetUp();
        list(c.codes);
        v1.nstrf = static_cast<int>(c.groups.size());
        for (std::size_t i = 0; i < c.groups.size(); ++i)
            m.marklin[i] = c.groups[i];
        res.n_stat = 7;
        start(c.keys + dump(0) + "Enter");
        EXPECT_EQ(c.detail ? detail(c.detail) : struct_act(), 0) << c.what;
        EXPECT_TRUE(shows(0, c.msg)) << c.what;
        EXPECT_EQ(res.n_stat, 7) << c.what;
    }
    start("");
    EXPECT_EQ(detail(30), 0); // motif results: nothing to do
}

TEST_F(analysis_menu, word_analysis_refusals_keep_the_fragments_setting) {
    write_matrix(d.dir / "BAD.MAT", 20);
    // A listed name that cannot be opened: a link to a file that does not exist.
    fs::create_symlink(d.dir / "NO-SUCH-FILE", d.dir / "AGONE.MAT");
    struct tcase {
        const char* what;
        bool slot0;
        const char* keys; // after the submenu item, up to the message (if any)
        const char* msg;  // nullptr: no message
    } cases[] = {
        {"fragment 1 not marked", false, "", "The fragments 1 was not defind"},
        {"chooser left", true, "Esc", nullptr},
        {"a matrix of 20 x 20", true, "End Enter", "Uncorrect matrix property"},
        {"a matrix that cannot be opened", true, "End Up Enter", "File AGONE.MAT"},
    };
    for (const auto& c : cases) {
        SetUp();
        if (!c.slot0) m.cmcolm[0] = 0;
        clc.flag_fragm = 1;
        start(std::string("Down Down Enter ") + c.keys + (c.msg ? dump(0) + "Enter" : ""));
        EXPECT_EQ(struct_act(), 0) << c.what;
        EXPECT_EQ(clc.flag_fragm, 1) << c.what;
        if (c.msg) {
            EXPECT_TRUE(shows(0, c.msg)) << c.what;
        }
    }
    EXPECT_TRUE(shows(0, "It cannot be opened or read")); // the last case's box
}

TEST_F(analysis_menu, cross_groups_automatic_fills_the_store_in_increasing_order) {
    write_matrix(d.dir / "ID.MAT", 21);
    clc.flag_fragm = 1;
    res.r_numst = 0;
    // Item 3, the chooser (the only file is the last entry), " Automatic".
    start("Down Down Enter End Enter" + dump(0) + "Enter");
    EXPECT_EQ(struct_act(), 0);
    EXPECT_TRUE(shows(0, "Your choice ?"));
    EXPECT_EQ(clc.flag_fragm, 1);
    EXPECT_EQ(res.n_stat, 2);
    // Placements 1-2 (S 4), 2-3 (S 4), 1-3 (S 2): see the word analysis tests.
    ASSERT_EQ(res.r_numst, 3);
    EXPECT_EQ(res.st[0], 2.0);
    EXPECT_EQ(res.r_fr1[0], 1);
    EXPECT_EQ(res.r_fr2[0], 3);
    EXPECT_EQ(res.st[1], 4.0);
    EXPECT_EQ(res.r_fr2[8], 2);
    EXPECT_EQ(res.st[2], 4.0);
    EXPECT_EQ(res.r_fr1[16], 2);
    EXPECT_EQ(res.r_fact[0], code(0, 11, 0));
    // The wait box is on the screen the menu leaves behind (the caller restores its own).
    EXPECT_NE(find_row("  WAIT !!! "), 0);
}

TEST_F(analysis_menu, regression_automatic_shows_its_progress_in_the_wait_box) {
    list({code(0, 0, 0), code(0, 9, 0)});
    res.r_numst = 0;
    // Item 1, " Automatic".
    start("Enter Enter");
    EXPECT_EQ(struct_act(), 0);
    EXPECT_EQ(res.n_stat, 1);
    // The box keeps its own lines; the line under them ends with every hypothesis done.
    ASSERT_EQ(find_row("  WAIT !!! "), 9);
    EXPECT_EQ(find_row(" Calculation."), 10);
    EXPECT_EQ(find_row("Esc to quit"), 13);
    const std::string n = std::to_string(var_fr_count());
    EXPECT_GT(var_fr_count(), 0u);
    EXPECT_EQ(find_row(" " + n + " of " + n + ", "), 11);
    EXPECT_NE(row_text(11).find(" left"), std::string::npos);
}

TEST_F(analysis_menu, a_search_too_large_for_the_memory_says_what_it_needs_and_goes_on) {
    list({code(0, 0, 0)});
    // 1 factor x 4 proteins take 16 x 4 + 4 + 2 x 14 = 96 bytes; let 50 be all there is.
    factor_matrix_set_limit(50);
    start("Enter Enter" + dump(0) + "Enter");
    EXPECT_EQ(struct_act(), 0); // back in the menu, the data set kept
    factor_matrix_set_limit(0);
    // The box (rows 10 on, text from column 15), its lines broken at blanks.
    const auto s = screen(0);
    EXPECT_EQ(s[9].substr(14, 50), padded(" ERROR ! ", 50));
    EXPECT_EQ(s[10].substr(14, 50), padded(" The factor values of 1 factor x 4 proteins need", 50));
    EXPECT_EQ(s[11].substr(14, 50), padded(" 1 MB; at most 0 MB can be used.", 50));
    EXPECT_EQ(res.r_numst, 0);
}

TEST_F(analysis_menu, conservation_automatic_and_interrupted_run) {
    write_matrix(d.dir / "ID.MAT", 21);
    m.curmlin = 1;
    start("Enter End Enter Enter");
    EXPECT_EQ(func_center(), 0);
    EXPECT_EQ(res.n_stat, 3);
    ASSERT_EQ(res.r_numst, 3);
    EXPECT_EQ(res.st[0], 2.0); // 1-2; then 2-3 and 1-3 with 0, in offer order
    EXPECT_EQ(res.r_fr2[0], 2);
    EXPECT_EQ(res.st[1], 0.0);
    EXPECT_EQ(res.r_fr1[8], 2);
    EXPECT_EQ(res.r_fr1[16], 1);

    // Esc typed during the search and "  YES": a normal end; the store was emptied first.
    start("Enter End Enter Enter ~Esc" + dump(0) + "Enter");
    EXPECT_EQ(func_center(), 0);
    EXPECT_TRUE(shows(0, " Interrupt ?"));
    EXPECT_EQ(res.r_numst, 0);
    EXPECT_EQ(res.n_stat, 3);
}

TEST_F(analysis_menu, hand_shows_every_placement_and_leaves_the_store) {
    write_matrix(d.dir / "ID.MAT", 21);
    int fr1[1] = {5}, fr2[1] = {6};
    factor_code f[1] = {code(0, 0, 0)};
    res.n_stat = 1;
    put_res1(res, clc, res_entry{3.0, 0.9, fr1, fr2, 1, f, 1}, 1);
    // " Hand" (Right, Enter), then the three detail screens, each left with Enter. A dump runs
    // at the search's next look at the keyboard, before the next placement is drawn; the last
    // screen is still there when the run ends.
    start("Down Down Enter End Enter Right Enter Enter" + dump(0) + "Enter" + dump(1) + "Enter");
    EXPECT_EQ(struct_act(), 0);
    EXPECT_EQ(res.r_numst, 1);
    EXPECT_EQ(res.n_stat, 1);
    EXPECT_EQ(screen(0)[3].substr(0, 10), " 1) 1 - 2 ");
    EXPECT_EQ(screen(1)[3].substr(0, 10), " 1) 2 - 3 ");
    EXPECT_EQ(row_text(3).substr(0, 10), " 1) 1 - 3 ");
    EXPECT_EQ(row_text(5).substr(0, 60),
              " Number of proteins pairs with resemblance amino acids:    2");

    // Esc on the first detail screen ends the run as a normal end.
    start("Down Down Enter End Enter Right Enter Esc");
    EXPECT_EQ(struct_act(), 0);
}

TEST_F(analysis_menu, detail_runner_asks_for_the_matrix_again_without_question) {
    write_matrix(d.dir / "ID.MAT", 21);
    clc.min_fr = clc.max_fr = v1.colf; // every window is its whole fragment
    clc.flag_fragm = 1;
    start("End Enter Enter");
    EXPECT_EQ(detail(2), 0);
    EXPECT_EQ(row_text(3).substr(0, 10), " 1) 1 - 3 ");
    EXPECT_NE(find_row(" Cross groups index of variation 0.488117:"), 0);
    EXPECT_EQ(find_row("Your choice ?"), 0);
    EXPECT_EQ(find_row("  WAIT !!! "), 0);
    EXPECT_EQ(clc.flag_fragm, 1);
    EXPECT_EQ(res.r_numst, 0);
}

// Alt+A switches every function of a fragment on at once (property-free functions once, the
// others with every loaded scale), and every scale of a function at its level; pressed when
// all are on already, it switches them all off. Codes of other fragments stay as they were.
TEST_F(analysis_menu, alt_a_switches_all_functions_or_all_properties) {
    const factor_code other = code(3, 1, 0);
    mark(3, 20, 25);
    list({other});
    // Fragment 1's functions: Alt+A (all on), Alt+A again (all off), Alt+A (on) and leave.
    start("Enter Alt+A" + dump(0) + "Alt+A" + dump(1) + "Alt+A Esc Esc");
    EXPECT_EQ(editor(), 0);
    std::vector<factor_code> want = {other};
    for (int f = 0; f < N_FUNCTIONS; ++f) {
        if (!clc.flag_fun[f]) continue;
        bool no_p = false;
        for (int i = 0; i < N_FUN_NO_P; ++i)
            no_p = no_p || fun_no_p[i] == f;
        if (no_p) {
            want.push_back(code(0, f, 50));
        } else {
            want.push_back(code(0, f, 0));
            want.push_back(code(0, f, 1));
        }
    }
    EXPECT_EQ(fun_vect, want);
    EXPECT_EQ(num, static_cast<unsigned>(want.size()));
    for (int row = 8; row <= 18; ++row) {
        EXPECT_EQ(screen(0)[std::size_t(row)].substr(27 + 37, 3), "On ") << row;
        EXPECT_EQ(screen(1)[std::size_t(row)].substr(27 + 37, 3), "Off") << row;
    }

    // The scales of function 0 ("Average for a fragment") of fragment 1.
    list({other});
    start("Enter Enter Alt+A" + dump(2) + "Esc Esc Esc");
    EXPECT_EQ(editor(), 0);
    EXPECT_EQ(fun_vect, (std::vector<factor_code>{other, code(0, 0, 0), code(0, 0, 1)}));
    EXPECT_EQ(screen(2)[10].substr(14 + 54, 6), "On    ");
    EXPECT_EQ(screen(2)[11].substr(14 + 54, 6), "On    ");
    list({other, code(0, 0, 0), code(0, 0, 1)});
    start("Enter Enter Alt+A Esc Esc Esc");
    EXPECT_EQ(editor(), 0);
    EXPECT_EQ(fun_vect, (std::vector<factor_code>{other}));
}
