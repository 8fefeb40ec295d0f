// Spatial-site functions (first cut: interfaces only).
#include "factors/site_fun.h"

// Returns 0 and writes nothing to the output array, so its contents stay whatever the caller put
// there.
int site_columns(int, int, const int*, const int*, int, const int*, int, const calc&, int*) { return 0; }
// Status 0 comes back with the value and flag arrays untouched; they hold results only if the
// caller filled them beforehand.
int calc_fact_site(int, int, int, const uchar*, const void*, int, int, const int*, const int*, int,
                   const int*, const proper&, const calc&, double*, uchar*) { return 0; }
// Value 0 with flag 2 is the same pair the fragment functions give a piece in which no residue
// contributed.
int calc_fun_dip(const uchar*, int, int, const proper&, double* value, uchar* fl_gap, const double*,
                 const double*, const double*, double, double, double, const uchar*) { *value = 0; *fl_gap = 2; return 0; }
// Only the coefficient is set, to 0; the gap flags keep their earlier contents.
int fun1_coord_3str(const uchar*, int, int, const double*, const markbl&, const calc&, double* out_value,
                    uchar*, int, int) { *out_value = 0; return 0; }
int calc_fun_coord_3str(const uchar*, const void*, int, int, const int*, const int*, int, const int*,
                        const double*, const markbl&, const calc&, double*, uchar*, double*, int) { return 0; }
int calc_fun_coord2_3str(const uchar*, const void*, int, int, const int*, const int*, int, const int*,
                         const double*, const markbl&, const calc&, double*, uchar*, double*, int) { return 0; }
