// Speed of the statistics kernels on the search's hot path: reg_fit per hypothesis (50, 200 and
// 400 observations, 1 to 3 factors, with the working block taken once), the incomplete beta
// function alone, and the generalized eigenproblem of the discriminant analysis.
#include "analysis/matrix_algebra.h"
#include "analysis/regression_fit.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Deterministic pseudo-random values in [-0.5, 0.5).
double noise(int i, int mult) {
    // The product is reduced in integer arithmetic before the division, so the values repeat
    // exactly from run to run: i = 1, mult = 7919 gives 919 / 1000 - 0.5 = 0.419.
    return (i * mult % 1000) / 1000.0 - 0.5;
}

void BM_reg_fit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    std::vector<std::vector<double>> cols(k, std::vector<double>(n));
    std::vector<double> y(n);
    for (int i = 0; i < n; ++i) {
        double t = 0.0;
        for (int j = 0; j < k; ++j) {
            // Each factor gets its own multiplier, so the columns are not multiples of one
            // another; factor j spans [-(j+1)/2, (j+1)/2).
            cols[j][i] = noise(i, 7919 + 104 * j) * (j + 1);
            t += (j + 1.5) * cols[j][i];
        }
        // The true slopes are 1.5, 2.5 and 3.5 with no constant term; the added noise keeps the
        // fit from being exact.
        y[i] = t + noise(i, 104729);
    }
    // X points into cols, so cols must not be resized while the fits run.
    std::vector<const double*> X;
    for (auto& c : cols)
        X.push_back(c.data());
    std::vector<double> YY(n), B(k + 1), B1(k + 1), B2(k + 1), H(k + 1), P(k + 1);
    double F = 0, sig = 0, tail = 0;
    reg_work w;
    reg_work_take(w, n, k);
    for (auto _ : state) {
        const int st = reg_fit(reg_data{n, k, 0.95, X.data(), y.data()},
                               reg_results{YY.data(), B.data(), B1.data(), B2.data(), H.data(),
                                           P.data(), &F, &sig, &tail},
                               &w);
        benchmark::DoNotOptimize(st);
        benchmark::DoNotOptimize(tail);
    }
    state.counters["fits/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_reg_fit)->ArgsProduct({{50, 200, 400}, {1, 2, 3}});

void BM_beta_inc(benchmark::State& state) {
    // Arguments are doubled to allow half-integers: {1, 48} gives a = 0.5, b = 24.
    const double a = state.range(0) / 2.0, b = state.range(1) / 2.0;
    const double xs[4] = {0.05, 0.3, 0.7, 0.95};
    int i = 0;
    for (auto _ : state) {
        double I = 0, Ic = 0;
        // The mask cycles through the four points, which works because their count is a power of
        // two.
        const double x = xs[i++ & 3];
        benchmark::DoNotOptimize(beta_inc2(a, b, x, 1.0 - x, &I, &Ic));
        benchmark::DoNotOptimize(I);
    }
}
BENCHMARK(BM_beta_inc)->Args({1, 48})->Args({4, 198})->Args({1, 398})->Args({60, 400});

void BM_mat_sobzn9(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> b(n * n), w(n * n), l(n), u(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            const double v = noise(i * n + j, 7919);
            b[i * n + j] = b[j * n + i] = v + (i == j ? 1.0 : 0.0);
            // Mirroring keeps both matrices symmetric. The large diagonal makes w positive
            // definite: for n = 8 it is at least 7.95, while the other entries of a row sum to at
            // most 0.35 in magnitude.
            w[i * n + j] = w[j * n + i] = 0.1 * v + (i == j ? n : 0.0);
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(mat_sobzn9(b.data(), w.data(), n, l.data(), u.data()));
}
BENCHMARK(BM_mat_sobzn9)->Arg(2)->Arg(4)->Arg(8);

} // namespace
