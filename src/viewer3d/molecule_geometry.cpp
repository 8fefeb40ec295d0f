// Bonds, depth order, ranges and the view copy of the molecule picture. Reads the loaded
// structure arrays and never writes them; the orientation is a 3 x 3 rotation kept here.
#include "viewer3d/molecule_geometry.h"

#include <cmath>
#include <new>
#include <vector>

#include "data/structure.h"

namespace {

// Finds the bonds of the loaded atoms and keeps a turned copy of their coordinates for drawing.
// view_sync stores the loaded coordinates in seen_x, seen_y and seen_z and derives vx, vy and vz
// from them through turn; view_turn changes turn and derives them again. depth_keys and
// min_max_3str read that copy, so they have to run after the sync or turn they are meant to
// reflect, and sort_3str then orders the rows by the keys. bond_m uses the loaded coordinates, so
// its bonds do not depend on the orientation.
double bond_dist(int a, int b) {
    const double dx = double(X_3str[a]) - double(X_3str[b]);
    const double dy = double(Y_3str[a]) - double(Y_3str[b]);
    const double dz = double(Z_3str[a]) - double(Z_3str[b]);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool backbone_kind(char t) {
    return t == ATOM_CA || t == ATOM_N || t == ATOM_C;
}

bool free_slot(const int* m_s2, const int* m_s3, int a) {
    return m_s2[a] < 0 || m_s3[a] < 0;
}

// Stores the bond a -> b when it is short enough and a has room for it.
void try_bond(int* m_s2, int* m_s3, int a, int b, double porog) {
    // Written as a negated comparison so that a NaN distance is refused too. A distance equal to
    // porog is not a bond.
    if (!(bond_dist(a, b) < porog)) return;
    if (m_s2[a] < 0)
        m_s2[a] = b;
    else if (m_s3[a] < 0 && m_s2[a] != b)
        m_s3[a] = b;
}

bool holds(const int* m_s2, const int* m_s3, int b, int a) {
    return m_s2[b] == a || m_s3[b] == a;
}

// Bonds of atom a to the candidates [c0, c1) that pass `take`, a never to itself, and never
// to an atom that already holds the bond to a.
template <class Take>
void bond_to_candidates(int* m_s2, int* m_s3, int a, int c0, int c1, double porog, Take take) {
    // Stops once both slots of a are taken, so candidates earlier in the list win. The holds test
    // keeps a bond already stored at b from being stored again at a.
    for (int b = c0; b < c1 && free_slot(m_s2, m_s3, a); ++b)
        if (b != a && take(b) && !holds(m_s2, m_s3, b, a)) try_bond(m_s2, m_s3, a, b, porog);
}

// The orientation and the coordinates it was made from.
double turn[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
std::vector<float> seen_x, seen_y, seen_z;
std::vector<double> vx, vy, vz;

bool loaded_as_seen() {
    const std::size_t n = std::size_t(Len_3str > 0 ? Len_3str : 0);
    // The lengths must agree before the loop may index both sets of arrays.
    if (seen_x.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (seen_x[i] != X_3str[i] || seen_y[i] != Y_3str[i] || seen_z[i] != Z_3str[i])
            return false;
    return true;
}

void remake_view() {
    // Starts from the stored coordinates, not from the previous view, so rounding does not build
    // up in the points over many turns.
    for (std::size_t i = 0; i < seen_x.size(); ++i) {
        const double x = seen_x[i], y = seen_y[i], z = seen_z[i];
        vx[i] = turn[0][0] * x + turn[0][1] * y + turn[0][2] * z;
        vy[i] = turn[1][0] * x + turn[1][1] * y + turn[1][2] * z;
        vz[i] = turn[2][0] * x + turn[2][1] * y + turn[2][2] * z;
    }
}

void identity() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            turn[i][j] = i == j ? 1.0 : 0.0;
}

} // namespace

int bond_m(int* m_s1, int* m_s2, int* m_s3, double porog, int filter) {
    const int n = Len_3str;
    for (int r = 0; r < n; ++r) {
        m_s1[r] = r;
        m_s2[r] = m_s3[r] = -1;
    }
    porog = filter == 3 ? BOND_ALL_ATOMS : BOND_TRACE;
    if (filter != 2 && filter != 3) {
        // Only a is tested for being a CA; its partner is simply the next atom. The very last atom
        // is paired with itself at distance 0, which gives its row a partner and so keeps plot_mol
        // from skipping its disc.
        for (int a = 0; a < n; ++a)
            if (T_3str[a] == ATOM_CA && free_slot(m_s2, m_s3, a))
                try_bond(m_s2, m_s3, a, a + 1 < n ? a + 1 : a, porog);
        return 0;
    }
    const bool ca_only = filter == 2;
    auto backbone = [&](int b) { return ca_only ? T_3str[b] == ATOM_CA : backbone_kind(T_3str[b]); };
    auto any = [&](int b) { return !ca_only || T_3str[b] == ATOM_CA; };
    // Each step covers one residue [s, e) and the following one [e, f). With residue 5 at atoms
    // 0..3 and residue 6 at atoms 4..8, s = 0, e = 4 and f = 9; the next step starts at s = 4. At
    // the last residue e and f are both n.
    for (int s = 0; s < n;) {
        int e = s;
        while (e < n && N_3str[e] == N_3str[s])
            ++e;
        int f = e;
        while (f < n && N_3str[f] == N_3str[e])
            ++f;
        // The CA chooses among backbone atoms first; otherwise side-chain atoms could fill its two
        // slots and break the chain.
        for (int a = s; a < e; ++a)
            if (T_3str[a] == ATOM_CA) bond_to_candidates(m_s2, m_s3, a, s, f, porog, backbone);
        // A following residue that begins with its CA claims its backbone bonds here, before the
        // last pass offers the same pairs to the atoms of this residue.
        if (e < n && T_3str[e] == ATOM_CA)
            bond_to_candidates(m_s2, m_s3, e, s, f, porog, backbone);
        for (int a = s; a < e; ++a)
            if (any(a)) bond_to_candidates(m_s2, m_s3, a, s, f, porog, any);
        s = e;
    }
    return 0;
}

namespace {

// A double as an int, cut to a range no picture needs to exceed (and 0 for a NaN).
int to_int(double v) {
    if (!(v == v)) return 0;
    if (v > 1e9) return 1000000000;
    if (v < -1e9) return -1000000000;
    return static_cast<int>(v);
}

} // namespace

int depth_keys(const int* m_s1, int* o_d, int n) {
    // Rows without an atom in the view get key 0. Dropping the fraction makes near depths equal:
    // 0.9 and -0.9 both give 0.
    for (int r = 0; r < n; ++r)
        o_d[r] = m_s1[r] >= 0 && std::size_t(m_s1[r]) < vy.size() ? to_int(vy[m_s1[r]]) : 0;
    return 0;
}

// The four arrays are swapped together so that each row stays whole. Equal keys may change order:
// with keys 2, 2, 1 the first swap moves the first 2 behind the second.
int sort_3str(int* x, int* s1, int* s2, int* s3, int n) {
    for (int i = 0; i + 1 < n; ++i) {
        int k = i;
        for (int j = i + 1; j < n; ++j)
            if (x[j] < x[k]) k = j;
        if (k == i) continue;
        std::swap(x[i], x[k]);
        std::swap(s1[i], s1[k]);
        std::swap(s2[i], s2[k]);
        std::swap(s3[i], s3[k]);
    }
    return 0;
}

int min_max_3str(double* vminX, double* vmaxX, double* vminZ, double* vmaxZ, double stereoangl) {
    if (vx.empty()) return 0;
    const double a = stereoangl * 0.01745;
    const double s = std::sin(a), c = std::cos(a);
    *vminX = *vmaxX = vx[0];
    *vminZ = *vmaxZ = vz[0];
    // Atom 0 is visited again because the seeds hold only its unturned X, not its X in the second
    // picture.
    for (std::size_t i = 0; i < vx.size(); ++i) {
        const double x2 = vx[i] * c + vy[i] * s;
        for (double x : {vx[i], x2}) {
            if (x < *vminX) *vminX = x;
            if (x > *vmaxX) *vmaxX = x;
        }
        if (vz[i] < *vminZ) *vminZ = vz[i];
        if (vz[i] > *vmaxZ) *vmaxZ = vz[i];
    }
    return 0;
}

int Rotation(double* X, double* Y, double* Z, int Len, double rotangl, char rotaxis) {
    const double a = rotangl * 0.01745;
    const double s = std::sin(a), c = std::cos(a);
    for (int i = 0; i < Len; ++i) {
        // The old values are saved first, since both new coordinates need them. A 90 degree turn
        // about 'z' takes (0, 1, 0) to about (1, 0, 0).
        const double x = X[i], y = Y[i], z = Z[i];
        switch (rotaxis) {
            case 'x':
                Y[i] = y * c + z * s;
                Z[i] = z * c - y * s;
                break;
            case 'y':
                Z[i] = z * c + x * s;
                X[i] = x * c - z * s;
                break;
            case 'z':
                X[i] = x * c + y * s;
                Y[i] = y * c - x * s;
                break;
            default:
                return 0;
        }
    }
    return 0;
}

int view_sync() {
    // The same structure keeps its accumulated orientation; anything else falls through to the
    // identity below.
    if (loaded_as_seen() && vx.size() == seen_x.size()) {
        remake_view();
        return 0;
    }
    identity();
    try {
        const std::size_t n = std::size_t(Len_3str > 0 ? Len_3str : 0);
        seen_x.assign(X_3str.begin(), X_3str.begin() + long(n));
        seen_y.assign(Y_3str.begin(), Y_3str.begin() + long(n));
        seen_z.assign(Z_3str.begin(), Z_3str.begin() + long(n));
        vx.assign(n, 0.0);
        vy.assign(n, 0.0);
        vz.assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        // Drops arrays that were already assigned, so no half-made view remains and the accessors
        // return null.
        view_reset();
        return -2;
    }
    remake_view();
    return 0;
}

// The new turn is applied after the earlier ones, so it goes about the axes of the view, not those
// of the molecule. From the identity, 90 degrees about 'z' makes the first row about (0, 1, 0), so
// view X becomes the loaded Y.
int view_turn(double rotangl, char rotaxis) {
    // The columns of the orientation are the turned unit vectors: turning them turns the whole.
    Rotation(turn[0], turn[1], turn[2], 3, rotangl, rotaxis);
    remake_view();
    return 0;
}

void view_reset() {
    identity();
    // Swapping with an empty temporary releases the storage, which clear() would keep.
    std::vector<float>().swap(seen_x);
    std::vector<float>().swap(seen_y);
    std::vector<float>().swap(seen_z);
    std::vector<double>().swap(vx);
    std::vector<double>().swap(vy);
    std::vector<double>().swap(vz);
}

const double* view_X() { return vx.empty() ? nullptr : vx.data(); }
const double* view_Y() { return vy.empty() ? nullptr : vy.data(); }
const double* view_Z() { return vz.empty() ? nullptr : vz.data(); }
