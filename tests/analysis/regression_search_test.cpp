// The regression analysis of one hypothesis: the fit against values computed with numpy and
// scipy (tests/analysis/regression_search_reference.py), participation codes, the offer to the store in
// split and merge mode, refused fits, the report screen and its keys through the headless front
// end, the report file against an expected file written from the format rules, and a whole
// search compared with a straightforward evaluation of every window variant.
#include "analysis/regression_search.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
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

namespace {

// From tests/analysis/regression_search_reference.py (numpy.linalg.lstsq, scipy.stats.t and f): ten
// proteins, 0..7 taking part, two factors.
const double REF_B[] = {1.8588235294117632, -0.63235294117646967, 1.6235294117647059};
const double REF_B1[] = {0.83328165711291446, -1.1925533436680507, 1.1362011815507453};
const double REF_B2[] = {2.8843654017106122, -0.072152538684888579, 2.1108576419786664};
const double REF_H[] = {4.6600100957039032, 2.9021390688973083, 8.5652626297465542};
const double REF_P[] = {0.99446795730540627, 0.96629335967869268, 0.99964258067236145};
const double REF_YY[] = {4.4735294117647051, 2.2176470588235295, 6.4558823529411775,
                         4.2000000000000028, 8.4382352941176517, 6.1823529411764744,
                         10.420588235294122, 11.411764705882359};
const double REF_F = 135.0185393258426, REF_SIG = 0.9999554398242847,
             REF_TAIL = 4.4560175715342728e-05;

constexpr int NSTR = 10;
constexpr int NCOLF = 13; // 12 residues and the line end

void expect_rel(double got, double want, double rel) {
    EXPECT_NEAR(got, want, rel * std::fabs(want)) << "want " << want;
}

// The data set of the reference script: alignment, names, activities, groups, two factors.
struct fixture {
    data_set ds; // the search takes it whole; the names below are its members
    std::vector<uchar>& ali = ds.text_ali;
    std::vector<uchar>& nams = ds.text_nams;
    std::vector<double> action = {4.1, 2.2, 6.9, 4.3, 8.8, 6.1, 9.6, 11.8, 4.4, 9.9};
    std::vector<double> mat = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 2.5, 0.0,  // K1
                               2.0, 1.0, 4.0, 3.0, 6.0, 5.0, 8.0, 9.0, 1.5, 0.0}; // K2
    std::vector<uchar> gap = {0, 0, 1, 0, 0, 0, 0, 0, 0, 2};
    std::vector<uchar>& nam_fun = ds.nam_fun;
    int markcl1[MAX_FRAGMENTS] = {2, 8, 1, 1, 1, 1, 1, 1};
    int markcl2[MAX_FRAGMENTS] = {5, 10, 1, 1, 1, 1, 1, 1};
    int ind_fr[MAX_FRAGMENTS] = {0, 1};
    int n_actfr = 2;
    factor_code v[2] = {code(0, 0, 0), code(1, 9, 1)};
    int k = 2;
    proper& ppt = ds.ppt;
    calc& clc = ds.clc;
    markbl& m = ds.m;
    seq_dat& sd = ds.sd;
    res_1& res = ds.res;
    std::string &path_res = ds.path_res, &path_prog = ds.path_prog;
    const int (&color_sn)[4] = ds.color_sn;

    fixture() {
        ds.v1.nstrf = NSTR;
        ds.v1.colf = NCOLF;
        nam_fun.assign(NAM_FUN_SIZE, 0);
        path_res = path_prog = "./";
        const char* rows[NSTR] = {"ACDEFGHIKLMN", "ACDEYGHIKLMN", "AC-EFGHIKLMW", "WCDEFGHIKLMN",
                                  "ACDEFGHVKLMN", "ACDEFGHIKRMN", "ACDQFGHIKLMN", "ACDEFGHIKLMS",
                                  "TCDEFGHIKLMN", "AXDEFGHIKLMN"};
        for (const char* r : rows) {
            ali.insert(ali.end(), r, r + 12);
            ali.push_back('\n');
        }
        ali.push_back(0);
        sd.colf = 8;
        nams.assign(NSTR * 8, 0);
        for (int p = 0; p < NSTR; ++p) {
            const std::string s = "PROT" + std::to_string(p);
            std::memcpy(nams.data() + p * 8, s.data(), s.size());
        }
        const int groups[NSTR] = {1, 1, 1, 1, 2, 2, 2, 2, 0, 1};
        for (int p = 0; p < NSTR; ++p)
            m.marklin[p] = groups[p];
        int fun_no_p[8];
        def_nam_fun(nam_fun.data(), fun_no_p);
        ppt.nsprt = 2;
        ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
        std::memcpy(ppt.nprt.data(), "Hydrophobicity", 14);
        std::memcpy(ppt.nprt.data() + SCALE_NAME_SIZE, "Volume", 6);
        ppt.vprt.assign(40, 1.0);
        clc.min_fr = 3;
        clc.max_fr = 6;
        clc.min_n_fact = 1;
        clc.max_n_fact = 2;
        clc.amount = 5;
        alloc_res1(res, clc);
        res.n_stat = 1;
    }
    int run(int flag_calc) {
        const window_variant h{mat.data(), gap.data(), markcl1, markcl2, v, k, ind_fr, n_actfr};
        return mult_reg(ds, h, action.data(), flag_calc, path_prog);
    }
};

} // namespace

TEST(mult_reg, con1_agrees_with_numpy_and_scipy) {
    fixture f;
    // The proteins taking part, compacted.
    std::vector<double> mat(16), act(8);
    for (int p = 0; p < 8; ++p) {
        act[p] = f.action[p];
        mat[p] = f.mat[p];
        mat[8 + p] = f.mat[NSTR + p];
    }
    double YY[8], B[3], B1[3], B2[3], H[3], P[3], F = 0, sig = 0, tail = 0;
    ASSERT_EQ(
        con1(mat.data(), act.data(), 0.95, 8, 2, reg_results{YY, B, B1, B2, H, P, &F, &sig, &tail}),
        0);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        expect_rel(B[j], REF_B[j], 1e-12);
        // The limits use the table's 2.571 for 5 degrees of freedom.
        expect_rel(B1[j], REF_B1[j], 1e-7);
        expect_rel(B2[j], REF_B2[j], 1e-7);
        expect_rel(H[j], REF_H[j], 1e-11);
        expect_rel(P[j], REF_P[j], 1e-12);
    }
    for (int p = 0; p < 8; ++p)
        expect_rel(YY[p], REF_YY[p], 1e-12);
    expect_rel(F, REF_F, 1e-11);
    expect_rel(sig, REF_SIG, 1e-14);
    expect_rel(tail, REF_TAIL, 1e-9);
}

TEST(mult_reg, participation_codes_follow_the_gap_setting) {
    struct Case {
        int flag_gaps;
        int group8, flag8, group9, flag9;
        int want8, want9;
    };
    const Case cases[] = {
        // "Gaps - ignore": a gap takes part; no group gives 3 unless unusable.
        {1, 0, 0, 1, 1, 3, 0},
        {1, 0, 1, 1, 2, 3, 2},
        {1, 0, 2, 2, 0, 2, 0},
        // "Gaps - exclude": a gap is left out everywhere, also without a group.
        {0, 0, 0, 1, 1, 3, 2},
        {0, 0, 1, 2, 0, 2, 0},
        {0, 0, 2, 1, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag_gaps << " " << c.flag8 << " " << c.flag9);
        fixture f;
        f.clc.flag_gaps = static_cast<uchar>(c.flag_gaps);
        f.m.marklin[8] = c.group8;
        f.m.marklin[9] = c.group9;
        f.gap[8] = static_cast<uchar>(c.flag8);
        f.gap[9] = static_cast<uchar>(c.flag9);
        EXPECT_EQ(f.run(1), 0);
        EXPECT_EQ(f.gap[8], c.want8);
        EXPECT_EQ(f.gap[9], c.want9);
        // Protein 2's gap decides by the setting too.
        EXPECT_EQ(f.gap[2], c.flag_gaps == 1 ? 0 : 2);
    }
}

TEST(mult_reg, search_mode_stores_F_significance_tail_and_split_windows) {
    fixture f;
    EXPECT_EQ(f.run(1), 0);
    ASSERT_EQ(f.res.r_numst, 1);
    expect_rel(f.res.st[0], REF_F, 1e-11);
    expect_rel(f.res.sign[0], REF_SIG, 1e-14);
    expect_rel(f.res.r_tail[0], REF_TAIL, 1e-9);
    EXPECT_EQ(f.res.r_numfr[0], 2);
    EXPECT_EQ(f.res.r_fr1[0], 2);
    EXPECT_EQ(f.res.r_fr2[0], 5);
    EXPECT_EQ(f.res.r_fr1[1], 8);
    EXPECT_EQ(f.res.r_fr2[1], 10);
    EXPECT_EQ(f.res.r_numfact[0], 2);
    EXPECT_EQ(f.res.r_fact[0], f.v[0]);
    EXPECT_EQ(f.res.r_fact[1], f.v[1]);
    EXPECT_EQ(f.res.r_fragm, 1);
}

TEST(mult_reg, merge_mode_stores_the_active_windows) {
    fixture f;
    f.clc.flag_fragm = 0;
    f.v[1] = code(0, 9, 1);
    f.ind_fr[0] = 1; // slots 1 and 3 are the active ones
    f.ind_fr[1] = 3;
    f.markcl1[3] = 11;
    f.markcl2[3] = 12;
    EXPECT_EQ(f.run(1), 0);
    ASSERT_EQ(f.res.r_numst, 1);
    EXPECT_EQ(f.res.r_numfr[0], 2);
    EXPECT_EQ(f.res.r_fr1[0], 8);
    EXPECT_EQ(f.res.r_fr2[0], 10);
    EXPECT_EQ(f.res.r_fr1[1], 11);
    EXPECT_EQ(f.res.r_fr2[1], 12);
    EXPECT_EQ(f.res.r_fragm, 0);
}

TEST(mult_reg, refused_fits_are_skipped_in_search_mode) {
    struct Case {
        const char* what;
        void (*change)(fixture&);
    };
    const Case cases[] = {
        {"one protein taking part",
         [](fixture& f) {
             for (int p = 1; p < NSTR; ++p)
                 f.gap[p] = 2;
         }},
        {"n = k + 1",
         [](fixture& f) {
             for (int p = 3; p < NSTR; ++p)
                 f.gap[p] = 2;
         }},
        {"exact fit",
         [](fixture& f) {
             for (int p = 0; p < NSTR; ++p)
                 f.action[p] = 1 + 2 * f.mat[p] - 0.5 * f.mat[NSTR + p];
         }},
        {"a constant factor",
         [](fixture& f) {
             for (int p = 0; p < NSTR; ++p)
                 f.mat[p] = 3.25;
         }},
        {"an affine copy (mean and sum of one window)",
         [](fixture& f) {
             for (int p = 0; p < NSTR; ++p)
                 f.mat[NSTR + p] = 4 * f.mat[p] + 0.1;
         }},
        {"a factor that explains nothing",
         [](fixture& f) {
             // Centred factor values -2..2 (by protein pairs) against activities symmetric in
             // them: covariance exactly 0, SSE = SST.
             f.k = 1;
             const double x[8] = {1, 2, 3, 4, 5, 1, 3, 5};
             const double y[8] = {2, 0, 1, 0, 2, 2, 1, 2};
             for (int p = 0; p < 8; ++p) {
                 f.mat[p] = x[p];
                 f.action[p] = y[p];
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture f;
        c.change(f);
        EXPECT_EQ(f.run(1), 0);
        EXPECT_EQ(f.res.r_numst, 0);
    }
}

TEST(mult_reg, labels_take_property_and_function_names) {
    proper ppt;
    ppt.nsprt = 1;
    ppt.nprt.assign(SCALE_NAME_SIZE, 0);
    const char* name = "Hydrophobicity scale of Kyte and Doolittle\nsecond";
    std::memcpy(ppt.nprt.data(), name, std::strlen(name));
    std::vector<uchar> nam(NAM_FUN_SIZE);
    int fun_no_p[8];
    def_nam_fun(nam.data(), fun_no_p);
    std::string want =
        std::string("Hydrophobicity scale of K") + " :" + "Average for a fragment   ";
    want += std::string(61 - want.size(), ' ');
    EXPECT_EQ(mult_reg_label(code(0, 0, 0), nam.data(), ppt), want);
    want = "Empirical potential energy for ss";
    want += std::string(61 - want.size(), ' ');
    EXPECT_EQ(mult_reg_label(code(0, 18, PR_NONE), nam.data(), ppt), want);
}

namespace {

// The report screen's rows 4 to 18 are the last 15 lines of the expected report.
std::vector<std::string> expected_body() {
    const std::vector<std::string> all =
        lines_of(read_file(TESSARIN_TEST_DATA "/regression_search/REPORT.RES"));
    std::vector<std::string> body(all.end() - 15, all.end());
    for (std::string& s : body)
        s.resize(80, ' ');
    return body;
}

} // namespace

TEST(mult_reg, detail_mode_shows_the_report) {
    fixture f;
    start("Enter");
    EXPECT_EQ(f.run(0), 0);
    EXPECT_EQ(f.res.r_numst, 0); // detail mode stores nothing
    EXPECT_EQ(row_text(1), std::string(80, ' '));
    std::string k1 = " K1) 2-5:Hydrophobicity            :Average for a fragment";
    k1.resize(80, ' ');
    EXPECT_EQ(row_text(2), k1);
    EXPECT_EQ(row_text(3).substr(0, 36), " K2) 8-10:Volume                    ");
    const std::vector<std::string> body = expected_body();
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(row_text(4 + i), body[i]) << "row " << 4 + i;
    EXPECT_EQ(attr_at(2, 4), 0x0F);
    // The key-hint line.
    EXPECT_EQ(cells_text(2, 25, 7), "F1-Help");
    EXPECT_EQ(attr_at(2, 25), 0x74);
    EXPECT_EQ(attr_at(4, 25), 0x70);
    EXPECT_EQ(attr_at(1, 25), 0x7F);
    EXPECT_EQ(cells_text(11, 25, 8), "F2-Write");
    EXPECT_EQ(cells_text(21, 25, 11), "F5-Graphics");
    EXPECT_EQ(char_at(34, 25), 60);
    EXPECT_EQ(char_at(35, 25), 196);
    EXPECT_EQ(char_at(36, 25), 217);
    EXPECT_EQ(cells_text(37, 25, 9), "-Continue");
    EXPECT_EQ(cells_text(48, 25, 8), "Esc-Quit");
    EXPECT_EQ(cells_text(57, 25, 21), "F6-Theor-mesured act.");
    EXPECT_EQ(attr_at(48, 25), 0x74);
}

TEST(mult_reg, detail_mode_keys_leave_with_their_status) {
    {
        fixture f;
        start("F9 Esc");
        EXPECT_EQ(f.run(0), -1000);
    }
    {
        // A failed fit: "ERROR", F2, F5 and F6 do nothing, Enter continues with 1.
        fixture f;
        for (int p = 0; p < NSTR; ++p)
            f.mat[p] = 1;
        start("F2 F5 F6 Enter");
        EXPECT_EQ(f.run(0), 1);
        EXPECT_EQ(row_text(2).substr(0, 7), " ERROR ");
    }
    {
        fixture f;
        start("F1 Enter");
        EXPECT_EQ(f.run(0), 0);
        ASSERT_FALSE(headless_commands().empty());
        EXPECT_NE(headless_commands().back().find("945"), std::string::npos);
    }
}

TEST(mult_reg, graphs_come_back_to_the_report) {
    fixture f;
    start("F5 Esc F6 F3 Esc Enter");
    EXPECT_EQ(f.run(0), 0);
    const std::vector<std::string> body = expected_body();
    EXPECT_EQ(row_text(4), body[0]);
    EXPECT_EQ(cells_text(2, 25, 7), "F1-Help");
}

TEST(mult_reg, report_file_matches_the_expected_report_and_appends) {
    keep_cwd cwd;
    scratch dir;
    fixture f;
    f.path_res = dir.path();
    f.path_prog = dir.path();
    // F2, a new name on the chooser's command line, the message box, then the same again.
    start("F2 \"rep.txt\" Enter Enter F2 \"rep\" Enter Enter Enter");
    EXPECT_EQ(f.run(0), 0);
    EXPECT_EQ(f.path_res, dir.path() + "rep.RES");
    const std::string one = read_file(TESSARIN_TEST_DATA "/regression_search/REPORT.RES");
    const std::string got = read_file(dir.path() + "rep.RES");
    EXPECT_EQ(lines_of(got.substr(0, one.size())), lines_of(one));
    EXPECT_EQ(got, one + one);
    // The screen is the report again.
    EXPECT_EQ(row_text(4), expected_body()[0]);
}

TEST(mult_reg, gaps_excluded_leave_the_protein_out_of_table_and_fragments) {
    keep_cwd cwd;
    scratch dir;
    fixture f;
    f.clc.flag_gaps = 0;
    f.path_res = dir.path();
    start("F2 \"ex\" Enter Enter Enter");
    EXPECT_EQ(f.run(0), 0);
    const std::vector<std::string> lines = lines_of(read_file(dir.path() + "ex.RES"));
    // Protein 2 (the gap) is neither in the table nor among the fragments: eight rows each.
    int table = 0, pieces = 0;
    for (const std::string& l : lines) {
        if (l.find("PROT") != std::string::npos) ++table;
        if (l.size() == 18 && l[4] == '.' && l[5] == ' ') ++pieces;
    }
    EXPECT_EQ(table, 8);
    EXPECT_EQ(pieces, 8);
    for (const std::string& l : lines)
        EXPECT_EQ(l.find("PROT2"), std::string::npos);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Gaps - exclude."), lines.end());
}

// A whole search through the enumeration stores exactly what a straightforward loop over every
// window variant, computing each factor afresh and fitting it, stores.
TEST(mult_reg, search_equals_straightforward_evaluation) {
    start("");
    fixture f;
    // Activities that depend on the residues, 10 proteins all taking part.
    for (int p = 0; p < NSTR; ++p)
        f.m.marklin[p] = 1 + p % 2;
    f.ali = {};
    const char* rows[NSTR] = {"ACDEFGHIKLMN", "RCDEYGHIKLMN", "ACWEFGHIKLMW", "WCDEFGHIKLMN",
                              "ACDEFGHVKLMN", "ACDEFGHIKRMN", "ACDQFGHIKLMN", "ACDEFGLIKLMS",
                              "TCDEFGHIKLMN", "AKDEFGHIKLMN"};
    for (const char* r : rows) {
        f.ali.insert(f.ali.end(), r, r + 12);
        f.ali.push_back('\n');
    }
    f.ppt.vprt.resize(40);
    for (int i = 0; i < 40; ++i)
        f.ppt.vprt[i] = std::sin(1.3 * i) + 0.1 * i;
    for (int p = 0; p < NSTR; ++p)
        f.action[p] = 0.3 * p + std::cos(p);
    markbl& m = f.m;
    m.nmcol = 2;
    m.cmcolm[0] = m.cmcolm[1] = 1;
    m.markcol1[0] = 1, m.markcol2[0] = 6;
    m.markcol1[1] = 7, m.markcol2[1] = 12;
    calc& clc = f.clc;
    clc.min_fr = 2, clc.max_fr = 4;
    clc.min_n_fact = 1, clc.max_n_fact = 2;
    clc.amount = 100;
    alloc_res1(f.res, clc);
    const std::vector<factor_code> list = {code(0, 0, 0), code(1, 9, 1), code(1, 7, 0)};
    std::vector<double> prop_rel(442, 0.0);
    ASSERT_EQ(calc_var_fact(f.ds, f.action.data(), prop_rel.data(), list.data(), 3, 1, 1,
                            f.path_prog),
              0);


    res_1 want;
    alloc_res1(want, clc);
    // Every combination of one or two of the codes, every window of each fragment involved.
    const std::vector<std::vector<int>> combos = {{0}, {0, 1}, {0, 2}, {1}, {1, 2}, {2}};
    for (const auto& combo : combos) {
        factor_code v[2];
        for (std::size_t i = 0; i < combo.size(); ++i)
            v[i] = list[combo[i]];
        const int n = static_cast<int>(combo.size());
        int ind[MAX_FRAGMENTS];
        const int nfr = act_fragm(v, n, m, clc, ind);
        // Window placements of up to two fragments: lengths 2..4, offsets ascending.
        std::vector<std::pair<int, int>> w0, w1;
        for (int len = 2; len <= 4; ++len)
            for (int off = 0; off + len <= 6; ++off) {
                w0.push_back({m.markcol1[ind[0]] + off, m.markcol1[ind[0]] + off + len - 1});
                if (nfr > 1)
                    w1.push_back({m.markcol1[ind[1]] + off, m.markcol1[ind[1]] + off + len - 1});
            }
        if (nfr == 1) w1 = {{0, 0}};
        for (auto a : w0)
            for (auto b : w1) {
                int cl1[MAX_FRAGMENTS], cl2[MAX_FRAGMENTS];
                std::copy(m.markcol1, m.markcol1 + MAX_FRAGMENTS, cl1);
                std::copy(m.markcol2, m.markcol2 + MAX_FRAGMENTS, cl2);
                cl1[ind[0]] = a.first, cl2[ind[0]] = a.second;
                if (nfr > 1) cl1[ind[1]] = b.first, cl2[ind[1]] = b.second;
                std::vector<double> mat(2 * NSTR, 0.0);
                std::vector<uchar> gap(NSTR + 10, 0);
                for (int i = 0; i < n; ++i) {
                    std::vector<uchar> fl(NSTR + 10, 0);
                    calc_fact_val(v[i], {f.ali.data(), nullptr, NSTR, NCOLF, f.ppt, m, clc},
                                  {cl1, cl2, nfr, ind}, mat.data() + i * NSTR, fl.data());
                    for (int p = 0; p < NSTR; ++p)
                        gap[p] = std::max(gap[p], fl[p]);
                }
                // The plain fit offers to the store want, lent to the data set for the call.
                const window_variant h{mat.data(), gap.data(), cl1, cl2, v, n, ind, nfr};
                std::swap(f.res, want);
                mult_reg(f.ds, h, f.action.data(), 1, f.path_prog);
                std::swap(f.res, want);
            }
    }
    ASSERT_GT(want.r_numst, 20);
    ASSERT_EQ(f.res.r_numst, want.r_numst);
    for (int i = 0; i < want.r_numst; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.res.st[i], want.st[i]);
        EXPECT_EQ(f.res.sign[i], want.sign[i]);
        EXPECT_EQ(f.res.r_tail[i], want.r_tail[i]);
        EXPECT_EQ(f.res.r_numfr[i], want.r_numfr[i]);
        for (int j = 0; j < want.r_numfr[i]; ++j) {
            EXPECT_EQ(f.res.r_fr1[i * 8 + j], want.r_fr1[i * 8 + j]);
            EXPECT_EQ(f.res.r_fr2[i * 8 + j], want.r_fr2[i * 8 + j]);
        }
        for (int j = 0; j < want.r_numfact[i]; ++j)
            EXPECT_EQ(f.res.r_fact[i * 8 + j], want.r_fact[i * 8 + j]);
    }
}

// The aligned fragments of the report: the windows joined per protein in blocks of 60 columns,
// a window that would make the piece longer than a line left out.
TEST(mult_reg, report_fragments_come_in_blocks_of_sixty) {
    struct Case {
        int a1, a2, b1, b2;
        std::vector<int> block_widths;
    };
    const Case cases[] = {
        {1, 50, 31, 80, {60, 40}}, // 100 columns of a 100-column line: two blocks
        {1, 60, 31, 90, {60}},     // the second window would pass the line: left out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a2);
        keep_cwd cwd;
        scratch dir;
        constexpr int N = 6, COLF = 101;
        data_set ds;
        ds.v1.nstrf = N;
        ds.v1.colf = COLF;
        std::vector<uchar>& ali = ds.text_ali;
        for (int p = 0; p < N; ++p) {
            for (int col = 0; col < 100; ++col)
                ali.push_back(static_cast<uchar>(AMINO_ALPHABET[(p + col) % 20]));
            ali.push_back('\n');
        }
        std::vector<double> action = {1.0, 2.5, 2.0, 4.5, 4.0, 6.5};
        std::vector<double> mat = {1, 2, 3, 4, 5, 6, 2, 1, 4, 3, 6, 5};
        std::vector<uchar> gap(N, 0);
        ds.text_nams.assign(N * 4, 'n');
        ds.nam_fun.assign(NAM_FUN_SIZE, 0);
        int fun_no_p[8];
        def_nam_fun(ds.nam_fun.data(), fun_no_p);
        for (int p = 0; p < N; ++p)
            ds.m.marklin[p] = 1;
        ds.sd.colf = 4;
        int cl1[MAX_FRAGMENTS] = {c.a1, c.b1}, cl2[MAX_FRAGMENTS] = {c.a2, c.b2};
        int ind[MAX_FRAGMENTS] = {0, 1};
        factor_code v[2] = {code(0, 10, PR_NONE), code(1, 10, PR_NONE)};
        ds.path_res = ds.path_prog = dir.path();
        start("F2 \"blocks\" Enter Enter Enter");
        const window_variant h{mat.data(), gap.data(), cl1, cl2, v, 2, ind, 2};
        ASSERT_EQ(mult_reg(ds, h, action.data(), 0, ds.path_prog), 0);
        const std::vector<std::string> lines = lines_of(read_file(dir.path() + "blocks.RES"));
        auto at = std::find(lines.begin(), lines.end(), "   N Group  Aligment sequence:");
        ASSERT_NE(at, lines.end());
        ++at;
        for (std::size_t b = 0; b < c.block_widths.size(); ++b) {
            ASSERT_EQ(*at++, ""); // each block opens with an empty line
            for (int p = 0; p < N; ++p, ++at) {
                char prefix[16];
                std::snprintf(prefix, sizeof prefix, "%4d. %4d ", p + 1, 1);
                // The piece: the first window, then the second where it fits.
                std::string piece;
                const uchar* row = ali.data() + p * COLF;
                piece.append(reinterpret_cast<const char*>(row) + c.a1 - 1, c.a2 - c.a1 + 1);
                if ((c.a2 - c.a1 + 1) + (c.b2 - c.b1 + 1) <= COLF)
                    piece.append(reinterpret_cast<const char*>(row) + c.b1 - 1, c.b2 - c.b1 + 1);
                EXPECT_EQ(*at, prefix + piece.substr(60 * b, c.block_widths[b]));
            }
        }
        EXPECT_EQ(*at++, "");
        EXPECT_EQ(at->substr(0, 3), " Y="); // the equation follows the last block
    }
}

// A spatial-site factor lists the residues of its site under its label: with no structure loaded
// the site is the window's own columns.
TEST(mult_reg, site_factor_lists_its_residues) {
    fixture f;
    f.v[0] = code(0, 12, 0);
    start("Enter");
    EXPECT_EQ(f.run(0), 0);
    EXPECT_EQ(row_text(2).substr(0, 36), " K1) 2-5:Hydrophobicity            :");
    EXPECT_EQ(row_text(2).substr(36, 31), "Average for a spatial sit      "); // 25 characters
    std::string want = " Amino acids residues for spatial site: 2 3 4 5 ";
    want.resize(80, ' ');
    EXPECT_EQ(row_text(3), want);
    EXPECT_EQ(row_text(4).substr(0, 10), " K2) 8-10:");
}

namespace {

// From tests/analysis/regression_search_hivpr_reference.py (numpy least squares, scipy.stats.f): the
// search-mode figures of the real-data hypothesis below.
const double HIV_F = 11.089648703089409, HIV_SIG = 0.99997540527255357,
             HIV_TAIL = 2.4594727446466856e-05;

// The first 44 proteins of the example data set, with the hypothesis of the reference script:
// K1 the mean Kyte-Doolittle value over 82-86, K2 the Hopp-Woods sum over 46-49, K3 the largest
// Kyte-Doolittle value over 10-12; groups by lopinavir class, proteins 5, 17 and 30 without one.
struct hivpr_set {
    static constexpr int N = 44, COLF = 100;
    data_set ds; // the fit takes it whole; the names below are its members
    std::vector<uchar> &ali = ds.text_ali, &nams = ds.text_nams, gap = std::vector<uchar>(N, 0);
    std::vector<uchar>& nam_fun = ds.nam_fun;
    std::vector<double> action, mat = std::vector<double>(3 * N);
    int markcl1[MAX_FRAGMENTS] = {82, 46, 10, 1, 1, 1, 1, 1};
    int markcl2[MAX_FRAGMENTS] = {86, 49, 12, 1, 1, 1, 1, 1};
    int ind_fr[MAX_FRAGMENTS] = {0, 1, 2};
    factor_code v[3] = {code(0, 0, 0), code(1, 9, 1), code(2, 7, 0)};
    proper& ppt = ds.ppt;
    calc& clc = ds.clc;
    markbl& m = ds.m;
    seq_dat& sd = ds.sd;
    res_1& res = ds.res;
    std::string &path_res = ds.path_res, &path_prog = ds.path_prog;

    hivpr_set() {
        ds.v1.nstrf = N;
        ds.v1.colf = COLF;
        nam_fun.assign(NAM_FUN_SIZE, 0);
        path_res = path_prog = "./";
        const std::string ex = std::string(TESSARIN_SOURCE_DIR) + "/examples/";
        std::istringstream a(read_file(ex + "HIVPR.ALI")), act(read_file(ex + "HIVPR.ACT")),
            seq(read_file(ex + "HIVPR.SEQ")), sc(read_file(ex + "SCALES.PPT"));
        std::string line;
        std::getline(a, line); // the header
        for (int p = 0; p < N && std::getline(a, line); ++p) {
            ali.insert(ali.end(), line.begin(), line.end());
            ali.push_back('\n');
        }
        double val;
        for (int p = 0; p < N && act >> val; ++p)
            action.push_back(val);
        std::vector<std::string> desc;
        while (std::getline(seq, line) && static_cast<int>(desc.size()) < N)
            if (line.rfind("DE", 0) == 0) desc.push_back(line);
        ppt.nsprt = 2;
        ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
        for (int s = 0; s < 2; ++s) {
            std::getline(sc, line);
            std::memcpy(ppt.nprt.data() + s * SCALE_NAME_SIZE, line.data(), line.size());
            std::getline(sc, line); // the source
            for (int j = 0; j < 20 && sc >> val; ++j)
                ppt.vprt.push_back(val);
            std::getline(sc, line);
        }
        EXPECT_EQ(static_cast<int>(ali.size()), N * COLF);
        EXPECT_EQ(static_cast<int>(action.size()), N);
        EXPECT_EQ(static_cast<int>(desc.size()), N);
        EXPECT_EQ(ppt.vprt.size(), 40u);
        // Name records as the loader makes them: from the third character, 0-padded.
        sd.colf = static_cast<int>(desc[0].size()) + 1;
        nams.assign(static_cast<std::size_t>(N) * sd.colf, 0);
        for (int p = 0; p < N; ++p) {
            const std::string s = desc[p].substr(2, sd.colf);
            std::memcpy(nams.data() + p * sd.colf, s.data(), s.size());
            const char cls = desc[p][desc[p].find_first_not_of(' ', desc[p].find(' ', 3))];
            m.marklin[p] = cls == 'S' ? 1 : cls == 'I' ? 2 : 3;
        }
        m.marklin[5] = m.marklin[17] = m.marklin[30] = 0;
        // The factor values, by their definitions.
        const auto value = [&](int scale, char res_) {
            return ppt.vprt[scale * 20 + std::strchr(AMINO_ALPHABET, res_) - AMINO_ALPHABET];
        };
        for (int p = 0; p < N; ++p) {
            const uchar* row = ali.data() + p * COLF;
            double sum = 0, hw = 0, mx = -1e300;
            for (int c = 82; c <= 86; ++c)
                sum += value(0, static_cast<char>(row[c - 1]));
            for (int c = 46; c <= 49; ++c)
                hw += value(1, static_cast<char>(row[c - 1]));
            for (int c = 10; c <= 12; ++c)
                mx = std::max(mx, value(0, static_cast<char>(row[c - 1])));
            mat[p] = sum / 5;
            mat[N + p] = hw;
            mat[2 * N + p] = mx;
        }
        int fun_no_p[8];
        def_nam_fun(nam_fun.data(), fun_no_p);
        clc.min_fr = 3, clc.max_fr = 5;
        clc.min_n_fact = 1, clc.max_n_fact = 3;
        alloc_res1(res, clc);
        res.n_stat = 1;
    }
    int run(int flag_calc) {
        const window_variant h{mat.data(), gap.data(), markcl1, markcl2, v, 3, ind_fr, 3};
        return mult_reg(ds, h, action.data(), flag_calc, path_prog);
    }

};

} // namespace

// Every figure of the report screen and of the report file, on real data with 37 residual
// degrees of freedom (the critical value of the table's entry for 40), against the reference.
TEST(mult_reg, detail_report_on_example_proteins_matches_an_independent_fit) {
    {
        hivpr_set s;
        EXPECT_EQ(s.run(1), 0);
        ASSERT_EQ(s.res.r_numst, 1);
        expect_rel(s.res.st[0], HIV_F, 1e-11);
        expect_rel(s.res.sign[0], HIV_SIG, 1e-14);
        expect_rel(s.res.r_tail[0], HIV_TAIL, 1e-9);
    }
    {
        hivpr_set s;
        start("Enter");
        EXPECT_EQ(s.run(0), 0);
        const std::vector<std::string> want =
            lines_of(read_file(TESSARIN_TEST_DATA "/regression_search/HIVPR44.SCR"));
        ASSERT_EQ(want.size(), 24u);
        for (int r = 1; r <= 24; ++r)
            EXPECT_EQ(row_text(r), want[r - 1]) << "row " << r;
    }
    {
        keep_cwd cwd;
        scratch dir;
        hivpr_set s;
        s.path_res = s.path_prog = dir.path();
        start("F2 \"hiv\" Enter Enter Enter");
        EXPECT_EQ(s.run(0), 0);
        EXPECT_EQ(lines_of(read_file(dir.path() + "hiv.RES")),
                  lines_of(read_file(TESSARIN_TEST_DATA "/regression_search/HIVPR44.RES")));
    }
}

namespace {

// The cells of one CSV line (quoted cells with doubled quotes allowed).
std::vector<std::string> csv_cells(const std::string& line) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

} // namespace

TEST(mult_reg, f4_writes_the_protein_table_as_csv_with_the_reference_fit) {
    keep_cwd cwd;
    scratch dir;
    fixture f;
    f.path_res = dir.path();
    f.path_prog = dir.path();
    // F4, a name on the chooser's command line (it takes ".CSV"), the box, then Enter.
    start("F4 \"table.txt\" Enter Enter Enter");
    EXPECT_EQ(f.run(0), 0);
    EXPECT_EQ(row_text(4), expected_body()[0]); // back on the report
    const std::vector<std::string> lines = lines_of(read_file(dir.path() + "table.CSV"));
    // The header and the report's nine proteins: the eight of the fit and PROT8 (group 0, fitted
    // from numpy's coefficients).
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(csv_cells(lines[0]),
              (std::vector<std::string>{"number", "name", "group", "activity", "fitted",
                                        "residual", "2-5:Hydrophobicity,Average for a fragment",
                                        csv_cells(lines[0])[7]}));
    EXPECT_EQ(csv_cells(lines[0])[7].substr(0, 12), "8-10:Volume,");
    const int groups[9] = {1, 1, 1, 1, 2, 2, 2, 2, 0};
    const double yy[9] = {REF_YY[0], REF_YY[1], REF_YY[2], REF_YY[3], REF_YY[4], REF_YY[5],
                          REF_YY[6], REF_YY[7], REF_B[0] + REF_B[1] * 2.5 + REF_B[2] * 1.5};
    for (int p = 0; p < 9; ++p) {
        const std::vector<std::string> c = csv_cells(lines[std::size_t(p) + 1]);
        ASSERT_EQ(c.size(), 8u) << lines[std::size_t(p) + 1];
        EXPECT_EQ(c[0], std::to_string(p + 1));
        EXPECT_EQ(c[1], "PROT" + std::to_string(p));
        EXPECT_EQ(std::stoi(c[2]), groups[p]);
        // Full precision: the activity and factor values read back as the same doubles, the
        // fitted values agree with numpy's to rounding.
        EXPECT_EQ(std::stod(c[3]), f.action[std::size_t(p)]);
        expect_rel(std::stod(c[4]), yy[p], 1e-12);
        EXPECT_NEAR(std::stod(c[5]), f.action[std::size_t(p)] - yy[p], 1e-12);
        EXPECT_EQ(std::stod(c[6]), f.mat[std::size_t(p)]);
        EXPECT_EQ(std::stod(c[7]), f.mat[std::size_t(NSTR + p)]);
    }
}
