// How the reports print a p-value: plainly while it is 0.001 or more, in scientific notation
// below, so that a small p-value stays visible. The value comes as its natural logarithm
// (regression_fit.h, reg_p_values), so that p-values below the range of a double still print.
#pragma once

#include <string>

// "%f" of p = exp(ln_p) when p >= 0.001, else "%.3e" (for instance "3.142e-05", "1.000e-320").
std::string p_value_text(double ln_p);

// The same as a 9-character table cell: "   %6.3f" when p >= 0.001, else " %.2e".
std::string p_value_cell(double ln_p);
