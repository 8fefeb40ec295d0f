// The analysis step of the factor searches: called by the enumeration (factors/enumeration.h) once
// for every window variant of every factor combination. It lets the user interrupt the search
// (Esc, then " Interrupt ?") and hands the value matrix to the analysis chosen by n_stat.
// This is the one place where a search touches the keyboard and the screen. The enumeration
// sits a layer below and reaches stat_ through the steps install_analysis_step hands it (the
// analysis codes and the interrupt poll are in factors/search_step.h).
#pragma once

#include "data/data_set.h"
#include "factors/search_step.h"

#include <cstdint>
#include <string>

// One hypothesis h of the search over the data set's ds.v1.nstrf proteins (see window_variant in
// factors/search_step.h); action, prop_rel, n_stat, flag_calc and path_prog as calc_var_fact got
// them. First polls the keyboard: a waiting Esc asks " Interrupt ?" and YES (or a failed box)
// returns -1000; any other key waiting is dropped. Then runs analysis n_stat (1, 2, 3, 50; any
// other code does nothing) and returns its status: 0 or positive to go on, negative to stop the
// search.
int stat_(data_set& ds, const window_variant& h, const double* action, double* prop_rel, int n_stat,
          int flag_calc, const std::string& path_prog);

// stat_ without the poll: runs analysis n_stat on the hypothesis and returns its status.
int stat_run(data_set& ds, const window_variant& h, const double* action, double* prop_rel, int n_stat,
             int flag_calc, const std::string& path_prog);


// The search taken whole: a search-mode regression or discriminant search goes to the search
// engine (search_engine_regression, search_engine_discriminant) while it is enabled; every other search returns 1, left to the
// enumeration. Otherwise the engine's status, with the hypotheses evaluated in *count.
int stat_whole_search(data_set& ds, int n_stat, int flag_calc, const double* action,
                      const factor_code* cand, int ncand, std::uint64_t* count);

// Hands stat_run and stat_whole_search to the enumeration (set_search_steps), which polls the
// keyboard itself before each variant, so that its count is of the variants analysed. Every program does
// it at start: analysis_step_setup.cpp, linked into each of them, calls it before main.
void install_analysis_step();
