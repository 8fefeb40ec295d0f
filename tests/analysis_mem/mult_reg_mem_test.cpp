// The regression search allocates nothing per hypothesis: this program counts every call of the
// global operator new around search-mode fits and whole searches, so it is a test program of its
// own.
#include "analysis/mult_reg.h"
#include "factors/fact_code.h"
#include "factors/var_fr.h"
#include "platform/headless.h"
#include "support/new_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The code starts at zero because calc_n_fact gets it by pointer.
factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

constexpr int NSTR = 60;
// Row stride of the alignment: 40 residues and the newline, so protein p starts at p * NCOL.
constexpr int NCOL = 41;

// Owns every record the fits and searches take by pointer or reference, so it must outlive them.
// Each test builds its own, and the fixed seed makes the contents the same.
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
        std::uint32_t x = 99;
        for (int p = 0; p < NSTR; ++p) {
            for (int c = 0; c < NCOL - 1; ++c) {
                // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; the draw
                // below uses the upper 16 bits.
                x = x * 1103515245u + 12345u;
                const unsigned r = (x >> 16) % 100;
                // r runs from 0 to 99: 0 to 3 give a gap, about 4%, and the rest pick a residue,
                // so 27 gives letter 7.
                ali.push_back(r < 4 ? '-' : static_cast<uchar>(AMINO_ALPHABET[r % 20]));
            }
            ali.push_back('\n');
            action.push_back(std::sin(p) + 0.1 * p);
            m.marklin[p] = p % 7 == 0 ? 0 : 1 + p % 2; // some proteins without a group
        }
        names.assign(NSTR * 8, 'n');
        int fun_no_p[8];
        def_nam_fun(nam_fun.data(), fun_no_p);
        ppt.nsprt = 2;
        ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
        // Two scales of 20 values each, one after the other.
        for (int i = 0; i < 40; ++i)
            ppt.vprt.push_back(std::cos(0.7 * i));
        m.nmcol = 2;
        m.cmcolm[0] = m.cmcolm[1] = 1;
        // Both ends count: columns 2 to 16 are 15, so a window of 5 has 15 - 5 + 1 = 11 positions.
        m.markcol1[0] = 2, m.markcol2[0] = 16;
        m.markcol1[1] = 20, m.markcol2[1] = 34;
        clc.amount = 10;
        clc.min_fr = clc.max_fr = 5;
        clc.min_n_fact = clc.max_n_fact = 2;
        alloc_res1(res, clc);
        // Set here as well because the fit test calls mult_reg without going through search().
        res.n_stat = 1;
    }
    // A whole search over the list; returns the hypotheses analysed.
    std::uint64_t search(const std::vector<factor_code>& list) {
        std::vector<double> prop_rel(442, 0.0);
        // Empties the store, so r_numst afterwards speaks for this search alone.
        res.r_numst = 0;
        calc_var_fact(action.data(), prop_rel.data(), list.data(),
                      static_cast<unsigned>(list.size()), ali.data(), names.data(), nullptr,
                      nam_fun.data(), NSTR, NCOL, 1, 1, color_sn, path_res, path_prog, ppt, m, clc,
                      res, sd);
        return var_fr_count();
    }
};

} // namespace

TEST(mult_reg_mem, search_mode_fits_allocate_nothing) {
    headless_start("");
    data_set d;
    std::vector<double> mat(2 * NSTR);
    for (int i = 0; i < 2 * NSTR; ++i)
        mat[i] = std::cos(1.1 * i) + (i % 5);
    std::vector<uchar> gap(NSTR, 0);
    int cl1[MAX_FRAGMENTS] = {2, 20}, cl2[MAX_FRAGMENTS] = {6, 24}, ind[MAX_FRAGMENTS] = {0, 1};
    factor_code v[2] = {code(0, 0, 0), code(1, 9, 1)};
    auto fit = [&](int shift) {
        for (int p = 0; p < NSTR; ++p)
            gap[p] = (p + shift) % 11 == 0 ? 1 : 0;
        // The increments accumulate: shifts 0 and 120 both raise mat[0], so the values keep
        // changing although the gap pattern repeats every 11 shifts.
        mat[shift % (2 * NSTR)] += 0.5;
        return mult_reg(mat.data(), d.action.data(), NSTR, NCOL, d.nam_fun.data(), cl1, cl2, v, 2,
                        ind, 2, d.ali.data(), d.names.data(), nullptr, gap.data(), 1, d.color_sn,
                        d.path_res, d.path_prog, d.ppt, d.clc, d.res, d.m, d.sd);
    };
    ASSERT_EQ(fit(0), 0); // the first fit takes the working arrays
    const long before = new_calls();
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(fit(i), 0);
    EXPECT_EQ(new_calls() - before, 0);
    // The store is full at clc.amount, so the zero count does not come from fits that stopped
    // before reaching it.
    EXPECT_EQ(d.res.r_numst, 10);
}

TEST(mult_reg_mem, a_search_allocates_the_same_for_11_and_121_hypotheses) {
    headless_start("");
    data_set d;
    d.search({code(0, 0, 0), code(0, 9, 1)}); // warm up every buffer
    long start = new_calls();
    // Two factors on one fragment: 11 windows of 5 columns.
    EXPECT_EQ(d.search({code(0, 0, 0), code(0, 9, 1)}), 11u);
    const long few = new_calls() - start;
    start = new_calls();
    // One factor on each fragment: 11 x 11 windows.
    EXPECT_EQ(d.search({code(0, 0, 0), code(1, 9, 1)}), 121u);
    const long many = new_calls() - start;
    // Both spans include the list argument and prop_rel, equal in size each time, so they cancel
    // out; one allocation per hypothesis would show as 110 more.
    EXPECT_EQ(many, few);
    EXPECT_GT(d.res.r_numst, 0);
}
