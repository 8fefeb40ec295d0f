// The function-name table and the result store allocation.
#include "data/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The catalogue names, typed from the function table of the data model (slot 15 keeps four
// trailing blanks, slot 23 one).
const char *const kNames[24] = {
    "Average for a fragment",
    "Moment, A-helix periodicity",
    "Moment, Pi-helix periodicity",
    "Moment, B-strand flat periodicity",
    "Moment, B-strand twist periodicity",
    "Moment, 3-10 - helix periodicity",
    "Minimum value for a fragment",
    "Maximum value for a fragment",
    "Amplitude for a fragment (max-min)",
    "Sum for a fragment",
    "Empty function 1",
    "Empty function 2",
    "Average for a spatial site (ss)",
    "Minimum value for a spatial site",
    "Maximum value for a spatial site",
    "Amplitude for a spatial site    ",
    "Sum for a spatial site",
    "Dipole moment for a spatial site",
    "Empirical potential energy for ss",
    "Short-range potential energy for ss",
    "Long-range potential energy for ss",
    "Disp of L-r potential energy for ss",
    "Mean of L-r potential energy for ss",
    "Empty function 3 ",
};

} // namespace

TEST(records, def_nam_fun_writes_exact_bytes) {
    // Garbage first: every byte of the 24 slots must be written, the two spare slots left alone.
    std::vector<uchar> nam(NAM_FUN_SIZE, 0xAA);
    int no_p[8] = {};
    EXPECT_EQ(def_nam_fun(nam.data(), no_p), 0);

    std::vector<uchar> want(NAM_FUN_SIZE, 0xAA);
    std::memset(want.data(), 0, 24 * 37);
    for (int k = 0; k < 24; ++k)
        std::memcpy(want.data() + k * 37, kNames[k], std::strlen(kNames[k]));
    EXPECT_EQ(nam, want);

    // The two names with trailing blanks, byte by byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(nam.data() + 15 * 37)),
              "Amplitude for a spatial site    ");
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(nam.data() + 23 * 37)),
              "Empty function 3 ");
    EXPECT_EQ(nam[15 * 37 + 32], 0);
    EXPECT_EQ(nam[23 * 37 + 17], 0);

    const int want_no_p[8] = {10, 11, 18, 19, 20, 21, 22, 23};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(no_p[i], want_no_p[i]) << "entry " << i;
}

TEST(records, def_nam_fun_every_name_fits_its_slot) {
    for (const char *n : kNames)
        EXPECT_LE(std::strlen(n), 36u) << n;
}

TEST(records, alloc_res1_sizes_the_store_for_amount) {
    res_1 res;
    calc clc;
    clc.amount = 25;
    res.fn_matrix = "OLD.MAT";
    res.r_numst = 7;
    ASSERT_EQ(alloc_res1(res, clc), 0);
    EXPECT_EQ(res.r_flag, 1);
    EXPECT_EQ(res.r_numst, 0);
    EXPECT_TRUE(res.fn_matrix.empty());
    EXPECT_EQ(res.st.size(), 25u);
    EXPECT_EQ(res.sign.size(), 25u);
    EXPECT_EQ(res.r_fr1.size(), 200u);
    EXPECT_EQ(res.r_fr2.size(), 200u);
    EXPECT_EQ(res.r_numfr.size(), 25u);
    EXPECT_EQ(res.r_fact.size(), 200u);
    EXPECT_EQ(res.r_numfact.size(), 25u);

    // A new amount replaces the store and forgets every stored result.
    res.r_numst = 3;
    res.st[0] = 1.5;
    clc.amount = 4;
    ASSERT_EQ(alloc_res1(res, clc), 0);
    EXPECT_EQ(res.r_flag, 1);
    EXPECT_EQ(res.r_numst, 0);
    EXPECT_EQ(res.st.size(), 4u);
    EXPECT_EQ(res.r_fact.size(), 32u);
    EXPECT_EQ(res.st[0], 0.0);
}

TEST(records, alloc_res1_failure_leaves_store_unallocated) {
    res_1 res;
    calc clc;
    ASSERT_EQ(alloc_res1(res, clc), 0);
    clc.amount = -1; // cannot be allocated
    EXPECT_EQ(alloc_res1(res, clc), -1);
    EXPECT_EQ(res.r_flag, 0);
    EXPECT_TRUE(res.st.empty());
    EXPECT_TRUE(res.r_fact.empty());
}
