// The multiple regression analysis of one hypothesis (see mult_reg.h).
#include "analysis/mult_reg.h"

// Every function here gives a constant result and leaves its arguments untouched.
int mult_reg(double*, const double*, int, int, const uchar*, int*, int*, factor_code*, int, int*,
             int, const uchar*, const uchar*, const uchar*, uchar*, int, const int*,
             std::string&, const std::string&, const proper&, calc&, res_1&, markbl&, seq_dat&) {
    return 0;
}

// Returns 1, unlike the 0 of its neighbours, and writes nothing through its pointers.
int con1(const double*, const double*, double, double*, double*, double*, double*, double*,
         double*, double*, double*, int, int, double*) {
    return 1;
}

int printbar_reg() {
    return 0;
}

// The label is 61 blanks for any factor code.
std::string mult_reg_label(factor_code, const uchar*, const proper&) {
    return std::string(61, ' ');
}
