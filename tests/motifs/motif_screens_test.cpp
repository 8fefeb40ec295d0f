// Tests of the motif commands through the headless front end: the refusals and questions of the
// search dialogue, a search started from the Analysis pull-down, the motif rows of the result
// list and of the saved report, and marking a motif from the list.
#include "motifs/motif_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/result_list.h"
#include "analysis/analysis_menu.h"
#include "data/unsaved_changes.h"
#include "motifs/motif_search.h"
#include "platform/headless.h"
#include "support/menu_test_support.h"
#include "support/screen_assert.h"
#include "ui/file_chooser.h"

namespace fs = std::filesystem;

namespace {

using namespace menu_support;

// Three proteins of group 1 (motifs CDE in all, ACD and DEF in two) and one of group 2, fragment
// 1 over all five columns, length 3; the matrices ID.MAT (21 x 21) and BAD.MAT (20 x 20) in a
// scratch directory that is the program directory.
struct motif_screens : ::testing::Test, data_set_names {
    fs::path dir;
    std::string old = fs::current_path().string();
    motif_screens() {
        nam_fun.assign(NAM_FUN_SIZE, 0);
        names.assign(32, 0);
        action = {1, 2, 3, 4};
        vect = action;
        motifs.assign(MOTIFS_SIZE, 0);
        num_motif.assign(NUM_MOTIF_SIZE, 0);
    }

    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "tessarin-motif-XXXXXX").string();
        if (char* p = mkdtemp(t.data())) dir = fs::canonical(p);
        write_matrix(dir / "BAD.MAT", 20);
        write_matrix(dir / "ID.MAT", 21);
        def_nam_fun(nam_fun.data(), fun_no_p);
        for (const char* r : {"ACDEF", "ACDEG", "WCDEF", "ACDEF"}) {
            ali.insert(ali.end(), r, r + 5);
            ali.push_back('\n');
        }
        v1.nstrf = 4;
        v1.colf = 6;
        sd.colf = 8;
        m.marklin[0] = m.marklin[1] = m.marklin[2] = 1;
        m.marklin[3] = 2;
        m.curmlin = 1;
        m.cmcolm[0] = 1;
        m.markcol1[0] = 1;
        m.markcol2[0] = 5;
        clc.min_fr = clc.max_fr = 3;
        alloc_res1(res, clc);
        path_prog = path_res = path_ali = dir.string() + "/";
    }
    void TearDown() override {
        std::error_code ec;
        fs::current_path(old, ec);
        fs::remove_all(dir, ec);
    }
    void start(const std::string& script) { start_menu_script(script); }
    std::string dump(const std::string& name) const {
        return " dump:" + (dir / name).string() + " ";
    }
    int search() { return m_anal_motif(ds); }
    int view() {
        return m_anal_view(ds);
    }
    std::string row(int p) const {
        return std::string(ali.begin() + p * 6, ali.begin() + p * 6 + 5);
    }
};

} // namespace

TEST_F(motif_screens, refusals_and_cancels_leave_the_store) {
    struct tcase {
        const char* what;
        bool slot0;
        const char* keys; // up to the message or the end
        const char* msg;  // nullptr: none
    } cases[] = {
        {"fragment 1 not active", false, "", "The fragments 1 was not defind"},
        {"chooser left", true, "Esc", nullptr},
        {"a 20 x 20 matrix", true, "End Up Enter", "Uncorrect matrix property"},
        {"limit left with Esc", true, "End Enter Esc", nullptr},
        {"a negative limit", true, "End Enter \"-1\" Enter", nullptr},
        {"a limit that is no number", true, "End Enter \"abc\" Enter", nullptr},
    };
    for (const auto& c : cases) {
        res.n_stat = 1;
        res.r_numst = 0;
        m.cmcolm[0] = c.slot0 ? 1 : 0;
        clc.flag_fragm = 1;
        mark_saved(UNSAVED_RESULTS);
        start(std::string(c.keys) + (c.msg ? dump("box.txt") + "Enter" : ""));
        EXPECT_EQ(search(), 0) << c.what;
        EXPECT_EQ(res.n_stat, 1) << c.what;
        EXPECT_EQ(unsaved_now() & UNSAVED_RESULTS, 0) << c.what << ": no list replaced";
        EXPECT_EQ(clc.flag_fragm, 1) << c.what;
        if (c.msg) {
            EXPECT_NE(slurp(dir / "box.txt").find(c.msg), std::string::npos) << c.what;
        }
    }
}

TEST_F(motif_screens, limit_box_and_a_search_from_the_analysis_menu) {
    clc.flag_fragm = 1;
    mark_saved(UNSAVED_RESULTS);
    // "Motifs search" is the fifth slot: Down thrice past the separator.
    start("Down Down Down Enter End Enter" + dump("limit.txt") + "\"0\" Enter Esc");
    EXPECT_EQ(men_analysis(ds), 0);
    // Rows 9 to 11: the frame, and the prompt right after the frame's side at column 18.
    std::istringstream in(slurp(dir / "limit.txt"));
    std::vector<std::string> rows(1);
    for (std::string line; std::getline(in, line);)
        rows.push_back(line);
    ASSERT_GE(rows.size(), 12u);
    EXPECT_NE(rows[9].find("\u250C\u2500\u2500"), std::string::npos);
    EXPECT_NE(rows[10].find("\u2502Max number of mis matches (%)       "), std::string::npos);
    EXPECT_NE(rows[11].find("\u2514\u2500\u2500"), std::string::npos);
    EXPECT_EQ(res.n_stat, N_STAT_MOTIFS);
    EXPECT_EQ(clc.flag_fragm, 1);
    // The new motif list is not saved yet: Quit asks about it.
    EXPECT_EQ(unsaved_now() & UNSAVED_RESULTS, UNSAVED_RESULTS);
    ASSERT_EQ(res.r_numst, 3);
    const char* want[] = {"CDE", "ACD", "DEF"};
    const int freq[] = {3, 2, 2};
    for (int i = 0; i < 3; ++i) {
        std::string t;
        view_pep(i, res, motifs.data(), t);
        EXPECT_EQ(t, want[i]);
        EXPECT_EQ(res.r_numfr[i], freq[i]);
    }
    // The texts sit in slots of 3 with blanks behind them up to byte 4000.
    EXPECT_EQ(std::string(motifs.begin(), motifs.begin() + 12), "CDEACDDEF   ");
    EXPECT_EQ(motifs[3999], ' ');
    EXPECT_EQ(motifs[4000], 0);
}

TEST_F(motif_screens, list_report_and_marking) {
    start("End Enter \"0\" Enter");
    ASSERT_EQ(search(), 0);
    ASSERT_EQ(res.r_numst, 3);

    // The list: title, header and the items "%2d %7d %s".
    start(dump("list.txt") + "Esc");
    EXPECT_EQ(view(), 0);
    const std::string list = slurp(dir / "list.txt");
    EXPECT_NE(list.find("Find motif"), std::string::npos);
    EXPECT_NE(list.find(" Length Frequency    Sequence of motifs"), std::string::npos);
    EXPECT_NE(list.find(" 3       3 CDE"), std::string::npos);
    EXPECT_NE(list.find(" 3       2 ACD"), std::string::npos);
    EXPECT_NE(list.find(" 3       2 DEF"), std::string::npos);

    // The report of the list.
    const std::string out = (dir / "out.RES").string();
    std::FILE* f = std::fopen(out.c_str(), "w");
    ASSERT_NE(f, nullptr);
    m_anal_write_r(f, res, ppt, nam_fun.data(), motifs.data());
    std::fclose(f);
    EXPECT_EQ(slurp(out),
              "\n\n Search motifs. Number item   Length of peptide    Frequency    Sequence"
              "\n1            3                    3           CDE"
              "\n2            3                    2           ACD"
              "\n3            3                    2           DEF");

    // Enter on the second item (ACD): the matrix, then ACD marked in the rows of group 1.
    start("Down Enter End Enter");
    EXPECT_EQ(view(), 0);
    EXPECT_EQ(row(0), "acdEF");
    EXPECT_EQ(row(1), "acdEG");
    EXPECT_EQ(row(2), "WCDEF");
    EXPECT_EQ(row(3), "ACDEF"); // group 2
    EXPECT_EQ((std::vector<int>(num_motif.begin(), num_motif.begin() + 4)),
              (std::vector<int>{1, 1, 0, 0}));
    EXPECT_NE(find_row("  WAIT !!! "), 0);

    // A search reads the small letters as capitals: the same motifs again.
    start("End Enter \"0\" Enter");
    ASSERT_EQ(search(), 0);
    std::string t;
    view_pep(1, res, motifs.data(), t);
    EXPECT_EQ(t, "ACD");
    EXPECT_EQ(res.r_numfr[1], 2);

    // Marking with the wrong matrix changes nothing.
    start("Enter End Up Enter" + dump("wrong.txt") + "Enter");
    EXPECT_EQ(view(), 0);
    EXPECT_NE(slurp(dir / "wrong.txt").find("Uncorrect matrix similarity"), std::string::npos);
    EXPECT_EQ(row(2), "WCDEF");
    EXPECT_EQ(num_motif[2], 0);
}
