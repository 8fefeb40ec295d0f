// Site marks from neighbourhoods, profiles and plain marking, and the conversions between site
// lists and fragment marks. Structures are tiny and placed by hand so that every neighbourhood
// can be read off the coordinates.
#include "viewer3d/site_marking.h"

#include <gtest/gtest.h>

#include <vector>

#include "viewer_test_support.h"

using viewer_test::atom;

namespace {

std::vector<int> run_marks(const std::vector<unsigned char>& neig) {
    return std::vector<int>(neig.begin(), neig.begin() + Len_3str);
}

class SiteMarking : public ::testing::Test {
  protected:
    std::vector<unsigned char> neig = std::vector<unsigned char>(64, 0);
    void TearDown() override { free_3d_str(); }
};

} // namespace

TEST_F(SiteMarking, ca_neighbourhoods_accumulate) {
    ASSERT_TRUE(viewer_test::load(viewer_test::ca_line(5, 4.0f)));
    // Radius 0: the centre alone.
    def_neig(neig.data(), 1, 3, 0.0);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{0, 0, 1, 0, 0}));
    // Residues 2 and 3 are 4 A apart; with radius 4.5 each brings in its neighbours and the second
    // centre turns from neighbour into centre, never back.
    std::fill(neig.begin(), neig.end(), 0);
    def_neig(neig.data(), 1, 2, 4.5);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{2, 1, 2, 0, 0}));
    def_neig(neig.data(), 1, 3, 4.5);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{2, 1, 1, 2, 0}));
    def_neig(neig.data(), 1, 2, 4.5);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{2, 1, 1, 2, 0}));
    // A residue that is not there changes nothing.
    def_neig(neig.data(), 1, 99, 100.0);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{2, 1, 1, 2, 0}));
    // A distance equal to the radius counts.
    std::fill(neig.begin(), neig.end(), 0);
    def_neig(neig.data(), 1, 1, 4.0);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{1, 2, 0, 0, 0}));
}

TEST_F(SiteMarking, cb_filter_skips_glycines) {
    // Residues 1 and 3 have a CB, residue 2 (glycine) has none; all within 10 A of each other.
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'A', ATOM_CA},
                                   {1, 0, 0, 1, 'A', ATOM_CB},
                                   {3, 0, 0, 2, 'G', ATOM_CA},
                                   {6, 0, 0, 3, 'A', ATOM_CA},
                                   {7, 0, 0, 3, 'A', ATOM_CB}}));
    def_neig(neig.data(), 2, 2, 10.0);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{0, 0, 1, 0, 0})) << "glycine centre";
    std::fill(neig.begin(), neig.end(), 0);
    def_neig(neig.data(), 2, 1, 10.0);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{1, 1, 0, 2, 2})) << "glycine never a neighbour";
}

TEST_F(SiteMarking, all_atom_filter_reaches_through_any_atom) {
    // The side chain of residue 1 reaches residue 3 (2 A); the CAs are 8 A apart.
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'L', ATOM_CA},
                                   {6, 0, 0, 1, 'L', ATOM_OTHER},
                                   {0, 9, 0, 2, 'A', ATOM_CA},
                                   {8, 0, 0, 3, 'A', ATOM_CA},
                                   {8, 1, 0, 3, 'A', ATOM_N}}));
    def_neig(neig.data(), 3, 1, 2.0);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{1, 1, 0, 2, 2}));
    std::fill(neig.begin(), neig.end(), 0);
    def_neig(neig.data(), 1, 1, 2.0);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{1, 1, 0, 0, 0})) << "by CA only";
}

TEST_F(SiteMarking, profile_and_plain_marking) {
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'A', ATOM_CA},
                                   {1, 0, 0, 1, 'A', ATOM_CB},
                                   {4, 0, 0, 2, 'A', ATOM_CA},
                                   {8, 0, 0, 3, 'A', ATOM_CA},
                                   {9, 0, 0, 3, 'A', ATOM_CB}}));
    neig.assign(64, 1);
    const double prof[3] = {0.5, 2.0, -1.0};
    def_neig_prof(neig.data(), prof, 3, 1.0, 0.0);
    EXPECT_EQ(run_marks(neig), (std::vector<int>{0, 0, 1, 2, 2}));
    // The marking colours: LOW gives 2, MEAN erases, HIGH gives 1.
    const struct {
        int colour, mark;
    } cases[] = {{1, 2}, {3, 1}, {2, 0}};
    for (const auto& c : cases) {
        def_neig_pict(neig.data(), 1, c.colour);
        EXPECT_EQ(neig[0], c.mark) << "colour " << c.colour;
        EXPECT_EQ(neig[1], c.mark) << "colour " << c.colour;
        EXPECT_EQ(neig[2], 1) << "other residues keep their marks";
    }
}

TEST_F(SiteMarking, viewer_start_and_collected_site) {
    ASSERT_TRUE(viewer_test::load({{0, 0, 0, 1, 'A', ATOM_CA},
                                   {1, 0, 0, 1, 'A', ATOM_CB},
                                   {3.8f, 0, 0, 2, 'A', ATOM_CA},
                                   {7.6f, 0, 0, 3, 'A', ATOM_CA},
                                   {20, 0, 0, 4, 'A', ATOM_CA}}));
    const int site[2] = {4, 1};
    neig.assign(64, 2);
    neig_start(neig.data(), 0, site, 2, {1, 4.0}, {});
    EXPECT_EQ(run_marks(neig), (std::vector<int>{1, 1, 2, 0, 1}));
    int out[8] = {};
    EXPECT_EQ(neig_collect(neig.data(), out, 8), 3);
    EXPECT_EQ((std::vector<int>(out, out + 3)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(neig_collect(neig.data(), out, 2), 2) << "at most the capacity";
    neig_start(neig.data(), 2, site, 2, {1, 4.0}, {});
    EXPECT_EQ(run_marks(neig), (std::vector<int>{0, 0, 0, 0, 0})) << "simple marking starts empty";
}

TEST(SiteLists, site_becomes_fragment_marks) {
    redtxt1 v1; // window columns 4..79: width 76
    v1.colf = 99;
    const struct {
        std::vector<int> site;
        std::vector<std::pair<int, int>> frags;
    } cases[] = {
        {{3, 4, 5, 9, 10, 20}, {{3, 5}, {9, 10}, {20, 20}}},
        {{2, 4, 6, 8, 10, 12, 14, 16, 18}, {{2, 2}, {4, 4}, {6, 6}, {8, 8}, {10, 10}, {12, 12}, {14, 14}, {16, 16}}},
        {{7, 7, 8, 150, 9}, {{7, 8}}}, // cut at the first residue beyond the alignment
        {{5, 6, 7, 8}, {{5, 8}}},
        // Two chains numbered alike: chain B's 27 joins 24-26, not the fragment before it.
        {{2, 3, 4, 24, 25, 26, 49, 50, 51, 27, 97}, {{2, 4}, {24, 27}, {49, 51}, {97, 97}}},
        {{9, 3, 4, 0, -2, 3}, {{3, 4}, {9, 9}}}, // no column 0 or below
    };
    for (const auto& c : cases) {
        markbl mb;
        mb.cmcolm[7] = 1;
        ASSERT_EQ(site_to_marks(c.site.data(), int(c.site.size()), v1, mb), 0);
        ASSERT_EQ(mb.nmcol, int(c.frags.size()));
        EXPECT_EQ(mb.curmcol, 1);
        for (int s = 0; s < 8; ++s) {
            const bool on = s < int(c.frags.size());
            EXPECT_EQ(mb.cmcolm[s], on ? 1 : 0) << "slot " << s;
            if (!on) continue;
            EXPECT_EQ(mb.markcol1[s], c.frags[std::size_t(s)].first);
            EXPECT_EQ(mb.markcol2[s], c.frags[std::size_t(s)].second);
        }
    }
    markbl mb;
    mb.cmcolm[0] = 1;
    mb.markcol1[2] = 40;
    site_to_marks(nullptr, 0, v1, mb);
    EXPECT_EQ(mb.nmcol, 1);
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(mb.cmcolm[s], 0);
        EXPECT_EQ(mb.markcol1[s], 1);
        EXPECT_EQ(mb.markcol2[s], 1);
        EXPECT_EQ(mb.mposcrx[s], 1);
    }
}

TEST(SiteLists, display_position_keeps_the_start_visible) {
    // Window width 76 (w / 2 = 38) on an alignment of 99 columns, and on one of 60.
    const struct {
        int colf, start, pos;
    } cases[] = {{99, 20, 20}, {99, 37, 37}, {99, 50, 38}, {99, 61, 38}, {99, 70, 47}, {60, 55, 55}};
    for (const auto& c : cases) {
        redtxt1 v1;
        v1.colf = c.colf;
        markbl mb;
        ASSERT_EQ(site_to_marks(&c.start, 1, v1, mb), 0);
        EXPECT_EQ(mb.mposcrx[0], c.pos) << c.colf << " " << c.start;
    }
}

TEST(SiteLists, switched_on_marks_give_the_start_site) {
    markbl mb;
    mb.nmcol = 4;
    mb.cmcolm[0] = 1, mb.markcol1[0] = 3, mb.markcol2[0] = 5;
    mb.cmcolm[1] = 0, mb.markcol1[1] = 7, mb.markcol2[1] = 8;  // switched off
    mb.cmcolm[2] = 1, mb.markcol1[2] = 12, mb.markcol2[2] = 11; // reversed
    mb.cmcolm[3] = 1, mb.markcol1[3] = 9, mb.markcol2[3] = 10;
    std::vector<int> site;
    ASSERT_EQ(site_from_marks(mb, 40, site), 0);
    EXPECT_EQ(site, (std::vector<int>{3, 4, 5, 9, 10}));
    mb.nmcol = 1;
    mb.markcol1[0] = 1, mb.markcol2[0] = 30;
    ASSERT_EQ(site_from_marks(mb, 5, site), 0);
    EXPECT_EQ(site.size(), 15u) << "at most the alignment width + 10";
}
