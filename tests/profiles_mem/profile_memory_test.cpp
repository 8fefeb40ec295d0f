// The profile window loop allocates nothing per window: this program counts every call of the
// global operator new around whole profile loops of every code (factor, word, class and 3D
// profiles), after a first loop that lets the buffers reach their size, so it is a test
// program of its own.
#include "data/structure.h"
#include "factors/factor_codes.h"
#include "platform/headless.h"
#include "profiles/profile_computation.h"
#include "support/new_count.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

// Chain A residues 1-30 of 1HPV with substitutions and a gap in some rows; four groups.
struct loop_data {
    const std::string seq = "PQITLWQRPLVTIKIGGQLKEALLDTGADD";
    int nstr = 24, ncol = 31;
    std::vector<uchar> ali;
    std::vector<double> action, prop_rel = std::vector<double>(1250, 0.5), vect_prof;
    std::vector<prof_count> norm;
    proper ppt;
    markbl m;
    calc clc;
    loop_data() {
        for (int p = 0; p < nstr; ++p) {
            for (int c = 0; c < ncol - 1; ++c) {
                char ch = seq[c];
                if ((p * 7 + c * 3) % 11 == 0) ch = AMINO_ALPHABET[(p + c) % 20];
                if (p % 5 == 4 && c == 12) ch = '-';
                ali.push_back(static_cast<uchar>(ch));
            }
            ali.push_back('\n');
            m.marklin[p] = p % 4 + 1;
            action.push_back(0.3 * p - (p % 3));
        }
        for (int i = 0; i < 21; ++i)
            prop_rel[21 * i + i] = 1.0;
        prop_rel[441] = 0.2;
        ppt.nsprt = 1;
        ppt.nprt.assign(80, 0);
        for (int a = 0; a < 20; ++a)
            ppt.vprt.push_back(a * 0.25);
        m.nmcol = 2;
        m.cmcolm[0] = m.cmcolm[1] = 1;
        m.markcol1[0] = 3, m.markcol2[0] = 11;
        m.markcol1[1] = 20, m.markcol2[1] = 26;
        m.curmlin = 2;
        clc.min_fr = 2;
        clc.max_fr = 4;
        clc.flag_sm = 1;
        clc.radius = 7.0;
        clc.atom = 1;
        vect_prof.assign(ncol, 0.0);
        norm.assign(ncol + 10, 0);
    }
    int run(int n_stat, factor_code f) {
        return var_fr_prof(vect_prof.data(), norm.data(), n_stat,
                           prof_source{action.data(), prop_rel.data(), &f, 1, ali.data(), nullptr,
                                       nstr, ncol, ppt, m, clc});
    }
};

TEST(profile_memory, window_loop_allocates_nothing_per_window) {
    headless_start("");
    ASSERT_EQ(
        read_coord_range(std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb", 1, 0, 25000), 0);
    loop_data d;
    struct tcase {
        int n_stat;
        factor_code f;
        int flag_fragm;
    };
    const tcase cases[] = {
        {PROF_AVERAGE, code(0, 0, 0), 1},
        {PROF_DISPERSION, code(1, 1, 0), 1},
        {PROF_MAX, code(0, 12, 0), 1},
        {PROF_MIN, code(0, 18, PR_NONE), 1},
        {PROF_CROSS_1D, code(0, 11, 0), 0},
        {PROF_CURRENT_1D, code(0, 11, 0), 0},
        {PROF_SADC_1D, code(0, 11, 0), 0},
        {PROF_RESID_3D, code(0, 11, 0), 0},
        {PROF_SADC_3D, code(0, 11, 0), 0},
        {PROF_CROSS_3D, code(0, 11, 0), 0},
        {PROF_CURRENT_3D, code(0, 11, 0), 0},
        {PROF_COORD_3D, code(0, 11, 0), 0},
        {PROF_COORD_COUNT_3D, code(0, 11, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n_stat);
        d.clc.flag_fragm = static_cast<uchar>(c.flag_fragm);
        ASSERT_EQ(d.run(c.n_stat, c.f), 0);
        const long before = new_calls();
        ASSERT_EQ(d.run(c.n_stat, c.f), 0);
        EXPECT_EQ(new_calls() - before, 0);
    }
    free_3d_str();
}

} // namespace
