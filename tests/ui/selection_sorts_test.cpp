// The selection sorts: tables of inputs with outputs worked out by hand from the selection rule
// (each step swaps the first occurrence of the smallest, or largest, remaining value into place).
#include "ui/selection_sorts.h"

#include <gtest/gtest.h>

#include <vector>

TEST(selection_sorts, sort1_d_sorts_from_ii_and_tracks_positions) {
    struct Case {
        std::vector<double> x;
        int ii;
        std::vector<double> sorted;
        std::vector<int> p;
    };
    const std::vector<Case> cases = {
        {{5, 3, 1, 2}, 1, {5, 1, 2, 3}, {0, 2, 3, 1}},
        {{5, 3, 1, 2}, 0, {1, 2, 3, 5}, {2, 3, 1, 0}},
        // Ties: {2a, 1, 2b, 1'} -> step 0 swaps 2a with the first 1: {1, 2a, 2b, 1'};
        // step 1 swaps 2a with 1': {1, 1', 2b, 2a}; so the 2s end in reversed order.
        {{2, 1, 2, 1}, 0, {1, 1, 2, 2}, {1, 3, 2, 0}},
        {{-0.5, 7.25, 7.25, -3}, 0, {-3, -0.5, 7.25, 7.25}, {3, 0, 2, 1}},
        {{4}, 0, {4}, {0}},
        {{9, 8, 7}, 3, {9, 8, 7}, {0, 1, 2}}, // nothing left to sort, p still set
    };
    for (const Case &c : cases) {
        std::vector<double> x = c.x;
        std::vector<int> p(x.size(), -1);
        EXPECT_EQ(sort1_d(x.data(), static_cast<int>(x.size()), c.ii, p.data()), 0);
        EXPECT_EQ(x, c.sorted);
        EXPECT_EQ(p, c.p);
    }
}

TEST(selection_sorts, sort2_d_sorts_decreasing_from_ii) {
    struct Case {
        std::vector<double> x;
        int ii;
        std::vector<double> sorted;
        std::vector<int> p;
    };
    const std::vector<Case> cases = {
        {{1, 3, 2, 5}, 0, {5, 3, 2, 1}, {3, 1, 2, 0}},
        {{1, 3, 2, 5}, 2, {1, 3, 5, 2}, {0, 1, 3, 2}},
        // {1, 2a, 2b} -> step 0 swaps 1 with 2a: {2a, 1, 2b}; step 1 swaps 1 with 2b.
        {{1, 2, 2}, 0, {2, 2, 1}, {1, 2, 0}},
    };
    for (const Case &c : cases) {
        std::vector<double> x = c.x;
        std::vector<int> p(x.size(), -1);
        sort2_d(x.data(), static_cast<int>(x.size()), c.ii, p.data());
        EXPECT_EQ(x, c.sorted);
        EXPECT_EQ(p, c.p);
    }
}

TEST(selection_sorts, integer_sorts_with_and_without_positions) {
    struct Case {
        std::vector<int> x, up, up_p, down, down_p;
    };
    const std::vector<Case> cases = {
        {{3, 1, 2}, {1, 2, 3}, {1, 2, 0}, {3, 2, 1}, {0, 2, 1}},
        // Ties {5a, 5b, 1}: increasing swaps 5a with 1 -> {1, 5b, 5a}; decreasing keeps it.
        {{5, 5, 1}, {1, 5, 5}, {2, 1, 0}, {5, 5, 1}, {0, 1, 2}},
        {{-2, 0, -7, 4}, {-7, -2, 0, 4}, {2, 0, 1, 3}, {4, 0, -2, -7}, {3, 1, 0, 2}},
        {{}, {}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        const int n = static_cast<int>(c.x.size());
        std::vector<int> x = c.x, p(c.x.size(), -1);
        sort1_int(x.data(), n, p.data());
        EXPECT_EQ(x, c.up);
        EXPECT_EQ(p, c.up_p);
        x = c.x;
        sort2_int(x.data(), n, p.data());
        EXPECT_EQ(x, c.down);
        EXPECT_EQ(p, c.down_p);
        x = c.x;
        EXPECT_EQ(sort_int(x.data(), n), 0);
        EXPECT_EQ(x, c.up);
    }
}
