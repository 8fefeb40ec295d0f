// Benchmarks of the factor engine's hot paths: (a) one fragment factor over 400 proteins for
// each fragment function and window lengths 5, 20, 60 (cost per residue read); (b) the value
// matrix of 8 factors over 400 proteins; (c) whole enumerations with an analysis step that does
// nothing (cost per variant), once with factors that compute nothing (the enumeration's own
// cost) and once with fragment factors.
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "example_data.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr int NSTR = 400;
constexpr int NCOL = 120;

// An alignment of NSTR rows with a few gaps and foreign letters, and 4 property scales.
struct protein_data {
    std::vector<uchar> ali;
    proper ppt;
    protein_data() {
        ali.resize(static_cast<std::size_t>(NSTR) * NCOL);
        std::uint32_t x = 12345;
        for (auto& c : ali) {
            x = x * 1103515245u + 12345u;
            unsigned r = (x >> 16) % 100;
            c = r < 5 ? '-' : r < 6 ? 'X' : static_cast<uchar>(AMINO_ALPHABET[r % 20]);
        }
        ppt.nsprt = 4;
        ppt.vprt.resize(80);
        for (int i = 0; i < 80; ++i)
            ppt.vprt[i] = (i * 37 % 23) * 0.25 - 2.0;
    }
};

static const protein_data& data() {
    static protein_data d;
    return d;
}

static factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

// (a) Arguments: function, window length.
static void BM_fragment_factor(benchmark::State& state) {
    const protein_data& d = data();
    int fun = static_cast<int>(state.range(0));
    int w = static_cast<int>(state.range(1));
    markbl m;
    calc clc;
    int cl1[MAX_FRAGMENTS] = {11}, cl2[MAX_FRAGMENTS] = {10 + w};
    int ind[1] = {0};
    std::vector<double> out(NSTR);
    std::vector<uchar> g(NSTR);
    factor_code f = code(0, fun, 1);
    const factor_inputs in{d.ali.data(), nullptr, NSTR, NCOL, d.ppt, m, clc};
    for (auto _ : state) {
        calc_fact_val(f, in, {cl1, cl2, 1, ind}, out.data(), g.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    double residues = static_cast<double>(NSTR) * w;
    state.counters["ns_per_residue"] = benchmark::Counter(
        residues, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<std::int64_t>(residues) * state.iterations());
}
static void fragment_args(benchmark::internal::Benchmark* b) {
    for (int fun = 0; fun <= 9; ++fun)
        for (int w : {5, 20, 60})
            b->Args({fun, w});
}
BENCHMARK(BM_fragment_factor)->Apply(fragment_args);

// (b) Eight factors of different functions over one 20-column window each (split mode, eight
// fragments), 400 proteins.
static void BM_mat_val_8_factors(benchmark::State& state) {
    const protein_data& d = data();
    markbl m;
    calc clc;
    int cl1[MAX_FRAGMENTS], cl2[MAX_FRAGMENTS], ind[MAX_FRAGMENTS];
    factor_code v[8];
    int funs[8] = {0, 1, 3, 6, 7, 8, 9, 5};
    for (int i = 0; i < 8; ++i) {
        cl1[i] = 1 + 12 * i;
        cl2[i] = cl1[i] + 19;
        ind[i] = i;
        v[i] = code(i, funs[i], i % 4);
    }
    std::vector<double> mat(2 * 8 * NSTR);
    std::vector<uchar> g(NSTR + 10);
    const factor_inputs in{d.ali.data(), nullptr, NSTR, NCOL, d.ppt, m, clc};
    for (auto _ : state) {
        calc_mat_val(v, 8, in, {cl1, cl2, 8, ind}, mat.data(), g.data());
        benchmark::DoNotOptimize(mat.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_residue"] =
        benchmark::Counter(8.0 * 20 * NSTR, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_mat_val_8_factors);

// (c) A whole search with analysis code 0 (the step polls the keyboard and does nothing).
// Argument 0: factors of function 11 (nothing computed: the enumeration's own cost per
// variant); 1: mean and sum factors.
static void BM_enumeration(benchmark::State& state) {
    const protein_data& d = data();
    bool compute = state.range(0) != 0;
    markbl m;
    m.nmcol = 2;
    m.cmcolm[0] = m.cmcolm[1] = 1;
    m.markcol1[0] = 5, m.markcol2[0] = 24;  // 20 columns
    m.markcol1[1] = 40, m.markcol2[1] = 51; // 12 columns
    calc clc;
    clc.min_fr = 3;
    clc.max_fr = 6;
    clc.min_n_fact = 1;
    clc.max_n_fact = 2;
    std::vector<factor_code> list;
    for (int fr = 0; fr < 2; ++fr)
        for (int i = 0; i < 3; ++i)
            list.push_back(code(fr, compute ? (i == 0 ? 0 : 9) : 11, i));
    std::vector<double> action(NSTR, 1.0);
    std::vector<double> prop_rel(442, 1.0);
    std::vector<uchar> names(static_cast<std::size_t>(NSTR) * 12, ' ');
    std::string path_prog;
    res_1 res;
    data_set ds = bench_data_set(NSTR, NCOL, d.ali, names);
    ds.ppt = d.ppt;
    ds.m = m;
    ds.clc = clc;
    ds.res = res;
    std::uint64_t variants = 0;
    for (auto _ : state) {
        calc_var_fact(ds, action.data(), prop_rel.data(), list.data(),
                      static_cast<unsigned>(list.size()), 0, 1, path_prog);
        variants += var_fr_count();
    }
    state.counters["variants_per_s"] =
        benchmark::Counter(static_cast<double>(variants), benchmark::Counter::kIsRate);
    state.counters["ns_per_variant"] = benchmark::Counter(
        static_cast<double>(variants), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["variants"] =
        static_cast<double>(variants) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_enumeration)->Arg(0)->Arg(1);
