// The records every subsystem shares: the protein window state, the name and activity columns,
// the marks, the calculation settings, the loaded property scales and the result store. The main
// loop owns one of each and passes them down by reference; nothing here does any I/O.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Lines the group arrays of markbl hold at least (a PC's whole data set); they grow with the data,
// so any number of proteins can be loaded.
constexpr int MAX_PROTEINS = 400;
constexpr int MAX_FRAGMENTS = 8;
constexpr int MAX_GROUPS = 8;
constexpr int N_FUNCTIONS = 24;      // the function catalogue
constexpr int NAM_FUN_RECORD = 37;   // bytes per function name record
constexpr int NAM_FUN_SIZE = 26 * NAM_FUN_RECORD;
constexpr int SCALE_NAME_SIZE = 80;  // bytes per property scale name record
constexpr int MOTIFS_SIZE = 4100;
constexpr int NUM_MOTIF_SIZE = 401;
constexpr int BUFSCR_SIZE = 4001;    // one text screen of character and attribute, plus one byte

// The twenty residues; a residue's index is its position here.
inline constexpr char AMINO_ALPHABET[] = "ACDEFGHIKLMNPQRSTVWY";

using uchar = unsigned char;
using factor_code = std::uint32_t; // fr x 1224 + fun x 51 + pr

// Protein window state (the names editor and property window use it for their list geometry).
struct redtxt1 {
    int line = 0;     // first alignment line shown, 0-based
    int col = 0;      // first alignment column shown, 0-based
    unsigned size = 0; // nstrf x colf
    int nstrf = 0;    // loaded proteins
    int colf = 0;     // bytes per alignment line including the line end
    int tp = 28;
    int poscrx = 1, poscry = 1; // cursor inside the sequence window, 1-based
    int k = 0;
    int l = 4, t = 4, r = 79, d = 23; // sequence window rectangle
    int bar = 3, cbk = 3;
    int color0 = 0x1E, color = 0x20, color2 = 0x3E, color1 = 0x170;
    uchar flag = 0;     // 1 show every residue; 0 comparison display
    uchar flag_exp = 1; // show the exposure line
    uchar flag_str = 1; // show the secondary-structure line
};

// Name and activity columns of the protein window.
struct seq_dat {
    int ls = 2, rs = 14;
    int colors0 = 0x1E, colors = 0x20;
    int cols = 0;
    int colf = 0;      // bytes per name record
    unsigned size = 0; // bytes of text_nams
    uchar flag_nseq = 1;
    uchar flag_curs = 0;
    int lenws = 12, lenwd = 6;
    int rd = 21, ld = 15;
    int colord = 0x1E;
    uchar flag_dat = 1;
    uchar flag_dat_c = 0;
    uchar flag_sort_de = 1;
};

// Fragment marks and protein groups.
struct markbl {
    int markcol1[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1}; // first column, 1-based
    int markcol2[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1}; // last column, 1-based
    int nmcol = 1;
    int curmcol = 1;
    int mposcrx[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1};
    int cmcolm[MAX_FRAGMENTS] = {};
    uchar flag_mcol = 0;
    // Group of loaded line i, 0 none; at least MAX_PROTEINS entries, more for larger sets.
    std::vector<int> marklin = std::vector<int>(MAX_PROTEINS, 0);
    // Group of the j-th protein of the sequence file, 0 not loaded; sized as marklin.
    std::vector<int> marklin1 = std::vector<int>(MAX_PROTEINS, 0);
    int curmlin = 1;
    friend bool operator==(const markbl&, const markbl&) = default;
};

// The group of loaded line p; 0 for a line the array does not reach.
inline int line_group(const markbl& m, int p) {
    return p >= 0 && static_cast<std::size_t>(p) < m.marklin.size() ? m.marklin[p] : 0;
}
// Grows marklin and marklin1 (new entries 0) to hold at least lines entries. Returns 0, or -2
// when memory runs out (both unchanged).
int size_groups(markbl& m, int lines);

// Calculation settings.
struct calc {
    int amount = 25;
    int min_fr = 1;
    int max_fr = 5;
    uchar flag_gaps = 1;
    uchar flag_fragm = 1;
    int max_n_fact = 1;
    int min_n_fact = 1;
    uchar flag_fun[N_FUNCTIONS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    uchar flag_struct = 1;
    double radius = 5.0;
    uchar atom = 1;
    uchar flag_sm = 0;
    int coord[4] = {8, 5, 74, 17};
};

// Loaded property scales.
struct proper {
    std::vector<char> nprt;   // SCALE_NAME_SIZE bytes per scale
    std::vector<double> vprt; // 20 values per scale: vprt[p * 20 + a]
    int nsprt = 0;            // scales loaded; 0 when none
    int vppt = 1;             // 1-based scale shown on screen
};

// Result store of the best hypotheses.
struct res_1 {
    uchar r_flag = 0;
    std::vector<double> st;         // amount statistics
    std::vector<double> sign;       // amount significance values
    int r_numst = 0;
    std::vector<int> r_fr1;         // 8 x amount first fragment columns
    std::vector<int> r_fr2;         // 8 x amount last fragment columns
    std::vector<int> r_numfr;       // amount
    std::vector<factor_code> r_fact; // 8 x amount
    std::vector<int> r_numfact;     // amount
    int n_stat = 0;
    std::string fn_matrix;
    // Upper tail 1 - sign of each stored regression hypothesis, computed directly (amount values;
    // put_res1 sizes it to the store). It ranks hypotheses whose significances are all 1 in
    // double precision.
    std::vector<double> r_tail;
    // Proteins of each stored regression fit (amount values; 0 where the fit's count is not
    // known), from which the R squared of its F follows.
    std::vector<int> r_nfit;
    uchar r_fragm = 1; // clc.flag_fragm of the search that filled the store (0 merge, 1 split)
};

// Clears the first 24 x 37 bytes of nam_fun, writes the 24 function names and fills fun_no_p
// (8 entries). Returns 0.
int def_nam_fun(uchar* nam_fun, int* fun_no_p);
// (Re)allocates the result store for clc.amount results. Returns 0, or -1 when an array cannot be
// allocated (the store is then unallocated, r_flag 0).
int alloc_res1(res_1& res, const calc& clc);
