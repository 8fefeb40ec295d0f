// The two small records every factor kernel of this folder is handed: the data a factor is
// computed from, and the current windows of the marks. Built once by the caller and passed by
// const reference. Leans on the shared records of data/records.h.
#pragma once

#include "data/records.h"

// The data a factor is computed from: nstr alignment rows of ncol bytes (row k starts at
// text_ali + k * ncol), the structure-text slot (no kernel reads it: the structure is the
// loader's own), the property scales, the marks and groups, and the calculation settings.
struct factor_inputs {
    const uchar* text_ali;
    const uchar* text_3str;
    int nstr;
    int ncol;
    const proper& ppt;
    const markbl& mb;
    const calc& clc;
};

// The current windows as the enumeration holds them: window markcl1[f]..markcl2[f] (1-based
// first and last column) of every mark slot f, and the active slots ind_fr[0..numfr-1] in order.
struct fragment_windows {
    const int* markcl1;
    const int* markcl2;
    int numfr;
    const int* ind_fr;
};
