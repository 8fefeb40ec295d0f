// Tests of the empirical potential energy: the parameter tables, each term at distances worked
// out from its formula (the knots included), energ_e on hand-built Calpha traces, functions
// 18-22 over all proteins, and the i,i+3 parameter file.
// Numbers marked "reference" come from tests/factors/energy_reference.py (the formulas in plain
// Python, parameters rounded to 32-bit floats as the tables hold them).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/structure.h"
#include "factors/fragment_functions.h"
#include "factors/energy.h"
#include "factors/site_functions.h"

namespace {

int T(char c) { return amino_index(static_cast<unsigned char>(c)); }

double i3(double d, char a, char b, int* status = nullptr)
{
    double e = -99;
    int st = energy_i3(d, T(a), T(b), &e);
    if (status) *status = st;
    return e;
}
double i2(double d, char a)
{
    double e = -99;
    EXPECT_EQ(energy_i2(d, T(a), &e), 0);
    return e;
}
double lr(double d, char a, char b)
{
    double e = -99;
    EXPECT_EQ(energy_l(d, T(a), T(b), &e), 0);
    return e;
}

// A structure of CA atoms only, residue c + 1 at pos[c] (not centred).
void ca_trace(const std::vector<std::array<float, 3>>& pos, const std::vector<int>& skip = {})
{
    std::vector<float> x, y, z;
    std::vector<int> num;
    std::vector<char> aa, kind;
    for (size_t c = 0; c < pos.size(); ++c) {
        bool skipped = false;
        for (int s : skip) skipped |= s == static_cast<int>(c);
        if (skipped) continue;
        x.push_back(pos[c][0]);
        y.push_back(pos[c][1]);
        z.push_back(pos[c][2]);
        num.push_back(static_cast<int>(c) + 1);
        aa.push_back('A');
        kind.push_back(ATOM_CA);
    }
    ASSERT_EQ(set_3d_str(static_cast<int>(x.size()), x.data(), y.data(), z.data(), num.data(),
                         aa.data(), kind.data()),
              0);
}

std::vector<std::array<float, 3>> straight(int n)
{
    std::vector<std::array<float, 3>> p;
    for (int c = 0; c < n; ++c) p.push_back({static_cast<float>(3.8 * c), 0, 0});
    return p;
}

struct energy_fixture : ::testing::Test {
    void TearDown() override
    {
        free_3d_str();
        reset_i3_table();
    }
};
using energy_functions = energy_fixture;

// energ_e of one row on the loaded structure's CA trace.
double row_energy(const std::string& row, const std::vector<int>& site, int flag)
{
    int ncol = static_cast<int>(row.size());
    std::vector<float> X(ncol + 10), Y(ncol + 10), Z(ncol + 10);
    std::vector<uchar> fn(ncol + 10, 0);
    for (int c = 0; c < ncol; ++c) {
        double x, y, z;
        if (read_coord(nullptr, 1, &x, &y, &z, c + 1) == 0) {
            X[c] = static_cast<float>(x);
            Y[c] = static_cast<float>(y);
            Z[c] = static_cast<float>(z);
            fn[c] = 1;
        }
    }
    double e = -99;
    EXPECT_EQ(energ_e(site.data(), static_cast<int>(site.size()),
                      reinterpret_cast<const uchar*>(row.data()), ncol,
                      {fn.data(), X.data(), Y.data(), Z.data()}, &e, flag),
              0);
    return e;
}

// The test program's scratch directory, removed with all it holds when the program ends.
struct scratch_dir_of_program {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tessarin_energ_test_" + std::to_string(::getpid()));
    ~scratch_dir_of_program()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

std::string temp_path(const std::string& name)
{
    static scratch_dir_of_program scratch;
    std::filesystem::create_directories(scratch.dir);
    return (scratch.dir / name).string();
}

} // namespace

TEST(energy_tables, parameters_as_given)
{
    double p1, p2, p3, p4, p5;
    par_i2(T('A'), &p1, &p2, &p3, &p4, &p5);
    EXPECT_EQ(p1, static_cast<double>(5.46f));
    EXPECT_EQ(p2, static_cast<double>(6.77f));
    EXPECT_EQ(p3, static_cast<double>(0.01f));
    EXPECT_EQ(p4, static_cast<double>(1.03f));
    EXPECT_EQ(p5, 1600.0);
    par_i2(T('Y'), &p1, &p2, &p3, &p4, &p5);
    EXPECT_EQ(p1, static_cast<double>(5.56f));
    EXPECT_EQ(p5, 900.0);

    const struct {
        const char* pair;
        double p1, p2, p3, p4, p5;
    } known[] = {{"AA", 4.329, 8, 8.197, -0.373, 0.632},  {"AC", 5.326, 6, 10.431, -0.689, 0.956},
                 {"AE", 4.342, 7, 9.603, -0.14, 2.184},   {"II", 5.346, 6, 41.9, -22.826, 0.644},
                 {"DL", -1, 6, 22.05, -7.45, 5.25},       {"LL", 5.575, 6, 10.804, -0.084, 1.46},
                 {"PP", 3.666, 6, 8.857, -0.742, -0.075}, {"ER", 5.444, 6, 38.115, -41.63, 1.194},
                 {"VV", 6.519, 8, 10.515, -1.575, 0},     {"RY", 6.808, 8, 10.625, -0.478, 0.21},
                 {"YY", 5.662, 7, 9.506, -0.423, 0},
                 // Rows without known constants hold the medians.
                 {"KM", 5.5, 6, 10.3, -0.48, 0.63},       {"WC", 5.5, 6, 10.3, -0.48, 0.63}};
    for (const auto& k : known)
        for (int order = 0; order < 2; ++order) {
            char a = k.pair[order], b = k.pair[1 - order];
            par_i3(T(a), T(b), &p1, &p2, &p3, &p4, &p5);
            EXPECT_EQ(p1, static_cast<double>(static_cast<float>(k.p1))) << a << b;
            EXPECT_EQ(p2, k.p2) << a << b;
            EXPECT_EQ(p3, static_cast<double>(static_cast<float>(k.p3))) << a << b;
            EXPECT_EQ(p4, static_cast<double>(static_cast<float>(k.p4))) << a << b;
            EXPECT_EQ(p5, static_cast<double>(static_cast<float>(k.p5))) << a << b;
        }

    // Long-range b: 52 pairs 0, nine others, 637 for the remaining 149.
    int zero = 0, b637 = 0, other = 0;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j <= i; ++j) {
            double a, b;
            par_a_b(i, j, &a, &b);
            if (b == 0) ++zero;
            else if (b == 637) ++b637;
            else ++other;
        }
    EXPECT_EQ(zero, 52);
    EXPECT_EQ(other, 9);
    EXPECT_EQ(b637, 149);
    const struct {
        char i, j;
        double a, b;
    } ab[] = {{'C', 'Y', 5750, 370}, {'Y', 'C', 5750, 370}, {'F', 'F', 4470, 0},
              {'F', 'Y', 10000, 629}, {'C', 'C', 10000, 630}, {'E', 'A', 10000, 0},
              {'Y', 'S', 10000, 0},   {'A', 'A', 10000, 637}, {'T', 'G', 10000, 638},
              {'R', 'N', 10000, 380}};
    for (const auto& e : ab) {
        double a, b;
        par_a_b(T(e.i), T(e.j), &a, &b);
        EXPECT_EQ(a, e.a) << e.i << e.j;
        EXPECT_EQ(b, e.b) << e.i << e.j;
    }
}

// E = a/d^6 - b/d^4 at d = 5 (d^4 = 625, d^6 = 15625).
TEST(energy_terms, long_range_by_hand)
{
    EXPECT_NEAR(lr(5, 'A', 'A'), 10000.0 / 15625 - 637.0 / 625, 1e-12); // -0.3792
    EXPECT_NEAR(lr(5, 'C', 'Y'), 5750.0 / 15625 - 370.0 / 625, 1e-12); // -0.224
    EXPECT_NEAR(lr(5, 'Y', 'C'), 5750.0 / 15625 - 370.0 / 625, 1e-12);
    EXPECT_NEAR(lr(5, 'F', 'F'), 4470.0 / 15625, 1e-12);               // b = 0: repulsion only
    EXPECT_NEAR(lr(5, 'C', 'F'), 10000.0 / 15625, 1e-12);
    EXPECT_NEAR(lr(2, 'F', 'Y'), 10000.0 / 64 - 629.0 / 16, 1e-12);
    // The minimum of a b = 637 pair lies at sqrt(1.5 a / b), about 4.85 A.
    double dmin = std::sqrt(1.5 * 10000 / 637);
    EXPECT_LT(lr(dmin, 'A', 'A'), lr(dmin - 0.01, 'A', 'A'));
    EXPECT_LT(lr(dmin, 'A', 'A'), lr(dmin + 0.01, 'A', 'A'));
}

TEST(energy_terms, i_i2_from_its_formula)
{
    // d = 0 leaves p5; reference values elsewhere.
    EXPECT_EQ(i2(0.0, 'A'), 1600.0);
    EXPECT_NEAR(i2(5.0, 'A'), -5.31703447139, 1e-8);
    EXPECT_NEAR(i2(6.0, 'A'), -5.90954564976, 1e-8);
    EXPECT_NEAR(i2(7.6, 'A'), -3.9319017482, 1e-8);
    // Slope 0 at d = p1 (the minimum for p4 > 0).
    double p1 = static_cast<double>(5.46f), h = 1e-5;
    EXPECT_NEAR((i2(p1 + h, 'A') - i2(p1 - h, 'A')) / (2 * h), 0.0, 1e-4);
    EXPECT_LT(i2(p1, 'A'), i2(p1 - 0.1, 'A'));
    EXPECT_LT(i2(p1, 'A'), i2(p1 + 0.1, 'A'));
}

// Row AA: p1 4.329, p2 8, p3 8.197, p4 -0.373, p5 0.632 (ordered).
TEST(energy_terms, i_i3_pieces_and_knots)
{
    const double p1 = static_cast<double>(4.329f), p3 = static_cast<double>(8.197f);
    const double p4 = static_cast<double>(-0.373f), p5 = static_cast<double>(0.632f);
    const struct {
        double d, e;
    } pieces[] = {{3.0, 0.0828320267237},   // d < p1
                  {6.0, 0.273633224452},    // p1 < d < p2
                  {8.1, 0.118020729086},    // p2 < d < p3
                  {10.0, -0.130568538177},  // d > p3
                  {11.4, 0.392087848533}};
    for (const auto& p : pieces) {
        int st = -1;
        EXPECT_NEAR(i3(p.d, 'A', 'A', &st), p.e, 1e-9) << p.d;
        EXPECT_EQ(st, 0);
    }
    // The knots, where no strict test applies: the value the neighbouring pieces meet at.
    const struct {
        double d, e;
    } knots[] = {{p1, 0.0}, {8.0, p5}, {p3, p4}};
    for (const auto& k : knots) {
        int st = -1;
        EXPECT_EQ(i3(k.d, 'A', 'A', &st), k.e) << k.d;
        EXPECT_EQ(st, 0);
        for (double h : {-1e-7, 1e-7}) EXPECT_NEAR(i3(k.d + h, 'A', 'A'), k.e, 1e-6) << k.d + h;
    }
    // Slope 0 at each knot.
    for (const auto& k : knots) {
        double h = 1e-6;
        EXPECT_NEAR((i3(k.d + h, 'A', 'A') - i3(k.d - h, 'A', 'A')) / (2 * h), 0.0, 1e-3) << k.d;
    }
    int st = -1;
    EXPECT_EQ(i3(std::nan(""), 'A', 'A', &st), 0.0);
    EXPECT_EQ(st, 1);
}

// A straight trace, residue c + 1 at x = 3.8 c: the i,i+3 distance is 11.4, the i,i+2 one 7.6.
TEST_F(energy_functions, terms_on_a_straight_trace)
{
    ca_trace(straight(8));
    const std::string row = "AAAAAAAA";
    // Reference: short -3.53981466125 = i3(11.4) + i2(7.6); long -0.0193281236364 over j = 4..7.
    EXPECT_NEAR(row_energy(row, {0}, 2), -3.53981466125, 1e-8);
    EXPECT_NEAR(row_energy(row, {0}, 3), -0.0193281236364, 1e-10);
    EXPECT_NEAR(row_energy(row, {0}, 1), -3.53981466125 - 0.0193281236364, 1e-8);
    // The same sum from the term routines.
    auto x = [](int c) { return static_cast<double>(static_cast<float>(3.8 * c)); };
    double d3 = x(3), d2 = x(2);
    EXPECT_NEAR(row_energy(row, {0}, 2), i3(d3, 'A', 'A') + i2(d2, 'A'), 1e-12);
    // A gap at column 2 removes every short-range term of members 0 and 1; long-range terms of
    // the members stay (reference -0.0374121084102) and partners within 3 columns never count.
    const std::string gapped = "AA-AAAAA";
    EXPECT_EQ(row_energy(gapped, {0, 1}, 2), 0.0);
    EXPECT_NEAR(row_energy(gapped, {0, 1}, 3), -0.0374121084102, 1e-10);
    // The last three columns have no i,i+3 term, the last two no i,i+2 term either.
    EXPECT_EQ(row_energy(row, {6, 7}, 2), 0.0);
    EXPECT_NEAR(row_energy(row, {5}, 2), i2(x(7) - x(5), 'A'), 1e-12);
    // A gap on the member itself: no term at all.
    EXPECT_EQ(row_energy("-AAAAAAA", {0}, 1), 0.0);
    // A column without a Calpha counts for nothing.
    free_3d_str();
    ca_trace(straight(8), {3});
    EXPECT_NEAR(row_energy(row, {0}, 2), i2(d2, 'A'), 1e-9);
}

TEST_F(energy_functions, no_structure_gives_zero)
{
    const proper ppt{}; // the energies read the rows alone
    const markbl mb{};
    const calc clc{};
    const std::string r = "ACDEFGHIKL";
    std::vector<uchar> text(r.begin(), r.end());
    int site[3] = {0, 1, 2};
    for (int fun = 18; fun <= 22; ++fun) {
        double v = -1;
        uchar g = 9;
        ASSERT_EQ(
            calc_fact_energ(fun, site, 3, {text.data(), nullptr, 1, 10, ppt, mb, clc}, &v, &g), 0);
        EXPECT_EQ(v, 0.0) << fun;
        EXPECT_EQ(g, 0) << fun;
    }
}

// Functions 18-20 are energ_e with flags 1-3 for every protein; 21 and 22 the spread and mean
// of the long-range energy over the seven positions. Integer coordinates stay exact when moved.
TEST_F(energy_functions, factor_values_over_proteins)
{
    const proper ppt{}; // the energies read the rows alone
    const markbl mb{};
    const calc clc{};
    std::vector<std::array<float, 3>> zig;
    for (int c = 0; c < 10; ++c) zig.push_back({4.0f * c, 3.0f * (c % 2), 0});
    ca_trace(zig);
    std::vector<std::string> r = {"AAAAAAAAAA", "ACDEFGHIKL", "A-YCFFA-WX", "----------"};
    std::vector<uchar> text;
    for (const auto& s : r) text.insert(text.end(), s.begin(), s.end());
    int site[2] = {2, 3};
    std::vector<double> v(4);
    std::vector<uchar> g(4, 9);
    for (int fun = 18; fun <= 20; ++fun) {
        ASSERT_EQ(calc_fact_energ(fun, site, 2, {text.data(), nullptr, 4, 10, ppt, mb, clc},
                                  v.data(), g.data()),
                  0);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(v[p], row_energy(r[p], {2, 3}, fun - 17)) << fun << " " << p;
            EXPECT_EQ(g[p], 0);
        }
    }
    // Reference (all A): f20 -0.030299404332, f22 -0.0304545541754, f21 1.51048761846e-05.
    ASSERT_EQ(calc_fact_energ(20, site, 2, {text.data(), nullptr, 4, 10, ppt, mb, clc}, v.data(),
                              g.data()),
              0);
    EXPECT_NEAR(v[0], -0.030299404332, 1e-11);
    ASSERT_EQ(calc_fact_energ(22, site, 2, {text.data(), nullptr, 4, 10, ppt, mb, clc}, v.data(),
                              g.data()),
              0);
    EXPECT_NEAR(v[0], -0.0304545541754, 1e-11);
    EXPECT_EQ(v[3], 0.0);
    std::fill(g.begin(), g.end(), 9);
    ASSERT_EQ(calc_fact_energ(21, site, 2, {text.data(), nullptr, 4, 10, ppt, mb, clc}, v.data(),
                              g.data()),
              0);
    EXPECT_NEAR(v[0], 1.51048761846e-05, 1e-13);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(g[p], 0);
    // The structure itself is not moved by the shifts.
    double x, y, z;
    ASSERT_EQ(read_coord(nullptr, 1, &x, &y, &z, 3), 0);
    EXPECT_EQ(x, 8.0);
    EXPECT_EQ(y, 0.0);
}

// On the real structure with every residue in the site, the shifts move the whole trace and
// change no distance: function 21 is 0 and function 22 equals function 20.
TEST_F(energy_functions, site_of_every_residue_on_1hpv)
{
    ASSERT_EQ(read_coord_range(std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb", 1, 0,
                               25000),
              0);
    calc clc;
    clc.atom = 1;
    clc.radius = 100.0;
    proper ppt;
    markbl mb;
    int m1[8] = {10, 1, 1, 1, 1, 1, 1, 1}, m2[8] = {12, 1, 1, 1, 1, 1, 1, 1}, ind[8] = {0};
    std::vector<std::string> r = {"PQITLWQRPLVTIKIGGQLKEALLDTGADD", "PQITLWQRPLVTIKIGG-LKEALLDTGAXX"};
    std::vector<uchar> text;
    for (const auto& s : r) text.insert(text.end(), s.begin(), s.end());
    double f20[2], f21[2], f22[2];
    uchar g[2];
    ASSERT_EQ(calc_fact_site(20, 0, 50, {text.data(), nullptr, 2, 30, ppt, mb, clc},
                             {m1, m2, 1, ind}, f20, g),
              0);
    ASSERT_EQ(calc_fact_site(21, 0, 50, {text.data(), nullptr, 2, 30, ppt, mb, clc},
                             {m1, m2, 1, ind}, f21, g),
              0);
    ASSERT_EQ(calc_fact_site(22, 0, 50, {text.data(), nullptr, 2, 30, ppt, mb, clc},
                             {m1, m2, 1, ind}, f22, g),
              0);
    for (int p = 0; p < 2; ++p) {
        EXPECT_NE(f20[p], 0.0);
        EXPECT_NEAR(f21[p], 0.0, 1e-9) << p;
        // Moving float coordinates by 1 A rounds them: equal to about 1e-8 relative.
        EXPECT_NEAR(f22[p], f20[p], 1e-7 * std::fabs(f20[p])) << p;
        EXPECT_EQ(g[p], 0);
    }
}

namespace {

std::string full_table(double p1 = 5.0, int p2 = 7, double p3 = 9.0, double p4 = -1.0,
                       double p5 = 2.0)
{
    std::string s = "# i,i+3 table\n\n";
    for (int i = 0; i < 20; ++i)
        for (int j = i; j < 20; ++j) {
            char line[96];
            std::snprintf(line, sizeof line, "%c%c  %g %d %g %g %g\n", AMINO_ALPHABET[i],
                          AMINO_ALPHABET[j], p1, p2, p3, p4, p5);
            s += line;
        }
    return s;
}

std::string write(const std::string& name, const std::string& text)
{
    std::string p = temp_path(name);
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

double aa_p1()
{
    double p1, p2, p3, p4, p5;
    par_i3(T('A'), T('A'), &p1, &p2, &p3, &p4, &p5);
    return p1;
}

} // namespace

TEST_F(energy_functions, parameter_file_replaces_the_table)
{
    std::string msg = "x";
    std::string text = full_table();
    // Rows in either letter order, comments and CR LF line ends are accepted.
    text.replace(text.find("AC "), 3, "CA ");
    text += "# last line\r\n";
    ASSERT_EQ(load_i3_table(write("good.tab", text), msg), 0) << msg;
    EXPECT_TRUE(msg.empty());
    double p1, p2, p3, p4, p5;
    par_i3(T('W'), T('K'), &p1, &p2, &p3, &p4, &p5);
    EXPECT_EQ(p1, 5.0);
    EXPECT_EQ(p2, 7.0);
    EXPECT_EQ(p3, 9.0);
    EXPECT_EQ(p4, -1.0);
    EXPECT_EQ(p5, 2.0);
    // An unordered row (p1 above p2) is evaluated by the same tests in the same order: at
    // d = p1 = 6.2 the third piece applies (p2 < d < p3).
    ASSERT_EQ(load_i3_table(write("unordered.tab", full_table(6.2, 6, 10, -0.5, 1)), msg), 0);
    double h = 10 - 6, a1 = 6 * (1 - -0.5) / (h * h * h), d = static_cast<double>(6.2f);
    double expect = a1 * (d * d * d / 3 - 16 * d * d / 2 + 60 * d + 1000.0 / 6 - 6 * 100.0 / 2) - 0.5;
    EXPECT_NEAR(i3(d, 'A', 'A'), expect, 1e-12);
    reset_i3_table();
    EXPECT_EQ(aa_p1(), static_cast<double>(4.329f));
}

TEST_F(energy_functions, malformed_parameter_file_is_refused)
{
    std::string full = full_table();
    auto without = [&](const std::string& pair) {
        std::string t = full;
        size_t at = t.find("\n" + pair + " ");
        t.erase(at + 1, t.find('\n', at + 1) - at);
        return t;
    };
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"missing pair", without("KM"), "1 of the 210 residue pairs missing (first: KM)"},
        {"duplicate", full + "MK 5 7 9 -1 2\n", "pair MK given twice"},
        {"bad number", full.substr(0, full.find("AA")) + "AA 5 7 nine -1 2\n" + full.substr(full.find("AC")), "\"nine\" is not a number"},
        {"too few", full + "AA 5 7 9\n", "expected a residue pair and five numbers"},
        {"too many", full + "AA 5 7 9 1 2 3\n", "expected a residue pair and five numbers"},
        {"bad letters", full + "AB 5 7 9 -1 2\n", "is not a pair of residue letters"},
        {"one letter", full + "A 5 7 9 -1 2\n", "is not a pair of residue letters"},
        {"p2 not whole", full_table(5, 7, 9, -1, 2).replace(full.find("AA  5 7"), 7, "AA  5 7.5"), "p2 must be a whole number"},
        {"p1 = p2", full_table(7, 7), "p1 equals p2"},
        {"p2 too large", full_table(5, 40000), "p2 must be a whole number"},
        {"infinite", full.substr(0, full.find("AA")) + "AA inf 7 9 -1 2\n" + full.substr(full.find("AC")), "is not a number"},
        {"empty", "", "210 of the 210 residue pairs missing"},
        {"binary", std::string("\x01\x02\xff\xfe AA", 8), "expected a residue pair"},
    };
    for (const auto& c : cases) {
        std::string msg;
        std::string path = write("bad.tab", c.text);
        EXPECT_EQ(load_i3_table(path, msg), -1) << c.what;
        EXPECT_NE(msg.find(path), std::string::npos) << c.what << ": " << msg;
        EXPECT_NE(msg.find(c.says), std::string::npos) << c.what << ": " << msg;
        EXPECT_EQ(aa_p1(), static_cast<double>(4.329f)) << c.what; // the table in use stays
    }
    std::string msg;
    EXPECT_EQ(load_i3_table(temp_path("none.tab"), msg), -1);
    EXPECT_NE(msg.find("cannot be opened"), std::string::npos);

    // A named pipe nobody writes, and a directory: refused at once with a message.
    const std::string fifo = temp_path("pipe.tab");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::filesystem::path(fifo).parent_path().string()}) {
        EXPECT_EQ(load_i3_table(path, msg), -1) << path;
        EXPECT_NE(msg.find("not a regular file"), std::string::npos) << msg;
        EXPECT_EQ(aa_p1(), static_cast<double>(4.329f)); // the table in use stays
    }
}

TEST_F(energy_functions, setting_names_the_parameter_file)
{
    std::string msg;
    std::string good = write("env_good.tab", full_table(5.25, 7));
    ASSERT_EQ(setenv("TESSARIN_I3_TABLE", good.c_str(), 1), 0);
    EXPECT_EQ(init_i3_table(msg), 0);
    EXPECT_TRUE(msg.empty());
    EXPECT_EQ(aa_p1(), 5.25);
    std::string bad = write("env_bad.tab", "AA 1 2 3\n");
    ASSERT_EQ(setenv("TESSARIN_I3_TABLE", bad.c_str(), 1), 0);
    EXPECT_EQ(init_i3_table(msg), -1);
    EXPECT_NE(msg.find("TESSARIN_I3_TABLE"), std::string::npos) << msg;
    EXPECT_NE(msg.find("built-in"), std::string::npos) << msg;
    EXPECT_EQ(aa_p1(), static_cast<double>(4.329f));
    ASSERT_EQ(unsetenv("TESSARIN_I3_TABLE"), 0);
    EXPECT_EQ(init_i3_table(msg), 0);
    EXPECT_TRUE(msg.empty());
    EXPECT_EQ(aa_p1(), static_cast<double>(4.329f));
}

// Functions 18-22 on the real site of window 10..12 of 1HPV (CA filter, radius 6.5: columns
// 10 11 12 8 9 21 22 23 24 13 20), for the structure's own sequence and a variant with a gap,
// a foreign letter and other residue types. Reference values: the formulas and tables
// transcribed afresh, with their own PDB reading, in tests/factors/energy_site_reference.py.
TEST_F(energy_functions, real_site_of_1hpv_from_the_formulas)
{
    ASSERT_EQ(read_coord_range(std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb", 1, 0,
                               25000),
              0);
    calc clc;
    clc.atom = 1;
    clc.radius = 6.5;
    proper ppt;
    markbl mb;
    int m1[8] = {10, 1, 1, 1, 1, 1, 1, 1}, m2[8] = {12, 1, 1, 1, 1, 1, 1, 1}, ind[8] = {0};
    std::vector<std::string> r = {"PQITLWQRPLVTIKIGGQLKEALLDTGADD",
                                  "PQITLWQ-PLVTIKIGGQLKEXLLDTGCDY"};
    std::vector<uchar> text;
    for (const auto& s : r) text.insert(text.end(), s.begin(), s.end());
    const double expect[2][3] = {{-305.54203814821966, -301.05043966368567, -4.491598484534199},
                                 {-301.56991507887085, -297.9973684950917, -3.5725465837794315}};
    for (int fun = 18; fun <= 20; ++fun) {
        double v[2] = {1, 1};
        uchar g[2] = {9, 9};
        ASSERT_EQ(calc_fact_site(fun, 0, 50, {text.data(), nullptr, 2, 30, ppt, mb, clc},
                                 {m1, m2, 1, ind}, v, g),
                  0);
        for (int p = 0; p < 2; ++p) {
            // The loader centres the coordinates in single precision: about 1e-7 relative.
            EXPECT_NEAR(v[p], expect[p][fun - 18], 1e-6 * std::fabs(expect[p][fun - 18]))
                << fun << " " << p;
            EXPECT_EQ(g[p], 0);
        }
    }
    // The seven positions of the site members (the rest of the trace stays put).
    const double f21[2] = {0.03402108167384061, 0.018635040874806795};
    const double f22[2] = {-4.4945618236352, -3.5730756993654196};
    double v21[2], v22[2];
    uchar g[2];
    ASSERT_EQ(calc_fact_site(21, 0, 50, {text.data(), nullptr, 2, 30, ppt, mb, clc},
                             {m1, m2, 1, ind}, v21, g),
              0);
    ASSERT_EQ(calc_fact_site(22, 0, 50, {text.data(), nullptr, 2, 30, ppt, mb, clc},
                             {m1, m2, 1, ind}, v22, g),
              0);
    // The shifts are added to single-precision coordinates a few A from the origin, which
    // rounds them by up to 1e-6 A: the energies move by about 1e-6.
    for (int p = 0; p < 2; ++p) {
        EXPECT_NEAR(v21[p], f21[p], 1e-5) << p;
        EXPECT_NEAR(v22[p], f22[p], 5e-6) << p;
    }
}
