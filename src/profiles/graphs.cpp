// Graph plotting on the graphics screen: profile graphs (graf_profile) and the panels of the
// regression and discriminant analyses (graf_). Each call enters graphics mode, draws, runs its
// key loop (F2 hands the screen to the hard copy) and leaves graphics mode again.
//
// Ranges of no width would divide by zero in the scaling rule, so they are widened before
// drawing: a flat y range (and in graf_ a flat x range too) by 10 % of the value, or by 0.1
// around 0; the flat x range of graf_profile (a single column) by 1 on either side, since its x
// values are column numbers labelled as integers.
#include "profiles/graphs.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "formats/graph_figures.h"
#include "hardcopy/hard_copy.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

// Key codes as the PC BIOS reports them for extended keys: the scan code in the high byte and 0 in
// the low byte, so they cannot be mistaken for a typed character.
constexpr int key_f2 = 0x3C00;
constexpr int key_f3 = 0x3D00;
constexpr int key_f4 = 0x3E00; // writes the graph as paper figures (SVG, PDF, PNG)
constexpr int graph_colors[3] = {0, 15, 15};
constexpr int keybar_color = 63;
constexpr int title_len = 80;

// trunc() into a pixel coordinate that stays far off the screen for wild values, so that no
// conversion overflows and NaN lands nowhere.
int trunc_pix(double v) {
    // The test is negated on purpose: every comparison with NaN is false, so NaN takes this branch
    // together with the very low values and ends at -1000000. The limits also leave room for
    // graf_px and graf_py to add or subtract a screen position without overflow.
    if (!(v > -1e6)) return -1000000;
    if (v > 1e6) return 1000000;
    return static_cast<int>(v);
}

// trunc() of a value into an int for the tick arithmetic.
int trunc_int(double v) {
    // NaN fails the comparison and takes this branch, ending at -1000000000. The bound of 1e9 on
    // either side keeps the cast within a 32-bit int.
    if (!(v > -1e9)) return v > 0 ? 1000000000 : -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}

// Widens a range of no width: by 10 % of the value, or by 0.1 around 0.
void widen_flat(double& vmin, double& vmax) {
    // A range that already has a width, or has NaN at an end, is left as it is. The value is saved
    // in v first so that both ends move by the same amount: 20..20 becomes 18..22, and -20..-20
    // becomes -22..-18.
    if (vmin != vmax) return;
    double v = vmin;
    if (v > 0) {
        vmax += 0.1 * v;
        vmin -= 0.1 * v;
    } else if (v < 0) {
        vmax -= 0.1 * v;
        vmin += 0.1 * v;
    } else {
        vmax = 0.1;
        vmin = -0.1;
    }
}

// A cell (c, r) of the 80 x 25 grid as a pixel position.
int cell_x(int c) {
    // Multiplying before dividing keeps the rounding below one pixel for the whole width. Cells
    // count from 0 here, while the coord arrays count from 1, so cell_x(5) is pixel 40 on a screen
    // 640 wide.
    return c * (getmaxx() + 1) / 80;
}
int cell_y(int r) {
    return r * (getmaxy() + 1) / 25;
}

// One 80-character line of a header buffer as a terminated text.
void header_line(const char* head, int k, char out[title_len + 1]) {
    // The source line need not be terminated: copying stops at a NUL or after 80 characters, and
    // out has one more byte for the terminator. A null head gives an empty text.
    out[0] = 0;
    if (!head) return;
    const char* src = head + k * title_len;
    int n = 0;
    while (n < title_len && src[n])
        ++n;
    std::memcpy(out, src, std::size_t(n));
    out[n] = 0;
}

void label(int x, int y, const char* fmt, double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, fmt, v);
    outtextxy(x, y, buf);
}

// Each piece carries leading blanks that move it to its place in the line, so the pieces share one
// start position. Row 24 is the last of the 25 rows. The colour stays set afterwards.
void keybar(bool with_f3) {
    setcolor(keybar_color);
    int x = cell_x(5), y = cell_y(24);
    // Drawn over each other: text is transparent, so the pieces read as one line.
    outtextxy(x, y, "ESC");
    outtextxy(x, y, "   -EXIT");
    outtextxy(x, y, "            F2");
    outtextxy(x, y, "              -PRINT");
    if (with_f3) outtextxy(x, y, "                       F3-CHANGE");
}

// The range of n values seeded with the first; [0, 0] when there are none.
void range_of(const double* v, int n, double& lo, double& hi) {
    // The seed has to be one of the values, because min_max1 only widens: starting from 0 would
    // pull 0 into a range such as 50..60.
    lo = hi = n > 0 ? v[0] : 0.0;
    min_max1(&lo, &hi, v, n);
}

} // namespace

// Graphics mode must be on, since the cell size comes from the screen size. On 640 x 350 the cell
// is 8 x 14, and coord {6, 5, 36, 15} gives left 40, top 56, right 280, bottom 196, npixX 241 and
// npixY 141.
int graf_area(graf_frame& f, const int* coord) {
    f.lx = (getmaxx() + 1) / 80;
    f.ly = (getmaxy() + 1) / 25;
    f.left = (coord[0] - 1) * f.lx;
    f.top = (coord[1] - 1) * f.ly;
    f.right = (coord[2] - 1) * f.lx;
    f.bottom = (coord[3] - 1) * f.ly;
    f.npixX = f.right - f.left + 1;
    f.npixY = f.bottom - f.top + 1;
    return 0;
}

// The range must have a width, which the callers ensure with widen_flat. The scale uses npixX, not
// npixX - 1, so vmaxX itself lands at right + 1: with left 40 and npixX 241 it is pixel 281.
int graf_px(const graf_frame& f, double x) {
    return f.left + trunc_pix(f.npixX * (x - f.vminX) / (f.vmaxX - f.vminX));
}

// Pixel rows grow downwards, so the scaled height is subtracted from the bottom row.
int graf_py(const graf_frame& f, double y) {
    return f.bottom - trunc_pix(f.npixY * (y - f.vminY) / (f.vmaxY - f.vminY));
}

// p goes through the same swaps as x, so a second array can be put in the same order with p. For x
// = {3, 1, 2} the result is x = {1, 2, 3} and p = {1, 2, 0}. Equal values can change their order,
// and the time grows with the square of n.
int sort_d(double* x, int n, int* p) {
    for (int i = 0; i < n; ++i)
        p[i] = i;
    for (int i = 0; i < n; ++i) {
        int m = i;
        for (int j = i + 1; j < n; ++j)
            if (x[j] < x[m]) m = j;
        if (m != i) {
            double t = x[i];
            x[i] = x[m];
            x[m] = t;
            int q = p[i];
            p[i] = p[m];
            p[m] = q;
        }
    }
    return 0;
}

// Values are compared with what the range already holds, so calls can be chained to cover several
// arrays. An n of 0 leaves the range unchanged, and a NaN in X is passed over because both
// comparisons fail.
int min_max1(double* vmin, double* vmax, const double* X, int n) {
    for (int i = 0; i < n; ++i) {
        if (X[i] < *vmin) *vmin = X[i];
        if (X[i] > *vmax) *vmax = X[i];
    }
    return 0;
}

int min_max(double* vminX, double* vmaxX, double* vminY, double* vmaxY, const double* X,
            const double* Y, int n) {
    min_max1(vminX, vmaxX, X, n);
    min_max1(vminY, vmaxY, Y, n);
    return 0;
}

// More points or a narrower plot give a wider spacing, so that the tick labels do not run into
// each other. With 150 points a plot 60 cells wide gets a tick every 10, and one 40 cells wide
// every 20.
int graf_nrazx(int n, int width) {
    const bool wide = width > 50;
    if (n > 400) return 50;
    if (n > 200) return wide ? 20 : 50;
    if (n > 100) return wide ? 10 : 20;
    if (n > 30) return 10;
    if (n > 20) return wide ? 2 : 10;
    return 2;
}

int plotcoord1(const graf_frame& f, int nrazx, const int* colors) {
    setbkcolor(colors[0]);
    setcolor(colors[1]);
    setfillstyle(SOLID_FILL, colors[1]);
    // nrazx is a divisor below, so it must be at least 1.
    if (nrazx < 1) nrazx = 1;
    // A bar whose two rows are equal is a line one pixel thick; the axes and ticks are drawn this
    // way with the fill style set above.
    bar(f.left, f.bottom, f.right, f.bottom);
    // A range thousands of times wider than the spacing would give a solid comb and a long
    // loop; the spacing grows tenfold until at most 1000 ticks remain.
    while ((static_cast<long long>(trunc_int(f.vmaxX)) - trunc_int(f.vminX)) / nrazx > 1000)
        nrazx *= 10;
    // k1 and k2 stand for the two ends of the range and the numbers between them for multiples of
    // nrazx. For the range 1..20 with spacing 2, k1 is 0 and k2 is 11: ticks stand at 1, at 2, 4
    // up to 20, and at 20 again for the end.
    const int k1 = trunc_int(f.vminX) / nrazx;
    const int k2 = trunc_int(f.vmaxX) / nrazx + 1;
    for (long long i = k1; i <= k2; ++i) {
        double v = i == k1 ? f.vminX : i == k2 ? f.vmaxX : double(i * nrazx);
        int tx = graf_px(f, v);
        bar(tx, f.bottom - f.ly / 3, tx, f.bottom + f.ly / 3);
        // The end ticks get no number, as they need not be multiples of the spacing and could
        // overprint a neighbouring label.
        if (i == k1 || i == k2) continue;
        char buf[24];
        std::snprintf(buf, sizeof buf, "%d", int(i * nrazx));
        outtextxy(tx, f.bottom + f.ly / 2, buf);
        // A shorter tick halfway to the next multiple, for instance at 15 after the tick at 10
        // with spacing 10. It is left out when it would lie beyond the end of the range.
        double minor = double(i * nrazx + nrazx / 2);
        if (minor <= f.vmaxX) {
            int mx = graf_px(f, minor);
            bar(mx, f.bottom - f.ly / 4, mx, f.bottom + f.ly / 4);
        }
    }
    bar(f.left, f.top, f.left, f.bottom);
    // Nine ticks bound the 8 divisions. The row and its value are computed from the same i, so a
    // label belongs to its tick: for a range 0..4 the labels run 0.0, 0.5 and so on to 4.0.
    for (int i = 0; i <= 8; ++i) {
        int row = f.bottom - i * f.npixY / 8;
        bar(f.left - f.lx / 3, row, f.left + f.lx / 3, row);
        label(f.left - 5 * f.lx, row, "%4.1f", f.vminY + i * (f.vmaxY - f.vminY) / 8);
    }
    return 0;
}

// Each segment joins a point to the one before, so fewer than two points draw nothing. The points
// must already be in the order in which they are to be joined.
int plotcurv_1(const graf_frame& f, const double* x, const double* y, int n, int color) {
    setcolor(color);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    for (int i = 1; i < n; ++i)
        line(graf_px(f, x[i - 1]), graf_py(f, y[i - 1]), graf_px(f, x[i]), graf_py(f, y[i]));
    return 0;
}

int plotcurv_(const graf_frame& f, const double* x, const double* y, int n, int color,
              double* work) {
    if (n <= 0) return 0;
    std::vector<int> p;
    try {
        p.resize(std::size_t(n));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    double* sx = work;
    double* sy = work + n;
    // The sort works in place, so it gets a copy: graf_profile passes the same x array for each
    // curve. The y values then follow through p, which holds the old index of every sorted x.
    std::memcpy(sx, x, sizeof(double) * std::size_t(n));
    sort_d(sx, n, p.data());
    for (int i = 0; i < n; ++i)
        sy[i] = y[p[std::size_t(i)]];
    return plotcurv_1(f, sx, sy, n, color);
}

// x and y may be null, which gives the axes without a curve; plotcurv uses this when it has no
// memory for sorting.
int plotgraf1(const graf_frame& f, const double* x, const double* y, int n, const char* title,
              int n_stat, int ngroups, const int* colors) {
    setbkcolor(colors[0]);
    setcolor(colors[1]);
    setfillstyle(SOLID_FILL, colors[1]);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    if (title) outtextxy(f.left, f.top - f.ly, title);
    bar(f.left, f.bottom, f.right, f.bottom);
    for (int i = 0; i <= 5; ++i) {
        int tx = f.left + i * f.npixX / 5;
        bar(tx, f.bottom - f.ly / 3, tx, f.bottom + f.ly / 3);
        label(tx, f.bottom + f.ly / 2, "%4.1f", f.vminX + i * (f.vmaxX - f.vminX) / 5);
    }
    // In this mode the y axis stands for group numbers, so neither y labels nor a curve are drawn.
    // draw_panel sets the y range to 1..ngroups + 1, which puts the line of group 1 on the bottom
    // row and leaves a band of equal height above each line.
    if (n_stat == 50) {
        int l = f.left - 5, r = f.right + 5, t = f.top - 5;
        line(l, t, r, t);
        line(l, t, l, f.bottom);
        line(r, t, r, f.bottom);
        for (int g = 1; g <= ngroups; ++g) {
            int row = graf_py(f, g);
            line(l, row, r, row);
        }
        return 0;
    }
    bar(f.left, f.top, f.left, f.bottom);
    for (int i = 0; i <= 5; ++i) {
        int row = f.bottom - i * f.npixY / 5;
        bar(f.left - f.lx / 3, row, f.left + f.lx / 3, row);
        label(f.left - 5 * f.lx, row, "%4.1f", f.vminY + i * (f.vmaxY - f.vminY) / 5);
    }
    if (x && y) plotcurv_1(f, x, y, n, colors[2]);
    return 0;
}

int plotcurv(const graf_frame& f, const double* x, const double* y, int n, const char* title,
             int n_stat, int ngroups, const int* colors) {
    std::vector<double> sx, sy;
    std::vector<int> p;
    try {
        // A negative n counts as 0, so the end pointer never lies before x.
        sx.assign(x, x + (n > 0 ? n : 0));
        sy.resize(sx.size());
        p.resize(sx.size());
    } catch (const std::bad_alloc&) {
        // The title and axes still appear, so the panel keeps its place on the screen although -2
        // is returned.
        plotgraf1(f, nullptr, nullptr, 0, title, n_stat, ngroups, colors);
        return -2;
    }
    if (n > 0) {
        sort_d(sx.data(), n, p.data());
        for (int i = 0; i < n; ++i)
            sy[std::size_t(i)] = y[p[std::size_t(i)]];
    }
    return plotgraf1(f, sx.data(), sy.data(), n, title, n_stat, ngroups, colors);
}

int plotpoint1(const graf_frame& f, double x, double y, int color) {
    setcolor(color);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    circle(graf_px(f, x), graf_py(f, y), 3);
    return 0;
}

int plotpoint(const graf_frame& f, const double* x, const double* y, int n, int color) {
    for (int i = 0; i < n; ++i)
        plotpoint1(f, x[i], y[i], color);
    return 0;
}

int plotsimb_2_1(const graf_frame& f, double x, double y, const char* text, int color) {
    setcolor(color);
    // The buffer starts as zeros and the second character is read only after a first one that is
    // not NUL, so an empty or one-character text is not read past its end. A null text writes
    // nothing visible.
    char two[3] = {0, 0, 0};
    if (text) {
        two[0] = text[0];
        if (two[0]) two[1] = text[1];
    }
    outtextxy(graf_px(f, x), graf_py(f, y), two);
    return 0;
}

int plotsimb_2(const graf_frame& f, const double* x, const double* y, int n, const char* labels,
               int color) {
    // The copy keeps the caller's ranges unchanged. The labels fill the area by their own
    // extremes: points between 2 and 4 spread over the full width even when f shows 0..10.
    graf_frame own = f;
    range_of(x, n, own.vminX, own.vmaxX);
    range_of(y, n, own.vminY, own.vmaxY);
    widen_flat(own.vminX, own.vmaxX);
    widen_flat(own.vminY, own.vmaxY);
    for (int i = 0; i < n; ++i)
        plotsimb_2_1(own, x[i], y[i], labels + 3 * i, color);
    return 0;
}

int graf_profile(const double* mat_val, const double* XX, int npoint, int ncol, const char* head,
                 const int* coord) {
    const int n = npoint > 0 ? npoint : 0;
    const int curves = ncol > 0 ? ncol : 0;
    // The buffers are taken before initgraph, so a failure returns with the screen untouched.
    std::vector<double> xs, work;
    try {
        xs.resize(2 * std::size_t(n));
        work.resize(2 * std::size_t(n));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");

    graf_frame f;
    // This has to follow initgraph, because graf_area reads the size of the active screen.
    graf_area(f, coord);
    if (n > 0) std::memcpy(xs.data(), XX, sizeof(double) * std::size_t(n));
    range_of(xs.data(), n, f.vminX, f.vmaxX);
    // The y range covers the values of every curve together, so the curves share one scale and can
    // be compared. Without values the range is 0..0, which widen_flat turns into -0.1..0.1.
    if (n > 0 && curves > 0)
        range_of(mat_val, n * curves, f.vminY, f.vmaxY);
    else
        f.vminY = f.vmaxY = 0;
    widen_flat(f.vminY, f.vmaxY);
    // A single column 7 gets the range 6..8, whose ends are whole numbers and suit the integer
    // labels.
    if (f.vminX == f.vmaxX) {
        f.vminX -= 1;
        f.vmaxX += 1;
    }

    plotcoord1(f, graf_nrazx(n, coord[2] - coord[0]), graph_colors);
    // The axes are drawn first and the curves over them. A curve whose index buffer cannot be
    // taken is left out, and the others are still drawn.
    for (int c = 0; c < curves; ++c)
        plotcurv_(f, xs.data(), mat_val + std::size_t(c) * std::size_t(n), n, graph_colors[2],
                  work.data());

    char text[title_len + 1];
    // coord counts cells from 1 but cell_x and cell_y count from 0. Row tp - 4 is therefore three
    // rows above the top of the plot, and row dn is one row below the x axis.
    const int lf = coord[0], tp = coord[1], rt = coord[2], dn = coord[3];
    setcolor(graph_colors[1]);
    header_line(head, 0, text);
    outtextxy(cell_x(lf), cell_y(tp - 4), text);
    header_line(head, 1, text);
    outtextxy(cell_x(lf), cell_y(tp - 3), text);
    header_line(head, 2, text);
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    outtextxy(cell_x(lf - 6) - 4, cell_y(tp), text);
    // The text direction stays in force until it is changed, so it is set back before the x label
    // and the key line are written.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    header_line(head, 3, text);
    // The middle column of the plot less 7, half the 14 characters of "residue number", centres
    // that label: for cells 10..70 it starts at cell 33.
    outtextxy(cell_x((rt - lf) / 2 + lf - 7), cell_y(dn), text);

    keybar(false);
    // F2 and F4 keep the graph on the screen and wait for the next key. F2 works from the screen,
    // while F4 builds its figure from the data arrays.
    for (int key = kbd_getkey(); key == key_f2 || key == key_f4; key = kbd_getkey()) {
        if (key == key_f2) {
            print_sc();
        } else {
            std::string name;
            write_graph_figure(profile_figure(mat_val, XX, n, curves, head), name);
        }
    }
    closegraph();
    return 0;
}

namespace {

// Indexed by the number of panels less 1, then by the panel; each entry is {lf, tp, rt, dn} in
// cells counted from 1. The row for one panel is a placeholder, because draw_panel takes the
// caller's coord there.
constexpr int layouts[4][4][4] = {
    {{0, 0, 0, 0}},
    {{6, 5, 36, 15}, {43, 5, 73, 15}},
    {{6, 2, 36, 12}, {45, 2, 75, 12}, {6, 15, 36, 24}},
    {{6, 2, 36, 12}, {45, 2, 75, 12}, {6, 15, 36, 24}, {45, 15, 75, 24}},
};

// What the panel drawing reads: the graph, the area of a single panel, work copies of one
// panel's x and y values, the point labels, and whether points show as circles or labels.
struct PanelSet {
    graph_panels g; // npoint at least 0
    const int* coord;
    double* X;
    double* Y;
    const char* labels;
    bool circles;
};

// Panel p owns elements p * n to p * n + n - 1 of each array: mat_val gives x, new_act the y
// values of the curve and act those of the points. Flag 1 draws the curve, 2 the points, 3 both,
// and 4 the points (mat_val, new_act) against a diagonal.
void draw_panel(const PanelSet& s, int p) {
    const int n = s.g.npoint;
    const std::size_t off = std::size_t(p) * std::size_t(n);
    const double* xs = s.g.mat_val + off;
    const double* ys = s.g.new_act + off;
    double* as = s.g.act + off;
    if (n > 0) {
        std::memcpy(s.X, xs, sizeof(double) * std::size_t(n));
        std::memcpy(s.Y, ys, sizeof(double) * std::size_t(n));
    }
    graf_frame f;
    graf_area(f, s.g.ncol == 1 ? s.coord : layouts[s.g.ncol - 1][p]);
    range_of(s.X, n, f.vminX, f.vmaxX);
    range_of(s.Y, n, f.vminY, f.vmaxY);
    // The range so far covers the curve; adding the act values keeps the points inside the area
    // too.
    min_max(&f.vminX, &f.vmaxX, &f.vminY, &f.vmaxY, xs, as, n);
    int groups = 0;
    // The whole part of the largest y is the number of groups, held to 1..400 to bound the lines
    // drawn. A maximum of 3.7 gives 3 groups and the y range 1..4.
    if (s.g.n_stat == 50) {
        groups = trunc_int(f.vmaxY);
        if (groups < 1) groups = 1;
        if (groups > 400) groups = 400;
        f.vminY = 1;
        f.vmaxY = groups + 1;
    }
    widen_flat(f.vminX, f.vmaxX);
    widen_flat(f.vminY, f.vmaxY);

    char title[title_len + 1];
    header_line(s.g.head, p, title);
    const int pc = graph_colors[2];
    switch (s.g.flag) {
        case 1:
            plotcurv(f, s.X, s.Y, n, title, s.g.n_stat, groups, graph_colors);
            break;
        case 2:
            plotpoint(f, xs, as, n, pc);
            break;
        case 3:
            plotcurv(f, s.X, s.Y, n, title, s.g.n_stat, groups, graph_colors);
            if (s.circles)
                plotpoint(f, xs, as, n, pc);
            else
                plotsimb_2(f, xs, as, n, s.labels, pc);
            break;
        case 4: {
            double lx, hx, ly, hy;
            // Both axes get the same range, the union of the x and y ranges, so the diagonal is
            // the line y = x and a point's distance from it shows how far its two values differ.
            range_of(s.X, n, lx, hx);
            range_of(s.Y, n, ly, hy);
            double lo = lx < ly ? lx : ly, hi = hx > hy ? hx : hy;
            widen_flat(lo, hi);
            f.vminX = f.vminY = lo;
            f.vmaxX = f.vmaxY = hi;
            // act is overwritten with evenly spaced values that serve as both x and y. For lo 0,
            // hi 8 and n 4 they are 0, 2, 4, 6, so the line ends one step before hi.
            for (int j = 0; j < n; ++j)
                as[j] = lo + (hi - lo) * j / n;
            plotcurv(f, as, as, n, title, s.g.n_stat, groups, graph_colors);
            // Labels are placed here with f itself, not with plotsimb_2, because they must share
            // the scale of the diagonal.
            if (s.circles)
                plotpoint(f, s.X, s.Y, n, pc);
            else
                for (int j = 0; j < n; ++j)
                    plotsimb_2_1(f, s.X[j], s.Y[j], s.labels + 3 * j, pc);
            break;
        }
        default:
            break;
    }
}

// Graphics mode is entered on each call, so graf_ leaves it with closegraph before it draws the
// panels again.
void draw_panels(const PanelSet& s) {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    for (int p = 0; p < s.g.ncol; ++p)
        draw_panel(s, p);
    keybar(true);
}

} // namespace

int graf_(const graph_panels& g, const int* coord) {
    const int n = g.npoint > 0 ? g.npoint : 0;
    std::vector<double> X, Y;
    std::vector<char> labels;
    try {
        X.resize(std::size_t(n) + 10);
        Y.resize(std::size_t(n) + 10);
        labels.resize(3 * std::size_t(n) + 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    // The number is right-aligned in two characters, so point 5 becomes a blank and "5". Each
    // label takes 3 bytes with its terminator, the step by which the drawing routines index
    // labels.
    for (int i = 0; i < n; ++i) {
        char num[16];
        std::snprintf(num, sizeof num, "%2d", i + 1);
        // Only the first two characters are kept: point 123 shows as "12".
        labels[3 * std::size_t(i)] = num[0];
        labels[3 * std::size_t(i) + 1] = num[1];
        labels[3 * std::size_t(i) + 2] = 0;
    }

    // layouts has rows for 1 to 4 panels, so any other count must not reach draw_panel. Graphics
    // mode is entered and left again without waiting for a key.
    if (g.ncol < 1 || g.ncol > 4) {
        int driver = DETECT, mode = 0;
        initgraph(&driver, &mode, "");
        closegraph();
        return 0;
    }
    // The set starts with circles. It holds a copy of g with npoint clamped, but the data arrays
    // are still the caller's, so flag 4 changes the caller's act.
    PanelSet s{g, coord, X.data(), Y.data(), labels.data(), true};
    s.g.npoint = n;
    draw_panels(s);
    for (;;) {
        int key = kbd_getkey();
        if (key == key_f2) {
            print_sc();
            keybar(true);
        } else if (key == key_f3) {
            s.circles = !s.circles;
            closegraph();
            draw_panels(s);
        } else if (key == key_f4) {
            // Each panel becomes a figure of its own, with circles or labels as the screen shows
            // them at that moment.
            for (int p = 0; p < g.ncol; ++p) {
                std::string name;
                write_graph_figure(panel_figure(s.g, p, !s.circles), name);
            }
        } else {
            break;
        }
    }
    closegraph();
    return 0;
}
