// CSV export of the analyses' results for spreadsheets, R and Python: the stored result list
// and any set of per-column profiles. Values are written with full precision (they read back
// as the same doubles); text cells are quoted where they need it.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

// A CSV cell: text as it stands, or in double quotes (quotes doubled) when it holds a comma, a
// quote or a line end.
std::string csv_cell(const std::string &text);

// The stored result list with a header line, one row per stored hypothesis in rank order (rank
// from 1). Regression: rank, F, significance, p-value (the stored upper tail), R squared (from F
// and the fit's protein count; empty where the store does not know it), the factor and window
// counts, then one column per window ("first-last") and per factor ("fragment) property,
// function") up to the most any row has. Discriminant analysis: the Wilks lambda instead of F,
// significance and p-value. Cross-group variation and conservation: rank, resemble pairs,
// window count and windows. Motif results: rank, length, frequency and the motif text of each
// row from motif_texts (empty cells where it holds none).
std::string result_list_csv(const res_1 &res, const proper &ppt, const uchar *nam_fun,
                            const std::vector<std::string> &motif_texts = {});

// Profiles along the alignment: a header "column" and the curve names, then one row per point
// with its x value and each curve's value (curves[c][i]; empty cell where a curve is shorter).
std::string profile_csv(const std::vector<double> &x, const std::vector<std::vector<double>> &curves,
                        const std::vector<std::string> &names);

// Writes text to path (replacing it). 0, or -1 when the file cannot be written.
int write_csv_file(const std::string &path, const std::string &text);
