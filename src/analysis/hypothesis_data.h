// The record of what the factor values of a stored hypothesis are computed from, shared by the
// cross-validation screen and the equivalent models. It only points into the data set's
// buffers; leans on the data records.
#pragma once

#include "data/records.h"

// What the factor values of a stored hypothesis are computed from: the activities, the alignment
// and structure texts (nstr rows of ncol bytes), the scales, the marks and the settings.
struct hypothesis_data {
    const double* action;
    const uchar* text_ali;
    const uchar* text_3str;
    int nstr;
    int ncol;
    const proper& ppt;
    const markbl& mb;
    const calc& clc;
};
