// The analysis step of the factor searches: called by the enumeration (factors/enumeration.h) once
// for every window variant of every factor combination. It lets the user interrupt the search
// (Esc, then " Interrupt ?") and hands the value matrix to the analysis chosen by n_stat.
// This is the one place where a search touches the keyboard and the screen.
#pragma once

#include "data/records.h"

#include <string>

// Status that ends a search because the user asked to stop (a normal end for the menus).
constexpr int STAT_INTERRUPTED = -1000;

// Analysis codes.
constexpr int N_STAT_REGRESSION = 1;    // multiple regression
constexpr int N_STAT_CROSS_GROUPS = 2;  // cross-group variation of the words
constexpr int N_STAT_CONSERVATION = 3;  // amino-acid conservation in the current group
constexpr int N_STAT_DISCRIMINANT = 50; // discriminant analysis

// One hypothesis: mat_val holds n_fact blocks of nstr values (factor i of protein p at
// i * nstr + p), flg_gap the combined gap flags (the analysis may rewrite them), markcl1/markcl2
// the current windows of every mark slot, ind_fr[0..n_actfr-1] the active slots.
// First polls the keyboard: a waiting Esc asks " Interrupt ?" and YES (or a failed box) returns
// -1000; any other key waiting is dropped. Then runs analysis n_stat (1, 2, 3, 50; any other
// code does nothing) and returns its status: 0 or positive to go on, negative to stop the search.
int stat_(double* mat_val, const double* action, double* prop_rel, int nstr, int ncolf,
          const uchar* nam_fun, const uchar* text_3str, int* markcl1, int* markcl2,
          factor_code* v_fact, int n_fact, int* ind_fr, int n_actfr, uchar* flg_gap, int n_stat,
          int flag_calc, const int* color_sn, std::string& path_res, const std::string& path_prog,
          const proper& ppt, markbl& m, calc& clc, res_1& res, seq_dat& sd, const uchar* text_nams,
          const uchar* text_ali);

// stat_ without the poll: runs analysis n_stat on the hypothesis and returns its status.
int stat_run(double* mat_val, const double* action, double* prop_rel, int nstr, int ncolf,
             const uchar* nam_fun, const uchar* text_3str, int* markcl1, int* markcl2,
             factor_code* v_fact, int n_fact, int* ind_fr, int n_actfr, uchar* flg_gap, int n_stat,
             int flag_calc, const int* color_sn, std::string& path_res,
             const std::string& path_prog, const proper& ppt, markbl& m, calc& clc, res_1& res,
             seq_dat& sd, const uchar* text_nams, const uchar* text_ali);

// The interrupt poll alone: 1 when the user has just confirmed " Interrupt ?", else 0.
int stat_poll_interrupt();
