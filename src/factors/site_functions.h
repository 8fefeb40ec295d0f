// Spatial-site functions: the site column rule (a window plus the columns whose residues lie
// within the cutoff radius in the loaded structure), functions 12-17 over the site, and the
// coordinated-substitution coefficient and profiles of the 3D profiles.
// Alignment rows are ncol bytes each (row k at text_ali + k * ncol); residue number c of the
// structure is column c (1-based), and site columns are held 0-based.
#pragma once

#include "factors/factor_inputs.h"

// Site columns (0-based) of the current windows win into amino (room for ncol entries); returns
// their count, or -2 when memory runs out. merge = 0: the window markcl1[fr]..markcl2[fr]
// (1-based); merge != 0: the windows of ind_fr[0..numfr-1] in order, stopping before the first
// one that would bring the count above ncol. Then the neighbours of every window column
// (read_neg with clc.atom, clc.radius), each once, in the order found, while fewer than ncol.
int site_columns(int fr, int merge, const fragment_windows& win, int ncol, const calc& clc,
                 int* amino);

// Spatial-site factor fun (12..22) of property pr for all in.nstr proteins into out_value[k] and
// flg_gap[k], over the site of fragment fr or of the current windows win; in.clc.flag_fragm
// selects split (1) or merge (0) mode. 23 and above compute nothing.
// Returns 0, or -2 when memory runs out.
int calc_fact_site(int fun, int fr, int pr, const factor_inputs& in, const fragment_windows& win,
                   double* out_value, uchar* flg_gap);

// The geometry of a site of n members: the representative atom of member i at X[i], Y[i], Z[i]
// (flag_num[i] == 0; 1 where the member has no coordinates) and the site's centre (Rx, Ry, Rz).
struct site_geometry {
    const double* X;
    const double* Y;
    const double* Z;
    double Rx, Ry, Rz;
    const uchar* flag_num;
};

// Dipole of one protein's site piece str_ali (n members) on the site geometry geo: D = sum of
// v x (P_i - R) over the members with a residue and coordinates, value |D| / count. Gap flag as
// the fragment routines (a member without coordinates is skipped silently). Returns 0.
int calc_fun_dip(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap, const site_geometry& geo);

// Coordinated-substitution coefficient (Pearson correlation in per cent of the similarity values
// of all protein pairs of the current group at columns k1 and k2, 0-based, of the rows of in)
// into *out_value; per-protein flags (0 used, 1 used with a gap, 2 not used) into flg_gap.
// prop_rel: 21 x 21 similarity matrix. Returns 0.
int fun1_coord_3str(const factor_inputs& in, const double* prop_rel, double* out_value,
                    uchar* flg_gap, int k1, int k2);

// Profile of coordinated changes over the site of the current windows win (always merge form):
// vect_prof[column] is raised to the largest coefficient of the column with any other site
// column. out_value[0..in.nstr-1] is cleared. norm is accepted and not used. Returns 0 or -2.
int calc_fun_coord_3str(const factor_inputs& in, const fragment_windows& win,
                        const double* prop_rel, double* out_value, uchar* flg_gap,
                        double* vect_prof, int norm);

// As calc_fun_coord_3str, but vect_prof[column] is raised to the number of site partners whose
// coefficient with the column is at least prop_rel[441]. Returns 0 or -2.
int calc_fun_coord2_3str(const factor_inputs& in, const fragment_windows& win,
                         const double* prop_rel, double* out_value, uchar* flg_gap,
                         double* vect_prof, int norm);
