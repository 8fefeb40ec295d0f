// The discriminant analysis: the computation against a canonical discriminant analysis of real
// two- and three-group data worked out with numpy/scipy (tests/analysis/discriminant_reference.py), a
// one-variable case worked by hand, the Wilks statistics and critical values, the perturbation
// of a degenerate within-group scatter and the refusal of a rank-deficient one, the groups
// gathered whatever the order of the proteins, the search-mode offer to the store, and the report screen, the report file
// and the graphs through the headless front end.
#include "analysis/discriminant.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/result_store.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "support/screen_assert.h"
#include "ui/keys.h"
#include "analysis_test_support.h"
#include "support/lent_data_set.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Data blocks

struct obs_set {
    std::vector<int> group;             // group number of each observation, in order
    std::vector<std::vector<double>> x; // values of each observation
};

// The runs of equal consecutive group numbers and the data block of the observations.
struct block {
    int g = 0, k = 0;
    std::vector<int> nk;
    std::vector<double> dat, vfunc;
    std::vector<int> nfun1;
};

block make_block(const obs_set& s) {
    block b;
    b.k = int(s.x.at(0).size());
    for (std::size_t o = 0; o < s.group.size(); ++o) {
        if (o == 0 || s.group[o] != s.group[o - 1]) b.nk.push_back(0);
        ++b.nk.back();
    }
    b.g = int(b.nk.size());
    std::size_t start = 0;
    for (int r = 0; r < b.g; ++r) {
        for (int i = 0; i < b.k; ++i)
            for (int j = 0; j < b.nk[r]; ++j)
                b.dat.push_back(s.x[start + j][i]);
        start += std::size_t(b.nk[r]);
    }
    b.vfunc.assign(b.dat.size(), 0.0);
    b.nfun1.assign(std::size_t(b.k), -1);
    return b;
}

struct run_out {
    int st;
    double lamb0;
    int np1;
};

run_out run_discr(block& b, std::FILE* prn = nullptr, int level = 0) {
    run_out r{0, 0.0, -1};
    r.st = discr(prn, discr_block{b.nk.data(), b.dat.data(), b.g, b.k}, b.vfunc.data(), &r.lamb0,
                 b.nfun1.data(), &r.np1, level);
    return r;
}

// The fixture of real data: "set group f1 f2 f3" per line, '#' starts a comment.
obs_set read_set(const std::string& name) {
    std::ifstream in(std::string(TESSARIN_TEST_DATA) + "/discriminant/hivpr_lpv.txt");
    EXPECT_TRUE(in.good());
    obs_set s;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream ls(line);
        std::string set;
        int g = 0;
        double a = 0, b = 0, c = 0;
        if (!(ls >> set >> g >> a >> b >> c) || set != name) continue;
        s.group.push_back(g);
        s.x.push_back({a, b, c});
    }
    return s;
}

// Rows first..rows-1 of column a (solver order) of a k-column matrix.
std::vector<double> column(const std::vector<double>& m, int rows, int k, int a, int first = 0) {
    std::vector<double> c;
    for (int r = first; r < rows; ++r)
        c.push_back(m[std::size_t(r) * k + a]);
    return c;
}

void expect_same_lines(const std::string& got, const std::string& want) {
    const auto g = lines_of(got), w = lines_of(want);
    for (std::size_t i = 0; i < std::max(g.size(), w.size()); ++i)
        EXPECT_EQ(i < g.size() ? g[i] : "<none>", i < w.size() ? w[i] : "<none>")
            << "line " << i + 1;
}

// What a report function prints to a file.
template <class F> std::string printed(F f) {
    std::FILE* t = std::tmpfile();
    f(t);
    std::fflush(t);
    std::rewind(t);
    std::string s;
    int ch;
    while ((ch = std::fgetc(t)) != EOF)
        s += char(ch);
    std::fclose(t);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Reference values of tests/analysis/discriminant_reference.py (numpy 1.24 / scipy 1.10:
// scipy.linalg.eigh(B, W), eigenvectors scaled to unit Euclidean length with a positive last
// component, raw coefficients x sqrt(n - g), chi-square -(n - 1 - (k + g) / 2) ln lambda,
// structure coefficients numpy.corrcoef of scores and values).

struct reference {
    int n, g;
    std::vector<double> lam, R, wilks, chi, df;
    std::vector<std::vector<double>> raw, std_, strc; // per significant function (sorted)
    std::vector<double> constant;                     // per significant function
    std::vector<std::vector<double>> means;           // per variable, per group
    std::vector<double> first_scores;                 // observation 0, per significant function
};

const reference TWO = {
    20,
    2,
    {0.4215961949669012, 0.0, 0.0},
    {0.5445781535909711, 0.0, 0.0},
    {0.7034346346314487, 1.0, 1.0},
    {5.804375300952015, 0.0, 0.0},
    {3, 0, 0},
    {{-2.26114424563, 3.582573766283, 0.22889279061}},
    {{-0.614626534186, 0.903459157344, 0.34649526908}},
    {{-0.599084214813, 0.812276375934, 0.253286537217}},
    {-26.760248938580045},
    {{0.498, 0.32}, {2.202, 2.438}, {84.44, 84.84}},
    {1.596491566858},
};

const reference THREE = {
    24,
    3,
    {0.23593115110185955, 0.06452999086714115, 0.0},
    {0.4369135402693494, 0.2462078247641161, 0.0},
    {0.7600598999284411, 0.9393817070249224, 1.0},
    {5.487160662244735, 1.2506675724046004, 0.0},
    {6, 2, 0},
    {{-0.560694321736, -4.541144550367, 0.252246011363},
     {-3.982119183389, 1.031503410029, 2.019585978458}},
    {{-0.178008621091, -1.162910527601, 0.168224055428},
     {-1.264238850608, 0.264150625789, 1.346871420274}},
    {{0.119355594244, -0.98560969381, 0.320907685569},
     {-0.622286856238, 0.168618892158, 0.61221448313}},
    {-10.472130368842631, -171.26334761952836},
    {{0.4775, 0.3675, 0.3825}, {2.2475, 2.255, 2.495}, {84.35, 84.6, 84.3}},
    {-3.060531503591, -1.70296892131},
};

void check_against(const char* set, const reference& ref) {
    SCOPED_TRACE(set);
    block b = make_block(read_set(set));
    ASSERT_EQ(b.k, 3);
    const run_out out = run_discr(b);
    ASSERT_EQ(out.st, 0);
    const discr_res& r = discr_last();
    EXPECT_EQ(r.n, ref.n);
    EXPECT_EQ(r.g, ref.g);
    EXPECT_EQ(r.perturbed, 0);
    const int nsig = int(ref.raw.size());
    EXPECT_EQ(out.np1, nsig);
    EXPECT_NEAR(out.lamb0, ref.wilks[0], 1e-9);
    for (int i = 0; i < 3; ++i)
        for (int gr = 0; gr < ref.g; ++gr)
            EXPECT_NEAR(r.xik[std::size_t(i) * r.g + gr], ref.means[i][gr], 1e-9);
    for (int d = 0; d < 3; ++d) {
        const int a = b.nfun1[d];
        EXPECT_EQ(a, r.nfun1[d]);
        EXPECT_NEAR(r.l[a], ref.lam[d], 1e-8) << "position " << d;
        EXPECT_NEAR(std::sqrt(r.l[a] / (1 + r.l[a])), ref.R[d], 1e-6) << "position " << d;
        EXPECT_NEAR(r.lamb[d], ref.wilks[d], 1e-8) << "position " << d;
        EXPECT_NEAR(r.chiq[d], ref.chi[d], 1e-7) << "position " << d;
        EXPECT_EQ(r.freed[d], ref.df[d]) << "position " << d;
    }
    for (int d = 0; d < nsig; ++d) {
        SCOPED_TRACE(d);
        const int a = b.nfun1[d];
        const auto raw = column(r.coef, 4, 3, a, 1);
        const auto sc = column(r.stdc, 3, 3, a);
        const auto st = column(r.strc, 3, 3, a);
        // Same sign convention as the reference: the last eigenvector component is positive.
        ASSERT_GT(raw[2], 0.0);
        for (int v = 0; v < 3; ++v) {
            EXPECT_NEAR(raw[v], ref.raw[d][v], 1e-7);
            EXPECT_NEAR(sc[v], ref.std_[d][v], 1e-7);
            EXPECT_NEAR(st[v], ref.strc[d][v], 1e-7);
        }
        // The constant adds up coefficient x grand mean (means near 85): the coefficients'
        // relative accuracy of about 1e-7 times that sum.
        EXPECT_NEAR(r.coef[a], ref.constant[d], 1e-7 * 300);
        EXPECT_NEAR(b.vfunc[std::size_t(a) * b.nk[0]], ref.first_scores[d], 1e-7);
    }
}

TEST(discr, two_groups_of_real_data_match_the_reference) {
    check_against("two", TWO);
    // Two groups and three factors: one function; df 3 gives 7.815 and 11.345.
    EXPECT_EQ(discr_crit95(discr_last().freed[0]), 7.815);
    EXPECT_EQ(discr_crit99(discr_last().freed[0]), 11.345);
}

TEST(discr, three_groups_of_real_data_match_the_reference) {
    check_against("three", THREE);
}

// ---------------------------------------------------------------------------------------------
// One variable, worked by hand: groups (1, 2, 3) and (4, 5, 6). Means 2 and 5, grand mean 3.5;
// W = 2 + 2 = 4, T = 17.5, B = 13.5, lambda = 3.375; coefficient sqrt(6 - 2) = 2, constant
// -2 x 3.5 = -7, scores 2x - 7; standardized 1 x sqrt(4) = 2; structure coefficient 1;
// Wilks 1 / 4.375 = 0.228571, chi-square (1 + 3/2 - 6) ln(1/4.375) = 5.165673, df 1.

obs_set one_variable() {
    return {{1, 1, 1, 2, 2, 2}, {{1}, {2}, {3}, {4}, {5}, {6}}};
}

TEST(discr, one_variable_worked_by_hand) {
    block b = make_block(one_variable());
    const run_out out = run_discr(b);
    ASSERT_EQ(out.st, 0);
    const discr_res& r = discr_last();
    EXPECT_DOUBLE_EQ(r.W[0], 4.0);
    EXPECT_DOUBLE_EQ(r.T[0], 17.5);
    EXPECT_DOUBLE_EQ(r.B[0], 13.5);
    EXPECT_DOUBLE_EQ(r.l[0], 3.375);
    EXPECT_DOUBLE_EQ(r.coef[1], 2.0);
    EXPECT_DOUBLE_EQ(r.coef[0], -7.0);
    EXPECT_DOUBLE_EQ(r.stdc[0], 2.0);
    EXPECT_NEAR(r.strc[0], 1.0, 1e-12);
    const double want_scores[] = {-5, -3, -1, 1, 3, 5};
    for (int o = 0; o < 6; ++o)
        EXPECT_DOUBLE_EQ(b.vfunc[o], want_scores[o]);
    EXPECT_EQ(out.np1, 1);
    EXPECT_NEAR(out.lamb0, 1 / 4.375, 1e-15);
    EXPECT_NEAR(r.chiq[0], 5.165672819333523, 1e-12);
    EXPECT_EQ(r.freed[0], 1.0);
}

const char* const ONE_VARIABLE_MEANS_AND_EIGEN =
    "\n _____Mean values______ "
    "\n Variables/Groups"
    "\n 2.000000  5.000000 "
    "\n Function  Eigen values  Ratio (%)  R (Canonical correlation %) R^2\n"
    "    1     3.375000     100.000000     87.831007     77.142857 \n";

// The rest of the one-variable report in the file (level 2), after the means and eigenvalues.
const char* const ONE_VARIABLE_FILE_REST =
    "\n_______Discriminant function coefficients _______\n"
    " N      0"
    "\n  -7.000000"
    "\n  2.000000"
    "\n_______Standardized coefficients _______"
    "\n  2.000000"
    "\n Struction coefficients (Pearson's correlation coefficients)"
    "\n  1.000000"
    "\n____________ Lamda-statistic Uilksa  ( critical values)_ \n"
    "   Function     Uilks       Chi-square       Freedom      95%     99%\n"
    "      1          0.229       5.166          1.000      3.841     6.635\n"
    "\n_________________________________________________ ";

TEST(discr, screen_report_layout) {
    block b = make_block(one_variable());
    const std::string got = printed([&](std::FILE* f) { run_discr(b, f, 1); });
    const std::string want =
        std::string(ONE_VARIABLE_MEANS_AND_EIGEN) +
        " Struction coefficients (Pearson's correlation coefficients)"
        "\n 1.000000"
        "\n\n____________ Lamda-statistic Uilksa  ( critical values)_ \n"
        "   Function     Uilks       Chi-square       Freedom      95%     99%\n"
        "      0          0.229       5.166          1.000      3.841     6.635\n";
    EXPECT_EQ(got, want);
}

TEST(discr, file_report_layout) {
    block b = make_block(one_variable());
    const std::string got = printed([&](std::FILE* f) { run_discr(b, f, 2); });
    const std::string want =
        std::string(ONE_VARIABLE_MEANS_AND_EIGEN) + ONE_VARIABLE_FILE_REST;
    EXPECT_EQ(got, want);
}

TEST(discr, file_report_lists_every_function_and_df_0_uses_the_last_entry) {
    block b = make_block(read_set("two"));
    const std::string got = printed([&](std::FILE* f) { run_discr(b, f, 2); });
    const auto lines = lines_of(got);
    // The screen table shows the one significant function; the Wilks table of the file lists
    // all three, the two with df 0 at 99999.0 for both critical values.
    int wilks_rows = 0, df0_rows = 0;
    for (const std::string& l : lines) {
        if (l.size() > 7 && l.compare(0, 6, "      ") == 0 && l[6] >= '0' && l[6] <= '9')
            ++wilks_rows;
        if (l.find("0.000     99999.000    99999.000") != std::string::npos) ++df0_rows;
    }
    EXPECT_EQ(wilks_rows, 3);
    EXPECT_EQ(df0_rows, 2);
    // Each column of the coefficient tables is labelled with its function's solver index.
    const std::string label = "      " + std::to_string(b.nfun1[0]);
    EXPECT_NE(got.find("\n N" + label + "\n"), std::string::npos) << got;
    EXPECT_NE(got.find("      " + std::to_string(b.nfun1[1] + 1) + "          1.000"),
              std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Wilks statistics and critical values

TEST(discr, lambuilk_orders_the_eigenvalues_and_forms_the_statistics) {
    // lambda (0.5, 2, 0), three groups of 3, 3, 4 (n = 10), k = 3: order 1, 0, 2;
    // Lambda_0 = 1 / (3 x 1.5 x 1), Lambda_1 = 1 / 1.5, Lambda_2 = 1; chi factor
    // 1 + (3 + 3) / 2 - 10 = -6; df (3)(2) = 6, (2)(1) = 2, (1)(0) = 0.
    const int nk[] = {3, 3, 4};
    const double l[] = {0.5, 2.0, 0.0};
    int nfun[3];
    double lamb[3], chiq[3], freed[3];
    ASSERT_EQ(lambuilk(3, 3, nk, nfun, l, lamb, chiq, freed), 0);
    EXPECT_EQ(nfun[0], 1);
    EXPECT_EQ(nfun[1], 0);
    EXPECT_EQ(nfun[2], 2);
    EXPECT_DOUBLE_EQ(lamb[0], 1.0 / 3.0 / 1.5);
    EXPECT_DOUBLE_EQ(lamb[1], 1.0 / 1.5);
    EXPECT_DOUBLE_EQ(lamb[2], 1.0);
    EXPECT_NEAR(chiq[0], 6 * std::log(4.5), 1e-12);
    EXPECT_NEAR(chiq[1], 6 * std::log(1.5), 1e-12);
    EXPECT_EQ(chiq[2], 0.0);
    EXPECT_EQ(freed[0], 6.0);
    EXPECT_EQ(freed[1], 2.0);
    EXPECT_EQ(freed[2], 0.0);

    // g + k odd: the factor uses real division, 1 + (2 + 3) / 2 - 10 = -6.5; a negative
    // product of the df becomes 0.
    const int nk2[] = {5, 5};
    const double l2[] = {1.0, 0.0, 0.0};
    ASSERT_EQ(lambuilk(3, 2, nk2, nfun, l2, lamb, chiq, freed), 0);
    EXPECT_NEAR(chiq[0], 6.5 * std::log(2.0), 1e-12);
    EXPECT_EQ(freed[0], 3.0);
    EXPECT_EQ(freed[1], 0.0);
    EXPECT_EQ(freed[2], 0.0); // (1)(2 - 2 - 1) = -1
}

TEST(discr, critical_values_by_degrees_of_freedom) {
    // Upper 5% and 1% points of chi-square (scipy.stats.chi2.ppf, to three decimals).
    struct Case {
        double df, c95, c99;
    };
    const Case cases[] = {
        {1, 3.841, 6.635},     {2, 5.991, 9.210},      {3, 7.815, 11.345},
        {2.7, 5.991, 9.210},   {10, 18.307, 23.209},   {30, 43.773, 50.892},
        {0, 99999.0, 99999.0}, {31, 99999.0, 99999.0}, {-1, 99999.0, 99999.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(discr_crit95(c.df), c.c95) << c.df;
        EXPECT_EQ(discr_crit99(c.df), c.c99) << c.df;
    }
}

// ---------------------------------------------------------------------------------------------
// Degenerate within-group scatter

TEST(discr, identical_observations_are_perturbed_and_the_analysis_proceeds) {
    // Five identical observations in runs of 2 and 3: W = 0, the block becomes 2.1 1.9 | 2.1
    // 1.9 2.1. Means 2 and 6.1/3, grand mean 2.02; W = 0.02 + 0.08/3 = 0.14/3,
    // B = 2 (0.02)^2 + 3 (0.04/3)^2 = 1/750, lambda = 1/35, Wilks 35/36, chi-square
    // (1 + 3/2 - 5) ln(35/36) = 0.0704271924167.
    block b = make_block({{1, 1, 2, 2, 2}, {{2}, {2}, {2}, {2}, {2}}});
    const run_out out = run_discr(b);
    ASSERT_EQ(out.st, 0);
    const discr_res& r = discr_last();
    EXPECT_EQ(r.perturbed, 1);
    const double want_block[] = {2.1, 1.9, 2.1, 1.9, 2.1};
    for (int e = 0; e < 5; ++e)
        EXPECT_DOUBLE_EQ(b.dat[e], want_block[e]);
    EXPECT_NEAR(r.W[0], 0.02 + 0.08 / 3, 1e-12);
    EXPECT_NEAR(r.l[0], 1.0 / 35, 1e-12);
    EXPECT_NEAR(out.lamb0, 35.0 / 36, 1e-12);
    EXPECT_NEAR(r.chiq[0], -2.5 * std::log(35.0 / 36), 1e-12);

    // Two factors, runs of 2 and 3: even and odd positions alternate so that W is of full
    // rank after the perturbation.
    block b2 = make_block({{1, 1, 2, 2, 2}, {{1, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 3}}});
    EXPECT_EQ(run_discr(b2).st, 0);
    EXPECT_EQ(discr_last().perturbed, 1);
    EXPECT_EQ(discr_last().np1, 1);
}

TEST(discr, degenerate_within_scatter_is_refused) {
    struct Case {
        const char* what;
        obs_set s;
        int st;
    };
    const Case cases[] = {
        // all 0: the perturbation changes nothing, one variable with W = 0
        {"zero variable", {{1, 1, 2, 2}, {{0}, {0}, {0}, {0}}}, DISCR_W_ZERO},
        // a factor constant over every observation, beside one with a large scatter: W sums
        // above 0.01 and the constant factor's scatter is rounding noise
        {"constant factor",
         {{1, 1, 1, 2, 2, 2},
          {{1.1, 0.7}, {2.9, 0.7}, {5.3, 0.7}, {4.2, 0.7}, {8.8, 0.7}, {6.1, 0.7}}},
         DISCR_W_RANK_DEFICIENT},
        // the same, where the group means of the constant factor are off by rounding (three
        // times 0.1 over 3 is 0.10000000000000002): its W is about 6e-34, not 0
        {"constant factor, rounding noise",
         {{1, 1, 1, 2, 2, 2},
          {{1.1, 0.1}, {2.9, 0.1}, {5.3, 0.1}, {4.2, 0.1}, {8.8, 0.1}, {6.1, 0.1}}},
         DISCR_W_RANK_DEFICIENT},
        // constant within each group, different between the groups
        {"separating constant",
         {{1, 1, 1, 2, 2, 2},
          {{1.1, 0.3}, {2.9, 0.3}, {5.3, 0.3}, {4.2, 0.9}, {8.8, 0.9}, {6.1, 0.9}}},
         DISCR_W_RANK_DEFICIENT},
        // identical observations in runs of 2 and 2: the perturbation moves both factors by
        // the same pattern of +-5%, so W stays of rank 1 (its sum is 0.16)
        {"perturbed, still singular",
         {{1, 1, 2, 2}, {{1, 3}, {1, 3}, {1, 3}, {1, 3}}},
         DISCR_W_RANK_DEFICIENT},
        // the second factor is twice the first
        {"collinear",
         {{1, 1, 1, 2, 2, 2},
          {{1.1, 2.2}, {2.9, 5.8}, {5.3, 10.6}, {4.2, 8.4}, {8.8, 17.6}, {6.1, 12.2}}},
         DISCR_W_RANK_DEFICIENT},
    };
    for (const Case& c : cases) {
        block b = make_block(c.s);
        EXPECT_EQ(run_discr(b).st, c.st) << c.what;
    }
    // The noise case really is noise, not an exact 0 that any test would catch.
    block b = make_block(cases[2].s);
    run_discr(b);
    EXPECT_GT(discr_last().W[3], 0.0);
    EXPECT_LT(discr_last().W[3], 1e-30);
}

// ---------------------------------------------------------------------------------------------
// One hypothesis through discr_anal

// A small data set: nstr proteins of 6 residues (rows of 7 bytes), names "P1".."Pn" in records
// of 8 bytes, one scale "Hydrophobicity", activity 0.5 x (p + 1).
struct dataset {
    int nstr = 0;
    int ncolf = 7;
    std::vector<double> mat_val, action;
    std::vector<uchar> flg_gap, text_ali, text_nams;
    std::vector<uchar> nam_fun;
    int fun_no_p[8];
    int markcl1[MAX_FRAGMENTS] = {2, 1, 1, 1, 1, 1, 1, 1};
    int markcl2[MAX_FRAGMENTS] = {4, 1, 1, 1, 1, 1, 1, 1};
    int ind_fr[MAX_FRAGMENTS] = {0};
    int n_actfr = 1;
    std::vector<factor_code> v_fact;
    proper ppt;
    calc clc;
    res_1 res;
    markbl m;
    seq_dat sd;
    std::string path_res, path_prog = "./";
    const int color_sn[4] = {0, 7, 15, 0};

    dataset(const std::vector<int>& groups, const std::vector<std::vector<double>>& values) {
        nstr = int(groups.size());
        const int k = int(values.at(0).size());
        mat_val.assign(std::size_t(k) * nstr, 0.0);
        for (int p = 0; p < nstr; ++p) {
            m.marklin[p] = groups[p];
            for (int i = 0; i < k; ++i)
                mat_val[std::size_t(i) * nstr + p] = values[p][i];
            action.push_back(0.5 * (p + 1));
            const std::string row =
                std::string("ACDEFG").substr(p % 6) + std::string("ACDEFG").substr(0, p % 6) + "\n";
            text_ali.insert(text_ali.end(), row.begin(), row.end());
            std::string name = "P" + std::to_string(p + 1);
            name.resize(8, '\0');
            text_nams.insert(text_nams.end(), name.begin(), name.end());
            v_fact.resize(std::size_t(k));
        }
        for (int i = 0; i < k; ++i)
            v_fact[i] = code(0, 0, 0);
        flg_gap.assign(std::size_t(nstr), 0);
        nam_fun.assign(NAM_FUN_SIZE, 0);
        def_nam_fun(nam_fun.data(), fun_no_p);
        ppt.nsprt = 1;
        ppt.nprt.assign(SCALE_NAME_SIZE, 0);
        std::memcpy(ppt.nprt.data(), "Hydrophobicity\nsecond line", 26);
        ppt.vprt.assign(20, 1.0);
        sd.colf = 8;
        sd.size = unsigned(8 * nstr);
        clc.amount = 5;
        alloc_res1(res, clc);
    }

    int run(int flag_calc) {
        const window_variant h{mat_val.data(), flg_gap.data(), markcl1, markcl2,
                               v_fact.data(),  int(v_fact.size()), ind_fr, n_actfr};
        return on_lent_data_set([this](data_set& ds) { trade(ds); },
                                [&](data_set& ds) {
                                    return discr_anal(ds, h, action.data(), flag_calc, path_prog);
                                });
    }
    // Swaps these records with those of a data set, either way.
    void trade(data_set& ds) {
        std::swap(ds.v1.nstrf, nstr);
        std::swap(ds.v1.colf, ncolf);
        ds.text_ali.swap(text_ali);
        ds.text_nams.swap(text_nams);
        ds.nam_fun.swap(nam_fun);
        ds.path_res.swap(path_res);
        std::swap(ds.ppt, ppt);
        std::swap(ds.clc, clc);
        std::swap(ds.res, res);
        std::swap(ds.m, m);
        std::swap(ds.sd, sd);
    }

};

// The one-variable case of the hand computation, with a seventh protein outside the groups.
dataset one_variable_set() {
    return dataset({1, 1, 1, 2, 2, 2, 0}, {{1}, {2}, {3}, {4}, {5}, {6}, {9}});
}

TEST(discr_anal, groups_are_group_numbers_and_codes_select_the_observations) {
    struct Case {
        const char* what;
        std::vector<int> groups;
        std::vector<uchar> gaps;
        uchar flag_gaps;
        int n, g;
    };
    const Case cases[] = {
        // groups 1, 2, 1 in that order: two groups, whatever the order
        {"1 2 1", {1, 1, 2, 2, 1, 1}, {0, 0, 0, 0, 0, 0}, 1, 6, 2},
        {"interleaved", {3, 1, 2, 1, 3, 2}, {0, 0, 0, 0, 0, 0}, 1, 6, 3},
        {"sorted", {1, 1, 1, 2, 2, 2}, {0, 0, 0, 0, 0, 0}, 1, 6, 2},
        // a protein outside the groups is left out and its neighbours join into one run
        {"group 0", {1, 1, 2, 0, 2, 2}, {0, 0, 0, 0, 0, 0}, 1, 5, 2},
        // gaps ignored take part; excluded, they are left out
        {"gaps ignored", {1, 1, 2, 2, 3, 3}, {1, 0, 0, 1, 0, 0}, 1, 6, 3},
        {"gaps excluded", {1, 1, 1, 2, 2, 2}, {1, 0, 0, 1, 0, 2}, 0, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dataset d(c.groups, {{1.0}, {2.5}, {2.0}, {4.0}, {3.5}, {6.0}});
        d.flg_gap = c.gaps;
        d.clc.flag_gaps = c.flag_gaps;
        ASSERT_EQ(d.run(1), 0);
        EXPECT_EQ(discr_last().n, c.n);
        EXPECT_EQ(discr_last().g, c.g);
        for (int p = 0; p < d.nstr; ++p)
            EXPECT_TRUE(d.flg_gap[p] == 0 || d.flg_gap[p] == 2);
    }
}

// The "three" set in the order of the alignment file (its "# line N" comments): the groups
// interleave as the proteins come.
obs_set read_set_in_file_order(const std::string& name) {
    std::ifstream in(std::string(TESSARIN_TEST_DATA) + "/discriminant/hivpr_lpv.txt");
    std::vector<std::pair<int, std::pair<int, std::vector<double>>>> rows;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t hash = line.find("# line ");
        if (hash == std::string::npos) continue;
        std::istringstream ls(line.substr(0, hash));
        std::string set;
        int g = 0;
        double a = 0, b = 0, c = 0;
        if (!(ls >> set >> g >> a >> b >> c) || set != name) continue;
        rows.push_back({std::stoi(line.substr(hash + 7)), {g, {a, b, c}}});
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    obs_set s;
    for (const auto& r : rows) {
        s.group.push_back(r.second.first);
        s.x.push_back(r.second.second);
    }
    return s;
}

// Everything discr_last holds, to compare two runs figure by figure.
void expect_same_results(const discr_res& a, const discr_res& b) {
    EXPECT_EQ(a.n, b.n);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.xik, b.xik);
    EXPECT_EQ(a.W, b.W);
    EXPECT_EQ(a.B, b.B);
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.coef, b.coef);
    EXPECT_EQ(a.stdc, b.stdc);
    EXPECT_EQ(a.strc, b.strc);
    EXPECT_EQ(a.nfun1, b.nfun1);
    EXPECT_EQ(a.lamb, b.lamb);
    EXPECT_EQ(a.chiq, b.chiq);
    EXPECT_EQ(a.freed, b.freed);
}

TEST(discr_anal, proteins_in_file_order_give_the_results_of_the_group_sorted_copy) {
    const obs_set sorted = read_set("three");
    const obs_set file = read_set_in_file_order("three");
    ASSERT_EQ(file.group.size(), 24u);
    ASSERT_NE(file.group, sorted.group); // the groups do interleave in the file

    dataset ds(sorted.group, sorted.x);
    ASSERT_EQ(ds.run(1), 0);
    const discr_res want = discr_last();
    dataset df(file.group, file.x);
    ASSERT_EQ(df.run(1), 0);
    const discr_res got = discr_last();
    expect_same_results(got, want);

    // Against the canonical discriminant analysis of scipy (THREE above).
    EXPECT_EQ(got.g, THREE.g);
    EXPECT_NEAR(got.lamb0, THREE.wilks[0], 1e-9);
    for (int d = 0; d < 3; ++d) {
        EXPECT_NEAR(got.l[got.nfun1[d]], THREE.lam[d], 1e-8);
        EXPECT_NEAR(got.chiq[d], THREE.chi[d], 1e-7);
        EXPECT_EQ(got.freed[d], THREE.df[d]);
    }
    for (int i = 0; i < 3; ++i)
        for (int gr = 0; gr < 3; ++gr)
            EXPECT_NEAR(got.xik[std::size_t(i) * 3 + gr], THREE.means[i][gr], 1e-9);
    // The store holds the same lambda; the proteins themselves stay in file order.
    ASSERT_EQ(df.res.r_numst, 1);
    EXPECT_EQ(df.res.st[0], want.lamb0);
    for (std::size_t p = 0; p < file.group.size(); ++p)
        EXPECT_EQ(df.m.marklin[p], file.group[p]);

    // The report screens are the same, cell for cell.
    auto screen_of = [](dataset& d) {
        start("Enter");
        EXPECT_EQ(d.run(0), 0);
        std::vector<std::string> rows;
        for (int r = 1; r <= 25; ++r)
            rows.push_back(row_text(r));
        return rows;
    };
    dataset ds2(sorted.group, sorted.x), df2(file.group, file.x);
    EXPECT_EQ(screen_of(df2), screen_of(ds2));
}

TEST(discr_anal, fewer_than_two_observations_are_skipped) {
    dataset d({1, 0, 0}, {{1.0}, {2.0}, {3.0}});
    EXPECT_EQ(d.run(1), 0);
    EXPECT_EQ(d.res.r_numst, 0);
}

TEST(discr_anal, search_offers_wilks_lambda_smallest_first) {
    // Three hypotheses of one factor over the same groups; the best separation has the
    // smallest Wilks lambda and comes first. A failed computation is not stored.
    dataset d({1, 1, 1, 2, 2, 2}, {{0}, {0}, {0}, {0}, {0}, {0}});
    const double hyps[][6] = {
        {1, 2, 3, 2, 3, 4},       // lambda 1 / (1 + 1.5 / 4)
        {1, 2, 3, 4, 5, 6},       // 1 / 4.375
        {0, 0, 0, 0, 0, 0},       // W = 0: status 31, skipped
        {1, 2, 3, 1.5, 2.5, 3.5}, // 1 / (1 + 0.375 / 4)
    };
    const int first[] = {2, 3, 4, 5};
    for (int h = 0; h < 4; ++h) {
        for (int p = 0; p < 6; ++p) {
            d.mat_val[p] = hyps[h][p];
            d.flg_gap[p] = 0;
        }
        d.markcl1[0] = first[h];
        d.markcl2[0] = first[h] + 1;
        ASSERT_EQ(d.run(1), 0);
    }
    ASSERT_EQ(d.res.r_numst, 3);
    EXPECT_NEAR(d.res.st[0], 1 / 4.375, 1e-12);
    EXPECT_NEAR(d.res.st[1], 1 / (1 + 1.5 / 4), 1e-12);
    EXPECT_NEAR(d.res.st[2], 1 / (1 + 0.375 / 4), 1e-12);
    EXPECT_EQ(d.res.sign[0], 0.0);
    // split mode: one window per factor, the window of its fragment
    EXPECT_EQ(d.res.r_numfr[0], 1);
    EXPECT_EQ(d.res.r_fr1[0], 3);
    EXPECT_EQ(d.res.r_fr2[0], 4);
    EXPECT_EQ(d.res.r_numfact[0], 1);
    EXPECT_EQ(d.res.r_fact[0], code(0, 0, 0));
}

TEST(discr_anal, merge_mode_stores_the_active_windows) {
    dataset d({1, 1, 1, 2, 2, 2}, {{1}, {2}, {3}, {4}, {5}, {6}});
    d.clc.flag_fragm = 0;
    d.n_actfr = 2;
    d.ind_fr[0] = 2;
    d.ind_fr[1] = 0;
    d.markcl1[2] = 5;
    d.markcl2[2] = 6;
    ASSERT_EQ(d.run(1), 0);
    ASSERT_EQ(d.res.r_numst, 1);
    EXPECT_EQ(d.res.r_numfr[0], 2);
    EXPECT_EQ(d.res.r_fr1[0], 5);
    EXPECT_EQ(d.res.r_fr2[0], 6);
    EXPECT_EQ(d.res.r_fr1[1], 2);
    EXPECT_EQ(d.res.r_fr2[1], 4);
}

// ---------------------------------------------------------------------------------------------
// Detail mode through the headless front end

TEST(discr_anal, detail_screen_shows_the_report_and_serves_its_keys) {
    dataset d = one_variable_set();
    start("F1 Enter");
    EXPECT_EQ(d.run(0), 0);
    EXPECT_EQ(row_text(2).substr(0, 24), " _____Mean values______ ");
    EXPECT_EQ(row_text(3).substr(0, 17), " Variables/Groups");
    EXPECT_EQ(row_text(4).substr(0, 20), " 2.000000  5.000000 ");
    EXPECT_NE(find_row("    1     3.375000     100.000000     87.831007     77.142857"), 0);
    const int w = find_row("   Function     Uilks       Chi-square");
    ASSERT_NE(w, 0);
    const std::string wilks =
        "      0          0.229       5.166          1.000      3.841     6.635";
    EXPECT_EQ(row_text(w + 1).substr(0, wilks.size()), wilks);
    EXPECT_EQ(row_text(w + 3).substr(0, 8), " 1) 2-4:");
    EXPECT_TRUE(attrs_are(1, 2, 80, 0x0F));
    EXPECT_EQ(cells_text(2, 25, 2), "F1");
    EXPECT_EQ(cells_text(4, 25, 5), "-Help");
    // F1 runs the help topic of the screen.
    bool help = false;
    for (const std::string& c : headless_commands())
        if (c.find("950") != std::string::npos) help = true;
    EXPECT_TRUE(help);

    start("x Esc");
    dataset e = one_variable_set();
    EXPECT_EQ(e.run(0), -1000);
}

TEST(discr_anal, a_spatial_site_factor_lists_its_residues) {
    // Function 12 (average over a spatial site): the residues of the site follow the factor's
    // line, the window's columns first (then any neighbours in a loaded structure).
    dataset d = one_variable_set();
    d.v_fact[0] = code(0, 12, 0);
    start("Enter");
    EXPECT_EQ(d.run(0), 0);
    const int row = find_row(" Amino acids residues for ball: ");
    ASSERT_NE(row, 0);
    EXPECT_EQ(row_text(row).substr(0, 38), " Amino acids residues for ball: 2 3 4 ");
    EXPECT_EQ(row_text(row - 1).substr(0, 8), " 1) 2-4:");
}

TEST(discr_anal, failed_detail_shows_the_status_and_ignores_f2_and_f5) {
    dataset d({1, 1, 2, 2}, {{0}, {0}, {0}, {0}});
    start("F2 F5 Enter");
    EXPECT_EQ(d.run(0), 1);
    EXPECT_NE(find_row(" ERROR  31"), 0);
    EXPECT_TRUE(headless_commands().empty());
}

// A scratch directory made current for the test, removed afterwards.
struct scratch_cwd {
    std::filesystem::path old, dir;
    scratch_cwd() {
        old = std::filesystem::current_path();
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "discr_test_XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::filesystem::current_path(dir);
    }
    ~scratch_cwd() {
        std::error_code ec;
        std::filesystem::current_path(old, ec);
        std::filesystem::remove_all(dir, ec);
    }
};

TEST(discr_anal, f2_appends_the_report_to_the_chosen_file) {
    scratch_cwd cwd;
    dataset d = one_variable_set();
    d.path_res = cwd.dir.string() + "/";
    start("F2 \"out.txt\" Enter Enter F2 \"out\" Enter Enter Enter");
    ASSERT_EQ(d.run(0), 0);
    EXPECT_EQ(d.path_res, cwd.dir.string() + "/out.RES");
    const std::string report =
        "\n\n Discr. analysis. \n"
        "\n Split fragments: "
        "\nGaps - ignore."
        "\n Min-max frame:          1-5"
        "\n Min-max number factors: 1-1\n"
        "\n 1) 2-4:Hydrophobicity,Average for a fragment\n"
        "\n   N Group Act    Value_factors  Value_Disc_function   Name sequence \n"
        "   1.   1   0.50   1.00  -5.00 P1      \n"
        "   2.   1   1.00   2.00  -3.00 P2      \n"
        "   3.   1   1.50   3.00  -1.00 P3      \n"
        "   4.   2   2.00   4.00   1.00 P4      \n"
        "   5.   2   2.50   5.00   3.00 P5      \n"
        "   6.   2   3.00   6.00   5.00 P6      \n"
        "\n   N Group  Aligment sequence:\n"
        "\n"
        "   1.    1 CDE\n"
        "   2.    1 DEF\n"
        "   3.    1 EFG\n"
        "   4.    2 FGA\n"
        "   5.    2 GAC\n"
        "   6.    2 ACD\n" +
        std::string(ONE_VARIABLE_MEANS_AND_EIGEN) + ONE_VARIABLE_FILE_REST;
    // Saved twice to the same name: both reports, one after the other.
    expect_same_lines(read_file(d.path_res), report + report);
}

// The aligned fragments of the file: one block per started 60 columns of the piece, as in the
// regression report. A piece of exactly 60 columns is one block, an empty piece none.
TEST(discr_anal, f2_writes_the_fragments_in_blocks_of_sixty) {
    struct Case {
        int c1, c2;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {1, 60, {60}},
        {5, 70, {60, 6}},
        {11, 70, {60}},
        {3, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c1);
        scratch_cwd cwd;
        dataset d = one_variable_set();
        // Lines of 70 residues and the line end.
        d.ncolf = 71;
        d.text_ali.clear();
        for (int p = 0; p < d.nstr; ++p) {
            for (int col = 0; col < 70; ++col)
                d.text_ali.push_back(uchar(AMINO_ALPHABET[(p + col) % 20]));
            d.text_ali.push_back('\n');
        }
        d.markcl1[0] = c.c1;
        d.markcl2[0] = c.c2;
        d.path_res = cwd.dir.string() + "/";
        start("F2 \"blocks\" Enter Enter Enter");
        ASSERT_EQ(d.run(0), 0);
        const auto lines = lines_of(read_file(cwd.dir.string() + "/blocks.RES"));
        auto at = std::find(lines.begin(), lines.end(), "   N Group  Aligment sequence:");
        ASSERT_NE(at, lines.end());
        ++at;
        for (std::size_t b = 0; b < c.widths.size(); ++b) {
            ASSERT_EQ(*at++, "") << "block " << b;
            for (int o = 0; o < 6; ++o, ++at) {
                char prefix[16];
                std::snprintf(prefix, sizeof prefix, "%4d. %4d ", o + 1, o < 3 ? 1 : 2);
                const char* row = reinterpret_cast<const char*>(d.text_ali.data()) + o * 71;
                const std::string piece(row + c.c1 - 1, std::size_t(c.c2 - c.c1 + 1));
                EXPECT_EQ(*at, prefix + piece.substr(60 * b, std::size_t(c.widths[b])));
            }
        }
        // The tables follow the last block.
        ASSERT_EQ(*at++, "");
        EXPECT_EQ(*at, " _____Mean values______ ");
    }
}

TEST(discr_anal, f5_draws_the_scores_and_comes_back_to_the_report) {
    dataset d = one_variable_set();
    d.path_prog = std::filesystem::current_path().string() + "/";
    start("F5 x Enter");
    EXPECT_EQ(d.run(0), 0);
    // The report screen is back after the graph.
    EXPECT_EQ(row_text(2).substr(0, 24), " _____Mean values______ ");
}

// ---------------------------------------------------------------------------------------------
// The search over the example data set: the first 40 proteins of examples/HIVPR (lopinavir
// classes S, I, R as groups 1, 2, 3, sorted by group as "Sort by groups" leaves them), two
// fragments, Kyte-Doolittle and Hopp-Woods averages, one or two factors per hypothesis.

struct example_search {
    data_set ds; // the search takes it whole; the names below are its members
    int &nstr = ds.v1.nstrf, &ncol = ds.v1.colf;
    std::vector<uchar> &ali = ds.text_ali, &names = ds.text_nams;
    std::vector<double> action;
    std::vector<uchar>& nam_fun = ds.nam_fun;
    int fun_no_p[8];
    std::vector<double> prop_rel = std::vector<double>(442, 1.0);
    std::string &path_res = ds.path_res, &path_prog = ds.path_prog;
    proper& ppt = ds.ppt;
    markbl& m = ds.m;
    calc& clc = ds.clc;
    res_1& res = ds.res;
    seq_dat& sd = ds.sd;
    std::vector<factor_code> list;

    example_search() {
        nam_fun.assign(NAM_FUN_SIZE, 0);
        path_prog = "./";
        const std::string ex = std::string(TESSARIN_SOURCE_DIR) + "/examples/";
        std::ifstream a(ex + "HIVPR.ALI"), q(ex + "HIVPR.SEQ"), c(ex + "HIVPR.ACT"),
            sc(ex + "SCALES.PPT");
        std::string line;
        std::getline(a, line); // header
        std::vector<std::string> rows, cls;
        std::vector<double> act;
        while (rows.size() < 40 && std::getline(a, line))
            rows.push_back(line);
        while (cls.size() < 40 && std::getline(q, line))
            if (line.rfind("DE ", 0) == 0) {
                std::istringstream ls(line.substr(3));
                std::string id, k;
                ls >> id >> k;
                cls.push_back(k);
            }
        double v = 0;
        while (act.size() < 40 && c >> v)
            act.push_back(v);
        EXPECT_EQ(rows.size(), 40u);
        EXPECT_EQ(cls.size(), 40u);
        EXPECT_EQ(act.size(), 40u);
        nstr = int(rows.size());
        ncol = int(rows[0].size()) + 1;
        for (const char* k : {"S", "I", "R"})
            for (int p = 0; p < nstr; ++p) {
                if (cls[p] != k) continue;
                const int grp = std::string("SIR").find(k[0]) + 1;
                m.marklin[int(action.size())] = grp;
                ali.insert(ali.end(), rows[p].begin(), rows[p].end());
                ali.push_back('\n');
                action.push_back(act[p]);
                std::string name = cls[p] + std::to_string(p + 1);
                name.resize(12, ' ');
                names.insert(names.end(), name.begin(), name.end());
            }
        // The first two scales (Kyte-Doolittle, Hopp-Woods): name line, source line, values.
        ppt.nsprt = 2;
        ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
        for (int s = 0; s < 2; ++s) {
            std::string name, src, v1, v2;
            std::getline(sc, name);
            std::getline(sc, src);
            std::getline(sc, v1);
            std::getline(sc, v2);
            std::memcpy(ppt.nprt.data() + s * SCALE_NAME_SIZE, name.data(),
                        std::min<std::size_t>(name.size(), SCALE_NAME_SIZE - 1));
            std::istringstream vs(v1 + " " + v2);
            double x;
            while (vs >> x)
                ppt.vprt.push_back(x);
        }
        EXPECT_EQ(ppt.vprt.size(), 40u);
        def_nam_fun(nam_fun.data(), fun_no_p);
        sd.colf = 12;
        sd.size = unsigned(12 * nstr);
        // Fragments 80-86 and 44-50; windows of 3 and 4 residues.
        m.nmcol = 2;
        m.markcol1[0] = 80, m.markcol2[0] = 86, m.cmcolm[0] = 1;
        m.markcol1[1] = 44, m.markcol2[1] = 50, m.cmcolm[1] = 1;
        clc.min_fr = 3;
        clc.max_fr = 4;
        clc.min_n_fact = 1;
        clc.max_n_fact = 2;
        clc.amount = 10;
        alloc_res1(res, clc);
        list = {code(0, 0, 0), code(1, 0, 0), code(0, 0, 1)};
    }

    int run(int flag_calc) {
        res.n_stat = 50;
        res.r_numst = 0;
        return calc_var_fact(ds, action.data(), prop_rel.data(), list.data(),
                             unsigned(list.size()), 50, flag_calc, path_prog);
    }

    // The mean of scale pr over columns c1..c2 of protein p.
    double mean(int p, int pr, int c1, int c2) const {
        double s = 0;
        for (int c = c1; c <= c2; ++c) {
            const char r = char(ali[std::size_t(p) * ncol + c - 1]);
            s += ppt.vprt[std::size_t(pr) * 20 + std::string(AMINO_ALPHABET).find(r)];
        }
        return s / (c2 - c1 + 1);
    }

    // Wilks lambda of every computable hypothesis, worked out here: every combination of the
    // list, every window of 3 or 4 columns in each fragment the combination uses.
    std::vector<double> all_lambdas() const {
        struct win {
            int c1, c2;
        };
        std::vector<win> wins[2];
        for (int f = 0; f < 2; ++f)
            for (int len = 3; len <= 4; ++len)
                for (int c = m.markcol1[f]; c + len - 1 <= m.markcol2[f]; ++c)
                    wins[f].push_back({c, c + len - 1});
        struct fac {
            int fr, pr;
        };
        const fac facs[] = {{0, 0}, {1, 0}, {0, 1}};
        const std::vector<std::vector<int>> combs = {{0}, {1}, {2}, {0, 1}, {0, 2}, {1, 2}};
        std::vector<double> out;
        for (const auto& cb : combs) {
            const bool two_fragments = cb.size() == 2 && facs[cb[0]].fr != facs[cb[1]].fr;
            const std::size_t n0 = wins[facs[cb[0]].fr].size();
            const std::size_t n1 = two_fragments ? wins[1].size() : 1;
            for (std::size_t a = 0; a < n0; ++a)
                for (std::size_t b = 0; b < n1; ++b) {
                    obs_set s;
                    for (int p = 0; p < nstr; ++p) {
                        s.group.push_back(m.marklin[p]);
                        std::vector<double> x;
                        for (int i : cb) {
                            const win w =
                                facs[i].fr == 0 ? wins[0][a] : wins[1][two_fragments ? b : a];
                            x.push_back(mean(p, facs[i].pr, w.c1, w.c2));
                        }
                        s.x.push_back(x);
                    }
                    block bl = make_block(s);
                    const run_out r = run_discr(bl);
                    if (r.st == 0) out.push_back(r.lamb0);
                }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST(discr_search, automatic_lists_the_smallest_wilks_lambda_first) {
    headless_set_throw_on_out_of_keys(true);
    headless_start("");
    example_search e;
    ASSERT_EQ(e.run(1), 0);
    const std::vector<double> want = e.all_lambdas();
    ASSERT_GE(want.size(), 10u);
    ASSERT_EQ(e.res.r_numst, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(e.res.st[i], want[i], 1e-12) << i;
        if (i > 0) {
            EXPECT_LE(e.res.st[i - 1], e.res.st[i]);
        }
    }
    EXPECT_LT(e.res.st[0], 1.0);
}

TEST(discr_search, hand_shows_a_report_for_each_variant_and_esc_ends_the_run) {
    example_search e;
    std::string script;
    for (int i = 0; i < 3; ++i)
        script += " Enter";
    start(script + " Esc");
    EXPECT_EQ(e.run(0), -1000);
    EXPECT_EQ(var_fr_count(), 4u);
    // The report on the screen is that of the fourth variant: the first factor over the fourth
    // window of three columns of fragment 80-86.
    EXPECT_NE(find_row(" _____Mean values______ "), 0);
    EXPECT_NE(find_row(" 1) 83-85:"), 0);
    EXPECT_EQ(e.res.r_numst, 0);
}

TEST(discr_anal, report_lists_proteins_in_their_own_order) {
    // Groups 2, 1, 2, 1, 1, 2 with one factor: the analysis gathers groups 2 and 1 but the
    // protein table of the report keeps the order of the proteins, each with its own score.
    // By hand: one variable, v = 1, raw coefficient sqrt(n - g) = 2, grand mean 21.5 / 6, so
    // the score is 2 (x - 43 / 12).
    scratch_cwd cwd;
    const double x[] = {4.0, 1.0, 6.0, 2.0, 3.5, 5.0};
    dataset d({2, 1, 2, 1, 1, 2}, {{x[0]}, {x[1]}, {x[2]}, {x[3]}, {x[4]}, {x[5]}});
    d.path_res = cwd.dir.string() + "/";
    start("F2 \"out\" Enter Enter Enter");
    ASSERT_EQ(d.run(0), 0);
    const std::string rep = read_file(cwd.dir.string() + "/out.RES");
    const std::size_t at = rep.find("Name sequence \n");
    ASSERT_NE(at, std::string::npos);
    std::istringstream table(rep.substr(at + 15));
    const int want_group[] = {2, 1, 2, 1, 1, 2};
    for (int q = 0; q < 6; ++q) {
        SCOPED_TRACE(q);
        std::string line;
        ASSERT_TRUE(std::getline(table, line));
        int row = 0, group = 0;
        double act = 0, value = 0, score = 0;
        char dot = 0;
        std::istringstream ls(line);
        ls >> row >> dot >> group >> act >> value >> score;
        EXPECT_EQ(row, q + 1);
        EXPECT_EQ(group, want_group[q]);
        EXPECT_NEAR(act, 0.5 * (q + 1), 1e-9);
        EXPECT_NEAR(value, x[q], 1e-9);
        EXPECT_NEAR(score, 2 * (x[q] - 43.0 / 12), 0.006);
        EXPECT_NE(line.find("P" + std::to_string(q + 1)), std::string::npos);
    }
    // The group means follow the groups as they first appear: group 2 (mean 5) first.
    EXPECT_NE(rep.find("\n 5.000000  2.166667 "), std::string::npos);
}

} // namespace
