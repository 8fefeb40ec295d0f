// The regression search allocates nothing per hypothesis: this program counts every call of the
// global operator new around search-mode fits and whole searches, so it is a test program of its
// own.
#include "analysis/regression_search.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/headless.h"
#include "search_data.h"
#include "support/new_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int NSTR = 60;

// NSTR proteins in two alternating groups, every seventh protein without a group.
struct protein_data : search_data {
    protein_data()
        : search_data(
              NSTR, 99, [](int p) { return p % 7 == 0 ? 0 : 1 + p % 2; },
              [](int i) { return std::cos(0.7 * i); }) {
        res.n_stat = 1;
    }
    // A whole regression search over the list; returns the hypotheses analysed.
    std::uint64_t search(const std::vector<factor_code>& list) {
        return search_data::search(list, 1);
    }
};

} // namespace

TEST(regression_search_memory, search_mode_fits_allocate_nothing) {
    headless_start("");
    protein_data d;
    std::vector<double> mat(2 * NSTR);
    for (int i = 0; i < 2 * NSTR; ++i)
        mat[i] = std::cos(1.1 * i) + (i % 5);
    std::vector<uchar> gap(NSTR, 0);
    int cl1[MAX_FRAGMENTS] = {2, 20}, cl2[MAX_FRAGMENTS] = {6, 24}, ind[MAX_FRAGMENTS] = {0, 1};
    factor_code v[2] = {code(0, 0, 0), code(1, 9, 1)};
    data_set ds;
    auto fit = [&](int shift) {
        for (int p = 0; p < NSTR; ++p)
            gap[p] = (p + shift) % 11 == 0 ? 1 : 0;
        mat[shift % (2 * NSTR)] += 0.5;
        const window_variant h{mat.data(), gap.data(), cl1, cl2, v, 2, ind, 2};
        return mult_reg(ds, h, d.action.data(), 1, d.path_prog);
    };
    d.trade(ds); // d's records lent to the data set for the fits
    ASSERT_EQ(fit(0), 0); // the first fit takes the working arrays
    const long before = new_calls();
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(fit(i), 0);
    EXPECT_EQ(new_calls() - before, 0);
    d.trade(ds);
    EXPECT_EQ(d.res.r_numst, 10);
}

TEST(regression_search_memory, a_search_allocates_the_same_for_11_and_121_hypotheses) {
    headless_start("");
    protein_data d;
    // Warm up every buffer with both shapes (the engine keeps its larger arrays).
    d.search({code(0, 0, 0), code(0, 9, 1)});
    d.search({code(0, 0, 0), code(1, 9, 1)});
    long start = new_calls();
    // Two factors on one fragment: 11 windows of 5 columns.
    EXPECT_EQ(d.search({code(0, 0, 0), code(0, 9, 1)}), 11u);
    const long few = new_calls() - start;
    start = new_calls();
    // One factor on each fragment: 11 x 11 windows.
    EXPECT_EQ(d.search({code(0, 0, 0), code(1, 9, 1)}), 121u);
    const long many = new_calls() - start;
    EXPECT_EQ(many, few);
    EXPECT_GT(d.res.r_numst, 0);
}
