// The example data set as the benchmarks read it: the rows of the HIV-1 protease alignment, its
// activities and the first property scales, the example's two fragments and 60 factors, and a
// data set made of a benchmark's own records. Leans on the data records and the factor codes;
// the examples are found through TESSARIN_EXAMPLES or else in the source tree.
#pragma once

#include "data/data_set.h"
#include "data/records.h"
#include "factors/factor_codes.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench_example {

// The path of an example file: in TESSARIN_EXAMPLES when it is set, else in the source tree's
// examples directory.
inline std::string path(const std::string& name) {
    const char* dir = std::getenv("TESSARIN_EXAMPLES");
    return std::string(dir ? dir : TESSARIN_SOURCE_DIR "/examples") + "/" + name;
}

// The alignment rows of HIVPR.ALI (the header line and empty lines left out), at most limit of
// them; empty when the file cannot be read.
inline std::vector<std::string> alignment_rows(int limit = MAX_PROTEINS) {
    std::ifstream in(path("HIVPR.ALI"));
    std::vector<std::string> rows;
    std::string line;
    std::getline(in, line);
    while (static_cast<int>(rows.size()) < limit && std::getline(in, line))
        if (!line.empty()) rows.push_back(line);
    return rows;
}

// The rows as alignment text: each row followed by a line end.
inline std::vector<uchar> alignment_text(const std::vector<std::string>& rows) {
    std::vector<uchar> ali;
    for (const std::string& r : rows) {
        ali.insert(ali.end(), r.begin(), r.end());
        ali.push_back('\n');
    }
    return ali;
}

// The activities of HIVPR.ACT, one a protein.
inline std::vector<double> activities() {
    std::ifstream in(path("HIVPR.ACT"));
    std::vector<double> action;
    double v;
    while (in >> v)
        action.push_back(v);
    return action;
}

// The first n scales of SCALES.PPT (two title lines and 20 values each), names left blank.
inline proper scales(int n) {
    std::ifstream in(path("SCALES.PPT"));
    proper ppt;
    ppt.nsprt = n;
    ppt.nprt.assign(static_cast<std::size_t>(n) * SCALE_NAME_SIZE, 0);
    std::string line;
    double v;
    for (int s = 0; s < n; ++s) {
        std::getline(in, line);
        std::getline(in, line);
        for (int j = 0; j < 20 && in >> v; ++j)
            ppt.vprt.push_back(v);
        std::getline(in, line);
    }
    return ppt;
}

// The example search's fragments, columns 30-37 and 80-90, both counted.
inline void mark_fragments(markbl& m) {
    m.nmcol = 2;
    m.cmcolm[0] = m.cmcolm[1] = 1;
    m.markcol1[0] = 30, m.markcol2[0] = 37;
    m.markcol1[1] = 80, m.markcol2[1] = 90;
}

// The example search's 60 factors: functions 0-9 of the first three scales on each fragment.
inline std::vector<factor_code> factor_list() {
    std::vector<factor_code> list;
    for (int fr = 0; fr < 2; ++fr)
        for (int pr = 0; pr < 3; ++pr)
            for (int fun = 0; fun < 10; ++fun) {
                factor_code c = 0;
                calc_n_fact(&c, fr, fun, pr);
                list.push_back(c);
            }
    return list;
}

// The function names as the program sets them by default.
inline std::vector<uchar> function_names() {
    std::vector<uchar> nam_fun(NAM_FUN_SIZE, 0);
    int fun_no_p[8];
    def_nam_fun(nam_fun.data(), fun_no_p);
    return nam_fun;
}

} // namespace bench_example

// A data set of nstr alignment rows of colf bytes each, with the given alignment text and names
// and the default function names; the caller sets the scales, marks, settings and store.
inline data_set bench_data_set(int nstr, int colf, const std::vector<uchar>& ali,
                               const std::vector<uchar>& names) {
    data_set ds;
    ds.v1.nstrf = nstr;
    ds.v1.colf = colf;
    ds.text_ali = ali;
    ds.text_nams = names;
    ds.nam_fun = bench_example::function_names();
    return ds;
}
