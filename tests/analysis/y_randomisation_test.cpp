// Y-randomisation: the confidence interval against scipy.stats.beta.ppf (Clopper-Pearson), the
// shuffles, searches on data with a planted effect and on activities that carry none, the same
// result from the same seed on one thread and on all, and the screen through the headless front
// end.
#include "analysis/y_randomisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/result_store.h"
#include "analysis/search_engine.h"
#include "factors/enumeration.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "support/screen_assert.h"
#include "analysis_test_support.h"

namespace {


TEST(y_randomisation, interval_matches_scipy_clopper_pearson) {
    // scipy.stats.beta.ppf(0.025, c, n - c + 1) and beta.ppf(0.975, c + 1, n - c).
    const struct {
        int c, n;
        double lo, hi;
    } cases[] = {
        {0, 100, 0, 0.036216692645176407},
        {3, 100, 0.0062299715383063951, 0.08517605297428002},
        {50, 100, 0.39832112950330106, 0.60167887049669888},
        {100, 100, 0.96378330735482354, 1},
        {1, 20, 0.0012650894979498038, 0.24873276277202777},
    };
    for (const auto& c : cases) {
        double lo = -1, hi = -1;
        ASSERT_EQ(binom_interval(c.c, c.n, &lo, &hi), 0);
        EXPECT_NEAR(lo, c.lo, 1e-12) << c.c << "/" << c.n;
        EXPECT_NEAR(hi, c.hi, 1e-12) << c.c << "/" << c.n;
    }
    double lo, hi;
    EXPECT_EQ(binom_interval(1, 0, &lo, &hi), 1);
    EXPECT_EQ(binom_interval(5, 4, &lo, &hi), 1);
}

TEST(y_randomisation, shuffles_are_permutations_of_the_grouped_proteins) {
    const std::vector<int> grouped = {0, 2, 3, 7, 9};
    std::vector<int> a, b, c;
    yrand_shuffle(grouped, 5, 0, a);
    yrand_shuffle(grouped, 5, 0, b);
    yrand_shuffle(grouped, 5, 1, c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, grouped);
}

// Thirty proteins over twelve columns of pseudo-random residues; column 5 carries the effect.
struct yset {
    static constexpr int N = 30, COLF = 13;
    data_set ds; // the searches take it whole; the names below are its members
    markbl& m = ds.m;
    proper& ppt = ds.ppt;
    seq_dat& sd = ds.sd;
    calc& clc = ds.clc;
    res_1& res = ds.res;
    std::vector<uchar> &nam = ds.nam_fun, &ali = ds.text_ali, &nams = ds.text_nams;
    std::vector<double>& action = ds.action;
    std::vector<factor_code> list = {code(0, 0, 0), code(0, 9, 0)};
    std::string& path_res = ds.path_res;

    explicit yset(bool planted) {
        nam.assign(NAM_FUN_SIZE, 0);
        path_res = "./";
        ds.path_prog = "./";
        ds.v1.nstrf = N;
        ds.v1.colf = COLF;
        int fun_no_p[8];
        def_nam_fun(nam.data(), fun_no_p);
        const char* alpha = "ACDEFGHIKLMNPQRSTVWY";
        unsigned s = 12345;
        auto rnd = [&]() {
            s = s * 1103515245u + 12345u;
            return (s >> 16) & 0x7FFF;
        };
        ppt.nsprt = 1;
        ppt.nprt.assign(SCALE_NAME_SIZE, 0);
        for (int a = 0; a < 20; ++a)
            ppt.vprt.push_back(std::sin(1.7 * a) * 2);
        for (int p = 0; p < N; ++p) {
            for (int c = 0; c < 12; ++c)
                ali.push_back(static_cast<uchar>(alpha[rnd() % 20]));
            ali.push_back('\n');
            const int a5 = static_cast<int>(std::strchr(alpha, ali[p * COLF + 4]) - alpha);
            const double noise = (rnd() % 1000) / 1000.0;
            action.push_back(planted ? 3 * ppt.vprt[a5] + 0.3 * noise : noise);
            m.marklin[p] = 1 + p % 2;
        }
        nams.assign(N * 8, 'p');
        sd.colf = 8;
        m.nmcol = 1;
        m.cmcolm[0] = 1;
        m.markcol1[0] = 1, m.markcol2[0] = 12;
        clc.min_fr = clc.max_fr = 1;
        clc.min_n_fact = clc.max_n_fact = 1;
        clc.amount = 5;
        alloc_res1(res, clc);
        // The real search.
        std::vector<double> prop_rel(442, 0.0);
        res.n_stat = 1;
        headless_start("");
        EXPECT_EQ(calc_var_fact(ds, action.data(), prop_rel.data(), list.data(), 2, 1, 1, "./"), 0);
    }
    int run(int perms, std::uint64_t seed, yrand_result& r) {
        return y_randomise(ds, list.data(), 2, 1, res.r_tail[0], perms, seed, r);
    }
};

TEST(y_randomisation, planted_effect_is_never_matched) {
    yset s(true);
    ASSERT_GT(s.res.r_numst, 0);
    EXPECT_EQ(s.res.r_fr1[0], 5); // the search finds the planted column
    // The search run again unshuffled finds the same best as the store holds.
    double best = 0;
    ASSERT_EQ(yrand_search_best(s.ds, s.list.data(), 2, 1, &best), 0);
    EXPECT_EQ(best, s.res.r_tail[0]);
    yrand_result r;
    ASSERT_EQ(s.run(40, 1, r), 0);
    EXPECT_EQ(r.done, 40);
    EXPECT_EQ(r.as_good, 0);
    EXPECT_EQ(r.share, 0.0);
    EXPECT_EQ(r.lo, 0.0);
    EXPECT_LT(r.hi, 0.1); // 1 - 0.025^(1/40) = 0.0881
    for (const double b : r.best)
        EXPECT_GT(b, s.res.r_tail[0]);
    // The store of the real search is untouched.
    EXPECT_EQ(s.res.r_fr1[0], 5);
}

TEST(y_randomisation, activities_without_effect_give_shares_spread_over_the_range) {
    yset s(false);
    ASSERT_GT(s.res.r_numst, 0);
    // Over several seeds the share of a search with nothing in it is neither always near 0 nor
    // always near 1: its mean stays well inside the range (1/2 in expectation).
    double sum = 0;
    int low = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        yrand_result r;
        ASSERT_EQ(s.run(20, seed, r), 0);
        sum += r.share;
        low += r.share < 0.05;
        EXPECT_LE(r.lo, r.share);
        EXPECT_GE(r.hi, r.share);
    }
    EXPECT_GT(sum / 8, 0.15);
    EXPECT_LT(sum / 8, 0.85);
    EXPECT_LT(low, 3);
}

TEST(y_randomisation, same_seed_same_result_on_one_thread_and_on_all) {
    yset s(false);
    yrand_result one, all, again;
    search_engine_set_threads(1);
    ASSERT_EQ(s.run(12, 9, one), 0);
    search_engine_set_threads(0);
    ASSERT_EQ(s.run(12, 9, all), 0);
    ASSERT_EQ(s.run(12, 9, again), 0);
    EXPECT_EQ(one.best, all.best);
    EXPECT_EQ(all.best, again.best);
    EXPECT_EQ(one.as_good, all.as_good);
    yrand_result other;
    ASSERT_EQ(s.run(12, 10, other), 0);
    EXPECT_NE(other.best, all.best);
}

TEST(y_randomisation, screen_shows_the_share_and_its_interval) {
    keep_cwd cwd;
    scratch dir;
    yset s(true);
    yrand_setup() = yrand_settings{};
    yrand_setup().permutations = 10;
    s.path_res = dir.path();
    start("F3 x F2 \"yr\" Enter Enter Esc");
    s.ds.path_prog = dir.path();
    EXPECT_EQ(yrand_screen(s.ds, s.list.data(), 2), 0);
    EXPECT_EQ(row_text(3).substr(0, 32), " Permutations: 10 of 10, seed 1 ");
    char real[96];
    std::snprintf(real, sizeof real, " Best of the real search: upper tail of F = %.3e",
                  s.res.r_tail[0]);
    EXPECT_EQ(row_text(5).substr(0, std::strlen(real)), real);
    EXPECT_EQ(row_text(6).substr(0, 38), " Shuffled searches at least as good: 0");
    // 1 - 0.025^(1/10) = 0.3085 (scipy.stats.beta.ppf(0.975, 1, 10)).
    EXPECT_EQ(row_text(7).substr(0, 75),
              " Share (p-value of the whole search): 0.0000   95% interval 0.0000 - 0.3085");
    EXPECT_EQ(cells_text(21, 25, 8), "F3-Graph");
    const std::vector<std::string> rep = lines_of(read_file(dir.path() + "yr.RES"));
    ASSERT_GE(rep.size(), 10u);
    EXPECT_EQ(rep[2], " Y-randomisation of the search. ");
    EXPECT_EQ(rep[4], " Permutations: 10 of 10, seed 1");
    yrand_setup() = yrand_settings{};
}

} // namespace
