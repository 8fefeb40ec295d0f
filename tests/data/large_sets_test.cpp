// Data sets far past the sizes of a PC: 5,000 proteins of 300 columns, made here, loaded in
// groups, sorted, saved and loaded again, searched for a motif that only proteins past the old
// 400 lines carry, and edited, saved and searched for a factor planted in them.
#include "data/protein_set_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_step.h"
#include "analysis/search_engine.h"
#include "data/protein_sorts.h"
#include "factors/enumeration.h"
#include "data/data_test_util.h"
#include "motifs/motif_search.h"
#include "support/copied_data_set.h"
#include "support/lent_data_set.h"

namespace {

constexpr int N = 5000, W = 300;

// Row p: a residue pattern that differs between rows, with the row number written in its first
// five columns as letters (A = 0 ... K = 9), so that every row can be traced.
std::string row_of(int p) {
    std::string r(W, 'G');
    for (int c = 5; c < W; ++c)
        r[c] = AMINO_ALPHABET[(p * 7 + c * 3) % 20];
    int v = p;
    for (int c = 4; c >= 0; --c, v /= 10)
        r[c] = AMINO_ALPHABET[v % 10];
    return r;
}

int number_in(const uchar* row) {
    int v = 0;
    for (int c = 0; c < 5; ++c)
        v = v * 10 + static_cast<int>(std::string(AMINO_ALPHABET).find(static_cast<char>(row[c])));
    return v;
}

struct large_set {
    scratch_dir d;
    std::string ali_path;
    large_set() {
        std::string ali = "Seq.file " + std::to_string(W) + "\n", seq, act;
        for (int p = 0; p < N; ++p) {
            ali += row_of(p) + "\n";
            seq += "DE prot" + std::to_string(p) + "\n//\n";
            act += std::to_string(p) + ".5\n";
        }
        ali_path = d.write("BIG.ALI", ali);
        d.write("BIG.SEQ", seq);
        d.write("BIG.ACT", act);
    }
};

struct loaded {
    markbl m;
    redtxt1 v1;
    seq_dat sd;
    std::vector<uchar> text, names;
    std::vector<double> vect;
    void load(const std::string& path, int groups) {
        ASSERT_EQ(size_groups(m, N), 0);
        for (int p = 0; p < N; ++p)
            m.marklin1[p] = 1 + p % groups;
        ASSERT_EQ(sizali(v1, m, path), 0);
        ASSERT_EQ(readali(v1, m, text, path), 0);
        const std::string base = path.substr(0, path.size() - 4);
        ASSERT_EQ(sizseq(m, sd, base + ".SEQ"), 0);
        ASSERT_EQ(read_seqn(m, sd, names, base + ".SEQ"), 0);
        uchar flag = 0;
        ASSERT_EQ(read_act_vect(m, vect, base + ".ACT", flag), 0);
    }
};

} // namespace

TEST(large_sets, load_sort_save_and_load_again) {
    large_set s;
    loaded a;
    a.load(s.ali_path, 8);
    ASSERT_EQ(a.v1.nstrf, N);
    ASSERT_EQ(a.v1.colf, W + 1);
    for (int p : {0, 399, 400, 4999}) {
        const uchar* row = a.text.data() + static_cast<std::size_t>(p) * (W + 1);
        EXPECT_EQ(std::string(row, row + W), row_of(p)) << p;
        EXPECT_EQ(a.m.marklin[p], 1 + p % 8) << p;
        EXPECT_EQ(a.vect[p], p + 0.5) << p;
        EXPECT_EQ(std::string(a.names.begin() + p * a.sd.colf,
                              a.names.begin() + p * a.sd.colf + 5 + std::to_string(p).size()),
                  " prot" + std::to_string(p));
    }

    // Sorting by groups, highest first, carries every protein along.
    std::vector<double> action(a.vect);
    action.resize(N + 5);
    std::vector<int> motifs(N + 1, 0);
    a.sd.flag_sort_de = 1;
    const int sorted = on_lent_data_set(
        [&](data_set& ds) {
            std::swap(ds.v1, a.v1);
            std::swap(ds.m, a.m);
            std::swap(ds.sd, a.sd);
            ds.text_ali.swap(a.text);
            ds.action.swap(action);
            ds.text_nams.swap(a.names);
            ds.vect.swap(a.vect);
            ds.num_motif.swap(motifs);
        },
        [](data_set& ds) { return sort_marklin(ds); });
    ASSERT_EQ(sorted, 0);
    for (int i = 0; i < N; ++i) {
        const uchar* row = a.text.data() + static_cast<std::size_t>(i) * (W + 1);
        const int p = number_in(row);
        ASSERT_EQ(a.m.marklin[i], 1 + p % 8) << i;
        ASSERT_EQ(a.vect[i], p + 0.5) << i;
        if (i > 0) {
            ASSERT_LE(a.m.marklin[i], a.m.marklin[i - 1]) << i;
        }
    }

    // Group 1 (625 proteins) saved as a set of its own, then loaded whole.
    for (int i = 0; i < N; ++i)
        if (a.m.marklin[i] != 1) a.m.marklin[i] = 0;
    const std::string out = s.d.path("ONE.ALI");
    ASSERT_EQ(
        save_ali_files(copied_data_set(a.m, a.v1, a.sd, s.ali_path, a.text, a.names, a.vect), out),
        0);
    markbl m;
    ASSERT_EQ(size_groups(m, N), 0);
    for (int p = 0; p < N / 8; ++p)
        m.marklin1[p] = 1;
    redtxt1 v1;
    std::vector<uchar> text;
    ASSERT_EQ(sizali(v1, m, out), 0);
    ASSERT_EQ(v1.nstrf, N / 8);
    ASSERT_EQ(readali(v1, m, text, out), 0);
    for (int i = 0; i < N / 8; ++i)
        ASSERT_EQ(number_in(text.data() + static_cast<std::size_t>(i) * (W + 1)) % 8, 0) << i;
}

TEST(large_sets, a_motif_only_rows_past_the_old_limit_carry) {
    large_set s;
    loaded a;
    a.load(s.ali_path, 1);
    // Fragment 1 is the five columns that number the rows, so no two rows agree there, except
    // rows 4990 and 4998, which get WWWWW.
    for (int p : {4990, 4998})
        for (int c = 0; c < 5; ++c)
            a.text[static_cast<std::size_t>(p) * (W + 1) + c] = 'W';
    a.m.curmlin = 1;
    a.m.cmcolm[0] = 1;
    a.m.markcol1[0] = 1;
    a.m.markcol2[0] = 5;
    calc clc;
    clc.min_fr = clc.max_fr = 5;
    clc.amount = 3;
    res_1 res;
    alloc_res1(res, clc);
    std::vector<double> mat(442, 0.0);
    for (int r = 0; r < 20; ++r)
        mat[21 * r + r] = 1.0;
    std::vector<uchar> motifs(MOTIFS_SIZE, ' ');
    const factor_code one = 0;
    const int st = on_lent_data_set(
        [&](data_set& ds) {
            ds.v1.nstrf = N;
            ds.v1.colf = W + 1;
            ds.text_ali.swap(a.text);
            ds.motifs.swap(motifs);
            std::swap(ds.m, a.m);
            std::swap(ds.clc, clc);
            std::swap(ds.res, res);
        },
        [&](data_set& ds) { return calc_motif_new(ds, &one, 1, mat.data()); });
    ASSERT_EQ(st, 0);
    ASSERT_EQ(res.r_numst, 1);
    std::string t;
    view_pep(0, res, motifs.data(), t);
    EXPECT_EQ(t, "WWWWW");
    EXPECT_EQ(res.r_numfr[0], 2);
}

TEST(large_sets, edited_saved_and_searched) {
    large_set s;
    loaded a;
    a.load(s.ali_path, 1);
    // The edit: columns 101-103 of every row get residues that follow the row number, and the
    // activities follow their mean on a scale under a larger wobble (so that the significance
    // of the best window stays within double precision); then the set is saved.
    const double scale[20] = {1.8, -2.5, -3.5, -3.5, 2.8, -0.4, -3.2, 4.5, -3.9, 3.8,
                              1.9, -3.5, -1.6, -3.5, -4.5, -0.8, -0.7, 4.2, -0.9, -1.3};
    std::vector<double> mean(N);
    for (int p = 0; p < N; ++p) {
        double sum = 0;
        for (int c = 100; c < 103; ++c) {
            const int r = (p * 5 + c * 11 + p / 7) % 20;
            a.text[static_cast<std::size_t>(p) * (W + 1) + c] = static_cast<uchar>(AMINO_ALPHABET[r]);
            sum += scale[r];
        }
        mean[p] = sum / 3;
        a.vect[p] = mean[p] + 7 * std::sin(0.37 * p);
    }
    const std::string out = s.d.path("EDIT.ALI");
    ASSERT_EQ(
        save_ali_files(copied_data_set(a.m, a.v1, a.sd, s.ali_path, a.text, a.names, a.vect), out),
        0);
    loaded b;
    b.load(out, 1);
    ASSERT_EQ(b.v1.nstrf, N);
    EXPECT_EQ(b.text, a.text);

    // r of the planted factor and the activities as read back, from the formula; the one-factor
    // F is (n - 2) r^2 / (1 - r^2).
    double mx = 0, my = 0;
    for (int p = 0; p < N; ++p)
        mx += mean[p] / N, my += b.vect[p] / N;
    double sxy = 0, sxx = 0, syy = 0;
    for (int p = 0; p < N; ++p) {
        sxy += (mean[p] - mx) * (b.vect[p] - my);
        sxx += (mean[p] - mx) * (mean[p] - mx);
        syy += (b.vect[p] - my) * (b.vect[p] - my);
    }
    const double r2 = sxy * sxy / (sxx * syy);
    const double want_f = (N - 2) * r2 / (1 - r2);

    // The search: fragment 95-110, windows of 3 columns, one factor (the mean on the scale), by
    // the engine and by the plain walk; 5,000 proteins need a value matrix above the old limit.
    proper ppt;
    ppt.nsprt = 1;
    ppt.nprt.assign(SCALE_NAME_SIZE, 0);
    ppt.vprt.assign(scale, scale + 20);
    b.m.nmcol = 1;
    b.m.cmcolm[0] = 1;
    b.m.markcol1[0] = 95;
    b.m.markcol2[0] = 110;
    std::vector<double> action(b.vect);
    action.resize(N + 5);
    std::vector<uchar> nam_fun(NAM_FUN_SIZE, 0);
    int fun_no_p[8];
    def_nam_fun(nam_fun.data(), fun_no_p);
    std::vector<double> prop_rel(442, 0.0);
    int color_sn[4] = {0, 7, 15, 0};
    std::string path_res = s.d.path(""), path_prog = path_res;
    const factor_code mean_code = 0; // fragment 1, function 0 (mean), scale 1
    res_1 got[2];
    for (int engine = 0; engine < 2; ++engine) {
        calc clc;
        clc.amount = 20;
        clc.min_fr = clc.max_fr = 3;
        clc.min_n_fact = clc.max_n_fact = 1;
        ASSERT_EQ(alloc_res1(got[engine], clc), 0);
        got[engine].n_stat = N_STAT_REGRESSION;
        search_engine_set_enabled(engine == 1);
        const int st = on_lent_data_set(
            [&](data_set& ds) {
                ds.v1.nstrf = N;
                ds.v1.colf = W + 1;
                ds.text_ali.swap(b.text);
                ds.text_nams.swap(b.names);
                ds.nam_fun.swap(nam_fun);
                std::swap(ds.color_sn, color_sn);
                ds.path_res.swap(path_res);
                std::swap(ds.ppt, ppt);
                std::swap(ds.m, b.m);
                std::swap(ds.clc, clc);
                std::swap(ds.res, got[engine]);
                std::swap(ds.sd, b.sd);
            },
            [&](data_set& ds) {
                return calc_var_fact(ds, action.data(), prop_rel.data(), &mean_code, 1,
                                     N_STAT_REGRESSION, 1, path_prog);
            });
        ASSERT_EQ(st, 0);

        EXPECT_EQ(var_fr_count(), 14u); // windows 95-97 .. 108-110
    }
    search_engine_set_enabled(true);
    const res_1& r = got[1];
    ASSERT_GE(r.r_numst, 1);
    EXPECT_EQ(r.r_fr1[0], 101);
    EXPECT_EQ(r.r_fr2[0], 103);
    EXPECT_NEAR(r.st[0] / want_f, 1.0, 1e-9);
    // The engine stores what the plain walk stores, figure for figure.
    ASSERT_EQ(got[0].r_numst, r.r_numst);
    for (int i = 0; i < r.r_numst; ++i) {
        EXPECT_EQ(got[0].st[i], r.st[i]) << i;
        EXPECT_EQ(got[0].sign[i], r.sign[i]) << i;
        EXPECT_EQ(got[0].r_fr1[8 * i], r.r_fr1[8 * i]) << i;
    }
}
