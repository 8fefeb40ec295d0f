// The analysis step of the factor searches (see analysis_step.h): the dispatch on the analysis
// code and the hand-over to the enumeration. The analyses themselves live in their own modules;
// stat_run is the only place that names them.
#include "analysis/analysis_step.h"

#include "analysis/word_analyses.h"
#include "analysis/discriminant.h"
#include "analysis/regression_search.h"
#include "analysis/search_engine.h"
#include "factors/word_functions.h"

// Runs analysis n_stat on one hypothesis and returns its status: the regression (1), the word
// analyses (2: word values, then the cross-group analysis, unless the word values failed; 3: the
// same for conservation) and the discriminant analysis (50); any other code does nothing and
// goes on.
int stat_run(data_set& ds, const window_variant& h, const double* action, double* prop_rel,
             int n_stat, int flag_calc, const std::string& path_prog) {
    double* mat_val = h.mat_val;
    uchar* flg_gap = h.flg_gap;
    const factor_inputs in{
        ds.text_ali.data(), ds.text_3str.data(), ds.v1.nstrf, ds.v1.colf, ds.ppt, ds.m, ds.clc};
    const fragment_windows win{h.markcl1, h.markcl2, h.n_actfr, h.ind_fr};
    switch (n_stat) {
        case N_STAT_CROSS_GROUPS: { // the word values, then the cross-group analysis
            int st = calc_fun_nword(in, win, prop_rel, mat_val, flg_gap);
            if (st < 0) return st;
            return an_word1(ds, h, flag_calc, path_prog);
        }
        case N_STAT_CONSERVATION: { // the same for conservation in the current group
            int st = calc_fun_nword3(in, win, prop_rel, mat_val, flg_gap);
            if (st < 0) return st;
            return an_word3(ds, h, flag_calc, path_prog);
        }
        case N_STAT_REGRESSION:
            return mult_reg(ds, h, action, flag_calc, path_prog);
        case N_STAT_DISCRIMINANT:
            return discr_anal(ds, h, action, flag_calc, path_prog);
        default:
            return 0;
    }
}

int stat_(data_set& ds, const window_variant& h, const double* action, double* prop_rel, int n_stat,
          int flag_calc, const std::string& path_prog) {
    if (stat_poll_interrupt()) return STAT_INTERRUPTED;
    return stat_run(ds, h, action, prop_rel, n_stat, flag_calc, path_prog);
}

int stat_whole_search(data_set& ds, int n_stat, int flag_calc, const double* action,
                      const factor_code* cand, int ncand, std::uint64_t* count) {
    if (flag_calc != 1 || !search_engine_enabled()) return 1;
    if (n_stat == N_STAT_REGRESSION)
        return search_engine_regression(ds, action, cand, ncand, count);
    if (n_stat == N_STAT_DISCRIMINANT) return search_engine_discriminant(ds, cand, ncand, count);
    return 1;
}

void install_analysis_step() {
    search_steps steps;
    steps.step = &stat_run; // the enumeration polls the keyboard before each variant
    steps.whole = &stat_whole_search;
    set_search_steps(steps);
}
