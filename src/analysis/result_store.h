// The result store of the factor searches: the ranked insertion `put_res1` (the store itself is
// allocated by alloc_res1, data/records.h). The list window and the reports of the store are in
// result_list.h.
//
// Regression hypotheses are ranked by their upper tail 1 - significance, kept beside each entry
// (res_1.r_tail): on large data sets the significance itself is 1 to double precision for every
// good hypothesis, while the tail still tells them apart.
#pragma once

#include "data/data_set.h"

// Windows and factor codes kept per stored hypothesis.
constexpr int RES_SLOTS = 8;

// Ordering codes of put_res1.
constexpr int RES_ORDER_SIGN = 1; // significance decreasing (regression); ties by the tail
constexpr int RES_ORDER_DEC = 3;  // statistic decreasing (conservation)
constexpr int RES_ORDER_INC = 2;  // statistic increasing (cross-group variation, discriminant)

// One hypothesis as it is offered to the store: its statistic and significance, its windows
// and factor codes, and for a regression its upper tail and protein count.
struct res_entry {
    double st = 0.0;          // the statistic
    double sign = 0.0;        // its significance
    const int* fr1 = nullptr; // numfr windows: first columns (from 1) ...
    const int* fr2 = nullptr; // ... and last columns
    int numfr = 0;
    const factor_code* fact = nullptr; // nfact factor codes
    int nfact = 0;
    double tail = -1.0; // the upper tail 1 - sign computed directly; negative: taken as 1 - sign
    int nfit = 0;       // proteins of a regression fit, 0 unknown
};

// Offers the hypothesis e to the store (windows and factor codes: each count at most 8). n_stat
// is the ordering code: 1 significance decreasing, 3 statistic decreasing, 2 or less statistic
// increasing, above 3 nothing is stored. For code 1 the smaller tail ranks first where the
// significances are equal. An equal key does not outrank a stored entry. e.nfit is kept beside
// the entry. Records clc.flag_fragm as the store's mode. Returns 0.
int put_res1(res_1& res, const calc& clc, const res_entry& e, int n_stat);
