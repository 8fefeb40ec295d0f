// Equivalent hypotheses of the result store: stored hypotheses whose fitted values are the same
// to rounding are one model (a one-column window, for instance, on which the mean, the sum, the
// extremes and the moment are the same number). The compact view of "View last result" (Alt+M)
// shows each model once, with the number of its entries and the factors they use by name.
// Leans on the factor values of cross_validation_screen.h and the fits of cross_validation.h;
// the record of what the values are computed from is in hypothesis_data.h.
#pragma once

#include "analysis/hypothesis_data.h"
#include "data/records.h"

#include <string>
#include <vector>

// The key of the result list that switches between the full list and the compact view.
constexpr int KEY_ALT_M = 0x3200;

// Two fits are the same model when no fitted value differs by more than this share of the
// largest fitted value.
constexpr double MODEL_SAME_SHARE = 1e-9;

// model_of[h] = the first (best) stored entry of the model of entry h, for every stored entry.
// Regression: the fitted activities; discriminant analysis: the fitted values of each group's
// indicator (1 in the group, 0 elsewhere), so that equal fits mean an equal analysis. Entries
// whose values cannot be computed or fitted, or that use other proteins, are models of their
// own. Returns 0, -2 no memory, or a negative status of the factor computation.
int res_models(const res_1& res, const hypothesis_data& d, std::vector<int>& model_of);

// The 70-character item of the compact view for model entry h: statistic and significance as
// in the list, the number of equivalent entries, the first window, then the factors of all its
// entries by function and property ("Average,Sum:Hydrophobicity").
std::string model_item(const res_1& res, const std::vector<int>& model_of, int h,
                       const uchar* nam_fun, const proper& ppt);

// The column header of the compact view.
std::string model_header();
