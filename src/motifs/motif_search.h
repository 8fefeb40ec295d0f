// The motif search over the first marked fragment of the current group: candidates taken from
// each protein are compared with the pieces of the later proteins, new motifs are counted in the
// whole group and kept in the result store ranked by frequency, then length. Leans on the
// records (data/records.h) and the interrupt poll of the searches (factors/search_step.h).
#pragma once

#include "data/data_set.h"
#include "data/records.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int N_STAT_MOTIFS = 30;   // the store holds motifs
constexpr int MOTIF_MAX_LENGTH = 40;
constexpr int MOTIF_TEXT_ROOM = 4000; // bytes of motifs blanked before a search
constexpr int MOTIF_WILDCARD = 20;    // residue code of a wildcard (and of any other letter)
constexpr int MOTIF_MATRIX_LIMIT = 441; // element of the matrix that holds the mismatch limit (%)

// Everything one search reads, prepared once: the ungapped fragment texts of the group's proteins
// coded 0..19 by residue and 20 for any other letter, and the matrix as agreement flags and
// integer parts of its elements (motif code a against sequence code b at 21 x a + b).
struct motif_search {
    std::vector<std::int8_t> codes; // the texts one after another
    std::vector<int> start;         // text of member i: codes[start[i] .. start[i + 1])
    std::vector<int> line;          // alignment line of member i
    std::int8_t agree[441] = {};    // 1 when the integer part of the element is not 0
    int ipart[441] = {};            // integer part of the element
    double limit = 0.0;             // largest mismatch share kept, in percent
    int members() const { return static_cast<int>(line.size()); }
};

// The residue code of a character: 0..19 for the letters of AMINO_ALPHABET in either case, 20 for
// anything else.
int motif_code(int ch);

// Fills s from the matrix prop_rel (442 doubles; element 441 is the mismatch limit) and the rows
// of the alignment (nstr rows of ncol bytes) whose group is m.curmlin, over the columns
// m.markcol1[0]..m.markcol2[0]. Returns 0, or -2 when memory runs out.
int motif_prepare(const double* prop_rel, const uchar* text_ali, int nstr, int ncol,
                  const markbl& m, motif_search& s);

// The whole search over the data set's alignment and current group with the matrix prop_rel
// (as motif_prepare takes it): lengths ds.clc.min_fr..max_fr clamped to 1..40 (and to the
// fragment's width), every piece of every member as a candidate against the later members, the
// motifs into ds.res and ds.motifs. Sets the slot width ds.res.r_numfact[0]. Returns 0 (also
// when num_fun_vect is 0 or the fragment is shorter than the shortest length), -2 no memory,
// -1000 interrupted (the motifs found so far stay).
int calc_motif_new(data_set& ds, const factor_code* fun_vect, unsigned num_fun_vect,
                   const double* prop_rel);

// One candidate (codes amino_pep[0..l_pep-1]) against the members from i_tr on: every piece that
// agrees at both ends and within the mismatch limit gives a motif, counted and stored unless the
// store holds an equal one. Polls the keyboard first. Returns 0 or -1000.
int check_trfrt(const motif_search& s, const std::int8_t* amino_pep, int l_pep, int i_tr,
                uchar* motifs, res_1& res, const calc& clc);

// Counts the members whose text holds the motif (codes, 20 a wildcard) and stores it with the
// key frequency x 40 + length. Polls the keyboard first. Returns 0 or -1000.
int calc_freq(const motif_search& s, const std::int8_t* amino_pep, int l_pep, uchar* motifs,
              res_1& res, const calc& clc);

// Ranked insertion of one motif (length st, key sign, frequency freq, the st characters of pept)
// into the store; equal keys stay ahead of the new one; a full store drops its last entry, or the
// new one when it beats nothing. Returns 0.
int put_res_mot(res_1& res, const calc& clc, int st, double sign, int freq, uchar* motifs,
                const char* pept);

// Copies the text of stored motif nkey into a_pep. Returns 1 with an empty text when nkey is not
// below res.r_numst, else 0.
int view_pep(int nkey, const res_1& res, const uchar* motifs, std::string& a_pep);
