// The factor values of one window variant: one factor for every protein (calc_fact_val) and the
// value matrix of a combination (calc_mat_val), as the enumeration (enumeration.h) and the
// screens that recompute a stored hypothesis use them. Kernel code: no screen or keyboard I/O.
#pragma once

#include "factors/factor_inputs.h"

// Fills block i (mat_value[i * nstr .. i * nstr + nstr - 1], nstr = in.nstr) with factor
// v_fact[i] for the current windows win, and flg_gap[0..nstr-1] with the largest gap flag over
// all factors. Returns 0, or the first negative status of calc_fact_val.
int calc_mat_val(const factor_code* v_fact, int n_fact, const factor_inputs& in,
                 const fragment_windows& win, double* mat_value, uchar* flg_gap);

// Computes factor `fact` for all proteins into out_value[0..nstr-1] and flg_gap[0..nstr-1]
// (nstr = in.nstr) for the current windows win: fragment functions 0-9 over the window of its
// fragment (split) or all active windows joined (merge), site functions 12-17 and energies 18-22
// over the spatial site; 10, 11, 23 and larger numbers compute nothing and leave both arrays as
// they were. A property function whose property is not loaded gives every protein value 0 and
// flag 2. Returns 0, or -2 when memory runs out.
int calc_fact_val(factor_code fact, const factor_inputs& in, const fragment_windows& win,
                  double* out_value, uchar* flg_gap);

// Takes the work buffer of calc_mat_val for nstr proteins, so that later calls with at most
// nstr proteins allocate nothing. false when memory runs out.
bool mat_val_reserve(int nstr);
// Takes the merge-mode piece of calc_fact_val for rows of ncol columns. false when memory runs out.
bool merge_piece_reserve(int ncol);
