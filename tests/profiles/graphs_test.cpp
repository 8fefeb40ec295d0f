// Graph plotting through the headless front end. Expected pixel positions are worked out here by
// hand from the layout and scaling rules: cells of 8 x 14 pixels, left = (lf - 1) x 8,
// bottom = (dn - 1) x 14, px = left + trunc(npixX (x - vminX) / (vmaxX - vminX)),
// py = bottom - trunc(npixY (y - vminY) / (vmaxY - vminY)). Texts are checked by drawing the
// expected text alone on a clear screen and comparing the box it covers.
#include "profiles/graphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/graphics_font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/printer.h"

namespace fs = std::filesystem;

namespace {

using Screen = std::vector<unsigned char>;

Screen snapshot() {
    return Screen(gfx_pixels(), gfx_pixels() + GFX_WIDTH * GFX_HEIGHT);
}

bool lit(const Screen& s, int x, int y) {
    return x >= 0 && y >= 0 && x < GFX_WIDTH && y < GFX_HEIGHT &&
           s[std::size_t(y) * GFX_WIDTH + std::size_t(x)] != 0;
}

// True when the box of text at (x, y) in shot shows exactly that text and nothing else.
::testing::AssertionResult shows_text(const Screen& shot, int x, int y, const char* text,
                                      int dir = HORIZ_DIR) {
    cleardevice();
    settextstyle(DEFAULT_FONT, dir, 1);
    setcolor(15);
    outtextxy(x, y, text);
    int w = textwidth(text), h = textheight(text);
    if (dir == VERT_DIR) std::swap(w, h);
    Screen want = snapshot();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    cleardevice();
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (lit(want, xx, yy) != lit(shot, xx, yy))
                return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << "," << y
                                                     << ") differs at (" << xx << "," << yy << ")";
    return ::testing::AssertionSuccess();
}

std::string header4(const char* a, const char* b, const char* c, const char* d) {
    std::string h(320, '\0');
    std::memcpy(&h[0], a, std::strlen(a));
    std::memcpy(&h[80], b, std::strlen(b));
    std::memcpy(&h[160], c, std::strlen(c));
    std::memcpy(&h[240], d, std::strlen(d));
    return h;
}

class GrafTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tessarin-graf-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        setenv("TESSARIN_PRINTER", (dir / "out.prn").string().c_str(), 1);
        prn_set_start_dir(dir.string() + "/");
        gfont_use_builtin(true);
        gfx_reset();
    }
    void TearDown() override {
        closegraph();
        gfx_reset();
        gfont_use_builtin(false);
        unsetenv("TESSARIN_PRINTER");
        headless_set_throw_on_out_of_keys(false);
        headless_start("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void keys(const std::string& script) {
        headless_start(script);
        headless_set_throw_on_out_of_keys(true);
    }
    // Graphics mode again over the screen the graph left, to draw comparison texts.
    Screen after() {
        Screen s = snapshot();
        int d = DETECT, m = 0;
        initgraph(&d, &m, "");
        return s;
    }
};

const int profile_area[4] = {8, 5, 74, 17}; // left 56, top 56, right 584, bottom 224

} // namespace

TEST(graphs, sort_d_sorts_with_the_old_positions) {
    struct Case {
        std::vector<double> in, sorted;
        std::vector<int> p;
    } cases[] = {
        {{3, 1, 2}, {1, 2, 3}, {1, 2, 0}},
        {{2, 1, 1}, {1, 1, 2}, {1, 2, 0}}, // the first strictly smallest is swapped in
        {{5}, {5}, {0}},
        {{-1, -1.5, 4, 0}, {-1.5, -1, 0, 4}, {1, 0, 3, 2}},
    };
    for (auto& c : cases) {
        std::vector<int> p(c.in.size(), -1);
        EXPECT_EQ(sort_d(c.in.data(), int(c.in.size()), p.data()), 0);
        EXPECT_EQ(c.in, c.sorted);
        EXPECT_EQ(p, c.p);
    }
}

TEST(graphs, ranges_widen_from_the_seed) {
    double lo = 2, hi = 2;
    const double v[] = {3, -1, 2.5};
    min_max1(&lo, &hi, v, 3);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 3);
    double xl = 0, xh = 0, yl = 10, yh = 10;
    const double y[] = {11, 12, 9};
    min_max(&xl, &xh, &yl, &yh, v, y, 3);
    EXPECT_EQ(xl, -1);
    EXPECT_EQ(xh, 3);
    EXPECT_EQ(yl, 9);
    EXPECT_EQ(yh, 12);
}

TEST(graphs, tick_spacing_table) {
    struct Case {
        int n, width, nrazx;
    } cases[] = {
        {401, 66, 50}, {401, 50, 50}, {400, 66, 20}, {201, 51, 20}, {400, 50, 50}, {200, 66, 10},
        {101, 66, 10}, {200, 50, 20}, {100, 66, 10}, {31, 50, 10},  {30, 66, 2},   {21, 66, 2},
        {30, 50, 10},  {21, 50, 10},  {20, 66, 2},   {1, 50, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graf_nrazx(c.n, c.width), c.nrazx) << c.n << " points, width " << c.width;
}

TEST(graphs, area_from_cells) {
    graf_frame f;
    graf_area(f, profile_area);
    EXPECT_EQ(f.left, 56);
    EXPECT_EQ(f.top, 56);
    EXPECT_EQ(f.right, 584);
    EXPECT_EQ(f.bottom, 224);
    EXPECT_EQ(f.npixX, 529);
    EXPECT_EQ(f.npixY, 169);
    EXPECT_EQ(f.lx, 8);
    EXPECT_EQ(f.ly, 14);
}

TEST_F(GrafTest, curves_are_drawn_in_x_order) {
    keys("");
    int d = DETECT, m = 0;
    initgraph(&d, &m, "");
    graf_frame f;
    f.left = 0, f.right = 99, f.npixX = 100, f.top = 0, f.bottom = 99, f.npixY = 100;
    f.vminX = 0, f.vmaxX = 2, f.vminY = 0, f.vmaxY = 10;
    const double x[] = {2, 0, 1}, y[] = {0, 0, 5};
    double work[6];
    plotcurv_(f, x, y, 3, 15, work);
    // Sorted: (0,0) (1,5) (2,0) -> pixels (0,99) (50,49) (100,99).
    Screen s = snapshot();
    EXPECT_TRUE(lit(s, 0, 99));
    EXPECT_TRUE(lit(s, 50, 49));
    EXPECT_TRUE(lit(s, 99, 98));
    EXPECT_FALSE(lit(s, 25, 99)) << "no line joins the points in their given order";
    EXPECT_EQ(work[0], 0);
    EXPECT_EQ(work[4], 5); // the y values reordered alike
}

TEST_F(GrafTest, profile_axes_ticks_labels_and_points) {
    keys("Esc");
    // Eleven columns 1..11 given out of order; y values 0..8.
    const double XX[] = {1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    const double Y[] = {0, 5, 1, 2, 8, 3, 4, 6, 7, 2, 1};
    std::string head = header4("Title", "Sub", "Yname", "Xname");
    EXPECT_EQ(graf_profile(Y, XX, 11, 1, head.data(), profile_area), 0);
    EXPECT_FALSE(gfx_active());
    Screen s = after();

    // x axis along the bottom row 224 from 56 to 584.
    for (int x = 56; x <= 584; ++x)
        EXPECT_TRUE(lit(s, x, 224)) << x;
    // nrazx 2 (width 66, 11 points): k1 = 0, k2 = 6. First tick at vminX = 1 -> 56, last at
    // vmaxX = 11 -> 585; between them 2, 4, 6, 8, 10 -> 56 + trunc(52.9 k) = 108, 214, 320, 426,
    // 532; minor ticks at 3, 5, 7, 9, 11 -> 161, 267, 373, 479, 585.
    const int major[] = {56, 108, 214, 320, 426, 532, 585};
    for (int x : major) {
        EXPECT_TRUE(lit(s, x, 228)) << "major tick reaches bottom + 4 at " << x;
        EXPECT_FALSE(lit(s, x, 229)) << x;
    }
    const int minor[] = {161, 267, 373, 479};
    for (int x : minor) {
        EXPECT_TRUE(lit(s, x, 227)) << x;
        EXPECT_FALSE(lit(s, x, 228)) << "minor tick stops at bottom + 3 at " << x;
    }
    const char* xlabels[] = {"2", "4", "6", "8", "10"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(shows_text(s, major[i + 1], 231, xlabels[i]));
    EXPECT_FALSE(lit(s, 59, 232)) << "no label at the first tick";

    // y axis: rows 224 - trunc(i 169 / 8) = 224, 203, 182, 161, 140, 119, 98, 77, 55; ticks
    // from left - 2 to left + 2; labels at x = 56 - 40.
    const int rows[] = {224, 203, 182, 161, 140, 119, 98, 77, 55};
    for (int i = 0; i <= 8; ++i) {
        EXPECT_TRUE(lit(s, 54, rows[i])) << i;
        // The blank first character is left out: the upright y label passes there.
        char want[8];
        std::snprintf(want, sizeof want, "%4.1f", double(i));
        EXPECT_TRUE(shows_text(s, 24, rows[i], want + 1));
    }
    for (int y = 56; y <= 224; ++y)
        EXPECT_TRUE(lit(s, 56, y));

    // Points: x 3 -> 161, y 5 -> 224 - trunc(105.625) = 119; x 5 -> 267, y 8 -> 55;
    // x 11 -> 585, y 1 -> 224 - 21 = 203.
    EXPECT_TRUE(lit(s, 161, 119));
    EXPECT_TRUE(lit(s, 267, 55));
    EXPECT_TRUE(lit(s, 585, 203));

    // Header: line 1 at (64, 14), line 2 at (64, 28), line 3 upright at (12, 70), line 4 at
    // cell ((74 - 8) / 2 + 8 - 7, 17) = (272, 238); key bar at (40, 336).
    EXPECT_TRUE(shows_text(s, 64, 14, "Title"));
    EXPECT_TRUE(shows_text(s, 64, 28, "Sub"));
    EXPECT_TRUE(shows_text(s, 12, 70, "Yname", VERT_DIR));
    EXPECT_TRUE(shows_text(s, 272, 238, "Xname"));
    EXPECT_TRUE(shows_text(s, 40, 336, "ESC-EXIT    F2-PRINT"));
}

TEST_F(GrafTest, flat_profiles_are_widened) {
    struct Case {
        double v;
        const char* bottom_label;
        const char* top_label;
    } cases[] = {{5, " 4.5", " 5.5"}, {-2, "-2.2", "-1.8"}, {0, "-0.1", " 0.1"}};
    for (const Case& c : cases) {
        keys("Esc");
        const double XX[] = {1, 2, 3}, Y[] = {c.v, c.v, c.v};
        EXPECT_EQ(graf_profile(Y, XX, 3, 1, nullptr, profile_area), 0);
        Screen s = after();
        EXPECT_TRUE(shows_text(s, 16, 224, c.bottom_label)) << c.v;
        EXPECT_TRUE(shows_text(s, 16, 55, c.top_label)) << c.v;
        // The curve runs across the middle: 224 - trunc(169 / 2) = 140.
        EXPECT_TRUE(lit(s, 300, 140)) << c.v;
        closegraph();
    }
}

TEST_F(GrafTest, single_point_profile_gets_an_x_range_of_two) {
    keys("Esc");
    const double XX[] = {7}, Y[] = {3};
    EXPECT_EQ(graf_profile(Y, XX, 1, 1, nullptr, profile_area), 0);
    Screen s = after();
    // x range 6..8: tick 8 -> 56 + 529 = 585 carries its label; y range 2.7..3.3.
    EXPECT_TRUE(shows_text(s, 585, 231, "8"));
    EXPECT_TRUE(shows_text(s, 16, 224, " 2.7"));
    EXPECT_TRUE(shows_text(s, 16, 55, " 3.3"));
}

TEST_F(GrafTest, profile_f2_prints_any_number_of_times) {
    keys("F2 x F2 n Esc");
    const double XX[] = {1, 2}, Y[] = {1, 2};
    EXPECT_EQ(graf_profile(Y, XX, 2, 1, nullptr, profile_area), 0);
    // The first F2 was answered with x (nothing printed), the second with n: one dot-matrix
    // copy of 5 + 44 x 647 bytes.
    EXPECT_EQ(fs::file_size(dir / "out.prn"), 5u + 44u * 647u);
}

TEST_F(GrafTest, zero_and_five_panels_draw_nothing) {
    for (int panels : {0, 5}) {
        keys(""); // no key may be read
        std::vector<double> v(30, 1.0);
        EXPECT_EQ(graf_(graph_panels{v.data(), v.data(), v.data(), 3, panels, nullptr, 1, 1},
                        profile_area),
                  0);
        EXPECT_FALSE(gfx_active());
        Screen s = snapshot();
        EXPECT_EQ(std::count(s.begin(), s.end(), 0), GFX_WIDTH * GFX_HEIGHT) << panels;
    }
}

TEST_F(GrafTest, two_panels_of_curves) {
    keys("Esc");
    // Panel 1 at cells (6,5)-(36,15): left 40, top 56, right 280, bottom 196, 241 x 141.
    // Panel 2 at cells (43,5)-(73,15): left 336, right 576.
    const double mat[] = {0, 5, 10, 0, 5, 10};
    const double newact[] = {0, 10, 5, 1, 2, 3};
    double act[] = {0, 10, 5, 1, 2, 3};
    std::string head(160, '\0');
    std::memcpy(&head[0], "One", 3);
    std::memcpy(&head[80], "Two", 3);
    EXPECT_EQ(graf_(graph_panels{newact, mat, act, 3, 2, head.data(), 1, 1}, profile_area), 0);
    Screen s = after();
    EXPECT_TRUE(shows_text(s, 40, 42, "One"));
    EXPECT_TRUE(shows_text(s, 336, 42, "Two"));
    // x ticks at 40 + trunc(i 241 / 5): 40, 88, 136, 184, 232, 281, labelled 0.0 .. 10.0.
    const int ticks[] = {40, 88, 136, 184, 232, 281};
    const char* labels[] = {" 0.0", " 2.0", " 4.0", " 6.0", " 8.0", "10.0"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(lit(s, ticks[i], 200)) << i;
        EXPECT_TRUE(shows_text(s, ticks[i], 203, labels[i]));
    }
    // y ticks at 196 - trunc(i 141 / 5): 196, 168, 140, 112, 84, 55, labels at x 0.
    const int rows[] = {196, 168, 140, 112, 84, 55};
    for (int i = 0; i < 6; ++i) {
        char want[8];
        std::snprintf(want, sizeof want, "%4.1f", 2.0 * i);
        EXPECT_TRUE(shows_text(s, 0, rows[i], want));
    }
    // Curve points: (5,10) -> (160, 55); (10,5) -> (281, 196 - trunc(70.5)) = (281, 126).
    EXPECT_TRUE(lit(s, 160, 55));
    EXPECT_TRUE(lit(s, 281, 126));
    EXPECT_TRUE(shows_text(s, 40, 336, "ESC-EXIT    F2-PRINT   F3-CHANGE"));
}

TEST_F(GrafTest, points_as_circles_then_labels_with_f3) {
    keys("F3 Esc");
    // One panel in the caller's area (8,5,74,17). Kind 3: curve of (mat, newact) and the points
    // (mat, act). 100 points: point 100 is labelled by its first two digits, "10".
    const int n = 100;
    std::vector<double> mat(n), newact(n, 0.0), act(n, 0.0);
    for (int i = 0; i < n; ++i)
        mat[std::size_t(i)] = i;
    act[99] = 10;
    mat[99] = 49.5;
    EXPECT_EQ(graf_(graph_panels{newact.data(), mat.data(), act.data(), n, 1, nullptr, 3, 1},
                    profile_area),
              0);
    Screen s = after();
    // Labels on the points' own ranges x 0..98, y 0..10: point 100 at
    // (56 + trunc(529 x 49.5 / 98), 224 - 169) = (323, 55), text "10".
    EXPECT_TRUE(shows_text(s, 323, 55, "10"));
}

TEST_F(GrafTest, circles_mark_the_points) {
    keys("Esc");
    const double mat[] = {0, 5, 10, 0, 5, 10}, newact[] = {0, 0, 0, 0, 0, 0};
    double act[] = {0, 10, 5, 0, 10, 5};
    EXPECT_EQ(graf_(graph_panels{newact, mat, act, 3, 2, nullptr, 2, 1}, profile_area), 0);
    Screen s = after();
    // Kind 2, panel 1: the point (5, 10) -> (160, 55), a circle of radius 3 around it, no axes.
    EXPECT_TRUE(lit(s, 160, 52));
    EXPECT_TRUE(lit(s, 163, 55));
    EXPECT_TRUE(lit(s, 162, 57));
    EXPECT_FALSE(lit(s, 160, 55));
    EXPECT_FALSE(lit(s, 100, 196)) << "no x axis";
}

TEST_F(GrafTest, diagonal_overwrites_act) {
    keys("Esc");
    const double mat[] = {1, 2, 3, 4}, newact[] = {2, 4, 6, 8};
    double act[] = {9, 9, 9, 9};
    EXPECT_EQ(graf_(graph_panels{newact, mat, act, 4, 1, nullptr, 4, 1}, profile_area), 0);
    // lo = 1, hi = 8: act[j] = 1 + 7 j / 4.
    EXPECT_EQ(act[0], 1.0);
    EXPECT_EQ(act[1], 2.75);
    EXPECT_EQ(act[2], 4.5);
    EXPECT_EQ(act[3], 6.25);
    Screen s = after();
    // Common scale 1..8 on both axes: point (4, 8) -> (56 + trunc(529 x 3/7), 224 - 169) =
    // (282, 55), circled.
    EXPECT_TRUE(lit(s, 282, 52));
    EXPECT_TRUE(lit(s, 285, 55));
}

TEST_F(GrafTest, group_axis_of_the_discriminant_analysis) {
    keys("Esc");
    const double mat[] = {0, 1, 2, 0, 1, 2}, groups[] = {1, 2, 3, 1, 2, 3};
    double act[] = {1, 2, 3, 1, 2, 3};
    EXPECT_EQ(graf_(graph_panels{groups, mat, act, 3, 2, nullptr, 1, 50}, profile_area), 0);
    Screen s = after();
    // Panel 1: G = 3, y 1..4; group lines across the frame (35..285) at 196 - trunc(141 (g-1)/3):
    // 196, 149, 102; the frame's top at 56 - 5 = 51.
    for (int row : {196, 149, 102, 51}) {
        EXPECT_TRUE(lit(s, 35, row)) << row;
        EXPECT_TRUE(lit(s, 285, row)) << row;
        EXPECT_TRUE(lit(s, 150, row)) << row;
    }
    EXPECT_TRUE(lit(s, 35, 120));
    EXPECT_TRUE(lit(s, 285, 120));
    EXPECT_FALSE(lit(s, 150, 120)) << "no curve";
    EXPECT_FALSE(lit(s, 8, 140)) << "no y labels";
}

TEST_F(GrafTest, panels_f2_prints_and_redraws_the_key_bar) {
    keys("F2 y Esc");
    const double mat[] = {0, 1}, newact[] = {0, 1};
    double act[] = {0, 1};
    EXPECT_EQ(graf_(graph_panels{newact, mat, act, 2, 1, nullptr, 1, 1}, profile_area), 0);
    EXPECT_GT(fs::file_size(dir / "out.prn"), 350u * 3u * 247u);
    Screen s = after();
    EXPECT_TRUE(shows_text(s, 40, 336, "ESC-EXIT    F2-PRINT   F3-CHANGE"));
}

TEST_F(GrafTest, wild_values_draw_without_overflow) {
    // A huge x range, an infinite and a missing value: drawn (or left off the screen) without
    // a long tick loop or an out-of-range conversion.
    keys("Esc Esc");
    const double XX[] = {0, 1e12, 5}, Y[] = {std::nan(""), 1, 1e300};
    EXPECT_EQ(graf_profile(Y, XX, 3, 1, nullptr, profile_area), 0);
    const double mat[] = {0, HUGE_VAL, 1}, newact[] = {1, 2, std::nan("")};
    double act[] = {1, 2, 3};
    EXPECT_EQ(graf_(graph_panels{newact, mat, act, 3, 1, nullptr, 3, 50}, profile_area), 0);
}
