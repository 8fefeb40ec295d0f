// The result store's ranked insertion: the orders of the analyses, ties, the upper tail of
// regression hypotheses and a full store.
#include "analysis/result_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis_test_support.h"

namespace {

// Offers a hypothesis identified by its statistic, with one window and one factor.
void offer(res_1& res, const calc& clc, double st, double sign, int n_stat, double tail = -1) {
    const int fr1[1] = {static_cast<int>(st)}, fr2[1] = {static_cast<int>(st) + 1};
    const factor_code f[1] = {code(0, 0, 0)};
    put_res1(res, clc, res_entry{st, sign, fr1, fr2, 1, f, 1, tail}, n_stat);
}

std::vector<double> stats(const res_1& res) {
    return std::vector<double>(res.st.begin(), res.st.begin() + res.r_numst);
}

} // namespace

TEST(result_store, put_res1_orders_by_code_and_keeps_earlier_equals_first) {
    struct Case {
        int n_stat;
        std::vector<std::pair<double, double>> offers; // (st, sign)
        std::vector<double> expect;                    // statistics stored, best first
    };
    const Case cases[] = {
        // Significances 0.5, 0.9, 0.7, 0.9, 0.2 with room for three: both 0.9 (the first
        // offered ahead), then 0.7.
        {1, {{1, 0.5}, {2, 0.9}, {3, 0.7}, {4, 0.9}, {5, 0.2}}, {2, 4, 3}},
        // Cross-group variation: smaller statistics first; an equal one goes behind.
        {2, {{5, 0}, {3, 0}, {4, 0}, {3, 0}, {1, 0}}, {1, 3, 3}},
        {0, {{5, 0}, {3, 0}, {4, 0}}, {3, 4, 5}},
        // Conservation: larger first.
        {3, {{5, 0}, {3, 0}, {6, 0}, {5, 0}}, {6, 5, 5}},
        // Codes above 3 are not stored.
        {4, {{5, 0}}, {}},
        {30, {{5, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n_stat);
        res_1 res = empty_store(3);
        const calc clc = store_settings(3);
        for (auto [st, sign] : c.offers)
            offer(res, clc, st, sign, c.n_stat);
        EXPECT_EQ(stats(res), c.expect);
    }
}

TEST(result_store, put_res1_full_store_drops_the_last_and_refuses_an_equal_last) {
    res_1 res = empty_store(2);
    const calc clc = store_settings(2);
    offer(res, clc, 1, 0.9, 1);
    offer(res, clc, 2, 0.8, 1);
    offer(res, clc, 3, 0.8, 1); // equal to the last: not stored
    EXPECT_EQ(stats(res), (std::vector<double>{1, 2}));
    offer(res, clc, 4, 0.85, 1); // outranks the last: the last is dropped
    EXPECT_EQ(stats(res), (std::vector<double>{1, 4}));
    offer(res, clc, 5, 0.95, 1);
    EXPECT_EQ(stats(res), (std::vector<double>{5, 1}));
    EXPECT_EQ(res.r_numst, 2);
    // The windows moved with their hypotheses.
    EXPECT_EQ(res.r_fr1[0], 5);
    EXPECT_EQ(res.r_fr1[8], 1);
    EXPECT_EQ(res.r_fr2[8], 2);
}

TEST(result_store, put_res1_ranks_significances_of_one_by_their_upper_tail) {
    res_1 res = empty_store(4);
    const calc clc = store_settings(4);
    offer(res, clc, 1, 1.0, 1, 1e-20);
    offer(res, clc, 2, 1.0, 1, 1e-30);
    offer(res, clc, 3, 1.0, 1, 1e-25);
    offer(res, clc, 4, 1.0, 1, 1e-30); // equal tail: behind the earlier one
    EXPECT_EQ(stats(res), (std::vector<double>{2, 4, 3, 1}));
    EXPECT_EQ(res.r_tail[0], 1e-30);
    EXPECT_EQ(res.r_tail[3], 1e-20);
    // The significance stays as offered.
    EXPECT_EQ(res.sign[0], 1.0);
    // A significance that differs decides as before; a larger one ranks first whatever its tail.
    offer(res, clc, 5, 0.999, 1, 1e-3);
    EXPECT_EQ(stats(res), (std::vector<double>{2, 4, 3, 1}));
    res_1 r2 = empty_store(3);
    offer(r2, clc, 1, 0.9, 1);       // tail taken as 1 - 0.9
    offer(r2, clc, 2, 0.9, 1, 0.05); // same significance, smaller tail
    offer(r2, clc, 3, 0.95, 1, 0.05);
    EXPECT_EQ(stats(r2), (std::vector<double>{3, 2, 1}));
}

TEST(result_store, put_res1_writes_windows_and_codes_and_keeps_the_other_slots) {
    res_1 res = empty_store(2);
    calc clc = store_settings(2);
    clc.flag_fragm = 0;
    for (int j = 0; j < 8; ++j) {
        res.r_fr1[j] = 100 + j;
        res.r_fact[j] = 200 + j;
    }
    const int f1[3] = {1, 5, 9}, f2[3] = {2, 6, 10};
    const factor_code f[2] = {code(0, 1, 0), code(0, 2, 1)};
    put_res1(res, clc, res_entry{7, 0.5, f1, f2, 3, f, 2, 0.5}, 1);
    EXPECT_EQ(res.r_numst, 1);
    EXPECT_EQ(res.r_numfr[0], 3);
    EXPECT_EQ(res.r_numfact[0], 2);
    EXPECT_EQ(res.r_fr1[2], 9);
    EXPECT_EQ(res.r_fr2[2], 10);
    EXPECT_EQ(res.r_fr1[3], 103);
    EXPECT_EQ(res.r_fact[1], code(0, 2, 1));
    EXPECT_EQ(res.r_fact[2], 202u);
    EXPECT_EQ(res.r_fragm, 0);
    // An unallocated store takes nothing.
    res_1 none;
    offer(none, clc, 1, 0.5, 1);
    EXPECT_EQ(none.r_numst, 0);
}

