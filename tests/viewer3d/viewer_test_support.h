// Small structures for the viewer tests, installed as the loaded structure.
#pragma once

#include <vector>

#include "data/structure.h"

namespace viewer_test {

struct atom {
    float x, y, z;
    int num;
    char aa, kind;
};

// Installs the atoms as the loaded structure (no centring); true on success.
inline bool load(const std::vector<atom>& atoms) {
    std::vector<float> x, y, z;
    std::vector<int> num;
    std::vector<char> aa, kind;
    for (const atom& a : atoms) {
        x.push_back(a.x);
        y.push_back(a.y);
        z.push_back(a.z);
        num.push_back(a.num);
        aa.push_back(a.aa);
        kind.push_back(a.kind);
    }
    return set_3d_str(static_cast<int>(atoms.size()), x.data(), y.data(), z.data(), num.data(),
                      aa.data(), kind.data()) == 0;
}

// A straight CA trace of n residues numbered first, first + 1, ... along x, step apart.
inline std::vector<atom> ca_line(int n, float step, int first = 1) {
    std::vector<atom> v;
    for (int i = 0; i < n; ++i)
        v.push_back({step * float(i), 0.f, 0.f, first + i, 'A', ATOM_CA});
    return v;
}

} // namespace viewer_test
