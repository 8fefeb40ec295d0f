// A guard that puts the fragment flag of the calculation settings back on every way out of a
// dialogue that changes it for its own run. Leans on the data records.
#pragma once

#include "data/records.h"

// Saves clc.flag_fragm on construction and restores it on destruction.
struct fragm_keeper {
    calc& clc;
    uchar saved;
    explicit fragm_keeper(calc& c) : clc(c), saved(c.flag_fragm) {}
    ~fragm_keeper() { clc.flag_fragm = saved; }
    fragm_keeper(const fragm_keeper&) = delete;
    fragm_keeper& operator=(const fragm_keeper&) = delete;
};
