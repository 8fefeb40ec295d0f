// The analysis step of the factor searches: called by the enumeration (factors/enumeration.h) once
// for every window variant of every factor combination. It lets the user interrupt the search
// (Esc, then " Interrupt ?") and hands the value matrix to the analysis chosen by n_stat.
// This is the one place where a search touches the keyboard and the screen. The enumeration
// sits a layer below and reaches stat_ through the steps install_analysis_step hands it (the
// analysis codes and the interrupt poll are in factors/search_step.h).
#pragma once

#include "data/records.h"
#include "factors/search_step.h"

#include <cstdint>
#include <string>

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

// The search taken whole: a search-mode regression or discriminant search goes to the search
// engine (search_engine_regression, search_engine_discriminant) while it is enabled; every other search returns 1, left to the
// enumeration. Otherwise the engine's status, with the hypotheses evaluated in *count.
int stat_whole_search(int n_stat, int flag_calc, const double* action, const factor_code* cand,
                      int ncand, const uchar* text_ali, const uchar* text_3str, int nstr, int ncol,
                      const proper& ppt, const markbl& m, const calc& clc, res_1& res,
                      std::uint64_t* count);

// Hands stat_run and stat_whole_search to the enumeration (set_search_steps), which polls the
// keyboard itself before each variant, so that its count is of the variants analysed. Every program does
// it at start: analysis_step_setup.cpp, linked into each of them, calls it before main.
void install_analysis_step();
