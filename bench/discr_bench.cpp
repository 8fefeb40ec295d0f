// Benchmarks of the discriminant analysis as a search calls it: one hypothesis of k = 1, 3 and
// 8 factors over 400 proteins in three groups, in search mode (the participation codes, the
// compaction, the computation and the offer to the result store).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/discr.h"
#include "factors/fact_code.h"

namespace {

constexpr int NSTR = 400;

struct bench_data {
    std::vector<double> mat_val, action;
    std::vector<uchar> flg_gap;
    std::vector<factor_code> v_fact;
    int markcl1[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1};
    int markcl2[MAX_FRAGMENTS] = {5, 5, 5, 5, 5, 5, 5, 5};
    int ind_fr[MAX_FRAGMENTS] = {0};
    int color_sn[4] = {0, 7, 15, 0};
    std::string path_res, path_prog;
    proper ppt;
    calc clc;
    res_1 res;
    markbl m;
    seq_dat sd;

    explicit bench_data(int k) {
        mat_val.resize(std::size_t(k) * NSTR);
        std::uint32_t x = 4711;
        for (int i = 0; i < k; ++i)
            for (int p = 0; p < NSTR; ++p) {
                x = x * 1103515245u + 12345u;
                // a group shift on top of noise, so that the groups separate a little
                mat_val[std::size_t(i) * NSTR + p] =
                    double((x >> 16) % 1000) / 100.0 + (p * 3 / NSTR) * 0.3 * (i + 1);
            }
        action.assign(NSTR, 1.0);
        flg_gap.assign(NSTR, 0);
        for (int p = 0; p < NSTR; ++p)
            m.marklin[p] = 1 + p * 3 / NSTR;
        v_fact.assign(std::size_t(k), 0);
        for (int i = 0; i < k; ++i)
            calc_n_fact(&v_fact[i], 0, 0, i);
        clc.amount = 25;
        alloc_res1(res, clc);
        res.n_stat = 50;
    }
};

void BM_discr_anal_search(benchmark::State& state) {
    const int k = int(state.range(0));
    bench_data d(k);
    for (auto _ : state) {
        for (int p = 0; p < NSTR; ++p)
            d.flg_gap[p] = 0;
        int st =
            discr_anal(d.mat_val.data(), d.action.data(), NSTR, 100, nullptr, d.markcl1, d.markcl2,
                       d.v_fact.data(), k, d.ind_fr, 1, nullptr, nullptr, nullptr, d.flg_gap.data(),
                       1, d.color_sn, d.path_res, d.path_prog, d.ppt, d.clc, d.res, d.m, d.sd);
        benchmark::DoNotOptimize(st);
    }
}
BENCHMARK(BM_discr_anal_search)->Arg(1)->Arg(3)->Arg(8);

} // namespace
