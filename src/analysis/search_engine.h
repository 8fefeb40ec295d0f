// The fast path of the search-mode regression and discriminant searches: every (factor, window)
// column computed once per search, fits screened from cached cross products, the direct fit
// (regression_fit.h, discriminant.h) only for hypotheses that could still enter the store, on
// several threads with one store each, merged into the result store (result_store.h) exactly as
// the plain enumeration (factors/enumeration.h) fills it.
#pragma once

#include "data/data_set.h"
#include "data/records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Threads of a search: n >= 1 that many, 0 (the default) every core of the machine.
void search_engine_set_threads(int n);
// The thread count a search starts with now (the setting resolved, at least 1).
int search_engine_threads();

// The largest cache (factor columns and cross products) a search may take, in bytes; 0 (the
// default) means a quarter of the physical memory, at least 1 GiB. A search whose columns would
// not fit runs the plain enumeration instead; one whose cross products would not fit computes
// them per hypothesis from the cached columns.
void search_engine_set_cache_limit(std::size_t bytes);

// On (the default) calc_var_fact hands search-mode regression and discriminant searches to this
// engine; off, they run the plain enumeration (the reference the tests compare against).
void search_engine_set_enabled(bool on);
bool search_engine_enabled();

// Progress of a running search, called on the calling thread a few times a second and once at
// its end: hypotheses done of the total, hypotheses per second since the start, seconds left.
using search_progress_hook = void (*)(std::uint64_t done, std::uint64_t total, double rate,
                                      double left);
void search_engine_set_progress(search_progress_hook hook);

// Asked on the calling thread when the first piece of a search is done and the rest is estimated
// to take more than the given seconds (default 60): the estimate; true goes on, false ends the
// search as interrupted, keeping the best of the first piece.
using search_long_hook = bool (*)(double seconds);
void search_engine_set_long_question(search_long_hook hook, double seconds = 60.0);

// Sharding: with shards above 1 a search evaluates only the combinations whose ordinal in the walk
// is shard modulo shards (every position keeps its place in the whole enumeration), so the
// shards 0..shards-1 together evaluate every hypothesis once. Default 0 of 1.
void search_engine_set_shard(int shard, int shards);

// A hypothesis the engine kept: statistic, significance, upper tail, position in the whole
// enumeration, proteins and factors of its fit, windows and codes as the store takes them.
struct search_offer {
    double F, sig, tail;
    std::uint64_t pos;
    int n, k, numfr;
    int fr1[8], fr2[8];
    factor_code fact[8];
};

// The hypotheses the last search kept (the best of each thread's share), in enumeration order.
const std::vector<search_offer>& search_engine_kept();

// Offers hypotheses kept by searches of disjoint shares to res in enumeration order: the store
// then holds what one search of all the shares would have left there. Returns 0.
int search_engine_offer(std::vector<search_offer>& offers, res_1& res, const calc& clc);

// Figures of the last search the engine ran.
struct search_engine_stats {
    std::uint64_t hypotheses = 0; // evaluated (the plain enumeration's variant count)
    std::uint64_t total = 0;      // in the whole enumeration
    std::uint64_t columns = 0;    // distinct (factor, window) columns
    std::uint64_t refits = 0;     // hypotheses fitted with the direct fit
    std::uint64_t direct = 0;     // of those, hypotheses some protein of a group dropped out of
    std::size_t column_bytes = 0; // memory of the column cache
    std::size_t cross_bytes = 0;  // memory of the cross products (0: computed per hypothesis)
    double walk_seconds = 0;      // wall time of the walk, after the columns and cross products
    int threads = 0;
};
const search_engine_stats& search_engine_last();

// Runs the search-mode regression search (analysis code 1, flag_calc 1) of the data set ds
// (alignment, scales, marks, settings) with the activities action over the candidate codes
// cand[0..ncand-1] (already filtered for merge mode), with the combinations, windows, polls and
// offers of calc_var_fact, and leaves in ds.res exactly what the plain enumeration leaves there.
// Returns 1 when it does not take the search (the caller runs the plain enumeration; nothing was
// changed), else 0, STAT_INTERRUPTED (the best of what was evaluated is stored) or -2; *count is
// set to the number of hypotheses evaluated.
int search_engine_regression(data_set& ds, const double* action, const factor_code* cand, int ncand,
                             std::uint64_t* count);

// The same for the search-mode discriminant search (analysis code 50, flag_calc 1): Wilks lambda
// of every hypothesis screened from cached within-group cross products and computed directly
// (discr_search_value, discriminant.h) wherever it could enter the store; same statuses.
int search_engine_discriminant(data_set& ds, const factor_code* cand, int ncand,
                               std::uint64_t* count);
