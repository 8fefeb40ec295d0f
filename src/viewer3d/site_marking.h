// Site marks of the 3D viewer: one byte per loaded atom saying whether it belongs to a centre
// residue (1), a neighbour residue (2) or neither (0), set from neighbourhoods, profile thresholds
// or plain marking; and the conversions between a site list and the alignment fragment marks.
// Leans on the loaded structure arrays (data/structure.h), which it only reads.
#pragma once

#include <vector>

#include "data/records.h"

// Marks residue n_aa as a centre (1) and, by the filter (1 CA, 2 CB, 3 any atom), every residue
// with an atom within radius of it as a neighbour (2). Marks already set stay; a centre is always
// set to 1. neig holds Len_3str entries. Returns 0.
int def_neig(unsigned char* neig, int filter, int n_aa, double radius);
// Clears all marks, then marks the atoms of residue c + 1 with 1 where prof[c] > max_pr, 2 where
// prof[c] < min_pr, 0 otherwise (c = 0 .. len_pr - 1). Returns 0.
int def_neig_prof(unsigned char* neig, const double* prof, int len_pr, double max_pr,
                  double min_pr);
// Sets the atoms of residue nomer_aa from the marking colour: 2 for cur_picture 1 (LOW), 0 for 2
// (MEAN, i.e. erase), 1 otherwise. Returns 0.
int def_neig_pict(unsigned char* neig, int nomer_aa, int cur_picture);

// The neighbourhood of a site residue (def_neig): filter 1 CA, 2 CB, 3 any atom; radius in A.
struct neighbourhood {
    int filter = 1;
    double radius = 0.0;
};
// A profile to mark (def_neig_prof): profile[0..len_pr) (none when null), residues above max_pr
// marked 1, below min_pr 2.
struct profile_marks {
    const double* profile = nullptr;
    int len_pr = 0;
    double max_pr = 0.0, min_pr = 0.0;
};

// The marks the viewer starts with in mode flag_pr (0 site: the neighbourhoods near of the
// residues sp_sait[0..len_sait); 1 profile: def_neig_prof of prof; 2 simple marking: none).
// Returns 0.
int neig_start(unsigned char* neig, int flag_pr, const int* sp_sait, int len_sait,
               const neighbourhood& near, const profile_marks& prof);
// The residue numbers of the marked CA atoms in file order, at most max_sait, into sp_sait.
// Returns their count.
int neig_collect(const unsigned char* neig, int* sp_sait, int max_sait);

// The site list the viewer starts from: every column of every switched-on, not reversed mark slot
// (slot by slot, ascending), at most ncol + 10 entries. Returns 0, or -2 when memory runs out.
int site_from_marks(const markbl& mb, int ncol, std::vector<int>& site);
// Turns a site list into fragment marks: the list is cut at its first residue above v1.colf,
// then taken in ascending order without repeats or numbers below 1; runs of consecutive residues
// join into fragments, at most 8 (the highest are dropped). An empty list leaves one switched-off
// slot. Sets markcol1/2, cmcolm, nmcol, curmcol and mposcrx. Returns 0, or -2 when memory runs
// out (marks unchanged).
int site_to_marks(const int* sp_sait, int len_sait, const redtxt1& v1, markbl& mb);
