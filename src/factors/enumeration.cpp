// The enumeration of combinations and windows (see enumeration.h); the factor values it fills
// the matrix with are computed in factor_values.cpp.
//
// Speed: the search calls calc_mat_val for every window variant of every combination, so the
// work buffers (value matrix, gap flags, merge-mode piece) are module statics that keep their
// capacity; calc_var_fact takes them once for the largest combination before it starts, and
// nothing allocates per variant or per protein. Split-mode pieces are read in place from the
// alignment row.
//
// Window reuse: in split mode a factor depends only on the window of its own fragment, and the
// odometer of the windows moves the last fragment on every variant but the first one only every
// few hundred. A factor whose window is the one its block was computed for keeps the block and
// its own gap flags (kept per factor, since the analysis step rewrites the combined flags) and
// is not computed again. This holds only while the analysis step leaves the value matrix as it
// got it: the regression and discriminant searches only read it; the word analyses write the
// matrix (and the report screens of detail mode take the user's keys), so every other analysis
// and mode computes every factor on every variant.
#include "factors/enumeration.h"

#include "factors/factor_codes.h"
#include "factors/search_step.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include <unistd.h>

static std::vector<double> s_mat;                              // value matrix, 2 x n_fact x nstr
static std::vector<uchar> s_gap;                               // combined gap flags, nstr + 10
static std::vector<uchar> s_ffl;                               // kept flags, n_fact x nstr
static std::vector<factor_code> s_cand;                        // candidate codes of the search
static int s_markcl1[MAX_FRAGMENTS], s_markcl2[MAX_FRAGMENTS]; // current windows
static int s_ind_fr[MAX_FRAGMENTS];
static int s_n_actfr = 0;
static std::uint64_t s_count = 0;
static bool s_reuse = true;
static std::uint64_t s_limit = 0;

// The window (first, last column) each factor's block and kept flags were computed for, valid
// only while s_kept[i] is set (one combination's walk).
static int s_kept1[MAX_FACT_COMB], s_kept2[MAX_FACT_COMB];
static bool s_kept[MAX_FACT_COMB];

// ---- the size of the value matrix ----

static std::uint64_t s_matrix_limit = 0; // 0: the physical memory
static std::string s_matrix_refusal;

std::uint64_t factor_matrix_bytes(int n_fact, int nstr) {
    const std::uint64_t f = static_cast<std::uint64_t>(std::max(n_fact, 0));
    const std::uint64_t n = static_cast<std::uint64_t>(std::max(nstr, 0));
    // Two blocks of doubles, the kept flags of up to 8 factors, the combined and the per-factor
    // gap flags.
    return 16 * f * n + std::min<std::uint64_t>(f, MAX_FACT_COMB) * n + 2 * (n + 10);
}

std::uint64_t factor_matrix_limit() {
    if (s_matrix_limit != 0) return s_matrix_limit;
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return UINT64_MAX; // unknown: only the allocation can tell
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page);
}

void factor_matrix_set_limit(std::uint64_t bytes) {
    s_matrix_limit = bytes;
}

// Whole megabytes (of 1,048,576 bytes), rounded up.
static std::uint64_t megabytes(std::uint64_t bytes) {
    return bytes / 1048576 + (bytes % 1048576 != 0 ? 1 : 0);
}

static void refuse_matrix(int n_fact, int nstr, const std::string& tail) {
    s_matrix_refusal = "The factor values of " + std::to_string(n_fact) +
                       (n_fact == 1 ? " factor x " : " factors x ") + std::to_string(nstr) +
                       (nstr == 1 ? " protein need " : " proteins need ") +
                       std::to_string(megabytes(factor_matrix_bytes(n_fact, nstr))) + " MB; " +
                       tail;
}

bool factor_matrix_fits(int n_fact, int nstr) {
    const std::uint64_t limit = factor_matrix_limit();
    if (factor_matrix_bytes(n_fact, nstr) <= limit) return true;
    refuse_matrix(n_fact, nstr,
                  "at most " + std::to_string(limit / 1048576) + " MB can be used.");
    return false;
}

void search_size_clear_refusal() {
    s_matrix_refusal.clear();
}

void factor_matrix_no_memory(int n_fact, int nstr) {
    refuse_matrix(n_fact, nstr, "there is not enough free memory.");
}

const std::string& search_size_refusal() {
    return s_matrix_refusal;
}

void var_fr_set_reuse(bool on) {
    s_reuse = on;
}

void var_fr_set_limit(std::uint64_t limit) {
    s_limit = limit;
}

std::uint64_t var_fr_limit() {
    return s_limit;
}

std::uint64_t var_fr_count() {
    return s_count;
}

// Grows v to at least n elements; false when memory runs out. Never shrinks, so the capacity
// taken before a search serves every later call.
template <class T> static bool ensure(std::vector<T>& v, std::size_t n) {
    try {
        if (v.size() < n) v.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

int act_fragm(const factor_code* v_fact, int n_fact, const markbl& m, const calc& clc,
              int* ind_fr) {
    int n = 0;
    if (clc.flag_fragm == 0) {
        for (int i = 0; i < m.nmcol && i < MAX_FRAGMENTS; ++i)
            if (m.markcol2[i] - m.markcol1[i] + 1 >= 1 && m.cmcolm[i] != 0) ind_fr[n++] = i;
        return n;
    }
    bool seen[MAX_FRAGMENTS] = {};
    for (int i = 0; i < n_fact; ++i) {
        int fr, fun, pr;
        calc_ffp(v_fact[i], &fr, &fun, &pr);
        if (fr < MAX_FRAGMENTS) seen[fr] = true; // a slot beyond the marks has no window
    }
    for (int i = 0; i < MAX_FRAGMENTS; ++i)
        if (seen[i]) ind_fr[n++] = i;
    return n;
}

// ---- combination walk ----

void comb_start(comb_walk& w, int n, int min_n, int max_n) {
    w.s = 0;
    w.n = std::max(n, 0);
    w.min_n = min_n;
    w.max_n = std::min(max_n, MAX_FACT_COMB);
    // Sizes that can be evaluated: 1 when min_n is 1, and max(2, min_n)..max_n. Without any,
    // the walk would visit tuples only to evaluate none of them.
    bool any = min_n == 1 || std::max(2, min_n) <= w.max_n;
    w.done = w.n == 0 || !any;
}

// One step of the depth-first walk: extend while the tuple is shorter than max_n, else move the
// last index on, dropping exhausted levels. Returns false at the end of the walk.
static bool comb_step(comb_walk& w) {
    if (w.s == 0) {
        w.idx[0] = 0;
        w.s = 1;
        return true;
    }
    if (w.s < w.max_n && w.idx[w.s - 1] + 1 < w.n) {
        w.idx[w.s] = w.idx[w.s - 1] + 1;
        ++w.s;
        return true;
    }
    while (w.s > 0) {
        if (++w.idx[w.s - 1] < w.n) return true;
        --w.s;
    }
    return false;
}

int comb_next(comb_walk& w) {
    while (!w.done) {
        if (!comb_step(w)) {
            w.done = true;
            break;
        }
        // A single factor is evaluated when min_n is 1; larger sizes when within min_n..max_n.
        bool eval = w.s == 1 ? w.min_n == 1 : (w.min_n <= w.s && w.s <= w.max_n);
        if (eval) return 1;
    }
    return 0;
}

// ---- window walk ----

static inline void set_window(const win_walk& w, int j, int* markcl1, int* markcl2) {
    markcl1[w.fr[j]] = w.c1[j] + w.off[j];
    markcl2[w.fr[j]] = w.c1[j] + w.off[j] + w.w[j] - 1;
}

int win_start(win_walk& w, const int* ind_fr, int n_actfr, const markbl& m, const calc& clc,
              int* markcl1, int* markcl2) {
    w.n_actfr = n_actfr;
    for (int j = 0; j < n_actfr; ++j) {
        int f = ind_fr[j];
        int L = m.markcol2[f] - m.markcol1[f] + 1;
        w.fr[j] = f;
        w.c1[j] = m.markcol1[f];
        w.len[j] = L;
        if (L < 1) {
            // A reversed or empty range keeps its marks as the one window (it covers nothing).
            w.lo[j] = w.hi[j] = L;
        } else {
            // Window lengths below 1 would give empty windows: the shortest is 1.
            w.lo[j] = std::max(1, std::min(clc.min_fr, L));
            w.hi[j] = std::min(clc.max_fr, L);
        }
        if (w.lo[j] > w.hi[j]) return 0;
        w.w[j] = w.lo[j];
        w.off[j] = 0;
        set_window(w, j, markcl1, markcl2);
    }
    return 1;
}

int win_next(win_walk& w, int* markcl1, int* markcl2) {
    for (int j = w.n_actfr - 1; j >= 0; --j) {
        if (w.off[j] < w.len[j] - w.w[j]) {
            ++w.off[j];
            set_window(w, j, markcl1, markcl2);
            return 1;
        }
        if (w.w[j] < w.hi[j]) {
            ++w.w[j];
            w.off[j] = 0;
            set_window(w, j, markcl1, markcl2);
            return 1;
        }
        w.w[j] = w.lo[j];
        w.off[j] = 0;
        set_window(w, j, markcl1, markcl2);
    }
    return 0;
}

// ---- the enumeration ----

// Takes the buffers of a combination of n_fact factors; false when memory runs out.
static bool take_buffers(int n_fact, int nstr) {
    std::size_t cells = 2 * static_cast<std::size_t>(n_fact) * static_cast<std::size_t>(nstr);
    return ensure(s_mat, cells) && ensure(s_gap, static_cast<std::size_t>(nstr) + 10) &&
           mat_val_reserve(nstr) &&
           ensure(s_ffl, static_cast<std::size_t>(std::min(n_fact, MAX_FACT_COMB)) * nstr);
}

// calc_mat_val for one variant of a split-mode regression or discriminant search: a factor whose window is the
// one its block was computed for keeps its block and its kept flags. Same matrix and combined
// flags, bit for bit, as calc_mat_val gives.
static int calc_mat_reuse(const factor_code* v_fact, int n_fact, const factor_inputs& in,
                          const fragment_windows& win, double* mat_value, uchar* flg_gap) {
    const int nstr = in.nstr;
    const int* markcl1 = win.markcl1;
    const int* markcl2 = win.markcl2;
    if (nstr <= 0) return 0;
    const std::size_t ns = static_cast<std::size_t>(nstr);
    std::memset(flg_gap, 0, ns);
    for (int i = 0; i < n_fact; ++i) {
        int fr, fun, pr;
        calc_ffp(v_fact[i], &fr, &fun, &pr);
        if (fun_kind_of(fun) == FUN_KIND_NONE) continue;
        // A slot beyond the marks has no window: its (unusable) values never change.
        const bool slot = fr >= 0 && fr < MAX_FRAGMENTS;
        const int c1 = slot ? markcl1[fr] : 0, c2 = slot ? markcl2[fr] : 0;
        uchar* fl = s_ffl.data() + static_cast<std::size_t>(i) * ns;
        if (!s_kept[i] || s_kept1[i] != c1 || s_kept2[i] != c2) {
            s_kept[i] = false;
            std::memset(fl, 0, ns);
            int st =
                calc_fact_val(v_fact[i], in, win, mat_value + static_cast<std::size_t>(i) * ns, fl);
            if (st < 0) return st;
            s_kept[i] = true;
            s_kept1[i] = c1;
            s_kept2[i] = c2;
        }
        for (std::size_t k = 0; k < ns; ++k)
            flg_gap[k] = std::max(flg_gap[k], fl[k]);
    }
    return 0;
}

int calc_var_fr(data_set& ds, const double* action, double* prop_rel, const factor_code* v_fact,
                int n_fact, int n_stat, int flag_calc, const std::string& path_prog) {
    const uchar* text_ali = ds.text_ali.data();
    const uchar* text_3str = ds.text_3str.data();
    int nstr = ds.v1.nstrf;
    const int ncol = ds.v1.colf;
    const proper& ppt = ds.ppt;
    markbl& m = ds.m;
    calc& clc = ds.clc;
    if (n_fact <= 0) return 0;
    s_n_actfr = act_fragm(v_fact, n_fact, m, clc, s_ind_fr);
    if (nstr < 0) nstr = 0;
    search_size_clear_refusal();
    if (!factor_matrix_fits(n_fact, nstr)) return -2;
    if (!take_buffers(n_fact, nstr)) {
        factor_matrix_no_memory(n_fact, nstr);
        return -2;
    }
    // Blocks of functions that compute nothing stay as prepared here: zero.
    std::fill_n(s_mat.begin(), 2 * static_cast<std::size_t>(n_fact) * nstr, 0.0);
    std::copy(m.markcol1, m.markcol1 + MAX_FRAGMENTS, s_markcl1);
    std::copy(m.markcol2, m.markcol2 + MAX_FRAGMENTS, s_markcl2);

    // stat_ takes the codes as a writable array; the combination is copied so the caller's
    // list is never touched.
    factor_code comb[MAX_FACT_COMB];
    std::vector<factor_code> long_comb;
    factor_code* vf = comb;
    if (n_fact > MAX_FACT_COMB) {
        try {
            long_comb.assign(v_fact, v_fact + n_fact);
        } catch (const std::bad_alloc&) {
            return -2;
        }
        vf = long_comb.data();
    } else {
        std::copy(v_fact, v_fact + n_fact, comb);
    }

    // Blocks are kept between variants only where the analysis leaves the matrix alone (see
    // the head of this file).
    const bool reuse = s_reuse && clc.flag_fragm != 0 &&
                       (n_stat == N_STAT_REGRESSION || n_stat == N_STAT_DISCRIMINANT) &&
                       flag_calc == 1 && n_fact <= MAX_FACT_COMB;
    std::fill_n(s_kept, MAX_FACT_COMB, false);

    // The analysis step, handed over by the analysis layer at start (factors/search_step.h).
    const search_step_fn step = current_search_steps().step;
    win_walk w;
    if (!win_start(w, s_ind_fr, s_n_actfr, m, clc, s_markcl1, s_markcl2)) return 0;
    const factor_inputs in{text_ali, text_3str, nstr, ncol, ppt, m, clc};
    const fragment_windows win{s_markcl1, s_markcl2, s_n_actfr, s_ind_fr};
    do {
        int st = reuse ? calc_mat_reuse(vf, n_fact, in, win, s_mat.data(), s_gap.data())
                       : calc_mat_val(vf, n_fact, in, win, s_mat.data(), s_gap.data());
        if (st < 0) return st;
        if (s_limit != 0 && s_count >= s_limit) return STAT_INTERRUPTED;
        // The poll comes first, so that the count is of hypotheses evaluated.
        if (stat_poll_interrupt()) return STAT_INTERRUPTED;
        ++s_count;
        if (step == nullptr) continue;
        const window_variant h{s_mat.data(), s_gap.data(), s_markcl1, s_markcl2,
                           vf,           n_fact,       s_ind_fr,  s_n_actfr};
        st = step(ds, h, action, prop_rel, n_stat, flag_calc, path_prog);
        if (st < 0) return st;
    } while (win_next(w, s_markcl1, s_markcl2));
    return 0;
}

int calc_var_fact(data_set& ds, const double* action, double* prop_rel, const factor_code* fun_vect,
                  unsigned num_fun_vect, int n_stat, int flag_calc, const std::string& path_prog) {
    const int nstr = ds.v1.nstrf;
    const int ncol = ds.v1.colf;
    calc& clc = ds.clc;
    s_count = 0;
    search_size_clear_refusal();
    if (num_fun_vect == 0) return 0;
    if (num_fun_vect > MAX_FACT_LIST) {
        s_matrix_refusal = "The factor list holds " + std::to_string(num_fun_vect) +
                           " codes; a search takes at most " + std::to_string(MAX_FACT_LIST) + ".";
        return -2;
    }
    try {
        s_cand.clear();
        s_cand.reserve(num_fun_vect);
        for (unsigned i = 0; i < num_fun_vect; ++i) {
            int fr, fun, pr;
            calc_ffp(fun_vect[i], &fr, &fun, &pr);
            if (clc.flag_fragm != 0 || fr == 0) s_cand.push_back(fun_vect[i]);
        }
    } catch (const std::bad_alloc&) {
        return -2;
    }
    // The analysis layer may take the whole search (the search engine takes the search-mode
    // regression and discriminant searches and leaves the same store); 1 leaves it to the walk
    // below.
    if (const whole_search_fn whole = current_search_steps().whole) {
        std::uint64_t done = 0;
        int st = whole(ds, n_stat, flag_calc, action, s_cand.data(),
                       static_cast<int>(s_cand.size()), &done);
        if (st != 1) {
            s_count = done;
            return st;
        }
    }
    // Take the buffers of the largest combination now, so the walk allocates nothing.
    int largest = std::clamp(clc.max_n_fact, 1, MAX_FACT_COMB);
    // (A largest combination above the limit is refused where it comes in the walk, after the
    // smaller ones.)
    if (factor_matrix_bytes(largest, nstr) <= factor_matrix_limit() &&
        !take_buffers(largest, std::max(nstr, 0))) {
        factor_matrix_no_memory(largest, std::max(nstr, 0));
        return -2;
    }
    if (clc.flag_fragm == 0 && !merge_piece_reserve(ncol)) return -2;

    comb_walk cw;
    comb_start(cw, static_cast<int>(s_cand.size()), clc.min_n_fact, clc.max_n_fact);
    factor_code v_fact[MAX_FACT_COMB];
    while (comb_next(cw)) {
        for (int i = 0; i < cw.s; ++i)
            v_fact[i] = s_cand[static_cast<std::size_t>(cw.idx[i])];
        int st = calc_var_fr(ds, action, prop_rel, v_fact, cw.s, n_stat, flag_calc, path_prog);
        if (st < 0) return st;
    }
    return 0;
}
