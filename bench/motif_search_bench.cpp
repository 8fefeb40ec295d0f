// Benchmarks of the motif search on the example data (the HIV-1 protease isolates of
// examples/HIVPR.ALI with examples/BLOSUM62.MAT, a mismatch limit of 20%): candidates per second
// of the whole search (every candidate compared with the later proteins, the new motifs counted
// and stored), for a group of 40 proteins over 30 columns and 100 proteins over all 99, lengths 4
// to 8; and the marking of one motif in 400 rows.
#include "data/matrix_files.h"
#include "motifs/motif_marking.h"
#include "motifs/motif_search.h"
#include "example_data.h"

#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

namespace {

struct example {
    std::vector<uchar> ali;
    int nstr = 0, colf = 0;
    std::vector<double> mat = std::vector<double>(625, 0.0);
    example() {
        std::vector<std::string> rows = bench_example::alignment_rows();
        nstr = static_cast<int>(rows.size());
        colf = rows.empty() ? 0 : static_cast<int>(rows[0].size()) + 1;
        for (std::string& r : rows)
            r.resize(static_cast<std::size_t>(colf - 1), '-');
        ali = bench_example::alignment_text(rows);
        std::string h1, h2;
        int n = 0, m = 0;
        read_mat_rel(std::span<double>(mat), bench_example::path("BLOSUM62.MAT"), h1, h2, n, m);
        mat[MOTIF_MATRIX_LIMIT] = 20.0;
    }
};

const example& data() {
    static const example e;
    return e;
}

// Arguments: proteins of the group, fragment width.
void BM_motif_search(benchmark::State& state) {
    const example& e = data();
    const int members = static_cast<int>(state.range(0));
    data_set ds;
    ds.text_ali = e.ali;
    ds.v1.nstrf = e.nstr;
    ds.v1.colf = e.colf;
    markbl& m = ds.m;
    for (int p = 0; p < members && p < e.nstr; ++p)
        m.marklin[p] = 1;
    m.curmlin = 1;
    m.cmcolm[0] = 1;
    m.markcol1[0] = 1;
    m.markcol2[0] = static_cast<int>(state.range(1));
    ds.clc.min_fr = 4;
    ds.clc.max_fr = 8;
    alloc_res1(ds.res, ds.clc);
    ds.motifs.assign(MOTIFS_SIZE, ' ');
    const factor_code one = 0;
    long long candidates = 0;
    for (int l = ds.clc.min_fr; l <= ds.clc.max_fr; ++l)
        candidates += static_cast<long long>(members) * (state.range(1) - l + 1);
    for (auto _ : state) {
        ds.res.r_numst = 0;
        calc_motif_new(ds, &one, 1, e.mat.data());
        benchmark::DoNotOptimize(ds.res.r_numst);
    }
    state.SetItemsProcessed(state.iterations() * candidates);
    state.counters["motifs"] = ds.res.r_numst;
}
BENCHMARK(BM_motif_search)->Args({40, 30})->Args({100, 99})->Unit(benchmark::kMillisecond);

// Marking a motif of 5 residues in every row of the example (group 1 = all rows).
void BM_motif_marking(benchmark::State& state) {
    const example& e = data();
    markbl m;
    for (int p = 0; p < e.nstr; ++p)
        m.marklin[p] = 1;
    m.curmlin = 1;
    m.cmcolm[0] = 1;
    m.markcol1[0] = 1;
    m.markcol2[0] = e.colf - 1;
    redtxt1 v1;
    v1.nstrf = e.nstr;
    v1.colf = e.colf;
    std::vector<int> counts(NUM_MOTIF_SIZE, 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<uchar> ali = e.ali;
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            mark_motif(e.mat.data(), v1, m, ali.data(), "GG-GG", 5, counts.data()));
    }
    state.SetItemsProcessed(state.iterations() * e.nstr);
}
BENCHMARK(BM_motif_marking);

} // namespace
