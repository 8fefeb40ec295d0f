// The two Analysis-menu commands on the result store: "Save last result" (`m_anal_save_r`, the
// ranked list appended to a ".RES" report) and "View last result" (`m_anal_view`, the list window
// from which a stored hypothesis is applied to the marks and the factor list, or analysed again
// in detail through proc_anal_mod of the Analysis menu), with `put_fun_vect` and `put_old_fun`,
// which rebuild a factor list. Leans on the store (result_store.h), the report file, the motif
// marking and the CSV writers.
//
// A hypothesis found in merge mode (res_1.r_fragm 0: all factors on fragment 0, the windows the
// merged fragments) is applied with its codes unchanged and the "Fragments" setting set to merge;
// its detailed analysis runs in merge mode, so that it reproduces the stored hypothesis.
#pragma once

#include "analysis/result_store.h"
#include "data/data_set.h"

#include <cstdio>
#include <string>
#include <vector>

// Help topic of the list of stored hypotheses.
constexpr int HELP_TOPIC_RES_VIEW = 925;

// "Save last result": makes the directory of path_res current, lets the user pick a ".RES" file,
// appends the list of the stored hypotheses in the layout of res.n_stat and shows "O'K Boss !".
// Returns 0 when done or cancelled (also after a file that cannot be opened), -1 when the
// current directory cannot be read or made current, or the negative status of the file chooser.
int m_anal_save_r(data_set& ds);

// The report lines of the stored list, as "Save last result" appends them, written to f.
// Returns 0.
int m_anal_write_r(std::FILE* f, const res_1& res, const proper& ppt, const uchar* nam_fun,
                   const uchar* motifs);

// "View last result": the list window of the stored hypotheses. Esc returns 0; Left and Right
// return the key; Enter applies the highlighted hypothesis (marks, factor list; a motif is marked
// in the alignment with set_motif) and returns the action's status; F3 analyses it again in detail and shows the list again (marks, settings and
// factor list are put back afterwards); F1 shows help 925; any other key is returned. -2 when
// memory runs out, or the negative status of a detailed analysis.
int m_anal_view(data_set& ds);

// The list item of stored hypothesis k for the store's n_stat (70 characters). For 30 the motif
// text comes from motifs (blank without them).
std::string m_anal_item(const res_1& res, int k, const uchar* motifs = nullptr);

// The screen position (mposcrx) of a window starting at column c in a protein window of
// v1.r - v1.l + 1 columns over lines of v1.colf bytes.
int res_mposcrx(const redtxt1& v1, int c);

// Puts the windows of stored hypothesis k into the marks: every slot below nmcol switched off,
// slot i = window i (cmcolm on, columns, screen position), nmcol = r_numfr[k], curmcol = 1.
// Returns 0.
int res_set_marks(const redtxt1& v1, markbl& m, const res_1& res, int k);

// Replaces the factor list by the factors of stored hypothesis nkey: each code whose function is
// switched on and whose property is loaded (or 50) is re-packed with fragment number i (its own
// window) and appended; a merge-mode store keeps the codes as they are. Nothing changes when the
// marks hold fewer slots than the hypothesis has windows. Returns 0, or -2 when memory runs out.
int put_fun_vect(const markbl& m, const proper& ppt, const calc& clc, const res_1& res, int nkey,
                 std::vector<factor_code>& fun_vect, unsigned& num_fun_vect);

// Puts the saved factor list fun_vect_old (num_fun_v_old codes) back, in a list with room for
// (16 x nsprt + 8) x (active mark slots) codes; with no room at all nothing changes. Returns 0,
// or -2 when memory runs out.
int put_old_fun(const markbl& m, const proper& ppt, const calc& clc,
                std::vector<factor_code>& fun_vect, unsigned& num_fun_vect, uchar& flag_fun_vect,
                const std::vector<factor_code>& fun_vect_old, unsigned num_fun_v_old);
