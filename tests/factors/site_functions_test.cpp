// Tests of the spatial-site functions on a real structure (chain A residues 1-30 of 1HPV):
// the site column rule, functions 12-16 against the fragment routines, the dipole, and the
// coordinated-substitution coefficient and profiles.
// Site lists and distances: tests/factors/site_functions_reference.py (its own PDB parser).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/structure.h"
#include "factors/fragment_functions.h"
#include "factors/site_functions.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"

namespace {

const std::string FIX_1HPV = std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb";
// Chain A residues 1-30 of 1HPV.
const std::string SEQ_1HPV = "PQITLWQRPLVTIKIGGQLKEALLDTGADD";

// One scale: residue index a has value a + 1 (A 1, C 2, D 3, ...).
proper index_scale()
{
    proper p;
    p.nsprt = 1;
    p.nprt.assign(80, 0);
    for (int a = 0; a < 20; ++a) p.vprt.push_back(a + 1);
    return p;
}

std::vector<uchar> rows(const std::vector<std::string>& r)
{
    std::vector<uchar> t;
    for (const auto& s : r) t.insert(t.end(), s.begin(), s.end());
    return t;
}

struct site_fixture : ::testing::Test {
    calc clc;
    markbl mb;
    int markcl1[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1};
    int markcl2[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1};
    int ind_fr[MAX_FRAGMENTS] = {0, 1, 2, 3, 4, 5, 6, 7};
    void TearDown() override { free_3d_str(); }
    std::vector<int> site(int fr, int merge, int numfr, int ncol)
    {
        std::vector<int> a(ncol + 1, -7);
        int n = site_columns(fr, merge, {markcl1, markcl2, numfr, ind_fr}, ncol, clc, a.data());
        EXPECT_GE(n, 0);
        EXPECT_EQ(a[ncol], -7) << "wrote past ncol entries";
        a.resize(n < 0 ? 0 : n);
        return a;
    }
};
using site_functions = site_fixture;

std::vector<int> minus_one(std::vector<int> v)
{
    for (int& x : v) x -= 1;
    return v;
}

} // namespace

TEST_F(site_functions, site_is_window_then_new_neighbours_in_order_found)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 3, 0, 25000), 0);
    clc.atom = 1;
    clc.radius = 6.5;
    markcl1[0] = 10;
    markcl2[0] = 12;
    // Neighbours of 10 are 8 9 10 11 21 22 23 24; 10 and 11 are already in the window.
    EXPECT_EQ(site(0, 0, 1, 30), minus_one({10, 11, 12, 8, 9, 21, 22, 23, 24, 13, 20}));
    // Radius 0 with the CA filter: the window alone.
    clc.radius = 0.0;
    EXPECT_EQ(site(0, 0, 1, 30), minus_one({10, 11, 12}));
    // The capacity is the alignment width, and no neighbour beyond it is taken.
    clc.radius = 100.0;
    std::vector<int> all = site(0, 0, 1, 30);
    ASSERT_EQ(all.size(), 30u);
    EXPECT_EQ(all[3], 0); // residue 1, the first CA in the file
    std::vector<int> narrow = site(0, 0, 1, 20);
    ASSERT_EQ(narrow.size(), 20u);
    for (int c : narrow) EXPECT_LT(c, 20);
}

TEST_F(site_functions, merge_mode_joins_windows_up_to_the_width)
{
    clc.radius = 0.0; // no structure loaded: the site is the windows
    markcl1[0] = 3, markcl2[0] = 5;
    markcl1[1] = 8, markcl2[1] = 9;
    markcl1[2] = 1, markcl2[2] = 10;
    ind_fr[0] = 1, ind_fr[1] = 0, ind_fr[2] = 2;
    EXPECT_EQ(site(0, 1, 2, 30), minus_one({8, 9, 3, 4, 5}));
    // The third window would bring 15 columns into a 12-column alignment: it is left out.
    EXPECT_EQ(site(0, 1, 3, 12), minus_one({8, 9, 3, 4, 5}));
    // Split mode takes the factor's own window.
    EXPECT_EQ(site(2, 0, 3, 30), minus_one({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // A window whose last column lies before its first covers nothing.
    markcl1[0] = 6, markcl2[0] = 4;
    EXPECT_TRUE(site(0, 0, 1, 30).empty());
    // Columns outside the row are left out, in split mode and when windows are joined (where
    // only the columns inside the row count towards the width).
    markcl1[3] = -1, markcl2[3] = 3;
    EXPECT_EQ(site(3, 0, 1, 30), minus_one({1, 2, 3}));
    markcl1[4] = 11, markcl2[4] = 40;
    EXPECT_EQ(site(4, 0, 1, 12), minus_one({11, 12}));
    ind_fr[0] = 3, ind_fr[1] = 1, ind_fr[2] = 4;
    EXPECT_EQ(site(0, 1, 3, 12), minus_one({1, 2, 3, 8, 9, 11, 12}));
}

// Radius 0 and the CA filter: functions 12-16 give the values of 0, 6, 7, 8, 9 on the window.
TEST_F(site_functions, radius_zero_site_gives_the_fragment_values)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 1, 0, 25000), 0);
    clc.atom = 1;
    clc.radius = 0.0;
    markcl1[0] = 5;
    markcl2[0] = 14;
    proper ppt = index_scale();
    std::vector<std::string> r = {SEQ_1HPV, "PQITLW-RPLVTIKIGGQLKEALLDTGADD",
                                  "PQITLWQRPXVTIKIGGQLKEALLDTGADD", "PQIT----------IGGQLKEALLDTGADD"};
    std::vector<uchar> text = rows(r);
    const int nstr = 4, ncol = 30;
    const int site_fun_no[5] = {12, 13, 14, 15, 16};
    for (int f = 0; f < 5; ++f) {
        std::vector<double> val(nstr, -1);
        std::vector<uchar> gap(nstr, 9);
        ASSERT_EQ(calc_fact_site(site_fun_no[f], 0, 0,
                                 {text.data(), nullptr, nstr, ncol, ppt, mb, clc},
                                 {markcl1, markcl2, 1, ind_fr}, val.data(), gap.data()),
                  0);
        for (int k = 0; k < nstr; ++k) {
            const uchar* piece = text.data() + k * ncol + 4;
            double v = 0;
            uchar g = 0;
            switch (site_fun_no[f]) {
            case 12: calc_fun_aver(piece, 10, 0, ppt, &v, &g); break;
            case 13: calc_fun_min(piece, 10, 0, ppt, &v, &g); break;
            case 14: calc_fun_max(piece, 10, 0, ppt, &v, &g); break;
            case 15: calc_fun_ampl(piece, 10, 0, ppt, &v, &g); break;
            default: calc_fun_sum(piece, 10, 0, ppt, &v, &g); break;
            }
            EXPECT_EQ(val[k], v) << "function " << site_fun_no[f] << " protein " << k;
            EXPECT_EQ(gap[k], g) << "function " << site_fun_no[f] << " protein " << k;
        }
    }
}

// Window 10..12 with radius 6.5 (site 10 11 12 8 9 21 22 23 24 13 20): residues L V T R P
// E A L L I K of 1HPV, scale values 10 18 17 15 13 4 1 10 10 8 9 (sum 115).
TEST_F(site_functions, site_values_over_neighbours)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 3, 0, 25000), 0);
    clc.atom = 1;
    clc.radius = 6.5;
    markcl1[0] = 10;
    markcl2[0] = 12;
    proper ppt = index_scale();
    std::vector<uchar> text = rows({SEQ_1HPV});
    const struct {
        int fun;
        double value;
    } expect[] = {{12, 115.0 / 11}, {13, 1}, {14, 18}, {15, 17}, {16, 115}};
    for (const auto& e : expect) {
        double v = -1;
        uchar g = 9;
        ASSERT_EQ(calc_fact_site(e.fun, 0, 0, {text.data(), nullptr, 1, 30, ppt, mb, clc},
                                 {markcl1, markcl2, 1, ind_fr}, &v, &g),
                  0);
        EXPECT_DOUBLE_EQ(v, e.value) << e.fun;
        EXPECT_EQ(g, 0) << e.fun;
    }
}

// Columns 29..32 of a 32-column alignment over a structure of residues 1-30: members 31 and 32
// have no atom. With A = 1 at 29 and C = 2 at 30 (scale value = index + 1) the centre is the
// midpoint of the two CAs and D = (v30 - v29)(P30 - P29) / 2, so the value is
// |v30 - v29| d / 4 with d = 3.822234 (site_functions_reference.py).
TEST_F(site_functions, dipole_ignores_members_without_an_atom)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 1, 0, 25000), 0);
    clc.atom = 1;
    clc.radius = 0.0;
    markcl1[0] = 29;
    markcl2[0] = 32;
    proper ppt = index_scale();
    const std::string head = SEQ_1HPV.substr(0, 28);
    std::vector<std::string> r = {
        head + "ACWW", // 0
        head + "AC-X", // 1: a gap at an atomless member still sets 1; X there sets nothing
        head + "ACXW", // 2
        head + "XCWW", // 3: only C contributes: |D| = 2 d / 2, value d
        head + "----", // 4: nothing contributes
    };
    std::vector<uchar> text = rows(r);
    const double d = 3.822234;
    const struct {
        double value;
        int gap;
    } expect[] = {{d / 4, 0}, {d / 4, 1}, {d / 4, 0}, {d, 2}, {0, 2}};
    std::vector<double> val(5, -1);
    std::vector<uchar> gap(5, 9);
    ASSERT_EQ(calc_fact_site(17, 0, 0, {text.data(), nullptr, 5, 32, ppt, mb, clc},
                             {markcl1, markcl2, 1, ind_fr}, val.data(), gap.data()),
              0);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(val[k], expect[k].value, 1e-4) << k;
        EXPECT_EQ(gap[k], expect[k].gap) << k;
    }
    // Without a structure no member has coordinates: value 0, flag 2 for everyone.
    free_3d_str();
    ASSERT_EQ(calc_fact_site(17, 0, 0, {text.data(), nullptr, 5, 32, ppt, mb, clc},
                             {markcl1, markcl2, 1, ind_fr}, val.data(), gap.data()),
              0);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(val[k], 0.0);
        EXPECT_EQ(gap[k], 2);
    }
}

TEST(site_functions_dipole, one_protein_by_hand)
{
    proper ppt = index_scale();
    // Members at (0,0,0), (2,0,0), (0,4,0); the third has no coordinates. R = (1, 0, 0).
    const double X[3] = {0, 2, 0}, Y[3] = {0, 0, 4}, Z[3] = {0, 0, 0};
    const uchar fn[3] = {0, 0, 1};
    const uchar piece[3] = {'D', 'A', 'W'}; // values 3 and 1: D = 3(-1,0,0) + 1(1,0,0)
    double v = -1;
    uchar g = 9;
    ASSERT_EQ(calc_fun_dip(piece, 3, 0, ppt, &v, &g, {X, Y, Z, 1, 0, 0, fn}), 0);
    EXPECT_DOUBLE_EQ(v, 2.0 / 2);
    EXPECT_EQ(g, 0);
    // A property row that is not loaded: nothing contributes.
    ASSERT_EQ(calc_fun_dip(piece, 3, 1, ppt, &v, &g, {X, Y, Z, 1, 0, 0, fn}), 0);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(g, 2);
}

namespace {

// Identity similarity: 1 for the same residue (index 20, gap or foreign, alike too).
std::vector<double> identity_rel(double threshold)
{
    std::vector<double> m(442, 0.0);
    for (int i = 0; i < 21; ++i) m[i * 21 + i] = 1.0;
    m[441] = threshold;
    return m;
}

double coefficient(const std::vector<std::string>& r, const markbl& mb, const calc& clc,
                   std::vector<uchar>& flags, int k1 = 0, int k2 = 1)
{
    std::vector<uchar> text = rows(r);
    std::vector<double> rel = identity_rel(0);
    flags.assign(r.size(), 9);
    const proper ppt{}; // the coefficient reads no scale
    double v = -1;
    EXPECT_EQ(fun1_coord_3str({text.data(), nullptr, static_cast<int>(r.size()),
                               static_cast<int>(r[0].size()), ppt, mb, clc},
                              rel.data(), &v, flags.data(), k1, k2),
              0);
    return v;
}

markbl group_of(int n, int outside = -1)
{
    markbl mb;
    mb.curmlin = 2;
    for (int p = 0; p < n; ++p) mb.marklin[p] = p == outside ? 1 : 2;
    return mb;
}

} // namespace

// With the identity matrix a pair scores 1 where the two proteins agree. (A,C) (A,C) (D,E)
// (D,E): a and b agree pair by pair: 100. (A,C) (A,E) (D,C) (D,E): a = 1 0 0 0 0 1,
// b = 0 1 0 0 1 0, means 1/3, s = sqrt(2/9), sum (a-ma)(b-mb)/s^2 = -3, over 6 pairs: -50.
TEST(site_functions_coordinated, coefficient_by_hand)
{
    calc clc;
    std::vector<uchar> fl;
    EXPECT_NEAR(coefficient({"AC", "AC", "DE", "DE"}, group_of(4), clc, fl), 100.0, 1e-9);
    EXPECT_NEAR(coefficient({"AC", "AE", "DC", "DE"}, group_of(4), clc, fl), -50.0, 1e-9);
    EXPECT_EQ(fl, (std::vector<uchar>{0, 0, 0, 0}));
    // A column that never varies gives 0.
    EXPECT_EQ(coefficient({"AC", "AE", "AC", "AE"}, group_of(4), clc, fl), 0.0);
    // A protein outside the current group takes no part and gets flag 2.
    EXPECT_NEAR(coefficient({"AC", "AC", "WW", "DE", "DE"}, group_of(5, 2), clc, fl), 100.0, 1e-9);
    EXPECT_EQ(fl[2], 2);
}

TEST(site_functions_coordinated, gaps_excluded_or_ignored)
{
    calc clc;
    std::vector<uchar> fl;
    std::vector<std::string> r = {"AC", "AC", "DE", "DE", "-E"};
    clc.flag_gaps = 0; // exclude: the gapped protein takes no part in any pair
    EXPECT_NEAR(coefficient(r, group_of(5), clc, fl), 100.0, 1e-9);
    EXPECT_EQ(fl[4], 2);
    // Ignore: the gap counts as index 20 and the protein takes part (flag 1). Pairs with
    // protein 4: a = 0 0 0 0, b = 0 0 1 1; the others as before: a = 1 0 0 0 0 1 0 0 0 0,
    // b = 1 0 0 0 0 1 0 0 1 1 -> ma = 0.2, mb = 0.4, sa = 0.4, sb = sqrt(0.24),
    // sum (a-ma)(b-mb) = 2 - 10(0.08) = 1.2, coefficient = 1.2 / (0.4 sqrt(.24)) / 10 x 100.
    clc.flag_gaps = 1;
    EXPECT_NEAR(coefficient(r, group_of(5), clc, fl), 1.2 / (0.4 * std::sqrt(0.24)) * 10.0, 1e-9);
    EXPECT_EQ(fl[4], 1);
    // Exclude drops a pair with a foreign letter, though the protein keeps flag 0.
    clc.flag_gaps = 0;
    EXPECT_NEAR(coefficient({"AC", "AC", "DE", "DE", "XE"}, group_of(5), clc, fl), 100.0, 1e-9);
    EXPECT_EQ(fl[4], 0);
}

TEST(site_functions_coordinated, profiles_over_the_site)
{
    // No structure: the site is the window columns 1..3. Columns 1 and 2 change together (100);
    // column 3 against either is the -50 case of coefficient_by_hand.
    std::vector<std::string> r = {"ACA-", "ACE-", "DEA-", "DEE-"};
    std::vector<uchar> text = rows(r);
    markbl mb = group_of(4);
    calc clc;
    proper ppt;
    int m1[8] = {1}, m2[8] = {3}, ind[8] = {0};
    std::vector<double> rel = identity_rel(90.0);
    std::vector<double> out(4, 7), prof(4, -100);
    std::vector<uchar> fl(4);
    ASSERT_EQ(calc_fun_coord_3str({text.data(), nullptr, 4, 4, ppt, mb, clc}, {m1, m2, 1, ind},
                                  rel.data(), out.data(), fl.data(), prof.data(), 0),
              0);
    EXPECT_EQ(out, (std::vector<double>{0, 0, 0, 0}));
    EXPECT_NEAR(prof[0], 100, 1e-9);
    EXPECT_NEAR(prof[1], 100, 1e-9);
    EXPECT_NEAR(prof[2], -50, 1e-9);
    EXPECT_EQ(prof[3], -100); // not a site column
    // Counts of partners at or above 90: columns 1 and 2 one each, column 3 none.
    std::vector<double> prof2 = {0.5, 1.7, 0, 3};
    ASSERT_EQ(calc_fun_coord2_3str({text.data(), nullptr, 4, 4, ppt, mb, clc}, {m1, m2, 1, ind},
                                   rel.data(), out.data(), fl.data(), prof2.data(), 0),
              0);
    EXPECT_EQ(prof2, (std::vector<double>{1, 1.7, 0, 3}));
}

// The same through the factor evaluator, in split and merge mode: with radius 0 and the CA
// filter every site function equals its fragment function on the same windows.
TEST_F(site_functions, evaluator_gives_fragment_values_at_radius_zero)
{
    ASSERT_EQ(read_coord_range(FIX_1HPV, 1, 0, 25000), 0);
    clc.atom = 1;
    clc.radius = 0.0;
    markbl mb;
    markcl1[0] = 3, markcl2[0] = 9;
    markcl1[1] = 20, markcl2[1] = 26;
    ind_fr[0] = 0, ind_fr[1] = 1;
    proper ppt = index_scale();
    std::vector<uchar> text = rows({SEQ_1HPV, "PQ-TLWQRPLVTIKIGGQLKEAXLDTGADD"});
    const int pairs[5][2] = {{12, 0}, {13, 6}, {14, 7}, {15, 8}, {16, 9}};
    for (int merge = 0; merge < 2; ++merge) {
        clc.flag_fragm = merge ? 0 : 1;
        for (const auto& p : pairs) {
            factor_code site_code = 0, frag_code = 0;
            calc_n_fact(&site_code, merge ? 0 : 1, p[0], 0);
            calc_n_fact(&frag_code, merge ? 0 : 1, p[1], 0);
            double vs[2] = {-1, -1}, vf[2] = {-2, -2};
            uchar gs[2] = {9, 9}, gf[2] = {8, 8};
            ASSERT_EQ(calc_fact_val(site_code, {text.data(), nullptr, 2, 30, ppt, mb, clc},
                                    {markcl1, markcl2, 2, ind_fr}, vs, gs),
                      0);
            ASSERT_EQ(calc_fact_val(frag_code, {text.data(), nullptr, 2, 30, ppt, mb, clc},
                                    {markcl1, markcl2, 2, ind_fr}, vf, gf),
                      0);
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(vs[k], vf[k]) << "merge " << merge << " function " << p[0] << " protein " << k;
                EXPECT_EQ(gs[k], gf[k]) << "merge " << merge << " function " << p[0] << " protein " << k;
            }
        }
    }
}
