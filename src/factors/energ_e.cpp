// Empirical potential energy (first cut: interfaces only).
#include "factors/energ_e.h"

// Answers every call with a constant: the energy functions store zero through their output
// pointer, while the parameter, factor and table functions leave their arguments untouched and
// report 0.
int energ_e(const int*, int, const uchar*, int, const uchar*, const float*, const float*, const float*,
            double* energy, int) { *energy = 0; return 0; }
// Status 1 goes with the zero because no piece of the potential was applied to the distance.
int energy_i3(double, int, int, double* ener) { *ener = 0; return 1; }
int energy_i2(double, int, double* ener) { *ener = 0; return 0; }
int energy_l(double, int, int, double* ener) { *ener = 0; return 0; }
int par_i3(int, int, double*, double*, double*, double*, double*) { return 0; }
int par_i2(int, double*, double*, double*, double*, double*) { return 0; }
int par_a_b(int, int, double*, double*) { return 0; }
int calc_fact_energ(int, const int*, int, const uchar*, const void*, int, int, double*, uchar*) { return 0; }
int init_i3_table(std::string&) { return 0; }
int load_i3_table(const std::string&, std::string&) { return 0; }
void reset_i3_table() {}
