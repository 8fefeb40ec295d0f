// Factor code packing and unpacking, the catalogue facts, and the pruning of factor lists.
#include "factors/factor_codes.h"

#include <gtest/gtest.h>

#include <vector>

// Packs fragment, function and property through calc_n_fact into (fr x 24 + fun) x 51 + pr, so
// property varies fastest and fragment slowest.
static factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

// Worked row: {2, 3, 4} gives (2 x 24 + 3) x 51 + 4 = 2605. One fragment spans 24 x 51 = 1224
// codes, which is why {0, 23, 50} and {1, 0, 0} are neighbours.
TEST(factor_codes, packs_by_the_table) {
    struct {
        int fr, fun, pr;
        factor_code code;
    } cases[] = {
        {0, 0, 0, 0},
        {0, 23, 50, 1223},
        {1, 0, 0, 1224},
        {0, 1, 0, 51},
        {2, 3, 4, 2605},
        {7, 18, 50, 9536},
        // Signed products wrap to the unsigned code: -1224 as 32 bits.
        {-1, 0, 0, 4294966072u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fr << "," << c.fun << "," << c.pr);
        EXPECT_EQ(code(c.fr, c.fun, c.pr), c.code);
    }
    int fr, fun, pr;
    // The remainder 256 is 5 x 51 + 1, hence function 5 and property 1. A negative fragment
    // therefore does not survive the round trip.
    calc_ffp(4294966072u, &fr, &fun, &pr); // unsigned division: 4294966072 = 3508959 x 1224 + 256
    EXPECT_EQ(fr, 3508959);
    EXPECT_EQ(fun, 5);
    EXPECT_EQ(pr, 1);
}

TEST(factor_codes, round_trips_every_triple) {
    // The top fragment reaches 3508958 x 1224 + 1223 = 4294965815, still below 2^32, so no code in
    // these loops wraps.
    for (int fr : {0, 1, 7, 1000, 3508958})
        for (int fun = 0; fun < 24; ++fun)
            for (int pr = 0; pr <= 50; ++pr) {
                int a, b, c;
                EXPECT_EQ(calc_ffp(code(fr, fun, pr), &a, &b, &c), 0);
                ASSERT_EQ(a, fr);
                ASSERT_EQ(b, fun);
                ASSERT_EQ(c, pr);
            }
    // Codes sort by fragment, then function, then property.
    EXPECT_LT(code(0, 23, 50), code(1, 0, 0));
    // The closest possible pair across a function boundary: 1224 + 4 x 51 + 50 = 1478 against 1224
    // + 5 x 51 = 1479.
    EXPECT_LT(code(1, 4, 50), code(1, 5, 0));
}

TEST(factor_codes, knows_the_catalogue) {
    int with_property = 0;
    for (int f = 0; f < 24; ++f)
        with_property += fun_takes_property(f) ? 1 : 0;
    // The 24 functions less the eight listed below.
    EXPECT_EQ(with_property, 16);
    for (int f : {10, 11, 18, 19, 20, 21, 22, 23})
        EXPECT_FALSE(fun_takes_property(f)) << f;
    // The groups split the function numbers in half, 0..11 and 12..23; a number past the last
    // function gives -1.
    EXPECT_EQ(fun_group(0), 0);
    EXPECT_EQ(fun_group(11), 0);
    EXPECT_EQ(fun_group(12), 1);
    EXPECT_EQ(fun_group(23), 1);
    EXPECT_EQ(fun_group(24), -1);
    // Kind is finer than group: 9 and 10 share group 0, yet 10 has no kind, and group 1 holds both
    // site and energy functions.
    EXPECT_EQ(fun_kind_of(9), FUN_KIND_FRAGMENT);
    EXPECT_EQ(fun_kind_of(10), FUN_KIND_NONE);
    EXPECT_EQ(fun_kind_of(17), FUN_KIND_SITE);
    EXPECT_EQ(fun_kind_of(22), FUN_KIND_ENERGY);
    EXPECT_EQ(fun_kind_of(23), FUN_KIND_NONE);
}

// Slots: 0 marked 1..5; 1 not marked; 2 marked but reversed (9..7); 3 marked 10..12.
static markbl four_slots() {
    // Only slots 0 and 3 can carry factors, since a usable slot must be marked and must not end
    // before it starts.
    markbl m;
    m.nmcol = 4;
    int c1[] = {1, 2, 9, 10}, c2[] = {5, 6, 7, 12}, on[] = {1, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        m.markcol1[i] = c1[i];
        m.markcol2[i] = c2[i];
        m.cmcolm[i] = on[i];
    }
    return m;
}

// A code survives only if its slot is usable, its function is switched on and its property is
// loaded. With two scales loaded, properties 0 and 1 pass and 2 fails; function 18 takes no
// property, so its 50 is not held against the scale count.
TEST(factor_codes, redef_fun_keeps_usable_codes_in_order) {
    markbl m = four_slots();
    proper ppt;
    ppt.nsprt = 2;
    calc clc;
    clc.flag_fun[18] = 1;
    std::vector<factor_code> list = {
        code(0, 0, 0),   // kept
        code(0, 0, 2),   // property not loaded
        code(0, 18, 50), // property-free, kept
        code(1, 0, 0),   // slot not marked
        code(2, 0, 0),   // slot reversed
        code(3, 7, 1),   // kept
        code(4, 0, 0),   // slot beyond nmcol
        code(0, 7, 0),   // kept
        code(0, 19, 50), // function switched off (default)
        code(3, 1, 1),   // kept
    };
    // The count travels beside the list and is passed by reference, so it must match the list on
    // entry and is updated with it.
    unsigned n = static_cast<unsigned>(list.size());
    uchar owned = 1;
    ASSERT_EQ(redef_fun(m, ppt, clc, list, n, owned), 0);
    std::vector<factor_code> want = {code(0, 0, 0), code(0, 18, 50), code(3, 7, 1), code(0, 7, 0),
                                     code(3, 1, 1)};
    EXPECT_EQ(list, want);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(owned, 1);

    clc.flag_fun[7] = 0; // switching a function off removes its factors, keeps the order
    // The second call works on the already pruned list: codes (3, 7, 1) and (0, 7, 0) go, leaving
    // three of five.
    ASSERT_EQ(redef_fun(m, ppt, clc, list, n, owned), 0);
    want = {code(0, 0, 0), code(0, 18, 50), code(3, 1, 1)};
    EXPECT_EQ(list, want);
    EXPECT_EQ(n, 3u);
}

TEST(factor_codes, redef_fun_property_free_survives_without_scales) {
    markbl m = four_slots();
    proper ppt; // no scales
    calc clc;
    clc.flag_fun[18] = 1;
    // Without scales even property 0 is out of range, so the second code is dropped while the
    // property-free one stays.
    std::vector<factor_code> list = {code(0, 18, 50), code(0, 0, 0)};
    unsigned n = 2;
    uchar owned = 0; // a list the caller did not own becomes an owned one
    ASSERT_EQ(redef_fun(m, ppt, clc, list, n, owned), 0);
    EXPECT_EQ(list, std::vector<factor_code>{code(0, 18, 50)});
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(owned, 1);
}

TEST(factor_codes, redef_fun_stops_at_capacity) {
    markbl m;
    m.nmcol = 1;
    m.cmcolm[0] = 1;
    m.markcol1[0] = 1;
    m.markcol2[0] = 3;
    proper ppt; // capacity 1 x (0 + 8) = 8
    calc clc;
    clc.flag_fun[18] = 1;
    // Ten equal codes that all pass the filter: duplicates are not merged, so only the capacity of
    // 8 shortens the list.
    std::vector<factor_code> list(10, code(0, 18, 50));
    unsigned n = 10;
    uchar owned = 1;
    ASSERT_EQ(redef_fun(m, ppt, clc, list, n, owned), 0);
    EXPECT_EQ(list.size(), 8u);
    EXPECT_EQ(n, 8u);
}

// With no usable slot the call returns 0 before pruning, so the status does not tell this case
// from a normal one.
TEST(factor_codes, redef_fun_without_usable_fragment_changes_nothing) {
    markbl m = four_slots();
    m.cmcolm[0] = m.cmcolm[3] = 0; // only the reversed slot 2 is left
    proper ppt;
    ppt.nsprt = 3;
    calc clc;
    // The second code names a slot beyond nmcol and a property that is not loaded, yet it stays
    // because nothing is filtered.
    std::vector<factor_code> list = {code(0, 0, 0), code(5, 1, 49)};
    unsigned n = 2;
    uchar owned = 0;
    ASSERT_EQ(redef_fun(m, ppt, clc, list, n, owned), 0);
    EXPECT_EQ(list, (std::vector<factor_code>{code(0, 0, 0), code(5, 1, 49)}));
    EXPECT_EQ(n, 2u);
    // Ownership stays 0 here, unlike after a real pruning, which sets it to 1.
    EXPECT_EQ(owned, 0);
}
