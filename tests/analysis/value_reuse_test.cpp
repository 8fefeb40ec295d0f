// The regression and discriminant searches keep a factor's values while the window of its
// fragment stays the same (factors/enumeration.h): whole searches with and without that reuse must
// store exactly the same hypotheses, with the same statistic, significance, upper tail, windows
// and codes, in the same order.
// The cases put factors on two fragments (the outer window changes every few variants), two
// factors on one fragment, gaps under both gap settings, and a protein count that is not a
// multiple of four.
#include "analysis/result_store.h"
#include "analysis/regression_search.h"
#include "analysis/analysis_step.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/headless.h"

#include "analysis_test_support.h"
#include "support/lent_data_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int NSTR = 37;
constexpr int NCOL = 40;

struct search_case {
    const char* name;
    int flag_gaps;
    int min_fr, max_fr;
    int min_n, max_n;
    std::vector<factor_code> list;
};

struct protein_data {
    std::vector<uchar> ali, names;
    std::vector<double> action, prop_rel = std::vector<double>(442, 0.0);
    std::vector<uchar> nam_fun = std::vector<uchar>(NAM_FUN_SIZE, 0);
    int color_sn[4] = {0, 7, 15, 0};
    std::string path_res = "./", path_prog = "./";
    proper ppt;
    markbl m;
    seq_dat sd;
    protein_data() {
        ali.resize(static_cast<std::size_t>(NSTR) * NCOL);
        names.assign(static_cast<std::size_t>(NSTR) * 8, ' ');
        action.resize(NSTR);
        std::uint32_t x = 99;
        for (auto& c : ali) {
            x = x * 1103515245u + 12345u;
            const unsigned r = (x >> 16) % 100;
            c = r < 6 ? '-' : r < 8 ? 'X' : static_cast<uchar>(AMINO_ALPHABET[r % 20]);
        }
        for (int p = 0; p < NSTR; ++p) {
            double a = std::cos(0.7 * p);
            for (int c = 2; c < 30; ++c)
                a += 0.03 * (ali[static_cast<std::size_t>(p) * NCOL + c] % 5);
            action[p] = a;
            m.marklin[p] = p % 5 == 4 ? 0 : 1 + p % 2; // a few proteins without a group
        }
        int fun_no_p[8];
        def_nam_fun(nam_fun.data(), fun_no_p);
        ppt.nsprt = 3;
        ppt.nprt.assign(3 * SCALE_NAME_SIZE, 0);
        ppt.vprt.resize(60);
        for (int i = 0; i < 60; ++i)
            ppt.vprt[i] = std::sin(1.7 * i) + 0.05 * i;
        m.nmcol = 3;
        m.cmcolm[0] = m.cmcolm[1] = m.cmcolm[2] = 1;
        m.markcol1[0] = 3, m.markcol2[0] = 12;
        m.markcol1[1] = 15, m.markcol2[1] = 24;
        m.markcol1[2] = 28, m.markcol2[2] = 35;
    }
    // Swaps these records with those of a data set, either way.
    void trade(data_set& ds) {
        ds.v1.nstrf = NSTR;
        ds.v1.colf = NCOL;
        ds.text_ali.swap(ali);
        ds.text_nams.swap(names);
        ds.nam_fun.swap(nam_fun);
        std::swap(ds.color_sn, color_sn);
        ds.path_res.swap(path_res);
        std::swap(ds.ppt, ppt);
        std::swap(ds.m, m);
        std::swap(ds.sd, sd);
    }
};

// Runs the whole search of analysis n_stat for one case into res.
void run(const search_case& sc, protein_data& d, res_1& res, bool reuse, int n_stat) {
    calc clc;
    clc.flag_fragm = 1;
    clc.flag_gaps = sc.flag_gaps;
    clc.min_fr = sc.min_fr, clc.max_fr = sc.max_fr;
    clc.min_n_fact = sc.min_n, clc.max_n_fact = sc.max_n;
    clc.amount = 60;
    alloc_res1(res, clc);
    res.n_stat = n_stat;
    var_fr_set_reuse(reuse);
    const int st = on_lent_data_set(
        [&](data_set& ds) {
            d.trade(ds);
            std::swap(ds.clc, clc);
            std::swap(ds.res, res);
        },
        [&](data_set& ds) {
            return calc_var_fact(ds, d.action.data(), d.prop_rel.data(), sc.list.data(),
                                 static_cast<unsigned>(sc.list.size()), n_stat, 1, d.path_prog);
        });
    var_fr_set_reuse(true);
    ASSERT_EQ(st, 0);
}

// Searches every case with and without reuse and compares the stored hypotheses.
void compare_searches(int n_stat, protein_data& d) {
    const search_case cases[] = {
        {"two fragments, gaps excluded", 0, 2, 4, 2, 2, {code(0, 0, 0), code(1, 9, 1)}},
        {"two fragments, gaps ignored", 1, 2, 4, 2, 2, {code(0, 0, 0), code(1, 9, 1)}},
        {"three fragments, mixed functions, 1 to 3 factors",
         0,
         3,
         5,
         1,
         3,
         {code(0, 0, 2), code(2, 7, 0), code(1, 1, 1), code(0, 9, 1), code(2, 8, 2)}},
        {"two factors on one fragment and one on another", 1, 1, 3, 3, 3,
         {code(1, 0, 0), code(1, 9, 2), code(2, 6, 1)}},
    };
    for (const auto& sc : cases) {
        SCOPED_TRACE(sc.name);
        res_1 got, want;
        run(sc, d, got, true, n_stat);
        run(sc, d, want, false, n_stat);
        ASSERT_GT(want.r_numst, 10);
        ASSERT_EQ(got.r_numst, want.r_numst);
        std::set<std::pair<int, int>> first_windows;
        for (int i = 0; i < want.r_numst; ++i) {
            SCOPED_TRACE(i);
            // Compared exactly: the same arithmetic must give the same bits.
            EXPECT_EQ(got.st[i], want.st[i]);
            EXPECT_EQ(got.sign[i], want.sign[i]);
            EXPECT_EQ(got.r_tail[i], want.r_tail[i]);
            ASSERT_EQ(got.r_numfr[i], want.r_numfr[i]);
            ASSERT_EQ(got.r_numfact[i], want.r_numfact[i]);
            for (int j = 0; j < want.r_numfr[i]; ++j) {
                EXPECT_EQ(got.r_fr1[i * 8 + j], want.r_fr1[i * 8 + j]);
                EXPECT_EQ(got.r_fr2[i * 8 + j], want.r_fr2[i * 8 + j]);
            }
            for (int j = 0; j < want.r_numfact[i]; ++j)
                EXPECT_EQ(got.r_fact[i * 8 + j], want.r_fact[i * 8 + j]);
            if (want.r_numfact[i] >= 2)
                first_windows.insert({want.r_fr1[i * 8], want.r_fr2[i * 8]});
        }
        // The stored hypotheses come from several windows of the first factor's fragment, so
        // kept values were used across a change of the outer window.
        EXPECT_GT(first_windows.size(), 2u);
    }
}

} // namespace

TEST(value_reuse, regression_search_stores_what_the_search_without_reuse_stores) {
    headless_start("");
    protein_data d;
    compare_searches(N_STAT_REGRESSION, d);
}

TEST(value_reuse, discriminant_search_stores_what_the_search_without_reuse_stores) {
    headless_start("");
    protein_data d;
    // The discriminant analysis takes the groups as runs of proteins: three runs, a few
    // proteins without a group among them.
    for (int p = 0; p < NSTR; ++p)
        d.m.marklin[p] = p % 7 == 6 ? 0 : 1 + p * 3 / NSTR;
    compare_searches(N_STAT_DISCRIMINANT, d);
}
