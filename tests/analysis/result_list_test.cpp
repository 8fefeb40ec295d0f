// The list of the stored results: the report of the stored list against expected files written
// from the layout rules, the list items, the screen position of a window, applying a hypothesis
// to the marks and the factor list, the factor-list rebuilders, and the list window through the
// headless front end.
#include "analysis/result_list.h"
#include "analysis/result_store.h"
#include "formats/result_csv.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/equivalent_models.h"
#include "analysis/cross_validation_screen.h"
#include "analysis/y_randomisation.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "support/menu_test_support.h"
#include "support/screen_assert.h"
#include "ui/keys.h"
#include "analysis_test_support.h"

namespace {

// Two scales, "Hydrophobicity" and "Volume", in 80-character records padded with 0.
proper two_scales() {
    proper ppt;
    ppt.nsprt = 2;
    ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
    std::memcpy(ppt.nprt.data(), "Hydrophobicity\nsecond line", 26);
    std::memcpy(ppt.nprt.data() + SCALE_NAME_SIZE, "Volume", 6);
    ppt.vprt.assign(40, 1.0);
    return ppt;
}

std::vector<uchar> names() {
    std::vector<uchar> nam(NAM_FUN_SIZE);
    int fun_no_p[8];
    def_nam_fun(nam.data(), fun_no_p);
    return nam;
}

// The two regression hypotheses of the expected report LIST_REG.RES.
res_1 regression_store() {
    res_1 res = empty_store(5);
    calc clc = store_settings(5);
    const int a1[2] = {10, 40}, a2[2] = {19, 45};
    const factor_code fa[2] = {code(0, 0, 1), code(1, 18, PR_NONE)};
    put_res1(res, clc, res_entry{12.5, 0.999, a1, a2, 2, fa, 2}, 1);
    const int b1[1] = {5}, b2[1] = {9};
    // The second factor's scale is not loaded: it is left out of the factor lines.
    const factor_code fb[2] = {code(0, 9, 0), code(0, 6, 7)};
    put_res1(res, clc, res_entry{3.25, 0.9, b1, b2, 1, fb, 2}, 1);
    res.n_stat = 1;
    return res;
}

} // namespace

TEST(result_list, write_r_regression_list_matches_the_expected_report) {
    const res_1 res = regression_store();
    const proper ppt = two_scales();
    const std::vector<uchar> nam = names();
    scratch dir;
    const std::string out = dir.path() + "out.RES";
    std::FILE* f = std::fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);
    m_anal_write_r(f, res, ppt, nam.data(), nullptr);
    std::fclose(f);
    EXPECT_EQ(lines_of(read_file(out)),
              lines_of(read_file(TESSARIN_TEST_DATA "/result_store/LIST_REG.RES")));
    EXPECT_EQ(read_file(out), read_file(TESSARIN_TEST_DATA "/result_store/LIST_REG.RES"));
}

TEST(result_list, write_r_cross_group_list_numbers_from_one) {
    res_1 res = empty_store(5);
    const calc clc = store_settings(5);
    const int a1[2] = {3, 20}, a2[2] = {8, 22}, b1[1] = {1}, b2[1] = {4};
    const factor_code fc[1] = {code(0, 11, 0)};
    put_res1(res, clc, res_entry{7, 0, a1, a2, 2, fc, 1}, 2);
    put_res1(res, clc, res_entry{11.5, 0, b1, b2, 1, fc, 1}, 2);
    res.n_stat = 2;
    scratch dir;
    const std::string out = dir.path() + "out.RES";
    std::FILE* f = std::fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);
    m_anal_write_r(f, res, proper{}, names().data(), nullptr);
    std::fclose(f);
    EXPECT_EQ(read_file(out), read_file(TESSARIN_TEST_DATA "/result_store/LIST_VAR.RES"));
}

// The other three layouts of the saved list, written from their rules: the discriminant list
// as the regression one, conservation as cross-group variation, motifs numbered from 1 with the
// length as an integer and the frequency.
TEST(result_list, write_r_headings_of_the_other_analyses) {
    struct Case {
        int n_stat;
        const char* want;
    };
    const Case cases[] = {
        {50,
         "\n\n Discriminant analysis. \n__ Number item: 0 __\n Statistic 0.250000  Sign 0.750000"
         "\n Fragments: 3-8 \n Factors: \n 1):Volume,Average for a fragment"},
        {3,
         "\n\n Amino acid conservation (in current group).\n__ Number item: 1 __"
         "\n Number of proteins pairs with resemble sites 0.250000\n Fragments: 3-8 "},
        {30,
         "\n\n Search motifs. Number item   Length of peptide    Frequency    Sequence"
         "\n1            0                    1           "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n_stat);
        res_1 res = empty_store(2);
        const calc clc = store_settings(2);
        const int a1[1] = {3}, a2[1] = {8};
        const factor_code fc[1] = {code(0, 0, 1)};
        put_res1(res, clc, res_entry{0.25, 0.75, a1, a2, 1, fc, 1}, 2);
        res.n_stat = c.n_stat;
        scratch dir;
        const std::string out = dir.path() + "out.RES";
        std::FILE* f = std::fopen(out.c_str(), "w");
        ASSERT_NE(f, nullptr);
        m_anal_write_r(f, res, two_scales(), names().data(), nullptr);
        std::fclose(f);
        EXPECT_EQ(read_file(out), c.want);
    }
}

TEST(result_list, items_follow_the_list_layouts) {
    res_1 res = empty_store(3);
    const calc clc = store_settings(3);
    const int f1[6] = {1, 11, 21, 31, 41, 51}, f2[6] = {5, 15, 25, 35, 45, 55};
    const factor_code f[3] = {code(0, 0, 0), code(1, 0, 0), code(2, 0, 0)};
    put_res1(res, clc, res_entry{12.345, 0.98765, f1, f2, 6, f, 3}, 1);
    res.n_stat = 1;
    // At most five windows are shown, from character 28 on.
    std::string want = " 12.35 0.988     3     6";
    want += std::string(28 - want.size(), ' ');
    want += "   1-  5  11- 15  21- 25  31- 35  41- 45";
    want += std::string(70 - want.size(), ' ');
    EXPECT_EQ(m_anal_item(res, 0), want);
    res.n_stat = 2;
    EXPECT_EQ(m_anal_item(res, 0).substr(0, 28), " 12.35                 6    ");
    res.n_stat = 30;
    EXPECT_EQ(m_anal_item(res, 0), "12       6 " + std::string(59, ' '));
}

TEST(result_list, mposcrx_keeps_a_window_in_view) {
    redtxt1 v1;
    v1.l = 24;
    v1.r = 79; // 56 columns, half 28
    v1.colf = 100;
    EXPECT_EQ(res_mposcrx(v1, 10), 10); // before the half width
    EXPECT_EQ(res_mposcrx(v1, 50), 28); // in the middle
    EXPECT_EQ(res_mposcrx(v1, 72), 28); // 72 + 28 = 100: still the middle
    EXPECT_EQ(res_mposcrx(v1, 90), 46); // near the end: 90 + 56 - 100
    v1.colf = 40;                       // the whole line fits
    EXPECT_EQ(res_mposcrx(v1, 30), 30);
}

TEST(result_list, set_marks_puts_the_windows_into_the_slots) {
    redtxt1 v1;
    v1.colf = 61;
    markbl m;
    m.nmcol = 4;
    for (int i = 0; i < 4; ++i)
        m.cmcolm[i] = 1;
    res_1 res = regression_store();
    res_set_marks(v1, m, res, 0);
    EXPECT_EQ(m.nmcol, 2);
    EXPECT_EQ(m.curmcol, 1);
    EXPECT_EQ(m.cmcolm[0], 1);
    EXPECT_EQ(m.cmcolm[1], 1);
    EXPECT_EQ(m.cmcolm[2], 0);
    EXPECT_EQ(m.cmcolm[3], 0);
    EXPECT_EQ(m.markcol1[1], 40);
    EXPECT_EQ(m.markcol2[1], 45);
    EXPECT_EQ(m.mposcrx[1], 40);
}

TEST(result_list, put_fun_vect_repacks_split_and_keeps_merge_codes) {
    res_1 res = empty_store(2);
    calc clc = store_settings(2);
    clc.flag_fun[18] = 1;
    const int f1[4] = {1, 2, 3, 4}, f2[4] = {1, 2, 3, 4};
    // Fragment numbers as a split search stores them; the third names an unloaded scale and
    // the fourth a function that is switched off.
    const factor_code f[4] = {code(2, 0, 1), code(5, 18, PR_NONE), code(0, 7, 3), code(1, 11, 0)};
    put_res1(res, clc, res_entry{1, 0.5, f1, f2, 4, f, 4}, 1);
    proper ppt = two_scales();
    markbl m;
    m.nmcol = 4;
    std::vector<factor_code> list = {code(0, 1, 1)};
    unsigned count = 1;
    ASSERT_EQ(put_fun_vect(m, ppt, clc, res, 0, list, count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(list, (std::vector<factor_code>{code(0, 0, 1), code(1, 18, PR_NONE)}));

    // Fewer mark slots than windows: nothing changes.
    m.nmcol = 3;
    list = {code(0, 1, 1)};
    count = 1;
    put_fun_vect(m, ppt, clc, res, 0, list, count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(list[0], code(0, 1, 1));

    // A merge-mode store keeps every code on fragment 0.
    res_1 mres = empty_store(2);
    calc mclc = clc;
    mclc.flag_fragm = 0;
    const factor_code g[2] = {code(0, 0, 1), code(0, 9, 0)};
    put_res1(mres, mclc, res_entry{1, 0.5, f1, f2, 3, g, 2}, 1);
    m.nmcol = 3;
    put_fun_vect(m, ppt, clc, mres, 0, list, count);
    EXPECT_EQ(list, (std::vector<factor_code>{code(0, 0, 1), code(0, 9, 0)}));
}

TEST(result_list, put_old_fun_restores_within_the_room_of_the_marks) {
    proper ppt;
    ppt.nsprt = 1; // room (16 + 8) per active slot
    markbl m;
    m.nmcol = 3;
    calc clc;
    std::vector<factor_code> old(60);
    for (int i = 0; i < 60; ++i)
        old[i] = static_cast<factor_code>(i);
    std::vector<factor_code> list = {7};
    unsigned count = 1;
    uchar flag = 1;
    // No active slot: no room, nothing changes.
    EXPECT_EQ(put_old_fun(m, ppt, clc, list, count, flag, old, 60), 0);
    EXPECT_EQ(count, 1u);
    m.cmcolm[0] = 1;
    m.cmcolm[2] = 1;
    m.markcol1[2] = 5;
    m.markcol2[2] = 9;
    EXPECT_EQ(put_old_fun(m, ppt, clc, list, count, flag, old, 60), 0);
    EXPECT_EQ(count, 48u); // two slots, 24 codes each
    EXPECT_EQ(list[47], 47u);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(put_old_fun(m, ppt, clc, list, count, flag, old, 5), 0);
    EXPECT_EQ(count, 5u);
}

TEST(result_list, save_r_appends_the_list_to_the_chosen_report) {
    keep_cwd cwd;
    scratch dir;
    data_set ds;
    ds.res = regression_store();
    ds.ppt = two_scales();
    ds.nam_fun = names();
    ds.path_res = ds.path_prog = dir.path();
    // A name typed on the chooser's command line takes ".RES"; the message box waits for a key.
    start("\"list.txt\" Enter Enter \"list\" Enter Enter");
    ASSERT_EQ(m_anal_save_r(ds), 0);
    EXPECT_EQ(ds.path_res, dir.path() + "list.RES");
    ASSERT_EQ(m_anal_save_r(ds), 0);
    const std::string one = read_file(TESSARIN_TEST_DATA "/result_store/LIST_REG.RES");
    EXPECT_EQ(read_file(dir.path() + "list.RES"), one + one);
}

TEST(result_list, save_r_that_cannot_write_names_the_file_and_keeps_it) {
    // A full device behind the report's name, and a report name taken by a directory: the box
    // names the file and the reason, never "Result is saved.", and nothing changes.
    keep_cwd cwd;
    scratch dir;
    data_set ds;
    ds.res = regression_store();
    ds.nam_fun = names();
    ds.path_prog = dir.path();
    struct fail_case {
        const char* name;
        const char* reason;
    };
    std::vector<fail_case> cases = {{"sub", "Is a directory"}};
    std::filesystem::create_directory(dir.dir / "sub.RES");
    if (std::filesystem::exists("/dev/full")) {
        std::filesystem::create_symlink("/dev/full", dir.dir / "full.RES");
        cases.push_back({"full", "No space left on device"});
    }
    for (const fail_case& c : cases) {
        SCOPED_TRACE(c.name);
        ds.path_res = dir.path();
        const std::string box = dir.path() + "box.txt";
        start(std::string("\"") + c.name + "\" Enter dump:" + box + " Enter");
        EXPECT_EQ(m_anal_save_r(ds), 0);
        const std::string shown = read_file(box);
        EXPECT_NE(shown.find("Cannot write:"), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::string(c.name) + ".RES"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Result is saved."), std::string::npos) << shown;
        std::filesystem::remove(box);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.dir / "sub.RES"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full") || !std::filesystem::exists("/dev/full"));
}

TEST(result_list, save_r_cancelled_in_the_chooser_writes_nothing) {
    keep_cwd cwd;
    scratch dir;
    data_set ds;
    ds.res = regression_store();
    ds.nam_fun = names();
    ds.path_res = ds.path_prog = dir.path();
    start("Esc");
    EXPECT_EQ(m_anal_save_r(ds), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.dir));
    // A result directory that cannot be made current ends the command with -1.
    ds.path_res = dir.path() + "no/such/dir/";
    EXPECT_EQ(m_anal_save_r(ds), -1);

}

namespace {

// The list window takes the data set whole.
struct view_run : menu_support::data_set_names {
    view_run() {
        ppt = two_scales();
        res = regression_store();
        nam_fun = ::names();
        fun_vect = {code(0, 1, 1), code(0, 2, 1)};
        num = 2;
        flag = 1;
        ds.path_prog = "./";
        v1.colf = 61;
        v1.l = 24;
        m.nmcol = 3;
        m.cmcolm[0] = m.cmcolm[1] = m.cmcolm[2] = 1;
        m.markcol1[2] = 30;
        m.markcol2[2] = 35;
    }
    int run(const std::string& keys) {
        start(keys);
        return m_anal_view(ds);
    }
};

} // namespace

TEST(result_list, view_lists_the_stored_hypotheses) {
    view_run v;
    EXPECT_EQ(v.run("Esc"), 0);
    EXPECT_EQ(char_at(4, 6), 218); // frame one cell outside the window
    EXPECT_EQ(char_at(76, 18), 217);
    const std::string title = " Multiple regression analysis ";
    const int tcol = 4 + (73 - static_cast<int>(title.size())) / 2;
    EXPECT_EQ(cells_text(tcol, 6, static_cast<int>(title.size())), title);
    EXPECT_EQ(attr_at(tcol, 6), 0x1F);
    EXPECT_EQ(cells_text(6, 7, 53), "   St    Sign  N_fact N_frag       Position fragments");
    EXPECT_TRUE(attrs_are(6, 7, 69, 0x7E)); // yellow on the grey of the window
    EXPECT_EQ(cells_text(5, 8, 70), m_anal_item(v.res, 0));
    EXPECT_EQ(cells_text(5, 9, 70), m_anal_item(v.res, 1));
    EXPECT_EQ(cells_text(5, 10, 70), std::string(70, ' '));
    // Nothing applied.
    EXPECT_EQ(v.m.nmcol, 3);
    EXPECT_EQ(v.num, 2u);
    EXPECT_EQ(v.run("Right"), KEY_RIGHT);
    EXPECT_EQ(v.run("Left"), KEY_LEFT);
}

TEST(result_list, view_titles_and_headers_follow_the_analysis) {
    struct Case {
        int n_stat;
        std::string title, header;
    };
    const Case cases[] = {
        {50, " Discriminant analysis ", "   St    Sign  N_fact N_frag       Position fragments"},
        {2, " Cross groups variation", "Number resemble pairs   N_frag       Position fragments"},
        {3, " Amino acid conservation ",
         "Number resemble pairs   N_frag       Position fragments"},
        {30, "Find motif", " Length Frequency    Sequence of motifs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n_stat);
        view_run v;
        v.res.n_stat = c.n_stat;
        EXPECT_EQ(v.run("Esc"), 0);
        const int tcol = 4 + (73 - static_cast<int>(c.title.size())) / 2;
        EXPECT_EQ(cells_text(tcol, 6, static_cast<int>(c.title.size())), c.title);
        EXPECT_EQ(cells_text(6, 7, 69), c.header + std::string(69 - c.header.size(), ' '));
        EXPECT_EQ(cells_text(5, 8, 70), m_anal_item(v.res, 0));
    }
}

TEST(result_list, view_enter_applies_marks_and_factors) {
    view_run v;
    v.clc.flag_fun[18] = 1;
    EXPECT_EQ(v.run("Enter"), 0);
    EXPECT_EQ(v.m.nmcol, 2);
    EXPECT_EQ(v.m.markcol1[0], 10);
    EXPECT_EQ(v.m.markcol2[1], 45);
    EXPECT_EQ(v.m.cmcolm[2], 0);
    EXPECT_EQ(v.fun_vect, (std::vector<factor_code>{code(0, 0, 1), code(1, 18, PR_NONE)}));
    EXPECT_EQ(v.num, 2u);

    view_run w;
    EXPECT_EQ(w.run("Down Enter"), 0);
    EXPECT_EQ(w.m.nmcol, 1);
    EXPECT_EQ(w.m.markcol1[0], 5);
    EXPECT_EQ(w.fun_vect, (std::vector<factor_code>{code(0, 9, 0)}));
}

TEST(result_list, view_enter_on_a_merge_hypothesis_sets_merge_mode) {
    view_run v;
    v.res.r_fragm = 0;
    v.clc.flag_fun[18] = 1;
    EXPECT_EQ(v.run("Enter"), 0);
    EXPECT_EQ(v.clc.flag_fragm, 0);
    EXPECT_EQ(v.fun_vect, (std::vector<factor_code>{code(0, 0, 1), code(1, 18, PR_NONE)}));
}

TEST(result_list, view_enter_on_cross_group_results_sets_only_the_marks) {
    view_run v;
    v.res.n_stat = 2;
    v.res.r_fragm = 0;
    EXPECT_EQ(v.run("Enter"), 0);
    EXPECT_EQ(v.m.nmcol, 2);
    EXPECT_EQ(v.clc.flag_fragm, 1);
    EXPECT_EQ(v.num, 2u);
    EXPECT_EQ(v.fun_vect[0], code(0, 1, 1));
}

namespace {

// A small data set on which a search fills the store, for the detailed analysis (F3).
struct search_set : menu_support::data_set_names {
    static constexpr int N = 10, COLF = 13;

    search_set() {
        nam_fun = ::names();
        fun_vect = {code(0, 0, 0), code(1, 9, 1), code(0, 7, 1)};
        num = 3;
        flag = 1;
        path_res = "./";
        ds.path_prog = "./";
        const char* rows[N] = {"ACDEFGHIKLMN", "RCDEYGHIKLMN", "ACWEFGHIKLMW", "WCDEFGHIKLMN",
                               "ACDEFGHVKLMN", "ACDEFGHIKRMN", "ACDQFGHIKLMN", "ACDEFGLIKLMS",
                               "TCDEFGHIKLMN", "AKDEFGHIKLMN"};
        for (const char* r : rows) {
            ali.insert(ali.end(), r, r + 12);
            ali.push_back('\n');
        }
        ali.push_back(0);
        names.assign(N * 8, 'p');
        sd.colf = 8;
        for (int p = 0; p < N; ++p) {
            action.push_back(0.3 * p + std::cos(p));
            m.marklin[p] = 1 + p % 2;
        }
        ppt = two_scales();
        for (int i = 0; i < 40; ++i)
            ppt.vprt[i] = std::sin(1.3 * i) + 0.1 * i;
        v1.nstrf = N;
        v1.colf = COLF;
        v1.l = 24;
        m.nmcol = 2;
        m.cmcolm[0] = m.cmcolm[1] = 1;
        m.markcol1[0] = 1, m.markcol2[0] = 6;
        m.markcol1[1] = 7, m.markcol2[1] = 12;
        clc.min_fr = 2, clc.max_fr = 4;
        clc.min_n_fact = 1, clc.max_n_fact = 2;
        clc.amount = 10;
        alloc_res1(res, clc);
    }
    void search() {
        std::vector<double> prop_rel(442, 0.0);
        res.n_stat = 1;
        res.r_numst = 0;
        start("");
        ASSERT_EQ(
            calc_var_fact(ds, action.data(), prop_rel.data(), fun_vect.data(), num, 1, 1, "./"), 0);

        ASSERT_GT(res.r_numst, 0);
    }
    int view(const std::string& keys) {
        start(keys);
        return m_anal_view(ds);
    }
};

// The F statistic shown on a dumped report screen.
double dumped_F(const std::string& dump) {
    const std::string key = " F-test statistic for H0 = ";
    const std::size_t at = dump.find(key);
    if (at == std::string::npos) return -1;
    return std::stod(dump.substr(at + key.size(), 20));
}

std::string fmt_f(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%f", v);
    return b;
}

} // namespace

TEST(result_list, view_f3_analyses_the_hypothesis_again_and_puts_everything_back) {
    keep_cwd cwd;
    scratch dir;
    search_set s;
    s.search();
    const markbl marks = s.m;
    const calc settings = s.clc;
    const std::vector<factor_code> list = s.fun_vect;
    const std::string dump = dir.path() + "detail.txt";
    // The second stored hypothesis, in detail (F9, ignored there, lets the report be drawn before
    // the dump); then the list again, left with Esc.
    EXPECT_EQ(s.view("Down F3 F9 dump:" + dump + " Enter Esc"), 0);
    const double F = dumped_F(read_file(dump));
    EXPECT_EQ(fmt_f(F), fmt_f(s.res.st[1]));
    EXPECT_EQ(s.fun_vect, list);
    EXPECT_EQ(s.num, 3u);
    EXPECT_EQ(s.m.nmcol, marks.nmcol);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.m.markcol1[i], marks.markcol1[i]);
        EXPECT_EQ(s.m.markcol2[i], marks.markcol2[i]);
        EXPECT_EQ(s.m.cmcolm[i], marks.cmcolm[i]);
    }
    EXPECT_EQ(s.clc.min_fr, settings.min_fr);
    EXPECT_EQ(s.clc.max_fr, settings.max_fr);
    EXPECT_EQ(s.clc.min_n_fact, settings.min_n_fact);
    EXPECT_EQ(s.clc.max_n_fact, settings.max_n_fact);
    EXPECT_EQ(s.res.n_stat, 1); // the store is not touched
    // The list is on the screen again.
    EXPECT_EQ(cells_text(5, 8, 70), m_anal_item(s.res, 0));
}

TEST(result_list, view_f3_runs_a_merge_hypothesis_in_merge_mode) {
    keep_cwd cwd;
    scratch dir;
    search_set s;
    s.clc.flag_fragm = 0; // the search joins both fragments
    s.search();
    s.clc.flag_fragm = 1; // the setting changed since
    const std::string dump = dir.path() + "detail.txt";
    EXPECT_EQ(s.view("F3 F9 dump:" + dump + " Enter Esc"), 0);
    const std::string screen = read_file(dump);
    EXPECT_NE(screen.find(" Merge fragments: "), std::string::npos);
    EXPECT_EQ(fmt_f(dumped_F(screen)), fmt_f(s.res.st[0]));
    EXPECT_EQ(s.clc.flag_fragm, 1);
}

TEST(result_list, view_f4_writes_the_list_as_csv_and_stays_in_the_list) {
    keep_cwd cwd;
    scratch dir;
    view_run v;
    v.path_res = dir.path();
    // F4, a name typed on the chooser's command line (it takes ".CSV"), the box, then Esc.
    EXPECT_EQ(v.run("F4 \"list.txt\" Enter Enter Esc"), 0);
    EXPECT_EQ(read_file(dir.path() + "list.CSV"), result_list_csv(v.res, v.ppt, v.nam_fun.data()));
    EXPECT_EQ(v.m.nmcol, 3); // nothing applied
}

// Every hypothesis of a search, split or merge, computed again for its cross-validation, fits
// as the search fitted it: the F of its R squared is the stored F. Alt+V in the list shows the
// cross-validation screen and comes back to the list.
TEST(result_list, view_alt_v_cross_validates_every_stored_hypothesis) {
    for (int fragm : {1, 0}) {
        SCOPED_TRACE(fragm);
        keep_cwd cwd;
        scratch dir;
        search_set s;
        s.clc.flag_fragm = static_cast<uchar>(fragm);
        s.search();
        s.clc.flag_fragm = 1;
        int leverage_one = 0;
        for (int h = 0; h < s.res.r_numst; ++h) {
            hyp_check c;
            ASSERT_EQ(res_cross_validate(s.res, h,
                                         hypothesis_data{s.action.data(), s.ali.data(), nullptr,
                                                         search_set::N, search_set::COLF, s.ppt,
                                                         s.m, s.clc},
                                         3, 1, c),
                      0);
            // A protein of leverage 1 leaves only the fit's own figures, which still count.
            ASSERT_TRUE(c.status == 0 || c.status == 2) << h << " status " << c.status;
            leverage_one += c.status == 2;
            const int n = c.reg.n, k = s.res.r_numfact[h];
            const double F = c.reg.r2 / (1 - c.reg.r2) * (n - k - 1) / k;
            EXPECT_NEAR(F, s.res.st[h], 1e-9 * s.res.st[h]) << h;
        }
        EXPECT_LT(leverage_one, s.res.r_numst);
        const std::string dump = dir.path() + "cv.txt";
        EXPECT_EQ(s.view("Alt+V F9 dump:" + dump + " Esc Esc"), 0); // F9: nothing, then the dump
        const std::vector<std::string> rows = lines_of(read_file(dump));
        ASSERT_EQ(rows.size(), 25u);
        EXPECT_EQ(rows[2].substr(0, 14), "  No         F");
        EXPECT_EQ(rows[3].substr(0, 4), "   1");
        EXPECT_EQ(cells_text(5, 8, 70), m_anal_item(s.res, 0)); // the list again
    }
}

// One-column windows: the mean, the sum, the largest and the smallest value of a column are one
// number, so the four factors of each window are one model. Alt+M shows each model once with
// its four entries named; Alt+M again brings the full list back, and F3 in the compact view
// analyses the model's best entry.
TEST(result_list, view_alt_m_shows_equivalent_hypotheses_once) {
    keep_cwd cwd;
    scratch dir;
    search_set s;
    s.fun_vect = {code(0, 0, 0), code(0, 9, 0), code(0, 7, 0), code(0, 6, 0)};
    s.num = 4;
    s.clc.min_fr = s.clc.max_fr = 1;
    s.clc.min_n_fact = s.clc.max_n_fact = 1;
    s.clc.amount = 40;
    alloc_res1(s.res, s.clc);
    s.search();
    std::vector<int> model_of;
    ASSERT_EQ(res_models(s.res,
                         hypothesis_data{s.action.data(), s.ali.data(), nullptr, search_set::N,
                                         search_set::COLF, s.ppt, s.m, s.clc},
                         model_of),
              0);
    int models = 0;
    for (int h = 0; h < s.res.r_numst; ++h) {
        // The model of an entry is the first entry of the same column.
        int first = h;
        for (int j = 0; j < h; ++j)
            if (s.res.r_fr1[j * 8] == s.res.r_fr1[h * 8]) {
                first = j;
                break;
            }
        EXPECT_EQ(model_of[h], first) << h;
        models += first == h;
    }
    ASSERT_GT(models, 1);
    EXPECT_EQ(s.res.r_numst, 4 * models);
    const std::string item = model_item(s.res, model_of, 0, s.nam_fun.data(), s.ppt);
    EXPECT_EQ(item.substr(13, 5), "   4 ");
    EXPECT_EQ(item.substr(28, 42),
              std::string("Average,Sum,Maximum,Minimum:Hydrophobici").append(2, ' '));

    const std::string dump = dir.path() + "list.txt";
    EXPECT_EQ(s.view("Alt+M F9 dump:" + dump + " Alt+M Esc"), 0);
    const std::vector<std::string> rows = lines_of(read_file(dump));
    ASSERT_EQ(rows.size(), 25u);
    // (The dump is UTF-8: the frame's cells are several bytes each.)
    EXPECT_NE(rows[6].find(model_header()), std::string::npos);
    EXPECT_NE(rows[7].find(item), std::string::npos);
    // Three blanks and the frame (3 bytes) before the item: "Average" at byte 6 + 28.
    EXPECT_EQ(rows[6 + models].find("Average"), 6u + 28u); // one row per model ...
    EXPECT_EQ(rows[7 + models].find("Average"), std::string::npos); // ... and no more
    EXPECT_EQ(cells_text(5, 8, 70), m_anal_item(s.res, 0));          // the full list again

    // F3 on the second model's row analyses its first entry.
    const std::string detail = dir.path() + "detail.txt";
    int second = 1;
    while (model_of[second] != second)
        ++second;
    EXPECT_EQ(s.view("Alt+M Down F3 F9 dump:" + detail + " Enter Esc"), 0);
    EXPECT_EQ(fmt_f(dumped_F(read_file(detail))), fmt_f(s.res.st[second]));
}

// Alt+Y in the list runs the y-randomisation of the search that filled it and comes back.
TEST(result_list, view_alt_y_runs_the_y_randomisation) {
    keep_cwd cwd;
    scratch dir;
    search_set s;
    s.search();
    yrand_setup() = yrand_settings{};
    yrand_setup().permutations = 4;
    const std::string dump = dir.path() + "yr.txt";
    EXPECT_EQ(s.view("Alt+Y F9 dump:" + dump + " Esc Esc"), 0);
    const std::vector<std::string> rows = lines_of(read_file(dump));
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0].substr(0, 31), " Y-randomisation of the search:");
    EXPECT_EQ(rows[2].substr(0, 31), " Permutations: 4 of 4, seed 1  ");
    EXPECT_EQ(cells_text(5, 8, 70), m_anal_item(s.res, 0)); // the list again, unchanged
    yrand_setup() = yrand_settings{};
}
