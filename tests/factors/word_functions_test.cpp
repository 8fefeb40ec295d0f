// Tests of the alphabet-word functions: word columns, the matrix orientation, gaps and foreign
// letters in both gap modes, the cross-group and current-group sums, the similarity classes, and
// the 3D forms on a real structure (chain A residues 1-30 of 1HPV). Every expected value is worked
// out by hand from the matrix entries named in the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/structure.h"
#include "factors/word_functions.h"

namespace {

const std::string FIX_1HPV = std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb";
const std::string SEQ_1HPV = "PQITLWQRPLVTIKIGGQLKEALLDTGADD";

constexpr int A = 0, C = 1, X = 20; // residue indices

// A 21 x 21 matrix (plus element 441) with diag on the diagonal and off elsewhere.
std::vector<double> matrix(double diag, double off) {
    std::vector<double> m(442, off);
    for (int i = 0; i < 21; ++i)
        m[21 * i + i] = diag;
    m[441] = 0.0;
    return m;
}

std::vector<uchar> rows(const std::vector<std::string>& r) {
    std::vector<uchar> t;
    for (const auto& s : r)
        t.insert(t.end(), s.begin(), s.end());
    t.push_back(0);
    return t;
}

enum fn { NWORD, NWORD3, ANOVA, NWORD_3D, NWORD3_3D, ANOVA_3D };

struct word_fixture : ::testing::Test {
    calc clc;
    markbl mb;
    proper ppt; // the word functions read no scale
    int markcl1[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1};
    int markcl2[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1};
    int ind_fr[MAX_FRAGMENTS] = {0, 1, 2, 3, 4, 5, 6, 7};
    int numfr = 1;
    std::vector<double> value;
    std::vector<uchar> flag;

    void TearDown() override { free_3d_str(); }

    void groups(const std::vector<int>& g) {
        for (size_t i = 0; i < g.size(); ++i)
            mb.marklin[i] = g[i];
    }
    // Runs routine f over the rows (all of one length, the row length being ncol).
    int run(fn f, const std::vector<std::string>& r, const std::vector<double>& m) {
        const int nstr = static_cast<int>(r.size());
        const int ncol = static_cast<int>(r[0].size());
        std::vector<uchar> t = rows(r);
        value.assign(nstr + 1, -99.0);
        flag.assign(nstr + 1, 99);
        const double* M = m.data();
        double* v = value.data();
        uchar* g = flag.data();
        switch (f) {
            case NWORD:
                return calc_fun_nword({t.data(), nullptr, nstr, ncol, ppt, mb, clc},
                                      {markcl1, markcl2, numfr, ind_fr}, M, v, g);
            case NWORD3:
                return calc_fun_nword3({t.data(), nullptr, nstr, ncol, ppt, mb, clc},
                                       {markcl1, markcl2, numfr, ind_fr}, M, v, g);
            case ANOVA:
                return calc_fun_anova_c({t.data(), nullptr, nstr, ncol, ppt, mb, clc},
                                        {markcl1, markcl2, numfr, ind_fr}, M, v, g);
            case NWORD_3D:
                return calc_fun_nword_3str({t.data(), nullptr, nstr, ncol, ppt, mb, clc},
                                           {markcl1, markcl2, numfr, ind_fr}, M, v, g);
            case NWORD3_3D:
                return calc_fun_nword3_3str({t.data(), nullptr, nstr, ncol, ppt, mb, clc},
                                            {markcl1, markcl2, numfr, ind_fr}, M, v, g);
            case ANOVA_3D:
                return calc_fun_anova_3str({t.data(), nullptr, nstr, ncol, ppt, mb, clc},
                                           {markcl1, markcl2, numfr, ind_fr}, M, v, g);
        }
        return -99;
    }
    std::vector<double> values() const { return {value.begin(), value.end() - 1}; }
    std::vector<int> flags() const { return {flag.begin(), flag.end() - 1}; }
    void window(int slot, int c1, int c2) {
        markcl1[slot] = c1;
        markcl2[slot] = c2;
    }
};
using word_functions = word_fixture;
using V = std::vector<double>;
using F = std::vector<int>;

} // namespace

TEST(word_functions_columns, windows_in_list_order_clipped_and_cut_at_the_row_length) {
    int m1[8] = {1, 1, 5, 1, 1, 1, 1, 1}, m2[8] = {2, 1, 6, 1, 1, 1, 1, 1};
    struct tcase {
        const char* what;
        std::vector<int> ind, c1, c2;
        int ncol;
        std::vector<int> cols;
    } cases[] = {
        {"list order, not slot order", {2, 0}, {1, 1, 5}, {2, 1, 6}, 10, {4, 5, 0, 1}},
        {"a window past the row is clipped", {0}, {5}, {9}, 6, {4, 5}},
        {"a reversed window adds nothing", {0, 1}, {4, 1}, {2, 2}, 6, {0, 1}},
        // 4 + 3 > 6: the second window is left out, and so is the third although it would fit.
        {"cut at the last whole window", {0, 1, 2}, {1, 2, 1}, {4, 4, 1}, 6, {0, 1, 2, 3}},
        {"exactly the row length fits", {0, 1}, {1, 1}, {3, 3}, 6, {0, 1, 2, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < c.c1.size(); ++i) {
            m1[i] = c.c1[i];
            m2[i] = c.c2[i];
        }
        std::vector<int> cols(c.ncol + 1, -7);
        int n =
            word_columns(c.ncol, m1, m2, static_cast<int>(c.ind.size()), c.ind.data(), cols.data());
        EXPECT_EQ(cols[c.ncol], -7) << c.what;
        cols.resize(n);
        EXPECT_EQ(cols, c.cols) << c.what;
    }
}

TEST(word_functions_similarity, orientation_gaps_and_foreign_letters) {
    std::vector<double> m = matrix(1.0, 0.5);
    m[21 * C + A] = 0.3;  // valued A, partner C
    m[21 * A + C] = 0.7;  // valued C, partner A
    m[21 * X + X] = 0.25; // both outside the alphabet
    m[21 * A + X] = 0.4;  // valued gap, partner A
    const auto sim = [&](const char* p, const char* q, int gaps) {
        return word_similarity(reinterpret_cast<const uchar*>(p), reinterpret_cast<const uchar*>(q),
                               static_cast<int>(strlen(p)), m.data(), gaps);
    };
    EXPECT_DOUBLE_EQ(sim("A", "C", 1), 0.3);
    EXPECT_DOUBLE_EQ(sim("C", "A", 1), 0.7);
    EXPECT_DOUBLE_EQ(sim("ac", "CA", 0), 0.3 * 0.7); // lower case is the same residue
    // Foreign letters: skipped with gaps excluded, index 20 with gaps ignored.
    EXPECT_DOUBLE_EQ(sim("AXC", "ABC", 0), 1.0);
    EXPECT_DOUBLE_EQ(sim("AXC", "ABC", 1), 0.25);
    EXPECT_DOUBLE_EQ(sim("A-", "AA", 1), 0.4);
    EXPECT_DOUBLE_EQ(sim("A-", "AA", 0), 1.0);
    EXPECT_DOUBLE_EQ(sim("", "", 1), 1.0);
}

TEST_F(word_functions, cross_group_sum_two_groups_of_two) {
    window(0, 1, 3);
    groups({1, 1, 2, 2, 0});
    const std::vector<std::string> r = {"AAA\n", "AAA\n", "AAA\n", "AAA\n", "AAA\n"};
    ASSERT_EQ(run(NWORD, r, matrix(1, 1)), 0);
    EXPECT_EQ(values(), (V{2, 2, 2, 2, 0}));
    EXPECT_EQ(flags(), (F{0, 0, 0, 0, 2}));
    // A matrix that makes every cross-group pair dissimilar.
    ASSERT_EQ(run(NWORD, {"AAA\n", "AAA\n", "CCC\n", "CCC\n", "AAA\n"}, matrix(1, 0)), 0);
    EXPECT_EQ(values(), (V{0, 0, 0, 0, 0}));
}

TEST_F(word_functions, cross_group_partners_in_protein_order_with_the_valued_letter_as_column) {
    window(0, 1, 1);
    groups({1, 2, 3});
    std::vector<double> m = matrix(1.0, 0.5);
    m[21 * C + A] = 0.3;
    m[21 * A + C] = 0.7;
    ASSERT_EQ(run(NWORD, {"A", "C", "A"}, m), 0);
    // p0: with p1 (C) 0.3, with p2 (A) 1; p1: with p0 0.7 and p2 0.7; p2: as p0.
    EXPECT_EQ(values(), (V{1.3, 1.4, 1.3}));
}

TEST_F(word_functions, gaps_excluded_and_ignored) {
    window(0, 1, 3);
    groups({1, 2, 2});
    std::vector<double> m = matrix(1.0, 0.5);
    m[21 * A + X] = 0.4; // valued gap against A
    m[21 * X + A] = 0.6; // valued A against a gap
    const std::vector<std::string> r = {"A-A", "AAA", "AAA"};
    clc.flag_gaps = 0;
    ASSERT_EQ(run(NWORD, r, m), 0);
    EXPECT_EQ(values(), (V{0, 0, 0})); // p0 is not valued and is passed over as a partner
    EXPECT_EQ(flags(), (F{2, 0, 0}));
    clc.flag_gaps = 1;
    ASSERT_EQ(run(NWORD, r, m), 0);
    EXPECT_EQ(values(), (V{0.8, 0.6, 0.6}));
    EXPECT_EQ(flags(), (F{1, 0, 0}));
}

TEST_F(word_functions, current_group_sum_and_a_member_alone) {
    window(0, 2, 3);
    groups({1, 2, 1, 1});
    mb.curmlin = 1;
    std::vector<double> m = matrix(1.0, 0.5);
    // p0 AC, p2 AC, p3 AA: sim(AC, AA) = 1 x m[21 A + C] = 0.5, the other way round the same.
    const std::vector<std::string> r = {"xAC", "xAA", "xAC", "xAA"};
    ASSERT_EQ(run(NWORD3, r, m), 0);
    EXPECT_EQ(values(), (V{1.5, 0, 1.5, 1.0}));
    EXPECT_EQ(flags(), (F{0, 2, 0, 0}));
    mb.curmlin = 2;
    ASSERT_EQ(run(NWORD3, r, m), 0);
    EXPECT_EQ(values(), (V{0, 0, 0, 0}));
    EXPECT_EQ(flags(), (F{2, 0, 2, 2}));
    clc.flag_gaps = 1;
    ASSERT_EQ(run(NWORD3, {"xAC", "x-A", "xAC", "xAA"}, m), 0);
    EXPECT_EQ(flags(), (F{2, 1, 2, 2}));
}

TEST_F(word_functions, classes_open_in_protein_order_and_join_strictly_above_the_threshold) {
    window(0, 1, 2);
    std::vector<double> m = matrix(1.0, 0.6);
    groups({1, 1, 2, 1, 1});
    // p0 AA opens 1; p1 CC: 0.36, opens 2; p2 is in another group; p3 AC: 0.6 with p0, joins 1
    // (the first class); p4 AA: 1 with p0, joins 1.
    const std::vector<std::string> r = {"AA", "CC", "AA", "AC", "AA"};
    m[441] = 0.5;
    ASSERT_EQ(run(ANOVA, r, m), 0);
    EXPECT_EQ(values(), (V{1, 2, 0, 1, 1}));
    EXPECT_EQ(flags(), (F{0, 0, 2, 0, 0}));
    m[441] = 0.6; // equal to sim(p0, p3): not above it
    ASSERT_EQ(run(ANOVA, r, m), 0);
    EXPECT_EQ(values(), (V{1, 2, 0, 3, 1}));
    m[441] = 1.0; // at or above every similarity: one class each
    ASSERT_EQ(run(ANOVA, r, m), 0);
    EXPECT_EQ(values(), (V{1, 2, 0, 3, 4}));
    // A member whose word holds a gap, with gaps excluded: flag 2, no class, joins none.
    m[441] = 0.5;
    clc.flag_gaps = 0;
    ASSERT_EQ(run(ANOVA, {"AA", "A-", "AA", "AA", "AA"}, m), 0);
    EXPECT_EQ(values(), (V{1, 0, 0, 1, 1}));
    EXPECT_EQ(flags(), (F{0, 2, 2, 0, 0}));
}

TEST_F(word_functions, merge_of_several_windows_in_list_order) {
    window(0, 1, 1);
    window(1, 4, 4);
    numfr = 2;
    ind_fr[0] = 1; // slot 1 first
    ind_fr[1] = 0;
    groups({1, 2});
    std::vector<double> m = matrix(1.0, 0.5);
    m[21 * C + A] = 0.3; // valued A vs C
    m[21 * A + C] = 0.7;
    // Words: p0 "C" + "A" = CA, p1 "A" + "A" = AA. p0: pos 0 valued C vs A 0.7, pos 1 1.
    ASSERT_EQ(run(NWORD, {"AxxC", "AxxA"}, m), 0);
    EXPECT_EQ(values(), (V{0.7, 0.3}));
}

TEST_F(word_functions, site_forms_use_the_spatial_site_of_the_windows) {
    // Window 10-12 with CA atoms within 6.5: site columns 10 11 12 8 9 21 22 23 24 13 20.
    window(0, 10, 12);
    clc.atom = 1;
    clc.radius = 6.5;
    std::string p1 = SEQ_1HPV, p2 = SEQ_1HPV;
    p1[20] = 'W'; // column 21: in the site, outside the window
    p2[0] = 'W';  // column 1: outside the site
    const std::vector<std::string> r = {SEQ_1HPV, p1, p2};
    groups({1, 2, 2});
    mb.curmlin = 2;
    const std::vector<double> m = matrix(1.0, 0.0);
    ASSERT_EQ(read_coord_range(FIX_1HPV, 3, 0, 25000), 0);
    ASSERT_EQ(run(NWORD_3D, r, m), 0);
    EXPECT_EQ(values(), (V{1, 0, 1}));
    ASSERT_EQ(run(NWORD, r, m), 0); // the window alone sees no difference
    EXPECT_EQ(values(), (V{2, 1, 1}));
    ASSERT_EQ(run(NWORD3_3D, r, m), 0);
    EXPECT_EQ(values(), (V{0, 0, 0}));
    EXPECT_EQ(flags(), (F{2, 0, 0}));
    auto tm = m;
    tm[441] = 0.5;
    ASSERT_EQ(run(ANOVA_3D, r, tm), 0);
    EXPECT_EQ(values(), (V{0, 1, 2}));
    // Without a structure the site is the window alone.
    free_3d_str();
    ASSERT_EQ(run(NWORD_3D, r, m), 0);
    EXPECT_EQ(values(), (V{2, 1, 1}));
    ASSERT_EQ(run(ANOVA_3D, r, tm), 0);
    EXPECT_EQ(values(), (V{0, 1, 1}));
}

// The sums against the plain double loop of the definition (word_similarity over every valued
// protein and partner, in protein order), bit for bit, on random related words with repeats,
// gaps and foreign letters, a general matrix, both gap modes and groups 0..3. The first two
// trials vary two positions only (few distinct words: the shared-similarity path), the others
// six (mostly distinct words: the plain path).
TEST_F(word_functions, sums_equal_the_plain_double_loop) {
    std::uint32_t x = 7;
    auto rnd = [&](unsigned m) {
        x = x * 1103515245u + 12345u;
        return (x >> 16) % m;
    };
    std::vector<double> m(442);
    for (auto& e : m)
        e = 0.05 + rnd(1000) / 1000.0;
    const int nstr = 60, ncol = 9;
    window(0, 2, 7);
    for (int trial = 0; trial < 4; ++trial) {
        std::vector<std::string> r(nstr);
        for (int p = 0; p < nstr; ++p) {
            r[p] = "ACDEFGHIK";
            for (int k = 0; k < 2; ++k) {
                const unsigned u = rnd(40);
                r[p][1 + rnd(trial < 2 ? 2 : 6)] = u < 2   ? '-'
                                                   : u < 4 ? 'X'
                                                           : AMINO_ALPHABET[u % 4];
            }
            mb.marklin[p] = static_cast<int>(rnd(4));
        }
        clc.flag_gaps = static_cast<uchar>(trial % 2);
        mb.curmlin = 1 + trial % 3;
        for (fn f : {NWORD, NWORD3}) {
            ASSERT_EQ(run(f, r, m), 0);
            for (int p = 0; p < nstr; ++p) {
                const int gp = mb.marklin[p];
                const bool valued = f == NWORD ? gp != 0 : gp == mb.curmlin;
                const bool gap = r[p].substr(1, 6).find('-') != std::string::npos;
                double want = 0.0;
                int want_flag = 2;
                if (valued) want_flag = !gap ? 0 : clc.flag_gaps == 1 ? 1 : 2;
                if (valued && want_flag != 2) {
                    for (int q = 0; q < nstr; ++q) {
                        const int gq = mb.marklin[q];
                        const bool partner =
                            f == NWORD ? gq != 0 && gq != gp : q != p && gq == mb.curmlin;
                        const bool qgap = r[q].substr(1, 6).find('-') != std::string::npos;
                        if (!partner || (clc.flag_gaps == 0 && qgap)) continue;
                        want += word_similarity(reinterpret_cast<const uchar*>(r[p].data()) + 1,
                                                reinterpret_cast<const uchar*>(r[q].data()) + 1, 6,
                                                m.data(), clc.flag_gaps);
                    }
                }
                EXPECT_EQ(value[p], want) << "trial " << trial << " fn " << f << " p " << p;
                EXPECT_EQ(flag[p], want_flag) << "trial " << trial << " fn " << f << " p " << p;
            }
        }
    }
    (void)ncol;
}
