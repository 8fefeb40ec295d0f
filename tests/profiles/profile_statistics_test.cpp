// Tests of the per-window statistics of the profiles on small hand-made windows: which proteins
// take part (groups, the gap rule), the factor statistics, the word variation, the class
// statistics against the activities, and the rule that credits a window's value to columns.
// Every expected value is worked out by hand from the formulas (noted beside each case).
#include "profiles/profile_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One window over columns 2..4 (slot 0) of a 10-column profile.
struct window {
    std::vector<double> prof = std::vector<double>(10, 0.0);
    std::vector<prof_count> norm = std::vector<prof_count>(10, 0);
    int markcl1[8] = {2, 1, 1, 1, 1, 1, 1, 1};
    int markcl2[8] = {4, 1, 1, 1, 1, 1, 1, 1};
    int ind_fr[8] = {0};
    int n_actfr = 1;
    calc clc;
    markbl m;
    proper ppt;
    std::vector<double> vals;
    window() { clc.flag_sm = 1; }
    // Runs stat on the nstr values x of this window, with the gap flags flags and the
    // activities act.
    int run(int (*stat)(double*, prof_count*, const prof_window&, const prof_inputs&),
            const double* x, int nstr, uchar* flags, const double* act = nullptr) {
        vals.assign(x, x + nstr);
        const prof_window pw{vals.data(), flags, markcl1, markcl2, ind_fr, n_actfr};
        const prof_inputs in{act, nullptr, nullptr, nstr, 10, ppt, m, clc};
        return stat(prof.data(), norm.data(), pw, in);
    }
    // The value credited to column 2 (1-based), or NAN when nothing was credited.
    double value() const { return norm[1] ? prof[1] / norm[1] : NAN; }
};

using factor_stat = int (*)(double*, prof_count*, const prof_window&, const prof_inputs&);

TEST(profile_statistics, factor_statistics_use_grouped_usable_proteins) {
    // Proteins 0-3 in groups 1, 1, 2, 2 and protein 4 in none (its 100 never counts); protein 2
    // holds a gap (flag 1). Gaps ignored: values 1, 3, 2, 6: mean 3, min 1, max 6, variance
    // (1 + 9 + 4 + 36) / 4 - 9 = 3.5. Gaps excluded: 1, 3, 6: mean 10/3, variance
    // 46/3 - 100/9 = 38/9.
    struct tcase {
        const char* what;
        factor_stat stat;
        int flag_gaps;
        double expect;
    };
    const tcase cases[] = {
        {"mean, gaps ignored", prof_fun_av, 1, 3.0},
        {"mean, gaps excluded", prof_fun_av, 0, 10.0 / 3},
        {"min", prof_fun_min, 1, 1.0},
        {"max", prof_fun_max, 1, 6.0},
        {"max, gaps excluded", prof_fun_max, 0, 6.0},
        {"variance, gaps ignored", prof_fun_disp, 1, 3.5},
        {"variance, gaps excluded", prof_fun_disp, 0, 38.0 / 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window w;
        w.clc.flag_gaps = static_cast<uchar>(c.flag_gaps);
        const int groups[] = {1, 1, 2, 2, 0};
        for (int k = 0; k < 5; ++k)
            w.m.marklin[k] = groups[k];
        const double x[] = {1, 3, 2, 6, 100};
        uchar flags[] = {0, 0, 1, 0, 0};
        EXPECT_EQ(w.run(c.stat, x, 5, flags), 0);
        EXPECT_NEAR(w.value(), c.expect, 1e-12);
        EXPECT_EQ(w.norm[1], 1u);
    }
}

TEST(profile_statistics, factor_statistics_without_proteins_credit_nothing) {
    // No protein in a group, every protein left out, or no protein at all.
    for (factor_stat stat : {prof_fun_av, prof_fun_min, prof_fun_max, prof_fun_disp}) {
        window w;
        const double x[] = {1, 2};
        uchar flags[] = {0, 0};
        w.run(stat, x, 2, flags);
        w.m.marklin[0] = w.m.marklin[1] = 1;
        uchar out[] = {2, 2};
        w.run(stat, x, 2, out);
        w.run(stat, x, 0, out);
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(w.norm[c], 0u);
    }
}

TEST(profile_statistics, min_and_max_keep_the_first_of_equal_values) {
    // +0 and -0 compare equal: the first one met stays.
    for (factor_stat stat : {prof_fun_min, prof_fun_max}) {
        window w;
        w.m.marklin[0] = w.m.marklin[1] = 1;
        const double x[] = {0.0, -0.0};
        uchar flags[] = {0, 0};
        w.run(stat, x, 2, flags);
        ASSERT_EQ(w.norm[1], 1u);
        EXPECT_FALSE(std::signbit(w.prof[1]));
    }
}

TEST(profile_statistics, crediting_rule) {
    // Two active slots in the order 1, 0: slot 1 window 2..4, slot 0 window 6..6; slot 2 holds a
    // window 9..12 that reaches past the 10 columns.
    struct tcase {
        int flag_sm;
        std::vector<int> ind_fr;
        std::vector<int> credited; // 0-based columns
    };
    const tcase cases[] = {
        {1, {1, 0}, {1, 2, 3, 5}},
        {0, {1, 0}, {1, 5}},
        {1, {2}, {8, 9}},
        {0, {2}, {8}},
    };
    for (const auto& c : cases) {
        window w;
        w.clc.flag_sm = static_cast<uchar>(c.flag_sm);
        int c1[8] = {6, 2, 9}, c2[8] = {6, 4, 12};
        const prof_window pw{nullptr, nullptr,         c1,
                             c2,      c.ind_fr.data(), static_cast<int>(c.ind_fr.size())};
        prof_credit(2.5, w.prof.data(), w.norm.data(), pw, 10, w.clc);
        prof_credit(0.5, w.prof.data(), w.norm.data(), pw, 10, w.clc);
        for (int col = 0; col < 10; ++col) {
            bool in = false;
            for (int k : c.credited)
                in = in || k == col;
            EXPECT_EQ(w.norm[col], in ? 2u : 0u) << "column " << col;
            EXPECT_EQ(w.prof[col], in ? 3.0 : 0.0) << "column " << col;
        }
    }
}

TEST(profile_statistics, word_variation) {
    // Groups 1, 1, 2, 2, similarity sums 1 each. Cross groups: 8 ordered pairs in different
    // groups, S = 4: 1 - log10(1 + 9 * 4 / 8) = 0.2596373105057561. With protein 1 left out
    // (flag 2): pairs (0,2) (0,3) (2,0) (3,0), S = 3: 1 - log10(1 + 27 / 4). Current group 1
    // with groups 1, 1, 1, 2: 6 ordered pairs, S over the members only (the non-member has flag
    // 2, as the word routine leaves it): S = 3, 1 - log10(1 + 27 / 6).
    {
        window w;
        const int groups[] = {1, 1, 2, 2};
        for (int k = 0; k < 4; ++k)
            w.m.marklin[k] = groups[k];
        const double x[] = {1, 1, 1, 1};
        uchar flags[] = {0, 0, 0, 0};
        w.run(prof_word1, x, 4, flags);
        EXPECT_NEAR(w.value(), 0.2596373105057561, 1e-15);
    }
    {
        window w;
        w.clc.flag_gaps = 0;
        const int groups[] = {1, 1, 2, 2};
        for (int k = 0; k < 4; ++k)
            w.m.marklin[k] = groups[k];
        const double x[] = {1, 0, 1, 1};
        uchar flags[] = {0, 1, 0, 0}; // a gap, excluded
        w.run(prof_word1, x, 4, flags);
        EXPECT_NEAR(w.value(), 1 - std::log10(1 + 27.0 / 4), 1e-15);
    }
    {
        window w;
        const int groups[] = {1, 1, 1, 2};
        for (int k = 0; k < 4; ++k)
            w.m.marklin[k] = groups[k];
        w.m.curmlin = 1;
        const double x[] = {1, 1, 1, 0};
        uchar flags[] = {0, 0, 0, 2};
        w.run(prof_word3, x, 4, flags);
        EXPECT_NEAR(w.value(), 1 - std::log10(1 + 27.0 / 6), 1e-15);
    }
}

TEST(profile_statistics, word_variation_without_pairs_credits_nothing) {
    // Every protein in one group: no cross-group pair. A current group with one member: no
    // pair either.
    window w;
    for (int k = 0; k < 3; ++k)
        w.m.marklin[k] = 1;
    const double x[] = {2, 2, 2};
    uchar flags[] = {0, 0, 0};
    w.run(prof_word1, x, 3, flags);
    w.m.marklin[1] = w.m.marklin[2] = 2;
    uchar flags3[] = {0, 2, 2};
    w.run(prof_word3, x, 3, flags3);
    EXPECT_EQ(w.norm[1], 0u);
}

using class_stat = factor_stat;

TEST(profile_statistics, class_analysis_of_the_activity) {
    // Activities 1, 2, 3, 4. Classes 1, 1, 2, 2: mean 2.5, T = 2.25 + 0.25 + 0.25 + 2.25 = 5;
    // class means 1.5 and 3.5, W = 4 x 0.25 = 1; 1 - W / T = 0.8. Classes 1, 2, 3, 4: W = 0,
    // value 1. Classes 1, 1, 1, 0 (the last without a class): mean 2, T = 2, W = T: value 0.
    // A class number with a fraction counts by its integer part.
    struct tcase {
        std::vector<double> classes;
        std::vector<uchar> flags;
        double expect;
    };
    const tcase cases[] = {
        {{1, 1, 2, 2}, {0, 0, 0, 0}, 0.8},
        {{1, 1.5, 2.25, 2}, {0, 0, 0, 0}, 0.8},
        {{1, 2, 3, 4}, {0, 0, 0, 0}, 1.0},
        {{1, 1, 1, 0}, {0, 0, 0, 2}, 0.0},
        // A word with a gap, gaps ignored: it takes part.
        {{1, 1, 2, 2}, {0, 0, 1, 0}, 0.8},
    };
    for (class_stat stat : {prof_anova1, prof_anova_3str})
        for (const auto& c : cases) {
            window w;
            const double act[] = {1, 2, 3, 4};
            std::vector<uchar> flags = c.flags;
            w.run(stat, c.classes.data(), 4, flags.data(), act);
            EXPECT_NEAR(w.value(), c.expect, 1e-12);
        }
}

TEST(profile_statistics, class_analysis_without_variance_credits_nothing) {
    // Equal activities (0.1 three times: T must be exactly 0 despite rounding), no protein with
    // a class, and gaps excluded removing all but equal ones.
    for (class_stat stat : {prof_anova1, prof_anova_3str}) {
        window w;
        const double act[] = {0.1, 0.1, 0.1};
        const double classes[] = {1, 1, 2};
        uchar flags[] = {0, 0, 0};
        w.run(stat, classes, 3, flags, act);
        const double none[] = {0, 0, 0};
        uchar flags2[] = {0, 0, 0};
        w.run(stat, none, 3, flags2, act);
        EXPECT_EQ(w.norm[1], 0u);
    }
}

TEST(profile_statistics, residual_dispersion_of_class_means) {
    // Classes 1, 1, 2 with activities 1, 3, 6: K = 2, N = 3, means 2 and 6:
    // 4 / (4 + 1 x 16) = 0.2. Classes 1, 2 with 0, 2: N = K, so N = 3: 4 / (4 + 4) = 0.5.
    // Classes 1, 2, 3 with 0, 1, 3: N = 4, N - K = 1: (4/5 + 4/13 + 4/8) / 3. One class, or
    // none: 1.
    struct tcase {
        std::vector<double> classes, act;
        double expect;
    };
    const tcase cases[] = {
        {{1, 1, 2}, {1, 3, 6}, 0.2},
        {{1, 2, 0}, {0, 2, 9}, 0.5},
        {{1, 2, 3}, {0, 1, 3}, 0.5358974358974359},
        {{1, 1, 1}, {0, 5, 9}, 1.0},
        {{0, 0, 0}, {0, 5, 9}, 1.0},
    };
    for (const auto& c : cases) {
        window w;
        uchar flags[] = {0, 0, 0};
        EXPECT_EQ(w.run(prof_mmaxr2_3str, c.classes.data(), 3, flags, c.act.data()), 0);
        EXPECT_NEAR(w.value(), c.expect, 1e-12);
    }
}

} // namespace
