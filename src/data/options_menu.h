// The Options pull-down and its windows: display settings of the protein window, the calculation
// settings with the two function lists, the graph-window rectangle and the choice of the property
// scale shown on screen. Each line edits one field of the shared records; the only effect beyond
// the records is that a new "Hypotheses amount" re-sizes (and empties) the result store.
// Every window returns 0 after Esc, the key after Left, Right or another key that ends it, and a
// negative status on failure (-2 no memory, or the failure of the result store). Each window puts
// back the screen it found before it returns.
#pragma once

#include "data/records.h"

constexpr int HELP_TOPIC_OPTIONS = 905;
constexpr int HELP_TOPIC_CALCULATION = 906;
constexpr int HELP_TOPIC_FUNCTIONS_1D = 907;
constexpr int HELP_TOPIC_FUNCTIONS_3D = 908;
constexpr int HELP_TOPIC_PROPERTY_LIST = 911;
constexpr int HELP_TOPIC_GRAPH_WINDOW = 916;

// The Options pull-down (12 lines). nam_fun: the function names (NAM_FUN_SIZE bytes). color: the
// six menu colours. The caller recomputes the protein window geometry afterwards.
int men_option(redtxt1& v1, markbl& m, proper& ppt, seq_dat& sd, calc& clc, res_1& res,
               const uchar* nam_fun, const int* color);
// The calculation settings (13 lines).
int m_opt_calc(calc& clc, res_1& res, const uchar* nam_fun, const int* color);
// The graph window rectangle: Left, Top, Right, Down.
int m_opt_coord(calc& clc, res_1& res, const uchar* nam_fun, const int* color);
// The function lists: fragment functions 0..11 (11 cannot be chosen) and spatial-site functions
// 12..23, each switched on or off with Enter.
int m_opt_calc_f1(calc& clc, const uchar* nam_fun, const int* color);
int m_opt_calc_f3(calc& clc, const uchar* nam_fun, const int* color);

// "Analysis based on" moved on by one: 1D -> 3D -> 1D and 3D -> 1D, resetting the function
// switches to the basis (a value outside 1..3 stays and gets the 1D switches); function 11 is
// always cleared. Returns 0.
int opt_cycle_basis(calc& clc);
