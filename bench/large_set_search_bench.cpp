// The example regression search (60 factors on fragments 30-37 and 80-90, windows of 3 to 6
// columns, 1 or 2 factors: 508,320 hypotheses) on sets of 1,000, 10,000 and 100,000 proteins made
// by repeating the 400 example proteins, by the engine. Besides the time it reports the engine's
// column and cross-product caches and the peak resident memory of the run (reset before it
// through /proc/self/clear_refs, read from VmHWM). Arguments: proteins, largest number of
// factors, threads (0: every core). Run from the project root or with TESSARIN_EXAMPLES set.
#include "analysis/search_engine.h"
#include "analysis/analysis_step.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/headless.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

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

struct example_rows {
    std::vector<std::string> rows;
    std::vector<double> action;
    proper ppt;
    bool ok = false;
    example_rows() {
        const char* dir = std::getenv("TESSARIN_EXAMPLES");
        const std::string ex = std::string(dir ? dir : "examples") + "/";
        std::istringstream a(slurp(ex + "HIVPR.ALI")), act(slurp(ex + "HIVPR.ACT")),
            sc(slurp(ex + "SCALES.PPT"));
        std::string line;
        std::getline(a, line);
        while (std::getline(a, line))
            if (!line.empty()) rows.push_back(line);
        double v;
        while (act >> v)
            action.push_back(v);
        ppt.nsprt = 3;
        ppt.nprt.assign(3 * SCALE_NAME_SIZE, 0);
        for (int s = 0; s < 3; ++s) {
            std::getline(sc, line);
            std::getline(sc, line);
            for (int j = 0; j < 20 && sc >> v; ++j)
                ppt.vprt.push_back(v);
            std::getline(sc, line);
        }
        ok = rows.size() == 400 && action.size() >= rows.size() && ppt.vprt.size() == 60;
    }
};

// n proteins: example row p % 400, each copy past the first with 5 residues changed at random
// places and its activity moved by up to 0.1 at random (a fixed generator), so that the copies
// are variants rather than ties.
struct large_set {
    int nstr = 0, ncol = 0;
    std::vector<uchar> ali, names, nam_fun = std::vector<uchar>(NAM_FUN_SIZE, 0);
    std::vector<double> action, prop_rel = std::vector<double>(442, 0.0);
    std::vector<factor_code> list;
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
        int fun_no_p[8];
        def_nam_fun(nam_fun.data(), fun_no_p);
        size_groups(m, n);
        for (int p = 0; p < n; ++p)
            m.marklin[p] = 1;
        m.nmcol = 2;
        m.cmcolm[0] = m.cmcolm[1] = 1;
        m.markcol1[0] = 30, m.markcol2[0] = 37;
        m.markcol1[1] = 80, m.markcol2[1] = 90;
        for (int fr = 0; fr < 2; ++fr)
            for (int pr = 0; pr < 3; ++pr)
                for (int fun = 0; fun < 10; ++fun) {
                    factor_code c = 0;
                    calc_n_fact(&c, fr, fun, pr);
                    list.push_back(c);
                }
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
    ->Args({100000, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
