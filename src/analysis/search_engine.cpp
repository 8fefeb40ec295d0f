// The fast path of the search-mode regression and discriminant searches (see search_engine.h).
//
// A factor's values depend only on the window of its own fragment (split mode) or on the joined
// windows of the active fragments (merge mode), so each (factor, window) column is computed once,
// with its gap flags, before the walk starts. Over the proteins of a group the columns are
// centred once; their correlations (for two factors that can meet in a hypothesis) and their
// correlations with the activities are kept, so a hypothesis in which every protein of a group
// takes part is screened by a k x k Cholesky solve that does not read the proteins. In a run of
// two or three factors whose moving factors come last, the rows of the fixed ones are factored
// once for the whole run. The arrays are kept for the next search while they are small.
//
// The screen only throws hypotheses away; whatever it keeps is fitted with the direct fit
// (reg_fit) on the same columns, so every stored figure is the direct one. It throws a hypothesis
// away only when the direct fit would refuse it (decided on the same arithmetic as the direct
// fit: a flat column, too few proteins, constant activities) or when its screened F is, with a
// margin, below an F that is known not to enter the store for the same (proteins, factors): one
// that was fitted directly and not taken while the store was full, or one pushed out of it. For
// a fixed protein and factor count the significance and its tail are monotone in F, and the store
// only gets better, so such a hypothesis could never enter. A thread's store that is full of
// hypotheses with a significance of 1 and a tail of 0 (large sets, whose tails underflow) takes
// nothing later in its walk at all: ties keep the enumeration order. The screen compares its F
// as it stands where its rounding is far below the margin (every pivot of the correlations at
// least SAFE_PIVOT, an unexplained share of at least SAFE_RESIDUAL); where a pivot is smaller
// (near-collinear factors) it compares the F of its R-square raised by a bound on that rounding,
// which grows as the smallest pivot shrinks; elsewhere it fits directly. The known F values are
// shared between the threads: an F that cannot enter one thread's full store cannot enter the
// merged list either.
// Hypotheses some protein of a group drops out of (a gap with "Gaps - exclude", an unusable
// value) are fitted directly on the proteins that take part, as mult_reg does.
//
// The discriminant search keeps, per column and over the proteins of a group, the deviations from
// the group means and the group means' deviations from the grand mean; the correlations of the
// former are the within-group scatter W scaled to a unit diagonal, and the between-group scatter
// B follows from the latter in g products. Wilks lambda, det(W) / det(W + B), is screened by two
// k x k Cholesky factorizations; a hypothesis is thrown away only when the thread's store is full
// and its screened lambda is above the store's worst by the margin, where the screen is trusted
// (pivots of W at least SAFE_PIVOT, lambda at least SAFE_LAMBDA, the scatter clear of the bound
// below which the direct computation perturbs the data), or when a constant column makes the
// direct computation's rank test refuse it. Everything else is computed directly by
// discr_search_value on the cached columns of every protein, so the stored figures are the plain
// path's.
//
// Threads take pieces of consecutive combinations from one walk, each keeps its own store of the
// best hypotheses ranked by (significance, tail, position in the enumeration), and the stores are
// offered to the result store in enumeration order at the end: the list is the one the plain
// enumeration leaves, ties included, for any thread count. The calling thread alone touches the
// keyboard: it polls a few times a second and pauses the threads while " Interrupt ?" is open.
// Keys typed ahead before the search are read one per hypothesis, as the plain enumeration does,
// on the calling thread, until none is waiting.
#include "analysis/search_engine.h"

#include "analysis/analysis_step.h"
#include "analysis/column_products.h"
#include "analysis/discriminant.h"
#include "analysis/regression_fit.h"
#include "analysis/result_store.h"
#include "factors/enumeration.h"
#include "factors/factor_codes.h"
#include "platform/keyboard.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr int MAXK = MAX_FACT_COMB;
constexpr int SLOTS = 8;               // windows and codes per stored hypothesis
constexpr double LEVEL = 0.95;         // confidence level of the direct fit
constexpr double SAFE_PIVOT = 1e-3;    // smallest Cholesky pivot the screen is trusted with
constexpr double SAFE_RESIDUAL = 1e-3; // smallest unexplained share it is trusted with
constexpr double F_MARGIN = 1e-4;      // relative margin below a known F that is thrown away
// The bound on the R-square of a design with a pivot below SAFE_PIVOT, in times its rounding
// k^2 er / pmin: at SAFE_PIVOT, many thousand times below the margin F_MARGIN.
constexpr double NEAR_SINGULAR_BOUND = 64.0;
constexpr std::uint64_t CHUNK_HYPOTHESES = 4096; // hypotheses a thread takes at once, at least
constexpr int CHUNK_COMBOS = 64;                 // combinations a thread takes at once, at most
constexpr int POLL_MS = 20;                      // keyboard poll of the calling thread
// The discriminant screen: a column is trusted when its within-group scatter is above this share
// of its raw sum of squares; a hypothesis when Wilks lambda is at least SAFE_LAMBDA (its
// eigenvalues, and so the direct computation's rounding, are then bounded) and the sum of the
// within-group scatter is clear of the bound below which the direct computation perturbs the data.
constexpr double DISCR_FLAT_SHARE = 1e-10;
// A column whose within-group scatter is at most this share of its raw sum of squares is surely
// refused by the direct computation's rank test (at 1e-20, on the same terms), unless the data
// are perturbed first.
constexpr double DISCR_DEAD_SHARE = 0.5e-20;
constexpr double SAFE_LAMBDA = 1e-6;
constexpr double DISCR_PERTURB_SUM = 0.01;
constexpr double DISCR_SUM_MARGIN = 1e-6;

int g_threads = 0;
std::size_t g_cache_limit = 0; // 0: cache_limit() takes it from the physical memory
bool g_enabled = true;
search_engine_stats g_stats;
search_progress_hook g_progress = nullptr;
search_long_hook g_long = nullptr;
double g_long_seconds = 60.0;
constexpr int PROGRESS_MS = 250; // between two progress calls

// The cache limit in force: the one set, else a quarter of the physical memory (at least 1 GiB).
double cache_limit() {
    if (g_cache_limit != 0) return static_cast<double>(g_cache_limit);
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    const double phys = pages > 0 && page > 0 ? static_cast<double>(pages) * page : 0.0;
    return std::max(phys / 4, static_cast<double>(std::size_t{1} << 30));
}

enum : int { RUN = 0, PAUSE = 1, STOP = 2 };

// What the regression screen makes of a hypothesis with a column of each kind; of its columns
// the largest kind decides: fewer than two proteins take part (refused), some protein of a group
// drops out (fitted directly on those that take part), constant (refused), usable (screened).
enum : uchar { COL_USABLE = 0, COL_FLAT = 1, COL_DIRTY = 2, COL_DEAD = 3 };

// One hypothesis a thread keeps.
using entry = search_offer;
int g_shard = 0, g_shards = 1;
std::vector<search_offer> g_kept;

// Strict "a ranks before b": the store's order (significance, then tail; for the discriminant
// search Wilks lambda, smallest first, kept in F), then the enumeration position.
bool outranks(const entry& a, const entry& b, bool discr) {
    if (discr) {
        if (a.F != b.F) return a.F < b.F;
        return a.pos < b.pos;
    }
    if (a.sig != b.sig) return a.sig > b.sig;
    if (a.tail != b.tail) return a.tail < b.tail;
    return a.pos < b.pos;
}

// One combination handed to a thread.
struct combo {
    int k;
    int idx[MAXK];
    std::uint64_t base;  // enumeration position of its first hypothesis
    std::uint64_t count; // its hypotheses
};

template <class T> bool take(std::vector<T>& v, std::size_t n, const T& fill = T()) {
    try {
        v.assign(n, fill);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

class crew;

// An array left unset when taken (the threads that fill it touch its pages first), starting on
// a cache line. Taken again for at most as many values, it keeps its memory.
template <class T> struct buffer {
    static constexpr std::size_t LINE = 64;
    std::unique_ptr<T[]> whole;
    T* p = nullptr;
    std::size_t n = 0;
    std::size_t room = 0; // values it can take without new memory
    bool take(std::size_t count) {
        if (whole && count <= room) {
            n = count;
            return true;
        }
        clear(); // the old memory goes first: both are never held at once
        whole.reset(new (std::nothrow) T[count + LINE / sizeof(T)]);
        if (!whole) {
            clear();
            return false;
        }
        const auto at = reinterpret_cast<std::uintptr_t>(whole.get());
        p = whole.get() + ((LINE - at % LINE) % LINE) / sizeof(T);
        n = count;
        room = count;
        return true;
    }
    void clear() {
        whole.reset();
        p = nullptr;
        n = 0;
        room = 0;
    }
    void forget() { n = 0; } // empty again, its memory kept
    std::size_t bytes() const { return whole ? room * sizeof(T) : 0; }
    bool empty() const { return n == 0; }
    T* data() { return p; }
    const T* data() const { return p; }
    T& operator[](std::size_t i) { return p[i]; }
    T operator[](std::size_t i) const { return p[i]; }
};
using values = buffer<double>;

// The large arrays of a search: its columns and their correlations.
struct column_arrays {
    values raw;          // ncols x nstr values
    buffer<uchar> flags; // ncols x nstr gap flags
    values dev;          // ncols rows of centred values
    values cross;        // correlations of columns that can meet
    std::size_t bytes() const { return raw.bytes() + flags.bytes() + dev.bytes() + cross.bytes(); }
    void forget() {
        raw.forget();
        flags.forget();
        dev.forget();
        cross.forget();
    }
};

// The arrays of the last search, kept for the next while they are small. A search of the same
// size then takes no new memory, and its threads do not first touch fresh pages all at once,
// which the kernel serialises.
constexpr std::size_t KEEP_BYTES = std::size_t{64} << 20;
std::mutex g_arrays_mu;
column_arrays g_arrays;

// Everything a search shares between its threads; written before they start, read only after.
struct search {
    const double* action;
    const factor_code* cand;
    int ncand;
    int nstr;
    const markbl* m;
    const calc* clc;
    bool merge;
    bool discr; // the discriminant search (else the regression search)
    int cap;    // hypotheses the store can hold

    // Window placements of each fragment slot, in the order of the window walk.
    std::vector<int> pl1[MAX_FRAGMENTS], pl2[MAX_FRAGMENTS];
    int npl[MAX_FRAGMENTS] = {};
    // Merge mode: the active slots and the number of their window tuples.
    int n_act = 0;
    int act[MAX_FRAGMENTS] = {};
    std::uint64_t tuples = 0;
    int threads = 1;              // threads of the search
    crew* team = nullptr;         // they, kept from one search to the next
    std::vector<uchar> prefilled; // per candidate: its columns were computed ahead

    // Columns: candidate c has its columns from col_base[c] on, one per placement of its
    // fragment (split; one for a slot beyond the marks) or per window tuple (merge).
    std::vector<std::size_t> col_base;
    std::vector<int> cand_fr; // fragment slot of each candidate
    std::size_t ncols = 0;
    column_arrays arrays; // from g_arrays, and back there after the search
    values& raw = arrays.raw;
    buffer<uchar>& flags = arrays.flags;
    // Over the proteins of a group (gidx, ng of them):
    std::vector<int> gidx;
    int ng = 0;
    std::vector<double> ygrp; // their activities
    double sst = 0;           // their sum of squares about the mean, as the direct fit forms it
    // ncols rows of ng centred values (0 where not every protein takes part)
    values& dev = arrays.dev;
    std::size_t dstride = 0; // values from one row of dev to the next: whole cache lines
    double* dev_row(std::size_t id) { return dev.data() + id * dstride; }
    const double* dev_row(std::size_t id) const { return dev.data() + id * dstride; }
    std::vector<double> sd;   // sqrt of the centred sum of squares
    std::vector<double> ry;   // correlation with the activities
    std::vector<uchar> clean; // every protein of a group takes part
    std::vector<uchar> flat;  // the direct fit refuses it as constant
    std::vector<int> fitcnt;  // proteins of a group that take part
    // Discriminant search: the group (in the order groups first appear) of each protein of
    // gidx, the group sizes, and per column the deviations of the group means from the grand
    // mean times sqrt(group size) over sd (ncols x ngroups): the between-group scatter scaled
    // as the correlations are.
    std::vector<int> gof;
    std::vector<int> gsize;
    int ngroups = 0;
    std::vector<double> bsc;
    std::vector<double> css;  // within-group scatter of each column
    std::vector<uchar> dead;  // surely refused by the rank test (without perturbation)
    std::vector<int> gfirst;  // first protein of each group
    std::vector<double> gsum; // scratch: sums, then means of each group
    int gidx_first(int r) const { return gfirst[static_cast<std::size_t>(r)]; }
    // Correlations of columns that can meet (empty: computed per hypothesis). Split mode: for
    // each pair of candidates a < b, from pair_off[a * ncand + b] on, one per window of their
    // fragment (the same fragment) or cols(a) x cols(b) by window of a, then window of b.
    // Merge mode: per window tuple, ncand x ncand.
    values& cross = arrays.cross;
    std::vector<std::size_t> pair_off;
    std::vector<int> col_cand; // candidate of each column
    // Per column for the regression screen: its kind (below).
    std::vector<uchar> kind;

    // The walk of the combinations, shared by the threads.
    // The walk's shared state, each part on cache lines of its own: the walk (written per piece),
    // the control flag (read per hypothesis), the count (written per combination).
    alignas(64) std::mutex mu;
    comb_walk cw{};
    bool walk_done = false;
    std::uint64_t next_pos = 0;
    std::uint64_t ordinal = 0; // combinations walked

    alignas(64) std::atomic<int> ctl{RUN};
    alignas(64) std::atomic<std::uint64_t> done{0}; // hypotheses evaluated, after each combination
    alignas(64) std::atomic<bool> limited{false};
    std::atomic<bool> nomem{false};  // a direct computation ran out of memory
    std::atomic<bool> unsafe{false}; // a direct figure the store order cannot rank (not a number)
    std::uint64_t limit = 0;
    // Per (proteins, factors): the largest F any thread knows not to enter (see raise_thr).
    std::unique_ptr<std::atomic<double>[]> known;

    // Columns of candidate c.
    std::size_t cols(int c) const {
        const std::size_t u = static_cast<std::size_t>(c);
        return (c + 1 < ncand ? col_base[u + 1] : ncols) - col_base[u];
    }
    // Whether candidates a and b take their windows from the same fragment slot.
    bool same_slot(int a, int b) const {
        return merge ||
               cand_fr[static_cast<std::size_t>(a)] == cand_fr[static_cast<std::size_t>(b)];
    }
    // Index of the correlation of columns i and j (of different candidates) in cross.
    std::size_t cross_at(std::size_t i, std::size_t j) const {
        if (merge) {
            const std::size_t t = i % tuples, a = i / tuples, b = j / tuples;
            return (t * ncand + a) * ncand + b;
        }
        int a = col_cand[i], b = col_cand[j];
        if (a > b) {
            std::swap(a, b);
            std::swap(i, j);
        }
        const std::size_t wi = i - col_base[static_cast<std::size_t>(a)];
        const std::size_t off = pair_off[static_cast<std::size_t>(a) * ncand + b];
        if (same_slot(a, b)) return off + wi;
        return off + wi * cols(b) + (j - col_base[static_cast<std::size_t>(b)]);
    }
};

// Allowed gap flags of a protein of a group that takes part: 0, and 1 when gaps are ignored.
inline bool takes_part(uchar flag, bool ignore) {
    return flag == 0 || (ignore && flag == 1);
}

// Whether gaps are ignored as the analysis reads the setting.
inline bool gaps_ignored(const search& s) {
    return s.discr ? s.clc->flag_gaps == 1 : s.clc->flag_gaps != 0;
}

inline bool grouped(const markbl& m, int p) {
    return line_group(m, p) != 0;
}

// Placements of fragment slot f as win_start / win_next give them.
void fragment_placements(search& s, int f) {
    const markbl& m = *s.m;
    const calc& clc = *s.clc;
    const int c1 = m.markcol1[f];
    const int L = m.markcol2[f] - m.markcol1[f] + 1;
    int lo, hi;
    if (L < 1) {
        lo = hi = L;
    } else {
        lo = std::max(1, std::min(clc.min_fr, L));
        hi = std::min(clc.max_fr, L);
    }
    s.pl1[f].clear();
    s.pl2[f].clear();
    for (int w = lo; w <= hi; ++w)
        for (int off = 0; off <= std::max(L - w, 0); ++off) {
            s.pl1[f].push_back(c1 + off);
            s.pl2[f].push_back(c1 + off + w - 1);
        }
    s.npl[f] = static_cast<int>(s.pl1[f].size());
}

int code_fr(factor_code c) {
    int fr, fun, pr;
    calc_ffp(c, &fr, &fun, &pr);
    return fr;
}

// Active fragment slots of a split-mode combination (as act_fragm gives them).
int split_active(const search& s, const combo& cb, int* af) {
    bool seen[MAX_FRAGMENTS] = {};
    for (int i = 0; i < cb.k; ++i) {
        const int fr = s.cand_fr[static_cast<std::size_t>(cb.idx[i])];
        if (fr >= 0 && fr < MAX_FRAGMENTS) seen[fr] = true;
    }
    int n = 0;
    for (int f = 0; f < MAX_FRAGMENTS; ++f)
        if (seen[f]) af[n++] = f;
    return n;
}

std::uint64_t combo_count(const search& s, const combo& cb) {
    if (s.merge) return s.tuples;
    int af[MAX_FRAGMENTS];
    const int na = split_active(s, cb, af);
    std::uint64_t n = 1;
    for (int j = 0; j < na; ++j)
        n *= static_cast<std::uint64_t>(s.npl[af[j]]);
    return n;
}

// Hands the next combinations to a thread: at least CHUNK_HYPOTHESES hypotheses (or max_combos
// combinations) in enumeration order. Returns false when the walk is over.
bool next_chunk(search& s, std::vector<combo>& out, int max_combos) {
    out.clear();
    std::lock_guard<std::mutex> lock(s.mu);
    std::uint64_t got = 0;
    while (!s.walk_done && static_cast<int>(out.size()) < max_combos && got < CHUNK_HYPOTHESES) {
        if (!comb_next(s.cw)) {
            s.walk_done = true;
            break;
        }
        combo cb;
        cb.k = s.cw.s;
        for (int i = 0; i < cb.k; ++i)
            cb.idx[i] = s.cw.idx[i];
        cb.base = s.next_pos;
        cb.count = combo_count(s, cb);
        s.next_pos += cb.count;
        if (g_shards > 1 && s.ordinal++ % static_cast<std::uint64_t>(g_shards) !=
                                static_cast<std::uint64_t>(g_shard))
            continue; // another shard's combination
        got += cb.count;
        if (cb.count > 0) out.push_back(cb);
    }
    return !out.empty();
}

// The hypotheses of the whole enumeration: the product over fragments of (1 + the ways to take
// a candidates of it times its placements) per size, summed over the sizes searched.
double total_hypotheses(const search& s) {
    const calc& clc = *s.clc;
    const int max_n = std::min(clc.max_n_fact, MAXK);
    auto evaluated = [&](int size) {
        return size == 1 ? clc.min_n_fact == 1 : (clc.min_n_fact <= size && size <= max_n);
    };
    double poly[MAXK + 1] = {1.0};
    auto choose = [](int n, int a) {
        double c = 1.0;
        for (int i = 0; i < a; ++i)
            c = c * (n - i) / (i + 1);
        return c;
    };
    if (s.merge) {
        for (int a = 1; a <= MAXK; ++a)
            poly[a] = choose(s.ncand, a) * static_cast<double>(s.tuples);
    } else {
        int per[MAX_FRAGMENTS + 1] = {}; // candidates per slot; the last: slots beyond the marks
        for (int fr : s.cand_fr)
            ++per[fr >= 0 && fr < MAX_FRAGMENTS ? fr : MAX_FRAGMENTS];
        for (int f = 0; f <= MAX_FRAGMENTS; ++f) {
            if (per[f] == 0) continue;
            const double placements = f < MAX_FRAGMENTS ? s.npl[f] : 1.0;
            double next[MAXK + 1] = {};
            for (int d = 0; d <= MAXK; ++d)
                for (int a = 0; d + a <= MAXK && a <= per[f]; ++a)
                    next[d + a] += poly[d] * (a == 0 ? 1.0 : choose(per[f], a) * placements);
            std::copy(next, next + MAXK + 1, poly);
        }
    }
    double total = 0;
    for (int a = 1; a <= MAXK; ++a)
        if (evaluated(a)) total += poly[a];
    return total;
}

// The threads of one search, started once and handed one job after another: every phase of the
// search (columns, correlations, walk) runs on all of them while the calling thread waits (or,
// during the walk, polls the keyboard).
class crew {
  public:
    explicit crew(int n) {
        // The threads take no signal: the program's handlers (window size, interrupt, quit)
        // stay with the thread that waits for keys. They inherit the mask blocked here.
        sigset_t all, before;
        sigfillset(&all);
        const bool masked = pthread_sigmask(SIG_BLOCK, &all, &before) == 0;
        try {
            for (int t = 0; t < n; ++t)
                threads_.emplace_back([this, t] { serve(t); });
        } catch (const std::exception&) {
            // Fewer threads: the others share the work.
        }
        if (masked) pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    ~crew() {
        {
            std::lock_guard<std::mutex> lock(mu_);
            quit_ = true;
        }
        job_cv_.notify_all();
        for (auto& th : threads_)
            th.join();
    }
    crew(const crew&) = delete;
    crew& operator=(const crew&) = delete;

    // Hands job(thread index) to every thread and returns at once; with no thread at all, runs
    // job(0) here.
    template <class Job> void start(Job& job) {
        if (threads_.empty()) {
            job(0);
            return;
        }
        std::lock_guard<std::mutex> lock(mu_);
        job_ = [&job](int t) { job(t); };
        busy_ = static_cast<int>(threads_.size());
        ++generation_;
        job_cv_.notify_all();
    }
    // Waits at most ms milliseconds (forever when negative) for the job's end; true when every
    // thread is done with it.
    bool wait(int ms = -1) {
        std::unique_lock<std::mutex> lock(mu_);
        if (ms < 0) {
            done_cv_.wait(lock, [this] { return busy_ == 0; });
            return true;
        }
        return done_cv_.wait_for(lock, std::chrono::milliseconds(ms),
                                 [this] { return busy_ == 0; });
    }
    template <class Job> void run(Job& job) {
        start(job);
        wait();
    }

  private:
    void serve(int t) {
        std::uint64_t seen = 0;
        for (;;) {
            std::function<void(int)> job;
            {
                std::unique_lock<std::mutex> lock(mu_);
                job_cv_.wait(lock, [&] { return quit_ || generation_ != seen; });
                if (quit_) return;
                seen = generation_;
                job = job_;
            }
            job(t);
            std::lock_guard<std::mutex> lock(mu_);
            if (--busy_ == 0) done_cv_.notify_all();
        }
    }
    std::mutex mu_;
    std::condition_variable job_cv_, done_cv_;
    std::function<void(int)> job_;
    std::uint64_t generation_ = 0;
    int busy_ = 0;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

// The crew of the searches, kept from one search to the next with its threads waiting idle:
// starting fifteen threads takes about a millisecond, some four per cent of the reference search
// on every core. Another thread count gets a new crew. The crew is never destroyed, since the
// program may end while a search is paused at " Interrupt ?", and its threads end with it.
// Null when there is no memory for it.
crew* search_crew(int n) {
    static crew* team = nullptr;
    static int size = 0;
    if (team == nullptr || size != n) {
        delete team;
        team = new (std::nothrow) crew(n);
        size = team != nullptr ? n : 0;
    }
    return team;
}

// What the columns are computed from.
struct column_context {
    const uchar* text_ali;
    const uchar* text_3str;
    int ncol;
    const proper* ppt;
    const double* ydev; // the activities of the proteins of a group less their mean
    double sdy;         // the root of their sum of squares
    bool ignore;        // gaps are ignored
};

// The proteins of a group that take part in column id, and whether all of them do; the centred
// values are zero where not all of them do.
void column_counts(search& s, std::size_t id, bool ignore) {
    const std::size_t ns = static_cast<std::size_t>(s.nstr), ng = static_cast<std::size_t>(s.ng);
    const uchar* fl = s.flags.data() + id * ns;
    int fit = 0;
    for (std::size_t j = 0; j < ng; ++j)
        if (takes_part(fl[s.gidx[j]], ignore)) ++fit;
    s.fitcnt[id] = fit;
    s.clean[id] = fit == s.ng ? 1 : 0;
    if (!s.clean[id]) std::fill(s.dev_row(id), s.dev_row(id) + ng, 0.0);
}

// The statistics of column id for the regression screen over the proteins of a group: counts,
// centred values, the direct fit's test of a constant factor, the root of the centred sum of
// squares and the correlation with the activities.
void regression_column(search& s, const column_context& cx, std::size_t id) {
    const std::size_t ns = static_cast<std::size_t>(s.nstr), ng = static_cast<std::size_t>(s.ng);
    column_counts(s, id, cx.ignore);
    const double* v = s.raw.data() + id * ns;
    if (s.clean[id] && s.ng > 0) {
        double sx = 0, sxx = 0;
        for (std::size_t j = 0; j < ng; ++j) {
            const double x = v[s.gidx[j]];
            sx += x;
            sxx += x * x;
        }
        const double mean = sx / s.ng;
        double css = 0;
        double* d = s.dev_row(id);
        for (std::size_t j = 0; j < ng; ++j) {
            d[j] = v[s.gidx[j]] - mean;
            css += d[j] * d[j];
        }
        // The direct fit's test of a constant factor, on the same sums.
        s.flat[id] = css > REG_FLAT_SHARE * sxx ? 0 : 1;
        if (!s.flat[id]) {
            s.sd[id] = std::sqrt(css);
            s.ry[id] = cx.sdy > 0 ? column_dot(d, cx.ydev, s.ng) / (s.sd[id] * cx.sdy) : 0.0;
        }
    }
}

// Computes column t of candidate c (values and gap flags, with the windows of markcl1/markcl2
// moved to its own) and, for the regression search, its statistics. Returns 0 or a negative
// status of calc_fact_val.
int compute_column(search& s, const column_context& cx, int c, std::size_t t, int* markcl1,
                   int* markcl2) {
    const std::size_t ns = static_cast<std::size_t>(s.nstr);
    const int fr = s.cand_fr[static_cast<std::size_t>(c)];
    int ind[MAX_FRAGMENTS] = {};
    int numfr = 0;
    if (s.merge) {
        std::uint64_t rest = t;
        for (int j = s.n_act - 1; j >= 0; --j) {
            const int f = s.act[j];
            const int qi = static_cast<int>(rest % static_cast<std::uint64_t>(s.npl[f]));
            rest /= static_cast<std::uint64_t>(s.npl[f]);
            markcl1[f] = s.pl1[f][static_cast<std::size_t>(qi)];
            markcl2[f] = s.pl2[f][static_cast<std::size_t>(qi)];
        }
        numfr = s.n_act;
        std::copy(s.act, s.act + s.n_act, ind);
    } else if (fr >= 0 && fr < MAX_FRAGMENTS) {
        markcl1[fr] = s.pl1[fr][t];
        markcl2[fr] = s.pl2[fr][t];
        ind[0] = fr;
        numfr = 1;
    }
    const std::size_t id = s.col_base[static_cast<std::size_t>(c)] + t;
    double* v = s.raw.data() + id * ns;
    uchar* fl = s.flags.data() + id * ns;
    std::fill(v, v + ns, 0.0);
    std::fill(fl, fl + ns, uchar{0});
    const factor_inputs in{cx.text_ali, cx.text_3str, s.nstr, cx.ncol, *cx.ppt, *s.m, *s.clc};
    const int st = calc_fact_val(s.cand[c], in, {markcl1, markcl2, numfr, ind}, v, fl);
    if (st < 0) return st;
    if (!s.discr) regression_column(s, cx, id);
    return 0;
}

// Computes ahead, on s.threads threads, the columns of every candidate whose values come from
// its own fragment's window alone (split mode, a fragment function): calc_fact_val for those
// reads nothing but the window, the alignment and the scale, so the columns are the ones the
// calling thread would compute. One piece per column. Marks them in s.prefilled (left empty
// when nothing was computed ahead). Returns 0 or a negative status of calc_fact_val.
int prefill_columns(search& s, const column_context& cx) {
    s.prefilled.clear();
    if (s.merge) return 0;
    std::vector<std::pair<int, int>> todo; // (candidate, window)
    try {
        s.prefilled.assign(static_cast<std::size_t>(s.ncand), 0);
        for (int c = 0; c < s.ncand; ++c) {
            int fr, fun, pr;
            calc_ffp(s.cand[c], &fr, &fun, &pr);
            if (!(fr >= 0 && fr < MAX_FRAGMENTS && fun_kind_of(fun) == FUN_KIND_FRAGMENT)) continue;
            s.prefilled[static_cast<std::size_t>(c)] = 1;
            for (std::size_t t = 0; t < s.cols(c); ++t)
                todo.emplace_back(c, static_cast<int>(t));
        }
    } catch (const std::bad_alloc&) {
        s.prefilled.clear();
        return 0; // the calling thread computes them all
    }
    std::atomic<std::size_t> next{0};
    std::atomic<int> status{0};
    auto job = [&](int) {
        int markcl1[MAX_FRAGMENTS], markcl2[MAX_FRAGMENTS];
        std::copy(s.m->markcol1, s.m->markcol1 + MAX_FRAGMENTS, markcl1);
        std::copy(s.m->markcol2, s.m->markcol2 + MAX_FRAGMENTS, markcl2);
        for (std::size_t i = next.fetch_add(1); i < todo.size(); i = next.fetch_add(1)) {
            const int st = compute_column(
                s, cx, todo[i].first, static_cast<std::size_t>(todo[i].second), markcl1, markcl2);
            if (st < 0) status.store(st);
        }
    };
    s.team->run(job);
    return status.load();
}

// The statistics of column id for the discriminant screen, over the proteins of a group: the
// deviations from the group means, the root of the within-group scatter, the scaled group-mean
// deviations. Returns false when a value of a protein that takes part is not a finite number
// (the store order cannot rank what the direct computation makes of it; the plain enumeration
// takes such a search).
bool discr_column(search& s, std::size_t id, const double* v, const uchar* fl, bool ignore) {
    const std::size_t ng = static_cast<std::size_t>(s.ng);
    for (std::size_t j = 0; j < ng; ++j) {
        const int p = s.gidx[j];
        if (takes_part(fl[p], ignore) && !std::isfinite(v[p])) return false;
    }
    if (!s.clean[id] || ng == 0) return true;
    std::fill(s.gsum.begin(), s.gsum.end(), 0.0);
    double total = 0, sxx = 0;
    for (std::size_t j = 0; j < ng; ++j) {
        const double x = v[s.gidx[j]];
        s.gsum[static_cast<std::size_t>(s.gof[j])] += x;
        total += x;
        sxx += x * x;
    }
    for (int r = 0; r < s.ngroups; ++r)
        s.gsum[static_cast<std::size_t>(r)] /= s.gsize[static_cast<std::size_t>(r)];
    const double grand = total / s.ng;
    double* d = s.dev_row(id);
    double css = 0;
    for (std::size_t j = 0; j < ng; ++j) {
        d[j] = v[s.gidx[j]] - s.gsum[static_cast<std::size_t>(s.gof[j])];
        css += d[j] * d[j];
    }
    s.css[id] = css;
    s.flat[id] = std::isfinite(sxx) && css > DISCR_FLAT_SHARE * sxx ? 0 : 1;
    s.dead[id] = std::isfinite(sxx) && css <= DISCR_DEAD_SHARE * sxx ? 1 : 0;
    if (s.flat[id]) return true;
    s.sd[id] = std::sqrt(css);
    double* b = s.bsc.data() + id * static_cast<std::size_t>(s.ngroups);
    for (int r = 0; r < s.ngroups; ++r) {
        const std::size_t u = static_cast<std::size_t>(r);
        b[r] = std::sqrt(static_cast<double>(s.gsize[u])) * (s.gsum[u] - grand) / s.sd[id];
    }
    return true;
}

// Computes the columns and their statistics. Returns 0, 1 when the cache would exceed the limit
// or cannot be taken (or, for the discriminant search, a value is not a finite number), or a
// negative status of calc_fact_val.
int build_columns(search& s, const uchar* text_ali, const uchar* text_3str, int ncol,
                  const proper& ppt) {
    const markbl& m = *s.m;
    const calc& clc = *s.clc;
    const std::size_t ns = static_cast<std::size_t>(s.nstr);
    try {
        s.col_base.resize(static_cast<std::size_t>(s.ncand));
        s.cand_fr.resize(static_cast<std::size_t>(s.ncand));
        for (int f = 0; f < MAX_FRAGMENTS; ++f)
            fragment_placements(s, f);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    if (s.merge) {
        int ind[MAX_FRAGMENTS];
        factor_code none = 0;
        s.n_act = act_fragm(&none, 0, m, clc, ind);
        s.tuples = 1;
        for (int j = 0; j < s.n_act; ++j) {
            s.act[j] = ind[j];
            s.tuples *= static_cast<std::uint64_t>(s.npl[ind[j]]);
        }
    }
    std::size_t n = 0;
    for (int c = 0; c < s.ncand; ++c) {
        const int fr = code_fr(s.cand[c]);
        s.cand_fr[static_cast<std::size_t>(c)] = fr;
        s.col_base[static_cast<std::size_t>(c)] = n;
        if (s.merge)
            n += s.tuples;
        else
            n += fr >= 0 && fr < MAX_FRAGMENTS ? static_cast<std::size_t>(s.npl[fr]) : 1;
    }
    s.ncols = n;
    for (int p = 0; p < s.nstr; ++p)
        if (grouped(m, p)) ++s.ng;
    const std::size_t ng = static_cast<std::size_t>(s.ng);
    s.dstride = (ng + 7) / 8 * 8;
    if (s.discr) { // the groups, in the order they first appear
        try {
            s.gof.assign(ng, 0);
            for (int p = 0, j = 0; p < s.nstr; ++p) {
                if (!grouped(m, p)) continue;
                const int grp = line_group(m, p);
                int r = 0;
                while (r < s.ngroups && line_group(m, s.gidx_first(r)) != grp)
                    ++r;
                if (r == s.ngroups) {
                    ++s.ngroups;
                    s.gsize.push_back(0);
                    s.gfirst.push_back(p);
                }
                ++s.gsize[static_cast<std::size_t>(r)];
                s.gof[static_cast<std::size_t>(j++)] = r;
            }
            s.gsum.assign(static_cast<std::size_t>(s.ngroups), 0.0);
        } catch (const std::bad_alloc&) {
            return 1;
        }
    }
    const std::size_t groups = static_cast<std::size_t>(s.ngroups);
    const double bytes =
        static_cast<double>(n) * (ns * 9.0 + s.dstride * 8.0 + groups * 8.0 + 32.0);
    if (bytes > cache_limit()) return 1;
    if (!s.raw.take(n * ns) || !s.flags.take(n * ns) || !s.dev.take(n * s.dstride) ||
        !take(s.sd, n, 0.0) || !take(s.ry, n, 0.0) || !take(s.clean, n, uchar{0}) ||
        !take(s.flat, n, uchar{1}) || !take(s.fitcnt, n, 0) || !take(s.gidx, ng, 0) ||
        !take(s.ygrp, ng, 0.0) || !take(s.bsc, n * groups, 0.0) || !take(s.css, n, 0.0) ||
        !take(s.dead, n, uchar{0}) || !take(s.col_cand, n, 0) || !take(s.kind, n, uchar{0}))
        return 1;
    for (int c = 0; c < s.ncand; ++c) {
        const std::size_t b = s.col_base[static_cast<std::size_t>(c)];
        std::fill(s.col_cand.begin() + static_cast<std::ptrdiff_t>(b),
                  s.col_cand.begin() + static_cast<std::ptrdiff_t>(b + s.cols(c)), c);
    }
    g_stats.columns = n;
    g_stats.column_bytes = static_cast<std::size_t>(bytes);

    int q = 0;
    for (int p = 0; p < s.nstr; ++p)
        if (grouped(m, p)) {
            s.gidx[static_cast<std::size_t>(q)] = p;
            s.ygrp[static_cast<std::size_t>(q++)] = s.action != nullptr ? s.action[p] : 0.0;
        }
    // The activities' mean and sum of squares exactly as the direct fit forms them.
    double sy = 0;
    for (int j = 0; j < s.ng; ++j)
        sy += s.ygrp[static_cast<std::size_t>(j)];
    const double ymean = s.ng > 0 ? sy / s.ng : 0.0;
    std::vector<double> ydev;
    if (!take(ydev, ng, 0.0)) return 1;
    for (int j = 0; j < s.ng; ++j) {
        const double d = s.ygrp[static_cast<std::size_t>(j)] - ymean;
        ydev[static_cast<std::size_t>(j)] = d;
        s.sst += d * d;
    }
    const double sdy = std::sqrt(s.sst);

    // The values of every column, computed as the plain enumeration computes them (on several
    // threads where that gives the same columns, with their statistics), the rest in order on
    // this thread.
    const bool ignore = gaps_ignored(s);
    const column_context cx{text_ali, text_3str, ncol, &ppt, ydev.data(), sdy, ignore};
    if (const int pst = prefill_columns(s, cx); pst < 0) return pst;
    int markcl1[MAX_FRAGMENTS], markcl2[MAX_FRAGMENTS];
    std::copy(m.markcol1, m.markcol1 + MAX_FRAGMENTS, markcl1);
    std::copy(m.markcol2, m.markcol2 + MAX_FRAGMENTS, markcl2);
    for (int c = 0; c < s.ncand; ++c) {
        if (static_cast<std::size_t>(c) < s.prefilled.size() &&
            s.prefilled[static_cast<std::size_t>(c)] != 0)
            continue;
        for (std::size_t t = 0; t < s.cols(c); ++t)
            if (const int st = compute_column(s, cx, c, t, markcl1, markcl2); st < 0) return st;
    }
    if (s.discr)
        for (std::size_t id = 0; id < s.ncols; ++id) {
            column_counts(s, id, ignore);
            if (!discr_column(s, id, s.raw.data() + id * ns, s.flags.data() + id * ns, ignore))
                return 1;
        }
    for (std::size_t id = 0; id < s.ncols; ++id)
        s.kind[id] = s.fitcnt[id] < 2 ? COL_DEAD
                     : !s.clean[id]   ? COL_DIRTY
                     : s.flat[id]     ? COL_FLAT
                                      : COL_USABLE;
    return 0;
}

// The layout of the correlations: the offsets of every pair of candidates (split mode). Returns
// the number of correlations, or -1 when the offsets cannot be taken.
double cross_layout(search& s) {
    if (s.merge) return static_cast<double>(s.tuples) * s.ncand * s.ncand;
    const std::size_t nc = static_cast<std::size_t>(s.ncand);
    if (!take(s.pair_off, nc * nc, std::size_t{0})) return -1;
    double cells = 0;
    for (int a = 0; a < s.ncand; ++a)
        for (int b = a + 1; b < s.ncand; ++b) {
            s.pair_off[static_cast<std::size_t>(a) * nc + b] = static_cast<std::size_t>(cells);
            cells += s.same_slot(a, b) ? static_cast<double>(s.cols(a))
                                       : static_cast<double>(s.cols(a)) * s.cols(b);
        }
    return cells;
}

// Fills the correlations of every pair of usable columns that can meet, on nthreads threads:
// one piece per pair of candidates, the largest first.
void build_cross(search& s) {
    auto usable = [&](std::size_t id) { return s.clean[id] && !s.flat[id]; };
    struct piece {
        double cost;
        int a, b;
    };
    std::vector<piece> pieces;
    try {
        pieces.reserve(static_cast<std::size_t>(s.ncand) * (s.ncand - 1) / 2);
    } catch (const std::bad_alloc&) {
        s.cross.clear(); // computed per hypothesis
        return;
    }
    for (int a = 0; a < s.ncand; ++a)
        for (int b = a + 1; b < s.ncand; ++b)
            pieces.push_back({s.same_slot(a, b) ? static_cast<double>(s.cols(a))
                                                : static_cast<double>(s.cols(a)) * s.cols(b),
                              a, b});
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const piece& x, const piece& y) { return x.cost > y.cost; });
    std::atomic<std::size_t> next{0};
    auto work = [&](int) {
        for (std::size_t k = next.fetch_add(1); k < pieces.size(); k = next.fetch_add(1)) {
            const int a = pieces[k].a, b = pieces[k].b;
            const std::size_t ba = s.col_base[static_cast<std::size_t>(a)];
            const std::size_t bb = s.col_base[static_cast<std::size_t>(b)];
            const std::size_t na = s.cols(a), nb = s.cols(b);
            if (s.same_slot(a, b)) { // one window (tuple) for both
                for (std::size_t t = 0; t < na && t < nb; ++t) {
                    const std::size_t i = ba + t, j = bb + t;
                    const double r =
                        !usable(i) || !usable(j)
                            ? 0.0
                            : column_dot(s.dev_row(i), s.dev_row(j), s.ng) / (s.sd[i] * s.sd[j]);
                    s.cross[s.cross_at(i, j)] = r;
                    if (s.merge) s.cross[s.cross_at(j, i)] = r;
                }
                continue;
            }
            // Every pair of windows of two fragments, a's window before b's.
            double* out = s.cross.data() + s.pair_off[static_cast<std::size_t>(a) * s.ncand + b];
            column_products(s.dev_row(ba), static_cast<int>(na), s.dev_row(bb),
                            static_cast<int>(nb), s.dstride, s.ng, out);
            for (std::size_t u = 0; u < na; ++u)
                for (std::size_t v = 0; v < nb; ++v) {
                    double& r = out[u * nb + v];
                    r = usable(ba + u) && usable(bb + v) ? r / (s.sd[ba + u] * s.sd[bb + v]) : 0.0;
                }
        }
    };
    s.team->run(work);
}

// The working state of one thread.
struct alignas(64) worker {
    std::vector<entry> store; // best first, at most cap
    std::vector<double> thr;  // per (n, k): an F known not to enter
    std::vector<double> act, mat, YY;
    std::vector<int> idx;
    std::vector<combo> chunk;
    discr_space sp;         // the direct discriminant computation
    std::vector<uchar> gap; // its combined gap flags
    std::uint64_t evaluated = 0, refits = 0, direct = 0;
    char pad[64]; // keeps the next thread's counters off this thread's cache lines
};

bool worker_take(worker& w, const search& s) {
    const std::size_t ns = static_cast<std::size_t>(s.nstr);
    try {
        w.store.reserve(static_cast<std::size_t>(s.cap) + 1);
        w.thr.assign((ns + 1) * (MAXK + 1), 0.0);
        w.act.resize(ns);
        w.mat.resize(ns * MAXK);
        w.YY.resize(ns);
        w.idx.resize(ns);
        w.chunk.reserve(CHUNK_COMBOS);
        if (s.discr) { // the direct computation's arrays at their largest, once
            w.gap.resize(ns);
            for (auto* v : {&w.sp.comp, &w.sp.dat, &w.sp.vfunc})
                v->reserve(ns * MAXK);
            for (auto* v : {&w.sp.obs, &w.sp.seq, &w.sp.nk, &w.sp.gval, &w.sp.gat, &w.sp.gof})
                v->reserve(ns);
            w.sp.xa.reserve(ns);
            w.sp.xb.reserve(ns);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Raises the thread's known F for the proteins and factors of e, and the one the threads share:
// e is the last of a full store of the thread or does not enter it, and every hypothesis of that
// store is offered to the result store at the end, so no hypothesis of a smaller F (by the
// margin) for the same (n, k) can end there, whichever thread evaluates it.
inline void raise_thr(worker& w, search& s, const entry& e) {
    // A tail of 0, or of 1, no longer tells F apart.
    if (!(e.tail > 0.0 && e.tail < 1.0)) return;
    const std::size_t at = static_cast<std::size_t>(e.n) * (MAXK + 1) + e.k;
    double& t = w.thr[at];
    if (!(e.F > t)) return;
    t = e.F;
    std::atomic<double>& shared = s.known[at];
    double was = shared.load(std::memory_order_relaxed);
    while (was < t && !shared.compare_exchange_weak(was, t, std::memory_order_relaxed)) {
    }
}

// Offers a directly fitted hypothesis to the thread's store.
void offer(worker& w, search& s, const entry& e) {
    const std::size_t cap = static_cast<std::size_t>(s.cap);
    if (w.store.size() == cap) {
        if (cap == 0 || !outranks(e, w.store.back(), s.discr)) {
            if (!s.discr) raise_thr(w, s, e);
            return;
        }
        if (!s.discr) raise_thr(w, s, w.store.back());
        w.store.pop_back();
    }
    auto at = std::find_if(w.store.begin(), w.store.end(),
                           [&](const entry& o) { return outranks(e, o, s.discr); });
    w.store.insert(at, e);
    if (!s.discr && w.store.size() == cap) raise_thr(w, s, w.store.back());
}

// The current state of a combination's walk.
struct walk_state {
    const combo* cb;
    std::size_t id[MAXK];
    int cur1[MAX_FRAGMENTS], cur2[MAX_FRAGMENTS];
    int na;
    int af[MAX_FRAGMENTS];
    int q[MAX_FRAGMENTS];
    int fpos[MAXK]; // split: position of each factor's fragment in af, -1 beyond the marks
    std::uint64_t h;
};

void set_hypothesis(entry& e, const search& s, const walk_state& ws);

// Fits the hypothesis directly on proteins idx[0..n-1] (all of them when idx is null) and offers
// it.
void refit(worker& w, search& s, const walk_state& ws, int n, const int* idx) {
    const int k = ws.cb->k;
    const std::size_t ns = static_cast<std::size_t>(s.nstr);
    const double* X[MAXK];
    const double* Y = s.action;
    if (idx != nullptr) {
        double* a = w.act.data();
        for (int j = 0; j < n; ++j)
            a[j] = s.action[idx[j]];
        Y = a;
        for (int i = 0; i < k; ++i) {
            const double* from = s.raw.data() + ws.id[i] * ns;
            double* to = w.mat.data() + static_cast<std::size_t>(i) * ns;
            for (int j = 0; j < n; ++j)
                to[j] = from[idx[j]];
            X[i] = to;
        }
    } else {
        for (int i = 0; i < k; ++i)
            X[i] = s.raw.data() + ws.id[i] * ns;
    }
    ++w.refits;
    double B[MAXK + 1], B1[MAXK + 1], B2[MAXK + 1], H[MAXK + 1], P[MAXK + 1];
    entry e;
    if (reg_fit(reg_data{n, k, LEVEL, X, Y},
                reg_results{w.YY.data(), B, B1, B2, H, P, &e.F, &e.sig, &e.tail}) != 0)
        return;
    e.n = n;
    set_hypothesis(e, s, ws);
    offer(w, s, e);
}

// The position, codes and windows of the current hypothesis into e, as the store takes them.
void set_hypothesis(entry& e, const search& s, const walk_state& ws) {
    const int k = ws.cb->k;
    e.pos = ws.cb->base + ws.h;
    e.k = k;
    for (int i = 0; i < k; ++i)
        e.fact[i] = s.cand[ws.cb->idx[i]];
    if (s.merge) {
        e.numfr = std::min(s.n_act, SLOTS);
        for (int j = 0; j < e.numfr; ++j) {
            e.fr1[j] = ws.cur1[s.act[j]];
            e.fr2[j] = ws.cur2[s.act[j]];
        }
    } else {
        e.numfr = k;
        for (int i = 0; i < k; ++i) {
            int fr = s.cand_fr[static_cast<std::size_t>(ws.cb->idx[i])];
            if (fr < 0 || fr >= MAX_FRAGMENTS) fr = 0;
            e.fr1[i] = ws.cur1[fr];
            e.fr2[i] = ws.cur2[fr];
        }
    }
}

// Computes the discriminant analysis of the hypothesis directly, on the cached columns of every
// protein as the plain enumeration hands them over, and offers Wilks lambda.
void refit_discr(worker& w, search& s, const walk_state& ws) {
    const int k = ws.cb->k;
    const std::size_t ns = static_cast<std::size_t>(s.nstr);
    uchar* gap = w.gap.data();
    std::fill(gap, gap + ns, uchar{0});
    for (int i = 0; i < k; ++i) {
        const double* from = s.raw.data() + ws.id[i] * ns;
        const uchar* fl = s.flags.data() + ws.id[i] * ns;
        std::copy(from, from + ns, w.mat.data() + static_cast<std::size_t>(i) * ns);
        for (std::size_t p = 0; p < ns; ++p)
            gap[p] = std::max(gap[p], fl[p]);
    }
    ++w.refits;
    entry e;
    const int st = discr_search_value(w.sp, w.mat.data(), gap, s.nstr, k, *s.clc, *s.m, &e.F);
    if (st == -2) s.nomem.store(true);
    if (st != 0) return;
    if (std::isnan(e.F)) {
        s.unsafe.store(true);
        return;
    }
    e.sig = 0.0;
    e.tail = 0.0;
    e.n = 0;
    set_hypothesis(e, s, ws);
    if (!s.merge) e.numfr = std::min(k, MAX_FRAGMENTS);
    offer(w, s, e);
}

// One hypothesis of the discriminant search: where every protein of a group takes part, Wilks
// lambda det(W) / det(W + B) is screened from the cached within-group correlations and the
// scaled group means (two k x k Cholesky factorizations); it is computed directly where it could
// enter the store.
void evaluate_discr(worker& w, search& s, const walk_state& ws) {
    const int k = ws.cb->k;
    if (s.cap == 0) return; // nothing can be stored
    bool all_clean = true;
    for (int i = 0; i < k; ++i) {
        if (s.fitcnt[ws.id[i]] < 2) return; // fewer than two proteins take part
        if (!s.clean[ws.id[i]]) all_clean = false;
    }
    if (!all_clean) {
        ++w.direct;
        refit_discr(w, s, ws);
        return;
    }
    const std::size_t cap = static_cast<std::size_t>(s.cap);
    if (w.store.size() < cap || s.ng < 2) {
        refit_discr(w, s, ws);
        return;
    }
    const int n = s.ng;
    bool any_dead = false;
    for (int i = 0; i < k; ++i)
        if (s.flat[ws.id[i]]) {
            if (!s.dead[ws.id[i]]) {
                refit_discr(w, s, ws);
                return;
            }
            any_dead = true;
        }
    if (any_dead) {
        // The direct computation refuses the hypothesis unless the within-group scatter sums
        // to less than the perturbation bound; the entries of a constant column are bounded by
        // sqrt(css_i css_j).
        double wsum = 0.0, wabs = 0.0, bound = 0.0;
        for (int i = 0; i < k; ++i)
            for (int j = 0; j <= i; ++j) {
                const std::size_t a = ws.id[i], b = ws.id[j];
                const double times = j < i ? 2.0 : 1.0;
                if (s.dead[a] || s.dead[b]) {
                    bound += times * std::sqrt(s.css[a] * s.css[b]);
                    continue;
                }
                const double wc = j == i            ? 1.0
                                  : s.cross.empty() ? column_dot(s.dev_row(a), s.dev_row(b), n) /
                                                          (s.sd[a] * s.sd[b])
                                                    : s.cross[s.cross_at(a, b)];
                const double wij = wc * s.sd[a] * s.sd[b];
                wsum += times * wij;
                wabs += times * std::fabs(wij);
            }
        if (wsum - bound > DISCR_PERTURB_SUM + DISCR_SUM_MARGIN * (wabs + bound)) return;
        refit_discr(w, s, ws);
        return;
    }
    const std::size_t G = static_cast<std::size_t>(s.ngroups);
    double LW[MAXK][MAXK], LT[MAXK][MAXK];
    double lambda = 1.0, wsum = 0.0, wabs = 0.0;
    for (int i = 0; i < k; ++i) {
        const std::size_t a = ws.id[i];
        const double* ba = s.bsc.data() + a * G;
        for (int j = 0; j <= i; ++j) {
            const std::size_t b = ws.id[j];
            const double* bb = s.bsc.data() + b * G;
            double wc = 1.0;
            if (j < i)
                wc = s.cross.empty()
                         ? column_dot(s.dev_row(a), s.dev_row(b), n) / (s.sd[a] * s.sd[b])
                         : s.cross[s.cross_at(a, b)];
            double bc = 0.0;
            for (std::size_t r = 0; r < G; ++r)
                bc += ba[r] * bb[r];
            const double wij = wc * s.sd[a] * s.sd[b];
            wsum += j < i ? 2.0 * wij : wij;
            wabs += j < i ? 2.0 * std::fabs(wij) : std::fabs(wij);
            LW[i][j] = wc;
            LT[i][j] = wc + bc;
        }
    }
    // Below the bound (to rounding) the direct computation perturbs the data first.
    if (!(wsum > DISCR_PERTURB_SUM + DISCR_SUM_MARGIN * wabs)) {
        refit_discr(w, s, ws);
        return;
    }
    for (double(*L)[MAXK] : {LW, LT})
        for (int i = 0; i < k; ++i) {
            for (int j = 0; j <= i; ++j) {
                double u = L[i][j];
                for (int t = 0; t < j; ++t)
                    u -= L[i][t] * L[j][t];
                if (j < i) {
                    L[i][j] = u / L[j][j];
                    continue;
                }
                if (!(u >= SAFE_PIVOT)) { // W near singular: the screen is not trusted
                    refit_discr(w, s, ws);
                    return;
                }
                L[i][i] = std::sqrt(u);
                lambda = L == LW ? lambda * u : lambda / u;
            }
        }
    if (!(lambda >= SAFE_LAMBDA)) {
        refit_discr(w, s, ws);
        return;
    }
    // Known not to enter: the thread's store is full of hypotheses at least this good.
    if (lambda > w.store.back().F * (1.0 + F_MARGIN)) return;
    refit_discr(w, s, ws);
}

// True when the thread's store of the regression search can take no hypothesis that comes later
// in its walk: it has no room at all, or it is full and its worst entry has the highest
// significance (1) with a tail of 0. A later hypothesis can then at best tie with that entry, and
// ties keep the order of the enumeration. Large sets reach this early: their F values are so high
// that the tails underflow, so most hypotheses tie at the top, and without it each of those would
// be fitted directly only to be turned away.
inline bool store_closed(const worker& w, const search& s) {
    const std::size_t cap = static_cast<std::size_t>(s.cap);
    if (cap == 0) return true;
    if (w.store.size() < cap) return false;
    const entry& last = w.store.back();
    return last.sig >= 1.0 && last.tail <= 0.0;
}

// One hypothesis: screened and, where it could enter the store, fitted directly.
void evaluate(worker& w, search& s, const walk_state& ws) {
    if (s.discr) {
        evaluate_discr(w, s, ws);
        return;
    }
    const int k = ws.cb->k;
    bool all_clean = true;
    for (int i = 0; i < k; ++i) {
        if (s.fitcnt[ws.id[i]] < 2) return; // fewer than two proteins take part
        if (!s.clean[ws.id[i]]) all_clean = false;
    }
    if (!all_clean) {
        // Some protein of a group drops out: the fit on those that take part.
        const bool ignore = s.clc->flag_gaps != 0;
        const std::size_t ns = static_cast<std::size_t>(s.nstr);
        int n = 0;
        for (int j = 0; j < s.ng; ++j) {
            const int p = s.gidx[static_cast<std::size_t>(j)];
            bool in = true;
            for (int i = 0; i < k && in; ++i)
                in = takes_part(s.flags[ws.id[i] * ns + static_cast<std::size_t>(p)], ignore);
            if (in) w.idx[static_cast<std::size_t>(n++)] = p;
        }
        if (n < 2) return;
        ++w.direct;
        refit(w, s, ws, n, n == s.nstr ? nullptr : w.idx.data());
        return;
    }
    const int n = s.ng;
    if (!(k + 1 < n)) return;   // the direct fit refuses it
    if (!(s.sst > 0.0)) return; // constant activities: nothing is explained
    for (int i = 0; i < k; ++i)
        if (s.flat[ws.id[i]]) return; // a constant factor: refused
    // The screen: Cholesky of the correlations, R-square from the solve.
    // The correlations differ from the direct fit's by at most er each (both sums of n products
    // round within n ulps of the norms, in another order); a pivot formed from them after pivots
    // of at least pmin moves by less than 4 k^2 er / pmin.
    const double er = 2.0 * n * DBL_EPSILON / (1.0 - n * DBL_EPSILON);
    double pmin = 1.0;
    double L[MAXK][MAXK], z[MAXK];
    double r2 = 0;
    bool trusted = true;
    for (int i = 0; i < k && trusted; ++i) {
        double diag = 1.0;
        for (int j = 0; j < i; ++j) {
            const std::size_t a = ws.id[i], b = ws.id[j];
            double u = s.cross.empty()
                           ? column_dot(s.dev_row(a), s.dev_row(b), n) / (s.sd[a] * s.sd[b])
                           : s.cross[s.cross_at(a, b)];
            for (int t = 0; t < j; ++t)
                u -= L[i][t] * L[j][t];
            L[i][j] = u / L[j][j];
            diag -= L[i][j] * L[i][j];
        }
        if (!(diag >= SAFE_PIVOT)) {
            // Below REG_MIN_PIVOT by more than its rounding: the direct fit refuses the design.
            if (diag < REG_MIN_PIVOT - 4.0 * k * k * er / pmin) return;
            trusted = false;
            break;
        }
        pmin = std::min(pmin, diag);
        L[i][i] = std::sqrt(diag);
        double u = s.ry[ws.id[i]];
        for (int t = 0; t < i; ++t)
            u -= L[i][t] * z[t];
        z[i] = u / L[i][i];
        r2 += z[i] * z[i];
    }
    if (trusted && 1.0 - r2 >= SAFE_RESIDUAL) {
        const double F = r2 / (1.0 - r2) * (n - k - 1) / k;
        const double known = w.thr[static_cast<std::size_t>(n) * (MAXK + 1) + k];
        if (F * (1.0 + F_MARGIN) < known) return;
    }
    refit(w, s, ws, n, n == s.nstr ? nullptr : s.gidx.data());
}

// Runs the hypotheses of one combination. poll: read the keyboard before every hypothesis (keys
// typed ahead); otherwise watch the control flag. Returns false when the search must stop.
bool run_combo_walk(worker& w, search& s, const combo& cb, bool poll, bool* interrupted);

// Runs one combination; count: add its hypotheses to the shared count at once (else the caller
// adds those of a whole piece).
bool run_combo(worker& w, search& s, const combo& cb, bool poll, bool* interrupted,
               bool count = true) {
    if (!s.discr) { // what the other threads know of hypotheses of this size on every protein
        const std::size_t at = static_cast<std::size_t>(s.ng) * (MAXK + 1) + cb.k;
        w.thr[at] = std::max(w.thr[at], s.known[at].load(std::memory_order_relaxed));
    }
    const std::uint64_t before = w.evaluated;
    const bool go = run_combo_walk(w, s, cb, poll, interrupted);
    if (count) s.done.fetch_add(w.evaluated - before, std::memory_order_relaxed);
    return go;
}

// Where the correlations of a run of hypotheses are (below): the first of each pair of factors
// i > j and its step from one hypothesis of the run to the next.
struct run_pairs {
    const double* at[MAXK][MAXK];
    std::size_t step[MAXK][MAXK];
    // The correlations differ from the direct fit's by at most er each (both sums of n products
    // round within n ulps of the norms, in another order); a pivot formed from them after pivots
    // of at least pmin moves by less than 4 k^2 er / pmin.
    double er;
    double f_scale; // (n - k - 1) (1 + F_MARGIN): F with the margin is r2 / (1 - r2) f_scale / k
};

// The screen of one hypothesis all of whose columns are usable, with the correlations of its
// factors i > j at c.at[i][j][t * c.step[i][j]] and its columns id: true where it must be fitted
// directly, false where the direct fit would refuse it or it is known not to enter. K is the
// factor count when it is known here (else 0, and k gives it).
template <int K>
bool screen_keeps(const search& s, const worker& w, const run_pairs& c, std::size_t t,
                  const std::size_t* id, int k_any) {
    const int k = K > 0 ? K : k_any;
    const int n = s.ng;
    const double er = c.er;
    // The Cholesky factorization in the form L D L' (unit L): D holds the pivots, U[i][j] the
    // products L[i][j] D[j]; R-square is y' D^-1 y with L y the correlations with the activities.
    double pmin = 1.0;
    double L[MAXK][MAXK], U[MAXK][MAXK], inv[MAXK], y[MAXK];
    double r2 = 0;
    bool trusted = true;
    for (int i = 0; i < k; ++i) {
        double diag = 1.0;
        for (int j = 0; j < i; ++j) {
            double u = c.at[i][j][t * c.step[i][j]];
            for (int q = 0; q < j; ++q)
                u -= U[i][q] * L[j][q];
            U[i][j] = u;
            L[i][j] = u * inv[j];
            diag -= L[i][j] * u;
        }
        if (!(diag >= SAFE_PIVOT)) {
            // Below REG_MIN_PIVOT by more than its rounding: the direct fit refuses the design.
            if (diag < REG_MIN_PIVOT - 4.0 * k * k * er / pmin) return false;
            if (!(diag >= REG_MIN_PIVOT)) return true;
            trusted = false;
        }
        pmin = std::min(pmin, diag);
        inv[i] = 1.0 / diag;
        double u = s.ry[id[i]];
        for (int q = 0; q < i; ++q)
            u -= L[i][q] * y[q];
        y[i] = u;
        r2 += u * u * inv[i];
    }
    // Near-collinear factors (a pivot below SAFE_PIVOT): R-square is taken at its bound, raised
    // by NEAR_SINGULAR_BOUND times the rounding of a pivot, which grows as the smallest pivot
    // shrinks (the direct fit's rounding included).
    if (!trusted) r2 += NEAR_SINGULAR_BOUND * k * k * er / pmin;
    // F = r2 / (1 - r2) (n - k - 1) / k against the known F, without a division.
    const double known = w.thr[static_cast<std::size_t>(n) * (MAXK + 1) + k];
    if (1.0 - r2 >= SAFE_RESIDUAL && r2 * c.f_scale < known * k * (1.0 - r2)) return false;
    return true;
}

using screen_fn = bool (*)(const search&, const worker&, const run_pairs&, std::size_t,
                           const std::size_t*, int);

screen_fn screen_for(int k) {
    switch (k) {
        case 1:
            return &screen_keeps<1>;
        case 2:
            return &screen_keeps<2>;
        case 3:
            return &screen_keeps<3>;
        default:
            return &screen_keeps<0>;
    }
}

// What the hypotheses of one run share: their correlations, the columns of the first and their
// steps, the fragment that moves, and how they are screened.
struct run_view {
    run_pairs rp;
    std::size_t id0[MAXK], idstep[MAXK];
    int k, last, flast;
    bool fast;    // the correlations are at hand
    bool refused; // the direct fit refuses every hypothesis all of whose columns are usable
    screen_fn screen;
};

// Hypothesis t of the run that starts at ws.h, into an open store: screened and, where it could
// enter, fitted directly.
void visit(worker& w, search& s, walk_state& ws, const run_view& rv, std::uint64_t t) {
    uchar kind = COL_USABLE;
    for (int i = 0; i < rv.k; ++i) {
        ws.id[i] = rv.id0[i] + t * rv.idstep[i];
        if (rv.fast) kind = std::max(kind, s.kind[ws.id[i]]);
    }
    if (rv.fast &&
        (kind == COL_DEAD || kind == COL_FLAT ||
         (kind == COL_USABLE &&
          (rv.refused || !rv.screen(s, w, rv.rp, static_cast<std::size_t>(t), ws.id, rv.k)))))
        return;
    // The hypothesis as the store takes it.
    const std::uint64_t h0 = ws.h;
    ws.h = h0 + t;
    if (rv.last >= 0) {
        ws.q[rv.last] = static_cast<int>(t);
        ws.cur1[rv.flast] = s.pl1[rv.flast][static_cast<std::size_t>(t)];
        ws.cur2[rv.flast] = s.pl2[rv.flast][static_cast<std::size_t>(t)];
    }
    if (rv.fast && kind == COL_USABLE)
        refit(w, s, ws, s.ng, s.ng == s.nstr ? nullptr : s.gidx.data());
    else
        evaluate(w, s, ws);
    ws.h = h0;
}

// Where the factors that move in a run of two or three factors start (0, 1 or 2), when they
// are the last ones, each one column at a time, and (unless all move) their correlations side by
// side; else -1.
int moving_from(const run_view& rv) {
    const int k = rv.k;
    if (k != 2 && k != 3) return -1;
    int p = 0;
    while (p < k && rv.idstep[p] == 0)
        ++p;
    if (p == k) return -1;
    for (int i = p; i < k; ++i)
        if (rv.idstep[i] != 1) return -1;
    if (p > 0)
        for (int i = 1; i < k; ++i)
            for (int j = 0; j < i; ++j)
                if (rv.rp.step[i][j] != (i >= p ? 1u : 0u)) return -1;
    return p;
}

// The hypotheses t < len of a run of K factors of which those from P on move (see moving_from).
// The screen's factorization of the factors before P is the same for all of them and is taken
// once; the other rows are the same arithmetic as screen_keeps, and the last is compared without
// its division (multiplied by its pivot, which is positive). Each hypothesis that the screen
// would throw away for its F is passed over; every other is visited.
template <int K, int P>
void walk_moving(worker& w, search& s, walk_state& ws, const run_view& rv, std::uint64_t len) {
    static_assert((K == 2 || K == 3) && P >= 0 && P < K);
    const run_pairs& rp = rv.rp;
    uchar fixed_kind = COL_USABLE;
    for (int i = 0; i < P; ++i)
        fixed_kind = std::max(fixed_kind, s.kind[rv.id0[i]]);
    // The fixed rows: the activities' part y0 of row 0, and of row 1 its pivot d1 and part y1.
    const double y0 = P > 0 ? s.ry[rv.id0[0]] : 0.0;
    double l10 = 0, d1 = 1, inv1 = 1, y1 = 0;
    if constexpr (P == 2) {
        l10 = rp.at[1][0][0];
        d1 = 1.0 - l10 * l10;
        inv1 = 1.0 / d1;
        y1 = s.ry[rv.id0[1]] - l10 * y0;
    }
    if (fixed_kind != COL_USABLE || !(d1 >= SAFE_PIVOT)) {
        for (std::uint64_t t = 0; t < len && !store_closed(w, s); ++t)
            visit(w, s, ws, rv, t);
        return;
    }
    const double* r10 = rp.at[1][0];
    const double* r20 = K == 3 ? rp.at[2][0] : r10;
    const double* r21 = K == 3 ? rp.at[2][1] : r10;
    // Their steps: 1 unless every factor moves (see moving_from).
    const std::size_t s10 = P > 0 ? 1 : rp.step[1][0];
    std::size_t s20 = 1, s21 = 1;
    if constexpr (K == 3 && P == 0) {
        s20 = rp.step[2][0];
        s21 = rp.step[2][1];
    }
    const double* ry[K];
    const uchar* kind[K];
    for (int i = 0; i < K; ++i) {
        ry[i] = s.ry.data() + rv.id0[i];
        kind[i] = s.kind.data() + rv.id0[i];
    }
    const std::size_t known_at = static_cast<std::size_t>(s.ng) * (MAXK + 1) + K;
    double known_k = w.thr[known_at] * K;
    // Whether the screen throws hypothesis t away for its F, where it trusts its arithmetic.
    auto thrown_away = [&](std::uint64_t t) {
        uchar moving_kind = COL_USABLE;
        for (int i = P; i < K; ++i)
            moving_kind = std::max(moving_kind, kind[i][t]);
        if (moving_kind != COL_USABLE) return false;
        const double y_0 = P == 0 ? ry[0][t] : y0;
        double l = l10, inv = inv1, y_1 = y1;
        if constexpr (K == 3 && P < 2) { // row 1 moves
            const double u = r10[t * s10];
            const double d_1 = 1.0 - u * u;
            if (!(d_1 >= SAFE_PIVOT)) return false;
            l = u;
            inv = 1.0 / d_1;
            y_1 = ry[1][t] - u * y_0;
        }
        double r2 = y_0 * y_0, d, y; // R-square of the rows before the last; the last row
        if constexpr (K == 3) {
            r2 += y_1 * y_1 * inv;
            const double u0 = r20[t * s20];
            d = 1.0 - u0 * u0;
            const double u1 = r21[t * s21] - u0 * l;
            const double l1 = u1 * inv;
            d -= l1 * u1;
            y = ry[2][t] - u0 * y_0 - l1 * y_1;
        } else {
            const double u0 = r10[t * s10];
            d = 1.0 - u0 * u0;
            y = ry[1][t] - u0 * y_0;
        }
        const double r2d = r2 * d + y * y; // R-square times the last pivot
        return d >= SAFE_PIVOT && d - r2d >= SAFE_RESIDUAL * d &&
               r2d * rp.f_scale < known_k * (d - r2d);
    };
    for (std::uint64_t t = 0; t < len; ++t) {
        if (thrown_away(t)) continue;
        if (store_closed(w, s)) return;
        visit(w, s, ws, rv, t);
        known_k = w.thr[known_at] * K;
    }
}

// Runs walk_moving for a run whose moving factors start at p (moving_from).
void walk_moving_from(int p, worker& w, search& s, walk_state& ws, const run_view& rv,
                      std::uint64_t len) {
    if (rv.k == 2) {
        if (p == 0)
            walk_moving<2, 0>(w, s, ws, rv, len);
        else
            walk_moving<2, 1>(w, s, ws, rv, len);
    } else if (p == 0) {
        walk_moving<3, 0>(w, s, ws, rv, len);
    } else if (p == 1) {
        walk_moving<3, 1>(w, s, ws, rv, len);
    } else {
        walk_moving<3, 2>(w, s, ws, rv, len);
    }
}

// The hypotheses of a combination are walked in runs: within a run only the window of the
// fragment that moves fastest changes (in merge mode the window tuple), so the columns and
// correlations of a run's hypotheses are at fixed steps from its first.
bool run_combo_walk(worker& w, search& s, const combo& cb, bool poll, bool* interrupted) {
    walk_state ws;
    ws.cb = &cb;
    const int k = cb.k;
    std::copy(s.m->markcol1, s.m->markcol1 + MAX_FRAGMENTS, ws.cur1);
    std::copy(s.m->markcol2, s.m->markcol2 + MAX_FRAGMENTS, ws.cur2);
    if (s.merge) {
        ws.na = s.n_act;
        std::copy(s.act, s.act + s.n_act, ws.af);
    } else {
        ws.na = split_active(s, cb, ws.af);
        for (int i = 0; i < k; ++i) {
            ws.fpos[i] = -1;
            for (int j = 0; j < ws.na; ++j)
                if (ws.af[j] == s.cand_fr[static_cast<std::size_t>(cb.idx[i])]) ws.fpos[i] = j;
        }
    }
    for (int j = 0; j < ws.na; ++j) {
        ws.q[j] = 0;
        ws.cur1[ws.af[j]] = s.pl1[ws.af[j]][0];
        ws.cur2[ws.af[j]] = s.pl2[ws.af[j]][0];
    }
    const int last = ws.na - 1;
    const int flast = last >= 0 ? ws.af[last] : 0;
    const std::uint64_t run_len = last >= 0 ? static_cast<std::uint64_t>(s.npl[flast]) : 1;
    const bool fast = !s.discr && !s.cross.empty();
    const int n = s.ng;
    // The direct fit refuses every hypothesis of the combination: too few proteins for its
    // factors, or constant activities (only those some protein drops out of are fitted).
    const bool refused = !(k + 1 < n) || !(s.sst > 0.0);
    const std::size_t nc = static_cast<std::size_t>(s.ncand);
    run_view rv;
    rv.k = k;
    rv.last = last;
    rv.flast = flast;
    rv.fast = fast;
    rv.refused = refused;
    rv.screen = screen_for(k);
    std::size_t base[MAXK];
    std::size_t* const idstep = rv.idstep;
    std::size_t* const id0 = rv.id0;
    for (int i = 0; i < k; ++i) {
        base[i] = s.col_base[static_cast<std::size_t>(cb.idx[i])];
        idstep[i] = s.merge || (last >= 0 && ws.fpos[i] == last) ? 1 : 0;
    }
    run_pairs& rp = rv.rp;
    rp.er = 2.0 * n * DBL_EPSILON / (1.0 - n * DBL_EPSILON);
    rp.f_scale = (n - k - 1) * (1.0 + F_MARGIN);
    for (ws.h = 0; ws.h < cb.count;) {
        std::uint64_t len = std::min(run_len, cb.count - ws.h);
        const std::uint64_t pos0 = cb.base + ws.h;
        bool stop_after = false;
        if (s.limit != 0) {
            if (pos0 >= s.limit) {
                s.limited.store(true);
                return false;
            }
            if (s.limit - pos0 < len) {
                len = s.limit - pos0;
                stop_after = true;
            }
        }
        if (!poll) {
            int c = s.ctl.load(std::memory_order_relaxed);
            while (c == PAUSE) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                c = s.ctl.load(std::memory_order_relaxed);
            }
            if (c == STOP) return false;
        }
        // The run's first columns and correlations.
        std::size_t win[MAXK];
        for (int i = 0; i < k; ++i) {
            if (s.merge)
                win[i] = static_cast<std::size_t>(ws.h);
            else
                win[i] = ws.fpos[i] >= 0 ? static_cast<std::size_t>(ws.q[ws.fpos[i]]) : 0;
            id0[i] = base[i] + win[i];
        }
        if (fast)
            for (int i = 1; i < k; ++i)
                for (int j = 0; j < i; ++j) {
                    const std::size_t a = static_cast<std::size_t>(cb.idx[j]);
                    const std::size_t b = static_cast<std::size_t>(cb.idx[i]);
                    if (s.merge) {
                        rp.at[i][j] = s.cross.data() + (win[i] * nc + b) * nc + a;
                        rp.step[i][j] = nc * nc;
                    } else if (s.same_slot(static_cast<int>(a), static_cast<int>(b))) {
                        rp.at[i][j] = s.cross.data() + s.pair_off[a * nc + b] + win[j];
                        rp.step[i][j] = idstep[j];
                    } else {
                        const std::size_t nb = s.cols(static_cast<int>(b));
                        rp.at[i][j] =
                            s.cross.data() + s.pair_off[a * nc + b] + win[j] * nb + win[i];
                        rp.step[i][j] = idstep[j] * nb + idstep[i];
                    }
                }
        // A closed store stays closed: nothing enters it any more.
        const bool closed = !s.discr && store_closed(w, s);
        const int moving = !closed && !poll && fast && !refused ? moving_from(rv) : -1;
        const bool hoisted = moving >= 0;
        if ((closed && !poll) || hoisted) {
            w.evaluated += len;
            if (hoisted) walk_moving_from(moving, w, s, ws, rv, len);
        }
        for (std::uint64_t t = 0; t < len && !(closed && !poll) && !hoisted; ++t) {
            if (poll && stat_poll_interrupt()) {
                *interrupted = true;
                return false;
            }
            ++w.evaluated;
            if (!s.discr && store_closed(w, s)) continue;
            visit(w, s, ws, rv, t);
        }
        ws.h += len;
        if (stop_after) {
            s.limited.store(true);
            return false;
        }
        // The next run: the fragments before the last move on as an odometer.
        if (last >= 0) {
            ws.q[last] = 0;
            ws.cur1[flast] = s.pl1[flast][0];
            ws.cur2[flast] = s.pl2[flast][0];
        }
        for (int j = last - 1; j >= 0; --j) {
            const int f = ws.af[j];
            const bool wrap = ++ws.q[j] == s.npl[f];
            if (wrap) ws.q[j] = 0;
            ws.cur1[f] = s.pl1[f][static_cast<std::size_t>(ws.q[j])];
            ws.cur2[f] = s.pl2[f][static_cast<std::size_t>(ws.q[j])];
            if (!wrap) break;
        }
    }
    return true;
}

} // namespace

void search_engine_set_threads(int n) {
    g_threads = std::max(n, 0);
}

int search_engine_threads() {
    if (g_threads > 0) return g_threads;
    const unsigned hw = std::thread::hardware_concurrency();
    return hw > 0 ? static_cast<int>(hw) : 1;
}

void search_engine_set_progress(search_progress_hook hook) {
    g_progress = hook;
}

void search_engine_set_long_question(search_long_hook hook, double seconds) {
    g_long = hook;
    g_long_seconds = seconds;
}

void search_engine_set_shard(int shard, int shards) {
    g_shards = std::max(shards, 1);
    g_shard = std::clamp(shard, 0, g_shards - 1);
}

const std::vector<search_offer>& search_engine_kept() {
    return g_kept;
}

int search_engine_offer(std::vector<search_offer>& offers, res_1& res, const calc& clc) {
    std::sort(offers.begin(), offers.end(),
              [](const search_offer& a, const search_offer& b) { return a.pos < b.pos; });
    for (const search_offer& e : offers)
        put_res1(res, clc, res_entry{e.F, e.sig, e.fr1, e.fr2, e.numfr, e.fact, e.k, e.tail, e.n},
                 RES_ORDER_SIGN);
    return 0;
}

void search_engine_set_cache_limit(std::size_t bytes) {
    g_cache_limit = bytes;
}

void search_engine_set_enabled(bool on) {
    g_enabled = on;
}

bool search_engine_enabled() {
    return g_enabled;
}

const search_engine_stats& search_engine_last() {
    return g_stats;
}

namespace {

int run_search(bool discr, const double* action, const factor_code* cand, int ncand, data_set& ds,
               std::uint64_t* count) {
    const uchar* text_ali = ds.text_ali.data();
    const uchar* text_3str = ds.text_3str.data();
    const int nstr = ds.v1.nstrf;
    const int ncol = ds.v1.colf;
    const proper& ppt = ds.ppt;
    const markbl& m = ds.m;
    const calc& clc = ds.clc;
    res_1& res = ds.res;
    *count = 0;
    g_stats = search_engine_stats();
    g_kept.clear();
    if (!g_enabled || nstr <= 0 || ncand <= 0) return 1;
    // A combination whose value matrix would be above the limit ends the plain enumeration with
    // -2 where it comes, naming its size; that path keeps it.
    const int largest = std::clamp(clc.max_n_fact, 1, MAXK);
    if (factor_matrix_bytes(largest, nstr) > factor_matrix_limit()) return 1;

    search s;
    // The arrays of the last search, and back for the next one however this one ends.
    struct borrowed_arrays {
        column_arrays& a;
        explicit borrowed_arrays(column_arrays& to) : a(to) {
            std::lock_guard<std::mutex> lock(g_arrays_mu);
            std::swap(a, g_arrays);
            a.forget();
        }
        ~borrowed_arrays() {
            if (a.bytes() > KEEP_BYTES) return;
            std::lock_guard<std::mutex> lock(g_arrays_mu);
            if (g_arrays.bytes() == 0) std::swap(a, g_arrays);
        }
    } borrowed(s.arrays);
    s.action = action;
    s.cand = cand;
    s.ncand = ncand;
    s.nstr = nstr;
    s.m = &m;
    s.clc = &clc;
    s.merge = clc.flag_fragm == 0;
    s.discr = discr;
    s.limit = var_fr_limit();
    // The room of the result store, as put_res1 sees it.
    if (res.r_flag == 0 || clc.amount <= 0) {
        s.cap = 0;
    } else {
        std::size_t cap = static_cast<std::size_t>(clc.amount);
        cap = std::min({cap, res.st.size(), res.sign.size(), res.r_numfr.size(),
                        res.r_numfact.size(), res.r_fr1.size() / SLOTS, res.r_fr2.size() / SLOTS,
                        res.r_fact.size() / SLOTS});
        s.cap = static_cast<int>(cap);
    }

    const int nthreads = search_engine_threads();
    s.threads = nthreads;
    crew* const kept = search_crew(nthreads);
    if (kept == nullptr) return -2;
    crew& team = *kept;
    s.team = &team;
    int st = build_columns(s, text_ali, text_3str, ncol, ppt);
    if (st != 0) return st > 0 ? 1 : st;
    const double total = total_hypotheses(s);
    g_stats.total = total < 1.8e19 ? static_cast<std::uint64_t>(total) : ~std::uint64_t{0};
    g_stats.threads = nthreads;

    // The correlations of columns that can meet, when there is room for them.
    if (clc.max_n_fact >= 2 && s.ng > 0) {
        const double cells = cross_layout(s);
        const double room = cache_limit() - g_stats.column_bytes;
        if (cells >= 0 && cells * 8.0 <= room && s.cross.take(static_cast<std::size_t>(cells))) {
            g_stats.cross_bytes = static_cast<std::size_t>(cells) * 8;
            build_cross(s);
        }
    }

    const auto walk_start = std::chrono::steady_clock::now();
    comb_start(s.cw, ncand, clc.min_n_fact, clc.max_n_fact);
    const std::size_t slots = (static_cast<std::size_t>(nstr) + 1) * (MAXK + 1);
    s.known.reset(new (std::nothrow) std::atomic<double>[slots]);
    if (!s.known) return -2;
    for (std::size_t i = 0; i < slots; ++i)
        s.known[i].store(0.0, std::memory_order_relaxed);
    std::vector<worker> workers;
    try {
        workers.resize(static_cast<std::size_t>(nthreads) + 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    for (auto& w : workers)
        if (!worker_take(w, s)) return -2;

    // Keys typed ahead: one read per hypothesis on this thread while any is waiting.
    bool interrupted = false;
    bool stopped = false;
    worker& self = workers.back();
    while (!stopped && kbd_hit()) {
        if (!next_chunk(s, self.chunk, 1)) break;
        for (const combo& cb : self.chunk)
            if (!run_combo(self, s, cb, true, &interrupted)) stopped = true;
    }

    using clock = std::chrono::steady_clock;
    const clock::time_point started = clock::now();
    auto seconds_since = [&](clock::time_point t) {
        return std::chrono::duration<double>(clock::now() - t).count();
    };
    auto report = [&]() {
        if (g_progress == nullptr) return;
        const std::uint64_t done = s.done.load(std::memory_order_relaxed);
        const double secs = seconds_since(started);
        const double rate = secs > 0 ? done / secs : 0.0;
        const double left = rate > 0 && g_stats.total > done ? (g_stats.total - done) / rate : 0.0;
        g_progress(done, g_stats.total, rate, left);
    };

    // The first piece on this thread: it tells how long the rest will take.
    if (!stopped && g_long != nullptr) {
        const clock::time_point t0 = clock::now();
        bool unused = false;
        if (next_chunk(s, self.chunk, CHUNK_COMBOS))
            for (const combo& cb : self.chunk)
                if (!run_combo(self, s, cb, false, &unused)) {
                    stopped = true;
                    break;
                }
        const double secs = seconds_since(t0);
        const std::uint64_t done = s.done.load();
        if (!stopped && done > 0 && g_stats.total > done) {
            const double left = secs / done * (g_stats.total - done) / nthreads;
            if (left > g_long_seconds && !g_long(left)) {
                stopped = true;
                interrupted = true;
            }
        }
    }

    if (!stopped) {
        auto work = [&](int t) {
            worker& w = workers[static_cast<std::size_t>(t)];
            bool unused = false;
            while (s.ctl.load() != STOP && next_chunk(s, w.chunk, CHUNK_COMBOS)) {
                const std::uint64_t before = w.evaluated;
                bool go = true;
                for (const combo& cb : w.chunk)
                    if (!run_combo(w, s, cb, false, &unused, false)) {
                        go = false;
                        break;
                    }
                s.done.fetch_add(w.evaluated - before, std::memory_order_relaxed);
                if (!go) break;
            }
        };
        team.start(work);
        // However the calling thread leaves, the threads are done with this search first: the
        // crew outlives the search's state.
        struct finish_first {
            search& s;
            crew& team;
            ~finish_first() {
                if (!team.wait(0)) {
                    s.ctl.store(STOP);
                    team.wait();
                }
            }
        } finish{s, team};
        clock::time_point reported = clock::now();
        for (;;) {
            if (seconds_since(reported) * 1000 >= PROGRESS_MS) {
                report();
                reported = clock::now();
            }
            if (team.wait(POLL_MS)) break;
            if (s.ctl.load() == RUN && kbd_hit()) {
                s.ctl.store(PAUSE);
                if (stat_poll_interrupt()) {
                    interrupted = true;
                    s.ctl.store(STOP);
                } else {
                    s.ctl.store(RUN);
                }
            }
        }
    }
    g_stats.walk_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - walk_start).count();

    if (s.nomem.load()) return -2;
    if (s.unsafe.load()) return 1; // nothing was stored: the plain enumeration runs it

    // The kept hypotheses, offered in enumeration order: the store ends as after the plain walk.
    std::vector<const entry*> all;
    try {
        std::size_t kept = 0;
        for (const auto& w : workers)
            kept += w.store.size();
        all.reserve(kept);
        for (const auto& w : workers)
            for (const auto& e : w.store)
                all.push_back(&e);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::sort(all.begin(), all.end(),
              [](const entry* a, const entry* b) { return a->pos < b->pos; });
    for (const entry* e : all)
        if (s.discr)
            put_res1(res, clc, res_entry{e->F, 0.0, e->fr1, e->fr2, e->numfr, e->fact, e->k},
                     RES_ORDER_INC);
        else
            put_res1(
                res, clc,
                res_entry{e->F, e->sig, e->fr1, e->fr2, e->numfr, e->fact, e->k, e->tail, e->n},
                RES_ORDER_SIGN);
    try {
        g_kept.clear();
        for (const entry* e : all)
            g_kept.push_back(*e);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    for (const auto& w : workers) {
        g_stats.hypotheses += w.evaluated;
        g_stats.refits += w.refits;
        g_stats.direct += w.direct;
    }
    *count = g_stats.hypotheses;
    report();
    if (interrupted || s.limited.load()) return STAT_INTERRUPTED;
    return 0;
}

} // namespace

int search_engine_regression(data_set& ds, const double* action, const factor_code* cand, int ncand,
                             std::uint64_t* count) {
    return run_search(false, action, cand, ncand, ds, count);
}

int search_engine_discriminant(data_set& ds, const factor_code* cand, int ncand,
                               std::uint64_t* count) {
    return run_search(true, nullptr, cand, ncand, ds, count);
}
