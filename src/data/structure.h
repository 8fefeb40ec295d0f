// The loaded 3D structure: the process-wide atom arrays, the PDB loader with its range dialog,
// the one-protein alignment built from the structure, and the two queries every spatial
// computation makes (representative atom of a residue, residues within a radius).
// Residue sequence numbers of the structure are alignment column numbers (both from 1).
// Only this module writes the arrays; the 3D viewer turns a copy of its own and never changes
// them. Any other change of the atoms goes through set_3d_str.
#pragma once

#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/records.h"

constexpr int MAX_3D_ATOMS = 10000000; // atoms kept at most; the rest of a file is left out
constexpr int MAX_3D_WIDTH = 5000;  // widest alignment built from a structure

// Atom kinds held in T_3str.
constexpr char ATOM_CA = 1, ATOM_CB = 2, ATOM_N = 3, ATOM_C = 4, ATOM_O = 5, ATOM_OTHER = 6;

// One element per kept atom, in file order. Len_3str is 0 when nothing is loaded.
extern int Len_3str;
extern std::vector<float> X_3str, Y_3str, Z_3str; // centred on the kept atoms' centroid, in A
extern std::vector<int> N_3str;                    // residue sequence number
extern std::vector<char> A_3str;                   // one-letter residue code ('X' if unknown)
extern std::vector<char> T_3str;                   // atom kind, ATOM_CA .. ATOM_OTHER

// Loads a PDB file after asking " Choose !" for the whole structure or a residue range, under
// the wait box. flag is the atom filter (1 CA only, 2 or 3 all heavy atoms). A file with more
// atoms than can be kept loads its first ones and says so in a message box. Returns 0 (also on
// Esc, an empty answer, or a file without usable atoms), -1 file cannot be opened, -2 no memory
// or the range dialog failed.
int read_coord_f(const std::string& path_3str, int flag);

// The loading kernel behind read_coord_f, without any screen: releases the loaded structure and
// loads the ATOM records of residues first..last (inclusive) of the first model. Returns 0, -1 or
// -2 as read_coord_f; on -1 or -2 nothing is loaded. Past the atom limit the first atoms are
// kept and structure_size_notice() tells how many the file held.
int read_coord_range(const std::string& path_3str, int flag, int first, int last);

// The atoms a load keeps at most: MAX_3D_ATOMS, or a smaller figure (for tests); 0 restores
// MAX_3D_ATOMS.
void structure_set_atom_limit(int atoms);

// After a load that left atoms out, the message naming the limit and the atoms the file held
// ("The structure holds N atoms; at most L can be loaded: the first L are kept."); else empty.
const std::string& structure_size_notice();

// Installs n atoms from memory as the loaded structure, as given (no centring); n > MAX_3D_ATOMS
// keeps the first MAX_3D_ATOMS. For builders of structures that do not come from a file, tests
// and benchmarks.
// Returns 0, or -2 with nothing loaded when memory runs out.
int set_3d_str(int n, const float* x, const float* y, const float* z, const int* num,
               const char* aa, const char* kind);

// 1 when a structure is loaded (Len_3str != 0 and all six arrays hold it), else 0.
int flag_3d_str();

// Releases the six arrays and sets Len_3str to 0. Returns 0.
int free_3d_str();

// "Prot from 3D": builds a one-protein alignment from the CA atoms of the loaded structure (the
// letter of each CA at the column of its residue number, '-' elsewhere), named after the base
// name of ds.path_3str, into the data set. Returns 0 (also when there is nothing to build), -1
// when an alignment, names, activities or values are already loaded, -2 out of memory (nothing
// built).
int read_seq_from_3d(data_set& ds);

// Coordinates of the representative atom of residue pos_buf: filter 1 or 3 its first CA, filter
// 2 its first CB or, without one, its first CA. Returns 0 found, 1 not found or no structure.
// text_3str is accepted and not read.
int read_coord(const void* text_3str, int filter, double* X, double* Y, double* Z, int pos_buf);

// Residue numbers (1..max_nom) within radius of residue pos_buf by the rule of filter (1 CA,
// 2 CB, 3 any atom), at most len_neg of them, into neg_buf; their count into *num_neg.
// Returns 0. text_3str is accepted and not read.
int read_neg(const void* text_3str, int filter, double radius, int pos_buf, int* neg_buf,
             int len_neg, int* num_neg, int max_nom);

// One-letter code of the three-letter residue name namin (3 characters, case-sensitive; 'X' for
// any other name) into *namout. Returns 0.
int SEQ001(const char* namin, char* namout);
