// Fragment functions: one number from a short piece of an aligned sequence under one property
// scale (mean, periodic moment, minimum, maximum, amplitude, sum), with a one-byte gap flag.
// They are the value routines of catalogue functions 0-9 and, on the residues of a spatial
// site, of 12-16. Kernel layer: no I/O, no allocation; called once per protein in the search.
//
// Gap flag: 0 at entry; a '-' sets 1 and a letter outside the alphabet sets 2 (each event
// overwrites the flag, so the later one wins); 2 at the end when no residue contributed.
// Gaps and foreign letters contribute nothing (and do not advance a moment's phase).
#pragma once

#include "data/records.h"

#include <array>

// Residue index of a character: 0..19 in "ACDEFGHIKLMNPQRSTVWY", lower case as upper case,
// -1 for anything else (the gap '-' included).
inline constexpr std::array<signed char, 256> AMINO_INDEX = [] {
    std::array<signed char, 256> t{};
    for (auto& e : t)
        e = -1;
    for (int i = 0; i < 20; ++i) {
        unsigned char c = static_cast<unsigned char>(AMINO_ALPHABET[i]);
        t[c] = static_cast<signed char>(i);
        t[c + 32] = static_cast<signed char>(i); // a character above 'Z' is lowered by 32
    }
    return t;
}();
inline int amino_index(unsigned char c) {
    return AMINO_INDEX[c];
}

// The periods (residues per turn) of moment functions 1-5, and the constant the phase step is
// formed from (step = MOMENT_TWO_PI / period; deliberately not 2 pi to full precision).
inline constexpr double MOMENT_PERIOD[5] = {3.6, 4.3, 2.0, 2.3, 3.0};
inline constexpr double MOMENT_TWO_PI = 6.283184;

// Each routine reads str_ali[0..n-1] (no terminator), property row nppt of ppt, and writes the
// value and the gap flag; it returns 0. A property row that ppt does not hold gives value 0 and
// flag 2, as a piece with no usable residue does.

// Arithmetic mean of the contributing residues' values.
int calc_fun_aver(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                  uchar* fl_gap);
// Periodic moment |sum v_k e^(i k step)| / k for a period of `angle` residues; the first
// contributing residue has phase 0.
int calc_fun_mom(const uchar* str_ali, int n, double angle, int nppt, const proper& ppt,
                 double* value, uchar* fl_gap);
// Smallest / largest contributing value (ties keep the result of a last-value-then-strictly-
// better scan, which only matters for -0 against +0).
int calc_fun_min(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap);
int calc_fun_max(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap);
// Amplitude: calc_fun_max minus calc_fun_min on the same piece and flag byte; 0 when nothing
// contributed.
int calc_fun_ampl(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                  uchar* fl_gap);
// Sum of the contributing values.
int calc_fun_sum(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap);

// The same n columns of nstr rows: the piece of row k is rows + k * stride .. + n - 1.
struct row_pieces {
    const uchar* rows;
    int nstr;
    int stride;
    int n;
};

// Fragment function fun (0-9; others do nothing) of property row nppt over the pieces pc.
// Values and flags as the routines above give them, into out_value[k] and flg_gap[k] for
// k < pc.nstr. Returns 0. The evaluator's per-factor loop.
int calc_fun_rows(int fun, const row_pieces& pc, int nppt, const proper& ppt, double* out_value,
                  uchar* flg_gap);
