// Site marks of the 3D viewer and the conversions between site lists and fragment marks.
// Reads the loaded structure arrays; distances in double precision from the stored floats.
#include "viewer3d/site_marking.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/structure.h"

namespace {

double dist2(int a, int b) {
    const double dx = double(X_3str[a]) - double(X_3str[b]);
    const double dy = double(Y_3str[a]) - double(Y_3str[b]);
    const double dz = double(Z_3str[a]) - double(Z_3str[b]);
    return dx * dx + dy * dy + dz * dz;
}

bool within(int a, int b, double radius) {
    return std::sqrt(dist2(a, b)) <= radius;
}

// Marks with v the run of atoms carrying the residue number of atom k (searched both ways).
void mark_residue_of(unsigned char* neig, int k, unsigned char v) {
    const int num = N_3str[k];
    int s = k;
    while (s > 0 && N_3str[s - 1] == num) --s;
    for (int i = s; i < Len_3str && N_3str[i] == num; ++i)
        neig[i] = v;
}

int first_atom_of(int num, int from) {
    for (int i = from; i < Len_3str; ++i)
        if (N_3str[i] == num) return i;
    return -1;
}

// Neighbours of the single reference atom ref among atoms of kind `kind`.
void mark_kind_neighbours(unsigned char* neig, int ref, char kind, double radius) {
    for (int i = 0; i < Len_3str; ++i)
        if (T_3str[i] == kind && neig[i] == 0 && within(ref, i, radius))
            mark_residue_of(neig, i, 2);
}

} // namespace

int def_neig(unsigned char* neig, int filter, int n_aa, double radius) {
    const int first = first_atom_of(n_aa, 0);
    if (first < 0) return 0;
    int end = first;
    while (end < Len_3str && N_3str[end] == n_aa)
        neig[end++] = 1;
    if (filter == 1 || filter == 2) {
        const char kind = filter == 1 ? ATOM_CA : ATOM_CB;
        for (int i = first; i < end; ++i)
            if (T_3str[i] == kind) {
                mark_kind_neighbours(neig, i, kind, radius);
                break;
            }
    } else if (filter == 3) {
        for (int c = first; c < end; ++c)
            for (int i = 0; i < Len_3str; ++i)
                if (neig[i] == 0 && within(c, i, radius)) mark_residue_of(neig, i, 2);
    }
    return 0;
}

int def_neig_prof(unsigned char* neig, const double* prof, int len_pr, double max_pr,
                  double min_pr) {
    for (int i = 0; i < Len_3str; ++i)
        neig[i] = 0;
    int from = 0;
    for (int c = 0; c < len_pr; ++c) {
        const unsigned char v = prof[c] > max_pr ? 1 : prof[c] < min_pr ? 2 : 0;
        const int k = first_atom_of(c + 1, from);
        if (k < 0) continue;
        from = k;
        for (int i = k; i < Len_3str && N_3str[i] == c + 1; ++i)
            neig[i] = v;
    }
    return 0;
}

int def_neig_pict(unsigned char* neig, int nomer_aa, int cur_picture) {
    const unsigned char v = cur_picture == 1 ? 2 : cur_picture == 2 ? 0 : 1;
    for (int i = 0; i < Len_3str; ++i)
        if (N_3str[i] == nomer_aa) neig[i] = v;
    return 0;
}

int neig_start(unsigned char* neig, int flag_pr, const int* sp_sait, int len_sait,
               const neighbourhood& near, const profile_marks& prof) {
    for (int i = 0; i < Len_3str; ++i)
        neig[i] = 0;
    if (flag_pr == 0) {
        for (int i = 0; i < len_sait; ++i)
            def_neig(neig, near.filter, sp_sait[i], near.radius);
    } else if (flag_pr == 1 && prof.profile) {
        def_neig_prof(neig, prof.profile, prof.len_pr, prof.max_pr, prof.min_pr);
    }
    return 0;
}

int neig_collect(const unsigned char* neig, int* sp_sait, int max_sait) {
    int n = 0;
    for (int i = 0; i < Len_3str && n < max_sait; ++i)
        if (T_3str[i] == ATOM_CA && neig[i] != 0) sp_sait[n++] = N_3str[i];
    return n;
}

int site_from_marks(const markbl& mb, int ncol, std::vector<int>& site) {
    const std::size_t cap = ncol > 0 ? std::size_t(ncol) + 10 : 10;
    try {
        site.clear();
        site.reserve(cap);
        for (int s = 0; s < mb.nmcol && s < MAX_FRAGMENTS; ++s) {
            if (mb.cmcolm[s] == 0 || mb.markcol1[s] > mb.markcol2[s]) continue;
            for (int c = mb.markcol1[s]; c <= mb.markcol2[s] && site.size() < cap; ++c)
                site.push_back(c);
        }
    } catch (const std::bad_alloc&) {
        site.clear();
        return -2;
    }
    return 0;
}

namespace {

// Display position that keeps column start visible in a window of the protein window's width.
int mark_position(const redtxt1& v1, int start) {
    const int w = v1.r - v1.l + 1;
    const int width = v1.colf;
    if (width <= w || start < w / 2) return start;
    if (start + w / 2 <= width) return w / 2;
    return start + w - width;
}

} // namespace

int site_to_marks(const int* sp_sait, int len_sait, const redtxt1& v1, markbl& mb) {
    int n = 0;
    while (n < len_sait && sp_sait[n] <= v1.colf)
        ++n;
    // The residues in ascending order, each once, and only those that can be columns: a site
    // from a structure of several chains lists the residues chain by chain, and grouping it as
    // it comes would join a lower number onto a fragment and turn the fragment round.
    std::vector<int> cols;
    try {
        for (int i = 0; i < n; ++i)
            if (sp_sait[i] >= 1) cols.push_back(sp_sait[i]);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::sort(cols.begin(), cols.end());
    cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
    for (int s = 0; s < MAX_FRAGMENTS; ++s)
        mb.cmcolm[s] = 0;
    mb.curmcol = 1;
    if (cols.empty()) {
        for (int s = 0; s < MAX_FRAGMENTS; ++s) {
            mb.markcol1[s] = mb.markcol2[s] = 1;
            mb.mposcrx[s] = 1;
        }
        mb.nmcol = 1;
        return 0;
    }
    int nfr = 0;
    for (const int r : cols) {
        if (nfr > 0 && r <= mb.markcol2[nfr - 1] + 1) {
            mb.markcol2[nfr - 1] = r;
            continue;
        }
        if (nfr == MAX_FRAGMENTS) break;
        mb.markcol1[nfr] = mb.markcol2[nfr] = r;
        ++nfr;
    }
    for (int s = 0; s < nfr; ++s) {
        mb.cmcolm[s] = 1;
        mb.mposcrx[s] = mark_position(v1, mb.markcol1[s]);
    }
    mb.nmcol = nfr;
    return 0;
}
