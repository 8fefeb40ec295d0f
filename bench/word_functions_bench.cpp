// Benchmarks of the alphabet-word analyses: (a) the cross-group word sum of one placement
// (every protein against every protein of the other groups) for 100 and 400 proteins, words of 5
// and 20 residues, and sequences that differ at 17% or at 3% of the positions (many equal
// words, as in a real family); (b) whole cross-group and conservation searches in search mode
// through the enumeration and the analysis step (placements per second), 400 proteins in 4 groups,
// one fragment of 20 columns, windows of 3 to 8 columns.
#include "analysis/analysis_step.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "factors/word_functions.h"
#include "example_data.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr int NCOL = 61; // 60 residues and the line end

// An alignment of n rows of related sequences (a few substitutions and gaps per row), groups
// 1..4 in turn, and the BLOSUM-like matrix of "1 on the diagonal, 0.5 elsewhere".
struct word_data {
    int nstr;
    std::vector<uchar> ali;
    markbl m;
    std::vector<double> mat = std::vector<double>(442, 0.5);
    // mut: substitutions per 100 residues (realistic families: a few).
    explicit word_data(int n, unsigned mut = 17) : nstr(n) {
        ali.resize(static_cast<std::size_t>(n) * NCOL + 1);
        std::uint32_t x = 2024;
        for (int p = 0; p < n; ++p) {
            for (int c = 0; c < NCOL - 1; ++c) {
                x = x * 1103515245u + 12345u;
                const unsigned r = (x >> 16) % 100;
                const char base = AMINO_ALPHABET[(c * 7) % 20];
                ali[p * NCOL + c] = r < 3 && mut > 3 ? '-'
                                    : r < mut        ? AMINO_ALPHABET[r % 20]
                                                     : base;
            }
            ali[p * NCOL + NCOL - 1] = '\n';
            m.marklin[p] = p % 4 + 1;
        }
        for (int i = 0; i < 21; ++i)
            mat[21 * i + i] = 1.0;
    }
};

// (a) Arguments: proteins, word length, substitutions per 100 residues.
static void BM_cross_group_sum(benchmark::State& state) {
    word_data d(static_cast<int>(state.range(0)), static_cast<unsigned>(state.range(2)));
    const int w = static_cast<int>(state.range(1));
    calc clc;
    int cl1[MAX_FRAGMENTS] = {11}, cl2[MAX_FRAGMENTS] = {10 + w};
    int ind[1] = {0};
    std::vector<double> out(d.nstr);
    std::vector<uchar> g(d.nstr);
    const proper ppt{}; // the word functions read no scale
    const factor_inputs in{d.ali.data(), nullptr, d.nstr, NCOL, ppt, d.m, clc};
    for (auto _ : state) {
        calc_fun_nword(in, {cl1, cl2, 1, ind}, d.mat.data(), out.data(), g.data());
        benchmark::DoNotOptimize(out.data());
    }
    const double pairs = 0.75 * d.nstr * d.nstr;
    state.counters["ns_per_pair"] = benchmark::Counter(
        pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_cross_group_sum)
    ->Args({100, 5, 17})
    ->Args({400, 5, 17})
    ->Args({400, 20, 17})
    ->Args({400, 5, 3})
    ->Args({400, 20, 3});

// (b) Arguments: analysis code (2 cross-group variation, 3 conservation), substitutions per 100.
static void BM_word_search(benchmark::State& state) {
    word_data d(400, static_cast<unsigned>(state.range(1)));
    const int n_stat = static_cast<int>(state.range(0));
    calc clc;
    clc.flag_fragm = 0;
    clc.min_fr = 3;
    clc.max_fr = 8;
    d.m.markcol1[0] = 21;
    d.m.markcol2[0] = 40;
    d.m.cmcolm[0] = 1;
    res_1 res;
    alloc_res1(res, clc);
    std::vector<double> action(405, 0.0);
    std::vector<uchar> names(400 * 8, 'n');
    seq_dat sd;
    sd.colf = 8;
    sd.size = static_cast<unsigned>(names.size());
    proper ppt;
    std::string path_res = "./", path_prog = "./";
    factor_code placeholder = 0;
    calc_n_fact(&placeholder, 0, 11, 0);
    data_set ds = bench_data_set(400, NCOL, d.ali, names);
    ds.path_res = path_res;
    ds.ppt = ppt;
    ds.m = d.m;
    ds.clc = clc;
    ds.res = res;
    ds.sd = sd;
    std::uint64_t variants = 0;
    for (auto _ : state) {
        ds.res.r_numst = 0;
        calc_var_fact(ds, action.data(), d.mat.data(), &placeholder, 1, n_stat, 1, path_prog);
        variants += var_fr_count();
    }
    state.counters["placements_per_s"] =
        benchmark::Counter(static_cast<double>(variants), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_word_search)
    ->Args({2, 17})
    ->Args({3, 17})
    ->Args({2, 3})
    ->Args({3, 3})
    ->Unit(benchmark::kMillisecond);
