// End to end through the Analysis menu on the example data set (examples/HIVPR): 32 of its
// first 120 proteins are loaded in three groups that each form one run (susceptible, resistant,
// intermediate to lopinavir), two fragments are marked and two factors defined; then the keys
// do the rest, headless: "Structure-activity" / "Discriminant analysis" / " Automatic" keeps the
// hypotheses with the smallest Wilks lambda first; " Hand" shows a report per variant and Esc
// ends the run. The list is compared with a computation of every hypothesis made outside the
// program: tests/e2e/discr_search_reference.py (scipy.linalg.eigh on B v = l W v), whose table is
// copied below.
//
// A window that also covers a column where every loaded protein has the same residue gives an
// affine copy of the factor, hence the same Wilks lambda up to rounding: within such a tie class
// the order is not a property of the search, so the list is compared class by class, and the
// number kept (14) ends on a class boundary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/men_anal.h"
#include "data/ali_files.h"
#include "data/block2.h"
#include "data/prt_files.h"
#include "factors/fact_code.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "ui/snortali.h"

namespace fs = std::filesystem;

namespace {

const std::string EXAMPLES = std::string(TESSARIN_SOURCE_DIR) + "/examples/";
const int COLOR[6] = {0, 7, 15, 0, 8, 7};
const int COLOR_SN[4] = {0, 7, 15, 0};

struct ref_hyp {
    double lambda;
    std::vector<int> factors; // 0: fragment 1 with scale 1, 1: fragment 2 with scale 2
    std::vector<std::pair<int, int>> windows;
};

// tests/e2e/discr_search_reference.py: the 14 smallest Wilks lambdas of the 48 hypotheses.
const ref_hyp REF[] = {
    {0.4927493360949724, {0, 1}, {{82, 85}, {46, 48}}},
    {0.4927493360949724, {0, 1}, {{82, 85}, {46, 49}}},
    {0.49274933609497251, {0, 1}, {{82, 86}, {46, 48}}},
    {0.49274933609497262, {0, 1}, {{82, 86}, {46, 49}}},
    {0.50086240440403385, {0, 1}, {{82, 85}, {46, 50}}},
    {0.50086240440403407, {0, 1}, {{82, 86}, {46, 50}}},
    {0.50579963803188188, {0, 1}, {{82, 84}, {46, 48}}},
    {0.50579963803188188, {0, 1}, {{82, 84}, {46, 49}}},
    {0.51111933005424348, {0, 1}, {{82, 85}, {48, 50}}},
    {0.51111933005424359, {0, 1}, {{82, 86}, {48, 50}}},
    {0.51406909604866402, {0, 1}, {{82, 84}, {46, 50}}},
    {0.51812202936062812, {0, 1}, {{82, 85}, {47, 50}}},
    {0.51812202936062823, {0, 1}, {{82, 86}, {47, 50}}},
    {0.52591462473219663, {0, 1}, {{82, 84}, {48, 50}}},
};
constexpr int N_REF = sizeof REF / sizeof REF[0];

factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

factor_code ref_code(int f) {
    return f == 0 ? code(0, 0, 0) : code(1, 0, 1);
}

bool same_fit(const ref_hyp& a, const ref_hyp& b) {
    return std::fabs(a.lambda - b.lambda) <= 1e-9 * b.lambda;
}

struct scratch {
    fs::path dir;
    std::string old = fs::current_path().string();
    scratch() {
        std::string tmpl = (fs::temp_directory_path() / "tessarin-discr-e2e-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) dir = fs::canonical(p);
    }
    ~scratch() {
        std::error_code ec;
        fs::current_path(old, ec);
        fs::remove_all(dir, ec);
    }
};

struct discr_search : ::testing::Test {
    scratch d;
    redtxt1 v1;
    markbl m;
    proper ppt;
    seq_dat sd;
    calc clc;
    res_1 res;
    std::vector<uchar> nam_fun = std::vector<uchar>(NAM_FUN_SIZE, 0);
    std::vector<uchar> ali, names;
    std::vector<double> action, vect;
    std::vector<factor_code> fun_vect = {code(0, 0, 0), code(1, 0, 1)};
    unsigned num = 2;
    uchar flag = 1, flag_ali = 0, flag_act = 0, flag_nams = 0;
    int fun_no_p[8] = {};
    std::string path_ali = EXAMPLES + "HIVPR.ALI", path_ppt, path_res, path_rab, path_prog,
                path_3str;
    std::vector<uchar> motifs = std::vector<uchar>(MOTIFS_SIZE, 0);
    std::vector<int> num_motif = std::vector<int>(NUM_MOTIF_SIZE, 0);

    void SetUp() override {
        def_nam_fun(nam_fun.data(), fun_no_p);
        // S among proteins 1-40 as group 1, R among 41-80 as group 2, I among 81-120 as 3.
        std::ifstream seq(EXAMPLES + "HIVPR.SEQ");
        std::string line;
        int j = 0, loaded = 0;
        while (std::getline(seq, line) && j < MAX_PROTEINS) {
            if (line.rfind("DE", 0) != 0) continue;
            std::istringstream w(line.substr(2));
            std::string id, cls;
            w >> id >> cls;
            const char want = j < 40 ? 'S' : j < 80 ? 'R' : j < 120 ? 'I' : 0;
            m.marklin1[j] = cls.size() == 1 && cls[0] == want ? (j < 40 ? 1 : j < 80 ? 2 : 3) : 0;
            loaded += m.marklin1[j] != 0;
            ++j;
        }
        ASSERT_EQ(loaded, 32);
        ASSERT_EQ(
            load_ali_set(path_ali, v1, m, sd, action, ali, names, flag_ali, flag_act, flag_nams),
            0);
        ASSERT_EQ(v1.nstrf, 32);
        markbl scales;
        scales.marklin1[0] = scales.marklin1[1] = 1;
        ASSERT_EQ(readprtnv(scales, ppt, EXAMPLES + "SCALES.PPT"), 0);
        vect = action;
        m.markcol1[0] = 82, m.markcol2[0] = 86, m.cmcolm[0] = 1;
        m.markcol1[1] = 46, m.markcol2[1] = 50, m.cmcolm[1] = 1;
        m.nmcol = 2;
        clc.min_fr = 3;
        clc.max_fr = 5;
        clc.min_n_fact = 1;
        clc.max_n_fact = 2;
        clc.flag_fragm = 1;
        clc.amount = N_REF;
        ASSERT_EQ(alloc_res1(res, clc), 0);
        path_prog = path_res = d.dir.string() + "/";
    }

    int pulldown(const std::string& script) {
        headless_set_throw_on_out_of_keys(true);
        headless_start(script);
        snortali_reset();
        return men_analysis(v1, m, ppt, sd, clc, res, nam_fun.data(), ali.data(), action.data(),
                            names.data(), nullptr, 0, vect.data(), fun_vect, num, flag, fun_no_p,
                            path_ali, path_ppt, path_res, path_rab, path_prog, path_3str,
                            motifs.data(), num_motif.data(), COLOR, COLOR_SN);
    }

    ref_hyp stored(int k) const {
        ref_hyp h{res.st[k], {}, {}};
        for (int i = 0; i < res.r_numfact[k]; ++i)
            h.factors.push_back(res.r_fact[k * 8 + i] == ref_code(0)   ? 0
                                : res.r_fact[k * 8 + i] == ref_code(1) ? 1
                                                                       : -1);
        for (int i = 0; i < res.r_numfr[k]; ++i)
            h.windows.emplace_back(res.r_fr1[k * 8 + i], res.r_fr2[k * 8 + i]);
        return h;
    }
};

} // namespace

TEST_F(discr_search, automatic_keeps_the_smallest_wilks_lambda_first) {
    // Structure-activity, Discriminant analysis, " Automatic"; Esc leaves the menu.
    ASSERT_EQ(pulldown("Down Enter Down Enter Enter Esc"), 0);
    ASSERT_EQ(res.n_stat, 50);
    ASSERT_EQ(res.r_numst, N_REF);
    for (int k = 0; k < N_REF;) {
        int e = k;
        while (e < N_REF && same_fit(REF[e], REF[k]))
            ++e;
        std::multiset<std::string> want, got;
        for (int i = k; i < e; ++i) {
            const ref_hyp s = stored(i);
            EXPECT_NEAR(s.lambda, REF[i].lambda, 1e-9) << "entry " << i;
            EXPECT_EQ(res.sign[i], 0.0) << "entry " << i;
            if (i > 0) {
                EXPECT_LE(res.st[i - 1], res.st[i]) << "entry " << i;
            }
            want.insert(::testing::PrintToString(REF[i].factors) +
                        ::testing::PrintToString(REF[i].windows));
            got.insert(::testing::PrintToString(s.factors) + ::testing::PrintToString(s.windows));
        }
        EXPECT_EQ(got, want) << "tie class from entry " << k;
        k = e;
    }
}

// The text screen written out by a dump item of the script.
std::vector<std::string> screen_rows(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        rows.push_back(line);
    return rows;
}

bool has_row(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& r : rows)
        if (r.compare(0, text.size(), text) == 0) return true;
    return false;
}

TEST_F(discr_search, hand_shows_a_report_per_variant_and_esc_ends_the_run) {
    // " Hand": each variant's report waits for a key. A dump item runs at the next poll of the
    // search, so the one after the first Enter shows the first variant (fragment 1 alone,
    // window 82-84) and the one after the second Enter the second (83-85); Esc on the third
    // ends the run with nothing stored, and Esc leaves the menu.
    const std::string v1 = (d.dir / "v1.txt").string(), v2 = (d.dir / "v2.txt").string();
    ASSERT_EQ(pulldown("Down Enter Down Enter Right Enter Enter dump:" + v1 + " Enter dump:" + v2 +
                       " Esc Esc"),
              0);
    EXPECT_EQ(res.r_numst, 0);
    // tests/e2e/discr_search_reference.py, one factor over three groups of 18, 9 and 5: for
    // 82-84 group means 1.662963, 0.922222, 1.546667, eigenvalue 0.8024804678, Wilks lambda
    // 0.5547910326, chi-square 29 x -ln(lambda) = 17.0857488649, df 2; for 83-85 lambda
    // 0.7735368957, chi-square 7.4466754034.
    const auto s1 = screen_rows(v1), s2 = screen_rows(v2);
    ASSERT_EQ(s1.size(), 25u);
    ASSERT_EQ(s2.size(), 25u);
    EXPECT_TRUE(has_row(s1, " 1.662963  0.922222  1.546667 "));
    EXPECT_TRUE(has_row(s1, "    1     0.802480     100.000000"));
    EXPECT_TRUE(
        has_row(s1, "      0          0.555      17.086          2.000      5.991     9.210"));
    EXPECT_TRUE(has_row(s1, " 1) 82-84:KYTJ820101"));
    EXPECT_TRUE(has_row(s2, " 1.822222  1.655556  1.833333 "));
    EXPECT_TRUE(
        has_row(s2, "      0          0.774       7.447          2.000      5.991     9.210"));
    EXPECT_TRUE(has_row(s2, " 1) 83-85:KYTJ820101"));
}
