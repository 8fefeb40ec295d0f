// The 3D structure viewer: the loaded structure as a rotatable stereo pair with spatial sites,
// profile marks or plain marks on its residues. Leans on the structure loader (data/structure.h)
// and the graphics screen of the platform layer.
#pragma once

#include <string>

// Shows the loaded structure and runs the viewer's key loop until F10. flag_pr is the mode: 0 site
// (starts from the neighbourhoods of the sp_sait[0..*len_sait) residues and returns the finished
// site there, at most max_sait entries), 1 profile (profile[0..len_pr) marked above max_pr and
// below min_pr), 2 simple marking. filter (1 CA, 2 CB, 3 all atoms) and radius (A) define the
// neighbourhoods. path_3str is not read. Returns 0 (also without a structure or without CA atoms),
// or -2 when memory runs out (then *len_sait = 0).
int plot_3d(const std::string& path_3str, int* sp_sait, int* len_sait, int max_sait, int filter,
            double radius, const double* profile, int len_pr, double max_pr, double min_pr,
            int flag_pr);
