// End to end through the Analysis menu on the example data set (examples/HIVPR: 400 HIV-1
// protease sequences grouped by their lopinavir class): the two word analyses, headless.
// "Structure-activity" / "Cross groups variation" and "Functional center" / "Amino acid
// conservation" with the residue matrix chosen in the file chooser, " Automatic", and "Save last
// result" into a report file; one " Hand" run for the detail screen of the first placement. The
// stored lists, the report and the screen are compared with a count made outside the program:
// tests/e2e/word_analysis_reference.py (equal words counted over the protein pairs in Python),
// whose tables are copied below.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/example_set.h"

namespace fs = std::filesystem;

namespace {

struct placement {
    double S;
    int a1, b1, a2, b2; // window of fragment 1 (82-86), then of fragment 2 (46-50)
};

// tests/e2e/word_analysis_reference.py, cross-group variation: the 25 placements with the fewest
// resembling pairs (of 91872 ordered pairs of proteins of different groups), equal counts in the
// order the enumeration meets them.
const placement CROSS[] = {
    {1890, 82, 85, 46, 50},  {1890, 82, 86, 46, 50},  {2314, 82, 84, 46, 50},
    {3498, 82, 85, 46, 48},  {3498, 82, 85, 46, 49},  {3498, 82, 86, 46, 48},
    {3498, 82, 86, 46, 49},  {3940, 82, 84, 46, 48},  {3940, 82, 84, 46, 49},
    {7312, 82, 85, 47, 50},  {7312, 82, 86, 47, 50},  {7944, 82, 84, 47, 50},
    {7988, 82, 85, 48, 50},  {7988, 82, 86, 48, 50},  {8686, 82, 84, 48, 50},
    {10646, 82, 85, 47, 49}, {10646, 82, 86, 47, 49}, {11326, 82, 84, 47, 49},
    {11600, 83, 85, 46, 50}, {11600, 83, 86, 46, 50}, {11636, 84, 86, 46, 50},
    {13840, 83, 85, 46, 48}, {13840, 83, 85, 46, 49}, {13840, 83, 86, 46, 48},
    {13840, 83, 86, 46, 49},
};
// The same script, conservation in group 3 (R, 132 proteins): the 25 with the most.
const placement CONS[] = {
    {4454, 84, 86, 48, 50}, {4358, 83, 85, 48, 50}, {4358, 83, 86, 48, 50},
    {3792, 84, 86, 47, 49}, {3702, 83, 85, 47, 49}, {3702, 83, 86, 47, 49},
    {3348, 84, 86, 47, 50}, {3268, 83, 85, 47, 50}, {3268, 83, 86, 47, 50},
    {2014, 82, 84, 48, 50}, {1846, 82, 85, 48, 50}, {1846, 82, 86, 48, 50},
    {1622, 84, 86, 46, 48}, {1622, 84, 86, 46, 49}, {1572, 82, 84, 47, 49},
    {1572, 83, 85, 46, 48}, {1572, 83, 85, 46, 49}, {1572, 83, 86, 46, 48},
    {1572, 83, 86, 46, 49}, {1510, 82, 84, 47, 50}, {1488, 82, 85, 47, 49},
    {1488, 82, 86, 47, 49}, {1444, 82, 85, 47, 50}, {1444, 82, 86, 47, 50},
    {1398, 84, 86, 46, 50},
};
constexpr int N_KEPT = 25;

// The loaded example set, all 400 proteins in the groups of their class, with the two fragments
// marked; the program directory is a scratch directory holding a copy of the identity matrix, the
// only entry its chooser lists.
struct word_example_set : e2e::analysis_set {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(group_by_class());
        m.curmlin = 3;
        // Fragments merged (clc.flag_fragm 1): the word analyses merge them for their run only.
        ASSERT_NO_FATAL_FAILURE(load_marked(400, false, N_KEPT));
        fs::copy_file(e2e::EXAMPLES + "IDENTITY.MAT", d.file("IDENTITY.MAT"));
    }

    void expect_store(const placement* want, const char* what) {
        ASSERT_EQ(res.r_numst, N_KEPT) << what;
        for (int k = 0; k < N_KEPT; ++k) {
            EXPECT_EQ(res.st[k], want[k].S) << what << " entry " << k;
            EXPECT_EQ(res.sign[k], 0.0) << what << " entry " << k;
            ASSERT_EQ(res.r_numfr[k], 2) << what << " entry " << k;
            EXPECT_EQ(res.r_fr1[k * 8], want[k].a1) << what << " entry " << k;
            EXPECT_EQ(res.r_fr2[k * 8], want[k].b1) << what << " entry " << k;
            EXPECT_EQ(res.r_fr1[k * 8 + 1], want[k].a2) << what << " entry " << k;
            EXPECT_EQ(res.r_fr2[k * 8 + 1], want[k].b2) << what << " entry " << k;
        }
    }
};

// The saved list of a word analysis, from the report's format rules.
std::string saved_list(const char* heading, const placement* want) {
    std::string s = std::string("\n\n") + heading;
    for (int k = 0; k < N_KEPT; ++k) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "\n__ Number item: %d __\n Number of proteins pairs with resemble sites "
                      "%f\n Fragments: %d-%d %d-%d ",
                      k + 1, want[k].S, want[k].a1, want[k].b1, want[k].a2, want[k].b2);
        s += buf;
    }
    return s;
}

} // namespace

TEST_F(word_example_set, cross_groups_variation_searched_and_saved) {
    // Structure-activity, Cross groups variation, the matrix, " Automatic"; then down to "Save
    // last result", a report named xg, its "O'K Boss" box, and Esc. The pull-down after the
    // search names the placements evaluated (36 in the reference: 6 windows of each fragment)
    // and those stored.
    const std::string dump = d.file("searched.txt").string();
    ASSERT_EQ(pulldown("Down Enter Down Down Enter End Enter Enter "
                       "Down dump:" + dump + " Down Down Down Enter \"xg\" Enter Enter Esc"),
              0);
    EXPECT_EQ(res.n_stat, 2);
    EXPECT_EQ(clc.flag_fragm, 1);
    expect_store(CROSS, "cross groups");
    EXPECT_NE(d.screen("searched.txt")[23].find(" 36 hypotheses evaluated, 25 stored "),
              std::string::npos)
        << d.screen("searched.txt")[23];
    EXPECT_EQ(e2e::slurp(d.dir / "xg.RES"), saved_list(" Cross groups variation.", CROSS));
}

TEST_F(word_example_set, conservation_searched_and_saved) {
    // Functional center, Amino acid conservation, the matrix, " Automatic"; "Save last result".
    const std::string dump = d.file("searched.txt").string();
    ASSERT_EQ(pulldown("Down Down Enter Enter End Enter Enter "
                       "Down dump:" + dump + " Down Down Enter \"co\" Enter Enter Esc"),
              0);
    EXPECT_EQ(res.n_stat, 3);
    expect_store(CONS, "conservation");
    EXPECT_NE(d.screen("searched.txt")[23].find(" 36 hypotheses evaluated, 25 stored "),
              std::string::npos)
        << d.screen("searched.txt")[23];
    EXPECT_EQ(e2e::slurp(d.dir / "co.RES"),
              saved_list(" Amino acid conservation (in current group).", CONS));
}

TEST_F(word_example_set, hand_shows_the_first_placement) {
    // " Hand"; Enter on the first detail screen (82-84 joined with 46-48), which the dump sees
    // when the search next looks at the keyboard, then Esc on the second. The reference:
    // S = 3940 of N = 91872 pairs, V = 1 - log10(1 + 9 x 3940 / 91872) = 0.858246.
    const std::string dump = d.file("hand.txt").string();
    ASSERT_EQ(pulldown("Down Enter Down Down Enter End Enter Right Enter Enter dump:" + dump +
                       " Esc Esc"),
              0);
    EXPECT_EQ(res.r_numst, 0); // a detailed run leaves the (empty) store alone
    std::vector<std::string> rows = d.screen("hand.txt");
    for (std::string& r : rows)
        r = r.substr(0, r.find_last_not_of(' ') + 1);
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(rows[1], " Merge fragments:");
    EXPECT_EQ(rows[2], " 1) 82 - 84");
    EXPECT_EQ(rows[3], " 2) 46 - 48");
    EXPECT_EQ(rows[4], "");
    EXPECT_EQ(rows[5], " Number of proteins pairs with resemblance amino acids: 3940");
    EXPECT_EQ(rows[6], " Compleate number protein pairs: 91872");
    EXPECT_EQ(rows[7], " Cross groups index of variation 0.858246:");
}
