// Fragment functions on short pieces under a scale of known values; expected values worked out
// by hand from the formulas (moments: by Python's math module, as noted).
#include "factors/fragment_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// One scale: A = 1, C = 3, D = -2, E = -2.5, every other residue 10 + its index.
static proper scale() {
    proper p;
    p.nsprt = 1;
    p.vprt.resize(20);
    for (int i = 0; i < 20; ++i)
        p.vprt[i] = 10 + i;
    p.vprt[0] = 1;    // A
    p.vprt[1] = 3;    // C
    p.vprt[2] = -2;   // D
    p.vprt[3] = -2.5; // E
    return p;
}

static const uchar* u(const char* s) {
    return reinterpret_cast<const uchar*>(s);
}
static int len(const char* s) {
    return static_cast<int>(std::strlen(s));
}

struct all_values {
    double aver, sum, min, max, ampl, mom2;
    uchar g_aver, g_sum, g_min, g_max, g_ampl, g_mom;
};

static all_values run(const char* piece, const proper& p) {
    all_values r{};
    int n = len(piece);
    calc_fun_aver(u(piece), n, 0, p, &r.aver, &r.g_aver);
    calc_fun_sum(u(piece), n, 0, p, &r.sum, &r.g_sum);
    calc_fun_min(u(piece), n, 0, p, &r.min, &r.g_min);
    calc_fun_max(u(piece), n, 0, p, &r.max, &r.g_max);
    calc_fun_ampl(u(piece), n, 0, p, &r.ampl, &r.g_ampl);
    calc_fun_mom(u(piece), n, 2.0, 0, p, &r.mom2, &r.g_mom);
    return r;
}

TEST(fragment_functions, values_and_gap_flags_of_short_pieces) {
    proper p = scale();
    struct {
        const char* piece;
        double aver, sum, min, max;
        uchar gap;
    } cases[] = {
        {"A-C", 2, 4, 1, 3, 1},        // a gap is skipped and flagged 1
        {"AXC", 2, 4, 1, 3, 2},        // a foreign letter is skipped and flagged 2
        {"AX-", 1, 1, 1, 1, 1},        // the later event wins: gap after foreign letter
        {"A-X", 1, 1, 1, 1, 2},        // foreign letter after gap
        {"acd", 2.0 / 3, 2, -2, 3, 0}, // lower case counts as upper case
        {"DCAE", -0.125, -0.5, -2.5, 3, 0},
        {"X-B", 0, 0, 0, 0, 2}, // nothing usable: 0 and 2, whatever came last
        {"--", 0, 0, 0, 0, 2},
        {"", 0, 0, 0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        all_values r = run(c.piece, p);
        EXPECT_DOUBLE_EQ(r.aver, c.aver);
        EXPECT_DOUBLE_EQ(r.sum, c.sum);
        EXPECT_DOUBLE_EQ(r.min, c.min);
        EXPECT_DOUBLE_EQ(r.max, c.max);
        EXPECT_DOUBLE_EQ(r.ampl, c.max - c.min);
        for (uchar g : {r.g_aver, r.g_sum, r.g_min, r.g_max, r.g_ampl, r.g_mom})
            EXPECT_EQ(g, c.gap);
    }
}

TEST(fragment_functions, moments) {
    proper p = scale();
    double v;
    uchar g;
    // Period 2.0 over two residues of value 1: phases 0 and 3.141592, so the value is about
    // (pi - 3.141592) / 2 (Python: 3.267948965381384e-07); a gap between them is skipped
    // without a phase step.
    calc_fun_mom(u("AA"), 2, 2.0, 0, p, &v, &g);
    EXPECT_NEAR(v, 3.267948965381384e-07, 1e-15);
    EXPECT_EQ(g, 0);
    calc_fun_mom(u("A-A"), 3, 2.0, 0, p, &v, &g);
    EXPECT_NEAR(v, 3.267948965381384e-07, 1e-15);
    EXPECT_EQ(g, 1);
    // Single residue: |v| for every period.
    for (double period : MOMENT_PERIOD) {
        calc_fun_mom(u("E"), 1, period, 0, p, &v, &g);
        EXPECT_DOUBLE_EQ(v, 2.5);
    }
    // A, C, D with period 3.6: |1 + 3 e^(i s) - 2 e^(2 i s)| / 3, s = 6.283184 / 3.6
    // (Python: 1.4453242003526343). The foreign letter does not advance the phase.
    calc_fun_mom(u("AXCD"), 4, 3.6, 0, p, &v, &g);
    EXPECT_NEAR(v, 1.4453242003526343, 1e-14);
    EXPECT_EQ(g, 2);
    // A period outside the built-in ones is computed directly.
    calc_fun_mom(u("ACD"), 3, 3.6000000001, 0, p, &v, &g);
    EXPECT_NEAR(v, 1.4453242003526343, 1e-8);
}

TEST(fragment_functions, long_piece_beyond_the_phase_table) {
    proper p = scale();
    // 2000 residues of A at period 3.0: the terms sum to nearly 0 over whole turns. Checked
    // against the same sum taken term by term with cos and sin.
    std::string s(2000, 'A');
    double x = 0, y = 0, step = 6.283184 / 3.0;
    for (int k = 0; k < 2000; ++k) {
        x += std::cos(k * step);
        y += std::sin(k * step);
    }
    double v;
    uchar g;
    calc_fun_mom(u(s.c_str()), 2000, 3.0, 0, p, &v, &g);
    EXPECT_DOUBLE_EQ(v, std::sqrt(x * x + y * y) / 2000);
}

TEST(fragment_functions, extremes_keep_the_two_pass_result_for_signed_zeros) {
    proper p = scale();
    p.vprt[0] = 0.0;  // A
    p.vprt[1] = -0.0; // C
    double v;
    uchar g;
    calc_fun_max(u("AC"), 2, 0, p, &v, &g); // the last value, -0, is never beaten strictly
    EXPECT_TRUE(std::signbit(v));
    calc_fun_max(u("CA"), 2, 0, p, &v, &g);
    EXPECT_FALSE(std::signbit(v));
    calc_fun_min(u("CAG"), 3, 0, p, &v, &g); // G = 15 is last; -0 is the first smallest
    EXPECT_TRUE(std::signbit(v));
    EXPECT_EQ(v, 0.0);
}

TEST(fragment_functions, missing_property_row_is_unusable) {
    proper p = scale();
    double v = 5;
    uchar g = 0;
    calc_fun_aver(u("AC"), 2, 1, p, &v, &g); // only row 0 is loaded
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(g, 2);
    calc_fun_mom(u("AC"), 2, 3.6, -1, p, &v, &g);
    EXPECT_EQ(g, 2);
}

TEST(fragment_functions, residue_index_table) {
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(amino_index(static_cast<uchar>(AMINO_ALPHABET[i])), i);
        EXPECT_EQ(amino_index(static_cast<uchar>(AMINO_ALPHABET[i] + 32)), i);
    }
    for (int c :
         {int('-'), int('B'), int('X'), int('Z'), int('b'), int('z'), int(' '), 0, 255, 'A' + 128})
        EXPECT_EQ(amino_index(c), -1);
}
