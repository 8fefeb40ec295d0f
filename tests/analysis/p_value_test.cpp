// The p-values of the regression report: the upper tails of F and of each coefficient's t,
// computed as logarithms so that values below the range of a double survive, and their printed
// form. References from mpmath (betainc, regularized, 50 digits), which agrees with
// scipy.stats.f.sf / 2 * scipy.stats.t.sf wherever those do not underflow:
//   p_F = betainc(df/2, k/2, 0, df/(df + k F)), p_t = betainc(df/2, 1/2, 0, df/(df + t^2)).
#include "analysis/p_value_text.h"
#include "analysis/regression_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(p_values, F_tail_matches_reference_down_to_far_below_the_double_range) {
    struct {
        int n, k;
        double F, ln_p;
        const char* text;
    } cases[] = {
        {8, 2, 135.0185393258426, -10.0186700190105, "4.456e-05"},
        {400, 2, 309.0, -186.33346074155641, "1.192e-81"},
        {400, 1, 5000.0, -522.04057496634163, "1.908e-227"},
        {400, 3, 4000.0, -679.10489589614178, "1.171e-295"},
        {400, 4, 8000.0, -865.07895369039964, "2.000e-376"},
        {30, 4, 0.5, -0.30660616162450578, "0.735940"},
        {12, 1, 1e-3, -0.02491262255568914, "0.975395"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " k=" << c.k << " F=" << c.F);
        double ln_p = 0;
        ASSERT_EQ(reg_p_values(c.n, c.k, c.F, nullptr, &ln_p, nullptr), 0);
        EXPECT_NEAR(ln_p, c.ln_p, 1e-12 * std::fabs(c.ln_p) + 1e-15);
        EXPECT_EQ(p_value_text(ln_p), c.text);
    }
}

TEST(p_values, coefficient_tails_are_two_sided_t_tails) {
    // df = n - k - 1; H holds |t| of the intercept and the factors.
    const int n = 400, k = 2; // df 397
    const double H[] = {40.0, 120.0, 0.1};
    double ln_pF = 0, ln_pH[3] = {};
    ASSERT_EQ(reg_p_values(n, k, 309.0, H, &ln_pF, ln_pH), 0);
    EXPECT_NEAR(ln_pH[0], -323.77800187834297, 1e-12 * 324);
    EXPECT_NEAR(ln_pH[1], -721.42618615361252, 1e-12 * 722);
    EXPECT_NEAR(ln_pH[2], -0.082952566911439909, 1e-13); // 2 * t.sf(0.1, 397) = 0.920395
    const double small_t[] = {2.9021390688973083, 2.9021390688973083};
    double ln_p5[2] = {};
    ASSERT_EQ(reg_p_values(7, 1, 1.0, small_t, &ln_pF, ln_p5), 0); // df 5
    EXPECT_NEAR(ln_p5[0], -3.3900604188587873, 1e-12 * 3.4);
    EXPECT_EQ(p_value_cell(ln_pH[0]), " 2.43e-141");
    EXPECT_EQ(p_value_cell(ln_pH[1]), " 4.88e-314");
    EXPECT_EQ(p_value_cell(ln_p5[0]), "    0.034");
}

TEST(p_values, refusals) {
    double ln_p = 0;
    EXPECT_EQ(reg_p_values(3, 2, 1.0, nullptr, &ln_p, nullptr), 1); // no residual df
    EXPECT_EQ(reg_p_values(20, 0, 1.0, nullptr, &ln_p, nullptr), 1);
    EXPECT_EQ(reg_p_values(20, 9, 1.0, nullptr, &ln_p, nullptr), 1);
    EXPECT_EQ(reg_p_values(20, 2, -1.0, nullptr, &ln_p, nullptr), 1);
    EXPECT_EQ(reg_p_values(20, 2, std::numeric_limits<double>::quiet_NaN(), nullptr, &ln_p,
                           nullptr),
              1);
    // F = 0: nothing explained, p = 1.
    ASSERT_EQ(reg_p_values(20, 2, 0.0, nullptr, &ln_p, nullptr), 0);
    EXPECT_EQ(ln_p, 0.0);
}

TEST(p_values, printed_form_switches_at_one_thousandth) {
    struct {
        double p;
        const char* text;
        const char* cell;
    } cases[] = {
        {1.0, "1.000000", "    1.000"},
        {0.05, "0.050000", "    0.050"},
        {0.001, "0.001000", "    0.001"},
        {0.000999, "9.990e-04", " 9.99e-04"},
        {1.5e-300, "1.500e-300", " 1.50e-300"},
        {0.0, "0.000e+00", " 0.00e+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(p_value_text(std::log(c.p)), c.text);
        EXPECT_EQ(p_value_cell(std::log(c.p)), c.cell);
    }
    // From the logarithm alone: 10^-400.5 = 3.162e-401; 10^-400.00001 = 9.99977e-401, whose
    // mantissa rounds up to 10 and carries into the exponent.
    EXPECT_EQ(p_value_text(-400.5 * std::log(10.0)), "3.162e-401");
    EXPECT_EQ(p_value_text(-400.00001 * std::log(10.0)), "1.000e-400");
    EXPECT_EQ(p_value_cell(-1000.25 * std::log(10.0)), " 5.62e-1001");
}

} // namespace
