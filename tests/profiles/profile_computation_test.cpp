// Tests of the profile computations: each family of profiles (a factor profile, word
// variation, the class analysis and a 3D word profile on the example structure) against an
// independent computation written here from the formulas (every window enumerated by plain
// loops, words and similarities built letter by letter), the graph range and its shortening,
// the header lines, the normalised cross-group variation, and the ways out (unknown code,
// interruption, too large a matrix).
#include "profiles/profile_computation.h"
#include "factors/enumeration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/structure.h"
#include "factors/factor_codes.h"
#include "factors/site_functions.h"
#include "platform/headless.h"
#include "support/lent_data_set.h"

namespace {

factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

int amino(char c) {
    const char* p = std::strchr(AMINO_ALPHABET, c);
    return c != 0 && p ? static_cast<int>(p - AMINO_ALPHABET) : -1;
}

std::string header_line(const prof_graph& g, int k) {
    return std::string(g.head + k * PROF_HEAD_LINE, strnlen(g.head + k * PROF_HEAD_LINE, 80));
}

// The windows of one fragment c1..c2 (1-based) as the profile visits them: lengths
// min(min_fr, L)..min(max_fr, L), offsets 0..L - w.
void each_window(int c1, int c2, const calc& clc, const std::function<void(int, int)>& f) {
    const int L = c2 - c1 + 1;
    for (int w = std::max(1, std::min(clc.min_fr, L)); w <= std::min(clc.max_fr, L); ++w)
        for (int off = 0; off <= L - w; ++off)
            f(c1 + off, c1 + off + w - 1);
}

// Column means of the values credited by value(a, b) for every window a..b of the fragment;
// a window whose value is NAN credits nothing.
std::vector<double> reference_profile(int ncol, int c1, int c2, const calc& clc,
                                      const std::function<double(int, int)>& value) {
    std::vector<double> sum(ncol, 0.0), cnt(ncol, 0.0);
    each_window(c1, c2, clc, [&](int a, int b) {
        const double v = value(a, b);
        if (std::isnan(v)) return;
        for (int c = a; c <= (clc.flag_sm ? b : a); ++c)
            sum[c - 1] += v, cnt[c - 1] += 1;
    });
    for (int c = 0; c < ncol; ++c)
        if (cnt[c] != 0) sum[c] /= cnt[c];
    return sum;
}

// A small data set: proteins as rows of equal length (a line end is appended to each, as the
// alignment holds them), groups, activities, one property scale with values A 1, C 2, D 3 ...
struct profile_set : ::testing::Test {
    std::vector<std::string> rows;
    std::vector<uchar> ali;
    int ncol = 0, nstr = 0;
    markbl m;
    calc clc;
    proper ppt;
    std::vector<double> action;
    std::vector<double> prop_rel = std::vector<double>(1250, 0.0);
    std::vector<uchar> nam_fun = std::vector<uchar>(NAM_FUN_SIZE, 0);
    int fun_no_p[8] = {};
    std::vector<double> vect_prof;

    void SetUp() override {
        headless_set_throw_on_out_of_keys(true);
        headless_start("");
        def_nam_fun(nam_fun.data(), fun_no_p);
        ppt.nsprt = 1;
        ppt.nprt.assign(SCALE_NAME_SIZE, 0);
        std::memcpy(ppt.nprt.data(), "Index scale\n", 12);
        for (int a = 0; a < 20; ++a)
            ppt.vprt.push_back(a + 1);
        // Similarity: 1 on the diagonal, else 0.3 + a / 100 + b / 1000 (not symmetric), and
        // 0.2 for any letter outside the alphabet.
        for (int b = 0; b < 21; ++b)
            for (int a = 0; a < 21; ++a)
                prop_rel[21 * b + a] = a == 20 || b == 20 ? 0.2
                                       : a == b           ? 1.0
                                                          : 0.3 + a / 100.0 + b / 1000.0;
    }
    void TearDown() override { free_3d_str(); }

    void load(const std::vector<std::string>& r, const std::vector<int>& groups,
              const std::vector<double>& act) {
        rows = r;
        nstr = static_cast<int>(r.size());
        ncol = static_cast<int>(r[0].size()) + 1;
        ali.clear();
        for (const auto& s : r) {
            ali.insert(ali.end(), s.begin(), s.end());
            ali.push_back('\n');
        }
        for (int k = 0; k < nstr; ++k)
            m.marklin[k] = groups[k];
        action = act;
        vect_prof.assign(ncol, -1.0);
    }
    void mark(int slot, int c1, int c2) {
        m.markcol1[slot] = c1;
        m.markcol2[slot] = c2;
        m.cmcolm[slot] = 1;
        m.nmcol = std::max(m.nmcol, slot + 1);
    }
    int build(int n_stat, factor_code fact, prof_graph& g) {
        return prof_build(vect_prof.data(), n_stat,
                          prof_source{action.data(), prop_rel.data(), &fact, 1, ali.data(), nullptr,
                                      nstr, ncol, ppt, m, clc},
                          nam_fun.data(), g);
    }
    double sim(const std::string& p, const std::string& q) const {
        double s = 1;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const int a = amino(p[i]), b = amino(q[i]);
            s *= prop_rel[21 * (b < 0 ? 20 : b) + (a < 0 ? 20 : a)];
        }
        return s;
    }
    std::string word(int k, const std::vector<int>& cols) const {
        std::string w;
        for (int c : cols)
            w += rows[k][c - 1];
        return w;
    }
    // 1 - log10(1 + 9 S / N) of the cross-group variation of the words over cols.
    double cross_variation(const std::vector<int>& cols) const {
        double S = 0;
        int N = 0;
        for (int k = 0; k < nstr; ++k)
            for (int j = 0; j < nstr; ++j)
                if (m.marklin[k] && m.marklin[j] && m.marklin[k] != m.marklin[j]) {
                    S += sim(word(k, cols), word(j, cols));
                    ++N;
                }
        return N ? 1 - std::log10(1 + 9 * S / N) : NAN;
    }
};

std::vector<int> span_cols(int a, int b) {
    std::vector<int> c;
    for (int i = a; i <= b; ++i)
        c.push_back(i);
    return c;
}

const std::vector<std::string> ROWS = {"ACDEFGHIKL", "ACDKFGHWKL", "GCDEYGHIKA", "ACLEFGMIKL",
                                       "TCDEFPHIKL"};

TEST_F(profile_set, average_profile_matches_the_formulas) {
    // Function 0 (mean of the scale over the window) of fragment 1 over columns 2..8, windows of
    // 2 to 4; protein 4 in no group. Curves: the profile, its mean plus and minus one standard
    // deviation (divisor the column count).
    load(ROWS, {1, 1, 2, 2, 0}, {1, 2, 3, 4, 5});
    mark(0, 2, 8);
    clc.min_fr = 2;
    clc.max_fr = 4;
    for (int sm : {1, 0}) {
        SCOPED_TRACE(sm);
        clc.flag_sm = static_cast<uchar>(sm);
        const auto ref = reference_profile(ncol, 2, 8, clc, [&](int a, int b) {
            double s = 0;
            for (int k = 0; k < 4; ++k) {
                double x = 0;
                for (int c = a; c <= b; ++c)
                    x += amino(rows[k][c - 1]) + 1;
                s += x / (b - a + 1);
            }
            return s / 4;
        });
        prof_graph g;
        ASSERT_EQ(build(PROF_AVERAGE, code(0, 0, 0), g), 0);
        // With flag_sm 0 the last max_fr columns are not drawn: 7 - 4 = 3 columns.
        const int n = sm ? 7 : 3;
        ASSERT_EQ(g.npoint, n);
        ASSERT_EQ(g.ncurve, 3);
        double M = 0, s = 0;
        for (int i = 0; i < n; ++i)
            M += ref[1 + i];
        M /= n;
        for (int i = 0; i < n; ++i)
            s += (ref[1 + i] - M) * (ref[1 + i] - M);
        s = std::sqrt(s / n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(g.xx[i], 2 + i);
            EXPECT_NEAR(g.curves[i], ref[1 + i], 1e-12);
            EXPECT_NEAR(vect_prof[1 + i], ref[1 + i], 1e-12);
            EXPECT_NEAR(g.curves[n + i], M + s, 1e-12);
            EXPECT_NEAR(g.curves[2 * n + i], M - s, 1e-12);
        }
    }
    EXPECT_EQ(header_line(
                  [&] {
                      prof_graph g;
                      build(PROF_AVERAGE, code(0, 0, 0), g);
                      return g;
                  }(),
                  0),
              "Average profile. Frame    2-   4");
}

TEST_F(profile_set, factor_profile_headers_and_curves) {
    load(ROWS, {1, 1, 2, 2, 0}, {1, 2, 3, 4, 5});
    mark(0, 2, 8);
    clc.min_fr = 2;
    clc.max_fr = 4;
    struct tcase {
        int n_stat;
        factor_code fact;
        int ncurve;
        const char* line0;
        const char* line2;
    };
    const tcase cases[] = {
        {PROF_MIN, code(0, 0, 0), 3, "Min profile. Frame    2-   4", "Index scale"},
        {PROF_MAX, code(0, 0, 0), 3, "Max profile. Frame    2-   4", "Index scale"},
        {PROF_DISPERSION, code(0, 0, 0), 1, "Dispersions profile. Frame    2-   4", "Index scale"},
        // A property-free function: no property line.
        {PROF_AVERAGE, code(0, 10, PR_NONE), 3, "Average profile. Frame    2-   4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line0);
        prof_graph g;
        ASSERT_EQ(build(c.n_stat, c.fact, g), 0);
        EXPECT_EQ(g.ncurve, c.ncurve);
        EXPECT_EQ(header_line(g, 0), c.line0);
        int fr, fun, pr;
        calc_ffp(c.fact, &fr, &fun, &pr);
        EXPECT_EQ(header_line(g, 1),
                  std::string(reinterpret_cast<const char*>(nam_fun.data()) + fun * 37));
        EXPECT_EQ(header_line(g, 2), c.line2);
        EXPECT_EQ(header_line(g, 3), "residue number");
    }
    // The minimum over the proteins of window 2..3: means (2+3)/2, (2+3)/2, (2+3)/2,
    // (2+10)/2 of the four grouped proteins: 2.5. Column 2 gets windows 2..3, 2..4, 2..5.
    prof_graph g;
    build(PROF_MIN, code(0, 0, 0), g);
    const double w23 = 2.5, w24 = (2 + 3 + 4) / 3.0,
                 w25 = std::min({(2 + 3 + 4 + 5) / 4.0, (2 + 3 + 9 + 5) / 4.0,
                                 (6 + 2 + 3 + 4) / 4.0, (1 + 2 + 10 + 4) / 4.0});
    EXPECT_NEAR(g.curves[0], (w23 + std::min(w24, (1 + 2 + 10) / 3.0) + w25) / 3, 1e-12);
}

TEST_F(profile_set, fragment_shorter_than_the_shortest_window) {
    // Fragment of 2 columns, windows 3 to 5: only the window of its own length, credited to
    // both columns.
    load(ROWS, {1, 1, 2, 2, 0}, {1, 2, 3, 4, 5});
    mark(0, 4, 5);
    clc.min_fr = 3;
    clc.max_fr = 5;
    clc.flag_sm = 1;
    prof_graph g;
    ASSERT_EQ(build(PROF_AVERAGE, code(0, 0, 0), g), 0);
    ASSERT_EQ(g.npoint, 2);
    // Columns 4-5: EF, KF, EY, EF: means 4.5, 6.5, 11, 4.5 (E 4, F 5, K 9, Y 20).
    const double v = (4.5 + 7 + 12 + 4.5) / 4;
    EXPECT_NEAR(g.curves[0], v, 1e-12);
    EXPECT_NEAR(g.curves[1], v, 1e-12);
}

TEST_F(profile_set, cross_group_word_profile_matches_the_formulas) {
    load(ROWS, {1, 2, 1, 2, 0}, {1, 2, 3, 4, 5});
    mark(0, 3, 9);
    clc.min_fr = 1;
    clc.max_fr = 3;
    clc.flag_fragm = 0;
    for (int sm : {1, 0}) {
        SCOPED_TRACE(sm);
        clc.flag_sm = static_cast<uchar>(sm);
        const auto ref = reference_profile(
            ncol, 3, 9, clc, [&](int a, int b) { return cross_variation(span_cols(a, b)); });
        prof_graph g;
        ASSERT_EQ(build(PROF_CROSS_1D, code(0, 11, 0), g), 0);
        // Range: fragment 1 (the only slot in use); with flag_sm 0 its first 7 - 3 columns.
        ASSERT_EQ(g.npoint, sm ? 7 : 4);
        for (int i = 0; i < g.npoint; ++i) {
            EXPECT_EQ(g.xx[i], 3 + i);
            EXPECT_NEAR(g.curves[i], 100 * ref[2 + i], 1e-10);
        }
        // Normalised (and scaled) over the whole fragment, also past the shown columns.
        for (int c = 3; c <= 9; ++c)
            EXPECT_NEAR(vect_prof[c - 1], 100 * ref[c - 1], 1e-10);
        EXPECT_EQ(header_line(g, 0), "Cross groups variation");
        EXPECT_EQ(header_line(g, 1), "Min-Max frame    1-   3");
        EXPECT_EQ(header_line(g, 2), "");
    }
}

TEST_F(profile_set, range_is_every_column_with_several_slots) {
    // Two slots in use: all ncol columns (the line end included) are shown; columns outside
    // the fragments stay 0.
    load(ROWS, {1, 2, 1, 2, 0}, {1, 2, 3, 4, 5});
    mark(0, 2, 3);
    mark(1, 6, 7);
    clc.flag_fragm = 0;
    clc.flag_sm = 1;
    clc.min_fr = 1;
    clc.max_fr = 1;
    prof_graph g;
    ASSERT_EQ(build(PROF_CROSS_1D, code(0, 11, 0), g), 0);
    ASSERT_EQ(g.npoint, ncol);
    // Windows of one column in each slot: each pair (a, b) gives the word of columns a and b.
    for (int c : {1, 4, 5, 8, 9, 10, 11})
        EXPECT_EQ(g.curves[c - 1], 0.0) << c;
    double s2 = 0;
    for (int b : {6, 7})
        s2 += cross_variation({2, b});
    EXPECT_NEAR(g.curves[1], 100 * s2 / 2, 1e-10);
}

TEST_F(profile_set, class_profile_matches_the_formulas) {
    // Current group 1 = proteins 0, 2, 3, 4; classes by a threshold of 0.5 (one mismatch of
    // similarity at most 0.3 + 0.19 + 0.019 already falls below it).
    load(ROWS, {1, 2, 1, 1, 1}, {0.5, 9, 1.5, 2.0, 4.0});
    m.curmlin = 1;
    prop_rel[441] = 0.5;
    mark(0, 1, 6);
    clc.min_fr = 1;
    clc.max_fr = 3;
    clc.flag_sm = 1;
    clc.flag_fragm = 0;
    const auto ref = reference_profile(ncol, 1, 6, clc, [&](int a, int b) {
        const auto cols = span_cols(a, b);
        std::vector<int> cls(nstr, 0);
        int next = 0;
        for (int k = 0; k < nstr; ++k) {
            if (m.marklin[k] != 1 || cls[k]) continue;
            cls[k] = ++next;
            for (int j = k + 1; j < nstr; ++j)
                if (m.marklin[j] == 1 && !cls[j] && sim(word(j, cols), word(k, cols)) > 0.5)
                    cls[j] = next;
        }
        double mall = 0;
        int n = 0;
        for (int k = 0; k < nstr; ++k)
            if (cls[k]) mall += action[k], ++n;
        mall /= n;
        double T = 0, W = 0;
        for (int k = 0; k < nstr; ++k)
            if (cls[k]) T += (action[k] - mall) * (action[k] - mall);
        for (int c = 1; c <= next; ++c) {
            double mc = 0;
            int nc = 0;
            for (int k = 0; k < nstr; ++k)
                if (cls[k] == c) mc += action[k], ++nc;
            mc /= nc;
            for (int k = 0; k < nstr; ++k)
                if (cls[k] == c) W += (action[k] - mc) * (action[k] - mc);
        }
        return T == 0 ? NAN : 1 - W / T;
    });
    prof_graph g;
    ASSERT_EQ(build(PROF_SADC_1D, code(0, 11, 0), g), 0);
    ASSERT_EQ(g.npoint, 6);
    bool some_between = false;
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(g.curves[i], 100 * ref[i], 1e-10) << i;
        some_between = some_between || (ref[i] > 0.01 && ref[i] < 0.99);
    }
    EXPECT_TRUE(some_between) << "the fixture should give partial values";
    EXPECT_EQ(header_line(g, 2), "SADC, %");
}

// The example alignment and structure: the first rows of HIVPR.ALI and 1HPV.PDB.
struct example_profile : profile_set {
    void load_example(int n) {
        std::ifstream in(std::string(TESSARIN_SOURCE_DIR) + "/examples/HIVPR.ALI");
        std::string line;
        std::getline(in, line); // the header line
        std::vector<std::string> r;
        while (static_cast<int>(r.size()) < n && std::getline(in, line))
            r.push_back(line);
        ASSERT_EQ(static_cast<int>(r.size()), n);
        std::vector<int> groups;
        std::vector<double> act;
        for (int k = 0; k < n; ++k) {
            groups.push_back(k % 3 == 0 ? 2 : 1);
            act.push_back(k * 0.7 - (k % 2));
        }
        load(r, groups, act);
        ASSERT_EQ(
            read_coord_range(std::string(TESSARIN_SOURCE_DIR) + "/examples/1HPV.PDB", 1, 0, 25000),
            0);
        ASSERT_EQ(flag_3d_str(), 1);
    }
    // Window columns a..b and every residue (1..ncol) whose CA lies within the radius of the
    // first CA of a window column, each once.
    std::vector<int> site(int a, int b) const {
        std::set<int> s;
        for (int c = a; c <= b; ++c) {
            s.insert(c);
            int centre = -1;
            for (int i = 0; i < Len_3str && centre < 0; ++i)
                if (N_3str[i] == c && T_3str[i] == ATOM_CA) centre = i;
            if (centre < 0) continue;
            for (int i = 0; i < Len_3str; ++i) {
                if (T_3str[i] != ATOM_CA || N_3str[i] < 1 || N_3str[i] > ncol) continue;
                const double dx = X_3str[i] - X_3str[centre], dy = Y_3str[i] - Y_3str[centre],
                             dz = Z_3str[i] - Z_3str[centre];
                if (dx * dx + dy * dy + dz * dz <= clc.radius * clc.radius) s.insert(N_3str[i]);
            }
        }
        return {s.begin(), s.end()};
    }
};

TEST_F(example_profile, cross_group_site_profile_matches_the_formulas) {
    load_example(7);
    mark(0, 45, 56);
    clc.min_fr = 2;
    clc.max_fr = 4;
    clc.radius = 6.5;
    clc.atom = 1;
    clc.flag_sm = 1;
    clc.flag_fragm = 0;
    std::size_t widest = 0;
    const auto ref = reference_profile(ncol, 45, 56, clc, [&](int a, int b) {
        const auto cols = site(a, b);
        widest = std::max(widest, cols.size());
        return cross_variation(cols);
    });
    EXPECT_GT(widest, 8u) << "the sites should reach past their windows";
    prof_graph g;
    ASSERT_EQ(build(PROF_CROSS_3D, code(0, 11, 0), g), 0);
    ASSERT_EQ(g.npoint, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(g.curves[i], 100 * ref[44 + i], 1e-9) << i;
    EXPECT_EQ(header_line(g, 0), "Cross group variation  3D");
    EXPECT_EQ(header_line(g, 1), "Min-Max frame    2-   4 Cutoff radius  6.500 Atoms 1");
}

TEST_F(example_profile, normalised_cross_group_variation) {
    load_example(7);
    mark(0, 45, 52);
    clc.min_fr = 2;
    clc.max_fr = 3;
    clc.radius = 6.5;
    clc.flag_sm = 1;
    clc.flag_fragm = 0;
    const factor_code ph = code(0, 11, 0);
    // The weights: the mean over groups 1 and 2 of 1 - the current-group variation profile.
    std::vector<double> p1(ncol), p2(ncol), p51(ncol);
    prof_graph g;
    m.curmlin = 1;
    ASSERT_EQ(build(PROF_CURRENT_3D, ph, g), 0);
    p1.assign(vect_prof.begin(), vect_prof.end());
    m.curmlin = 2;
    ASSERT_EQ(build(PROF_CURRENT_3D, ph, g), 0);
    p2.assign(vect_prof.begin(), vect_prof.end());
    ASSERT_EQ(build(PROF_CROSS_3D, ph, g), 0);
    p51.assign(vect_prof.begin(), vect_prof.end());

    std::vector<float> U;
    m.curmlin = 1;
    ASSERT_EQ(prof_group_weights(U, prof_source{action.data(), prop_rel.data(), &ph, 1, ali.data(),
                                                 nullptr, nstr, ncol, ppt, m, clc}),
              0);
    EXPECT_EQ(m.curmlin, 2);
    for (int c = 0; c < ncol; ++c)
        EXPECT_NEAR(U[c], (2 - p1[c] / 100 - p2[c] / 100) / 2, 1e-6) << c;

    m.curmlin = 1;
    ASSERT_EQ(build(PROF_NORM_CROSS_3D, ph, g), 0);
    EXPECT_EQ(m.curmlin, 2);
    ASSERT_EQ(g.npoint, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(g.curves[i], p51[44 + i] * U[44 + i], 1e-4) << i;
    EXPECT_EQ(header_line(g, 0), "Normal. cross group variation 3D");

    // One group: U = 1 - its variation, not divided; there is no cross-group pair, so the
    // profile is 0. No group at all: U = 0 and the profile is 0, curmlin unchanged.
    for (int k = 0; k < nstr; ++k)
        m.marklin[k] = 1;
    m.curmlin = 1;
    ASSERT_EQ(build(PROF_CURRENT_3D, ph, g), 0);
    p1.assign(vect_prof.begin(), vect_prof.end());
    ASSERT_EQ(prof_group_weights(U, prof_source{action.data(), prop_rel.data(), &ph, 1, ali.data(),
                                                 nullptr, nstr, ncol, ppt, m, clc}),
              0);
    for (int c = 0; c < ncol; ++c)
        EXPECT_NEAR(U[c], 1 - p1[c] / 100, 1e-6) << c;
    for (int groups : {1, 0}) {
        for (int k = 0; k < nstr; ++k)
            m.marklin[k] = groups;
        m.curmlin = 5;
        ASSERT_EQ(build(PROF_NORM_CROSS_3D, ph, g), 0);
        EXPECT_EQ(m.curmlin, groups ? 1 : 5);
        for (int i = 0; i < g.npoint; ++i)
            EXPECT_EQ(g.curves[i], 0.0);
    }
}

TEST_F(example_profile, every_3d_code_draws_its_fragment) {
    load_example(6);
    mark(0, 45, 50);
    clc.min_fr = 2;
    clc.max_fr = 3;
    clc.flag_sm = 1;
    clc.flag_fragm = 0;
    prop_rel[441] = 0.5;
    struct tcase {
        int n_stat;
        const char* title;
        const char* ylabel;
    };
    const tcase cases[] = {
        {PROF_RESID_3D, "Residues Dispersion    3D", ""},
        {PROF_SADC_3D, "SAD profile  3D", "SADC, %"},
        {PROF_CURRENT_3D, "Variation in cur.group 3D", ""},
        {PROF_COORD_3D, "Coordinated changes    3D", "max correlation"},
        {PROF_COORD_COUNT_3D, "Number of coordinated positions  3D", "number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        prof_graph g;
        ASSERT_EQ(build(c.n_stat, code(0, 11, 0), g), 0);
        EXPECT_EQ(g.npoint, 6);
        EXPECT_EQ(header_line(g, 0), c.title);
        EXPECT_EQ(header_line(g, 2), c.ylabel);
        for (int i = 0; i < g.npoint; ++i)
            EXPECT_TRUE(std::isfinite(g.curves[i]));
    }
}

TEST_F(profile_set, nothing_to_draw) {
    load(ROWS, {1, 1, 2, 2, 0}, {1, 2, 3, 4, 5});
    mark(0, 2, 8);
    prof_graph g;
    // An unknown code computes nothing; a reversed fragment has no columns.
    for (int n_stat : {0, 6, 30, 81}) {
        vect_prof.assign(ncol, -1.0);
        EXPECT_EQ(build(n_stat, code(0, 0, 0), g), 0);
        EXPECT_EQ(g.npoint, 0);
    }
    m.markcol1[1] = 5;
    m.markcol2[1] = 3;
    m.cmcolm[1] = 1;
    EXPECT_EQ(build(PROF_AVERAGE, code(1, 0, 0), g), 0);
    EXPECT_EQ(g.npoint, 0);
    // A value matrix above the memory limit is refused before any row is read (the rows
    // claimed here are more than the alignment holds).
    std::vector<factor_code> many(10, code(0, 0, 0));
    factor_matrix_set_limit(60000);
    EXPECT_EQ(var_fr_prof(vect_prof.data(), std::vector<prof_count>(ncol).data(), PROF_AVERAGE,
                          prof_source{action.data(), prop_rel.data(), many.data(), 10, ali.data(),
                                      nullptr, 376, ncol, ppt, m, clc}),
              -2);
    EXPECT_EQ(search_size_refusal(),
              "The factor values of 10 factors x 376 proteins need 1 MB; at most 0 MB can be used.");
    factor_matrix_set_limit(0);
}

TEST_F(profile_set, plot_draws_and_an_interruption_draws_nothing) {
    load(ROWS, {1, 1, 2, 2, 0}, {1, 2, 3, 4, 5});
    mark(0, 2, 8);
    const factor_code f = code(0, 0, 0);
    struct tcase {
        const char* script;
        uchar flag_after;
    };
    // Esc typed during the computation, then YES: nothing drawn, the flag as it was. NO goes
    // on and draws (the graph is left with Esc). A key other than Esc is dropped.
    const tcase cases[] = {
        {"~Esc Enter", 0},
        {"~Esc Right Enter Esc", 1},
        {"~a Esc", 1},
        {"Esc", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        headless_start(c.script);
        uchar flag = 0;
        const int st = on_lent_data_set(
            [&](data_set& ds) {
                ds.action.swap(action);
                ds.text_ali.swap(ali);
                std::swap(ds.v1.nstrf, nstr);
                std::swap(ds.v1.colf, ncol);
                std::swap(ds.ppt, ppt);
                std::swap(ds.m, m);
                std::swap(ds.clc, clc);
                ds.nam_fun.swap(nam_fun);
            },
            [&](data_set& ds) {
                return plot_prof(ds, vect_prof.data(), prop_rel.data(), &flag, &f, 1, PROF_AVERAGE);
            });
        EXPECT_EQ(st, 0);
        EXPECT_EQ(flag, c.flag_after);
    }
}

} // namespace

namespace {

TEST_F(example_profile, coordinated_changes_keep_the_column_maximum) {
    // Codes 64 and 65 write the profile themselves: the column value is the largest the
    // routine gives over all windows, neither averaged nor scaled.
    load_example(12);
    mark(0, 44, 52);
    clc.min_fr = 1;
    clc.max_fr = 5;
    clc.radius = 8;
    clc.flag_fragm = 0;
    prop_rel[441] = 10;
    for (int n_stat : {PROF_COORD_3D, PROF_COORD_COUNT_3D}) {
        SCOPED_TRACE(n_stat);
        std::vector<double> best(ncol, 0.0), out(nstr);
        std::vector<uchar> flags(nstr);
        int ind[1] = {0};
        each_window(44, 52, clc, [&](int a, int b) {
            int c1[8] = {a}, c2[8] = {b};
            std::vector<double> one(ncol, 0.0);
            if (n_stat == PROF_COORD_3D)
                calc_fun_coord_3str({ali.data(), nullptr, nstr, ncol, ppt, m, clc},
                                    {c1, c2, 1, ind}, prop_rel.data(), out.data(), flags.data(),
                                    one.data(), 0);
            else
                calc_fun_coord2_3str({ali.data(), nullptr, nstr, ncol, ppt, m, clc},
                                     {c1, c2, 1, ind}, prop_rel.data(), out.data(), flags.data(),
                                     one.data(), 0);
            for (int c = 0; c < ncol; ++c)
                best[c] = std::max(best[c], one[c]);
        });
        prof_graph g;
        ASSERT_EQ(build(n_stat, code(0, 11, 0), g), 0);
        ASSERT_EQ(g.npoint, 9);
        bool any = false;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(g.curves[i], best[43 + i]) << i;
            any = any || best[43 + i] > (n_stat == PROF_COORD_3D ? 1 : 0);
        }
        EXPECT_TRUE(any) << "the fixture should give values";
    }
}

} // namespace
