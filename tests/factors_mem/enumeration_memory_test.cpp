// The search allocates nothing per variant or per protein: this program counts every call of
// the global operator new around whole enumerations (split and merge mode, fragment functions
// and the moments, site functions, the dipole and the energies), so it is a test program of its
// own.
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "factors/site_functions.h"
#include "data/structure.h"
#include "platform/headless.h"
#include "support/new_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

static factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

struct search {
    data_set ds; // the search takes it whole; the names below are its members
    int &nstr = ds.v1.nstrf, &ncol = ds.v1.colf;
    std::vector<uchar>& ali = ds.text_ali;
    std::vector<double> action, prop_rel = std::vector<double>(442, 1.0);
    std::vector<uchar> &names = ds.text_nams, &nam_fun = ds.nam_fun;
    std::string &path_res = ds.path_res, &path_prog = ds.path_prog;
    proper& ppt = ds.ppt;
    markbl& m = ds.m;
    calc& clc = ds.clc;
    res_1& res = ds.res;
    seq_dat& sd = ds.sd;
    std::vector<factor_code> list;

    search() {
        nstr = 30;
        ncol = 40;
        nam_fun.assign(NAM_FUN_SIZE, 0);
        ali.resize(static_cast<std::size_t>(nstr) * ncol);
        for (std::size_t i = 0; i < ali.size(); ++i)
            ali[i] = i % 11 == 3 ? '-' : static_cast<uchar>(AMINO_ALPHABET[(i * 7) % 20]);
        action.assign(static_cast<std::size_t>(nstr), 1.0);
        names.assign(static_cast<std::size_t>(nstr) * 12, ' ');
        ppt.nsprt = 2;
        ppt.vprt.assign(40, 0.5);
        m.nmcol = 2;
        m.cmcolm[0] = m.cmcolm[1] = 1;
        m.markcol1[0] = 2, m.markcol2[0] = 9;
        m.markcol1[1] = 20, m.markcol2[1] = 25;
        clc.min_fr = 2;
        clc.max_fr = 4;
        clc.min_n_fact = 1;
        clc.max_n_fact = 3;
        for (int fun : {0, 1, 6, 8, 9})
            list.push_back(code(0, fun, 1));
        list.push_back(code(1, 3, 0));
    }
    int run() {
        return calc_var_fact(ds, action.data(), prop_rel.data(), list.data(),
                             static_cast<unsigned>(list.size()), 0, 1, path_prog);
    }
};

TEST(enumeration_memory, no_allocation_per_variant) {
    headless_set_throw_on_out_of_keys(true);
    headless_start("");
    for (int merge : {1, 0}) {
        SCOPED_TRACE(merge ? "split" : "merge");
        search s;
        s.clc.flag_fragm = static_cast<uchar>(merge);
        long before = new_calls();
        ASSERT_EQ(s.run(), 0);
        long first = new_calls() - before;
        std::uint64_t variants = var_fr_count();
        ASSERT_GT(variants, 500u);
        EXPECT_LT(first, 10) << "the first search takes its buffers once";
        before = new_calls();
        ASSERT_EQ(s.run(), 0);
        EXPECT_EQ(new_calls() - before, 0) << "a repeated search reuses them";
    }
}

// A Calpha coil of 40 residues, 3.8 A between neighbours.
static void load_coil() {
    std::vector<float> x, y, z;
    std::vector<int> num;
    std::vector<char> aa, kind;
    for (int c = 0; c < 40; ++c) {
        x.push_back(static_cast<float>(2.3 * std::cos(c * 1.75)));
        y.push_back(static_cast<float>(2.3 * std::sin(c * 1.75)));
        z.push_back(static_cast<float>(1.5 * c));
        num.push_back(c + 1);
        aa.push_back('A');
        kind.push_back(1);
    }
    ASSERT_EQ(set_3d_str(40, x.data(), y.data(), z.data(), num.data(), aa.data(), kind.data()), 0);
}

// Site, dipole and energy factors on a small Calpha trace: the site lists, the trace and the
// distance caches grow to the widest window once; a repeated search takes nothing.
TEST(enumeration_memory, no_allocation_per_variant_for_spatial_factors) {
    headless_set_throw_on_out_of_keys(true);
    headless_start("");
    load_coil();
    for (int merge : {1, 0}) {
        SCOPED_TRACE(merge ? "split" : "merge");
        search s;
        s.clc.flag_fragm = static_cast<uchar>(merge);
        s.clc.radius = 6.0;
        s.clc.atom = 1;
        s.clc.max_n_fact = 1;
        s.clc.max_fr = 3;
        s.list = {code(0, 12, 0), code(0, 15, 1), code(0, 17, 1), code(0, 18, 50),
                  code(0, 21, 50), code(1, 22, 50)};
        ASSERT_EQ(s.run(), 0);
        ASSERT_GT(var_fr_count(), 50u);
        long before = new_calls();
        ASSERT_EQ(s.run(), 0);
        EXPECT_EQ(new_calls() - before, 0) << "a repeated search reuses the buffers";
    }
    free_3d_str();
}

// The coordinated-substitution profiles run once per window of a profile: after the first
// window they take nothing either.
TEST(enumeration_memory, coordinated_profiles_reuse_their_buffers) {
    load_coil();
    search s;
    s.clc.radius = 6.0;
    s.clc.atom = 1;
    for (int p = 0; p < s.nstr; ++p)
        s.m.marklin[p] = 1;
    std::vector<double> rel(442, 0.0), prof(static_cast<std::size_t>(s.ncol), 0.0),
        out(static_cast<std::size_t>(s.nstr));
    for (int i = 0; i < 21; ++i)
        rel[static_cast<std::size_t>(i) * 22] = 1.0;
    rel[441] = 10.0;
    std::vector<uchar> fl(static_cast<std::size_t>(s.nstr));
    int m1[MAX_FRAGMENTS] = {2, 20}, m2[MAX_FRAGMENTS] = {9, 25}, ind[MAX_FRAGMENTS] = {0, 1};
    auto both = [&] {
        EXPECT_EQ(calc_fun_coord_3str({s.ali.data(), nullptr, s.nstr, s.ncol, s.ppt, s.m, s.clc},
                                      {m1, m2, 2, ind}, rel.data(), out.data(), fl.data(),
                                      prof.data(), 0),
                  0);
        EXPECT_EQ(calc_fun_coord2_3str({s.ali.data(), nullptr, s.nstr, s.ncol, s.ppt, s.m, s.clc},
                                       {m1, m2, 2, ind}, rel.data(), out.data(), fl.data(),
                                       prof.data(), 0),
                  0);
    };
    both();
    long before = new_calls();
    m2[0] = 5; // another window
    both();
    EXPECT_EQ(new_calls() - before, 0);
    free_3d_str();
}
