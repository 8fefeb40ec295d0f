// Cross-validation kernels on real data (41 proteins of the example set, three factors) against
// tests/analysis/cross_validation_reference.py: leave-one-out by refitting with numpy without
// each protein, k-fold with scikit-learn's KFold and LinearRegression over the same folds, and
// a direct leave-one-out discriminant rule; the folds and the seeded permutation.
#include "analysis/cross_validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct cv_set {
    std::vector<int> group;
    std::vector<double> y, x[3];
    const double* X[3];
    cv_set() {
        std::ifstream in(std::string(TESSARIN_TEST_DATA) + "/cross_validation/hivpr41.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream ls(line);
            int g;
            double v, a, b, c;
            ls >> g >> v >> a >> b >> c;
            group.push_back(g);
            y.push_back(v);
            x[0].push_back(a);
            x[1].push_back(b);
            x[2].push_back(c);
        }
        for (int i = 0; i < 3; ++i)
            X[i] = x[i].data();
    }
    int n() const { return static_cast<int>(y.size()); }
};

TEST(cross_validation, regression_matches_refits_and_scikit_learn_folds) {
    cv_set s;
    ASSERT_EQ(s.n(), 41);
    struct {
        int k;
        double r2, r2_adj, press, q2, rmsep, press5, q2_5;
    } cases[] = {
        {1, 0.22016839283168033, 0.20017271059659514, 20.919145138086581, 0.12734270069607589,
         0.7142989935233377, 26.529513367749754, -0.10669787577492906},
        {3, 0.47345161627349597, 0.43075850407945515, 16.498042755643478, 0.31177219050274363,
         0.63434319317149745, 20.531472564877959, 0.1435147430294168},
    };
    std::vector<int> fold(41);
    ASSERT_EQ(cv_folds(41, 5, 0, fold.data()), 0); // unshuffled: KFold(5)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        cv_reg_result r;
        ASSERT_EQ(cv_regression(41, c.k, s.X, s.y.data(), fold.data(), 5, r), 0);
        EXPECT_NEAR(r.r2, c.r2, 1e-12);
        EXPECT_NEAR(r.r2_adj, c.r2_adj, 1e-12);
        EXPECT_NEAR(r.press, c.press, 1e-11 * c.press);
        EXPECT_NEAR(r.q2, c.q2, 1e-11);
        EXPECT_NEAR(r.rmsep, c.rmsep, 1e-12);
        EXPECT_EQ(r.folds, 5);
        EXPECT_NEAR(r.press_kfold, c.press5, 1e-11 * c.press5);
        EXPECT_NEAR(r.q2_kfold, c.q2_5, 1e-11);
    }
    // Seed 7: the folds of KFold(5) over the program's permutation of the proteins.
    ASSERT_EQ(cv_folds(41, 5, 7, fold.data()), 0);
    cv_reg_result r;
    ASSERT_EQ(cv_regression(41, 3, s.X, s.y.data(), fold.data(), 5, r), 0);
    EXPECT_NEAR(r.press_kfold, 15.427673589183582, 1e-10);
    EXPECT_NEAR(r.q2_kfold, 0.35642341596608595, 1e-11);
}

TEST(cross_validation, folds_and_permutation) {
    std::vector<int> perm(41);
    cv_permutation(41, 7, perm.data());
    const int start[] = {14, 7, 26, 17, 37, 40, 20, 27}; // the reference script's splitmix64
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(perm[i], start[i]);
    std::vector<int> sorted = perm;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(sorted[i], i);

    // Sizes as KFold's: 41 in 5 folds is 9 8 8 8 8 (the first 41 % 5 one longer).
    std::vector<int> a(41), b(41);
    ASSERT_EQ(cv_folds(41, 5, 3, a.data()), 0);
    ASSERT_EQ(cv_folds(41, 5, 3, b.data()), 0);
    EXPECT_EQ(a, b); // the same seed, the same folds
    int size[5] = {};
    for (int f : a)
        ++size[f];
    EXPECT_EQ(std::vector<int>(size, size + 5), (std::vector<int>{9, 8, 8, 8, 8}));
    ASSERT_EQ(cv_folds(41, 5, 4, b.data()), 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(cv_folds(41, 1, 3, a.data()), 1);
    EXPECT_EQ(cv_folds(4, 5, 3, a.data()), 1);
}

TEST(cross_validation, regression_refusals) {
    // A factor that is constant, or that is another one, leaves a singular design; an
    // observation that alone fixes a coefficient has leverage 1.
    const double y[] = {1, 2, 4, 3, 5, 7};
    const double c[] = {2, 2, 2, 2, 2, 2};
    const double u[] = {1, 2, 3, 4, 5, 6};
    const double spike[] = {0, 0, 0, 0, 0, 1};
    cv_reg_result r;
    const double* constant[] = {c};
    EXPECT_EQ(cv_regression(6, 1, constant, y, nullptr, 0, r), 1);
    const double* twice[] = {u, u};
    EXPECT_EQ(cv_regression(6, 2, twice, y, nullptr, 0, r), 1);
    const double* lever[] = {u, spike};
    EXPECT_EQ(cv_regression(6, 2, lever, y, nullptr, 0, r), 2);
    EXPECT_EQ(r.n, 6); // the fit's own figures are still there
    EXPECT_GT(r.r2, 0.0);
    const double* one[] = {u};
    EXPECT_EQ(cv_regression(2, 1, one, y, nullptr, 0, r), 1); // n <= k + 1
    const double flat[] = {3, 3, 3, 3, 3, 3};
    EXPECT_EQ(cv_regression(6, 1, one, flat, nullptr, 0, r), 1); // SST 0
    EXPECT_EQ(cv_regression(6, 1, one, y, nullptr, 0, r), 0);
    EXPECT_EQ(r.folds, 0);
}

TEST(cross_validation, discriminant_leave_one_out_against_the_direct_rule) {
    cv_set s;
    cv_discr_result r;
    ASSERT_EQ(cv_discriminant(41, 3, s.X, s.group.data(), r), 0);
    EXPECT_EQ(r.n, 41);
    EXPECT_EQ(r.g, 3);
    EXPECT_EQ(r.correct, 27);
    EXPECT_NEAR(r.rate, 27.0 / 41, 1e-15);
    EXPECT_NEAR(r.chance, 0.37656157049375366, 1e-15);

    // By hand: two well separated groups of three on one variable, and a lone member of a third
    // group, which cannot be predicted without itself.
    const double v[] = {0, 1, 2, 10, 11, 12, 5};
    const int g[] = {1, 1, 1, 2, 2, 2, 3};
    const double* X[] = {v};
    ASSERT_EQ(cv_discriminant(7, 1, X, g, r), 0);
    EXPECT_EQ(r.correct, 6);
    EXPECT_NEAR(r.chance, (9.0 + 9.0 + 1.0) / 49, 1e-15);
    // Refusals: one group; too few observations; no scatter within the groups.
    const int one[] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(cv_discriminant(7, 1, X, one, r), 1);
    EXPECT_EQ(cv_discriminant(3, 1, X, g + 2, r), 1);
    const double same[] = {1, 1, 1, 2, 2, 2, 5};
    const double* Y[] = {same};
    EXPECT_EQ(cv_discriminant(7, 1, Y, g, r), 1);
}

} // namespace
