// The bundled example data sets load with the program's own readers, and a few of their values
// agree with the published sources they were converted from.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/protein_set_files.h"
#include "data/matrix_files.h"
#include "data/property_files.h"
#include "data_test_util.h"

namespace {

std::string example(const std::string& name) {
    return std::string(TESSARIN_SOURCE_DIR) + "/examples/" + name;
}

markbl select_first(int n) {
    markbl m;
    for (int j = 0; j < n; ++j)
        m.marklin1[j] = 1;
    return m;
}

int idx(char residue) {
    return static_cast<int>(std::string(AMINO_ALPHABET).find(residue));
}

} // namespace

TEST(examples, hiv_protease_set_loads_whole) {
    markbl m = select_first(MAX_PROTEINS);
    redtxt1 s;
    ASSERT_EQ(sizali(s, m, example("HIVPR.ALI")), 0);
    EXPECT_EQ(s.colf, 100);
    EXPECT_EQ(s.nstrf, 400);
    std::vector<uchar> text;
    ASSERT_EQ(readali(s, m, text, example("HIVPR.ALI")), 0);
    for (int i = 0; i < s.nstrf; ++i)
        for (int c = 0; c < 99; ++c)
            ASSERT_GE(idx(static_cast<char>(text[i * 100 + c])), 0) << i << " " << c;
    // Isolate 54392 lists no change in positions 1-9: the subtype-B consensus there.
    EXPECT_EQ(std::string(text.begin(), text.begin() + 9), "PQITLWQRP");

    seq_dat sd;
    ASSERT_EQ(sizseq(m, sd, example("HIVPR.SEQ")), 0);
    std::vector<uchar> names;
    ASSERT_EQ(read_seqn(m, sd, names, example("HIVPR.SEQ")), 0);
    // SeqID 54392 is the first isolate of PI_DataSet.txt with an LPV value (1.2-fold) and a
    // fully defined sequence.
    std::string first(names.begin(), names.begin() + sd.colf);
    EXPECT_EQ(first.substr(0, 10), " 54392  S ");
    redtxt1 list;
    std::vector<uchar> all;
    ASSERT_EQ(readseq(list, all, example("HIVPR.SEQ")), 0);
    EXPECT_EQ(list.nstrf, 400);

    std::vector<double> action;
    ASSERT_EQ(readact(s, m, action, example("HIVPR.ACT")), 0);
    EXPECT_NEAR(action[0], std::log10(1.2), 5e-5);
    for (int i = 0; i < 400; ++i) {
        ASSERT_GE(action[i], -1.0 - 1e-9); // fold changes run from 0.1 to the cap of 100
        ASSERT_LE(action[i], 2.0 + 1e-9);
    }

    std::vector<uchar> e, t;
    ASSERT_EQ(readexp(s, e, t, example("HIVPR.EXP")), 0);
    int exposed = 0;
    for (int c = 0; c < 99; ++c) {
        ASSERT_TRUE(e[c] == '0' || e[c] == '1') << c;
        exposed += e[c] == '1';
    }
    EXPECT_GT(exposed, 20);
    EXPECT_LT(exposed, 80);
    // 1HPV's HELIX records put residues 87-90 of chain A in a helix.
    EXPECT_EQ(std::string(t.begin() + 86, t.begin() + 90), "HHHH");
}

TEST(examples, scales_hold_the_published_values) {
    redtxt1 s;
    std::vector<uchar> text;
    ASSERT_EQ(readprt(s, example("SCALES.PPT"), text), 0);
    ASSERT_GE(s.nstrf, 3);
    markbl m = select_first(s.nstrf);
    proper p;
    ASSERT_EQ(readprtnv(m, p, example("SCALES.PPT")), 0);
    EXPECT_EQ(p.nsprt, s.nstrf);
    // Kyte and Doolittle (1982), J. Mol. Biol. 157, 105-132, Table 2, in the order
    // ACDEFGHIKLMNPQRSTVWY.
    const double kd[20] = {1.8, 2.5,  -3.5, -3.5, 2.8,  -0.4, -3.2, 4.5, -3.9, 3.8,
                           1.9, -3.5, -1.6, -3.5, -4.5, -0.8, -0.7, 4.2, -0.9, -1.3};
    EXPECT_EQ(std::string(p.nprt.begin(), p.nprt.begin() + 10), "KYTJ820101");
    for (int a = 0; a < 20; ++a)
        EXPECT_DOUBLE_EQ(p.vprt[a], kd[a]) << AMINO_ALPHABET[a];
    // Hopp and Woods (1981): Arg, Asp, Glu, Lys 3.0; Trp -3.4.
    EXPECT_EQ(std::string(p.nprt.begin() + 80, p.nprt.begin() + 90), "HOPT810101");
    EXPECT_DOUBLE_EQ(p.vprt[20 + idx('R')], 3.0);
    EXPECT_DOUBLE_EQ(p.vprt[20 + idx('W')], -3.4);
}

TEST(examples, matrices_are_21_by_21_and_follow_their_scores) {
    struct pair_case {
        char a, b;
        int alike;
    };
    struct mat_case {
        const char* file;
        std::vector<pair_case> pairs;
    };
    // Scores from the NCBI BLOSUM62 and PAM250 tables: I/V 3, A/S 1, A/T 0, D/E 2, W/Y 2,
    // C/A 0 in BLOSUM62; F/Y 7, W/C -8, A/G 1, K/R 3, I/L 2, W/W 17 in PAM250.
    const mat_case cases[] = {
        {"IDENTITY.MAT", {{'A', 'A', 1}, {'Y', 'Y', 1}, {'I', 'V', 0}, {'D', 'E', 0}}},
        {"BLOSUM62.MAT",
         {{'I', 'V', 1},
          {'A', 'S', 1},
          {'A', 'T', 0},
          {'D', 'E', 1},
          {'W', 'Y', 1},
          {'C', 'A', 0}}},
        {"PAM250.MAT",
         {{'F', 'Y', 1},
          {'W', 'C', 0},
          {'A', 'G', 1},
          {'K', 'R', 1},
          {'I', 'L', 1},
          {'W', 'W', 1}}},
    };
    for (const mat_case& c : cases) {
        SCOPED_TRACE(c.file);
        int n = 0, m = 0;
        ASSERT_EQ(chk_mat(example(c.file), n, m), 0);
        EXPECT_EQ(n, 21);
        EXPECT_EQ(m, 21);
        std::vector<double> y(625, -1.0);
        std::string h1, h2;
        ASSERT_EQ(read_mat_rel(y, example(c.file), h1, h2, n, m), 0);
        EXPECT_FALSE(h1.empty());
        for (const pair_case& pc : c.pairs) {
            EXPECT_DOUBLE_EQ(y[idx(pc.a) * 21 + idx(pc.b)], pc.alike) << pc.a << pc.b;
            EXPECT_DOUBLE_EQ(y[idx(pc.b) * 21 + idx(pc.a)], pc.alike) << pc.b << pc.a;
        }
        for (int k = 0; k < 21; ++k) {
            EXPECT_DOUBLE_EQ(y[20 * 21 + k], 0.0);
            EXPECT_DOUBLE_EQ(y[k * 21 + 20], 0.0);
        }
        EXPECT_DOUBLE_EQ(y[441], -1.0);
    }
}

TEST(examples, ace_tripeptides_load) {
    markbl m = select_first(150);
    redtxt1 s;
    ASSERT_EQ(sizali(s, m, example("ACE.ALI")), 0);
    EXPECT_EQ(s.colf, 4);
    std::vector<uchar> text;
    ASSERT_EQ(readali(s, m, text, example("ACE.ALI")), 0);
    EXPECT_EQ(std::string(text.begin(), text.begin() + 4), "AAP\n");
    std::vector<double> act;
    ASSERT_EQ(readact(s, m, act, example("ACE.ACT")), 0);
    EXPECT_DOUBLE_EQ(act[0], 4.52); // AAP, the first row of ACE_tripeptides_150.tsv
    redtxt1 list;
    std::vector<uchar> names;
    ASSERT_EQ(readseq(list, names, example("ACE.SEQ")), 0);
    EXPECT_EQ(list.nstrf, 150);
    EXPECT_EQ(std::string(names.begin(), names.begin() + 5), " AAP\n");
}

TEST(examples, the_large_nelfinavir_set_loads_whole) {
    // 1,898 isolates of PI_DataSet.txt have an NFV value and no stop (counted from the source
    // table with a script of its own); SeqID 12861 (7.1-fold) is the first, 187123 (1.0) the last.
    constexpr int N = 1898;
    markbl m;
    ASSERT_EQ(size_groups(m, N), 0);
    for (int j = 0; j < N; ++j)
        m.marklin1[j] = 1;
    redtxt1 s;
    ASSERT_EQ(sizali(s, m, example("HIVNFV.ALI")), 0);
    EXPECT_EQ(s.colf, 100);
    EXPECT_EQ(s.nstrf, N);
    std::vector<uchar> text;
    ASSERT_EQ(readali(s, m, text, example("HIVNFV.ALI")), 0);
    int unknown = 0;
    for (int i = 0; i < N; ++i)
        for (int c = 0; c < 99; ++c) {
            const char r = static_cast<char>(text[static_cast<std::size_t>(i) * 100 + c]);
            unknown += r == 'X';
            ASSERT_TRUE(r == 'X' || idx(r) >= 0) << i << " " << c;
        }
    EXPECT_EQ(unknown, 3694); // 794 unsequenced, 2,816 mixtures, 84 X in the source table
    std::vector<double> action;
    ASSERT_EQ(readact(s, m, action, example("HIVNFV.ACT")), 0);
    EXPECT_NEAR(action[0], std::log10(7.1), 5e-5);
    EXPECT_NEAR(action[N - 1], 0.0, 5e-5);
    redtxt1 list;
    std::vector<uchar> names;
    ASSERT_EQ(readseq(list, names, example("HIVNFV.SEQ")), 0);
    EXPECT_EQ(list.nstrf, N);
    EXPECT_EQ(std::string(names.begin(), names.begin() + 18), " 12861  NFV   7.1\n");
}
