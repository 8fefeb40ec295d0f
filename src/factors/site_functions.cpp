// Spatial-site functions: the site column rule, functions 12-17 over the site of each protein,
// the dipole, and the coordinated-substitution coefficient with its two profiles.
//
// A search evaluates a spatial factor for every window variant, so the site list, the
// neighbour buffer, the site piece and the dipole coordinates are module buffers that grow to
// the widest alignment seen and are then reused: nothing is allocated per protein or variant.
// The site is built once per factor and shared by all proteins.
#include "factors/site_functions.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "data/structure.h"
#include "factors/fragment_functions.h"
#include "factors/energy.h"
#include "factors/word_functions.h"

namespace {

struct site_work {
    std::vector<int> amino;    // site columns
    std::vector<int> neg;      // one neighbour query
    std::vector<uchar> member; // residue number c is in the list (index c, 0..ncol)
    std::vector<uchar> piece;  // one protein's residues at the site columns
    std::vector<double> X, Y, Z;
    std::vector<uchar> flag_num;
    std::vector<int> counter;
};
site_work S;

// Grows the module buffers for an alignment of ncol columns. Returns false without memory.
bool reserve(int ncol)
{
    size_t n = static_cast<size_t>(ncol < 0 ? 0 : ncol) + 10;
    try {
        if (S.amino.size() < n) S.amino.resize(n);
        if (S.neg.size() < n) S.neg.resize(n);
        if (S.member.size() < n) S.member.resize(n, 0);
        if (S.piece.size() < n) S.piece.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool reserve_dip(int n)
{
    size_t m = static_cast<size_t>(n) + 10;
    try {
        if (S.X.size() < m) {
            S.X.resize(m);
            S.Y.resize(m);
            S.Z.resize(m);
            S.flag_num.resize(m);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The site list into amino (the module's neighbour and member buffers must hold ncol + 1).
int build_site(int fr, int merge, const fragment_windows& win, int ncol, const calc& clc,
               int* amino)
{
    // Window columns, made 1-based (residue numbers) while the site is built. A column outside
    // 1..ncol cannot be read from a row, so it is left out of the site. The merged windows are
    // the 1D word's columns.
    int n = 0;
    if (!merge) {
        if (fr >= 0 && fr < MAX_FRAGMENTS) {
            int one[1] = {fr};
            n = word_columns(ncol, win.markcl1, win.markcl2, 1, one, amino);
        }
    } else {
        n = word_columns(ncol, win.markcl1, win.markcl2, win.numfr, win.ind_fr, amino);
    }
    for (int i = 0; i < n; ++i) amino[i] += 1;
    int nfrag = n;
    uchar* member = S.member.data();
    for (int i = 0; i < n; ++i) member[amino[i]] = 1;
    int* neg = S.neg.data();
    for (int i = 0; i < nfrag && n < ncol; ++i) {
        int got = 0;
        read_neg(nullptr, clc.atom, clc.radius, amino[i], neg, ncol, &got, ncol);
        for (int g = 0; g < got && n < ncol; ++g) {
            int r = neg[g];
            if (r < 1 || r > ncol || member[r]) continue;
            member[r] = 1;
            amino[n++] = r;
        }
    }
    for (int i = 0; i < n; ++i) {
        member[amino[i]] = 0;
        amino[i] -= 1;
    }
    return n;
}

bool property_ok(int nppt, const proper& ppt)
{
    return nppt >= 0 && nppt < ppt.nsprt &&
           ppt.vprt.size() >= static_cast<size_t>(nppt) * 20 + 20;
}

// The coefficient of the site pairs, with the partner counts when counter is given.
void coord_pairs(const factor_inputs& in, const int* amino, int na, const double* prop_rel,
                 uchar* flg_gap, double* vect_prof, int* counter)
{
    for (int i = 0; i < na; ++i)
        for (int j = i + 1; j < na; ++j) {
            if (amino[i] == amino[j]) continue;
            double coef = 0;
            if (fun1_coord_3str(in, prop_rel, &coef, flg_gap, amino[i], amino[j]) != 0)
                return;
            if (!counter) {
                if (coef > vect_prof[amino[i]]) vect_prof[amino[i]] = coef;
                if (coef > vect_prof[amino[j]]) vect_prof[amino[j]] = coef;
            } else if (coef >= prop_rel[441]) {
                ++counter[i];
                ++counter[j];
            }
        }
}

int coord_profile(const factor_inputs& in, const fragment_windows& win, const double* prop_rel,
                  double* out_value, uchar* flg_gap, double* vect_prof, bool count)
{
    const int nstr = in.nstr, ncol = in.ncol;
    for (int k = 0; k < nstr; ++k) out_value[k] = 0.0;
    // The profile loop calls this once per window: the site list and the counters are the
    // module's buffers, grown once to the alignment width.
    if (!reserve(ncol)) return -2;
    try {
        if (count && S.counter.size() < S.amino.size()) S.counter.resize(S.amino.size());
    } catch (const std::bad_alloc&) {
        return -2;
    }
    int* amino = S.amino.data();
    int na = build_site(0, 1, win, ncol, in.clc, amino);
    int* counter = nullptr;
    if (count) {
        counter = S.counter.data();
        std::fill(counter, counter + na, 0);
    }
    coord_pairs(in, amino, na, prop_rel, flg_gap, vect_prof, counter);
    if (count)
        for (int i = 0; i < na; ++i) {
            double& v = vect_prof[amino[i]];
            // Compared as doubles: a profile value far outside the integer range (or not a
            // number) is never converted.
            if (counter[i] > std::trunc(v)) v = counter[i];
        }
    return 0;
}

// Protein k's residues at the site columns amino[0..na-1], in the module's piece buffer.
const uchar* site_piece(const uchar* text_ali, int k, int ncol, const int* amino, int na)
{
    const uchar* row = text_ali + static_cast<size_t>(k) * ncol;
    uchar* piece = S.piece.data();
    for (int j = 0; j < na; ++j) piece[j] = row[amino[j]];
    return piece;
}

// Function 17 over the site: the members' representative atoms, their centre, then the dipole
// of every protein. Without any coordinates every protein gets 0 and flag 2.
int site_dipole(int pr, const int* amino, int na, const factor_inputs& in, double* out_value,
                uchar* flg_gap)
{
    const uchar* text_ali = in.text_ali;
    const int nstr = in.nstr, ncol = in.ncol;
    if (!reserve_dip(na)) return -2;
    double rx = 0, ry = 0, rz = 0;
    int found = 0;
    for (int j = 0; j < na; ++j) {
        double x, y, z;
        if (read_coord(in.text_3str, in.clc.atom, &x, &y, &z, amino[j] + 1) == 0) {
            S.X[j] = x;
            S.Y[j] = y;
            S.Z[j] = z;
            S.flag_num[j] = 0;
            rx += x;
            ry += y;
            rz += z;
            ++found;
        } else {
            S.X[j] = S.Y[j] = S.Z[j] = 0.0;
            S.flag_num[j] = 1;
        }
    }
    if (found == 0) {
        for (int k = 0; k < nstr; ++k) {
            out_value[k] = 0.0;
            flg_gap[k] = 2;
        }
        return 0;
    }
    rx /= found;
    ry /= found;
    rz /= found;
    const site_geometry geo{S.X.data(), S.Y.data(), S.Z.data(), rx, ry, rz, S.flag_num.data()};
    for (int k = 0; k < nstr; ++k)
        calc_fun_dip(site_piece(text_ali, k, ncol, amino, na), na, pr, in.ppt, &out_value[k],
                     &flg_gap[k], geo);
    return 0;
}

} // namespace

int site_columns(int fr, int merge, const fragment_windows& win, int ncol, const calc& clc,
                 int* amino)
{
    if (!reserve(ncol)) return -2;
    return build_site(fr, merge, win, ncol, clc, amino);
}

int calc_fun_dip(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap, const site_geometry& geo)
{
    const double *X = geo.X, *Y = geo.Y, *Z = geo.Z;
    const double Rx = geo.Rx, Ry = geo.Ry, Rz = geo.Rz;
    const uchar* flag_num = geo.flag_num;
    *value = 0.0;
    *fl_gap = 0;
    bool prop = property_ok(nppt, ppt);
    const double* v = prop ? ppt.vprt.data() + nppt * 20 : nullptr;
    double dx = 0, dy = 0, dz = 0;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (str_ali[i] == '-') {
            *fl_gap = 1;
            continue;
        }
        if (flag_num[i] != 0) continue;
        int a = amino_index(str_ali[i]);
        if (a < 0) {
            *fl_gap = 2;
            continue;
        }
        if (!v) continue;
        dx += v[a] * (X[i] - Rx);
        dy += v[a] * (Y[i] - Ry);
        dz += v[a] * (Z[i] - Rz);
        ++k;
    }
    if (k == 0) {
        *fl_gap = 2;
        return 0;
    }
    *value = std::sqrt(dx * dx + dy * dy + dz * dz) / k;
    return 0;
}

int calc_fact_site(int fun, int fr, int pr, const factor_inputs& in, const fragment_windows& win,
                   double* out_value, uchar* flg_gap)
{
    const uchar* text_ali = in.text_ali;
    const int nstr = in.nstr, ncol = in.ncol;
    const proper& ppt = in.ppt;
    if (fun < 12 || fun > 22) return 0;
    if (!reserve(ncol)) return -2;
    int* amino = S.amino.data();
    int na = build_site(fr, in.clc.flag_fragm == 0, win, ncol, in.clc, amino);
    if (fun >= 18) return calc_fact_energ(fun, amino, na, in, out_value, flg_gap);

    if (fun == 17) return site_dipole(pr, amino, na, in, out_value, flg_gap);
    for (int k = 0; k < nstr; ++k) {
        const uchar* piece = site_piece(text_ali, k, ncol, amino, na);
        double* v = &out_value[k];
        uchar* g = &flg_gap[k];
        switch (fun) {
        case 12: calc_fun_aver(piece, na, pr, ppt, v, g); break;
        case 13: calc_fun_min(piece, na, pr, ppt, v, g); break;
        case 14: calc_fun_max(piece, na, pr, ppt, v, g); break;
        case 15: calc_fun_ampl(piece, na, pr, ppt, v, g); break;
        default: calc_fun_sum(piece, na, pr, ppt, v, g); break;
        }
    }
    return 0;
}

int fun1_coord_3str(const factor_inputs& in, const double* prop_rel, double* out_value,
                    uchar* flg_gap, int k1, int k2)
{
    const uchar* text_ali = in.text_ali;
    int nstr = in.nstr;
    const int ncol = in.ncol;
    const markbl& mb = in.mb;
    const calc& clc = in.clc;
    *out_value = 0.0;
    bool exclude = clc.flag_gaps == 0;
    if (nstr > static_cast<int>(mb.marklin.size())) nstr = static_cast<int>(mb.marklin.size());
    auto at = [&](int p, int c) { return text_ali[static_cast<size_t>(p) * ncol + c]; };
    auto used = [&](int p) { return flg_gap[p] != 2; };
    for (int p = 0; p < nstr; ++p) {
        if (mb.marklin[p] != mb.curmlin) flg_gap[p] = 2;
        else if (at(p, k1) == '-' || at(p, k2) == '-') flg_gap[p] = exclude ? 2 : 1;
        else flg_gap[p] = 0;
    }
    // Residue index of protein p at column c, 20 for a gap or foreign letter; -1 when such a
    // residue excludes the pair.
    auto idx = [&](int p, int c) {
        int a = amino_index(at(p, c));
        if (a >= 0) return a;
        return exclude ? -1 : 20;
    };
    // Hands fn, for every pair of used proteins whose residues count, the relations at k1 and
    // at k2 and whether the pair's residues differ there.
    auto each_pair = [&](auto fn) {
        for (int p = 0; p < nstr; ++p) {
            if (!used(p)) continue;
            for (int q = p + 1; q < nstr; ++q) {
                if (!used(q)) continue;
                int p1 = idx(p, k1), p2 = idx(p, k2), q1 = idx(q, k1), q2 = idx(q, k2);
                if (p1 < 0 || p2 < 0 || q1 < 0 || q2 < 0) continue;
                fn(prop_rel[q1 * 21 + p1], prop_rel[q2 * 21 + p2], p1 != q1, p2 != q2);
            }
        }
    };
    long count = 0;
    double sa = 0, saa = 0, sb = 0, sbb = 0;
    bool diff1 = false, diff2 = false;
    each_pair([&](double a, double b, bool d1, bool d2) {
        ++count;
        sa += a;
        saa += a * a;
        sb += b;
        sbb += b * b;
        if (d1) diff1 = true;
        if (d2) diff2 = true;
    });
    if (count == 0 || !diff1 || !diff2) return 0;
    double ma = sa / count, mb_ = sb / count;
    double va = saa / count - ma * ma, vb = sbb / count - mb_ * mb_;
    if (!(va > 0) || !(vb > 0)) return 0; // no spread (rounding may leave a tiny negative)
    double s_a = std::sqrt(va), s_b = std::sqrt(vb);
    double sum = 0;
    each_pair([&](double a, double b, bool, bool) { sum += (a - ma) * (b - mb_) / (s_a * s_b); });
    *out_value = sum / count * 100.0;
    return 0;
}

int calc_fun_coord_3str(const factor_inputs& in, const fragment_windows& win,
                        const double* prop_rel, double* out_value, uchar* flg_gap,
                        double* vect_prof, int)
{
    return coord_profile(in, win, prop_rel, out_value, flg_gap, vect_prof, false);
}

int calc_fun_coord2_3str(const factor_inputs& in, const fragment_windows& win,
                         const double* prop_rel, double* out_value, uchar* flg_gap,
                         double* vect_prof, int)
{
    return coord_profile(in, win, prop_rel, out_value, flg_gap, vect_prof, true);
}
