// Graph plotting: the line graphs of the profiles (graf_profile) and the panels of curves and
// points of the regression and discriminant analyses (graf_), drawn on the graphics screen, with
// the key loop in which F2 prints the screen (the hard copy). The drawing routines are public so
// that the analyses can reuse them and the tests can look at each one.
//
// Layout is given in text cells of an 80 x 25 grid (lf, tp, rt, dn counted from 1) and turned
// into pixels with the cell size lx = (getmaxx()+1)/80, ly = (getmaxy()+1)/25.
#pragma once

#include "formats/graph_figures.h"

// A plot area in pixels with the value ranges it shows.
struct graf_frame {
    int left = 0, top = 0, right = 0, bottom = 0; // pixel rectangle
    int npixX = 1, npixY = 1;                     // right - left + 1, bottom - top + 1
    int lx = 8, ly = 14;                          // cell size in pixels
    double vminX = 0, vmaxX = 1, vminY = 0, vmaxY = 1;
};

// Sets the pixel rectangle and cell size of f from the cells coord = {lf, tp, rt, dn}; the
// ranges are left as they are. Returns 0.
int graf_area(graf_frame& f, const int* coord);
// The pixel column of value x and the pixel row of value y by the scaling rule
// left + trunc(npixX (x - vminX) / (vmaxX - vminX)), bottom - trunc(npixY (y - vminY) / ...).
// Values far outside the range (or not numbers) give a pixel far off the screen.
int graf_px(const graf_frame& f, double x);
int graf_py(const graf_frame& f, double y);

// Ascending selection sort of the n values of x in place; p[i] gets the index the element now
// at position i had before. Returns 0.
int sort_d(double* x, int n, int* p);
// Widen [vmin, vmax] to cover the n values of X (the caller seeds the range with a value).
int min_max1(double* vmin, double* vmax, const double* X, int n);
int min_max(double* vminX, double* vmaxX, double* vminY, double* vmaxY, const double* X,
            const double* Y, int n);
// Tick spacing along x of graf_profile for n points and a plot width rt - lf (in cells).
int graf_nrazx(int npoint, int width);

// Axes of graf_profile: x axis with ticks every nrazx (labels "%d"), y axis with 8 divisions
// (labels "%4.1f"). colors = {background, axes and texts, curves}. Returns 0.
int plotcoord1(const graf_frame& f, int nrazx, const int* colors);
// Joins the n points (x[i], y[i]) in order with lines in the colour. Returns 0.
int plotcurv_1(const graf_frame& f, const double* x, const double* y, int n, int color);
// Sorts the points by x (work: 2 n doubles, sorted x then the y values reordered alike) and
// joins them with plotcurv_1. Returns 0, or -2 (nothing drawn) when its index buffer fails.
int plotcurv_(const graf_frame& f, const double* x, const double* y, int n, int color,
              double* work);
// One graf_ panel: its title at (left, top - ly), the x axis with 5 divisions (labels "%4.1f"),
// then either (n_stat 50) a frame 5 pixels outside the area with a line at each group 1..ngroups,
// or the y axis with 5 divisions and the polyline of the points. Returns 0.
int plotgraf1(const graf_frame& f, const double* x, const double* y, int n, const char* title,
              int n_stat, int ngroups, const int* colors);
// Sorts copies of the points by x and draws them with plotgraf1. Returns 0; when the sort
// buffers cannot be taken the panel is drawn without its curve and -2 is returned.
int plotcurv(const graf_frame& f, const double* x, const double* y, int n, const char* title,
             int n_stat, int ngroups, const int* colors);
// A circle of radius 3 at the point; plotpoint draws one at each of n points. Return 0.
int plotpoint1(const graf_frame& f, double x, double y, int color);
int plotpoint(const graf_frame& f, const double* x, const double* y, int n, int color);
// A two-character label written with its first character at the point; plotsimb_2 places the
// labels of n points (3 bytes each in labels) on ranges of its own, those of the points. Return 0.
int plotsimb_2_1(const graf_frame& f, double x, double y, const char* label, int color);
int plotsimb_2(const graf_frame& f, const double* x, const double* y, int n, const char* labels,
               int color);

// Profile graph: ncol curves of npoint values each (mat_val, curve after curve) over the x values
// XX; head holds four lines of 80 characters (title, subtitle, y label, x label); coord the plot
// area {lf, tp, rt, dn}. Waits for keys: F2 prints, any other key leaves. Returns 0, or -2 when
// the work arrays cannot be taken (before the screen changes).
int graf_profile(const double* mat_val, const double* XX, int npoint, int ncol, const char* head,
                 const int* coord);
// The activity graph g (see graph_panels; flag 4 overwrites g.act with the diagonal). coord:
// the area of a single panel. Keys: F2 prints, F3 switches circles and labels, F4 writes the
// paper figures, any other key leaves. Returns 0 (also for a panel count outside 1..4: nothing
// drawn), or -2.
int graf_(const graph_panels& g, const int* coord);
