// The evaluator's loop over many rows (calc_fun_rows) gives, row by row, exactly the value and
// flag of the single-piece routines: the mean, the sum, the minimum, the maximum and the
// amplitude are worked out several rows side by side without a branch per character, and must
// still come out bit for bit as calc_fun_aver, calc_fun_sum, calc_fun_min, calc_fun_max and
// calc_fun_ampl give them (+0 against -0 included), whatever the piece holds (gaps, foreign
// letters, lower case, other bytes, nothing usable) and whatever the number of rows.
#include "factors/fragment_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Bit equality, so that +0 and -0 (and the last bit of a sum) are told apart.
bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(fragment_rows, equal_the_single_piece_routines_bit_for_bit) {
    proper ppt;
    ppt.nsprt = 3;
    ppt.vprt.resize(60);
    for (int i = 0; i < 60; ++i) // values of every size, with +0 and -0 among them
        ppt.vprt[i] = std::ldexp(std::sin(2.1 * i + 0.3), (i * 7) % 41 - 20);
    ppt.vprt[4] = 0.0;
    ppt.vprt[5] = -0.0;
    ppt.vprt[24] = -0.0;
    ppt.vprt[30] = 0.0;
    // Row 2: mostly zeros of both signs, so that extremes tie often, and values no extreme can
    // be tabled against (infinities, a NaN).
    const double inf = std::numeric_limits<double>::infinity();
    for (int i = 40; i < 60; ++i)
        ppt.vprt[i] = i % 3 == 0 ? -0.0 : i % 3 == 1 ? 0.0 : ppt.vprt[i];
    ppt.vprt[41] = inf;
    ppt.vprt[44] = -inf;
    ppt.vprt[47] = std::numeric_limits<double>::quiet_NaN();
    // Characters drawn from residues in both cases, the gap, an unknown letter and odd bytes.
    const char* pool = "ACDEFGHIKLMNPQRSTVWYacdefghiklmnpqrstvwy--XB.*\x01\xc8";
    const int npool = static_cast<int>(std::strlen(pool));
    std::uint32_t x = 5;
    auto next = [&] { return (x = x * 1103515245u + 12345u) >> 16; };
    for (int nstr : {1, 3, 4, 5, 9, 22}) {
        for (int n : {0, 1, 2, 7, 10, 33}) {
            const int stride = n + 3;
            std::vector<uchar> rows(static_cast<std::size_t>(nstr) * stride);
            for (int k = 0; k < nstr; ++k)
                for (int i = 0; i < stride; ++i) {
                    // Some rows only from residues (flag 0), some only of gaps (nothing usable).
                    const int kind = k % 4;
                    const int c = kind == 1   ? static_cast<int>(next() % 20)
                                  : kind == 2 ? 40 // '-'
                                              : static_cast<int>(next() % npool);
                    rows[static_cast<std::size_t>(k) * stride + i] = static_cast<uchar>(pool[c]);
                }
            for (int pr : {0, 1, 2, 5}) { // row 5 is not loaded
                for (int fun : {0, 6, 7, 8, 9}) {
                    SCOPED_TRACE(testing::Message()
                                 << "nstr " << nstr << " n " << n << " pr " << pr << " fun " << fun);
                    std::vector<double> val(nstr, 123.0);
                    std::vector<uchar> fl(nstr, 7);
                    ASSERT_EQ(calc_fun_rows(fun, {rows.data(), nstr, stride, n}, pr, ppt,
                                            val.data(), fl.data()),
                              0);
                    for (int k = 0; k < nstr; ++k) {
                        const uchar* p = rows.data() + static_cast<std::size_t>(k) * stride;
                        double v = -1;
                        uchar g = 0;
                        switch (fun) {
                            case 0: calc_fun_aver(p, n, pr, ppt, &v, &g); break;
                            case 6: calc_fun_min(p, n, pr, ppt, &v, &g); break;
                            case 7: calc_fun_max(p, n, pr, ppt, &v, &g); break;
                            case 8: calc_fun_ampl(p, n, pr, ppt, &v, &g); break;
                            default: calc_fun_sum(p, n, pr, ppt, &v, &g); break;
                        }
                        EXPECT_TRUE(same_bits(val[k], v)) << k << ": " << val[k] << " " << v;
                        EXPECT_EQ(fl[k], g) << k;
                    }
                }
            }
        }
    }
}
