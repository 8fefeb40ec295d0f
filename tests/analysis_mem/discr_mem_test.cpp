// The discriminant search allocates nothing per hypothesis: search-mode analyses of many window
// variants, and whole searches of the variant enumeration, counted with the global operator new
// of this program (counting_new_support.cpp).
#include "analysis/discr.h"
#include "factors/fact_code.h"
#include "factors/var_fr.h"
#include "platform/headless.h"
#include "support/new_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

constexpr int NSTR = 45;
constexpr int NCOL = 41;

// Random alignment of NSTR proteins in three sorted groups of 15 (every ninth protein outside
// the groups), two scales, two fragments of the alignment.
struct data_set {
    std::vector<uchar> ali, names, nam_fun = std::vector<uchar>(NAM_FUN_SIZE);
    std::vector<double> action;
    proper ppt;
    markbl m;
    calc clc;
    res_1 res;
    seq_dat sd;
    std::string path_res = "./", path_prog = "./";
    int color_sn[4] = {0, 7, 15, 0};
    data_set() {
        std::uint32_t x = 7;
        for (int p = 0; p < NSTR; ++p) {
            for (int c = 0; c < NCOL - 1; ++c) {
                x = x * 1103515245u + 12345u;
                const unsigned r = (x >> 16) % 100;
                ali.push_back(r < 4 ? '-' : static_cast<uchar>(AMINO_ALPHABET[r % 20]));
            }
            ali.push_back('\n');
            action.push_back(std::sin(p) + 0.1 * p);
            m.marklin[p] = p % 9 == 4 ? 0 : 1 + p / 15;
        }
        names.assign(NSTR * 8, 'n');
        int fun_no_p[8];
        def_nam_fun(nam_fun.data(), fun_no_p);
        ppt.nsprt = 2;
        ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
        for (int i = 0; i < 40; ++i)
            ppt.vprt.push_back(std::cos(0.7 * i) + 0.3 * std::sin(2.3 * i));
        sd.colf = 8;
        sd.size = unsigned(8 * NSTR);
        m.nmcol = 2;
        m.cmcolm[0] = m.cmcolm[1] = 1;
        m.markcol1[0] = 2, m.markcol2[0] = 16;
        m.markcol1[1] = 20, m.markcol2[1] = 34;
        clc.amount = 10;
        clc.min_fr = clc.max_fr = 5;
        clc.min_n_fact = clc.max_n_fact = 2;
        alloc_res1(res, clc);
    }
    // A whole discriminant search over the list; returns the hypotheses analysed.
    std::uint64_t search(const std::vector<factor_code>& list) {
        std::vector<double> prop_rel(442, 0.0);
        res.n_stat = 50;
        res.r_numst = 0;
        calc_var_fact(action.data(), prop_rel.data(), list.data(),
                      static_cast<unsigned>(list.size()), ali.data(), names.data(), nullptr,
                      nam_fun.data(), NSTR, NCOL, 50, 1, color_sn, path_res, path_prog, ppt, m, clc,
                      res, sd);
        return var_fr_count();
    }
};

} // namespace

TEST(discr_mem, search_mode_analyses_allocate_nothing) {
    headless_start("");
    data_set d;
    constexpr int K = 3;
    std::vector<double> mat(K * NSTR);
    std::vector<uchar> gap(NSTR, 0);
    int cl1[MAX_FRAGMENTS] = {2, 20}, cl2[MAX_FRAGMENTS] = {6, 24}, ind[MAX_FRAGMENTS] = {0, 1};
    factor_code v[K] = {code(0, 0, 0), code(1, 9, 1), code(0, 9, 0)};
    // Each variant moves the values and the gaps, so the eigenproblem differs every time.
    auto analyse = [&](int shift) {
        for (int i = 0; i < K * NSTR; ++i)
            mat[i] = std::cos(1.1 * i + 0.01 * shift) + (i * (i % 7)) % 5 + (i % NSTR) / 15;
        for (int p = 0; p < NSTR; ++p)
            gap[p] = (p + shift) % 11 == 0 ? 1 : 0;
        return discr_anal(mat.data(), d.action.data(), NSTR, NCOL, d.nam_fun.data(), cl1, cl2, v, K,
                          ind, 2, d.ali.data(), d.names.data(), nullptr, gap.data(), 1, d.color_sn,
                          d.path_res, d.path_prog, d.ppt, d.clc, d.res, d.m, d.sd);
    };
    d.res.n_stat = 50;
    ASSERT_EQ(analyse(0), 0); // the first analysis takes the working arrays
    const long before = new_calls();
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(analyse(i), 0);
    EXPECT_EQ(new_calls() - before, 0);
    // The analyses went as far as the eigenproblem and were offered to the store.
    EXPECT_EQ(d.res.r_numst, 10);
    EXPECT_EQ(discr_last().k, K);
    EXPECT_GT(discr_last().g, 2);
}

TEST(discr_mem, a_search_allocates_the_same_for_11_and_121_hypotheses) {
    headless_start("");
    data_set d;
    // Warm up every buffer with both shapes.
    d.search({code(0, 0, 0), code(0, 9, 1)});
    d.search({code(0, 0, 0), code(1, 9, 1)});
    long start = new_calls();
    // Two factors on one fragment: 11 windows of 5 columns.
    EXPECT_EQ(d.search({code(0, 0, 0), code(0, 9, 1)}), 11u);
    const long few = new_calls() - start;
    EXPECT_GT(d.res.r_numst, 0);
    start = new_calls();
    // One factor on each fragment: 11 x 11 windows.
    EXPECT_EQ(d.search({code(0, 0, 0), code(1, 9, 1)}), 121u);
    const long many = new_calls() - start;
    EXPECT_EQ(many, few);
    EXPECT_EQ(d.res.r_numst, 10);
    EXPECT_EQ(discr_last().k, 2);
}
