// Colours and sizes from the site marks, and the drawing of a small structure compared pixel for
// pixel with the picture worked out by hand from the projection rule (positions computed below
// in the comments) and drawn with the plain graphics calls in the painter's order.
#include "viewer3d/molecule_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics_font.h"
#include "platform/graphics.h"
#include "viewer3d/molecule_geometry.h"
#include "viewer_test_support.h"

using viewer_test::atom;

namespace {

using Screen = std::vector<unsigned char>;
Screen snapshot() {
    return Screen(gfx_pixels(), gfx_pixels() + GFX_WIDTH * GFX_HEIGHT);
}

class Drawing : public ::testing::Test {
  protected:
    mol_tables t;
    void SetUp() override {
        gfont_use_builtin(true);
        gfx_reset();
    }
    void TearDown() override {
        free_3d_str();
        view_reset();
        gfx_reset();
    }
    void tables(int filter) {
        ASSERT_EQ(mol_tables_make(t, Len_3str), 0);
        bond_m(t.m_s1.data(), t.m_s2.data(), t.m_s3.data(), 0.0, filter);
    }
};

void start_graphics() {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
}

void disc(int x, int y, int size, int col) {
    setcolor(63);
    circle(x, y, 1);
    setcolor(col);
    for (int r = 2; r < size; ++r)
        circle(x, y, r);
    setcolor(56);
    circle(x, y, size > 2 ? size : 2);
}

} // namespace

TEST_F(Drawing, colours_and_sizes_follow_the_marks) {
    // N - CA - C of residue 1 (centre), CA of residue 2 (neighbour), CA of 3 (unmarked), and a
    // side-chain atom of residue 1.
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'A', ATOM_N},
                                   {1.4f, 0, 0, 1, 'A', ATOM_CA},
                                   {2.8f, 0, 0, 1, 'A', ATOM_C},
                                   {1.4f, 1.5f, 0, 1, 'A', ATOM_OTHER},
                                   {5, 0, 0, 2, 'A', ATOM_CA},
                                   {9, 0, 0, 3, 'A', ATOM_CA}}));
    ASSERT_EQ(mol_tables_make(t, Len_3str), 0);
    for (int r = 0; r < 6; ++r)
        t.m_s1[std::size_t(r)] = r, t.m_s2[std::size_t(r)] = t.m_s3[std::size_t(r)] = -1;
    t.m_s2[1] = 0, t.m_s3[1] = 2; // CA - N, CA - C: centre backbone
    t.m_s2[2] = 4;                // C(1) - CA(2): centre to neighbour backbone
    t.m_s2[3] = 1;                // side chain to CA: not backbone
    t.m_s2[4] = 5;                // CA(2) - CA(3): neighbour to unmarked
    t.m_s2[5] = 4;                // CA(3) - CA(2): unmarked row
    const unsigned char marks[6] = {1, 1, 1, 1, 2, 0};
    for (int i = 0; i < 6; ++i)
        t.neig[std::size_t(i)] = marks[i];
    mol_look look; // every setting distinct so that each one can be told apart
    look.color_res_site_c = 1, look.size_res_site_c = 11;
    look.color_backborn_site_c = 2, look.size_backborn_site_c = 12;
    look.color_CA_site_c = 3, look.size_CA_site_c = 13;
    look.color_res_site = 4, look.size_res_site = 14;
    look.color_backborn_site = 5, look.size_backborn_site = 15;
    look.color_CA_site = 6, look.size_CA_site = 16;
    look.color_res_chain = 7, look.size_res_chain = 17;
    look.color_CA_chain = 56, look.size_CA_chain = 18;
    look.color_backbond = 57, look.size_backbond = 19;
    def_color_size(t, 6, look);
    const struct {
        int atom, c2, s2, c3, s3, ca, cca;
    } want[] = {
        {0, 1, 11, 1, 11, 13, 3},  // centre look, no partners of its own
        {1, 2, 12, 2, 12, 13, 3},  // both bonds between centre backbone atoms
        {2, 5, 15, 1, 11, 13, 3},  // centre to neighbour backbone; second slot unused
        {3, 1, 11, 1, 11, 13, 3},  // side chain keeps the centre look
        {4, 57, 19, 4, 14, 16, 6}, // marked to unmarked: the chain backbone look
        {5, 57, 19, 7, 17, 18, 56},
    };
    for (const auto& w : want) {
        const std::size_t k = std::size_t(w.atom);
        EXPECT_EQ(t.c_s2[k], w.c2) << w.atom;
        EXPECT_EQ(t.size_bond2[k], w.s2) << w.atom;
        EXPECT_EQ(t.c_s3[k], w.c3) << w.atom;
        EXPECT_EQ(t.size_bond3[k], w.s3) << w.atom;
        EXPECT_EQ(t.size_CA[k], w.ca) << w.atom;
        EXPECT_EQ(t.col_CA[k], w.cca) << w.atom;
    }
}

TEST_F(Drawing, small_trace_pixel_for_pixel) {
    // Residues 9, 10, 11 at X = -3.8, 0, 3.8; residue 10 lies deeper (Y = -2). The square range
    // is -3.8 .. 3.8 (the stereo X of residue 10 is -2 sin 5 deg = -0.17, inside it). In the
    // rectangle 20..300 x 35..315 (281 pixels): Ax = Ay = 281 / 7.6 = 36.97, Bx = By =
    // trunc(-140.5) = -140, so x = 20 + trunc(36.97 X) + 140 gives 20, 160, 300 and every
    // y = 315 - (0 + 140) = 175.
    ASSERT_TRUE(viewer_test::load({{-3.8f, 0, 0, 9, 'A', ATOM_CA},
                                   {0, -2, 0, 10, 'A', ATOM_CA},
                                   {3.8f, 0, 0, 11, 'A', ATOM_CA}}));
    ASSERT_EQ(view_sync(), 0);
    tables(1);
    mol_look look;
    def_color_size(t, 3, look);
    depth_keys(t.m_s1.data(), t.o_d.data(), 3);
    sort_3str(t.o_d.data(), t.m_s1.data(), t.m_s2.data(), t.m_s3.data(), 3);
    double lx, hx, lz, hz;
    min_max_3str(&lx, &hx, &lz, &hz, look.stereoangl);
    const double low = std::min(lx, lz), high = std::max(hx, hz);
    ASSERT_DOUBLE_EQ(low, double(-3.8f));
    ASSERT_DOUBLE_EQ(high, double(3.8f));

    start_graphics();
    plot_mol(mol_scale_of(20, 315, 300, 35, low, high, 0.0), t, 3, look);
    const Screen got = snapshot();

    // Painter's order: residue 10 (deepest) first: its disc, its number "10", then its bond to
    // 11 in front; residue 9: the bond to 10 behind it, then its disc; residue 11: its disc, then
    // the self-bond of the last atom (one pixel). Chain look: discs of size 3 in colour 62,
    // bonds of width 1 in colour 62.
    cleardevice();
    disc(160, 175, 3, 62);
    setcolor(63);
    outtextxy(160, 175, "10");
    setcolor(62);
    line(160, 175, 300, 175);
    line(20, 175, 160, 175);
    disc(20, 175, 3, 62);
    disc(300, 175, 3, 62);
    setcolor(62);
    line(300, 175, 300, 175);
    EXPECT_TRUE(got == snapshot());

    // No numbers with a step of 0; only the label pixels change.
    cleardevice();
    look.shag_raz = 0;
    plot_mol(mol_scale_of(20, 315, 300, 35, low, high, 0.0), t, 3, look);
    const Screen plain = snapshot();
    int differ = 0;
    for (std::size_t i = 0; i < plain.size(); ++i)
        if (plain[i] != got[i]) {
            ++differ;
            const int x = int(i % GFX_WIDTH), y = int(i / GFX_WIDTH);
            EXPECT_TRUE(x >= 160 && x < 176 && y >= 175 && y < 183) << x << "," << y;
        }
    EXPECT_GT(differ, 0);
    closegraph();
}

TEST_F(Drawing, partners_in_front_are_drawn_after_the_disc) {
    // One CA with two partners nearer to the viewer (bonds of the all-atom skeleton): N and C in
    // front; the disc must lie under both bond lines.
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'A', ATOM_N},
                                   {1.5f, -1, 0, 1, 'A', ATOM_CA},
                                   {3, 0, 0, 1, 'A', ATOM_C}}));
    ASSERT_EQ(view_sync(), 0);
    tables(3);
    ASSERT_EQ(t.m_s2[1], 0);
    ASSERT_EQ(t.m_s3[1], 2);
    mol_look look;
    look.color_backbond = 1;
    look.size_CA_chain = 6;
    def_color_size(t, 3, look);
    start_graphics();
    // Range 0 .. 3 on 0..299 x 0..279 (100 pixels per A across): N (0,279), CA (150,279),
    // C (300,279): the bonds run along row 279 through the disc centre.
    plot_mol(mol_scale_of(0, 279, 299, 0, 0.0, 3.0, 0.0), t, 3, look);
    EXPECT_EQ(getpixel(150 + 5, 279), 1) << "bond over the disc";
    EXPECT_EQ(getpixel(150 - 5, 279), 1);
    EXPECT_EQ(getpixel(150, 279 - 5), 14) << "disc ring of colour 62 off the bond";
    closegraph();
}
