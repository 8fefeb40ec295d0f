// The value matrix and the enumeration: the combination and window orders, split and merge
// pieces, the gap-flag combination, the size limits, and the analysis step's interrupt driven by
// typed-ahead keys through the headless front end.
#include "factors/enumeration.h"

#include "analysis/analysis_step.h"
#include "data/structure.h"
#include "factors/factor_codes.h"
#include "platform/headless.h"
#include "support/screen_assert.h"
#include "support/lent_data_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

static factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

// One scale: A = 1, C = 3, D = -2, every other residue 10 + its index (F = 14, G = 15, ...).
static proper scale() {
    proper p;
    p.nsprt = 1;
    p.vprt.resize(20);
    for (int i = 0; i < 20; ++i)
        p.vprt[i] = 10 + i;
    p.vprt[0] = 1;
    p.vprt[1] = 3;
    p.vprt[2] = -2;
    return p;
}

static void mark(markbl& m, int slot, int c1, int c2) {
    m.markcol1[slot] = c1;
    m.markcol2[slot] = c2;
    m.cmcolm[slot] = 1;
    if (m.nmcol < slot + 1) m.nmcol = slot + 1;
}

static std::vector<std::vector<int>> all_combinations(int n, int min_n, int max_n) {
    std::vector<std::vector<int>> out;
    comb_walk w;
    comb_start(w, n, min_n, max_n);
    while (comb_next(w))
        out.emplace_back(w.idx, w.idx + w.s);
    return out;
}

TEST(enumeration, combination_order) {
    using V = std::vector<std::vector<int>>;
    EXPECT_EQ(all_combinations(3, 1, 3), (V{{0}, {0, 1}, {0, 1, 2}, {0, 2}, {1}, {1, 2}, {2}}));
    EXPECT_EQ(all_combinations(3, 2, 2), (V{{0, 1}, {0, 2}, {1, 2}}));
    EXPECT_EQ(all_combinations(3, 1, 1), (V{{0}, {1}, {2}}));
    EXPECT_EQ(all_combinations(4, 3, 3), (V{{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}));
    EXPECT_EQ(all_combinations(0, 1, 3), V{});
    EXPECT_EQ(all_combinations(3, 3, 2), V{});
    EXPECT_EQ(all_combinations(10, 1, 8).size(), 1012u); // 2^10 - C(10,0) - C(10,9) - C(10,10)
    EXPECT_EQ(all_combinations(10, 9, 12).size(), 0u);   // at most 8 factors
}

struct window {
    int c1, c2;
    bool operator==(const window&) const = default;
};

// Every placement the walk gives, as the windows of the listed slots.
static std::vector<std::vector<window>> all_windows(const markbl& m, const calc& clc,
                                                    std::vector<int> ind_fr) {
    std::vector<std::vector<window>> out;
    int cl1[MAX_FRAGMENTS] = {}, cl2[MAX_FRAGMENTS] = {};
    win_walk w;
    if (!win_start(w, ind_fr.data(), static_cast<int>(ind_fr.size()), m, clc, cl1, cl2)) return out;
    do {
        std::vector<window> v;
        for (int f : ind_fr)
            v.push_back({cl1[f], cl2[f]});
        out.push_back(v);
    } while (win_next(w, cl1, cl2));
    return out;
}

TEST(enumeration, window_order_by_length_then_offset) {
    markbl m;
    mark(m, 0, 3, 7); // 5 columns
    calc clc;
    clc.min_fr = 2;
    clc.max_fr = 3;
    using W = std::vector<std::vector<window>>;
    EXPECT_EQ(all_windows(m, clc, {0}),
              (W{{{3, 4}}, {{4, 5}}, {{5, 6}}, {{6, 7}}, {{3, 5}}, {{4, 6}}, {{5, 7}}}));
    clc.min_fr = 7;
    clc.max_fr = 9; // longer than the fragment: the whole fragment is the one window
    EXPECT_EQ(all_windows(m, clc, {0}), (W{{{3, 7}}}));
    clc.min_fr = 4;
    clc.max_fr = 3; // no length at all
    EXPECT_EQ(all_windows(m, clc, {0}), W{});
    clc.min_fr = 0; // a shortest length below 1 means 1
    clc.max_fr = 1;
    EXPECT_EQ(all_windows(m, clc, {0}).size(), 5u);
    mark(m, 1, 9, 7); // reversed: its marks are the one window
    clc.min_fr = 1;
    clc.max_fr = 5;
    EXPECT_EQ(all_windows(m, clc, {1}), (W{{{9, 7}}}));
}

TEST(enumeration, first_fragment_outermost) {
    markbl m;
    mark(m, 0, 1, 5);   // 7 windows of length 2..3
    mark(m, 2, 10, 12); // 3 windows
    calc clc;
    clc.min_fr = 2;
    clc.max_fr = 3;
    auto v = all_windows(m, clc, {0, 2});
    ASSERT_EQ(v.size(), 21u);
    EXPECT_EQ(v[0], (std::vector<window>{{1, 2}, {10, 11}}));
    EXPECT_EQ(v[1], (std::vector<window>{{1, 2}, {11, 12}}));
    EXPECT_EQ(v[2], (std::vector<window>{{1, 2}, {10, 12}}));
    EXPECT_EQ(v[3], (std::vector<window>{{2, 3}, {10, 11}}));
    EXPECT_EQ(v[20], (std::vector<window>{{3, 5}, {10, 12}}));
}

TEST(enumeration, active_fragments) {
    markbl m;
    mark(m, 0, 1, 3);
    mark(m, 1, 5, 4); // reversed
    mark(m, 2, 6, 8);
    mark(m, 3, 9, 9);
    m.cmcolm[3] = 0;
    calc clc;
    int ind[MAX_FRAGMENTS];
    factor_code v[] = {code(2, 0, 0), code(0, 1, 0), code(2, 6, 0), code(9, 0, 0)};
    ASSERT_EQ(act_fragm(v, 4, m, clc, ind), 2); // split: distinct fragments, ascending
    EXPECT_EQ(ind[0], 0);
    EXPECT_EQ(ind[1], 2);
    clc.flag_fragm = 0; // merge: every marked, non-empty slot in slot order
    ASSERT_EQ(act_fragm(v, 1, m, clc, ind), 2);
    EXPECT_EQ(ind[0], 0);
    EXPECT_EQ(ind[1], 2);
}

// Three proteins of 8 columns.
static const char ALI[] = "ACDEFGHI"
                          "A-DEFGHI"
                          "AXDEFGHI";

struct frag_case {
    int fun;
    double v0, v1, v2;
};

TEST(enumeration, fragment_factor_values_split_mode) {
    const uchar* ali = reinterpret_cast<const uchar*>(ALI);
    proper p = scale();
    markbl m;
    calc clc;
    int cl1[MAX_FRAGMENTS] = {1}, cl2[MAX_FRAGMENTS] = {3};
    int ind[] = {0};
    // Window A C D / A - D / A X D.
    frag_case cases[] = {
        {0, 2.0 / 3, -0.5, -0.5}, {6, -2, -2, -2}, {7, 3, 1, 1}, {8, 5, 3, 3},
        {9, 2, -1, -1},           {3, 0, 0, 0}, // checked below: the period-2 moment of A C D, and
                                                // of A D
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fun);
        double out[3];
        uchar g[3] = {9, 9, 9};
        ASSERT_EQ(calc_fact_val(code(0, c.fun, 0), {ali, nullptr, 3, 8, p, m, clc},
                                {cl1, cl2, 1, ind}, out, g),
                  0);
        if (c.fun != 3) {
            EXPECT_DOUBLE_EQ(out[0], c.v0);
            EXPECT_DOUBLE_EQ(out[1], c.v1);
            EXPECT_DOUBLE_EQ(out[2], c.v2);
        } else {
            // |1 - 3 + (-2)| / 3 at phases 0, ~pi, ~2 pi; |1 - (-2)| / 2 for two residues.
            EXPECT_NEAR(out[0], 4.0 / 3, 1e-5);
            EXPECT_NEAR(out[1], 1.5, 1e-5);
        }
        EXPECT_EQ(g[0], 0);
        EXPECT_EQ(g[1], 1);
        EXPECT_EQ(g[2], 2);
    }
    // A window reaching past the row reads only the row's columns: G H I... here 7..8 = H I.
    cl1[0] = 7;
    cl2[0] = 12;
    double out[3];
    uchar g[3];
    calc_fact_val(code(0, 9, 0), {ali, nullptr, 3, 8, p, m, clc}, {cl1, cl2, 1, ind}, out, g);
    EXPECT_DOUBLE_EQ(out[0], 16 + 17); // H = 10 + 6, I = 10 + 7
}

TEST(enumeration, fragment_factor_values_merge_mode) {
    const uchar* ali = reinterpret_cast<const uchar*>(ALI);
    proper p = scale();
    markbl m;
    calc clc;
    clc.flag_fragm = 0;
    int cl1[MAX_FRAGMENTS] = {1, 5}, cl2[MAX_FRAGMENTS] = {2, 6};
    int ind[] = {0, 1};
    double out[3];
    uchar g[3];
    // A C + F G: (1 + 3 + 14 + 15) / 4; the second protein has a gap in the first window.
    ASSERT_EQ(
        calc_fact_val(code(0, 0, 0), {ali, nullptr, 3, 8, p, m, clc}, {cl1, cl2, 2, ind}, out, g),
        0);
    EXPECT_DOUBLE_EQ(out[0], 33.0 / 4);
    EXPECT_DOUBLE_EQ(out[1], 30.0 / 3);
    EXPECT_EQ(g[0], 0);
    EXPECT_EQ(g[1], 1);
    // Windows of 6 and 6 columns in rows of 8: the second one would pass the row length and is
    // left out, so the value is that of columns 1..6 alone.
    cl1[0] = 1, cl2[0] = 6, cl1[1] = 3, cl2[1] = 8;
    calc_fact_val(code(0, 9, 0), {ali, nullptr, 3, 8, p, m, clc}, {cl1, cl2, 2, ind}, out, g);
    EXPECT_DOUBLE_EQ(out[0], 1 + 3 - 2 + 13 + 14 + 15);
}

TEST(enumeration, matrix_blocks_and_combined_flags) {
    // Protein 0 has a foreign letter in fragment 1, protein 1 a gap in fragment 0.
    const char ali_s[] = "ACDXFG"
                         "A-DEFG";
    const uchar* ali = reinterpret_cast<const uchar*>(ali_s);
    proper p = scale();
    markbl m;
    calc clc;
    int cl1[MAX_FRAGMENTS] = {1, 4}, cl2[MAX_FRAGMENTS] = {2, 5};
    int ind[] = {0, 1};
    factor_code v[] = {code(0, 11, 0), code(0, 0, 0), code(1, 9, 0), code(0, 0, 7)};
    double mat[8];
    for (double& x : mat)
        x = 7.0;
    uchar g[2] = {5, 5};
    ASSERT_EQ(calc_mat_val(v, 4, {ali, nullptr, 2, 6, p, m, clc}, {cl1, cl2, 2, ind}, mat, g), 0);
    EXPECT_EQ(mat[0], 7.0); // function 11: its block is left as it was
    EXPECT_EQ(mat[1], 7.0);
    EXPECT_DOUBLE_EQ(mat[2], 2.0); // mean of A C
    EXPECT_DOUBLE_EQ(mat[3], 1.0); // mean of A
    EXPECT_DOUBLE_EQ(mat[4], 14);  // sum of X F: F only
    EXPECT_DOUBLE_EQ(mat[5], 13 + 14);
    EXPECT_EQ(mat[6], 0.0); // property 7 is not loaded: value 0, flag 2
    EXPECT_EQ(g[0], 2);
    EXPECT_EQ(g[1], 2);

    uchar g2[2] = {5, 5};
    ASSERT_EQ(calc_mat_val(v, 3, {ali, nullptr, 2, 6, p, m, clc}, {cl1, cl2, 2, ind}, mat, g2), 0);
    EXPECT_EQ(g2[0], 2); // the foreign letter of fragment 1
    EXPECT_EQ(g2[1], 1); // the gap of fragment 0
    uchar g3[2] = {5, 5};
    ASSERT_EQ(calc_mat_val(v, 1, {ali, nullptr, 2, 6, p, m, clc}, {cl1, cl2, 2, ind}, mat, g3), 0);
    EXPECT_EQ(g3[0], 0); // function 11 adds no gap flag
    EXPECT_EQ(g3[1], 0);
}

// Everything calc_var_fact passes through to the analysis step.
struct search {
    std::vector<uchar> ali;
    std::vector<double> action;
    std::vector<uchar> names;
    std::vector<uchar> nam_fun = std::vector<uchar>(NAM_FUN_SIZE, 0);
    std::vector<double> prop_rel = std::vector<double>(442, 1.0);
    int color_sn[4] = {0, 7, 15, 0};
    std::string path_res, path_prog;
    proper ppt = scale();
    markbl m;
    calc clc;
    res_1 res;
    seq_dat sd;
    int nstr, ncol;

    search(int nstr_, int ncol_) : nstr(nstr_), ncol(ncol_) {
        ali.resize(static_cast<std::size_t>(nstr) * ncol);
        for (std::size_t i = 0; i < ali.size(); ++i)
            ali[i] = static_cast<uchar>(AMINO_ALPHABET[(i * 7 + i / ncol) % 20]);
        action.assign(static_cast<std::size_t>(nstr), 1.0);
        names.assign(static_cast<std::size_t>(nstr) * 12, ' ');
    }
    // Swaps these records with those of a data set, either way.
    void trade(data_set& ds) {
        std::swap(ds.v1.nstrf, nstr);
        std::swap(ds.v1.colf, ncol);
        ds.text_ali.swap(ali);
        ds.text_nams.swap(names);
        ds.nam_fun.swap(nam_fun);
        std::swap(ds.color_sn, color_sn);
        ds.path_res.swap(path_res);
        std::swap(ds.ppt, ppt);
        std::swap(ds.m, m);
        std::swap(ds.clc, clc);
        std::swap(ds.res, res);
        std::swap(ds.sd, sd);
    }
    // call(ds) on a data set lent these records.
    template <typename Call>
    int lent(Call call) {
        return on_lent_data_set([this](data_set& ds) { trade(ds); }, call);
    }
    int run(const std::vector<factor_code>& list, int n_stat = 0) {
        return lent([&](data_set& ds) {
            return calc_var_fact(ds, action.data(), prop_rel.data(), list.data(),
                                 static_cast<unsigned>(list.size()), n_stat, 1, path_prog);
        });
    }
    int run_fr(const std::vector<factor_code>& v) {
        return lent([&](data_set& ds) {
            return calc_var_fr(ds, action.data(), prop_rel.data(), v.data(),
                               static_cast<int>(v.size()), 0, 1, path_prog);
        });
    }
};

class enumeration_search : public testing::Test {
  protected:
    void SetUp() override {
        headless_set_throw_on_out_of_keys(true);
        headless_start("");
    }
    void TearDown() override { headless_start(""); }
};

TEST_F(enumeration_search, counts_every_variant_of_every_combination) {
    search s(4, 20);
    mark(s.m, 0, 1, 5);   // 7 windows of length 2..3
    mark(s.m, 1, 10, 12); // 3 windows
    s.clc.min_fr = 2;
    s.clc.max_fr = 3;
    s.clc.min_n_fact = 1;
    s.clc.max_n_fact = 3;
    factor_code a = code(0, 0, 0), b = code(0, 9, 0), c = code(0, 6, 0), d = code(1, 0, 0);
    // Seven combinations of one fragment, seven windows each.
    EXPECT_EQ(s.run({a, b, c}), 0);
    EXPECT_EQ(var_fr_count(), 49u);
    // {a, d}: two active fragments, 7 x 3 windows.
    s.clc.min_n_fact = s.clc.max_n_fact = 2;
    EXPECT_EQ(s.run({a, d}), 0);
    EXPECT_EQ(var_fr_count(), 21u);
    // Merge mode: the fragment-1 code is not a candidate ({a}, {a, b}, {b}), and every
    // combination runs over both marked fragments joined (21 placements).
    s.clc.flag_fragm = 0;
    s.clc.min_n_fact = 1;
    EXPECT_EQ(s.run({a, d, b}), 0);
    EXPECT_EQ(var_fr_count(), 63u);
    EXPECT_EQ(s.run({}), 0);
    EXPECT_EQ(var_fr_count(), 0u);
}

TEST_F(enumeration_search, size_limits) {
    search s(400, 10);
    mark(s.m, 0, 2, 2);
    s.clc.min_fr = s.clc.max_fr = 1;
    // No fixed cap on the value matrix: 400 proteins x 10 factors (64000 bytes of values) run.
    std::vector<factor_code> ten(10, code(0, 0, 0));
    EXPECT_EQ(s.run_fr(ten), 0);
    EXPECT_EQ(search_size_refusal(), "");
    // Its size: two blocks of doubles, the kept flags of at most 8 factors, two rows of flags of
    // nstr + 10.
    EXPECT_EQ(factor_matrix_bytes(10, 400), 16u * 10 * 400 + 8 * 400 + 2 * 410);
    EXPECT_EQ(factor_matrix_bytes(1, 3751), 16u * 3751 + 3751 + 2 * 3761);
    // Past the limit the walk ends with -2 before it computes anything, and says so.
    factor_matrix_set_limit(factor_matrix_bytes(10, 400) - 1);
    EXPECT_EQ(s.run_fr(ten), -2);
    EXPECT_EQ(search_size_refusal(),
              "The factor values of 10 factors x 400 proteins need 1 MB; at most 0 MB can be used.");
    factor_matrix_set_limit(factor_matrix_bytes(10, 400));
    EXPECT_EQ(s.run_fr(ten), 0);
    EXPECT_EQ(search_size_refusal(), "");
    factor_matrix_set_limit(0);
    EXPECT_EQ(s.run_fr({}), 0);
    // A list of more than 15000 codes is refused before anything is computed.
    search small(2, 4);
    mark(small.m, 0, 2, 2);
    small.clc.min_fr = small.clc.max_fr = 1;
    std::vector<factor_code> huge(15001, code(0, 11, 0));
    EXPECT_EQ(small.run(huge), -2);
    EXPECT_EQ(var_fr_count(), 0u);
    EXPECT_EQ(search_size_refusal(), "The factor list holds 15001 codes; a search takes at most 15000.");
    huge.pop_back();
    small.clc.min_n_fact = small.clc.max_n_fact = 1;
    EXPECT_EQ(small.run(huge), 0);
    EXPECT_EQ(var_fr_count(), 15000u);
}

TEST_F(enumeration_search, a_search_too_large_for_the_memory_names_its_size) {
    // 8 factors x 100000 proteins: 16 x 8 x 100000 + 8 x 100000 + 2 x 100010 = 13,800,020
    // bytes, 13.2 MB (of 1,048,576 bytes), shown rounded up; the limit of 12 MB is exact.
    search s(100000, 4);
    mark(s.m, 0, 2, 3);
    s.clc.min_fr = s.clc.max_fr = 1;
    s.clc.min_n_fact = s.clc.max_n_fact = 8;
    factor_matrix_set_limit(12u * 1048576);
    const std::vector<factor_code> eight(8, code(0, 0, 0));
    for (int n_stat : {0, N_STAT_REGRESSION}) {
        SCOPED_TRACE(n_stat);
        EXPECT_EQ(s.run(eight, n_stat), -2);
        EXPECT_EQ(search_size_refusal(), "The factor values of 8 factors x 100000 proteins need "
                                           "14 MB; at most 12 MB can be used.");
        EXPECT_EQ(var_fr_count(), 0u);
    }
    factor_matrix_set_limit(0);
    EXPECT_GE(factor_matrix_limit(), factor_matrix_bytes(8, 100000)); // this machine's memory
}

TEST_F(enumeration_search, interrupt_by_typed_ahead_esc) {
    struct {
        const char* script;
        int status;
        std::uint64_t variants;
    } cases[] = {
        {"~Esc Enter", STAT_INTERRUPTED, 0}, // YES is highlighted first: none evaluated
        {"~Esc Esc", 0, 7},                  // Esc in the box goes on
        {"~Esc M Enter", 0, 7},              // NO goes on
        {"~a", 0, 7},                        // any other key is dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        headless_start(c.script);
        search s(3, 10);
        mark(s.m, 0, 1, 5);
        s.clc.min_fr = 2;
        s.clc.max_fr = 3;
        EXPECT_EQ(s.run({code(0, 0, 0)}), c.status);
        EXPECT_EQ(var_fr_count(), c.variants);
    }
}

TEST_F(enumeration_search, interrupt_question_box) {
    // The screen is written out while the box waits for its answer.
    std::string path = testing::TempDir() + "var_fr_interrupt_dump.txt";
    headless_start("~Esc dump:" + path + " Esc");
    search s(2, 6);
    mark(s.m, 0, 1, 2);
    s.clc.min_fr = s.clc.max_fr = 2;
    EXPECT_EQ(s.run({code(0, 0, 0)}), 0);
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_NE(text.str().find(" Interrupt ?"), std::string::npos);
    EXPECT_NE(text.str().find("  YES"), std::string::npos);
    EXPECT_NE(text.str().find("   NO"), std::string::npos);
    EXPECT_EQ(find_row(" Interrupt ?"), 0); // the screen under the box is back
    std::remove(path.c_str());
}

TEST(stat_, dispatch_without_keys_goes_on) {
    headless_set_throw_on_out_of_keys(true);
    headless_start("");
    search s(2, 6);
    double mat[4] = {};
    uchar g[2] = {};
    int cl1[MAX_FRAGMENTS] = {1}, cl2[MAX_FRAGMENTS] = {2}, ind[1] = {0};
    factor_code v[1] = {code(0, 0, 0)};
    for (int n_stat : {1, 2, 3, 4, 6, 50, 0, -7}) {
        const window_variant h{mat, g, cl1, cl2, v, 1, ind, 1};
        EXPECT_EQ(s.lent([&](data_set& ds) {
            return stat_(ds, h, s.action.data(), s.prop_rel.data(), n_stat, 1, s.path_prog);
        }),
                  0)
            << n_stat;

    }
}

TEST(enumeration, site_and_energy_factors_without_structure) {
    // With no structure loaded the site of a window is the window itself: the site functions
    // give the fragment functions' values, the dipole has no coordinates (0, flag 2) and the
    // energies have no term (0, flag 0).
    free_3d_str();
    const uchar* ali = reinterpret_cast<const uchar*>(ALI);
    proper p = scale();
    markbl m;
    calc clc;
    int cl1[MAX_FRAGMENTS] = {1}, cl2[MAX_FRAGMENTS] = {4};
    int ind[] = {0};
    struct {
        int site, frag;
    } pairs[] = {{12, 0}, {13, 6}, {14, 7}, {15, 8}, {16, 9}};
    for (const auto& pr : pairs) {
        SCOPED_TRACE(pr.site);
        double a[3], b[3];
        uchar ga[3], gb[3];
        ASSERT_EQ(calc_fact_val(code(0, pr.site, 0), {ali, nullptr, 3, 8, p, m, clc},
                                {cl1, cl2, 1, ind}, a, ga),
                  0);
        calc_fact_val(code(0, pr.frag, 0), {ali, nullptr, 3, 8, p, m, clc}, {cl1, cl2, 1, ind}, b,
                      gb);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(a[k], b[k]);
            EXPECT_EQ(ga[k], gb[k]);
        }
    }
    double v[3];
    uchar g[3];
    ASSERT_EQ(
        calc_fact_val(code(0, 17, 0), {ali, nullptr, 3, 8, p, m, clc}, {cl1, cl2, 1, ind}, v, g),
        0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(v[k], 0.0);
        EXPECT_EQ(g[k], 2);
    }
    for (int fun = 18; fun <= 22; ++fun) {
        SCOPED_TRACE(fun);
        double e[3] = {9, 9, 9};
        uchar ge[3] = {9, 9, 9};
        ASSERT_EQ(calc_fact_val(code(0, fun, 50), {ali, nullptr, 3, 8, p, m, clc},
                                {cl1, cl2, 1, ind}, e, ge),
                  0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(e[k], 0.0);
            EXPECT_EQ(ge[k], 0);
        }
    }
    // Function 23 computes nothing.
    double e[3] = {9, 9, 9};
    uchar ge[3] = {5, 5, 5};
    ASSERT_EQ(
        calc_fact_val(code(0, 23, 50), {ali, nullptr, 3, 8, p, m, clc}, {cl1, cl2, 1, ind}, e, ge),
        0);
    EXPECT_EQ(e[0], 9.0);
    EXPECT_EQ(ge[0], 5);
}
