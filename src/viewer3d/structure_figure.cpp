// The stereo pair as a paper figure: the screen's projection and painter's order, in continuous
// coordinates, on a Cairo SVG, PDF or image surface. Leans on the view copy, the loaded atom
// kinds and numbers, and the graph figures' size and file rules.
#include "viewer3d/structure_figure.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "data/structure.h"
#include "formats/graph_figures.h"
#include "formats/paper_figure.h"
#include "viewer3d/molecule_geometry.h"

// Draws the stereo pair and writes it as SVG, PDF and PNG files. write_structure_figures picks a
// free name and calls write_structure_figure once per format; that checks its input, opens a Cairo
// surface, lets draw paint it and removes the file if a later step fails. draw takes positions
// from the current view through picture::at and the rows in the order given, so the view must be
// made and the rows sorted beforehand. Colour codes pass through figure_colour, which darkens
// light ones for the white page.
void figure_colour(int c, double rgb[3]) {
    // Only six bits count: bits 2, 1 and 0 add 2/3 to red, green and blue, bits 5, 4 and 3 add
    // 1/3. Code 62 (binary 111110) gives red 1, green 1 and blue 1/3.
    c &= 63;
    rgb[0] = ((c >> 2) & 1) * 2.0 / 3 + ((c >> 5) & 1) / 3.0;
    rgb[1] = ((c >> 1) & 1) * 2.0 / 3 + ((c >> 4) & 1) / 3.0;
    rgb[2] = (c & 1) * 2.0 / 3 + ((c >> 3) & 1) / 3.0;
    const double lum = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    // One factor for all three channels keeps the hue. Code 62 has luminance about 0.95, so it is
    // multiplied by about 0.37 and becomes roughly (0.37, 0.37, 0.12).
    if (lum > 0.35)
        for (int i = 0; i < 3; ++i) rgb[i] *= 0.35 / lum;
}

namespace {

// Maps view coordinates to one square of the page. low and span are in view units, left, bottom
// and side in page units, and unit is the page length of one screen pixel, by which line widths,
// radii and text are scaled. Y grows downward on the page, so Z is subtracted from bottom.
struct picture {
    double left, bottom, side, low, span, cs, sn, unit;
    void at(int k, double& x, double& y) const {
        const double* X = view_X();
        const double* Y = view_Y();
        const double* Z = view_Z();
        x = left + side * (X[k] * cs + Y[k] * sn - low) / span;
        y = bottom - side * (Z[k] - low) / span;
    }
};

void set_colour(cairo_t* cr, int c) {
    double rgb[3];
    figure_colour(c, rgb);
    cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
}

// The trace tables bond the last CA atom to itself: no line is drawn for that.
void bond(cairo_t* cr, const picture& p, int k1, int k2, int col, int size) {
    if (size == 0 || k1 == k2) return;
    double x1, y1, x2, y2;
    p.at(k1, x1, y1);
    p.at(k2, x2, y2);
    set_colour(cr, col);
    cairo_set_line_width(cr, std::max(1, size) * p.unit);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void disc(cairo_t* cr, const picture& p, int k, int size, int col, const mol_look& look) {
    if (T_3str[std::size_t(k)] != ATOM_CA) return;
    double x, y;
    p.at(k, x, y);
    if (size > 0) {
        // A number drawn for an earlier atom leaves a current point behind, and cairo_arc would
        // join it to the circle with a line.
        cairo_new_path(cr);
        cairo_arc(cr, x, y, std::max(2, size) * p.unit, 0, 2 * M_PI);
        set_colour(cr, col);
        // Keeps the circle's path for the outline stroked below.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_set_line_width(cr, 0.5 * p.unit);
        cairo_stroke(cr);
    }
    const int num = N_3str[std::size_t(k)];
    if (look.size_simb != 0 && look.shag_raz != 0 && num % look.shag_raz == 0) {
        set_colour(cr, look.col_simb);
        cairo_set_font_size(cr, 8 * look.size_simb * p.unit);
        cairo_move_to(cr, x + 2 * p.unit, y - 2 * p.unit);
        cairo_show_text(cr, std::to_string(num).c_str());
    }
}

void draw(cairo_t* cr, const mol_tables& t, int n, const mol_look& look, double low, double high,
          const std::string& title, const figure_file& file) {
    const double w = file.width, h = file.height;
    const double fs = std::min(w, h) / 28;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, fs * 1.2);
    cairo_text_extents_t e;
    cairo_text_extents(cr, title.c_str(), &e);
    // A title wider than 96% of the page is shrunk in proportion, then measured again because the
    // centring below needs the new width.
    if (e.x_advance > w * 0.96) {
        cairo_set_font_size(cr, fs * 1.2 * w * 0.96 / e.x_advance);
        cairo_text_extents(cr, title.c_str(), &e);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, (w - e.x_advance) / 2, fs * 1.6);
    cairo_show_text(cr, title.c_str());
    // Without a view the page holds only the title.
    if (!view_Y()) return;
    // Two squares and three margins of fs must fit across. For 720 x 400, fs is about 14.3, the
    // width allows 338.6 and the height 350, so side is 338.6.
    const double side = std::max(1.0, std::min((w - 3 * fs) / 2, h - 3.5 * fs));
    const double span = high - low > 0 ? high - low : 1.0;
    // Before the screen layout is made Raz is 0 and a 300 pixel picture is assumed. With Raz 149
    // the side is 299 pixels, and unit is about 1.13 for a side of 338.6.
    const double screen_side = look.Raz > 0 ? 2.0 * look.Raz + 1 : 300.0;
    const double* Y = view_Y();
    for (int i = 0; i < 2; ++i) {
        const double a = (i == 0 ? 0.0 : look.stereoangl) * 0.01745;
        const picture p{fs + i * (side + fs), 2.5 * fs + side, side, low, span, std::cos(a),
                        std::sin(a), side / screen_side};
        for (int r = 0; r < n; ++r) {
            const int k1 = t.m_s1[std::size_t(r)];
            if (k1 < 0) continue;
            const int k2 = t.m_s2[std::size_t(r)], k3 = t.m_s3[std::size_t(r)];
            if (k2 < 0 && k3 < 0) continue;
            const auto K1 = std::size_t(k1);
            // The same depth rule and drawing order as plot_mol; the two have to change together
            // for the figure to overlap as the screen does.
            const bool b2 = k2 >= 0 && Y[k2] < Y[k1];
            const bool b3 = k3 >= 0 && Y[k3] < Y[k1];
            if (k2 >= 0 && b2) bond(cr, p, k1, k2, t.c_s2[K1], t.size_bond2[K1]);
            if (k3 >= 0 && b3) bond(cr, p, k1, k3, t.c_s3[K1], t.size_bond3[K1]);
            disc(cr, p, k1, t.size_CA[K1], t.col_CA[K1], look);
            if (k2 >= 0 && !b2) bond(cr, p, k1, k2, t.c_s2[K1], t.size_bond2[K1]);
            if (k3 >= 0 && !b3) bond(cr, p, k1, k3, t.c_s3[K1], t.size_bond3[K1]);
        }
    }
}

std::string xml_escaped(const std::string& s) {
    std::string out;
    // Works character by character, so the ampersands it inserts are not escaped again. Quotes may
    // stay because the result is element text, not an attribute.
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Cairo draws text as glyph outlines; the title goes in as the SVG's own title element too, so
// that the file names its structure in words.
bool add_svg_title(const std::string& path, const std::string& title) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    in.close();
    const std::size_t open = text.find("<svg");
    // The first '>' after "<svg" closes the start tag, and the title goes right behind it as the
    // first child. If "<svg" is not found, end is npos as well and the file stays as it was.
    const std::size_t end = open == std::string::npos ? open : text.find('>', open);
    if (end == std::string::npos) return false;
    text.insert(end + 1, "\n<title>" + xml_escaped(title) + "</title>");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

int write_structure_figure(const mol_tables& t, int n, const mol_look& look, double low,
                           double high, const std::string& title, const figure_file& file) {
    figure_format format;
    if (!figure_format_of(file.path, format)) return -1;
    if (file.width < 16 || file.height < 16 || file.width > 20000 || file.height > 20000) return -1;
    // draw indexes the row tables by row and the structure arrays by atom, so n may exceed
    // neither.
    if (n < 0 || std::size_t(n) > t.m_s1.size() || n > Len_3str) return -1;
    figure_release_at_exit();
    cairo_surface_t* surface = nullptr;
    switch (format) {
        case figure_format::svg:
            surface = cairo_svg_surface_create(file.path.c_str(), file.width, file.height);
            break;
        case figure_format::pdf:
            surface = cairo_pdf_surface_create(file.path.c_str(), file.width, file.height);
            break;
        case figure_format::png:
            surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, file.width, file.height);
            break;
    }
    // Cairo reports a failed creation through the status of the surface it returns, not by a null
    // pointer, and that surface still has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return -1;
    }
    cairo_t* cr = cairo_create(surface);
    draw(cr, t, n, look, low, high, title, file);
    // A Cairo context keeps its first error, so one check covers everything draw did.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // An image surface writes no file by itself, and its pixels must be saved before the surface
    // is finished.
    if (format == figure_format::png)
        ok = ok && cairo_surface_write_to_png(surface, file.path.c_str()) == CAIRO_STATUS_SUCCESS;
    // For SVG and PDF, finishing writes out the remaining output, so write errors can show up only
    // in the status read after it.
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // Comes after the surface is destroyed, because it rereads and rewrites the completed file.
    if (ok && format == figure_format::svg) ok = add_svg_title(file.path, title);
    if (!ok) std::remove(file.path.c_str());
    return ok ? 0 : -1;
}

int write_structure_figures(const mol_tables& t, int n, const mol_look& look, double low,
                            double high, const std::string& title, std::string& name) {
    int k = 1;
    auto base = [](int i) { return "structure-" + std::to_string(i); };
    // One existing file of any of the three kinds rules a number out, so the set shares one
    // number: if only structure-1.pdf exists, the new name is structure-2.
    while (k < 100000 && (exists(base(k) + ".svg") || exists(base(k) + ".pdf") ||
                          exists(base(k) + ".png")))
        ++k;
    name = base(k);
    int w, h;
    figure_png_size(w, h);
    // The chain stops at the first failure, so later formats are not attempted.
    const bool ok =
        write_structure_figure(t, n, look, low, high, title, {name + ".svg", 720, 400}) == 0 &&
        write_structure_figure(t, n, look, low, high, title, {name + ".pdf", 720, 400}) == 0 &&
        write_structure_figure(t, n, look, low, high, title, {name + ".png", w, h}) == 0;
    if (!ok) {
        // Removes files that had already succeeded too, so a failure leaves no partial set; name
        // still holds the chosen base.
        for (const char* ext : {".svg", ".pdf", ".png"}) std::remove((name + ext).c_str());
        return -1;
    }
    return 0;
}
