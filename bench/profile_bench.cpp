// Benchmarks of the profiles over the example data set (the HIV-1 protease alignment, 400
// proteins of 99 residues, in three groups, and its structure 1HPV): whole window loops of a
// factor profile, the cross-group word profile and its 3D form, in windows per second.
#include "data/structure.h"
#include "factors/factor_codes.h"
#include "platform/headless.h"
#include "profiles/profile_computation.h"
#include "example_data.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct example_data {
    int nstr = 0, ncol = 0;
    std::vector<uchar> ali;
    std::vector<double> action, prop_rel = std::vector<double>(1250, 0.5), vect_prof;
    std::vector<prof_count> norm;
    proper ppt;
    markbl m;
    calc clc;
    bool ok = false;
    example_data() {
        std::vector<std::string> rows = bench_example::alignment_rows();
        ncol = rows.empty() ? 0 : static_cast<int>(rows[0].size()) + 1;
        std::erase_if(rows, [&](const std::string& r) {
            return static_cast<int>(r.size()) + 1 != ncol;
        });
        ali = bench_example::alignment_text(rows);
        for (nstr = 0; nstr < static_cast<int>(rows.size()); ++nstr) {
            m.marklin[nstr] = nstr % 3 + 1;
            action.push_back((nstr % 17) * 0.1);
        }
        for (int i = 0; i < 21; ++i)
            prop_rel[21 * i + i] = 1.0;
        ppt.nsprt = 1;
        ppt.nprt.assign(80, 0);
        for (int a = 0; a < 20; ++a)
            ppt.vprt.push_back(a * 0.25);
        m.markcol1[0] = 10;
        m.markcol2[0] = 60;
        m.cmcolm[0] = 1;
        clc.min_fr = 3;
        clc.max_fr = 8;
        clc.flag_sm = 1;
        clc.flag_fragm = 0;
        clc.radius = 6.0;
        vect_prof.assign(static_cast<std::size_t>(ncol), 0.0);
        norm.assign(static_cast<std::size_t>(ncol) + 10, 0);
        headless_start("");
        ok = nstr > 0 && read_coord_range(bench_example::path("1HPV.PDB"), 1, 0, 25000) == 0;
    }
};

// Windows of one fragment of 51 columns, lengths 3 to 8.
constexpr int WINDOWS = 49 + 48 + 47 + 46 + 45 + 44;

// Argument: the profile code.
void BM_profile_loop(benchmark::State& state) {
    static example_data d;
    if (!d.ok) {
        state.SkipWithError("example data not found");
        return;
    }
    const int n_stat = static_cast<int>(state.range(0));
    factor_code f = 0;
    calc_n_fact(&f, 0, n_stat == PROF_AVERAGE ? 0 : 11, 0);
    for (auto _ : state) {
        const int st = var_fr_prof(d.vect_prof.data(), d.norm.data(), n_stat,
                                   prof_source{d.action.data(), d.prop_rel.data(), &f, 1,
                                               d.ali.data(), nullptr, d.nstr, d.ncol, d.ppt, d.m,
                                               d.clc});
        benchmark::DoNotOptimize(st);
    }
    state.counters["windows_per_s"] =
        benchmark::Counter(WINDOWS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_profile_loop)
    ->Arg(PROF_AVERAGE)
    ->Arg(PROF_CROSS_1D)
    ->Arg(PROF_SADC_1D)
    ->Arg(PROF_CROSS_3D)
    ->Unit(benchmark::kMillisecond);

} // namespace
