// The example regression search (60 factors on fragments 30-37 and 80-90, windows of 3 to 6
// columns, 1 or 2 factors: 508,320 hypotheses) on sets of 1,000, 10,000 and 100,000 proteins made
// by repeating the 400 example proteins, by the engine. Besides the time it reports the walk's own
// time (after the columns and cross products are built), the direct fits, the engine's
// column and cross-product caches and the peak resident memory of the run (reset before it
// through /proc/self/clear_refs, read from VmHWM). Arguments: proteins, largest number of
// factors, threads (0: every core). The examples are read from the source tree, or from
// TESSARIN_EXAMPLES when it is set.
#include "analysis/search_engine.h"
#include "analysis/analysis_step.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/headless.h"
#include "example_data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The peak resident set since the last reset, in bytes (0 when /proc cannot tell).
double peak_rss_bytes() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024.0;
    return 0;
}

void reset_peak_rss() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// The example's 400 rows, activities and first three scales.
struct example_rows {
    std::vector<std::string> rows = bench_example::alignment_rows();
    std::vector<double> action = bench_example::activities();
    proper ppt = bench_example::scales(3);
    bool ok = rows.size() == 400 && action.size() >= rows.size() && ppt.vprt.size() == 60;
};

// n proteins: example row p % 400, each copy past the first with 5 residues changed at random
// places and its activity moved by up to 0.1 at random (a fixed generator), so that the copies
// are variants rather than ties.
struct large_set {
    int nstr = 0, ncol = 0;
    std::vector<uchar> ali, names, nam_fun = bench_example::function_names();
    std::vector<double> action, prop_rel = std::vector<double>(442, 0.0);
    std::vector<factor_code> list = bench_example::factor_list();
    markbl m;
    seq_dat sd;
    large_set(const example_rows& ex, int n) : nstr(n) {
        ncol = static_cast<int>(ex.rows[0].size()) + 1;
        ali.reserve(static_cast<std::size_t>(n) * ncol);
        std::uint32_t x = 12345;
        auto next = [&x] {
            x = x * 1103515245u + 12345u;
            return (x >> 8) & 0xFFFF;
        };
        for (int p = 0; p < n; ++p) {
            std::string r = ex.rows[static_cast<std::size_t>(p) % ex.rows.size()];
            double a = ex.action[static_cast<std::size_t>(p) % ex.rows.size()];
            if (p >= static_cast<int>(ex.rows.size())) {
                for (int k = 0; k < 5; ++k)
                    r[next() % r.size()] = AMINO_ALPHABET[next() % 20];
                a += 0.1 * (next() / 32767.5 - 1.0);
            }
            ali.insert(ali.end(), r.begin(), r.end());
            ali.push_back('\n');
            action.push_back(a);
        }
        action.resize(static_cast<std::size_t>(n) + 5, 0.0);
        names.assign(static_cast<std::size_t>(n) * 8, 'n');
        size_groups(m, n);
        for (int p = 0; p < n; ++p)
            m.marklin[p] = 1;
        bench_example::mark_fragments(m);
    }
};

void BM_large_set_search(benchmark::State& state) {
    static example_rows ex;
    if (!ex.ok) {
        state.SkipWithError("examples/HIVPR.* not found");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    static std::map<int, large_set*> sets; // kept for the process: built once per size
    if (!sets.count(n)) sets[n] = new large_set(ex, n);
    large_set& d = *sets[n];
    headless_start("");
    calc clc;
    clc.min_fr = 3, clc.max_fr = 6;
    clc.min_n_fact = 1, clc.max_n_fact = static_cast<int>(state.range(1));
    clc.flag_gaps = 1;
    clc.flag_fragm = 1;
    search_engine_set_threads(static_cast<int>(state.range(2)));
    search_engine_set_enabled(true);
    res_1 res;
    alloc_res1(res, clc);
    res.n_stat = N_STAT_REGRESSION;
    std::string path_res, path_prog;
    int color_sn[4] = {0, 7, 15, 0};
    // The set's records are lent to a data set for the run (swapped, not copied, so that the
    // peak memory is the search's) and given back after it.
    data_set ds;
    auto trade = [&] {
        std::swap(ds.v1.nstrf, d.nstr);
        std::swap(ds.v1.colf, d.ncol);
        ds.text_ali.swap(d.ali);
        ds.text_nams.swap(d.names);
        ds.nam_fun.swap(d.nam_fun);
        std::swap(ds.color_sn, color_sn);
        ds.path_res.swap(path_res);
        std::swap(ds.ppt, ex.ppt);
        std::swap(ds.m, d.m);
        std::swap(ds.clc, clc);
        std::swap(ds.res, res);
        std::swap(ds.sd, d.sd);
    };
    trade();
    std::uint64_t hyps = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_peak_rss();
        state.ResumeTiming();
        ds.res.r_numst = 0;
        calc_var_fact(ds, d.action.data(), d.prop_rel.data(), d.list.data(),
                      static_cast<unsigned>(d.list.size()), N_STAT_REGRESSION, 1, path_prog);
        hyps += var_fr_count();
        state.PauseTiming();
        peak = std::max(peak, peak_rss_bytes());
        state.ResumeTiming();
    }
    trade();

    search_engine_set_threads(0);
    const search_engine_stats& s = search_engine_last();
    state.counters["hyp_per_s"] =
        benchmark::Counter(static_cast<double>(hyps), benchmark::Counter::kIsRate);
    state.counters["hyps"] = static_cast<double>(hyps) / static_cast<double>(state.iterations());
    state.counters["threads"] = s.threads;
    state.counters["refits"] = static_cast<double>(s.refits);
    // The walk alone (the last run), per hypothesis: what must not grow with the proteins.
    state.counters["walk_ms"] = s.walk_seconds * 1e3;
    state.counters["walk_ns_per_hyp"] =
        s.hypotheses > 0 ? s.walk_seconds * 1e9 / static_cast<double>(s.hypotheses) : 0.0;
    state.counters["direct"] = static_cast<double>(s.direct);
    state.counters["cache_MB"] = (s.column_bytes + s.cross_bytes) / 1e6;
    state.counters["data_MB"] = (d.ali.size() + d.names.size() + d.action.size() * 8) / 1e6;
    state.counters["peak_RSS_MB"] = peak / 1e6;
    state.counters["matrix_MB"] = factor_matrix_bytes(clc.max_n_fact, n) / 1e6;
}
BENCHMARK(BM_large_set_search)
    ->Args({1000, 1, 1})
    ->Args({10000, 1, 1})
    ->Args({100000, 1, 1})
    ->Args({1000, 2, 1})
    ->Args({10000, 2, 1})
    ->Args({100000, 2, 1})
    ->Args({1000, 2, 0})
    ->Args({10000, 2, 0})
    ->Args({100000, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
