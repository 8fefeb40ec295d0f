// Benchmarks of the structure-activity search end to end: the factor enumeration, the value
// matrix, the regression fit and the offer to the result store (search mode, analysis code 1),
// in hypotheses per second, for 50, 200 and 400 proteins with 1, 2 and 3 factors. The factors
// are averages and sums over two marked fragments of 30 columns with windows of 10 columns (21
// placements per fragment: 21 hypotheses with one fragment, 441 with two). A second benchmark
// times the fit and store alone (mult_reg on a fixed matrix), without the factor values.
#include "analysis/regression_search.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "example_data.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int NCOL = 90;

// An alignment of nstr rows with a few gaps, 4 property scales and activities that depend on the
// residues of the two fragments (so that the fits are not degenerate).
struct protein_data {
    int nstr;
    std::vector<uchar> ali;
    std::vector<uchar> names;
    std::vector<double> action;
    proper ppt;
    markbl m;
    explicit protein_data(int n) : nstr(n) {
        ali.resize(static_cast<std::size_t>(n) * NCOL);
        names.assign(static_cast<std::size_t>(n) * 12, ' ');
        action.resize(static_cast<std::size_t>(n));
        std::uint32_t x = 2024u + static_cast<std::uint32_t>(n);
        for (std::size_t i = 0; i < ali.size(); ++i) {
            x = x * 1103515245u + 12345u;
            const unsigned r = (x >> 16) % 100;
            ali[i] = r < 3 ? '-' : static_cast<uchar>(AMINO_ALPHABET[r % 20]);
        }
        for (int p = 0; p < n; ++p) {
            x = x * 1103515245u + 12345u;
            double a = ((x >> 16) % 1000) / 500.0;
            for (int c = 10; c < 40; ++c)
                a += 0.05 * (ali[static_cast<std::size_t>(p) * NCOL + c] % 7);
            action[static_cast<std::size_t>(p)] = a;
            m.marklin[p] = 1 + p % 3;
        }
        ppt.nsprt = 4;
        ppt.nprt.assign(4 * SCALE_NAME_SIZE, 0);
        ppt.vprt.resize(80);
        for (int i = 0; i < 80; ++i)
            ppt.vprt[static_cast<std::size_t>(i)] = (i * 37 % 23) * 0.25 - 2.0;
        m.nmcol = 2;
        m.cmcolm[0] = m.cmcolm[1] = 1;
        m.markcol1[0] = 11, m.markcol2[0] = 40; // 30 columns
        m.markcol1[1] = 51, m.markcol2[1] = 80; // 30 columns
    }
};

factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

// Arguments: proteins, factors.
void BM_regression_search(benchmark::State& state) {
    const int nstr = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    protein_data d(nstr);
    calc clc;
    clc.amount = 25;
    clc.min_fr = clc.max_fr = 10;
    clc.min_n_fact = clc.max_n_fact = k;
    // k = 1: fragment 1; k = 2: one factor on each fragment; k = 3: a second one on fragment 1.
    const factor_code all[3] = {code(0, 0, 0), code(1, 9, 1), code(0, 0, 2)};
    std::vector<factor_code> list(all, all + k);
    std::vector<double> prop_rel(442, 1.0);
    std::string path_prog;
    res_1 res;
    alloc_res1(res, clc);
    res.n_stat = 1;
    data_set ds = bench_data_set(nstr, NCOL, d.ali, d.names);
    ds.ppt = d.ppt;
    ds.m = d.m;
    ds.clc = clc;
    ds.res = res;
    std::uint64_t hyps = 0;
    for (auto _ : state) {
        ds.res.r_numst = 0;
        calc_var_fact(ds, d.action.data(), prop_rel.data(), list.data(),
                      static_cast<unsigned>(list.size()), 1, 1, path_prog);
        hyps += var_fr_count();
    }
    state.counters["hyp_per_s"] =
        benchmark::Counter(static_cast<double>(hyps), benchmark::Counter::kIsRate);
    state.counters["hyps"] = static_cast<double>(hyps) / static_cast<double>(state.iterations());
    state.counters["stored"] = ds.res.r_numst;

}
BENCHMARK(BM_regression_search)
    ->ArgsProduct({{50, 200, 400}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// The fit and the offer alone, on a fixed matrix of k factors. Arguments: proteins, factors.
void BM_fit_and_store(benchmark::State& state) {
    const int nstr = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    protein_data d(nstr);
    std::vector<double> mat(static_cast<std::size_t>(k) * nstr);
    std::uint32_t x = 7;
    for (double& v : mat) {
        x = x * 1103515245u + 12345u;
        v = ((x >> 16) % 1000) / 100.0;
    }
    std::vector<uchar> gap(static_cast<std::size_t>(nstr), 0);
    calc clc;
    clc.min_fr = clc.max_fr = 10;
    res_1 res;
    alloc_res1(res, clc);
    res.n_stat = 1;
    std::string path_prog;
    int cl1[MAX_FRAGMENTS] = {11, 51}, cl2[MAX_FRAGMENTS] = {20, 60}, ind[MAX_FRAGMENTS] = {0, 1};
    factor_code v[3] = {code(0, 0, 0), code(1, 9, 1), code(0, 0, 2)};
    data_set ds = bench_data_set(nstr, NCOL, d.ali, d.names);
    ds.ppt = d.ppt;
    ds.m = d.m;
    ds.clc = clc;
    ds.res = res;
    const window_variant h{mat.data(), gap.data(), cl1, cl2, v, k, ind, 2};
    for (auto _ : state) {
        std::fill(gap.begin(), gap.end(), 0);
        mult_reg(ds, h, d.action.data(), 1, path_prog);
    }

    state.counters["hyp_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_fit_and_store)->ArgsProduct({{50, 200, 400}, {1, 2, 3}});

} // namespace
