// Paper figures of the screen graphs: F4 in an activity graph and in a profile graph writes
// graph-N.svg, .pdf and .png in the current directory (driven through the headless front end),
// with the axis titles and the whole title, and the figures carry the graph's own points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "formats/graph_figures.h"
#include "import_test_support.h"
#include "platform/graphics_font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "profiles/graphs.h"

namespace {

// Runs in a scratch directory, the working directory put back afterwards.
struct in_scratch {
    // Destroyed only after the destructor's body has run, so the process has already left the
    // directory by then.
    scratch_dir d;
    std::string old;
    // The old directory is saved before the change; from here on, the relative names the tests use
    // refer to the scratch directory.
    in_scratch() {
        old = std::filesystem::current_path().string();
        std::filesystem::current_path(d.dir);
        gfont_use_builtin(true);
        gfx_reset();
    }
    // Puts back the process-wide state as well, including the font choice and the key script, so
    // that nothing carries over into the next test.
    ~in_scratch() {
        closegraph();
        gfx_reset();
        gfont_use_builtin(false);
        headless_start("");
        std::filesystem::current_path(old);
    }
};

// Gives the PDF's text, or an empty string when pdftotext is absent or fails; callers then skip
// their text checks instead of failing. It writes out.txt to the current directory, so it needs an
// in_scratch alive.
std::string pdf_text(const std::string &pdf) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) return "";
    const std::string cmd = "pdftotext " + pdf + " out.txt";
    if (std::system(cmd.c_str()) != 0) return "";
    return read_all("out.txt");
}

// Two F4 presses in one graph must give two numbered sets of three files and no third, so a second
// press does not overwrite the first.
TEST(GraphFigures, F4InAnActivityGraphWritesEachTimeAndKeepsTheScreen) {
    in_scratch s;
    const double fitted[] = {0.5, 1.0, 2.0};
    const double measured[] = {0.4, 1.3, 1.9};
    double act[3] = {};
    // A header line is a field of 80 bytes; the title fills the first 30 and the rest stay null.
    std::string head(80, '\0');
    head.replace(0, 30, " Theoretical-Mesured activity ");
    headless_start("F3 F4 F4 Esc");
    const int area[4] = {8, 5, 74, 17};
    EXPECT_EQ(graf_(graph_panels{measured, fitted, act, 3, 1, head.data(), 4, 1}, area), 0);
    for (const char *f : {"graph-1.svg", "graph-1.pdf", "graph-1.png", "graph-2.svg", "graph-2.pdf",
                          "graph-2.png"})
        EXPECT_TRUE(file_exists(f)) << f;
    EXPECT_FALSE(file_exists("graph-3.svg"));
    const std::string text = pdf_text("graph-1.pdf");
    if (!text.empty()) {
        for (const char *want : {"Theoretical-Mesured activity", "fitted activity", "measured activity"})
            EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    }
}

TEST(GraphFigures, ProfileGraphF4KeepsItsFourHeaderLines) {
    in_scratch s;
    std::string head(320, '\0');
    const char *lines[] = {"KYTJ820101 Hydropathy index (Kyte-Doolittle, 1982) Average for a fragment",
                           "window 5", "hydropathy", "alignment column"};
    // Line k starts at byte 80 * k: 0, 80, 160 and 240. Replacing as many bytes as are written
    // keeps the buffer at 320, so later lines do not shift.
    for (int k = 0; k < 4; ++k) head.replace(std::size_t(k) * 80, std::strlen(lines[k]), lines[k]);
    const double xx[] = {1, 2, 3, 4}, y[] = {0.5, -1.5, 2.5, 1.0};
    headless_start("F4 Esc");
    const int area[4] = {8, 5, 74, 17};
    EXPECT_EQ(graf_profile(y, xx, 4, 1, head.data(), area), 0);
    ASSERT_TRUE(file_exists("graph-1.pdf"));
    const std::string text = pdf_text("graph-1.pdf");
    if (!text.empty()) {
        for (const char *want : lines)
            EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    }
}

// Checks the figure's data without drawing. Panel 1 of two three-point panels must take elements 3
// to 5 of each array and the header line at byte 80. The x values come from mat_val; the y values
// are new_act for the line and act for the second series.
TEST(GraphFigures, PanelsCarryTheGraphsOwnPoints) {
    // Two panels of three points (graf_'s layout: panel after panel).
    const double new_act[] = {1, 2, 3, 4, 5, 6}, mat_val[] = {10, 20, 30, 40, 50, 60};
    double act[] = {7, 8, 9, 10, 11, 12};
    std::string head(160, '\0');
    head.replace(80, 10, "2) Volume,");
    // The panel index counts from 0, and the last argument turns on the point labels, numbered
    // from 1 within the panel.
    const figure f =
        panel_figure(graph_panels{new_act, mat_val, act, 3, 2, head.data(), 3, 1}, 1, true);
    EXPECT_EQ(f.x_title, "2) Volume,");
    EXPECT_EQ(f.y_title, "measured activity");
    ASSERT_EQ(f.series.size(), 2u);
    EXPECT_TRUE(f.series[0].line);
    EXPECT_EQ(f.series[0].x, (std::vector<double>{40, 50, 60}));
    EXPECT_EQ(f.series[0].y, (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(f.series[1].y, (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(f.series[1].labels, (std::vector<std::string>{"1", "2", "3"}));
    // Here the last member of graph_panels is 50 instead of 1, which changes the y title to
    // "group"; passing false leaves the labels empty.
    const figure g =
        panel_figure(graph_panels{new_act, mat_val, act, 3, 2, head.data(), 3, 50}, 0, false);
    EXPECT_EQ(g.y_title, "group");
    EXPECT_TRUE(g.series[1].labels.empty());
    std::vector<double> many_x(123), many_y(123);
    const figure m = panel_figure(
        graph_panels{many_y.data(), many_x.data(), many_y.data(), 123, 1, nullptr, 2, 1}, 0, true);
    EXPECT_EQ(m.series[0].labels.back(), "123"); // the whole number, not its first two digits
}

// The value must be two numbers joined by 'x' with nothing after them. Anything else gives 1600 by
// 1200 for both sides, so "800x" does not keep its 800; the well-formed "8x8" falls back too.
TEST(GraphFigures, PngSizeFromTheEnvironment) {
    const struct {
        const char *value;
        int w, h;
    } cases[] = {{"800x600", 800, 600}, {"800x", 1600, 1200}, {"8x8", 1600, 1200},
                 {"800x600px", 1600, 1200}, {"", 1600, 1200}};
    for (const auto &c : cases) {
        setenv("TESSARIN_FIGURE_SIZE", c.value, 1);
        // Starting from 0 shows that the function writes both sizes itself, even when it falls
        // back.
        int w = 0, h = 0;
        figure_png_size(w, h);
        EXPECT_EQ(w, c.w) << c.value;
        EXPECT_EQ(h, c.h) << c.value;
    }
    // The environment belongs to the whole process, so the variable is removed before other tests
    // write figures.
    unsetenv("TESSARIN_FIGURE_SIZE");
}

} // namespace
