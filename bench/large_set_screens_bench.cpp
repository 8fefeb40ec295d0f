// The screens over sets of 1,000, 10,000 and 100,000 proteins, through the headless front end:
// one redraw of the protein window and of the names editor on a page near the end, and a script
// of 60 keys in each (pages down, lines down, marks with Enter, back to the top and down again),
// reported per key. The figures should not grow with the number of proteins: the screens work
// from the visible page. Argument: the number of proteins.
#include "data/data_set.h"
#include "data/names_editor.h"
#include "data/protein_window.h"
#include "data/record_defaults.h"
#include "platform/headless.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int COLS = 99, NAME_COLF = 10;

// The protein window's data: n rows of COLS residues, names and activities.
struct window_set {
    data_set ds;
    std::vector<uchar> exps, strct;
    explicit window_set(int n) {
        redtxt1& v1 = ds.v1;
        seq_dat& sd = ds.sd;
        init_seq_dat(sd);
        sd.flag_dat_c = 1;
        initdata2(v1, sd);
        const int colf = COLS + 1;
        v1.colf = colf;
        v1.nstrf = n;
        v1.size = static_cast<unsigned>(colf) * static_cast<unsigned>(n);
        ds.text_ali.assign(v1.size + 10, 0);
        for (int p = 0; p < n; ++p) {
            for (int c = 0; c < COLS; ++c)
                ds.text_ali[static_cast<std::size_t>(p) * colf + c] =
                    static_cast<uchar>(AMINO_ALPHABET[(p * 7 + c * 3) % 20]);
            ds.text_ali[static_cast<std::size_t>(p) * colf + COLS] = '\n';
        }
        sd.colf = NAME_COLF;
        sd.size = static_cast<unsigned>(NAME_COLF) * static_cast<unsigned>(n);
        ds.text_nams.assign(sd.size + 20, 0);
        for (int p = 0; p < n; ++p) {
            const std::string name = "P" + std::to_string(p);
            std::memcpy(ds.text_nams.data() + static_cast<std::size_t>(p) * NAME_COLF, name.data(),
                        std::min<std::size_t>(name.size(), NAME_COLF));
        }
        ds.vect.assign(static_cast<std::size_t>(n) + 1, 0.0);
        for (int p = 0; p < n; ++p)
            ds.vect[static_cast<std::size_t>(p)] = 0.01 * (p % 1000);
        ds.action = ds.vect;
        exps.assign(colf + 10, '0');
        strct.assign(colf + 10, ' ');
        size_groups(ds.m, n);
        ds.num_motif.assign(static_cast<std::size_t>(n) + 1, 0);
    }
};

// The names editor's text: n names, one a line.
struct names_set {
    std::vector<uchar> text;
    int n;
    explicit names_set(int n_) : n(n_) {
        for (int p = 0; p < n; ++p) {
            const std::string line = "Protein number " + std::to_string(p) + " of the set";
            text.insert(text.end(), line.begin(), line.end());
            if (p + 1 < n) text.push_back('\n');
        }
    }
};

template <class T>
T& set_of(int n) {
    static std::map<int, T*> sets; // kept for the process: built once per size
    if (!sets.count(n)) sets[n] = new T(n);
    return *sets[n];
}

// 60 keys: 20 pages down, 10 lines down, 10 marks, back to the top, 19 lines down.
std::string key_script() {
    std::string s;
    for (int i = 0; i < 20; ++i)
        s += "PgDn ";
    for (int i = 0; i < 10; ++i)
        s += "Down ";
    for (int i = 0; i < 10; ++i)
        s += "Enter ";
    s += "Ctrl+PgUp ";
    for (int i = 0; i < 19; ++i)
        s += "Down ";
    return s + "Esc";
}
constexpr int SCRIPT_KEYS = 61;

void BM_protein_window_redraw(benchmark::State& state) {
    window_set& w = set_of<window_set>(static_cast<int>(state.range(0)));
    data_set& d = w.ds;
    headless_start("");
    d.v1.line = d.v1.nstrf - 20;
    d.v1.poscry = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(prred2(d.v1, d.text_ali, d.m, w.exps, w.strct, d.sd, d.text_nams,
                                        d.vect));
    d.v1.line = 0;
}
BENCHMARK(BM_protein_window_redraw)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_protein_window_keys(benchmark::State& state) {
    window_set& w = set_of<window_set>(static_cast<int>(state.range(0)));
    const std::string script = key_script();
    for (auto _ : state) {
        state.PauseTiming();
        headless_start(script);
        w.ds.v1.line = w.ds.v1.nstrf / 2;
        w.ds.v1.poscry = 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(redrab2(w.ds, w.exps, w.strct));
    }
    state.counters["per_key_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * SCRIPT_KEYS * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_protein_window_keys)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_names_editor_redraw(benchmark::State& state) {
    names_set& s = set_of<names_set>(static_cast<int>(state.range(0)));
    redtxt1 v1;
    markbl m;
    initdata1(v1, m);
    v1.size = static_cast<unsigned>(s.text.size());
    v1.nstrf = s.n;
    size_groups(m, s.n);
    std::vector<unsigned> point(static_cast<std::size_t>(v1.tp > 1 ? v1.tp : 1) + 1, 0);
    headless_start("");
    // The page table of the last page, found once; the redraw is what is timed.
    int d = s.n - 20;
    v1.k = apoin1(&d, point, 0, s.text, v1);
    v1.line = d;
    for (auto _ : state)
        benchmark::DoNotOptimize(prred1(point, v1, s.text, m));
}
BENCHMARK(BM_names_editor_redraw)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_names_editor_keys(benchmark::State& state) {
    names_set& s = set_of<names_set>(static_cast<int>(state.range(0)));
    const std::string script = key_script();
    for (auto _ : state) {
        state.PauseTiming();
        redtxt1 v1;
        markbl m;
        initdata1(v1, m);
        v1.size = static_cast<unsigned>(s.text.size());
        v1.nstrf = s.n;
        size_groups(m, s.n);
        headless_start(script);
        state.ResumeTiming();
        benchmark::DoNotOptimize(list_run(s.text, v1, m, LIST_NAMES));
    }
    state.counters["per_key_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * SCRIPT_KEYS * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_names_editor_keys)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
