// Paper figures: round ticks worked out by hand, the texts of a PDF figure read back with
// pdftotext, and the plotted points found dark in the PNG and in the SVG rendered by
// rsvg-convert, where the layout's own mapping puts them.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdlib>

#include "formats/paper_figure.h"
#include "import_test_support.h"

namespace {

// Checks tick placement and labels on plain numbers, then draws one shared regression figure as
// PDF, PNG and SVG and inspects what was written. The PDF is checked by its text, the pictures by
// their pixels at positions computed from layout_figure, which has to be called with the same
// figure and size as write_figure. A missing pdftotext skips the PDF test, while a missing
// rsvg-convert only drops the SVG picture from the pixel test.
TEST(PaperFigure, TicksFallOnRoundValues) {
    const struct {
        // The ticks reach outward to cover the range: 0.03 to 0.97 with step 0.2 gives 0 to 1.0.
        // Equal ends are widened to a range around the value, and swapped ends such as 7 and 3
        // still give rising ticks.
        double lo, hi;
        std::vector<double> ticks;
    } cases[] = {
        {0.03, 0.97, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {2.0, 3.4, {2.0, 2.2, 2.4, 2.6, 2.8, 3.0, 3.2, 3.4}},
        {-1, 2, {-1, -0.5, 0, 0.5, 1, 1.5, 2}},
        {0, 400, {0, 100, 200, 300, 400}},
        {1234, 98765, {0, 20000, 40000, 60000, 80000, 100000}},
        {5, 5, {4.8, 5.0, 5.2}},
        {0, 0, {-0.2, 0, 0.2}},
        {7, 3, {3, 4, 5, 6, 7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + " " + std::to_string(c.hi));
        const auto t = round_ticks(c.lo, c.hi);
        // The loop below indexes the expected ticks by the size of t, so a difference in size has
        // to stop the test here.
        ASSERT_EQ(t.size(), c.ticks.size());
        for (std::size_t i = 0; i < t.size(); ++i) EXPECT_DOUBLE_EQ(t[i], c.ticks[i]);
    }
    // The step sets the number of decimals, one for 0.2 and four for 0.0005. A value that rounds
    // to zero must lose its minus sign, so -1e-17 at step 1 reads "0".
    const struct {
        double v, step;
        const char *label;
    } labels[] = {{0.6000000000000001, 0.2, "0.6"}, {-0.0, 0.5, "0.0"}, {-1e-17, 1, "0"},
                  {100, 100, "100"}, {0.0025, 0.0005, "0.0025"}, {-0.5, 0.5, "-0.5"}};
    for (const auto &l : labels) EXPECT_EQ(tick_label(l.v, l.step), l.label);
}

figure regression_figure() {
    figure f;
    f.title = "KYTJ820101 Hydropathy index (Kyte-Doolittle, 1982), Average for a fragment 12-19";
    f.x_title = "measured activity";
    f.y_title = "fitted activity";
    // The y values alone span only -0.5 to 1.7; the square form makes both axes cover -0.8 to 1.9.
    f.square = true;
    figure_series pts;
    pts.x = {-0.8, 0.1, 0.65, 1.9};
    pts.y = {-0.5, 0.3, 0.5, 1.7};
    // The copy takes over the other settings of pts; its points are then replaced by a single
    // labelled one.
    figure_series numbered = pts;
    numbered.x = {1.2};
    numbered.y = {-0.3};
    numbered.labels = {"123"};
    f.series = {pts, numbered};
    return f;
}

bool tool(const char *name) {
    return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(PaperFigure, PdfHoldsTheWholeTitleAxisTitlesAndRoundTicks) {
    if (!tool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    scratch_dir d;
    const figure f = regression_figure();
    ASSERT_EQ(write_figure(f, d.path("fig.pdf"), figure_format::pdf, 480, 360), 0);
    const std::string cmd = "pdftotext " + d.path("fig.pdf") + " " + d.path("fig.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string text = read_all(d.path("fig.txt"));
    // The title is searched for in two pieces, so a line break between them in the figure does not
    // matter.
    for (const char *want : {"Average for a fragment 12-19", "KYTJ820101", "measured activity",
                             "fitted activity", "123", "-1.0", "-0.5", "0.5", "1.5", "2.0"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_EQ(text.find("ESC"), std::string::npos);
}

// True when the pixel at (x, y) of an RGB image or one of its neighbours is dark.
bool dark_near(cairo_surface_t *img, double x, double y) {
    const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    // A row may take more bytes than 4 * w, so rows are stepped by the stride.
    const int stride = cairo_image_surface_get_stride(img);
    const unsigned char *data = cairo_image_surface_get_data(img);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Truncation picks the pixel that holds the coordinate, and the 3 x 3 patch around it
            // allows for a rounding difference of one pixel.
            const int px = int(x) + dx, py = int(y) + dy;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            const unsigned char *p = data + py * stride + px * 4;
            // All three colour bytes must be low, so light greys and bright colours do not count
            // as dark.
            if (p[0] < 100 && p[1] < 100 && p[2] < 100) return true;
        }
    return false;
}

TEST(PaperFigure, PointsSitWhereTheDataPutsThem) {
    scratch_dir d;
    const figure f = regression_figure();
    const int w = 800, h = 600;
    ASSERT_EQ(write_figure(f, d.path("fig.png"), figure_format::png, w, h), 0);
    ASSERT_EQ(write_figure(f, d.path("fig.svg"), figure_format::svg, w, h), 0);
    std::vector<std::string> pictures = {d.path("fig.png")};
    if (tool("rsvg-convert")) {
        // The white background matters: cairo stores a transparent pixel as zero bytes, which
        // dark_near would take for a dark one.
        const std::string cmd = "rsvg-convert -w 800 -h 600 -b white -o " + d.path("svg.png") + " " +
                                d.path("fig.svg");
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        pictures.push_back(d.path("svg.png"));
    }
    const figure_layout L = layout_figure(f, w, h);
    // Both axes share the range of all the values, -0.8 to 1.9: ticks -1.0 to 2.0 by 0.5.
    EXPECT_DOUBLE_EQ(L.x0, -1.0);
    EXPECT_DOUBLE_EQ(L.x1, 2.0);
    EXPECT_DOUBLE_EQ(L.y0, -1.0);
    EXPECT_DOUBLE_EQ(L.y1, 2.0);
    // The axis runs from -1 to 2, hence the offset 1 and the width 3: x = 1.9 lies at 2.9 / 3 of
    // the plot width.
    auto px = [&](double x) { return L.left + (x + 1.0) / 3.0 * (L.right - L.left); };
    // Pixel rows grow downwards, so y is measured up from the bottom edge.
    auto py = [&](double y) { return L.bottom - (y + 1.0) / 3.0 * (L.bottom - L.top); };
    for (const auto &pic : pictures) {
        SCOPED_TRACE(pic);
        cairo_surface_t *img = cairo_image_surface_create_from_png(pic.c_str());
        ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(img), w);
        // Cairo asks for a flush before the pixel memory is read directly.
        cairo_surface_flush(img);
        for (std::size_t i = 0; i < f.series[0].x.size(); ++i)
            EXPECT_TRUE(dark_near(img, px(f.series[0].x[i]), py(f.series[0].y[i]))) << i;
        // Empty places of the plot stay white: the middle of the upper left quarter.
        EXPECT_FALSE(dark_near(img, px(-0.25), py(1.25)));
        EXPECT_FALSE(dark_near(img, px(1.6), py(0.2)));
        cairo_surface_destroy(img);
    }
    EXPECT_EQ(write_figure(f, d.path("no/such/dir/fig.png"), figure_format::png, w, h), -1);
    // A size too small for the figure is refused without leaving a file behind.
    EXPECT_EQ(write_figure(f, d.path("tiny.png"), figure_format::png, 8, 8), -1);
    EXPECT_FALSE(file_exists(d.path("tiny.png")));
}

} // namespace
