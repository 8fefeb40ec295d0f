// Benchmarks of the spatial-site and energy factors as the enumeration calls them: one factor
// over 400 proteins of 99 columns on a structure the size of the HIV-1 protease dimer (two
// chains of 99 residues, about 1500 atoms), for windows of 5 and 20 columns; the site
// construction alone by atom filter; and the neighbourhood query.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "data/structure.h"
#include "factors/site_functions.h"

namespace {

constexpr int NSTR = 400;
constexpr int NCOL = 99;

struct bench_data {
    std::vector<uchar> ali;
    proper ppt;
    bench_data()
    {
        ali.resize(static_cast<size_t>(NSTR) * NCOL);
        std::uint32_t x = 4711;
        for (auto& c : ali) {
            x = x * 1103515245u + 12345u;
            unsigned r = (x >> 16) % 100;
            c = r < 3 ? '-' : static_cast<uchar>(AMINO_ALPHABET[r % 20]);
        }
        ppt.nsprt = 2;
        ppt.vprt.resize(40);
        for (int i = 0; i < 40; ++i) ppt.vprt[i] = (i * 37 % 23) * 0.25 - 2.0;
    }
};

const bench_data& data()
{
    static bench_data d;
    return d;
}

// Two helical chains of 99 residues side by side, N CA C O CB and three side-chain atoms per
// residue (glycines every 10th residue without CB and side chain).
void load_structure(bool ca_only)
{
    std::vector<float> X, Y, Z;
    std::vector<int> num;
    std::vector<char> aa, kind;
    std::uint32_t s = 99;
    auto jitter = [&]() {
        s = s * 1664525u + 1013904223u;
        return ((s >> 8) % 2000) / 1000.0f - 1.0f;
    };
    for (int chain = 0; chain < 2; ++chain)
        for (int r = 1; r <= NCOL; ++r) {
            double t = r * 100.0 * M_PI / 180.0;
            float cx = static_cast<float>(2.3 * std::cos(t)) + chain * 10.0f;
            float cy = static_cast<float>(2.3 * std::sin(t));
            float cz = static_cast<float>(1.5 * r);
            bool gly = r % 10 == 0;
            char kinds[8] = {ATOM_N, ATOM_CA, ATOM_C, ATOM_O, ATOM_CB, ATOM_OTHER, ATOM_OTHER, ATOM_OTHER};
            int n = ca_only ? 1 : gly ? 4 : 8;
            for (int a = 0; a < n; ++a) {
                char k = ca_only ? ATOM_CA : kinds[a];
                bool centre = k == ATOM_CA;
                X.push_back(centre ? cx : cx + jitter() * 2);
                Y.push_back(centre ? cy : cy + jitter() * 2);
                Z.push_back(centre ? cz : cz + jitter() * 2);
                num.push_back(r);
                aa.push_back(gly ? 'G' : 'A');
                kind.push_back(k);
            }
        }
    set_3d_str(static_cast<int>(X.size()), X.data(), Y.data(), Z.data(), num.data(), aa.data(),
               kind.data());
}

// Arguments: function, window length, atom filter. Counter: ns per protein.
void BM_site_factor(benchmark::State& state)
{
    const bench_data& d = data();
    int fun = static_cast<int>(state.range(0));
    int w = static_cast<int>(state.range(1));
    calc clc;
    clc.atom = static_cast<uchar>(state.range(2));
    clc.radius = 8.0;
    load_structure(clc.atom == 1);
    int m1[8] = {40, 1, 1, 1, 1, 1, 1, 1}, m2[8] = {40 + w - 1, 1, 1, 1, 1, 1, 1, 1};
    int ind[8] = {0};
    std::vector<double> out(NSTR);
    std::vector<uchar> gap(NSTR);
    std::vector<int> amino(NCOL + 10);
    int na = site_columns(0, 0, {m1, m2, 1, ind}, NCOL, clc, amino.data());
    const markbl mb{};
    const factor_inputs in{d.ali.data(), nullptr, NSTR, NCOL, d.ppt, mb, clc};
    for (auto _ : state) {
        int st = calc_fact_site(fun, 0, 0, in, {m1, m2, 1, ind}, out.data(), gap.data());
        benchmark::DoNotOptimize(st);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["site"] = na;
    state.counters["ns/protein"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * NSTR,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    free_3d_str();
}
BENCHMARK(BM_site_factor)
    ->ArgNames({"fun", "w", "atom"})
    ->ArgsProduct({{12, 17}, {5, 20}, {1, 3}})
    ->ArgsProduct({{18, 19, 20, 21}, {5, 20}, {1}});

// The site list alone (once per factor in a search). Arguments: window length, atom filter.
void BM_site_columns(benchmark::State& state)
{
    int w = static_cast<int>(state.range(0));
    calc clc;
    clc.atom = static_cast<uchar>(state.range(1));
    clc.radius = 8.0;
    load_structure(false);
    int m1[8] = {40, 1, 1, 1, 1, 1, 1, 1}, m2[8] = {40 + w - 1, 1, 1, 1, 1, 1, 1, 1};
    int ind[8] = {0};
    std::vector<int> amino(NCOL + 10);
    for (auto _ : state) {
        int n = site_columns(0, 0, {m1, m2, 1, ind}, NCOL, clc, amino.data());
        benchmark::DoNotOptimize(n);
    }
    free_3d_str();
}
BENCHMARK(BM_site_columns)->ArgNames({"w", "atom"})->ArgsProduct({{5, 20}, {1, 2, 3}});

} // namespace
