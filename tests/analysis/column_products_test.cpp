// The sums of products of the search engine's screen against the plain double loop, for every
// build the processor runs: small whole-number columns, whose sums are exact in any order, in
// blocks of every shape the kernel cuts (a short last block of either side) and protein counts
// around its vector widths and slice length.
#include "analysis/column_products.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// Column c, protein p < n: a small whole number (some negative); past n up to the next column a
// value that would show if it were read.
std::vector<double> columns(int count, std::size_t stride, int n, int seed) {
    std::vector<double> v(static_cast<std::size_t>(count) * stride, 1e300);
    for (int c = 0; c < count; ++c)
        for (int p = 0; p < n; ++p)
            v[c * stride + p] = static_cast<double>((c * 7 + p * 3 + seed) % 11 - 5);
    return v;
}

} // namespace

TEST(column_products, every_pair_of_two_column_sets_as_the_plain_loop_gives) {
    const struct {
        int na, nb, n;
    } cases[] = {{1, 1, 1},   {2, 4, 4},     {3, 5, 3},    {5, 7, 33},   {4, 9, 150},
                 {7, 3, 301}, {18, 30, 400}, {1, 200, 97}, {3, 6, 1030}, {2, 5, 519}};
    for (int build = PRODUCTS_PORTABLE; build <= column_products_widest(); ++build) {
        column_products_set_build(static_cast<products_build>(build));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "build " << build << " " << c.na << "x" << c.nb << " n " << c.n);
            const std::size_t stride = static_cast<std::size_t>(c.n) + 5;
            const std::vector<double> x = columns(c.na, stride, c.n, 1);
            const std::vector<double> y = columns(c.nb, stride, c.n, 4);
            std::vector<double> out(static_cast<std::size_t>(c.na) * c.nb, -1.0);
            column_products(x.data(), c.na, y.data(), c.nb, stride, c.n, out.data());
            for (int u = 0; u < c.na; ++u)
                for (int v = 0; v < c.nb; ++v) {
                    double want = 0;
                    for (int p = 0; p < c.n; ++p)
                        want += x[u * stride + p] * y[v * stride + p];
                    ASSERT_EQ(out[static_cast<std::size_t>(u) * c.nb + v], want) << u << "," << v;
                }
            for (int u = 0; u < c.na; ++u)
                EXPECT_EQ(column_dot(x.data() + u * stride, y.data(), c.n),
                          out[static_cast<std::size_t>(u) * c.nb]);
        }
    }
    column_products_set_build(PRODUCTS_AVX512);
}
