// The record of what the factor values of a stored hypothesis are computed from, shared by the
// cross-validation screen and the equivalent models. It only points into the data set's
// buffers; leans on the factor kernels' record of their inputs.
#pragma once

#include "factors/factor_inputs.h"

// What the factor values of a stored hypothesis are computed from: the activities and the data
// the factor kernels read (alignment and structure texts, scales, marks and settings).
struct hypothesis_data {
    const double* action;
    factor_inputs in;
};
