// Data sets far past the sizes of a PC: 5,000 proteins of 300 columns, made here, loaded in
// groups, sorted, saved and loaded again, and searched for a motif that only proteins past the
// old 400 lines carry.
#include "data/protein_set_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/protein_sorts.h"
#include "data/data_test_util.h"
#include "motifs/motif_search.h"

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
    ASSERT_EQ(sort_marklin(a.v1, a.m, a.sd, a.text, action, a.names, a.vect, motifs), 0);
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
    ASSERT_EQ(save_ali_files(a.m, a.v1, a.sd, out, s.ali_path, a.text, a.names, a.vect), 0);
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
    ASSERT_EQ(calc_motif_new(&one, 1, mat.data(), a.text.data(), N, W + 1, motifs.data(), a.m, clc,
                             res),
              0);
    ASSERT_EQ(res.r_numst, 1);
    std::string t;
    view_pep(0, res, motifs.data(), t);
    EXPECT_EQ(t, "WWWWW");
    EXPECT_EQ(res.r_numfr[0], 2);
}
