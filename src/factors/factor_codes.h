// Factor codes and the function catalogue. A factor names one function of one property over one
// marked fragment (or the spatial site around it) in a single 32-bit code,
// fr x 1224 + fun x 51 + pr, with pr = 50 for the property-free functions. This module packs and
// unpacks codes, knows which group and which module computes each of the 24 functions, and
// prunes a factor list after marks, scales or function switches changed (redef_fun).
// Kernel layer: uses only the shared records.
#pragma once

#include "data/records.h"

#include <vector>

constexpr int FACT_FUN_STRIDE = 51;                           // codes per function
constexpr int FACT_FR_STRIDE = N_FUNCTIONS * FACT_FUN_STRIDE; // 1224 codes per fragment
constexpr int PR_NONE = 50;                                   // pr of a property-free factor
constexpr int N_FUN_NO_P = 8;                                 // functions without a property

// Which part of the factor engine computes a catalogue function.
enum fun_kind : int {
    FUN_KIND_NONE = 0,     // computes nothing (10, 11, 23 and anything above 23)
    FUN_KIND_FRAGMENT = 1, // fragment routines: mean, moments, min, max, amplitude, sum (0-9)
    FUN_KIND_SITE = 2,     // the same routines and the dipole over a spatial site (12-17)
    FUN_KIND_ENERGY = 3,   // empirical potential energies of a spatial site (18-22)
};

// Stores fr x 1224 + fun x 51 + pr in *fact; the products are formed in signed 32-bit
// arithmetic and the sum converted to the unsigned code. Returns 0.
int calc_n_fact(factor_code* fact, int fr, int fun, int pr);
// Unpacks a code by unsigned division: fr = code / 1224, fun = (code % 1224) / 51,
// pr = code % 51. Returns 0.
int calc_ffp(factor_code fact, int* fr, int* fun, int* pr);

// Catalogue facts about function fun (any int): the group (0 fragment for 0-11, 1 spatial site
// for 12-23, -1 outside the catalogue), whether it takes a property (16 of the 24 do), and
// which part of the engine computes it.
int fun_group(int fun);
bool fun_takes_property(int fun);
fun_kind fun_kind_of(int fun);
// The eight property-free functions in catalogue order: 10, 11, 18, 19, 20, 21, 22, 23.
extern const int FUN_NO_P[N_FUN_NO_P];

// Prunes the factor list in place: keeps, in order, the codes whose fragment slot is in use,
// marked and not reversed, whose function is switched on and whose property is loaded (or 50).
// With no usable fragment it changes nothing. Returns 0, or -2 when memory runs out: the list is
// unchanged when the work list cannot be taken, and left empty (count 0, flag 0) when the new
// list cannot.
int redef_fun(const markbl& m, const proper& ppt, const calc& clc,
              std::vector<factor_code>& fun_vect, unsigned& num_fun_vect, uchar& flag_fun_vect);
