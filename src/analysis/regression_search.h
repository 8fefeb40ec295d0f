// The multiple regression analysis of one hypothesis, called by the analysis step (analysis_step.h) for
// every window variant of the structure-activity search. Search mode fits the activities of the
// proteins taking part on the factors of the hypothesis and offers F, its significance and its
// upper tail to the result store (result_store.h); it draws nothing and allocates nothing per
// hypothesis. Detail mode shows the full report on the text screen (equation, confidence limits,
// t tests, correlation) with its keys: F2 appends the report with the protein table and the
// aligned fragments to a ".RES" file, F5 and F6 draw the activity graphs (profiles/graphs.h).
// The fit itself is the regression library (regression_fit.h).
#pragma once

#include "analysis/regression_fit.h"
#include "data/data_set.h"
#include "factors/search_step.h"

#include <cstdio>
#include <string>

// Help topic of the report screen.
constexpr int HELP_TOPIC_MULT_REG = 945;

// Participation codes that mult_reg writes into flg_gap.
constexpr uchar PART_FIT = 0;      // takes part in the fit
constexpr uchar PART_OUT = 2;      // left out everywhere (unusable, or a gap with "Gaps - exclude")
constexpr uchar PART_NO_GROUP = 3; // group 0: not fitted, still listed and predicted in the report

// One hypothesis h of h.n_fact factors (1..8) over the data set's ds.v1.nstrf proteins: h.mat_val
// holds factor i of protein p at i * nstr + p, h.flg_gap the gap flags of the enumeration
// (rewritten into participation codes), h.markcl1/markcl2 the current windows of every mark
// slot, h.ind_fr[0..n_actfr-1] the active slots, h.v_fact the codes; action the activities. flag_calc 1: search mode (a usable fit is offered to the store); any other value:
// detail mode (report screen and its keys until Enter or Esc).
// Returns 0 to go on (also for a skipped hypothesis), 1 after Enter on the report of a failed
// fit, -1000 after Esc on the report, -2 when memory runs out, -1 when a directory cannot be
// made current, or a negative status of the file chooser.
int mult_reg(data_set& ds, const window_variant& h, const double* action, int flag_calc,
             const std::string& path_prog);

// Fits act (nstr values) on factor rows 0..ncol-1 of the compacted matrix mat_val (nstr values
// per row) at level p, into r as reg_fit fills it (fitted values nstr, coefficients, limits, |t|
// and significances ncol + 1 each, F, its significance and, when r.tail is not null, the upper
// tail). Returns the status of reg_fit (0 success, 1 refused or failed, 3 no memory).
int con1(const double* mat_val, const double* act, double p, int nstr, int ncol,
         const reg_results& r);

// Key-hint line of the report screen on row 25. Returns 0.
int printbar_reg();

// The label of factor code fact as the report screen shows it: an 80-character field of blanks
// with the first 25 characters of the property name, ':' at position 26 and the first 25
// characters of the function name from 27 (a property-free factor: the function name from 0),
// cut after 61 characters, every 0 or newline turned into a blank.
std::string mult_reg_label(factor_code fact, const uchar* nam_fun, const proper& ppt);
