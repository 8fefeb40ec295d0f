// The 3D structure viewer: the loaded structure as a rotatable stereo pair with spatial sites,
// profile marks or plain marks on its residues, and the "View 3D-st" menu that starts it from the
// marked fragments. Leans on the structure loader (data/structure.h), the graphics screen and the
// hard copy.
#pragma once

#include <string>

#include "data/records.h"
#include "viewer3d/site_marking.h"

// Help topic of the viewer.
constexpr int HELP_TOPIC_VIEWER = 970;

// Shows the loaded structure and runs the viewer's key loop until F10. flag_pr is the mode: 0 site
// (starts from the neighbourhoods near of the sp_sait[0..*len_sait) residues and returns the
// finished site there, at most max_sait entries), 1 profile (prof marked), 2 simple marking.
// near also defines the neighbourhoods marked in the viewer. path_3str (its file name) is the
// title of the figures F7 writes. Returns 0 (also without a structure or without CA atoms), or
// -2 when memory runs out (then *len_sait = 0).
int plot_3d(const std::string& path_3str, int* sp_sait, int* len_sait, int max_sait,
            const neighbourhood& near, const profile_marks& prof, int flag_pr);

// "View 3D-st": asks " Spatial Site" or " Simple Marking" and runs the viewer. A spatial site
// starts from the switched-on fragment marks and is put back into them (runs of residues become
// fragments, at most 8). color: the menu colours. Returns 0, or -2 when memory runs out.
int view_3str(const std::string& filename, markbl& mb, const calc& clc, const redtxt1& v1,
              const int* color);
