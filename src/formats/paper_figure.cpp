// Cairo drawing of the paper figures: layout from round ticks, then axes, texts, curves and
// marks on an SVG, PDF or image surface.
#include "formats/paper_figure.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <numeric>

// Lays out and draws a graph, then writes it to a file. write_figure opens a surface for the
// format and hands it to draw, which asks layout_figure for the plot rectangle and axis ranges.
// Those ranges come from the finite data points, widened to round ticks, so the first and last
// tick are also the ends of the axis. Sizes and margins are multiples of one font size derived
// from the figure's smaller side, so the layout scales with it.
std::vector<double> round_ticks(double lo, double hi, int target) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, 1};
    if (lo > hi) std::swap(lo, hi);
    if (target < 1) target = 1;
    double span = hi - lo;
    // The logarithm below needs a positive width. A single value gets a fifth of its size, or 1
    // when it is zero.
    if (span <= 0) span = std::fabs(lo) > 0 ? std::fabs(lo) * 0.2 : 1;
    const double raw = span / target;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / mag;
    // mag is the power of ten at or below raw, so norm lies between 1 and 10 and is rounded to 1,
    // 2, 5 or 10. For 0.03 to 0.97 with target 5, raw is 0.188 and norm 1.88, which gives a step
    // of 0.2 and ticks from 0 to 1.
    const double step = (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * mag;
    // The small tolerance keeps a bound that is a multiple of the step, give or take rounding,
    // from gaining an extra tick outside it.
    double first = std::floor(lo / step + 1e-9) * step;
    double last = std::ceil(hi / step - 1e-9) * step;
    // A single value that is itself a multiple of the step gives equal ends. For 5 the step is 0.2
    // and the ticks become 4.8, 5 and 5.2. At least two distinct ticks must result, since draw
    // divides by their range.
    if (last <= first) {
        first -= step;
        last += step;
    }
    std::vector<double> t;
    const long n = std::lround((last - first) / step);
    for (long i = 0; i <= n; ++i) {
        double v = first + double(i) * step;
        // Multiples of the step, free of the sum's rounding (0.30000000000000004).
        v = std::round(v / step) * step;
        // Turns rounding dust and negative zero at the origin into a plain 0.
        if (std::fabs(v) < step * 1e-9) v = 0;
        t.push_back(v);
    }
    return t;
}

std::string tick_label(double v, double step) {
    int decimals = 0;
    // A step of 0.05 gives 1.301, rounded up to 2 decimals. The tolerance keeps a step of 0.1 at
    // one decimal when its logarithm comes out slightly off.
    if (step > 0 && step < 1) decimals = int(std::ceil(-std::log10(step) - 1e-9));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // A small negative value can round to "-0.0"; its sign is dropped when no other digit than 0
    // is left.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

namespace {

void data_range(const figure &fig, double &x0, double &x1, double &y0, double &y1) {
    // The range starts inside out so that the first finite point sets both ends. If it is still
    // inside out after the loop, there was no such point and 0 to 1 stands in.
    x0 = y0 = HUGE_VAL;
    x1 = y1 = -HUGE_VAL;
    for (const auto &s : fig.series)
        for (std::size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            // A point with one unusable coordinate is skipped whole, as draw does, so it can't
            // stretch the other axis.
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
            x0 = std::min(x0, s.x[i]), x1 = std::max(x1, s.x[i]);
            y0 = std::min(y0, s.y[i]), y1 = std::max(y1, s.y[i]);
        }
    if (x0 > x1) x0 = 0, x1 = 1;
    if (y0 > y1) y0 = 0, y1 = 1;
    if (fig.square) {
        x0 = y0 = std::min(x0, y0);
        x1 = y1 = std::max(x1, y1);
    }
}

// A 640 x 480 figure gets 480 / 28, about 17.1. The clamp keeps small figures at 6 and large ones
// at 200.
double font_size(double width, double height) { return std::clamp(std::min(width, height) / 28, 6.0, 200.0); }

// Sets the font size so that text fits max_width (never above size); returns the text width.
double fit_text(cairo_t *cr, const std::string &text, double size, double max_width) {
    // The size chosen here stays set on cr, and the put_text that follows relies on it. Text that
    // is too wide is scaled in proportion and measured again.
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    if (e.x_advance > max_width && e.x_advance > 0) {
        cairo_set_font_size(cr, size * max_width / e.x_advance);
        cairo_text_extents(cr, text.c_str(), &e);
    }
    return e.x_advance;
}

// Text with its left edge (halign 0), centre (0.5) or right edge (1) at x and the top of its
// capitals at y.
void put_text(cairo_t *cr, const std::string &text, double x, double y, double halign) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_move_to(cr, x - halign * e.x_advance, y + fe.ascent * 0.78);
    cairo_show_text(cr, text.c_str());
}

// Draws from back to front: white ground, titles, frame and ticks, axis titles, then the series.
// The font size is state of cr, so each part sets its own before it writes.
void draw(cairo_t *cr, const figure &fig, double w, double h) {
    const figure_layout L = layout_figure(fig, w, h);
    const double fs = font_size(w, h);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, std::max(0.5, fs / 12));
    auto px = [&](double x) { return L.left + (x - L.x0) / (L.x1 - L.x0) * (L.right - L.left); };
    // Cairo's y grows downwards, so values are taken off the bottom edge. The divisors are not
    // zero because the axis ends are distinct ticks.
    auto py = [&](double y) { return L.bottom - (y - L.y0) / (L.y1 - L.y0) * (L.bottom - L.top); };
    // Titles.
    fit_text(cr, fig.title, fs * 1.2, w * 0.96);
    put_text(cr, fig.title, w / 2, fs * 0.4, 0.5);
    if (!fig.subtitle.empty()) {
        fit_text(cr, fig.subtitle, fs, w * 0.96);
        put_text(cr, fig.subtitle, w / 2, fs * 1.9, 0.5);
    }
    // Frame and ticks.
    cairo_rectangle(cr, L.left, L.top, L.right - L.left, L.bottom - L.top);
    cairo_stroke(cr);
    // The titles may have left a larger or shrunken size behind.
    cairo_set_font_size(cr, fs);
    const double tick = fs * 0.4;
    const double xstep = L.xticks.size() > 1 ? L.xticks[1] - L.xticks[0] : 1;
    const double ystep = L.yticks.size() > 1 ? L.yticks[1] - L.yticks[0] : 1;
    for (double t : L.xticks) {
        cairo_move_to(cr, px(t), L.bottom);
        cairo_line_to(cr, px(t), L.bottom + tick);
        cairo_stroke(cr);
        put_text(cr, tick_label(t, xstep), px(t), L.bottom + tick * 1.5, 0.5);
    }
    for (double t : L.yticks) {
        cairo_move_to(cr, L.left - tick, py(t));
        cairo_line_to(cr, L.left, py(t));
        cairo_stroke(cr);
        put_text(cr, tick_label(t, ystep), L.left - tick * 1.5, py(t) - fs * 0.35, 1);
    }
    // Axis titles: x centred below the labels, y turned along the left edge.
    fit_text(cr, fig.x_title, fs, L.right - L.left);
    put_text(cr, fig.x_title, (L.left + L.right) / 2, L.bottom + tick * 1.5 + fs * 1.6, 0.5);
    cairo_save(cr);
    // The origin moves to the middle of the left edge before the quarter turn, so the title can be
    // centred at 0, 0 and reads upwards. The restore below undoes both.
    cairo_translate(cr, fs * 0.4, (L.top + L.bottom) / 2);
    cairo_rotate(cr, -M_PI / 2);
    fit_text(cr, fig.y_title, fs, L.bottom - L.top);
    put_text(cr, fig.y_title, 0, 0, 0.5);
    cairo_restore(cr);
    // Curves and marks, clipped to the plot.
    cairo_save(cr);
    cairo_rectangle(cr, L.left, L.top, L.right - L.left, L.bottom - L.top);
    // The clip lasts until the restore at the end; without that pair it would also cut whatever is
    // drawn later.
    cairo_clip(cr);
    cairo_set_font_size(cr, fs * 0.8);
    for (const auto &s : fig.series) {
        const std::size_t n = std::min(s.x.size(), s.y.size());
        if (s.line && n > 1) {
            // Sorts indices instead of the points, because the marks below still pair each point
            // with its label by original position. The stable sort keeps points of equal x in
            // their given order.
            std::vector<std::size_t> order(n);
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return s.x[a] < s.x[b]; });
            bool pen = false;
            for (std::size_t k : order) {
                if (!std::isfinite(s.x[k]) || !std::isfinite(s.y[k])) {
                    // Lifting the pen leaves a gap at a missing value; the next finite point
                    // starts a new stretch instead of being joined across it.
                    pen = false;
                    continue;
                }
                if (pen) cairo_line_to(cr, px(s.x[k]), py(s.y[k]));
                else cairo_move_to(cr, px(s.x[k]), py(s.y[k]));
                pen = true;
            }
            cairo_stroke(cr);
        }
        if (!s.marks) continue;
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isfinite(s.x[i]) || !std::isfinite(s.y[i])) continue;
            // labels may be shorter than the points or hold empty entries; those points get a
            // circle.
            if (i < s.labels.size() && !s.labels[i].empty()) {
                put_text(cr, s.labels[i], px(s.x[i]), py(s.y[i]) - fs * 0.3, 0.5);
            } else {
                // Showing a label leaves a current point, and cairo_arc would draw a line from it
                // to the circle.
                cairo_new_sub_path(cr);
                cairo_arc(cr, px(s.x[i]), py(s.y[i]), fs * 0.25, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
    }
    cairo_restore(cr);
}

} // namespace

figure_layout layout_figure(const figure &fig, double width, double height) {
    figure_layout L{};
    double x0, x1, y0, y1;
    data_range(fig, x0, x1, y0, y1);
    L.xticks = round_ticks(x0, x1);
    L.yticks = round_ticks(y0, y1);
    // A square figure uses one tick list for both axes, so equal values lie at equal fractions of
    // each axis.
    if (fig.square) {
        const auto &wide = L.xticks.back() - L.xticks.front() >= L.yticks.back() - L.yticks.front()
                               ? L.xticks
                               : L.yticks;
        L.xticks = L.yticks = wide;
    }
    L.x0 = L.xticks.front(), L.x1 = L.xticks.back();
    L.y0 = L.yticks.front(), L.y1 = L.yticks.back();
    const double fs = font_size(width, height);
    // The margins leave room for labels and titles. At 560 x 560 the font size is 20, so the plot
    // runs from 100 to 530 across and, without a subtitle, from 50 to 484 down.
    L.left = fs * 5;
    L.right = width - fs * 1.5;
    L.top = fs * (fig.subtitle.empty() ? 2.5 : 3.8);
    L.bottom = height - fs * 3.8;
    return L;
}

bool figure_format_of(const std::string &path, figure_format &format) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    // For a dot in a directory name, as in "a.b/file", this gives "b/file", which matches no
    // format and is refused.
    std::string ext = path.substr(dot + 1);
    for (char &c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "svg") format = figure_format::svg;
    else if (ext == "pdf") format = figure_format::pdf;
    else if (ext == "png") format = figure_format::png;
    else return false;
    return true;
}

void figure_release_at_exit() {
    // Cairo and fontconfig keep their font caches for the life of the process; they are handed
    // back at exit so that leak checkers see a clean end.
    static const bool release_at_exit = [] {
        std::atexit([] {
            cairo_debug_reset_static_data();
            FcFini();
        });
        return true;
    }();
    (void)release_at_exit;
}

int write_figure(const figure &fig, const std::string &path, figure_format format, int width,
                 int height) {
    if (width < 16 || height < 16 || width > 20000 || height > 20000) return -1;
    figure_release_at_exit();
    cairo_surface_t *surface = nullptr;
    switch (format) {
    case figure_format::svg: surface = cairo_svg_surface_create(path.c_str(), width, height); break;
    case figure_format::pdf: surface = cairo_pdf_surface_create(path.c_str(), width, height); break;
    case figure_format::png: surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height); break;
    }
    // Cairo reports a failed creation through the surface's status, not a null pointer, and the
    // error surface is still destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return -1;
    }
    cairo_t *cr = cairo_create(surface);
    draw(cr, fig, width, height);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    bool ok = drawn;
    // SVG and PDF surfaces were tied to the path at creation; the image has to be saved
    // explicitly, while its surface is still unfinished.
    if (format == figure_format::png)
        ok = ok && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    // Finishing writes out the rest of an SVG or PDF, so the status is checked after it to catch a
    // late write error.
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // A failed drawing or write must not leave a partial figure behind.
    if (!ok) std::remove(path.c_str());
    return ok ? 0 : -1;
}
