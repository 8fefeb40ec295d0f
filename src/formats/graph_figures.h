// The paper figures of the screen graphs: what the graph routines hand over (their arrays and
// header lines) turned into figures and written as SVG, PDF and PNG files in the current
// directory, named graph-N.svg, graph-N.pdf and graph-N.png with the first free N.
#pragma once

#include <string>
#include <vector>

#include "formats/paper_figure.h"

// The figure of a profile graph: ncol curves of npoint values over XX; head holds four lines of
// 80 characters (title, subtitle, y title, x title).
figure profile_figure(const double *mat_val, const double *XX, int npoint, int ncol, const char *head);
// The panels of an activity graph: ncol panels (1..4) of npoint values per array, panel after
// panel: new_act (y of the curve), mat_val (x), act (y of the points); head one 80-character
// title per panel (may be null). flag: 1 the fitted line, 2 the measured points, 3 both, 4 the
// measured against the fitted activity on one range with its diagonal (drawn into act);
// n_stat 50 puts the groups on the y axis.
struct graph_panels {
    const double* new_act = nullptr;
    const double* mat_val = nullptr;
    double* act = nullptr;
    int npoint = 0;
    int ncol = 0;
    const char* head = nullptr;
    int flag = 1;
    int n_stat = 0;
};

// The figure of panel p of the activity graph g (g.npoint at least 0). Points carry their
// protein number when labels is set, else circles.
figure panel_figure(const graph_panels& g, int p, bool labels);

// The PNG size from TESSARIN_FIGURE_SIZE ("WIDTHxHEIGHT" in pixels), 1600 x 1200 when it is
// not set or not of that form.
void figure_png_size(int &width, int &height);

// Writes fig as SVG and PDF (480 x 360 points) and PNG (figure_png_size) under the first free
// name graph-N in the current directory. Returns 0, or -1 when a file cannot be written (the
// files of that figure are then removed). name gets the base name used.
int write_graph_figure(const figure &fig, std::string &name);
