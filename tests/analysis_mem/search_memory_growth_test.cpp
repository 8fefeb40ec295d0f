// Memory does not grow while a regression search runs: the same search stopped early and run to
// its end takes the same allocations, reaches the same most bytes held (threads' start records
// aside), and gives every byte back, through the search engine (one and three threads) and
// through the plain walk.
#include "analysis/search_engine.h"
#include "factors/enumeration.h"
#include "factors/factor_codes.h"
#include "platform/headless.h"
#include "search_data.h"
#include "support/new_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// What one search took: calls of new, the most bytes held above the start, bytes left held.
struct search_memory {
    long calls;
    long long peak, left;
    std::uint64_t hypotheses;
};

struct growth_set : search_data {
    // 60 proteins, every seventh outside the groups; windows of 1 to 15 columns on both
    // fragments (15 columns each): 120 placements per fragment.
    growth_set()
        : search_data(
              60, 7, [](int p) { return p % 7 == 0 ? 0 : 1; },
              [](int i) { return std::sin(0.9 * i) + 0.05 * i; }) {
        clc.min_fr = 1, clc.max_fr = 15;
        clc.min_n_fact = 1, clc.max_n_fact = 2;
    }
    search_memory measure(const std::vector<factor_code>& list, std::uint64_t limit) {
        var_fr_set_limit(limit);
        const long calls = new_calls();
        const long long start = new_bytes();
        new_peak_reset();
        const std::uint64_t h = search(list, 1);
        search_memory r{new_calls() - calls, new_peak() - start, new_bytes() - start, h};
        var_fr_set_limit(0);
        return r;
    }
};

// The bytes the start of one thread holds until the thread runs (its start record).
long long thread_start_bytes() {
    const long long at = new_bytes();
    new_peak_reset();
    std::thread([] {}).join();
    return new_peak() - at;
}

// Runs the search whole once (every lasting buffer taken), then stopped after a few hypotheses
// and whole again; the two must not differ in memory. With several threads the start records of
// threads (and what the library keeps while one starts) may or may not be held at the same
// moment, so the most bytes held may differ by a few of them: 4 KiB at most per thread, against
// the tens of thousands of hypotheses more that the whole walk evaluates (one byte kept for
// each would already be more). The bytes counted are the allocator's usable sizes, and it may
// hand out a block a little larger than asked where the rest would be too small to keep, as
// the state of its free blocks has it: 64 bytes more are allowed for that.
void expect_no_growth(growth_set& d, const std::vector<factor_code>& list, std::uint64_t whole,
                      std::uint64_t few, int threads) {
    ASSERT_EQ(d.measure(list, 0).hypotheses, whole);
    const search_memory a = d.measure(list, few), b = d.measure(list, 0);
    EXPECT_EQ(a.hypotheses, few);
    EXPECT_EQ(b.hypotheses, whole);
    EXPECT_EQ(b.calls, a.calls) << "allocations that depend on the hypotheses evaluated";
    const long long slack =
        64 + (threads > 1 ? threads * std::max(4096LL, thread_start_bytes()) : 0);
    EXPECT_LE(std::llabs(b.peak - a.peak), slack)
        << "memory that grows with the hypotheses evaluated: " << a.peak << " then " << b.peak;
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(b.left, 0);
    EXPECT_GT(d.res.r_numst, 0);
}

} // namespace

TEST(search_memory, the_engine_holds_no_more_for_a_longer_walk) {
    headless_start("");
    growth_set d;
    // Two factors on each fragment: 4 x 120 alone, 2 x 120 on one fragment, 4 x 120^2 across.
    const std::vector<factor_code> list = {code(0, 0, 0), code(0, 9, 1), code(1, 0, 1),
                                           code(1, 9, 0)};
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        search_engine_set_threads(threads);
        expect_no_growth(d, list, 480 + 240 + 57600, 700, threads);
        EXPECT_EQ(search_engine_last().threads, threads) << "the engine ran the search";
    }
    search_engine_set_threads(0);
}

TEST(search_memory, the_plain_walk_holds_no_more_for_a_longer_walk) {
    headless_start("");
    growth_set d;
    search_engine_set_enabled(false);
    // One factor on each fragment: 2 x 120 alone and 120^2 together.
    expect_no_growth(d, {code(0, 0, 0), code(1, 9, 1)}, 240 + 14400, 300, 1);
    search_engine_set_enabled(true);
}
