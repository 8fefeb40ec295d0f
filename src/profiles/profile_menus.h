// The profile menus of the Analysis menu: the choice between physico-chemical and alphabetical
// profiles and the two submenus that check what a profile needs (the factor list, the marked
// fragment, a loaded structure, a 21 x 21 similarity matrix, a correlation cutoff), compute and
// draw it (profiles/profile_computation.h) and save it (profiles/profile_report.h). Leans on the
// menu widgets, message boxes, field input and file chooser of the text-mode kit.
#pragma once

#include "data/records.h"

#include <string>
#include <vector>

constexpr int HELP_TOPIC_PROFILES = 920;

// The profile kind menu ("Phys - chem profiles ", "Alphabetical analysis"). Returns 0 after Esc
// or after a submenu refused its preconditions, the key code of Left, Right or another key that
// ended the menu, -1 when the program directory cannot be made current, -2 when memory runs
// out, or another negative status of a called part. The submenus take the same arguments and
// return alike.
int m_anal_prof(markbl& m, const proper& ppt, calc& clc, const redtxt1& v1, const seq_dat& sd,
                const double* action, const uchar* text_ali, const uchar* nam_fun,
                const uchar* text_nams, const uchar* text_3str, uchar flag_3str,
                const std::vector<factor_code>& fun_vect, unsigned num_fun_vect,
                uchar flag_fun_vect, const int* fun_no_p, const int* color, const int* color_sn,
                std::string& path_res, const std::string& path_prog, const std::string& path_3str);
// Average, minimum, maximum and dispersion profiles of the first factor of the list.
int m_prof_phys(markbl& m, const proper& ppt, calc& clc, const redtxt1& v1, const seq_dat& sd,
                const double* action, const uchar* text_ali, const uchar* nam_fun,
                const uchar* text_nams, const uchar* text_3str, uchar flag_3str,
                const std::vector<factor_code>& fun_vect, unsigned num_fun_vect,
                uchar flag_fun_vect, const int* fun_no_p, const int* color, const int* color_sn,
                std::string& path_res, const std::string& path_prog, const std::string& path_3str);
// Word, class and coordinated-substitution profiles over the marked fragments, merged for the
// time of the computation (clc.flag_fragm is put back on every way out).
int m_prof_alphab(markbl& m, const proper& ppt, calc& clc, const redtxt1& v1, const seq_dat& sd,
                  const double* action, const uchar* text_ali, const uchar* nam_fun,
                  const uchar* text_nams, const uchar* text_3str, uchar flag_3str,
                  const std::vector<factor_code>& fun_vect, unsigned num_fun_vect,
                  uchar flag_fun_vect, const int* fun_no_p, const int* color, const int* color_sn,
                  std::string& path_res, const std::string& path_prog,
                  const std::string& path_3str);
