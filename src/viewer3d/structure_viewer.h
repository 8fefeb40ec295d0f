// The 3D structure viewer: the loaded structure as a rotatable stereo pair with spatial sites,
// profile marks or plain marks on its residues, and the "View 3D-st" menu that starts it from the
// marked fragments. Leans on the structure loader (data/structure.h), the graphics screen and the
// hard copy.
#pragma once

#include <string>

#include "data/records.h"

// Help topic of the viewer.
constexpr int HELP_TOPIC_VIEWER = 970;

// Shows the loaded structure and runs the viewer's key loop until F10. flag_pr is the mode: 0 site
// (starts from the neighbourhoods of the sp_sait[0..*len_sait) residues and returns the finished
// site there, at most max_sait entries), 1 profile (profile[0..len_pr) marked above max_pr and
// below min_pr), 2 simple marking. filter (1 CA, 2 CB, 3 all atoms) and radius (A) define the
// neighbourhoods. path_3str (its file name) is the title of the figures F7 writes. Returns 0 (also without a structure or without CA atoms),
// or -2 when memory runs out (then *len_sait = 0).
int plot_3d(const std::string& path_3str, int* sp_sait, int* len_sait, int max_sait, int filter,
            double radius, const double* profile, int len_pr, double max_pr, double min_pr,
            int flag_pr);

// "View 3D-st": asks " Spatial Site" or " Simple Marking" and runs the viewer. A spatial site
// starts from the switched-on fragment marks and is put back into them (runs of residues become
// fragments, at most 8). color: the menu colours. Returns 0, or -2 when memory runs out.
int view_3str(const std::string& filename, markbl& mb, const calc& clc, const redtxt1& v1,
              const int* color);
