// The Analysis pull-down, the factor editor and the analysis submenus (see men_anal.h).
#include "analysis/men_anal.h"

// Each function here returns status 0 at once, whatever it is given. The factor list, its count
// and the strings passed by reference come back as they were, with one exception: anal_group_check
// empties its message. The functions do not call one another and share no state, so they can be
// called in any order.
int men_analysis(redtxt1&, markbl&, const proper&, seq_dat&, calc&, res_1&, const uchar*, uchar*,
                 const double*, const uchar*, const uchar*, uchar, const double*,
                 std::vector<factor_code>&, unsigned&, uchar&, const int*, std::string&,
                 std::string&, std::string&, std::string&, const std::string&, std::string&,
                 uchar*, int*, const int*, const int*) {
    return 0;
}

int m_anal_f(const markbl&, const proper&, const calc&, const uchar*, std::vector<factor_code>&,
             unsigned&, uchar&, const int*, const int*) {
    return 0;
}

int m_anal_f_f(const markbl&, const proper&, const calc&, const uchar*, std::vector<factor_code>&,
               unsigned&, uchar&, const int*, int, const int*) {
    return 0;
}

int m_anal_f_f_p(const proper&, const uchar*, std::vector<factor_code>&, unsigned&, int, int,
                 const int*) {
    return 0;
}

int m_anal_mod(redtxt1&, markbl&, const proper&, seq_dat&, calc&, res_1&, const uchar*, uchar*,
               const double*, const uchar*, const uchar*, uchar, std::vector<factor_code>&,
               unsigned&, uchar&, const int*, std::string&, std::string&, std::string&,
               const std::string&, const int*, const int*) {
    return 0;
}

int m_anal_func(redtxt1&, markbl&, const proper&, seq_dat&, calc&, res_1&, const uchar*, uchar*,
                const double*, const uchar*, const uchar*, uchar, std::vector<factor_code>&,
                unsigned&, uchar&, const int*, std::string&, std::string&, std::string&,
                const std::string&, const int*, const int*) {
    return 0;
}

// The last int does not affect the result, so every value of it gives 0.
int proc_anal_mod(redtxt1&, markbl&, const proper&, seq_dat&, calc&, res_1&, const uchar*, uchar*,
                  const double*, const uchar*, const uchar*, uchar, std::vector<factor_code>&,
                  unsigned&, uchar&, const int*, std::string&, std::string&, std::string&,
                  const std::string&, const int*, const int*, int) {
    return 0;
}

// The message is cleared before returning, so text left in msg by an earlier call cannot be taken
// for the outcome of this one. The marks and the int are not looked at, and the answer is 0 for
// any grouping.
int anal_group_check(const markbl&, int, std::string& msg) {
    msg.clear();
    return 0;
}
