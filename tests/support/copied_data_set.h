// A data set built from copies of a test's own records, for calls that only read the set (the
// protein set writers). Leans on the data set record only.
#pragma once

#include <string>
#include <vector>

#include "data/data_set.h"

// A data set holding copies of the records "Save protein" reads: the groups, the alignment and
// names measures, the loaded set's path, the alignment lines, name records and activities.
inline data_set copied_data_set(const markbl& m, const redtxt1& v1, const seq_dat& sd,
                                const std::string& path_ali, const std::vector<uchar>& text_ali,
                                const std::vector<uchar>& text_nams,
                                const std::vector<double>& vect) {
    data_set ds;
    ds.m = m;
    ds.v1 = v1;
    ds.sd = sd;
    ds.path_ali = path_ali;
    ds.text_ali = text_ali;
    ds.text_nams = text_nams;
    ds.vect = vect;
    return ds;
}
