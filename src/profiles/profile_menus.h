// The profile menus of the Analysis menu: the choice between physico-chemical and alphabetical
// profiles and the two submenus that check what a profile needs (the factor list, the marked
// fragment, a loaded structure, a 21 x 21 similarity matrix, a correlation cutoff), compute and
// draw it (profiles/profile_computation.h) and save it (profiles/profile_report.h). Leans on the
// menu widgets, message boxes, field input and file chooser of the text-mode kit.
#pragma once

#include "data/data_set.h"

#include <string>
#include <vector>

constexpr int HELP_TOPIC_PROFILES = 920;

// The profile kind menu ("Phys - chem profiles ", "Alphabetical analysis"). Returns 0 after Esc
// or after a submenu refused its preconditions, the key code of Left, Right or another key that
// ended the menu, -1 when the program directory cannot be made current, -2 when memory runs
// out, or another negative status of a called part. The submenus take the same arguments and
// return alike.
int m_anal_prof(data_set& ds);
// Average, minimum, maximum and dispersion profiles of the first factor of the list.
int m_prof_phys(data_set& ds);
// Word, class and coordinated-substitution profiles over the marked fragments, merged for the
// time of the computation (clc.flag_fragm is put back on every way out).
int m_prof_alphab(data_set& ds);
