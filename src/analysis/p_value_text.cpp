// Printing p-values (see p_value_text.h). Below 1e-300 the mantissa and the exponent are taken
// from the logarithm, since the value itself would lose its digits or underflow.
#include "analysis/p_value_text.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double PLAIN_MIN = 0.001;
constexpr double LOG_BELOW = 1e-300;

// The p-value in scientific notation with `digits` decimals, as printf's "%.*e" writes it.
std::string scientific(double ln_p, int digits) {
    char buf[64];
    const double p = std::exp(ln_p);
    if (p >= LOG_BELOW || !std::isfinite(ln_p)) {
        std::snprintf(buf, sizeof buf, "%.*e", digits, std::isfinite(ln_p) ? p : 0.0);
        return buf;
    }
    const double l10 = ln_p / std::log(10.0);
    double e = std::floor(l10);
    double m = std::pow(10.0, l10 - e);
    const double scale = std::pow(10.0, digits);
    m = std::round(m * scale) / scale;
    if (m >= 10.0) {
        m /= 10.0;
        e += 1.0;
    }
    const long ie = static_cast<long>(e);
    std::snprintf(buf, sizeof buf, "%.*fe%c%02ld", digits, m, ie < 0 ? '-' : '+',
                  ie < 0 ? -ie : ie);
    return buf;
}

} // namespace

std::string p_value_text(double ln_p) {
    const double p = std::exp(ln_p);
    if (p >= PLAIN_MIN) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%f", p);
        return buf;
    }
    return scientific(ln_p, 3);
}

std::string p_value_cell(double ln_p) {
    const double p = std::exp(ln_p);
    if (p >= PLAIN_MIN) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "   %6.3f", p);
        return buf;
    }
    return " " + scientific(ln_p, 2);
}
