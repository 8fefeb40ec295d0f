// Defaults of the shared records and the protein window geometry. Called by the main loop at
// start-up and after the Options menu, and by the screens that reset the protein window.
#pragma once

#include "data/records.h"

// Sets the display and calculation defaults of v1, sd, ppt, m and clc. Returns 0.
int init_option(redtxt1 &v1, seq_dat &sd, proper &ppt, markbl &m, calc &clc);
// Clears every mark and group and resets the protein window to its start state. Returns 0.
int initdata1(redtxt1 &v1, markbl &m);
// Resets the protein window for a newly loaded protein set; the window's top row and left column
// follow the geometry rule. Marks are not touched. Returns 0.
int initdata2(redtxt1 &v1, const seq_dat &sd);
// Like initdata1, but of the marks clears only marklin1 (fragments, marklin and v1.tp stay).
// Returns 0.
int initdata3(redtxt1 &v1, markbl &m);
// Recomputes only v1.t and v1.l by the geometry rule (after the Options menu). Returns 0.
int rd_data2(redtxt1 &v1, const seq_dat &sd);
// Sets the derived columns and attributes of the name and activity columns, and clears the
// scroll, record width and cursor flags. Returns 0.
int init_seq_dat(seq_dat &sd);
// Recomputes ls, rs, ld, rd and the three attributes only (after the Options menu). Returns 0.
int rd_seq_dat(seq_dat &sd);
