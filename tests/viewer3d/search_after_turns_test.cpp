// Looking at the molecule changes no analysis: a regression search over spatial-site and energy
// factors gives bit-identical results before and after a hundred turns in the viewer, and the
// loaded coordinates stay exactly as loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis_step.h"
#include "data/structure.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/graphics_font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "viewer3d/molecule_geometry.h"
#include "viewer3d/structure_viewer.h"

namespace {

// Builds a fixed search problem and runs it twice around a scripted viewer session. The input is
// made by formula, so both runs start from equal values and a difference can only come from state
// kept outside search_case, such as the loaded coordinates in X_3str, Y_3str and Z_3str. The
// structure must be loaded before either run, and the front end reads its keys from the script
// last given to headless_start.
factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

// A CA coil of 40 residues, 3.8 A between neighbours, and 24 proteins aligned over it.
struct search_case {
    // Declared first because the references below bind to its members; a copied search_case would
    // still refer to the original's ds.
    data_set ds; // the search takes it whole; the names below are its members
    int &nstr = ds.v1.nstrf, &ncol = ds.v1.colf;
    std::vector<uchar> &ali = ds.text_ali, &names = ds.text_nams, &nam_fun = ds.nam_fun;
    std::vector<double> action, prop_rel = std::vector<double>(442, 1.0);
    std::string &path_res = ds.path_res, &path_prog = ds.path_prog;
    proper& ppt = ds.ppt;
    markbl& m = ds.m;
    calc& clc = ds.clc;
    res_1& res = ds.res;
    seq_dat& sd = ds.sd;
    std::vector<factor_code> list;

    search_case() {
        nstr = 24;
        ncol = 40;
        nam_fun.assign(NAM_FUN_SIZE, 0);
        ali.resize(std::size_t(nstr) * std::size_t(ncol));
        // With i = 40p + c the index equals (7c + 3p) % 20, since 280p is a multiple of 20.
        // Without the i / 40 term all proteins would have the same sequence. For i = 41 it is (287
        // + 3) % 20 = 10. The 40 must stay equal to ncol.
        for (std::size_t i = 0; i < ali.size(); ++i)
            ali[i] = uchar(AMINO_ALPHABET[(i * 7 + i / 40 * 3) % 20]);
        for (int p = 0; p < nstr; ++p) {
            action.push_back(std::sin(0.7 * p) + 0.05 * p);
            m.marklin[p] = 1;
        }
        names.assign(std::size_t(nstr) * 12, ' ');
        ppt.nsprt = 2;
        for (int i = 0; i < 40; ++i)
            ppt.vprt.push_back(std::cos(1.3 * i) * (i % 3 + 1));
        m.nmcol = 2;
        m.cmcolm[0] = m.cmcolm[1] = 1;
        m.markcol1[0] = 3, m.markcol2[0] = 9;
        m.markcol1[1] = 21, m.markcol2[1] = 26;
        clc.radius = 6.0;
        clc.atom = 1;
        clc.min_fr = 2;
        clc.max_fr = 3;
        clc.min_n_fact = 1;
        clc.max_n_fact = 2;
        list = {code(0, 12, 0), code(0, 15, 1), code(0, 17, 1), code(1, 18, 50),
                code(1, 21, 50), code(1, 22, 50)};
    }
    int run() {
        // Uses the limits set in clc by the constructor, so it comes after them and before the
        // search.
        if (alloc_res1(res, clc) != 0) return -2;
        return calc_var_fact(ds, action.data(), prop_rel.data(), list.data(),
                             unsigned(list.size()), N_STAT_REGRESSION, 1, path_prog);
    }
};

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    // Compares bytes, so 0.0 and -0.0 differ while identical NaNs match; the size test first keeps
    // memcmp inside both vectors.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

} // namespace

TEST(SearchAfterTurns, hundred_turns_change_no_value) {
    gfont_use_builtin(true);
    headless_set_throw_on_out_of_keys(true);
    std::vector<float> x, y, z;
    std::vector<int> num;
    std::vector<char> aa, kind;
    for (int c = 0; c < 40; ++c) {
        // A step of 1.75 rad at radius 2.3 gives a chord of 4.6 sin(0.875) = 3.53, and with the
        // rise of 1.5 a distance of 3.83 A.
        x.push_back(float(2.3 * std::cos(c * 1.75)));
        y.push_back(float(2.3 * std::sin(c * 1.75)));
        z.push_back(float(1.5 * c));
        num.push_back(c + 1);
        aa.push_back('A');
        kind.push_back(ATOM_CA);
    }
    ASSERT_EQ(set_3d_str(40, x.data(), y.data(), z.data(), num.data(), aa.data(), kind.data()), 0);
    const std::vector<float> x0 = X_3str, y0 = Y_3str, z0 = Z_3str;

    headless_start("");
    search_case before;
    ASSERT_EQ(before.run(), 0);
    // Two empty results would compare equal and prove nothing.
    ASSERT_GT(before.res.r_numst, 0);

    // A hundred turns, no two alike in a row so that each is a turn of its own.
    std::string keys;
    const char* turn[6] = {"x", "y", "z", "Ctrl+Y", "x", "Ctrl+Z"};
    for (int i = 0; i < 100; ++i)
        keys += std::string(turn[i % 6]) + " ";
    // F10 ends the session; without it the viewer would run out of keys and throw.
    headless_start(keys + "F10");
    int site[64] = {5, 22}, len = 2;
    ASSERT_EQ(plot_3d("", site, &len, 64, {1, 6.0}, {}, 0), 0);
    // Turns about x alone leave X unchanged, so this needs the y and z keys to have worked.
    ASSERT_TRUE(view_X() && view_X()[0] != double(x0[0])) << "the view has turned";

    EXPECT_TRUE(same_bits(X_3str, x0));
    EXPECT_TRUE(same_bits(Y_3str, y0));
    EXPECT_TRUE(same_bits(Z_3str, z0));

    headless_start("");
    // A fresh case, so nothing is carried over from the first result.
    search_case after;
    ASSERT_EQ(after.run(), 0);
    EXPECT_EQ(after.res.r_numst, before.res.r_numst);
    EXPECT_TRUE(same_bits(after.res.st, before.res.st));
    EXPECT_TRUE(same_bits(after.res.sign, before.res.sign));
    EXPECT_TRUE(same_bits(after.res.r_tail, before.res.r_tail));
    EXPECT_TRUE(same_bits(after.res.r_fact, before.res.r_fact));
    EXPECT_TRUE(same_bits(after.res.r_fr1, before.res.r_fr1));
    EXPECT_TRUE(same_bits(after.res.r_fr2, before.res.r_fr2));

    // The structure, view and key settings are global and would otherwise reach later tests in the
    // same process.
    free_3d_str();
    view_reset();
    gfx_reset();
    headless_set_throw_on_out_of_keys(false);
    headless_start("");
}
