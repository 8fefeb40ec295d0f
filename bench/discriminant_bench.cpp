// Benchmarks of the discriminant analysis as a search calls it: one hypothesis of k = 1, 3 and
// 8 factors over 400 proteins in three groups, in search mode (the participation codes, the
// compaction, the computation and the offer to the result store); and a whole split-mode
// discriminant search over three fragments, with and without the window reuse of the factor
// values.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/discriminant.h"
#include "analysis/analysis_step.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "example_data.h"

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
    data_set ds;
    ds.v1.nstrf = NSTR;
    ds.v1.colf = 100;
    ds.path_res = d.path_res;
    ds.ppt = d.ppt;
    ds.clc = d.clc;
    ds.res = d.res;
    ds.m = d.m;
    ds.sd = d.sd;
    const window_variant h{d.mat_val.data(), d.flg_gap.data(), d.markcl1, d.markcl2,
                           d.v_fact.data(),  k,                d.ind_fr,  1};
    for (auto _ : state) {
        for (int p = 0; p < NSTR; ++p)
            d.flg_gap[p] = 0;
        int st = discr_anal(ds, h, d.action.data(), 1, d.path_prog);
        benchmark::DoNotOptimize(st);
    }
}
BENCHMARK(BM_discr_anal_search)->Arg(1)->Arg(3)->Arg(8);

// The whole search: 120 proteins of 60 columns in three groups, 2 factors out of 6 candidates on
// three fragments of 12 columns, windows of 3 to 6. Argument 1: reuse on, 0: off.
void BM_discr_whole_search(benchmark::State& state) {
    constexpr int N = 120, NCOL = 60;
    std::vector<uchar> ali(std::size_t(N) * NCOL), names(std::size_t(N) * 8, ' ');
    std::vector<double> action(N, 1.0), prop_rel(442, 0.0);
    std::uint32_t x = 17;
    for (auto& c : ali) {
        x = x * 1103515245u + 12345u;
        c = uchar(AMINO_ALPHABET[(x >> 16) % 20]);
    }
    proper ppt;
    ppt.nsprt = 2;
    ppt.nprt.assign(2 * SCALE_NAME_SIZE, 0);
    ppt.vprt.resize(40);
    for (int i = 0; i < 40; ++i)
        ppt.vprt[i] = double((i * 7) % 13) / 4.0;
    markbl m;
    for (int p = 0; p < N; ++p)
        m.marklin[p] = 1 + p * 3 / N;
    m.nmcol = 3;
    for (int f = 0; f < 3; ++f) {
        m.markcol1[f] = 2 + 18 * f, m.markcol2[f] = 13 + 18 * f, m.cmcolm[f] = 1;
    }
    std::vector<factor_code> list(6);
    for (int i = 0; i < 6; ++i)
        calc_n_fact(&list[i], i % 3, i < 3 ? 0 : 9, i % 2);
    calc clc;
    clc.flag_fragm = 1;
    clc.min_fr = 3, clc.max_fr = 6;
    clc.min_n_fact = clc.max_n_fact = 2;
    clc.amount = 25;
    res_1 res;
    alloc_res1(res, clc);
    std::string path_prog;
    data_set ds = bench_data_set(N, NCOL, ali, names);
    ds.ppt = ppt;
    ds.m = m;
    ds.clc = clc;
    ds.res = res;
    var_fr_set_reuse(state.range(0) != 0);
    for (auto _ : state) {
        ds.res.n_stat = N_STAT_DISCRIMINANT;
        ds.res.r_numst = 0;
        int st = calc_var_fact(ds, action.data(), prop_rel.data(), list.data(),
                               unsigned(list.size()), N_STAT_DISCRIMINANT, 1, path_prog);
        benchmark::DoNotOptimize(st);
    }
    var_fr_set_reuse(true);
}
BENCHMARK(BM_discr_whole_search)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
