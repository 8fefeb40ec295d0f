// Empirical potential energy of a spatial site (functions 18-22): residue-type dependent
// i,i+2, i,i+3 and long-range Calpha distance potentials, evaluated on the Calpha trace of the
// loaded structure with each protein's residues placed at the site columns.
//
// The i,i+3 table holds 11 fitted rows; the other 199 rows carry median values (see
// docs/energy-parameters.md). The whole table can be replaced by a parameter file named by the
// setting TESSARIN_I3_TABLE.
#pragma once

#include <string>

#include "factors/factor_inputs.h"

// The Calpha trace of the loaded structure, one entry per alignment column c (0-based): the
// position XF[c], YF[c], ZF[c], and flag_num[c] = 1 where column c has a Calpha.
struct calpha_trace {
    const uchar* flag_num;
    const float* XF;
    const float* YF;
    const float* ZF;
};

// Energy of one protein row (ncol characters) over the site amino[0..na-1] (0-based columns) on
// the trace tr. flag: 1 all terms, 2 i,i+3 and i,i+2 terms only, 3 long-range terms only.
// Writes *energy; returns 0.
int energ_e(const int* amino, int na, const uchar* protein, int ncol, const calpha_trace& tr,
            double* energy, int flag);

// i,i+3 term at distance d for the middle residue types i1, i2 (0..19). Returns 0 when one of
// the pieces applied; 1 with *ener = 0 when none did; at a knot the neighbouring pieces' value.
int energy_i3(double d, int i1, int i2, double* ener);
// i,i+2 term at distance d for the middle residue type i1. Returns 0.
int energy_i2(double d, int i1, double* ener);
// Long-range term a/d^6 - b/d^4 for the residue types i1, i2. Returns 0.
int energy_l(double d, int i1, int i2, double* ener);

// Parameters as doubles: i,i+3 row of the pair (i, j), i,i+2 row of type i, long-range
// repulsion a and attraction b of the pair (i, j). Types 0..19, either order. Return 0.
int par_i3(int i, int j, double* p1, double* p2, double* p3, double* p4, double* p5);
int par_i2(int i, double* p1, double* p2, double* p3, double* p4, double* p5);
int par_a_b(int i, int j, double* pa, double* pb);

// Energy factor fun (18..22) for all in.nstr proteins (rows of in.ncol columns) over the site
// amino[0..na-1]: reads the Calpha trace once, stores the values into out_value and gap flag 0
// into flg_gap. Only the rows and the row count of in are read. Returns 0, or -2 when memory
// runs out.
int calc_fact_energ(int fun, const int* amino, int na, const factor_inputs& in, double* out_value,
                    uchar* flg_gap);

// Reads the i,i+3 table from the file named by TESSARIN_I3_TABLE, if that setting is given.
// Returns 0 (file loaded, or no setting: built-in table), or -1 with a one-line explanation in
// message when the file cannot be read or is malformed (the built-in table then stays). The
// start-up calls it and shows a non-empty message; the first energy computation calls it if
// nobody has. A later call reads the file again only when the setting has changed.
int init_i3_table(std::string& message);

// Reads an i,i+3 parameter file (format in docs/energy-parameters.md) and, when it is complete
// and well formed, makes it the table in use. Returns 0, or -1 with message set (table unchanged).
int load_i3_table(const std::string& path, std::string& message);

// Makes the built-in i,i+3 table the one in use again.
void reset_i3_table();
