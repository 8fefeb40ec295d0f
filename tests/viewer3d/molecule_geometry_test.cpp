// Bonds, depth order, ranges and turns of the molecule picture. Expected bonds come from the
// chemistry of the residues (a leucine of the example structure) and from distances placed by
// hand; turned points from the rotation formulas worked out for 90 degrees.
#include "viewer3d/molecule_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "viewer_test_support.h"

using viewer_test::atom;

namespace {

struct bonds {
    std::vector<int> s1, s2, s3;
    explicit bonds(int filter) : s1(std::size_t(Len_3str) + 10), s2(s1.size()), s3(s1.size()) {
        bond_m(s1.data(), s2.data(), s3.data(), 0.0, filter);
    }
};

class Geometry : public ::testing::Test {
  protected:
    void TearDown() override {
        free_3d_str();
        view_reset();
    }
};

} // namespace

TEST_F(Geometry, ca_trace_bonds_and_chain_break) {
    // Residues 1-3 are 3.8 A apart, 4 is 5 A beyond 3 (a chain break).
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'A', ATOM_CA},
                                   {3.8f, 0, 0, 2, 'A', ATOM_CA},
                                   {7.6f, 0, 0, 3, 'A', ATOM_CA},
                                   {12.6f, 0, 0, 4, 'A', ATOM_CA}}));
    for (int filter : {1, 2}) {
        SCOPED_TRACE(filter);
        bonds b(filter);
        EXPECT_EQ(std::vector<int>(b.s1.begin(), b.s1.begin() + 4), (std::vector<int>{0, 1, 2, 3}));
        const int last = filter == 1 ? 3 : -1; // the CA trace pairs the last atom with itself
        EXPECT_EQ(std::vector<int>(b.s2.begin(), b.s2.begin() + 4),
                  (std::vector<int>{1, 2, -1, last}));
        EXPECT_EQ(std::vector<int>(b.s3.begin(), b.s3.begin() + 4),
                  (std::vector<int>{-1, -1, -1, -1}));
    }
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'A', ATOM_CA},
                                   {3.8f, 0, 0, 2, 'A', ATOM_CA},
                                   {7.6f, 0, 0, 3, 'A', ATOM_CA}}));
    bonds b(1);
    EXPECT_EQ(std::vector<int>(b.s2.begin(), b.s2.begin() + 3), (std::vector<int>{1, 2, 2}));
}

TEST_F(Geometry, all_atom_skeleton_of_a_leucine) {
    // Leu 5 and Trp 6 of chain A (and of chain B, numbered alike) of the example structure.
    ASSERT_EQ(read_coord_range(TESSARIN_SOURCE_DIR "/examples/1HPV.PDB", 3, 5, 6), 0);
    ASSERT_GT(Len_3str, 9);
    bonds b(3);
    // Atoms 0..7: N CA C O CB CG CD1 CD2 of Leu 5; atom 8 is N of Trp 6. The CA holds CA-N and
    // CA-C, the carbonyl C holds C=O and the peptide bond, the side chain hangs from CB and CG;
    // N, O and the two terminal carbons are only reached as bond ends.
    const int want2[8] = {-1, 0, 3, -1, 1, 6, -1, -1};
    const int want3[8] = {-1, 2, 8, -1, 5, 7, -1, -1};
    for (int a = 0; a < 8; ++a) {
        EXPECT_EQ(b.s2[std::size_t(a)], want2[a]) << "atom " << a;
        EXPECT_EQ(b.s3[std::size_t(a)], want3[a]) << "atom " << a;
    }
}

TEST_F(Geometry, depth_order_is_a_selection_sort_by_key) {
    int key[5] = {3, 1, 2, 1, -4};
    int s1[5] = {0, 1, 2, 3, 4}, s2[5] = {10, 11, 12, 13, 14}, s3[5] = {20, 21, 22, 23, 24};
    sort_3str(key, s1, s2, s3, 5);
    // Worked out by hand: position 0 takes -4 (swap 0 and 4), position 1 keeps the first 1,
    // position 2 takes the second 1 (swap 2 and 3), position 3 keeps 2.
    EXPECT_EQ((std::vector<int>(key, key + 5)), (std::vector<int>{-4, 1, 1, 2, 3}));
    EXPECT_EQ((std::vector<int>(s1, s1 + 5)), (std::vector<int>{4, 1, 3, 2, 0}));
    EXPECT_EQ((std::vector<int>(s2, s2 + 5)), (std::vector<int>{14, 11, 13, 12, 10}));
    EXPECT_EQ((std::vector<int>(s3, s3 + 5)), (std::vector<int>{24, 21, 23, 22, 20}));
}

TEST_F(Geometry, quarter_turns_about_each_axis) {
    // a = 90 x 0.01745 rad: cos a = 2.963e-4, sin a = 1 - 4.4e-8.
    const double a = 90 * 0.01745, c = std::cos(a), s = std::sin(a);
    const struct {
        char axis;
        double in[3], out[3];
    } cases[] = {
        {'z', {1, 0, 0}, {c, -s, 0}},  // X' = X c + Y s, Y' = Y c - X s: (0, -1, 0)
        {'x', {0, 1, 0}, {0, c, -s}},  // (0, 0, -1)
        {'y', {0, 0, 1}, {-s, 0, c}},  // (-1, 0, 0)
        {'q', {1, 2, 3}, {1, 2, 3}},   // not an axis: unchanged
    };
    for (const auto& t : cases) {
        double x = t.in[0], y = t.in[1], z = t.in[2];
        Rotation(&x, &y, &z, 1, 90.0, t.axis);
        EXPECT_NEAR(x, t.out[0], 1e-15) << t.axis;
        EXPECT_NEAR(y, t.out[1], 1e-15) << t.axis;
        EXPECT_NEAR(z, t.out[2], 1e-15) << t.axis;
    }
    double x = 1, y = 0, z = 0;
    Rotation(&x, &y, &z, 1, 90.0, 'z');
    EXPECT_NEAR(x, 0.0, 3e-4);
    EXPECT_NEAR(y, -1.0, 1e-7);
}

TEST_F(Geometry, turning_the_view_leaves_the_loaded_structure_alone) {
    ASSERT_TRUE(viewer_test::load({{1.25f, -2.5f, 0.75f, 1, 'A', ATOM_CA},
                                   {-3.1f, 0.4f, 2.2f, 2, 'A', ATOM_CA},
                                   {0.3f, 4.9f, -1.7f, 3, 'A', ATOM_CA}}));
    const std::vector<float> x0 = X_3str, y0 = Y_3str, z0 = Z_3str;
    ASSERT_EQ(view_sync(), 0);
    EXPECT_EQ(view_X()[1], double(X_3str[1])) << "a fresh structure is shown as loaded";
    auto d = [](int i, int j) {
        const double dx = view_X()[i] - view_X()[j], dy = view_Y()[i] - view_Y()[j],
                     dz = view_Z()[i] - view_Z()[j];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    const double d01 = d(0, 1), d12 = d(1, 2);
    const char axes[3] = {'x', 'y', 'z'};
    for (int i = 0; i < 300; ++i)
        view_turn(i % 2 ? -10.0 * (i % 7) : 10.0, axes[i % 3]);
    EXPECT_EQ(0, std::memcmp(X_3str.data(), x0.data(), x0.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(Y_3str.data(), y0.data(), y0.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(Z_3str.data(), z0.data(), z0.size() * sizeof(float)));
    EXPECT_NEAR(d(0, 1), d01, 1e-12) << "the view keeps the shape";
    EXPECT_NEAR(d(1, 2), d12, 1e-12);

    // The orientation lasts over another sync of the same structure ...
    const double turned = view_X()[2];
    ASSERT_EQ(view_sync(), 0);
    EXPECT_EQ(view_X()[2], turned);
    // ... and starts again for another structure.
    ASSERT_TRUE(viewer_test::load({{1, 2, 3, 1, 'A', ATOM_CA}}));
    ASSERT_EQ(view_sync(), 0);
    EXPECT_EQ(view_X()[0], 1.0);
    EXPECT_EQ(view_Y()[0], 2.0);
    EXPECT_EQ(view_Z()[0], 3.0);
}

TEST_F(Geometry, one_view_turn_equals_the_rotation_formula) {
    ASSERT_TRUE(viewer_test::load({{2, 0, 1, 1, 'A', ATOM_CA}}));
    ASSERT_EQ(view_sync(), 0);
    view_turn(30.0, 'x');
    // About x by a = 30 x 0.01745: Y' = Y c + Z s, Z' = Z c - Y s with Y = 0, Z = 1.
    const double a = 30 * 0.01745;
    EXPECT_DOUBLE_EQ(view_X()[0], 2.0);
    EXPECT_NEAR(view_Y()[0], std::sin(a), 1e-15);
    EXPECT_NEAR(view_Z()[0], std::cos(a), 1e-15);
}

TEST_F(Geometry, ranges_hold_both_pictures) {
    // At a stereo angle of 90 degrees (x 0.01745) the right picture shows X c + Y s ~ Y.
    ASSERT_TRUE(viewer_test::load({{1, 5, -2, 1, 'A', ATOM_CA}, {-1, -3, 4, 2, 'A', ATOM_CA}}));
    ASSERT_EQ(view_sync(), 0);
    double lx, hx, lz, hz;
    min_max_3str(&lx, &hx, &lz, &hz, 0.0);
    EXPECT_DOUBLE_EQ(lx, -1);
    EXPECT_DOUBLE_EQ(hx, 1);
    EXPECT_DOUBLE_EQ(lz, -2);
    EXPECT_DOUBLE_EQ(hz, 4);
    min_max_3str(&lx, &hx, &lz, &hz, 90.0);
    const double c = std::cos(90 * 0.01745), s = std::sin(90 * 0.01745);
    EXPECT_DOUBLE_EQ(lx, -1 * c - 3 * s);
    EXPECT_DOUBLE_EQ(hx, 1 * c + 5 * s);
    int s1[2] = {0, 1}, od[2];
    depth_keys(s1, od, 2);
    EXPECT_EQ(od[0], 5);
    EXPECT_EQ(od[1], -3);
}
