// Figures from the screen graphs' arrays, and the files they go to. Leans on the Cairo figure
// writer.
#include "formats/graph_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "formats/import_text.h"

namespace {

// Copies the graph routines' flat arrays and fixed-width header lines into figures, and writes a
// finished figure in three formats under one base name. profile_figure and panel_figure build
// without touching the disk, both taking their titles through head_line. write_graph_figure picks
// a free number, asks figure_png_size for the pixel size and, if one write fails, removes all
// three files.
constexpr int title_len = 80;

std::string head_line(const char *head, int k) {
    if (head == nullptr) return {};
    const char *src = head + k * title_len;
    std::string s;
    for (int i = 0; i < title_len && src[i] != 0 && src[i] != '\n'; ++i) s += src[i];
    return std::string(trim_blanks(s));
}

bool exists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

figure profile_figure(const double *mat_val, const double *XX, int npoint, int ncol, const char *head) {
    figure f;
    f.title = head_line(head, 0);
    f.subtitle = head_line(head, 1);
    f.y_title = head_line(head, 2);
    f.x_title = head_line(head, 3);
    for (int c = 0; c < ncol; ++c) {
        figure_series s;
        s.line = true;
        s.marks = false;
        s.x.assign(XX, XX + npoint);
        // Curves lie one after another: with 100 points, curve 1 takes values 100 to 199.
        s.y.assign(mat_val + std::size_t(c) * std::size_t(npoint),
                   mat_val + std::size_t(c + 1) * std::size_t(npoint));
        f.series.push_back(std::move(s));
    }
    return f;
}

// act is read whatever the flag, so it must hold the panel's points even when only the curve is
// drawn. With flag 4 it is new_act that holds the measured values.
figure panel_figure(const graph_panels& g, int p, bool labels) {
    figure f;
    const std::size_t at = std::size_t(p) * std::size_t(g.npoint);
    const std::vector<double> x(g.mat_val + at, g.mat_val + at + g.npoint);
    const std::vector<double> fitted(g.new_act + at, g.new_act + at + g.npoint);
    const std::vector<double> measured(g.act + at, g.act + at + g.npoint);
    std::vector<std::string> numbers;
    if (labels)
        for (int i = 0; i < g.npoint; ++i)
            numbers.push_back(std::to_string(i + 1));
    f.title = head_line(g.head, p);
    if (g.flag == 4) {
        // Measured activity (new_act) against the fitted values (mat_val), on one range.
        f.x_title = "fitted activity";
        f.y_title = "measured activity";
        f.square = true;
        figure_series pts{x, fitted, false, true, numbers};
        // The reversed start values leave lo above hi when there are no points, and then no
        // diagonal is drawn.
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (int i = 0; i < g.npoint; ++i) {
            lo = std::min({lo, x[std::size_t(i)], fitted[std::size_t(i)]});
            hi = std::max({hi, x[std::size_t(i)], fitted[std::size_t(i)]});
        }
        f.series.push_back(pts);
        if (lo <= hi) f.series.push_back(figure_series{{lo, hi}, {lo, hi}, true, false, {}});
        return f;
    }
    f.x_title = f.title;
    f.y_title = g.n_stat == 50 ? "group" : "measured activity";
    if (g.flag == 1 || g.flag == 3) f.series.push_back(figure_series{x, fitted, true, false, {}});
    if (g.flag == 2 || g.flag == 3)
        f.series.push_back(figure_series{x, measured, false, true, numbers});
    return f;
}

void figure_png_size(int &width, int &height) {
    width = 1600;
    height = 1200;
    const char *env = std::getenv("TESSARIN_FIGURE_SIZE");
    if (env == nullptr) return;
    int w = 0, h = 0;
    char end = 0;
    // The %c catches trailing text: 800x600 converts two items, 800x600px three, and so keeps the
    // default.
    if (std::sscanf(env, "%dx%d%c", &w, &h, &end) == 2 && w >= 16 && h >= 16 && w <= 20000 &&
        h <= 20000) {
        width = w;
        height = h;
    }
}

int write_graph_figure(const figure &fig, std::string &name) {
    int n = 1;
    // One taken extension is enough to pass over a number, so the three files can share a base
    // name.
    while (n < 100000 && (exists("graph-" + std::to_string(n) + ".svg") ||
                          exists("graph-" + std::to_string(n) + ".pdf") ||
                          exists("graph-" + std::to_string(n) + ".png")))
        ++n;
    name = "graph-" + std::to_string(n);
    int w, h;
    figure_png_size(w, h);
    const bool ok = write_figure(fig, name + ".svg", figure_format::svg, 480, 360) == 0 &&
                    write_figure(fig, name + ".pdf", figure_format::pdf, 480, 360) == 0 &&
                    write_figure(fig, name + ".png", figure_format::png, w, h) == 0;
    if (!ok) {
        for (const char *ext : {".svg", ".pdf", ".png"}) std::remove((name + ext).c_str());
        return -1;
    }
    return 0;
}
