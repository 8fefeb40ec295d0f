// End to end through the Analysis menu on the example data set (examples/HIVPR): 32 of its
// first 120 proteins are loaded in three groups that each form one run (susceptible, resistant,
// intermediate to lopinavir), two fragments are marked and two factors defined; then the keys
// do the rest, headless: "Structure-activity" / "Discriminant analysis" / " Automatic" keeps the
// hypotheses with the smallest Wilks lambda first; " Hand" shows a report per variant and Esc
// ends the run. The list is compared with a computation of every hypothesis made outside the
// program: tests/e2e/discriminant_search_reference.py (scipy.linalg.eigh on B v = l W v), whose table is
// copied below.
//
// A window that also covers a column where every loaded protein has the same residue gives an
// affine copy of the factor, hence the same Wilks lambda up to rounding: within such a tie class
// the order is not a property of the search, so the list is compared class by class, and the
// number kept (14) ends on a class boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/example_set.h"

namespace {

using e2e::code;

struct ref_hyp {
    double lambda;
    std::vector<int> factors; // 0: fragment 1 with scale 1, 1: fragment 2 with scale 2
    std::vector<std::pair<int, int>> windows;
};

// tests/e2e/discriminant_search_reference.py: the 14 smallest Wilks lambdas of the 48 hypotheses.
const ref_hyp REF[] = {
    {0.4927493360949724, {0, 1}, {{82, 85}, {46, 48}}},
    {0.4927493360949724, {0, 1}, {{82, 85}, {46, 49}}},
    {0.49274933609497251, {0, 1}, {{82, 86}, {46, 48}}},
    {0.49274933609497262, {0, 1}, {{82, 86}, {46, 49}}},
    {0.50086240440403385, {0, 1}, {{82, 85}, {46, 50}}},
    {0.50086240440403407, {0, 1}, {{82, 86}, {46, 50}}},
    {0.50579963803188188, {0, 1}, {{82, 84}, {46, 48}}},
    {0.50579963803188188, {0, 1}, {{82, 84}, {46, 49}}},
    {0.51111933005424348, {0, 1}, {{82, 85}, {48, 50}}},
    {0.51111933005424359, {0, 1}, {{82, 86}, {48, 50}}},
    {0.51406909604866402, {0, 1}, {{82, 84}, {46, 50}}},
    {0.51812202936062812, {0, 1}, {{82, 85}, {47, 50}}},
    {0.51812202936062823, {0, 1}, {{82, 86}, {47, 50}}},
    {0.52591462473219663, {0, 1}, {{82, 84}, {48, 50}}},
};
constexpr int N_REF = sizeof REF / sizeof REF[0];

bool same_fit(const ref_hyp& a, const ref_hyp& b) {
    return std::fabs(a.lambda - b.lambda) <= 1e-9 * b.lambda;
}

// Two factors defined on the loaded set, 32 proteins of three groups, with the two fragments
// marked and two scales loaded.
struct discriminant_search : e2e::analysis_set {
    void SetUp() override {
        fun_vect = {code(0, 0, 0), code(1, 0, 1)};
        num = 2;
        flag = 1;
        // S among proteins 1-40 as group 1, R among 41-80 as group 2, I among 81-120 as 3.
        const std::vector<std::string> cls = e2e::lopinavir_classes();
        int loaded = 0;
        for (int j = 0; j < static_cast<int>(cls.size()); ++j) {
            const char want = j < 40 ? 'S' : j < 80 ? 'R' : j < 120 ? 'I' : 0;
            const int group = j < 40 ? 1 : j < 80 ? 2 : 3;
            m.marklin1[j] = cls[j].size() == 1 && cls[j][0] == want ? group : 0;
            loaded += m.marklin1[j] != 0;
        }
        ASSERT_EQ(loaded, 32);
        clc.min_n_fact = 1;
        clc.max_n_fact = 2;
        ASSERT_NO_FATAL_FAILURE(load_marked(32, true, N_REF));
    }
};

} // namespace

TEST_F(discriminant_search, automatic_keeps_the_smallest_wilks_lambda_first) {
    // Structure-activity, Discriminant analysis, " Automatic"; Esc leaves the menu.
    ASSERT_EQ(pulldown("Down Enter Down Enter Enter Esc"), 0);
    ASSERT_EQ(res.n_stat, 50);
    ASSERT_EQ(res.r_numst, N_REF);
    e2e::expect_by_tie_class(res, REF, N_REF, same_fit, [&](int i, const e2e::stored_hyp& s) {
        EXPECT_NEAR(s.st, REF[i].lambda, 1e-9) << "entry " << i;
        EXPECT_EQ(res.sign[i], 0.0) << "entry " << i;
        if (i > 0) {
            EXPECT_LE(res.st[i - 1], res.st[i]) << "entry " << i;
        }
    });
}

TEST_F(discriminant_search, hand_shows_a_report_per_variant_and_esc_ends_the_run) {
    // " Hand": each variant's report waits for a key. A dump item runs at the next poll of the
    // search, so the one after the first Enter shows the first variant (fragment 1 alone,
    // window 82-84) and the one after the second Enter the second (83-85); Esc on the third
    // ends the run with nothing stored, and Esc leaves the menu.
    const std::string v1 = d.file("v1.txt").string(), v2 = d.file("v2.txt").string();
    ASSERT_EQ(pulldown("Down Enter Down Enter Right Enter Enter dump:" + v1 + " Enter dump:" + v2 +
                       " Esc Esc"),
              0);
    EXPECT_EQ(res.r_numst, 0);
    // tests/e2e/discriminant_search_reference.py, one factor over three groups of 18, 9 and 5: for
    // 82-84 group means 1.662963, 0.922222, 1.546667, eigenvalue 0.8024804678, Wilks lambda
    // 0.5547910326, chi-square 29 x -ln(lambda) = 17.0857488649, df 2; for 83-85 lambda
    // 0.7735368957, chi-square 7.4466754034.
    const auto s1 = d.screen("v1.txt"), s2 = d.screen("v2.txt");
    ASSERT_EQ(s1.size(), 25u);
    ASSERT_EQ(s2.size(), 25u);
    EXPECT_TRUE(e2e::has_row(s1, " 1.662963  0.922222  1.546667 "));
    EXPECT_TRUE(e2e::has_row(s1, "    1     0.802480     100.000000"));
    EXPECT_TRUE(
        e2e::has_row(s1, "      0          0.555      17.086          2.000      5.991     9.210"));
    EXPECT_TRUE(e2e::has_row(s1, " 1) 82-84:KYTJ820101"));
    EXPECT_TRUE(e2e::has_row(s2, " 1.822222  1.655556  1.833333 "));
    EXPECT_TRUE(
        e2e::has_row(s2, "      0          0.774       7.447          2.000      5.991     9.210"));
    EXPECT_TRUE(e2e::has_row(s2, " 1) 83-85:KYTJ820101"));
}
