// The discriminant search allocates nothing per hypothesis: search-mode analyses of many window
// variants, and whole searches of the variant enumeration, counted with the global operator new
// of this program (counting_new_support.cpp).
#include "analysis/discriminant.h"
#include "analysis/search_engine.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/headless.h"
#include "search_data.h"
#include "support/new_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int NSTR = 45;

// NSTR proteins in three sorted groups of 15 (every ninth protein outside the groups).
struct protein_data : search_data {
    protein_data()
        : search_data(
              NSTR, 7, [](int p) { return p % 9 == 4 ? 0 : 1 + p / 15; },
              [](int i) { return std::cos(0.7 * i) + 0.3 * std::sin(2.3 * i); }) {
        sd.colf = 8;
        sd.size = unsigned(8 * NSTR);
    }
    // A whole discriminant search over the list; returns the hypotheses analysed.
    std::uint64_t search(const std::vector<factor_code>& list) {
        return search_data::search(list, 50);
    }
};

} // namespace

TEST(discriminant_memory, search_mode_analyses_allocate_nothing) {
    headless_start("");
    protein_data d;
    constexpr int K = 3;
    std::vector<double> mat(K * NSTR);
    std::vector<uchar> gap(NSTR, 0);
    int cl1[MAX_FRAGMENTS] = {2, 20}, cl2[MAX_FRAGMENTS] = {6, 24}, ind[MAX_FRAGMENTS] = {0, 1};
    factor_code v[K] = {code(0, 0, 0), code(1, 9, 1), code(0, 9, 0)};
    data_set ds;

    // Each variant moves the values and the gaps, so the eigenproblem differs every time.
    auto analyse = [&](int shift) {
        for (int i = 0; i < K * NSTR; ++i)
            mat[i] = std::cos(1.1 * i + 0.01 * shift) + (i * (i % 7)) % 5 + (i % NSTR) / 15;
        for (int p = 0; p < NSTR; ++p)
            gap[p] = (p + shift) % 11 == 0 ? 1 : 0;
        const window_variant h{mat.data(), gap.data(), cl1, cl2, v, K, ind, 2};
        return discr_anal(ds, h, d.action.data(), 1, d.path_prog);
    };
    d.res.n_stat = 50;
    d.trade(ds); // d's records lent to the data set for the analyses
    ASSERT_EQ(analyse(0), 0); // the first analysis takes the working arrays
    const long before = new_calls();
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(analyse(i), 0);
    EXPECT_EQ(new_calls() - before, 0);
    d.trade(ds);
    // The analyses went as far as the eigenproblem and were offered to the store.
    EXPECT_EQ(d.res.r_numst, 10);
    EXPECT_EQ(discr_last().k, K);
    EXPECT_GT(discr_last().g, 2);
}

TEST(discriminant_memory, a_search_allocates_the_same_for_11_and_121_hypotheses) {
    headless_start("");
    // Through the search engine (its cache has the same size for both searches) and the plain
    // enumeration.
    for (bool engine : {true, false}) {
        SCOPED_TRACE(engine);
        search_engine_set_enabled(engine);
        protein_data d;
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
        // The plain enumeration computes in the module's own space.
        if (!engine) {
            EXPECT_EQ(discr_last().k, 2);
        }
    }
    search_engine_set_enabled(true);
}
