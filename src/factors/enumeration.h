// The enumeration behind every factor search. calc_var_fact walks every combination of factors
// of the list, calc_var_fr every placement of windows inside the fragments of one combination;
// for each variant calc_mat_val (factor_values.h) fills the value matrix and the analysis step
// gets it. The step is the one call that goes up a layer: the analysis layer hands it over at
// start (factors/search_step.h, set by analysis/analysis_step.h), together with the search it
// may take whole (the search engine).
//
// Kernel layer: no screen or keyboard I/O here (the analysis step polls the keyboard). The window
// arrays, the active fragment list and the work buffers are module statics, kept between calls so
// that no variant and no protein allocates; the enumeration is not re-entrant.
//
// Alignment: text_ali holds nstr rows of ncol characters, row k is protein k. Mark and window
// columns count from 1; columns outside 1..ncol are never read.
#pragma once

#include "data/data_set.h"
#include "factors/factor_values.h"

#include <cstdint>
#include <string>

constexpr int MAX_FACT_COMB = 8;          // factors per combination
constexpr unsigned MAX_FACT_LIST = 15000; // longest factor list the enumeration takes

// The factor value matrix of a combination of n_fact factors over nstr proteins, with its work
// buffers, takes factor_matrix_bytes(n_fact, nstr) bytes; the most it may take is the machine's
// physical memory (factor_matrix_limit). A search or profile whose matrix is larger, or whose
// matrix cannot be allocated, ends with -2 and search_size_refusal() says what it needed.
std::uint64_t factor_matrix_bytes(int n_fact, int nstr);

// The most bytes a factor value matrix may take: the physical memory, or the figure given to
// factor_matrix_set_limit (0 goes back to the physical memory).
std::uint64_t factor_matrix_limit();
void factor_matrix_set_limit(std::uint64_t bytes);

// True when the matrix of n_fact x nstr stays within the limit; false after recording the
// refusal text. search_size_clear_refusal() empties it (each search and profile does so first).
bool factor_matrix_fits(int n_fact, int nstr);
void search_size_clear_refusal();

// Records that the matrix of n_fact x nstr (within the limit) could not be allocated.
void factor_matrix_no_memory(int n_fact, int nstr);

// The last refusal of a search or profile for its size, naming the figure and the limit, e.g.
// "The factor values of 8 factors x 100000 proteins need 14 MB; at most 12 MB can be used.", or
// empty when the last one was not refused so.
const std::string& search_size_refusal();

// Runs the whole search over the data set's proteins (ds.v1.nstrf lines of ds.v1.colf bytes of
// ds.text_ali): every combination of min_n_fact..max_n_fact codes of the list
// fun_vect[0..num_fun_vect-1] (in merge mode only the codes of fragment 0), depth first in index
// order, each through calc_var_fr. action holds the activities explained (the set's own or a
// shuffled copy), prop_rel the residue matrix of the word analyses, n_stat and flag_calc the
// analysis and its mode, path_prog the directory (or matrix path) the reports name.
// Returns 0 when the whole enumeration ran, -2 when memory ran out or the list holds more than
// 15000 codes (search_size_refusal then names the size), or the first negative status of the
// analysis step (-1000: the user interrupted).
int calc_var_fact(data_set& ds, const double* action, double* prop_rel, const factor_code* fun_vect,
                  unsigned num_fun_vect, int n_stat, int flag_calc, const std::string& path_prog);

// Runs the window enumeration of one combination v_fact[0..n_fact-1]: window lengths
// min(min_fr, L)..min(max_fr, L) ascending, then offsets ascending, the first active fragment
// outermost; calc_mat_val then stat_ for every complete assignment. The other arguments are those
// of calc_var_fact. Returns 0, -2 (no memory, or a matrix above factor_matrix_limit), or the
// first negative status of either call.
int calc_var_fr(data_set& ds, const double* action, double* prop_rel, const factor_code* v_fact,
                int n_fact, int n_stat, int flag_calc, const std::string& path_prog);

// The active fragment list of a combination: split mode (flag_fragm 1) the distinct fragments of
// the codes, ascending; merge mode every slot i < nmcol with a non-empty range and cmcolm set,
// in slot order. Writes at most 8 entries to ind_fr and returns their number.
int act_fragm(const factor_code* v_fact, int n_fact, const markbl& m, const calc& clc, int* ind_fr);

// Walk of the factor combinations: index tuples i1 < i2 < ... over n candidates, depth first
// ({0}, {0,1}, {0,1,2}, {0,2}, {1}, ...), extensions entered only while the size is below
// max_n (at most 8). comb_next moves to the next combination to evaluate (size within
// min_n..max_n) and returns 1, or 0 when the walk is over.
struct comb_walk {
    int idx[MAX_FACT_COMB];
    int s; // size of the current tuple; 0 before the first step
    int n; // candidates
    int min_n, max_n;
    bool done;
};
void comb_start(comb_walk& w, int n, int min_n, int max_n);
int comb_next(comb_walk& w);

// Walk of the window placements of the active fragments: an odometer whose first fragment
// changes slowest (length, then offset). win_start sets every window to its first placement and
// returns 1, or 0 when some fragment has no window at all; win_next moves to the next placement
// and returns 1, or 0 after the last one. The current windows are written to markcl1/markcl2.
struct win_walk {
    int n_actfr;
    int fr[MAX_FRAGMENTS];                    // mark slot of each active fragment
    int c1[MAX_FRAGMENTS];                    // first column of the fragment
    int len[MAX_FRAGMENTS];                   // fragment length L
    int lo[MAX_FRAGMENTS], hi[MAX_FRAGMENTS]; // window lengths
    int w[MAX_FRAGMENTS], off[MAX_FRAGMENTS]; // current length and offset
};
int win_start(win_walk& w, const int* ind_fr, int n_actfr, const markbl& m, const calc& clc,
              int* markcl1, int* markcl2);
int win_next(win_walk& w, int* markcl1, int* markcl2);

// Window reuse of the split-mode regression and discriminant searches (on by default): a factor
// whose window did not change since the previous variant keeps its values instead of being
// computed again. The results are the same either way; off, every factor is computed on every
// variant.
void var_fr_set_reuse(bool on);

// Tests only: every search stops as if the user had interrupted it once limit variants were
// evaluated and another one is due; 0 (the default) lifts the limit.
void var_fr_set_limit(std::uint64_t limit);
std::uint64_t var_fr_limit();

// Window variants handed to the analysis step since the last calc_var_fact began (or since the
// start of the program for calc_var_fr called alone).
std::uint64_t var_fr_count();
