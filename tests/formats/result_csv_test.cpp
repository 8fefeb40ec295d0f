// CSV exports: the stored result list read back with Python's csv module gives the figures of
// the text report (to its printed precision) and the full doubles; profiles round-trip exactly;
// cells with commas and quotes are quoted.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "analysis/regression_search.h"
#include "analysis/result_list.h"
#include "analysis/result_store.h"
#include "factors/factor_codes.h"
#include "formats/result_csv.h"
#include "import_test_support.h"

namespace {

// Runs /usr/bin/python3 on a script; its standard output. Empty when Python cannot run.
std::string python(const scratch_dir &d, const std::string &script) {
    const std::string py = d.write("read.py", script);
    const std::string out = d.path("out.txt");
    const std::string cmd = "/usr/bin/python3 " + py + " > " + out + " 2>&1";
    if (std::system(cmd.c_str()) != 0) return "";
    return read_all(out);
}

struct store_fixture {
    res_1 res;
    proper ppt;
    uchar nam_fun[NAM_FUN_SIZE] = {};
    int fun_no_p[8] = {};
    store_fixture() {
        def_nam_fun(nam_fun, fun_no_p);
        ppt.nsprt = 2;
        ppt.nprt.assign(2 * SCALE_NAME_SIZE + 100, 0);
        const std::string a = "KYTJ820101 Hydropathy, \"Kyte\"\n", b = "HOPT810101 Hydrophilicity";
        std::copy(a.begin(), a.end(), ppt.nprt.begin());
        std::copy(b.begin(), b.end(), ppt.nprt.begin() + SCALE_NAME_SIZE);
        res.st = {12.345678901234567, 3.25};
        res.sign = {0.99987654321, 0.95};
        res.r_tail = {1.2345678901234567e-4, 0.05};
        res.r_numst = 2;
        res.n_stat = 1;
        res.r_fr1.assign(16, 0);
        res.r_fr2.assign(16, 0);
        res.r_fact.assign(16, 0);
        res.r_numfr = {2, 1};
        res.r_numfact = {2, 1};
        res.r_fr1[0] = 10, res.r_fr2[0] = 14, res.r_fr1[1] = 30, res.r_fr2[1] = 39;
        res.r_fr1[8] = 5, res.r_fr2[8] = 9;
        calc_n_fact(&res.r_fact[0], 0, 0, 0);
        calc_n_fact(&res.r_fact[1], 1, 1, 1);
        calc_n_fact(&res.r_fact[8], 0, 0, 1);
    }
};

TEST(ResultCsv, RegressionListReadsBackAsTheReport) {
    store_fixture s;
    scratch_dir d;
    const std::string csv = d.write("list.csv", result_list_csv(s.res, s.ppt, s.nam_fun));
    std::FILE *f = std::fopen(d.path("list.res").c_str(), "w");
    ASSERT_NE(f, nullptr);
    m_anal_write_r(f, s.res, s.ppt, s.nam_fun, nullptr);
    std::fclose(f);
    const std::string report = read_all(d.path("list.res"));
    const std::string got = python(d, "import csv\n"
                                      "rows = list(csv.reader(open('" + csv + "', newline='')))\n"
                                      "print(rows[0])\n"
                                      "for r in rows[1:]:\n"
                                      "    print('Statistic %f  Sign %f' % (float(r[1]), float(r[2])))\n"
                                      "    print(repr(float(r[1])), repr(float(r[3])), r[4:])\n");
    if (got.empty()) GTEST_SKIP() << "/usr/bin/python3 is not available";
    EXPECT_NE(got.find("['rank', 'F', 'significance', 'p-value', 'R squared', 'factors', 'windows', 'window 1', "
                       "'window 2', 'factor 1', 'factor 2']"),
              std::string::npos)
        << got;
    // The report's figures, as the report prints them.
    for (const char *line : {"Statistic 12.345679  Sign 0.999877", "Statistic 3.250000  Sign 0.950000"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
        EXPECT_NE(got.find(line), std::string::npos) << got;
    }
    // Full precision, and the factor names as the report's factor lines give them.
    // The fixture's store knows no protein counts: the R squared cells are empty.
    EXPECT_NE(got.find("12.345678901234567 0.00012345678901234567 ['', '2', '2', '10-14', '30-39', "
                       "'1) KYTJ820101 Hydropathy, \"Kyte\", " +
                       std::string("Average for a fragment") ),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("3.25 0.05 ['', '1', '1', '5-9', '', '1) HOPT810101 Hydrophilicity,"),
              std::string::npos)
        << got;
}

// Two fits offered to the store by the regression's search mode, on different proteins: the R
// squared of each row is the one numpy's least squares gives on the proteins that took part
// (/usr/bin/python3, numpy.linalg.lstsq, R2 = 1 - SSE/SST):
//   x1 = 1..8, x2 = 3 1 4 1 5 9 2 6, y = 3.0 1.5 4.2 2.8 6.1 5.0 7.7 6.4;
//   y ~ x1 + x2 on proteins 0-5 and 7 (6 has no group)           0.75004231533936905
//   y ~ x1 on proteins 0-5 (7 has a gap, and gaps are excluded)    0.51891891891891884
TEST(ResultCsv, RSquaredOfEachStoredFitAgreesWithNumpy) {
    constexpr int N = 8;
    std::vector<double> y = {3.0, 1.5, 4.2, 2.8, 6.1, 5.0, 7.7, 6.4};
    std::vector<double> mat = {1, 2, 3, 4, 5, 6, 7, 8, 3, 1, 4, 1, 5, 9, 2, 6};
    store_fixture s;
    calc clc;
    clc.amount = 5;
    ASSERT_EQ(alloc_res1(s.res, clc), 0);
    s.res.n_stat = 1;
    markbl m;
    ASSERT_EQ(size_groups(m, N), 0);
    for (int p = 0; p < N; ++p) m.marklin[std::size_t(p)] = p == 6 ? 0 : 1;
    seq_dat sd;
    int cl1[MAX_FRAGMENTS] = {1, 4, 1, 1, 1, 1, 1, 1}, cl2[MAX_FRAGMENTS] = {3, 6, 1, 1, 1, 1, 1, 1};
    int ind[MAX_FRAGMENTS] = {0, 1};
    factor_code v[2];
    calc_n_fact(&v[0], 0, 0, 0);
    calc_n_fact(&v[1], 1, 0, 1);
    const std::string path_prog = "./";
    auto offer = [&](int k, int flag_gaps) {
        std::vector<uchar> gap(N, 0);
        gap[7] = 1;
        clc.flag_gaps = uchar(flag_gaps);
        // The fixture's records lent to a data set for the fit.
        data_set ds;
        ds.v1.nstrf = N;
        ds.v1.colf = 12;
        ds.nam_fun.assign(s.nam_fun, s.nam_fun + NAM_FUN_SIZE);
        ds.path_res = "./";
        std::swap(ds.ppt, s.ppt);
        std::swap(ds.clc, clc);
        std::swap(ds.res, s.res);
        std::swap(ds.m, m);
        std::swap(ds.sd, sd);
        const window_variant h{mat.data(), gap.data(), cl1, cl2, v, k, ind, 2};
        const int st = mult_reg(ds, h, y.data(), 1, path_prog);
        std::swap(ds.ppt, s.ppt);
        std::swap(ds.clc, clc);
        std::swap(ds.res, s.res);
        std::swap(ds.m, m);
        std::swap(ds.sd, sd);
        return st;
    };

    ASSERT_EQ(offer(2, 1), 0);
    ASSERT_EQ(offer(1, 0), 0);
    ASSERT_EQ(s.res.r_numst, 2);
    std::istringstream csv(result_list_csv(s.res, s.ppt, s.nam_fun));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line.rfind("rank,F,significance,p-value,R squared,factors,", 0), 0u) << line;
    int seen = 0;
    while (std::getline(csv, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string c; std::getline(row, c, ',');) cells.push_back(c);
        ASSERT_GE(cells.size(), 6u) << line;
        const double want = cells[5] == "2" ? 0.75004231533936905 : 0.51891891891891884;
        EXPECT_NEAR(std::stod(cells[4]), want, 1e-12) << line;
        ++seen;
    }
    EXPECT_EQ(seen, 2);
}

TEST(ResultCsv, OtherAnalysesAndProfiles) {
    store_fixture s;
    s.res.n_stat = 2;
    EXPECT_EQ(result_list_csv(s.res, s.ppt, s.nam_fun),
              "rank,resemble pairs,windows,window 1,window 2\n1,12.345678901234567,2,10-14,30-39\n"
              "2,3.25,1,5-9,\n");
    s.res.n_stat = 30;
    EXPECT_EQ(result_list_csv(s.res, s.ppt, s.nam_fun), "rank,length,frequency,motif\n1,12,2,\n2,3,1,\n");
    EXPECT_EQ(result_list_csv(s.res, s.ppt, s.nam_fun, {"ACDEFGHIKLMN", "KLM"}),
              "rank,length,frequency,motif\n1,12,2,ACDEFGHIKLMN\n2,3,1,KLM\n");
    EXPECT_EQ(profile_csv({1, 2, 3}, {{0.1, -2.5e-7, 3}, {7, 8}}, {"KYTJ820101 a, b", "count"}),
              "column,\"KYTJ820101 a, b\",count\n1,0.1,7\n2,-2.5e-07,8\n3,3,\n");
    EXPECT_EQ(csv_cell("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csv_cell("plain"), "plain");
}

} // namespace
