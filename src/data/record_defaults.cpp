// Defaults of the shared records and the protein window geometry rule. Leans on the records
// alone (data/records.h).
#include "data/record_defaults.h"

#include <algorithm>

namespace {

// Top row and left column of the sequence window: one row lower when the exposure or structure
// line is shown above it; the name and activity columns (and the two group-digit columns) to its
// left push it right.
void window_geometry(redtxt1 &v1, const seq_dat &sd) {
    v1.t = (v1.flag_exp == 1 || v1.flag_str == 1) ? 5 : 4;
    const bool names = sd.flag_nseq == 1;
    const bool acts = sd.flag_dat == 1;
    if (names && acts)
        v1.l = sd.lenws + sd.lenwd + 6;
    else if (names)
        v1.l = sd.lenws + 5;
    else if (acts)
        v1.l = sd.lenwd + 5;
    else
        v1.l = 4;
}

// The parts of the window reset shared by initdata1, initdata2 and initdata3 (not t, l, tp).
void reset_window(redtxt1 &v1) {
    v1.line = 0;
    v1.col = 0;
    v1.colf = 0;
    v1.nstrf = 0;
    v1.r = 79;
    v1.d = 23;
    v1.bar = 3;
    v1.cbk = 3;
    v1.color = 0x20;
    v1.color0 = 0x1E;
    v1.color1 = 0x170;
    v1.color2 = 0x3E;
    v1.poscrx = 1;
    v1.poscry = 1;
}

void seq_columns(seq_dat &sd) {
    sd.ls = 2;
    sd.rs = sd.flag_nseq == 1 ? sd.lenws + 2 : 2;
    if (sd.flag_nseq == 1) {
        sd.ld = sd.lenws + 3;
        sd.rd = sd.lenws + sd.lenwd + 3;
    } else {
        sd.ld = 2;
        sd.rd = sd.lenwd + 2;
    }
    sd.colors0 = 0x1E;
    sd.colors = 0x20;
    sd.colord = 0x1E;
}

} // namespace

int init_option(redtxt1 &v1, seq_dat &sd, proper &ppt, markbl &m, calc &clc) {
    v1.flag = 0;
    v1.flag_exp = 1;
    v1.flag_str = 1;
    sd.flag_nseq = 1;
    sd.flag_dat = 1;
    sd.lenws = 12;
    sd.lenwd = 6;
    sd.flag_sort_de = 1;
    ppt.vppt = 1;
    m.flag_mcol = 0;
    clc.amount = 25;
    clc.min_fr = 1;
    clc.max_fr = 5;
    for (int k = 0; k < N_FUNCTIONS; ++k)
        clc.flag_fun[k] = k <= 10 ? 1 : 0;
    clc.radius = 5.0;
    clc.atom = 1;
    clc.max_n_fact = 1;
    clc.min_n_fact = 1;
    clc.flag_struct = 1;
    clc.flag_gaps = 1;
    clc.flag_fragm = 1;
    clc.flag_sm = 0;
    clc.coord[0] = 8;
    clc.coord[1] = 5;
    clc.coord[2] = 74;
    clc.coord[3] = 17;
    return 0;
}

int initdata1(redtxt1 &v1, markbl &m) {
    std::fill(m.marklin.begin(), m.marklin.end(), 0);
    std::fill(m.marklin1.begin(), m.marklin1.end(), 0);
    m.curmlin = 1;
    m.nmcol = 1;
    m.curmcol = 1;
    for (int k = 0; k < MAX_FRAGMENTS; ++k) {
        m.markcol1[k] = 1;
        m.markcol2[k] = 1;
        m.cmcolm[k] = 0;
        m.mposcrx[k] = 1;
    }
    reset_window(v1);
    v1.l = 4;
    v1.t = 4;
    v1.tp = 28;
    return 0;
}

int initdata2(redtxt1 &v1, const seq_dat &sd) {
    reset_window(v1);
    window_geometry(v1, sd);
    v1.tp = 28;
    return 0;
}

int initdata3(redtxt1 &v1, markbl &m) {
    std::fill(m.marklin1.begin(), m.marklin1.end(), 0);
    m.curmlin = 1;
    reset_window(v1);
    v1.l = 4;
    v1.t = 4;
    return 0;
}

int rd_data2(redtxt1 &v1, const seq_dat &sd) {
    window_geometry(v1, sd);
    return 0;
}

int init_seq_dat(seq_dat &sd) {
    seq_columns(sd);
    sd.cols = 0;
    sd.colf = 0;
    sd.flag_curs = 0;
    sd.flag_dat_c = 0;
    return 0;
}

int rd_seq_dat(seq_dat &sd) {
    seq_columns(sd);
    return 0;
}
