// What the enumeration and the analysis layer share: the analysis codes, the status of a search
// the user interrupted, the interrupt poll of every long computation, and the step the analysis
// layer hands the enumeration at start (the one call that goes up a layer). Leans on the records.
#pragma once

#include "data/data_set.h"

#include <cstdint>
#include <string>

// Status that ends a search because the user asked to stop (a normal end for the menus).
constexpr int STAT_INTERRUPTED = -1000;

// Analysis codes.
constexpr int N_STAT_REGRESSION = 1;    // multiple regression
constexpr int N_STAT_CROSS_GROUPS = 2;  // cross-group variation of the words
constexpr int N_STAT_CONSERVATION = 3;  // amino-acid conservation in the current group
constexpr int N_STAT_DISCRIMINANT = 50; // discriminant analysis

// The interrupt poll alone: 1 when the user has just confirmed " Interrupt ?", else 0. A waiting
// Esc asks the question; any other key waiting is dropped.
int stat_poll_interrupt();

// One window variant of a factor combination, as the enumeration hands it to the analysis step:
// mat_val holds n_fact blocks of nstr values (factor i of protein p at i * nstr + p), flg_gap the
// combined gap flags (the analysis may rewrite them), markcl1/markcl2 the current windows of
// every mark slot, v_fact the codes, ind_fr[0..n_actfr-1] the active slots.
struct window_variant {
    double* mat_val;
    uchar* flg_gap;
    int* markcl1;
    int* markcl2;
    factor_code* v_fact;
    int n_fact;
    int* ind_fr;
    int n_actfr;
};

// The analysis step, called by the enumeration for every window variant h of a search over the
// data set after its interrupt poll: the arguments of stat_ (analysis/analysis_step.h). 0 or
// positive goes on, negative stops the search.
using search_step_fn = int (*)(data_set& ds, const window_variant& h, const double* action,
                               double* prop_rel, int n_stat, int flag_calc,
                               const std::string& path_prog);

// A search taken whole, before the enumeration walks it: the candidates cand[0..ncand-1] of
// analysis n_stat in mode flag_calc over the data set. Returns 1 when it leaves the search to the
// enumeration, else the status of the search, with the hypotheses evaluated in *count.
using whole_search_fn = int (*)(data_set& ds, int n_stat, int flag_calc, const double* action,
                                const factor_code* cand, int ncand, std::uint64_t* count);

// The calls the enumeration makes into the analysis layer. Unset (nullptr), a variant goes on
// without an analysis and every search is walked by the enumeration.
struct search_steps {
    search_step_fn step = nullptr;
    whole_search_fn whole = nullptr;
};

// Hands the enumeration its steps; the analysis layer does it at start (install_analysis_step).
void set_search_steps(const search_steps& steps);
// The steps handed over last.
const search_steps& current_search_steps();
