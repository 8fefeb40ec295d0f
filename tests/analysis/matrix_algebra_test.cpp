// The matrix kernels: Cholesky factor inverse, Jacobi eigenvalues, elimination, the generalized
// eigenproblem, the permutation sort and the correlation, on cases worked out by hand or with
// an outside library (named at each case).
#include "analysis/matrix_algebra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using mat = std::vector<double>;

mat mul(const mat& a, const mat& b, int n) {
    mat c(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                c[i * n + j] += a[i * n + k] * b[k * n + j];
    return c;
}

mat transpose(const mat& a, int n) {
    mat t(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            t[j * n + i] = a[i * n + j];
    return t;
}

std::vector<double> sorted(const double* v, int n) {
    std::vector<double> s(v, v + n);
    std::sort(s.begin(), s.end());
    return s;
}

// Checks column i of u against b v = lambda w v, unit length and the sign convention.
void expect_eigenpairs(const mat& b, const mat& w, int n, const double* l, const double* u,
                       double tol) {
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "eigenpair " << i << " lambda " << l[i]);
        double len = 0.0;
        int last = n - 1;
        while (last > 0 && u[last * n + i] == 0.0)
            --last;
        EXPECT_GT(u[last * n + i], 0.0);
        for (int r = 0; r < n; ++r) {
            double bv = 0.0, wv = 0.0;
            for (int k = 0; k < n; ++k) {
                bv += b[r * n + k] * u[k * n + i];
                wv += w[r * n + k] * u[k * n + i];
            }
            EXPECT_NEAR(bv, l[i] * wv, tol) << "row " << r;
            len += u[r * n + i] * u[r * n + i];
        }
        EXPECT_NEAR(len, 1.0, 1e-14);
    }
}

} // namespace

TEST(matrix_algebra, mat_mult_multiplies_rectangles) {
    const double a[6] = {1, 2, 3, 4, 5, 6};    // 2 x 3
    const double b[6] = {7, 8, 9, 10, 11, 12}; // 3 x 2
    double c[4] = {};
    EXPECT_EQ(mat_mult(a, b, c, 2, 3, 2), 0);
    EXPECT_EQ(c[0], 58.0);
    EXPECT_EQ(c[1], 64.0);
    EXPECT_EQ(c[2], 139.0);
    EXPECT_EQ(c[3], 154.0);
}

TEST(matrix_algebra, mat_xol1_inverts_the_cholesky_factor) {
    // ((4, 2), (2, 3)) = L L' with L = ((2, 0), (1, sqrt 2)); L^-1 = ((1/2, 0),
    // (-1 / (2 sqrt 2), 1 / sqrt 2)).
    double a[3] = {4, 2, 3};
    ASSERT_EQ(mat_xol1(2, a), 0);
    EXPECT_DOUBLE_EQ(a[0], 0.5);
    EXPECT_DOUBLE_EQ(a[1], -1.0 / (2.0 * std::sqrt(2.0)));
    EXPECT_DOUBLE_EQ(a[2], 1.0 / std::sqrt(2.0));

    // Order 3: G = L^-1 must give G A G' = I.
    const mat A = {4, 2, -2, 2, 10, 4, -2, 4, 9};
    double p[6] = {4, 2, 10, -2, 4, 9};
    ASSERT_EQ(mat_xol1(3, p), 0);
    const mat G = {p[0], 0, 0, p[1], p[2], 0, p[3], p[4], p[5]};
    const mat I = mul(mul(G, A, 3), transpose(G, 3), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(I[i * 3 + j], i == j ? 1.0 : 0.0, 1e-15);
    // By hand: L(3,3) = sqrt(9 - 1 - 25/9) = sqrt(47) / 3.
    EXPECT_DOUBLE_EQ(p[5], 3.0 / std::sqrt(47.0));
}

TEST(matrix_algebra, mat_xol1_statuses) {
    struct {
        const char* what;
        int n;
        std::vector<double> a;
        int status;
    } cases[] = {
        {"negative first element", 2, {-4, 2, 3}, MAT_NOT_PD},
        {"indefinite", 2, {1, 2, 1}, MAT_NOT_PD},
        {"zero first element", 2, {0, 0, 1}, MAT_ZERO_FACTOR},
        {"zero pivot, order 3", 3, {1, 1, 1, 0, 0, 1}, MAT_ZERO_FACTOR},
        {"zero pivot, order 2, seen at the inversion", 2, {1, 1, 1}, MAT_ZERO_INVERSE},
        {"order 0", 0, {1}, MAT_BAD_ORDER},
    };
    for (auto& c : cases) {
        std::vector<double> a = c.a;
        EXPECT_EQ(mat_xol1(c.n, a.data()), c.status) << c.what;
    }
    // A negative first element is refused before anything is changed.
    double a[3] = {-4, 2, 3};
    mat_xol1(2, a);
    EXPECT_EQ(a[0], -4.0);
    EXPECT_EQ(a[1], 2.0);
    EXPECT_EQ(a[2], 3.0);
}

TEST(matrix_algebra, mat_sobzn3_finds_known_eigenvalues) {
    // Householder reflector Q = I - 2 v v' / v'v with v = (1, 2, 3, 4): Q diag(5, -1, 2, 0.5) Q'
    // has exactly those eigenvalues (numpy eigvalsh agrees to 1e-15).
    const double v[4] = {1, 2, 3, 4};
    mat Q(16), D(16, 0.0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            Q[i * 4 + j] = (i == j ? 1.0 : 0.0) - 2.0 * v[i] * v[j] / 30;
    D[0] = 5, D[5] = -1, D[10] = 2, D[15] = 0.5;
    const mat H = mul(mul(Q, D, 4), transpose(Q, 4), 4);
    struct {
        const char* what;
        int n;
        mat a;
        std::vector<double> eig; // increasing
    } cases[] = {
        {"((2, 1), (1, 2))", 2, {2, 1, 1, 2}, {1, 3}},
        {"second difference of order 3",
         3,
         {2, -1, 0, -1, 2, -1, 0, -1, 2},
         {2 - std::sqrt(2.0), 2, 2 + std::sqrt(2.0)}},
        {"reflected diagonal of order 4", 4, H, {-1, 0.5, 2, 5}},
        {"order 1", 1, {7.5}, {7.5}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> res(c.n, -99.0);
        ASSERT_EQ(mat_sobzn3(c.a.data(), 1e-6, c.n, res.data()), 0);
        const std::vector<double> got = sorted(res.data(), c.n);
        for (int i = 0; i < c.n; ++i)
            EXPECT_NEAR(got[i], c.eig[i], 1e-12);
    }
}

TEST(matrix_algebra, mat_sobzn3_diagonal_matrix_runs_to_the_sweep_limit) {
    // With no off-diagonal mass the threshold is 0, every pair qualifies and is turned by the
    // identity (or by 45 degrees for equal diagonal elements), so the sweeps never end by the
    // threshold: status 30 after n^4 sweeps, the diagonal kept.
    double a[9] = {3, 0, 0, 0, 1, 0, 0, 0, 2};
    double res[3];
    EXPECT_EQ(mat_sobzn3(a, 1e-6, 3, res), MAT_ITER_LIMIT);
    EXPECT_EQ(res[0], 3.0);
    EXPECT_EQ(res[1], 1.0);
    EXPECT_EQ(res[2], 2.0);
    double e[9] = {2, 0, 0, 0, 2, 0, 0, 0, 5};
    EXPECT_EQ(mat_sobzn3(e, 1e-6, 3, res), MAT_ITER_LIMIT);
    const std::vector<double> got = sorted(res, 3);
    EXPECT_NEAR(got[0], 2.0, 1e-13);
    EXPECT_NEAR(got[1], 2.0, 1e-13);
    EXPECT_NEAR(got[2], 5.0, 1e-13);
}

TEST(matrix_algebra, sgn_m_signs) {
    EXPECT_EQ(sgn_m(-2.5), -1);
    EXPECT_EQ(sgn_m(1e-300), 1);
    EXPECT_EQ(sgn_m(0.0), 0);
    EXPECT_EQ(sgn_m(-0.0), 0);
}

TEST(matrix_algebra, mat_linurg_solves_and_exchanges_rows_only_at_a_zero_pivot) {
    {
        double a[4] = {0, 1, 1, 0}, b[2] = {2, 3}, x[2];
        ASSERT_EQ(mat_linurg(a, b, x, 2), 0);
        EXPECT_EQ(x[0], 3.0);
        EXPECT_EQ(x[1], 2.0);
    }
    {
        // The zero pivot is exchanged with the first row below that has a non-zero element in
        // its column (row 1), not with the largest one (row 2); row 0 keeps the row moved up.
        double a[9] = {0, 1, 1, 1, 1, 0, 5, 0, 1}, b[3], x[3];
        b[0] = 0 * 1 + 1 * 2 + 1 * 3;
        b[1] = 1 * 1 + 1 * 2 + 0 * 3;
        b[2] = 5 * 1 + 0 * 2 + 1 * 3;
        ASSERT_EQ(mat_linurg(a, b, x, 3), 0);
        EXPECT_EQ(a[0], 1.0);
        EXPECT_EQ(a[1], 1.0);
        EXPECT_EQ(a[2], 0.0);
        EXPECT_NEAR(x[0], 1.0, 1e-15);
        EXPECT_NEAR(x[1], 2.0, 1e-15);
        EXPECT_NEAR(x[2], 3.0, 1e-15);
    }
    {
        // A pivot that becomes 0 in the middle: ((1, 1, 1), (1, 1, 2), (1, 2, 1)) x = (6, 9, 8).
        double a[9] = {1, 1, 1, 1, 1, 2, 1, 2, 1}, b[3] = {6, 9, 8}, x[3];
        ASSERT_EQ(mat_linurg(a, b, x, 3), 0);
        EXPECT_NEAR(x[0], 1.0, 1e-15);
        EXPECT_NEAR(x[1], 2.0, 1e-15);
        EXPECT_NEAR(x[2], 3.0, 1e-15);
    }
    struct {
        const char* what;
        int n;
        std::vector<double> a, b;
        int status;
        double x0;
    } cases[] = {
        {"zero matrix", 2, {0, 0, 0, 0}, {1, 1}, MAT_SINGULAR, 0},
        {"last pivot zero", 2, {1, 2, 2, 4}, {1, 1}, MAT_SINGULAR, 0},
        {"order 0", 0, {1}, {1}, MAT_LIN_BAD_ORDER, 0},
        {"order 1", 1, {2}, {3}, 0, 1.5},
        {"order 1, zero", 1, {0}, {3}, 0, 0.0},
    };
    for (auto& c : cases) {
        double x[2] = {-7, -7};
        EXPECT_EQ(mat_linurg(c.a.data(), c.b.data(), x, c.n), c.status) << c.what;
        if (c.status == 0) {
            EXPECT_EQ(x[0], c.x0) << c.what;
        }
    }
}

TEST(matrix_algebra, mat_sobzn9_generalized_eigenpairs) {
    // Eigenvalues of W^-1 B by mpmath at 40 digits (scipy.linalg.eigh(B, W) agrees):
    // 1.5607743225222352, 2.195017586428843, 2.1982229477875139.
    const mat B = {4, 1, 0.5, 1, 3, 0.2, 0.5, 0.2, 2};
    const mat W = {2, 0.3, 0.1, 0.3, 1.5, 0.2, 0.1, 0.2, 1};
    double l[3], u[9];
    ASSERT_EQ(mat_sobzn9(B.data(), W.data(), 3, l, u), 0);
    const std::vector<double> got = sorted(l, 3);
    EXPECT_NEAR(got[0], 1.5607743225222352, 1e-12);
    EXPECT_NEAR(got[1], 2.195017586428843, 1e-12);
    EXPECT_NEAR(got[2], 2.1982229477875139, 1e-12);
    // The Jacobi step stops at a threshold of 1e-6 of the off-diagonal mass; with two
    // eigenvalues 3e-3 apart the vectors keep residues of a few 1e-12.
    expect_eigenpairs(B, W, 3, l, u, 1e-10);
    // Reconstruction: with V the eigenvectors and D = V' W V (diagonal, as V is W-orthogonal),
    // B = W V L D^-1 V' W.
    const mat V(u, u + 9);
    const mat D = mul(mul(transpose(V, 3), W, 3), V, 3);
    mat LDi(9, 0.0);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            if (i != j) {
                EXPECT_NEAR(D[i * 3 + j], 0.0, 1e-10);
            }
        LDi[i * 3 + i] = l[i] / D[i * 3 + i];
    }
    const mat WV = mul(W, V, 3);
    const mat R = mul(mul(WV, LDi, 3), transpose(WV, 3), 3);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(R[i], B[i], 1e-10) << i;
}

TEST(matrix_algebra, mat_sobzn9_unit_w_gives_ordinary_eigenvalues_without_negatives) {
    // ((1, 2), (2, 1)) has eigenvalues 3 and -1 with eigenvectors (1, 1) and (-1, 1).
    const mat B = {1, 2, 2, 1}, W = {1, 0, 0, 1};
    double l[2], u[4];
    ASSERT_EQ(mat_sobzn9(B.data(), W.data(), 2, l, u), 0);
    const int big = l[0] > l[1] ? 0 : 1, neg = 1 - big;
    EXPECT_NEAR(l[big], 3.0, 1e-14);
    EXPECT_EQ(l[neg], 0.0);
    const double h = 1.0 / std::sqrt(2.0);
    EXPECT_NEAR(u[0 * 2 + big], h, 1e-15);
    EXPECT_NEAR(u[1 * 2 + big], h, 1e-15);
    EXPECT_NEAR(u[0 * 2 + neg], -h, 1e-15);
    EXPECT_NEAR(u[1 * 2 + neg], h, 1e-15);
}

TEST(matrix_algebra, mat_sobzn9_repeated_and_zero_last_components) {
    // Between-group scatter of two groups: rank 1, B = g g'. The eigenvalues are g' W^-1 g =
    // 4.552529182879377 (numpy) and 0 twice; the leading block of B - 0 W is singular, yet every
    // column must still be an eigenvector.
    const mat W = {2, 0.3, 0.1, 0.3, 1.5, 0.2, 0.1, 0.2, 1};
    const double g[3] = {1, 2, -1};
    mat B(9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            B[i * 3 + j] = g[i] * g[j];
    double l[3], u[9];
    ASSERT_EQ(mat_sobzn9(B.data(), W.data(), 3, l, u), 0);
    const std::vector<double> got = sorted(l, 3);
    EXPECT_NEAR(got[0], 0.0, 1e-14);
    EXPECT_NEAR(got[1], 0.0, 1e-14);
    EXPECT_NEAR(got[2], 4.552529182879377, 1e-12);
    expect_eigenpairs(B, W, 3, l, u, 1e-12);

    // Block diagonal, W = I: eigenvectors (1, 1, 0) / sqrt 2 for 3, (1, -1, 0) / sqrt 2 for 1
    // and (0, 0, 1) for 5. A last component of 0 leaves the sign to the last non-zero one.
    const mat Bb = {2, 1, 0, 1, 2, 0, 0, 0, 5}, I = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(mat_sobzn9(Bb.data(), I.data(), 3, l, u), 0);
    expect_eigenpairs(Bb, I, 3, l, u, 1e-14);
    const double h = 1.0 / std::sqrt(2.0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(l[i]);
        if (std::fabs(l[i] - 3.0) < 1e-9) {
            EXPECT_NEAR(u[0 * 3 + i], h, 1e-15);
            EXPECT_NEAR(u[1 * 3 + i], h, 1e-15);
            EXPECT_EQ(u[2 * 3 + i], 0.0);
        } else if (std::fabs(l[i] - 1.0) < 1e-9) {
            EXPECT_NEAR(u[0 * 3 + i], -h, 1e-15);
            EXPECT_NEAR(u[1 * 3 + i], h, 1e-15);
            EXPECT_EQ(u[2 * 3 + i], 0.0);
        } else {
            EXPECT_NEAR(l[i], 5.0, 1e-14);
            EXPECT_EQ(u[2 * 3 + i], 1.0);
        }
    }
}

TEST(matrix_algebra, mat_sobzn9_statuses) {
    double l[2], u[4];
    const mat B = {1, 2, 2, 1};
    const mat not_pd = {1, 2, 2, 1};
    EXPECT_EQ(mat_sobzn9(B.data(), not_pd.data(), 2, l, u), MAT_NOT_PD);
    // A diagonal problem leaves nothing for the threshold to fall from: status 30.
    const mat Bd = {3, 0, 0, 1}, I = {1, 0, 0, 1};
    EXPECT_EQ(mat_sobzn9(Bd.data(), I.data(), 2, l, u), MAT_ITER_LIMIT);
    // Order 1: lambda = b / w.
    const double b1 = 6, w1 = 2;
    double l1, u1;
    ASSERT_EQ(mat_sobzn9(&b1, &w1, 1, &l1, &u1), 0);
    EXPECT_NEAR(l1, 3.0, 1e-15);
    EXPECT_EQ(u1, 1.0);
}

TEST(matrix_algebra, mat_sobzn9_ws_on_a_reused_block_gives_the_same_bits) {
    // One work block, filled with NaN first and then left dirty by each call, serves problems
    // of orders 4, 2 and 3 in turn; every result must equal that of the allocating form bit for
    // bit (statuses included, here 0 and the not-positive-definite 1).
    struct Case {
        int n;
        mat b, w;
    };
    const Case cases[] = {
        {4,
         {5, 1, 0.5, -1, 1, 4, 0.2, 0.3, 0.5, 0.2, 3, 0.1, -1, 0.3, 0.1, 2},
         {3, 0.2, 0.1, 0, 0.2, 2, 0.3, 0.1, 0.1, 0.3, 1.5, 0.2, 0, 0.1, 0.2, 1}},
        {2, {1, 2, 2, 1}, {1, 0, 0, 1}},
        {3, {4, 1, 0.5, 1, 3, 0.2, 0.5, 0.2, 2}, {2, 0.3, 0.1, 0.3, 1.5, 0.2, 0.1, 0.2, 1}},
        {2, {1, 2, 2, 1}, {1, 2, 2, 1}},
    };
    std::vector<double> work(mat_sobzn9_work_size(4), std::nan(""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        double l1[4] = {}, u1[16] = {}, l2[4] = {}, u2[16] = {};
        const int st = mat_sobzn9(c.b.data(), c.w.data(), c.n, l1, u1);
        EXPECT_EQ(mat_sobzn9_ws(c.b.data(), c.w.data(), c.n, l2, u2, work.data()), st);
        EXPECT_EQ(std::memcmp(l1, l2, sizeof l1), 0);
        EXPECT_EQ(std::memcmp(u1, u2, sizeof u1), 0);
    }
}

TEST(matrix_algebra, sort0_d_sorts_decreasing_with_the_permutation) {
    struct {
        std::vector<double> x, sorted;
        std::vector<int> p;
    } cases[] = {
        {{1, 3, 3, 2}, {3, 3, 2, 1}, {1, 2, 3, 0}},
        {{5, 4, 1}, {5, 4, 1}, {0, 1, 2}},
        {{-1, -1, 0}, {0, -1, -1}, {2, 1, 0}},
        {{}, {}, {}},
    };
    for (auto& c : cases) {
        std::vector<int> p(c.x.size(), -1);
        EXPECT_EQ(sort0_d(c.x.data(), static_cast<int>(c.x.size()), p.data()), 0);
        EXPECT_EQ(c.x, c.sorted);
        EXPECT_EQ(p, c.p);
    }
}

TEST(matrix_algebra, pirs_correlation) {
    // By hand: deviations (-1.5, -0.5, 0.5, 1.5) and (-0.5, -1.5, 1.5, 0.5): r = 3 / 5.
    const double x[4] = {1, 2, 3, 4}, y[4] = {2, 1, 4, 3}, z[4] = {8, 6, 4, 2};
    double r = 0;
    ASSERT_EQ(pirs(x, y, 4, &r), 0);
    EXPECT_NEAR(r, 0.6, 1e-15);
    ASSERT_EQ(pirs(x, z, 4, &r), 0);
    EXPECT_NEAR(r, -1.0, 1e-15);
    const double c[4] = {2.5, 2.5, 2.5, 2.5};
    r = 9.0;
    EXPECT_EQ(pirs(c, x, 4, &r), MAT_NO_SPREAD);
    EXPECT_EQ(pirs(x, c, 4, &r), MAT_NO_SPREAD);
    EXPECT_EQ(r, 9.0);
    EXPECT_EQ(pirs(x, y, 0, &r), MAT_NO_SPREAD);
}
