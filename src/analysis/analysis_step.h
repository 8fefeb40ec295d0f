// The analysis step of the factor searches: called by the enumeration (factors/enumeration.h) once
// for every window variant of every factor combination. It lets the user interrupt the search
// (Esc, then " Interrupt ?") and hands the value matrix to the analysis chosen by n_stat.
// This is the one place where a search touches the keyboard and the screen.
#pragma once

#include "data/data_set.h"
#include "factors/enumeration.h"


#include <string>

// Status that ends a search because the user asked to stop (a normal end for the menus).
constexpr int STAT_INTERRUPTED = -1000;

// Analysis codes.
constexpr int N_STAT_REGRESSION = 1;    // multiple regression
constexpr int N_STAT_CROSS_GROUPS = 2;  // cross-group variation of the words
constexpr int N_STAT_CONSERVATION = 3;  // amino-acid conservation in the current group
constexpr int N_STAT_DISCRIMINANT = 50; // discriminant analysis

// One hypothesis h of the search over the data set's ds.v1.nstrf proteins (see hypothesis in
// factors/enumeration.h); action, prop_rel, n_stat, flag_calc and path_prog as calc_var_fact got
// them. First polls the keyboard: a waiting Esc asks " Interrupt ?" and YES (or a failed box)
// returns -1000; any other key waiting is dropped. Then runs analysis n_stat (1, 2, 3, 50; any
// other code does nothing) and returns its status: 0 or positive to go on, negative to stop the
// search.
int stat_(data_set& ds, const hypothesis& h, const double* action, double* prop_rel, int n_stat,
          int flag_calc, const std::string& path_prog);


// The interrupt poll alone: 1 when the user has just confirmed " Interrupt ?", else 0.
int stat_poll_interrupt();
