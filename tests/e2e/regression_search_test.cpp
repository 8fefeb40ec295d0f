// End to end through the Analysis menu on the example data set (examples/HIVPR: 400 HIV-1
// protease sequences, activity log10 of the lopinavir fold change): the data set is loaded as the
// protein window loads it and two fragments are marked; then the keys do the rest, headless:
// "Factors definition" (fragment, function, scale at each level), "Structure-activity" /
// "Multiple regression analysis" / " Automatic", and "Save last result" into a report file.
// The stored list and the report are compared with a computation of every hypothesis made
// outside the program: tests/e2e/regression_search_reference.py (numpy least squares and the F
// distribution of scipy.stats), whose table is copied below.
//
// Several hypotheses are the same fit in exact arithmetic (a window that also covers a column
// where every protein has the same residue gives an affine copy of the factor); their F differs
// only by rounding, so within such a tie class the order is not a property of the search. The
// comparison takes the list class by class, and the number kept (21) ends on a class boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/example_set.h"

namespace {

using e2e::code;

struct ref_hyp {
    double F, tail;
    std::vector<int> factors; // 0: fragment 1 with scale 1, 1: fragment 2 with scale 2
    std::vector<std::pair<int, int>> windows;
};

// tests/e2e/regression_search_reference.py: the 21 best, ranked by significance (equal for all
// of them in double precision: 0.99999999999999989), then by the upper tail.
const ref_hyp REF[] = {
    {126.40560854899165, 3.3239586899142697e-43, {0, 1}, {{82, 86}, {46, 49}}},
    {126.40560854899161, 3.3239586899144115e-43, {0, 1}, {{82, 85}, {46, 48}}},
    {126.40560854899161, 3.3239586899144115e-43, {0, 1}, {{82, 85}, {46, 49}}},
    {126.40560854899161, 3.3239586899144115e-43, {0, 1}, {{82, 86}, {46, 48}}},
    {124.30288537337667, 1.2061073485341062e-42, {0, 1}, {{82, 84}, {46, 49}}},
    {124.30288537337654, 1.2061073485342261e-42, {0, 1}, {{82, 84}, {46, 48}}},
    {121.53105994909438, 6.6807260800190698e-42, {0, 1}, {{82, 85}, {46, 50}}},
    {121.53105994909438, 6.6807260800190698e-42, {0, 1}, {{82, 86}, {46, 50}}},
    {119.44750582555969, 2.4429247781660521e-41, {0, 1}, {{82, 84}, {46, 50}}},
    {198.3160874777704, 7.862040224267008e-37, {0}, {{82, 85}}},
    {198.3160874777704, 7.862040224267008e-37, {0}, {{82, 86}}},
    {194.24769340859675, 3.0914458447526254e-36, {0}, {{82, 84}}},
    {99.560314005801089, 9.0383000786833069e-36, {0, 1}, {{82, 85}, {47, 50}}},
    {99.560314005801089, 9.0383000786833069e-36, {0, 1}, {{82, 86}, {47, 50}}},
    {99.498105416356182, 9.4206553090467221e-36, {0, 1}, {{82, 85}, {48, 50}}},
    {99.498105416356182, 9.4206553090467221e-36, {0, 1}, {{82, 86}, {48, 50}}},
    {99.000762841939633, 1.312432102069095e-35, {0, 1}, {{82, 85}, {47, 49}}},
    {99.000762841939633, 1.312432102069095e-35, {0, 1}, {{82, 86}, {47, 49}}},
    {97.537678617845103, 3.4920779778229659e-35, {0, 1}, {{82, 84}, {47, 50}}},
    {97.474680350315836, 3.6427658257308218e-35, {0, 1}, {{82, 84}, {48, 50}}},
    {96.974737186678922, 5.0953143102384062e-35, {0, 1}, {{82, 84}, {47, 49}}},
};
constexpr int N_REF = sizeof REF / sizeof REF[0];
const double REF_SIGN = 0.99999999999999989;
// The first hypothesis the search meets: fragment 1 alone, window 82-84.
const ref_hyp FIRST = {194.24769340859675, 3.0914458447526254e-36, {0}, {{82, 84}}};

const char* SCALE_1 = "KYTJ820101 Hydropathy index (Kyte-Doolittle, 1982)";
const char* SCALE_2 = "HOPT810101 Hydrophilicity value (Hopp-Woods, 1981)";

bool same_fit(const ref_hyp& a, const ref_hyp& b) {
    return std::fabs(a.tail - b.tail) <= 1e-9 * b.tail;
}

// The loaded example set, all 400 proteins in the groups of their class, with the two fragments
// marked and two scales loaded, as the File menu and the protein window leave it.
struct regression_search : e2e::analysis_set {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(group_by_class());
        clc.min_n_fact = 1;
        clc.max_n_fact = 2;
        ASSERT_NO_FATAL_FAILURE(load_marked(400, true, N_REF));
    }

    // Stored entry k as a reference-shaped record.
    ref_hyp stored(int k) const {
        const e2e::stored_hyp s = e2e::stored(res, k);
        return {s.st, -1.0, s.factors, s.windows};
    }
};

// The report block of one stored hypothesis, from the report's format rules.
std::string report_item(int i, const ref_hyp& h) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "\n__ Number item: %d __\n Statistic %f  Sign %f", i, h.F,
                  REF_SIGN);
    std::string s = buf;
    s += "\n Fragments: ";
    for (auto [a, b] : h.windows)
        s += std::to_string(a) + "-" + std::to_string(b) + " ";
    s += "\n Factors: ";
    for (std::size_t f = 0; f < h.factors.size(); ++f)
        s += "\n " + std::to_string(f + 1) + "):" + (h.factors[f] == 0 ? SCALE_1 : SCALE_2) +
             ",Average for a fragment";
    return s;
}

} // namespace

TEST_F(regression_search, factors_defined_searched_and_saved) {
    // Factors definition: fragment 1, "Average for a fragment", scale 1; back; fragment 2, the
    // same function, scale 2; back to the menu. Then Structure-activity, Multiple regression
    // analysis, " Automatic". Then down to "Save last result", a report named e2e, its "O'K Boss"
    // box, and Esc.
    const std::string keys = "Enter Enter Enter Enter Esc Esc Down Enter Enter Down Enter Esc Esc "
                             "Esc "
                             "Enter Enter Enter "
                             "Down Down Down Down Enter \"e2e\" Enter Enter Esc";
    ASSERT_EQ(pulldown(keys), 0);
    EXPECT_EQ(fun_vect, (std::vector<factor_code>{code(0, 0, 0), code(1, 0, 1)}));
    ASSERT_EQ(res.n_stat, 1);
    ASSERT_EQ(res.r_numst, N_REF);

    // The list, tie class by tie class: the same hypotheses as the reference, with its F.
    e2e::expect_by_tie_class(res, REF, N_REF, same_fit, [&](int i, const e2e::stored_hyp& s) {
        EXPECT_NEAR(s.st, REF[i].F, 1e-9 * REF[i].F) << "entry " << i;
        EXPECT_DOUBLE_EQ(res.sign[i], REF_SIGN) << "entry " << i;
    });

    // The report: heading, then every stored hypothesis numbered from 0 in the store's order.
    const std::string text = e2e::slurp(d.dir / "e2e.RES");
    std::string want = "\n\n Multiple regression analysis. ";
    for (int k = 0; k < N_REF; ++k)
        want += report_item(k, stored(k));
    EXPECT_EQ(text, want);
    // Entries whose fit is alone in its class are at their reference place, so their report
    // blocks follow from the reference alone.
    for (int k : {8, 11, 18, 19, 20})
        EXPECT_NE(text.find(report_item(k, REF[k])), std::string::npos) << "item " << k;
}

TEST_F(regression_search, interrupted_search_keeps_what_was_stored) {
    fun_vect = {code(0, 0, 0), code(1, 0, 1)};
    num = 2;
    flag = 1;
    // Structure-activity, Multiple regression analysis, " Automatic"; Esc typed during the
    // search, "   NO" (the search goes on with the hypothesis it was at), Esc again, "  YES".
    const std::string keys = "Down Enter Enter Enter ~Esc Right Enter ~Esc Enter Esc";
    ASSERT_EQ(pulldown(keys), 0);
    ASSERT_EQ(res.n_stat, 1);
    ASSERT_EQ(res.r_numst, 1);
    const ref_hyp s = stored(0);
    EXPECT_NEAR(s.F, FIRST.F, 1e-9 * FIRST.F);
    EXPECT_EQ(s.factors, FIRST.factors);
    EXPECT_EQ(s.windows, FIRST.windows);

    // "Save last result" is now enabled and writes the one hypothesis.
    ASSERT_EQ(pulldown("Down Down Down Down Down Enter \"int\" Enter Enter Esc"), 0);
    EXPECT_EQ(e2e::slurp(d.dir / "int.RES"),
              "\n\n Multiple regression analysis. " + report_item(0, FIRST));
}
