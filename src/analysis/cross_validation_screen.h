// Cross-validation of the hypotheses in the result store, and the screen that shows it (reached
// from the list of "View last result" with Alt+V): for each stored regression hypothesis the
// leave-one-out and k-fold figures, for each discriminant hypothesis the leave-one-out rate of
// correct classification against the rate by chance; F2 appends the table to a ".RES" report.
// The factor values of a stored hypothesis are computed again from its windows and codes with
// the factor machinery (factors/enumeration.h); the figures come from cross_validation.h.
#pragma once

#include "analysis/cross_validation.h"
#include "analysis/hypothesis_data.h"
#include "data/data_set.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Help topic of the cross-validation screen.
constexpr int HELP_TOPIC_VALIDATION = 926;
// The key of the result list that opens the screen.
constexpr int KEY_ALT_V = 0x2F00;

// The folds and the seed of the k-fold runs, kept for the session (defaults 5 and 1).
struct validation_settings {
    int folds = 5;
    std::uint64_t seed = 1;
};
validation_settings& validation_setup();

// Factor values of stored hypothesis h as its search computed them: mat gets r_numfact[h]
// blocks of nstr values, part[p] 1 for the proteins that take part (a group, and no gap or
// gaps ignored), else 0. The windows are put back into mark slots as the search of mode
// res.r_fragm had them. Returns 0, 1 when h is not a stored factor hypothesis, -2 no memory,
// or a negative status of the factor computation.
int res_hypothesis_values(const res_1& res, int h, const hypothesis_data& d,
                          std::vector<double>& mat, std::vector<uchar>& part);

// The cross-validation of one stored hypothesis.
struct hyp_check {
    int status = 1; // 0 computed; 1 not computable (too few proteins, singular, ...); 2 a
                    // protein of leverage 1 (only the fit's own figures in reg)
    cv_reg_result reg;
    cv_discr_result dis;
};

// Cross-validates stored hypothesis h (a regression with `folds` folds from `seed`, or a
// discriminant hypothesis) into out. Returns 0 (out.status tells whether it could be
// computed), -2 no memory, or a negative status of the factor computation.
int res_cross_validate(const res_1& res, int h, const hypothesis_data& d, int folds,
                       std::uint64_t seed, hyp_check& out);

// The table line of hypothesis h (numbered from 1) and the column header, for the store's
// analysis (1 regression, 50 discriminant).
std::string validation_header(int n_stat, int folds);
std::string validation_line(const res_1& res, int h, const hyp_check& c);

// The screen: the table of every stored hypothesis, scrolled with Up, Down, PgUp and PgDn; F5
// asks for the number of folds, F6 for the seed (both computed again), F2 appends the table to
// a ".RES" file, F1 help; Esc or Enter go back. Returns 0, or a negative status (-2 no memory,
// a failed factor computation, the file chooser's).
// The store, activities, alignment, marks and settings are the data set's.
int res_validation_screen(data_set& ds);
