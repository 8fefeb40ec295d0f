// The 3D structure viewer's entry point. Leans on the structure loader for the atoms.
#include "viewer3d/structure_viewer.h"

#include "data/structure.h"

int plot_3d(const std::string&, int* sp_sait, int* len_sait, int max_sait, int, double,
            const double*, int, double, double, int flag_pr) {
    (void)sp_sait;
    (void)max_sait;
    // Nothing is shown yet; the site list comes back empty outside site mode, unchanged in it.
    if (flag_pr != 0 && len_sait) *len_sait = 0;
    return 0;
}
