// Figures for papers drawn with Cairo: a graph of curves and points, dark on white, with its
// whole title, axis titles, ticks at round values (1, 2 or 5 times a power of ten) with centred
// labels and point labels at their points, written as SVG, PDF or PNG. The screen graphs are
// drawn elsewhere; this module only writes files.
#pragma once

#include <string>
#include <vector>

// One set of points: joined by a line (sorted by x) and/or marked, each mark with an optional
// label (the whole protein number or name) centred on it.
struct figure_series {
    std::vector<double> x, y;
    bool line = false, marks = true;
    std::vector<std::string> labels; // empty: circles only
};

struct figure {
    std::string title, subtitle, x_title, y_title;
    std::vector<figure_series> series;
    bool square = false; // one range for both axes (fitted against measured)
};

// The round ticks covering [lo, hi]: a step of 1, 2 or 5 times a power of ten giving about
// `target` intervals; the first tick is at or below lo and the last at or above hi. A range of
// no width is widened to one step around its value.
std::vector<double> round_ticks(double lo, double hi, int target = 5);
// A tick's label with as many decimals as the step needs ("0.5", "10", never "-0").
std::string tick_label(double v, double step);

// Where a figure of width x height units draws: its plot rectangle and the axis ranges (the
// first and last ticks), so that a value maps to left + (x - x0) / (x1 - x0) x (right - left).
struct figure_layout {
    double left, top, right, bottom;
    double x0, x1, y0, y1;
    std::vector<double> xticks, yticks;
};
figure_layout layout_figure(const figure &fig, double width, double height);

enum class figure_format { svg, pdf, png };

// The format named by a file's extension (.svg, .pdf, .png, any case); false for another.
bool figure_format_of(const std::string &path, figure_format &format);

// Hands Cairo's and fontconfig's caches back at program exit (registered once); every writer of
// Cairo figures calls it before drawing.
void figure_release_at_exit();

// Writes the figure to path: SVG and PDF at width x height points, PNG at width x height
// pixels. Returns 0, or -1 when the file cannot be written or the size is not 16 to 20000.
int write_figure(const figure &fig, const std::string &path, figure_format format, int width,
                 int height);
