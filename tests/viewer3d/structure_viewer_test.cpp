// The viewer driven through the headless front end: the chain strip, the turning keys, Enter and
// Del, the colour and options editors, the profile and simple-marking modes, the hard copy, and
// "View 3D-st" turning a spatial site back into fragment marks. Expected sites are read off
// the hand-placed structures; colours are EGA codes shown as index code - 48.
#include "viewer3d/structure_viewer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/graphics_font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/printer.h"
#include "viewer3d/molecule_drawing.h"
#include "viewer3d/molecule_geometry.h"
#include "viewer_test_support.h"

namespace fs = std::filesystem;

namespace {

std::string repeat(const std::string& key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += key + " ";
    return s;
}

class Viewer : public ::testing::Test {
  protected:
    void SetUp() override {
        gfont_use_builtin(true);
        gfx_reset();
        view_reset();
        mol_settings() = mol_look();
        headless_set_throw_on_out_of_keys(true);
    }
    void TearDown() override {
        free_3d_str();
        view_reset();
        mol_settings() = mol_look();
        gfx_reset();
        headless_set_throw_on_out_of_keys(false);
        headless_start("");
    }
    // Runs the viewer on the keys; the site list in and out.
    int run(const std::string& keys, std::vector<int>& site, int flag_pr = 0, double radius = 0,
            const double* prof = nullptr, int len_pr = 0) {
        headless_start(keys);
        int len = int(site.size());
        site.resize(200);
        const int r =
            plot_3d("", site.data(), &len, 200, {1, radius}, {prof, len_pr, 1.0, 0.0}, flag_pr);
        site.resize(std::size_t(len));
        return r;
    }
    // Pixels of colour index c in the box of strip letter i of the last screen.
    static int strip_pixels(int i, int c) {
        const int x0 = 8 + 16 * i + 4, y0 = GFX_HEIGHT - 1 - 11 - 16 + 2;
        int n = 0;
        for (int y = y0; y < y0 + 8; ++y)
            for (int x = x0; x < x0 + 8; ++x)
                n += gfx_pixels()[std::size_t(y) * GFX_WIDTH + std::size_t(x)] == c;
        return n;
    }
};

} // namespace

TEST_F(Viewer, chain_strip_walks_and_scrolls) {
    const struct {
        int n;
        std::string keys;
        int residue;
    } cases[] = {
        {30, "End", 30},
        {30, "End " + repeat("Left", 29), 1},
        {30, "End " + repeat("Left", 35), 1},
        {30, repeat("Right", 40), 30},
        {100, "", 1},
        {100, "End", 100},
        {100, "End " + repeat("Left", 38), 62}, // the window shows entries 61..99
        {100, "End " + repeat("Left", 39), 61}, // one more scrolls it
        {100, repeat("Right", 38), 39},
        {100, repeat("Right", 39), 40},
        {100, "End Home", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + ": " + c.keys);
        ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(c.n, 3.8f)));
        std::vector<int> site;
        ASSERT_EQ(run(c.keys + " Enter F10", site), 0);
        EXPECT_EQ(site, std::vector<int>{c.residue});
    }
}

TEST_F(Viewer, site_mode_marks_and_returns_the_neighbourhood) {
    ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(10, 3.8f)));
    const struct {
        std::vector<int> start;
        std::string keys;
        std::vector<int> site;
    } cases[] = {
        {{3}, "", {2, 3, 4}},                  // unchanged: the neighbours come back too
        {{1}, "End Enter", {1, 2, 9, 10}},     // Enter makes another centre
        {{1, 6}, "Del", {}},                    // Del clears every mark
        {{1}, "Del Right Right Enter", {2, 3, 4}},
        {{}, "F1 Esc q", {}},                   // ignored keys
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::vector<int> site = c.start;
        ASSERT_EQ(run(c.keys + " F10", site, 0, 4.0), 0);
        EXPECT_EQ(site, c.site);
    }
    EXPECT_FALSE(gfx_active()) << "the viewer leaves graphics mode";
}

TEST_F(Viewer, ignored_keys_change_nothing_on_screen) {
    ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(12, 3.8f)));
    std::vector<int> site{4};
    ASSERT_EQ(run("F10", site), 0);
    const std::vector<unsigned char> before(gfx_pixels(), gfx_pixels() + GFX_WIDTH * GFX_HEIGHT);
    site = {4};
    ASSERT_EQ(run("F1 Esc a F8 F10", site), 0);
    const std::vector<unsigned char> after(gfx_pixels(), gfx_pixels() + GFX_WIDTH * GFX_HEIGHT);
    EXPECT_TRUE(before == after);
}

TEST_F(Viewer, turning_keys_take_waiting_presses_at_once) {
    // A bent trace so that every axis moves something.
    ASSERT_TRUE(viewer_test::load({{1, 2, 3, 1, 'A', ATOM_CA},
                                   {-2, 0.5f, 1, 2, 'A', ATOM_CA},
                                   {0.5f, -3, -2, 3, 'A', ATOM_CA}}));
    const struct {
        std::string keys;
        double angle;
        char axis;
    } cases[] = {
        {"x ~x ~x", 30, 'x'},       // three presses waiting: one turn of 30 degrees
        {"x ~x ~Ctrl+X", 10, 'x'},  // +20 at once, then the waiting Ctrl+X turns back 10
        {"Ctrl+Y", -10, 'y'},
        {"z ~z", 20, 'z'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        view_reset();
        std::vector<int> site;
        ASSERT_EQ(run(c.keys + " F10", site), 0);
        double x[3], y[3], z[3];
        for (int i = 0; i < 3; ++i)
            x[i] = X_3str[std::size_t(i)], y[i] = Y_3str[std::size_t(i)], z[i] = Z_3str[std::size_t(i)];
        Rotation(x, y, z, 3, c.angle, c.axis);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(view_X()[i], x[i], 1e-12);
            EXPECT_NEAR(view_Y()[i], y[i], 1e-12);
            EXPECT_NEAR(view_Z()[i], z[i], 1e-12);
        }
    }
    // The orientation lasts into the next run.
    view_reset();
    std::vector<int> site;
    ASSERT_EQ(run("x F10", site), 0);
    ASSERT_EQ(run("x F10", site), 0);
    double x = X_3str[0], y = Y_3str[0], z = Z_3str[0];
    Rotation(&x, &y, &z, 1, 20, 'x');
    EXPECT_NEAR(view_Y()[0], y, 1e-12);
    EXPECT_NEAR(view_Z()[0], z, 1e-12);
}

TEST_F(Viewer, simple_marking_uses_the_marking_colour) {
    ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(6, 3.8f)));
    const struct {
        std::string keys;
        int colour; // index of the first strip letter
    } cases[] = {
        {"", 14},                              // unmarked: chain colour 62
        {"Enter", 12},                         // LOW at start: neighbour colour 60
        {"F3 Esc Enter", 11},                  // HIGH: centre colour 59
        {"F3 Esc Enter F2 Esc Enter", 14},     // MEAN erases the mark
        {"F4 Esc Enter", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::vector<int> site{1, 2};
        ASSERT_EQ(run(c.keys + " F10", site, 2), 0);
        EXPECT_TRUE(site.empty()) << "no site outside site mode";
        EXPECT_GT(strip_pixels(0, c.colour), 0);
        EXPECT_GT(strip_pixels(1, 14), 0) << "the next residue stays unmarked";
    }
}

TEST_F(Viewer, profile_mode_marks_by_the_thresholds) {
    ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(3, 3.8f)));
    const double prof[3] = {0.5, 2.0, -1.0}; // thresholds 1.0 (high) and 0.0 (low)
    std::vector<int> site;
    ASSERT_EQ(run("F10", site, 1, 0.0, prof, 3), 0);
    EXPECT_GT(strip_pixels(0, 14), 0);
    EXPECT_GT(strip_pixels(1, 11), 0);
    EXPECT_GT(strip_pixels(2, 12), 0);
    EXPECT_TRUE(site.empty());
}

TEST_F(Viewer, status_box_shows_the_residue_and_its_value) {
    // The box at the top left: grey, black text from (12, 16). The expected text is drawn alone
    // on a cleared screen and the two boxes compared.
    ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(4, 3.8f, 7))); // residues 7 .. 10
    std::vector<double> prof(12, 0.0);
    prof[7] = 2.0;  // residue 8
    prof[9] = -1.5; // residue 10
    const struct {
        std::string keys;
        int flag_pr;
        const char* text;
    } cases[] = {
        {"Right", 1, "POSITION:    8  VALUE: 2.000"},
        {"End", 1, "POSITION:   10  VALUE:-1.500"},
        {"", 0, "POSITION:    7"},
        {"F3 Esc", 2, "POSITION:    7  STATUS:   HIGH"},
        {"F2 Esc", 2, "POSITION:    7  STATUS:   MEAN"},
        {"", 2, "POSITION:    7  STATUS:    LOW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> site;
        ASSERT_EQ(run(c.keys + " F10", site, c.flag_pr, 0.0, prof.data(), 12), 0);
        const std::vector<unsigned char> got(gfx_pixels(), gfx_pixels() + GFX_WIDTH * GFX_HEIGHT);
        cleardevice();
        setfillstyle(SOLID_FILL, 7);
        bar(8, 14, 8 + 8 * 32, 24);
        setcolor(0);
        outtextxy(12, 16, c.text);
        int differ = 0;
        for (int y = 14; y <= 24; ++y)
            for (int x = 8; x <= 8 + 8 * 32; ++x)
                differ += got[std::size_t(y) * GFX_WIDTH + std::size_t(x)] !=
                          gfx_pixels()[std::size_t(y) * GFX_WIDTH + std::size_t(x)];
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(Viewer, bars_of_each_mode_and_editor) {
    // Grey lines of 11 rows with black text from row + 2 and red key names over it; in the editor
    // lines the selected item is rewritten in colour 62 (index 14). The screen is taken while the
    // viewer waits for more keys; the expected lines are drawn alone and compared row by row.
    ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(3, 3.8f)));
    const char* top = " GO:   ,   ,     ,    . MARK -      . CLEAR -    .  ROTATE: ";
    const char* top_keys =
        "     <-  ->  HOME  END         ENTER          DEL           X Y Z Ctrl X Y Z";
    const char* site_bar =
        "  -HELP   -PROTEIN   -SITE CENTERS   -NEIGHBOURS   -OPTIONS   -PRINT    -QUIT";
    const char* site_keys =
        "F1      F2         F3              F4            F5         F6       F10     ";
    const char* group_bar =
        "  -HELP   -MEAN GROUP   -HIGH GROUP   -LOW GROUP   -OPTIONS   -PRINT    -QUIT";
    const char* group_keys =
        "F1      F2            F3            F4           F5         F6       F10";
    const char* chain =
        "Color:SIDE CH CA BACKBONE BACKGRND. Width:SIDE CH BACKBONE CA Change:GREY + -";
    const char* misk =
        " NUMERATION SIZE DISTANCE BETWEEN PICTURES STEREOANGLE  Change: GREY <--> + -";
    const struct {
        std::string keys;
        int flag_pr;
        const char *text, *red;
        int item_at, item_len;
    } cases[] = {
        {"", 0, site_bar, site_keys, 0, 0},
        {"", 2, group_bar, group_keys, 0, 0},
        {"", 1, group_bar, group_keys, 0, 0},
        {"F2 Right Right", 0, chain, nullptr, 17, 8}, // BACKBONE colour
        {"F4 Left", 0, chain, nullptr, 59, 2},        // CA size, by wrapping
        {"F5 Right Right", 2, misk, nullptr, 17, 25}, // DISTANCE BETWEEN PICTURES
    };
    auto line_at = [](int y, const char* text, const char* red) {
        setfillstyle(SOLID_FILL, 7);
        bar(0, y, GFX_WIDTH - 1, y + 10);
        setcolor(0);
        outtextxy(0, y + 2, text);
        setcolor(4);
        if (red) outtextxy(0, y + 2, red);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys + " mode " + std::to_string(c.flag_pr));
        headless_start(c.keys);
        int len = 0;
        const double prof[3] = {0, 0, 0};
        EXPECT_THROW(plot_3d("", nullptr, &len, 0, {1, 0.0}, {prof, 3, 1.0, 0.0}, c.flag_pr),
                     HeadlessOutOfKeys);
        const std::vector<unsigned char> got(gfx_pixels(), gfx_pixels() + GFX_WIDTH * GFX_HEIGHT);
        cleardevice();
        line_at(0, top, top_keys);
        line_at(GFX_HEIGHT - 11, c.text, c.red);
        if (c.item_len > 0) {
            setfillstyle(SOLID_FILL, 7);
            bar(c.item_at * 8, GFX_HEIGHT - 11, (c.item_at + c.item_len) * 8 - 1, GFX_HEIGHT - 1);
            setcolor(62);
            outtextxy(c.item_at * 8, GFX_HEIGHT - 9,
                      std::string(c.text + c.item_at, std::size_t(c.item_len)).c_str());
        }
        for (int y = 0; y < GFX_HEIGHT; y = y == 10 ? GFX_HEIGHT - 11 : y + 1) {
            int differ = 0;
            for (int x = 0; x < GFX_WIDTH; ++x)
                differ += got[std::size_t(y) * GFX_WIDTH + std::size_t(x)] !=
                          gfx_pixels()[std::size_t(y) * GFX_WIDTH + std::size_t(x)];
            EXPECT_EQ(differ, 0) << "row " << y;
        }
        closegraph();
    }
}

TEST_F(Viewer, colour_editor_steps) {
    ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(4, 3.8f)));
    mol_look& L = mol_settings();
    const struct {
        std::string keys;
        int* field;
        int from, to;
    } cases[] = {
        {"F2 GreyPlus", &L.color_res_chain, 7, 56},
        {"F2 GreyMinus", &L.color_res_chain, 56, 7},
        {"F2 GreyPlus", &L.color_res_chain, 63, 63},
        {"F2 GreyMinus", &L.color_res_chain, 0, 0},
        {"F3 Right GreyPlus GreyPlus", &L.color_CA_site_c, 59, 61},
        {"F4 Right Right GreyMinus", &L.color_backborn_site, 60, 59},
        {"F2 Left Left Left Left " + repeat("GreyPlus", 9), &L.col_back, 0, 7},
        {"F2 Left Left Left Left GreyMinus", &L.col_back, 0, 0},
        {"F3 Left Left Left GreyPlus", &L.size_res_site_c, 0, 1},
        {"F3 Left Left Left GreyPlus GreyPlus GreyPlus", &L.size_res_site_c, 0, 3},
        {"F3 Left Left GreyMinus", &L.size_backborn_site_c, 3, 1},
        {"F3 Left Left GreyMinus GreyMinus GreyMinus", &L.size_backborn_site_c, 3, 0},
        {"F4 Left GreyPlus GreyPlus", &L.size_CA_site, 5, 7},
        {"F4 Left " + repeat("GreyMinus", 7), &L.size_CA_site, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        L = mol_look();
        *c.field = c.from;
        std::vector<int> site;
        ASSERT_EQ(run(c.keys + " Esc F10", site), 0);
        EXPECT_EQ(*c.field, c.to);
    }
}

TEST_F(Viewer, options_editor_and_settings_that_last) {
    ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(4, 3.8f)));
    mol_look& L = mol_settings();
    std::vector<int> site;
    // First run: the layout of the 640 x 350 screen gives the half size 140.
    ASSERT_EQ(run("F10", site), 0);
    EXPECT_EQ(L.Raz, 140);
    ASSERT_EQ(run("F5 GreyPlus Right GreyPlus Right GreyMinus Right GreyMinus Esc F10", site), 0);
    EXPECT_EQ(L.shag_raz, 11);
    EXPECT_EQ(L.Raz, 150);
    EXPECT_EQ(L.R_ey, -10);
    EXPECT_EQ(L.stereoangl, 4.0);
    // The next run keeps them; the wrap from the first item goes to the stereo angle.
    ASSERT_EQ(run("F5 Left GreyPlus GreyPlus Esc F10", site), 0);
    EXPECT_EQ(L.Raz, 150);
    EXPECT_EQ(L.stereoangl, 6.0);
    L.shag_raz = 0;
    L.stereoangl = 0;
    L.Raz = 5;
    ASSERT_EQ(run("F5 GreyMinus Right GreyMinus Right Right GreyMinus Esc F10", site), 0);
    EXPECT_EQ(L.shag_raz, 0);
    EXPECT_EQ(L.Raz, 5);
    EXPECT_EQ(L.stereoangl, 0.0);
}

TEST_F(Viewer, nothing_to_show) {
    std::vector<int> site{3};
    EXPECT_EQ(run("", site), 0) << "no structure";
    EXPECT_TRUE(site.empty());
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'A', ATOM_N}, {1, 0, 0, 1, 'A', ATOM_C}}));
    site = {1};
    EXPECT_EQ(run("", site), 0) << "no CA atom: no graphics, no key read";
    EXPECT_FALSE(gfx_active());
    // "Spatial Site" then keeps the fragment marks as they were.
    redtxt1 v1;
    v1.colf = 20;
    markbl mb;
    mb.nmcol = 2;
    mb.cmcolm[0] = 1, mb.markcol1[0] = 3, mb.markcol2[0] = 5;
    mb.cmcolm[1] = 0, mb.markcol1[1] = 8, mb.markcol2[1] = 9;
    const markbl kept = mb;
    const int color[6] = {0, 7, 15, 0, 8, 7};
    headless_start("Enter");
    ASSERT_EQ(view_3str("", mb, calc(), v1, color), 0);
    EXPECT_TRUE(kept == mb);
}

TEST_F(Viewer, spatial_site_from_marks_and_back_with_a_hard_copy) {
    const fs::path dir =
        fs::temp_directory_path() / ("tessarin-viewer-copy-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("TESSARIN_PRINTER", (dir / "copy.prn").string().c_str(), 1);
    prn_set_start_dir(dir.string() + "/");

    // The example structure, CA atoms of chain A residues 1-99 and of chain B numbered alike.
    ASSERT_EQ(read_coord_range(TESSARIN_SOURCE_DIR "/examples/1HPV.PDB", 1, 0, 25000), 0);
    ASSERT_EQ(Len_3str, 198);
    redtxt1 v1;
    v1.colf = 99;
    markbl mb;
    mb.nmcol = 3;
    mb.cmcolm[0] = 1, mb.markcol1[0] = 25, mb.markcol2[0] = 25;
    mb.cmcolm[1] = 0, mb.markcol1[1] = 60, mb.markcol2[1] = 62; // switched off: not a centre
    mb.cmcolm[2] = 1, mb.markcol1[2] = 50, mb.markcol2[2] = 50;
    const int color[6] = {0, 7, 15, 0, 8, 7};
    calc clc;
    clc.atom = 1;
    clc.radius = 0.0;
    // "Spatial Site"; the cursor to residue 3 and Enter makes it a centre too; a hard copy on the
    // dot-matrix printer; F10.
    headless_start("Enter Right Right Enter F6 n F10");
    ASSERT_EQ(view_3str("", mb, clc, v1, color), 0);
    // Radius 0: the centres alone. A residue number names its first atoms in the file, those of
    // chain A, so the site is 3, 25 and 50.
    EXPECT_EQ(mb.nmcol, 3);
    EXPECT_EQ(mb.markcol1[0], 3);
    EXPECT_EQ(mb.markcol2[0], 3);
    EXPECT_EQ(mb.markcol1[1], 25);
    EXPECT_EQ(mb.markcol2[1], 25);
    EXPECT_EQ(mb.markcol1[2], 50);
    EXPECT_EQ(mb.markcol2[2], 50);
    EXPECT_EQ(mb.cmcolm[0] + mb.cmcolm[1] + mb.cmcolm[2], 3);
    EXPECT_EQ(mb.cmcolm[3], 0);
    EXPECT_GT(fs::file_size(dir / "copy.prn"), 0u);
    EXPECT_TRUE(fs::exists(dir / "copy-001.png"));

    // "Simple Marking" leaves the marks alone; Esc on the menu does nothing.
    const markbl kept = mb;
    headless_start("Down Enter Enter F10");
    ASSERT_EQ(view_3str("", mb, clc, v1, color), 0);
    headless_start("Esc");
    ASSERT_EQ(view_3str("", mb, clc, v1, color), 0);
    headless_start("F1 Esc"); // F1 on the menu: the viewer's help topic
    ASSERT_EQ(view_3str("", mb, clc, v1, color), 0);
    ASSERT_FALSE(headless_commands().empty());
    EXPECT_NE(headless_commands().back().find("970"), std::string::npos);
    EXPECT_TRUE(kept == mb);

    unsetenv("TESSARIN_PRINTER");
    fs::remove_all(dir);
}
