// Paper figures of the viewer: F7 writes the stereo pair as SVG, PDF and PNG under the first free
// name; the PNG's bonds and discs sit where the projection of a hand-placed structure puts them,
// the SVG names the structure and holds one line per bond, one disc per atom and the labels, each
// where the projection puts it, the PDF holds the title and the residue numbers. Colours are
// checked against the EGA codes worked out by hand.
#include "viewer3d/structure_figure.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/graphics.h"
#include "platform/graphics_font.h"
#include "platform/headless.h"
#include "viewer3d/molecule_geometry.h"
#include "viewer3d/structure_viewer.h"
#include "viewer_test_support.h"

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int count(const std::string& s, const std::string& what) {
    int n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// The drawn elements of a Cairo SVG: the straight stroked lines (fill none, "M x1 y1 L x2 y2"),
// the centres of the filled discs (arcs: "M x+r y C ... x-r y C ... x+r y") and the text runs
// (a group of glyph uses each).
struct svg_parts {
    std::vector<std::array<double, 4>> lines;
    std::vector<std::pair<double, double>> discs;
    int text_runs = 0;
};

std::vector<double> numbers_of(const std::string& d) {
    std::vector<double> v;
    std::istringstream in(d);
    for (std::string tok; in >> tok;)
        if (tok != "M" && tok != "L" && tok != "C" && tok != "Z") v.push_back(std::stod(tok));
    return v;
}

svg_parts svg_elements(const std::string& svg) {
    svg_parts p;
    const std::string open = "<path style=\"";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        const std::size_t style_end = svg.find('"', at + open.size());
        const std::string style = svg.substr(at + open.size(), style_end - at - open.size());
        const std::size_t d0 = svg.find("d=\"", style_end);
        const std::size_t d1 = svg.find('"', d0 + 3);
        const std::string d = svg.substr(d0 + 3, d1 - d0 - 3);
        if (style.rfind("stroke:none", 0) == 0) continue; // a glyph outline in the definitions
        const std::vector<double> v = numbers_of(d);
        if (style.rfind("fill:none", 0) == 0 && d.find(" L ") != std::string::npos && v.size() == 4)
            p.lines.push_back({v[0], v[1], v[2], v[3]});
        else if (d.find(" C ") != std::string::npos && v.size() >= 8) {
            // A whole circle from angle 0 is cut in halves first: an end point sits at x - r.
            double lo = v[0];
            for (std::size_t k = 6; k + 1 < v.size(); k += 6)
                lo = std::min(lo, v[k]);
            p.discs.emplace_back((v[0] + lo) / 2, v[1]);
        }
    }
    const std::string run = "<g style=\"fill:";
    for (std::size_t at = svg.find(run); at != std::string::npos; at = svg.find(run, at + 1))
        ++p.text_runs;
    return p;
}

// Darkest channel sum of the 3 x 3 pixels around (x, y) is low: something dark is drawn there.
bool dark_near(cairo_surface_t* img, double x, double y) {
    const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    const int stride = cairo_image_surface_get_stride(img);
    const unsigned char* data = cairo_image_surface_get_data(img);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = int(x) + dx, py = int(y) + dy;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            const unsigned char* p = data + py * stride + px * 4;
            if (p[0] < 120 && p[1] < 120 && p[2] < 120) return true;
        }
    return false;
}

TEST(StructureFigure, ColoursStayVisibleOnWhite) {
    const struct {
        int code;
        double r, g, b;
    } cases[] = {
        {0, 0, 0, 0},                 // black stays
        {1, 0, 0, 2.0 / 3},           // blue: luminance 0.048, kept
        {4, 2.0 / 3, 0, 0},           // red: 0.142, kept
        // white (luminance 1) to grey 0.35
        {63, 0.35, 0.35, 0.35},
        // bright yellow (1, 1, 1/3): luminance 0.2126 + 0.7152 + 0.0722 / 3 = 0.951867
        {62, 0.35 / 0.951867, 0.35 / 0.951867, 0.35 / 3 / 0.951867},
    };
    for (const auto& c : cases) {
        double rgb[3];
        figure_colour(c.code, rgb);
        EXPECT_NEAR(rgb[0], c.r, 1e-5) << c.code;
        EXPECT_NEAR(rgb[1], c.g, 1e-5) << c.code;
        EXPECT_NEAR(rgb[2], c.b, 1e-5) << c.code;
    }
}

class StructureFigureFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessarin-structure-figure-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        old = fs::current_path();
        fs::current_path(dir);
        gfont_use_builtin(true);
        gfx_reset();
        view_reset();
        mol_settings() = mol_look();
        headless_set_throw_on_out_of_keys(true);
    }
    void TearDown() override {
        fs::current_path(old);
        fs::remove_all(dir);
        unsetenv("TESSARIN_FIGURE_SIZE");
        free_3d_str();
        view_reset();
        mol_settings() = mol_look();
        gfx_reset();
        headless_set_throw_on_out_of_keys(false);
        headless_start("");
    }
    fs::path dir, old;
};

TEST_F(StructureFigureFiles, F7WritesThePairWhereTheProjectionPutsIt) {
    // Three CA atoms: A (0,0,0) residue 1, B (4,0,0) residue 2, C (4,0,4) residue 3; the CA
    // trace bonds A-B and B-C (4 A apart), not A-C (5.66 A).
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'A', ATOM_CA},
                                   {4, 0, 0, 2, 'G', ATOM_CA},
                                   {4, 0, 4, 3, 'L', ATOM_CA}}));
    mol_settings().shag_raz = 2; // residue 2 numbered
    setenv("TESSARIN_FIGURE_SIZE", "840x400", 1);
    headless_start("F7 F7 F10");
    std::vector<int> site(10);
    int len = 0;
    ASSERT_EQ(plot_3d("some/where/tiny.pdb", site.data(), &len, 10, {1, 0}, {}, 2), 0);
    for (const char* f : {"structure-1.svg", "structure-1.pdf", "structure-1.png",
                          "structure-2.svg", "structure-2.pdf", "structure-2.png"})
        EXPECT_TRUE(fs::exists(dir / f)) << f;
    EXPECT_FALSE(fs::exists(dir / "structure-3.svg"));

    // SVG: the title, and its elements counted against the structure: one stroked line per
    // bond (A-B and B-C; the trace tables' bond of the last atom to itself draws nothing), one
    // filled and outlined disc per CA atom, the title's 8 glyphs and one residue number in each
    // of the two pictures.
    const std::string svg = read_all(dir / "structure-1.svg");
    EXPECT_NE(svg.find("<title>tiny.pdb</title>"), std::string::npos);
    EXPECT_EQ(count(svg, "ESC"), 0);
    const svg_parts parts = svg_elements(svg);
    EXPECT_EQ(parts.lines.size(), 4u);
    EXPECT_EQ(parts.discs.size(), 6u);
    EXPECT_EQ(parts.text_runs, 3);
    EXPECT_EQ(count(svg, "<use xlink:href=\"#glyph"), 8 + 1 + 1);
    // Where they are, in the SVG's 720 x 400 points: fs = 400 / 28, side = min((720 - 3 fs) / 2,
    // 400 - 3.5 fs) = (720 - 3 fs) / 2, the layout of the PNG below (within 0.01 point: Cairo
    // keeps path coordinates in steps of 1/256).
    {
        const double f = 400.0 / 28, side = (720 - 3 * f) / 2, bottom = 2.5 * f + side;
        const double left[2] = {f, f + side + f};
        const double cs[2] = {1.0, std::cos(5 * 0.01745)};
        std::vector<std::pair<double, double>> atoms;
        for (int i = 0; i < 2; ++i)
            for (auto [X, Z] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}})
                atoms.emplace_back(left[i] + side * X * cs[i] / 4, bottom - side * Z / 4);
        auto atom_at = [&](double x, double y) {
            for (std::size_t k = 0; k < atoms.size(); ++k)
                if (std::fabs(atoms[k].first - x) < 0.01 && std::fabs(atoms[k].second - y) < 0.01)
                    return int(k);
            return -1;
        };
        std::vector<int> seen(atoms.size(), 0);
        for (const auto& d : parts.discs) {
            const int k = atom_at(d.first, d.second);
            EXPECT_GE(k, 0) << d.first << " " << d.second;
            if (k >= 0) ++seen[std::size_t(k)];
        }
        EXPECT_EQ(seen, std::vector<int>(atoms.size(), 1));
        std::vector<std::pair<int, int>> bonds;
        for (const auto& l : parts.lines) {
            const int a = atom_at(l[0], l[1]), b = atom_at(l[2], l[3]);
            bonds.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(bonds.begin(), bonds.end());
        // A-B and B-C in each picture (atoms 0, 1, 2 on the left, 3, 4, 5 on the right).
        EXPECT_EQ(bonds, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {3, 4}, {4, 5}}));
    }

    if (std::system("command -v pdftotext > /dev/null 2>&1") == 0) {
        ASSERT_EQ(std::system("pdftotext structure-1.pdf structure-1.txt"), 0);
        const std::string text = read_all(dir / "structure-1.txt");
        EXPECT_NE(text.find("tiny.pdb"), std::string::npos) << text;
        EXPECT_EQ(count(text, "2"), 2) << text; // residue 2 in each picture
        EXPECT_EQ(text.find("F10"), std::string::npos);
    }

    // PNG 840 x 400: fs = 400 / 28, side = min((840 - 3 fs) / 2, 400 - 3.5 fs) = 350, range 0..4
    // (X over both pictures and Z). Left picture: left fs, bottom 2.5 fs + 350.
    cairo_surface_t* img = cairo_image_surface_create_from_png((dir / "structure-1.png").c_str());
    ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(img), 840);
    cairo_surface_flush(img);
    const double f = 400.0 / 28, side = 350, bottom = 2.5 * f + side;
    const double left[2] = {f, f + side + f};
    const double cs[2] = {1.0, std::cos(5 * 0.01745)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto px = [&](double X) { return left[i] + side * X * cs[i] / 4; };
        auto py = [&](double Z) { return bottom - side * Z / 4; };
        EXPECT_TRUE(dark_near(img, px(0), py(0)));     // disc A
        EXPECT_TRUE(dark_near(img, px(4), py(0)));     // disc B
        EXPECT_TRUE(dark_near(img, px(4), py(4)));     // disc C
        EXPECT_TRUE(dark_near(img, px(2), py(0)));     // bond A-B
        EXPECT_TRUE(dark_near(img, px(4), py(2)));     // bond B-C
        EXPECT_FALSE(dark_near(img, px(2), py(2)));    // no bond A-C
        EXPECT_FALSE(dark_near(img, px(1), py(3)));    // empty corner
    }
    cairo_surface_destroy(img);
}

} // namespace
