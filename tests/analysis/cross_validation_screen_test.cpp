// Cross-validation of stored hypotheses: the factor values computed again from a stored
// hypothesis's windows and codes (split and merge mode), the figures against
// tests/analysis/cross_validation_reference.py (numpy refits, scikit-learn KFold), and the
// screen with its report section through the headless front end.
#include "analysis/cross_validation_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/result_store.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "support/screen_assert.h"
#include "analysis_test_support.h"
#include "support/lent_data_set.h"

namespace {

// The first 44 proteins of the example set, groups by lopinavir class (S 1, I 2, R 3), proteins
// 5, 17 and 30 without one; scales 1 (Kyte-Doolittle) and 2 (Hopp-Woods).
struct example44 {
    static constexpr int N = 44, COLF = 100;
    std::vector<uchar> ali;
    std::vector<double> action;
    proper ppt;
    calc clc;
    markbl m;
    res_1 res;
    example44() {
        const std::string ex = std::string(TESSARIN_SOURCE_DIR) + "/examples/";
        std::istringstream a(read_file(ex + "HIVPR.ALI")), act(read_file(ex + "HIVPR.ACT")),
            seq(read_file(ex + "HIVPR.SEQ")), sc(read_file(ex + "SCALES.PPT"));
        std::string line;
        std::getline(a, line);
        for (int p = 0; p < N && std::getline(a, line); ++p) {
            ali.insert(ali.end(), line.begin(), line.end());
            ali.push_back('\n');
        }
        double val;
        for (int p = 0; p < N && act >> val; ++p)
            action.push_back(val);
        int p = 0;
        while (p < N && std::getline(seq, line))
            if (line.rfind("DE", 0) == 0) {
                const char cls = line[line.find_first_not_of(' ', line.find(' ', 3))];
                m.marklin[p++] = cls == 'S' ? 1 : cls == 'I' ? 2 : 3;
            }
        m.marklin[5] = m.marklin[17] = m.marklin[30] = 0;
        ppt.nsprt = 2;
        ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
        for (int s = 0; s < 2; ++s) {
            std::getline(sc, line);
            std::getline(sc, line);
            for (int j = 0; j < 20 && sc >> val; ++j)
                ppt.vprt.push_back(val);
            std::getline(sc, line);
        }
        EXPECT_EQ(static_cast<int>(ali.size()), N * COLF);
        EXPECT_EQ(ppt.vprt.size(), 40u);
        clc.amount = 5;
        alloc_res1(res, clc);
    }
    // Stores one hypothesis: its statistic, windows and codes.
    void store(int n_stat, int fragm, double st, std::vector<std::pair<int, int>> win,
               std::vector<factor_code> codes) {
        res.n_stat = n_stat;
        res.r_fragm = static_cast<uchar>(fragm);
        const int h = res.r_numst++;
        res.st[h] = st;
        res.r_numfr[h] = static_cast<int>(win.size());
        res.r_numfact[h] = static_cast<int>(codes.size());
        for (std::size_t i = 0; i < win.size(); ++i) {
            res.r_fr1[h * 8 + i] = win[i].first;
            res.r_fr2[h * 8 + i] = win[i].second;
        }
        for (std::size_t i = 0; i < codes.size(); ++i)
            res.r_fact[h * 8 + i] = codes[i];
    }
    int check(int h, int folds, std::uint64_t seed, hyp_check& c) {
        return res_cross_validate(
            res, h, hypothesis_data{action.data(), ali.data(), nullptr, N, COLF, ppt, m, clc},
            folds, seed, c);
    }
};

// The regression hypothesis of the reference: mean KD over 82-86, HW sum over 46-49, largest
// KD over 10-12, in split mode.
void store_split(example44& e, int n_stat) {
    e.store(n_stat, 1, 11.089648703089409, {{82, 86}, {46, 49}, {10, 12}},
            {code(0, 0, 0), code(1, 9, 1), code(2, 7, 0)});
}

TEST(cross_validation_screen, stored_hypotheses_match_the_reference) {
    {
        example44 e;
        store_split(e, 1);
        // The same factors on other fragment slots give the same values.
        e.store(1, 1, 1.0, {{82, 86}, {46, 49}, {10, 12}},
                {code(2, 0, 0), code(0, 9, 1), code(1, 7, 0)});
        for (int h = 0; h < 2; ++h) {
            SCOPED_TRACE(h);
            hyp_check c;
            ASSERT_EQ(e.check(h, 5, 0, c), 0);
            ASSERT_EQ(c.status, 0);
            EXPECT_EQ(c.reg.n, 41);
            EXPECT_NEAR(c.reg.r2, 0.47345161627349597, 1e-12);
            EXPECT_NEAR(c.reg.press, 16.498042755643478, 1e-10);
            EXPECT_NEAR(c.reg.q2, 0.31177219050274363, 1e-11);
            EXPECT_NEAR(c.reg.q2_kfold, 0.1435147430294168, 1e-11);
        }
        hyp_check c;
        ASSERT_EQ(e.check(0, 5, 7, c), 0);
        EXPECT_NEAR(c.reg.q2_kfold, 0.35642341596608595, 1e-11);
        // More folds than proteins: the k-fold figures are left out.
        ASSERT_EQ(e.check(0, 50, 7, c), 0);
        EXPECT_EQ(c.reg.folds, 0);
        EXPECT_EQ(validation_line(e.res, 0, c).substr(54), "         -         -");
    }
    {
        // Merge mode: one factor over the two windows joined.
        example44 e;
        e.store(1, 0, 1.0, {{82, 86}, {46, 49}}, {code(0, 0, 0)});
        hyp_check c;
        ASSERT_EQ(e.check(0, 5, 0, c), 0);
        ASSERT_EQ(c.status, 0);
        EXPECT_NEAR(c.reg.press, 26.358005673539672, 1e-10);
        EXPECT_NEAR(c.reg.q2, -0.099543308021263099, 1e-11);
    }
    {
        example44 e;
        store_split(e, 50);
        hyp_check c;
        ASSERT_EQ(e.check(0, 5, 0, c), 0);
        ASSERT_EQ(c.status, 0);
        EXPECT_EQ(c.dis.correct, 27);
        EXPECT_EQ(c.dis.n, 41);
        EXPECT_NEAR(c.dis.chance, 0.37656157049375366, 1e-15);
        EXPECT_EQ(validation_line(e.res, 0, c), "   1   11.0896   41       27          65.9           37.7");
    }
}

TEST(cross_validation_screen, hypotheses_that_cannot_be_checked) {
    example44 e;
    // A factor constant over the proteins (the gap-free column 1 is 'P' in every protein).
    e.store(1, 1, 2.0, {{1, 1}}, {code(0, 0, 0)});
    hyp_check c;
    ASSERT_EQ(e.check(0, 5, 1, c), 0);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(validation_line(e.res, 0, c), "   1    2.0000    cannot be cross-validated");
    // Not a factor store, or no such entry.
    std::vector<double> mat;
    std::vector<uchar> part;
    EXPECT_EQ(res_hypothesis_values(
                  e.res, 1,
                  hypothesis_data{nullptr, e.ali.data(), nullptr, 44, 100, e.ppt, e.m, e.clc}, mat,
                  part),
              1);
    e.res.n_stat = 2;
    EXPECT_EQ(res_hypothesis_values(e.res, 0, hypothesis_data{nullptr, e.ali.data(), nullptr, 44, 100, e.ppt, e.m, e.clc}, mat, part),
              1);
}

TEST(cross_validation_screen, screen_shows_the_table_and_writes_its_report_section) {
    keep_cwd cwd;
    scratch dir;
    example44 e;
    store_split(e, 1);
    validation_setup() = validation_settings{};
    // F5 sets 4 folds, F2 writes the report, Esc leaves.
    start("F5 Backspace \"4\" Enter F2 \"cv\" Enter Enter Esc");
    const int st = on_lent_data_set(
        [&](data_set& ds) {
            ds.v1.nstrf = 44;
            ds.v1.colf = 100;
            ds.path_res = ds.path_prog = dir.path();
            std::swap(ds.res, e.res);
            ds.action.swap(e.action);
            ds.text_ali.swap(e.ali);
            std::swap(ds.ppt, e.ppt);
            std::swap(ds.m, e.m);
            std::swap(ds.clc, e.clc);
        },
        [](data_set& ds) { return res_validation_screen(ds); });
    EXPECT_EQ(st, 0);
    EXPECT_EQ(validation_setup().folds, 4);
    EXPECT_EQ(row_text(2).substr(0, 30), " Leave-one-out and 4-fold, see");
    EXPECT_EQ(row_text(3).substr(0, 40), "  No         F    N  R2_adj   Q2_LOO    ");
    // Formatted from the reference figures: F, n, R2_adj, Q2, PRESS and RMSEP.
    EXPECT_EQ(row_text(4).substr(0, 54), "   1    11.090   41   0.431    0.312    16.498   0.634");
    EXPECT_EQ(cells_text(21, 25, 8), "F5-Folds");
    const std::vector<std::string> rep = lines_of(read_file(dir.path() + "cv.RES"));
    ASSERT_EQ(rep.size(), 7u);
    EXPECT_EQ(rep[2], " Cross-validation of the stored hypotheses. ");
    EXPECT_EQ(rep[3], " Multiple regression analysis.");
    EXPECT_EQ(rep[4], " Leave-one-out and 4-fold, seed 1");
    EXPECT_EQ(rep[6].substr(0, 54), row_text(4).substr(0, 54));
    validation_setup() = validation_settings{};
}

} // namespace
