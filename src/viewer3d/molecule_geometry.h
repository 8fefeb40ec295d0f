// Geometry of the molecule picture: the bonds to draw, the depth order, the projected ranges and
// the turns of the view. The loaded coordinates (data/structure.h) are never changed: the viewer
// keeps its own double-precision view copy, made from them by the accumulated rotation, which
// lasts between viewer runs and starts afresh when another structure is loaded.
#pragma once

// Threshold (A) below which two atoms are bonded: all atoms (filter 3) and CA or CB traces.
constexpr double BOND_ALL_ATOMS = 1.9;
constexpr double BOND_TRACE = 4.5;

// Fills the row table (m_s1[r] = r) and the partner tables (first and second bonded partner or
// -1, each bond stored at one of its atoms) of the Len_3str loaded atoms, by the filter (1 CA
// trace to the next atom, 2 CB/CA trace, 3 covalent skeleton). porog is replaced by the threshold
// fixed for the filter. Distances come from the loaded coordinates. Returns 0.
int bond_m(int* m_s1, int* m_s2, int* m_s3, double porog, int filter);
// Depth keys of the n rows: o_d[r] = the view Y of atom m_s1[r] with its fraction dropped.
int depth_keys(const int* m_s1, int* o_d, int n);
// Selection sort of the n rows by ascending key x (the first smallest of the rest is swapped in),
// moving s1, s2, s3 with their rows. Returns 0.
int sort_3str(int* x, int* s1, int* s2, int* s3, int n);
// Ranges of the view coordinates: X over both pictures (X and X cos a + Y sin a, a the stereo
// angle in degrees) and Z. Seeded with the first atom. Returns 0 (nothing changed when empty).
int min_max_3str(double* vminX, double* vmaxX, double* vminZ, double* vmaxZ, double stereoangl);
// Turns Len points in place by rotangl degrees (x 0.01745 rad) about the axis 'x', 'y' or 'z'
// (any other axis: no change): about x Y' = Y c + Z s, Z' = Z c - Y s; about y Z' = Z c + X s,
// X' = X c - Z s; about z X' = X c + Y s, Y' = Y c - X s. Returns 0.
int Rotation(double* X, double* Y, double* Z, int Len, double rotangl, char rotaxis);

// Makes the view copy match the loaded structure: when the loaded coordinates are not the ones
// the view was made from, the orientation starts again from the loaded one. Returns 0, or -2 when
// memory runs out (the view is then empty).
int view_sync();
// Turns the view by rotangl degrees about rotaxis and remakes the copy from the loaded
// coordinates. Returns 0.
int view_turn(double rotangl, char rotaxis);
// Forgets the orientation and the copy (tests).
void view_reset();
// The view copy, Len_3str entries each after view_sync (null when empty).
const double* view_X();
const double* view_Y();
const double* view_Z();
