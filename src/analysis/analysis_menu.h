// The "Analysis" pull-down of the menu bar and everything done there before a calculation
// starts: the factor editor (fragment, function and property levels) that builds the factor
// list, the "Structure-activity" and "Functional center" submenus with their checks of the data
// (factor list, 3D structure, groups for the discriminant analysis, the residue matrix of the
// word analyses), the choice between a search over all hypotheses (" Automatic") and a detailed
// report of each (" Hand"), and the start of the factor enumeration (factors/enumeration.h) with the
// code of the chosen analysis. proc_anal_mod runs one analysis in detail mode without any menu;
// the result list (result_store.h) uses it to analyse a stored hypothesis again.
//
// Calls across folders: the enumeration (factors), the result store and its commands
// (analysis/result_store.h), the file chooser and help viewer (ui/file_chooser.h), the matrix reader
// (data/matrix_files.h) and the structure flag (data/structure.h).
#pragma once

#include "data/data_set.h"

#include <string>
#include <vector>

// Help topics of the menus of this module.
constexpr int HELP_TOPIC_ANALYSIS = 910;
constexpr int HELP_TOPIC_STRUCT_ACT = 915;
constexpr int HELP_TOPIC_FUNC_CENTER = 243;
constexpr int HELP_TOPIC_FRAGMENTS = 930;
constexpr int HELP_TOPIC_FUNCTIONS = 935;
constexpr int HELP_TOPIC_PROPERTIES = 940;

// The Analysis pull-down. Prunes the factor list (redef_fun) on entry, then serves the menu until
// Esc (0), Left or Right (their codes) or another key that ends it (its code). A negative status
// of a command is returned at once (-1 a directory, -2 memory, or the calculation's own); -2 also
// when the menu's buffers cannot be taken.
int men_analysis(data_set& ds);

// Factor editor, fragment level: the list of mark slots (split mode) or, in merge mode, straight
// to the function level of fragment 0. Returns 0 after Esc or a refusal, the key after Left or
// Right (or another key that ends the list), -2 when a buffer cannot be taken, or a negative
// status of the level below.
int m_anal_f(data_set& ds);
// Function level for fragment curfr: the switched-on functions with "On " / "Off"; Enter toggles a
// property-free function's code or opens the property level. Returns as m_anal_f.
int m_anal_f_f(data_set& ds, int curfr);
// Property level for function curfun of fragment curfr: one item per loaded scale; Enter toggles
// the code (curfr, curfun, scale). Returns as m_anal_f.
int m_anal_f_f_p(const proper& ppt, const uchar* nam_fun, std::vector<factor_code>& fun_vect,
                 unsigned& num_fun_vect, int curfr, int curfun, const int* color);

// "Structure-activity" submenu (multiple regression, discriminant analysis, cross-group
// variation) and "Functional center" submenu (amino acid conservation). Each closes after one
// command. Return 0 after Esc, a refusal, or a calculation that ended normally or was
// interrupted; -1 when a directory cannot be made current or the question box cannot be opened;
// -2 when a buffer cannot be taken; otherwise the calculation's status or the key that closed
// the submenu.
int m_anal_mod(data_set& ds);
int m_anal_func(data_set& ds);

// Runs analysis flg_stat (1 regression, 50 discriminant, 2 cross-group variation, 3 conservation;
// any other code does nothing) in detail mode with the current marks, settings and factor list,
// with the checks of the submenus but without the question box and the wait box (codes 2 and 3
// ask for the ".MAT" file again). Never touches the result store. Returns 0 after a refusal or a
// completed or interrupted run, -1, -2, or the calculation's negative status.
int proc_anal_mod(data_set& ds, int flg_stat);


// The group check of the discriminant analysis over the first nstrf line groups of m.marklin.
// Returns 0 when the groups allow it, else writes the refusal text into msg and returns 1
// ("Number group < 2 ", "Number group >= number items", or "Number observations\n\r in group %d
// < number groups" naming the first group too small); -2 when the work array cannot be taken.
int anal_group_check(const markbl& m, int nstrf, std::string& msg);
