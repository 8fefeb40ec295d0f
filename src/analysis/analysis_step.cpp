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
int stat_run(double* mat_val, const double* action, double* prop_rel, int nstr, int ncolf,
             const uchar* nam_fun, const uchar* text_3str, int* markcl1, int* markcl2,
             factor_code* v_fact, int n_fact, int* ind_fr, int n_actfr, uchar* flg_gap, int n_stat,
             int flag_calc, const int* color_sn, std::string& path_res,
             const std::string& path_prog, const proper& ppt, markbl& m, calc& clc, res_1& res,
             seq_dat& sd, const uchar* text_nams, const uchar* text_ali) {
    switch (n_stat) {
        case N_STAT_CROSS_GROUPS: { // the word values, then the cross-group analysis
            int st = calc_fun_nword(text_ali, nstr, ncolf, markcl1, markcl2, n_actfr, ind_fr,
                                    prop_rel, m, clc, mat_val, flg_gap);
            if (st < 0) return st;
            return an_word1(mat_val, nstr, ncolf, nam_fun, markcl1, markcl2, v_fact, ind_fr,
                            n_actfr, flg_gap, flag_calc, clc, res, m, sd, text_nams, text_ali,
                            color_sn, path_res, path_prog);
        }
        case N_STAT_CONSERVATION: { // the same for conservation in the current group
            int st = calc_fun_nword3(text_ali, nstr, ncolf, markcl1, markcl2, n_actfr, ind_fr,
                                     prop_rel, m, clc, mat_val, flg_gap);
            if (st < 0) return st;
            return an_word3(mat_val, nstr, ncolf, nam_fun, markcl1, markcl2, v_fact, ind_fr,
                            n_actfr, flg_gap, flag_calc, clc, res, m, sd, text_nams, text_ali,
                            color_sn, path_res, path_prog);
        }
        case N_STAT_REGRESSION:
            return mult_reg(mat_val, action, nstr, ncolf, nam_fun, markcl1, markcl2, v_fact, n_fact,
                            ind_fr, n_actfr, text_ali, text_nams, text_3str, flg_gap, flag_calc,
                            color_sn, path_res, path_prog, ppt, clc, res, m, sd);
        case N_STAT_DISCRIMINANT:
            return discr_anal(mat_val, action, nstr, ncolf, nam_fun, markcl1, markcl2, v_fact,
                              n_fact, ind_fr, n_actfr, text_ali, text_nams, text_3str, flg_gap,
                              flag_calc, color_sn, path_res, path_prog, ppt, clc, res, m, sd);
        default:
            return 0;
    }
}

int stat_(double* mat_val, const double* action, double* prop_rel, int nstr, int ncolf,
          const uchar* nam_fun, const uchar* text_3str, int* markcl1, int* markcl2,
          factor_code* v_fact, int n_fact, int* ind_fr, int n_actfr, uchar* flg_gap, int n_stat,
          int flag_calc, const int* color_sn, std::string& path_res, const std::string& path_prog,
          const proper& ppt, markbl& m, calc& clc, res_1& res, seq_dat& sd, const uchar* text_nams,
          const uchar* text_ali) {
    if (stat_poll_interrupt()) return STAT_INTERRUPTED;
    return stat_run(mat_val, action, prop_rel, nstr, ncolf, nam_fun, text_3str, markcl1,
                        markcl2, v_fact, n_fact, ind_fr, n_actfr, flg_gap, n_stat, flag_calc,
                        color_sn, path_res, path_prog, ppt, m, clc, res, sd, text_nams, text_ali);
}

int stat_whole_search(int n_stat, int flag_calc, const double* action, const factor_code* cand,
                      int ncand, const uchar* text_ali, const uchar* text_3str, int nstr, int ncol,
                      const proper& ppt, const markbl& m, const calc& clc, res_1& res,
                      std::uint64_t* count) {
    if (flag_calc != 1 || !search_engine_enabled()) return 1;
    if (n_stat == N_STAT_REGRESSION)
        return search_engine_regression(action, cand, ncand, text_ali, text_3str, nstr, ncol, ppt,
                                        m, clc, res, count);
    if (n_stat == N_STAT_DISCRIMINANT)
        return search_engine_discriminant(cand, ncand, text_ali, text_3str, nstr, ncol, ppt, m,
                                          clc, res, count);
    return 1;
}

void install_analysis_step() {
    search_steps steps;
    steps.step = &stat_run; // the enumeration polls the keyboard before each variant
    steps.whole = &stat_whole_search;
    set_search_steps(steps);
}
