// Tests of the motif marking: which occurrences are found (fragment bounds, other groups, gaps,
// letters without a code, wildcards), which letters turn small, how the counts accumulate, and
// the sort by those counts.
#include "motifs/motif_marking.h"
#include "data/protein_sorts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/lent_data_set.h"

namespace {

// These tests mark the occurrences of a word in a small four-line alignment and then sort the
// lines by how often it was found. mark_motif compares letters through a score matrix, turns the
// matched ones small in the alignment itself and adds to a count per line; sort_motif reorders the
// lines and the arrays that go with them by those counts. Marking therefore comes before sorting,
// and both change the data they are given.
std::vector<double> identity() {
    std::vector<double> m(442, 0.0);
    for (int a = 0; a < 20; ++a)
        m[21 * a + a] = 1.0;
    return m;
}

// Alignment, groups and counts that mark_motif works on. P3 holds ACD twice but is in group 2, so
// with group 1 current it must stay unmarked.
struct mark_set {
    redtxt1 v1;
    markbl m;
    std::vector<uchar> ali;
    std::vector<int> counts = std::vector<int>(NUM_MOTIF_SIZE, 0);
    // Group 1: P0, P1, P2; group 2: P3.
    mark_set() {
        for (const char* r : {"ACDACD-A", "AC-DWWWW", "AXDACDWW", "ACDACDAC"}) {
            ali.insert(ali.end(), r, r + 8);
            ali.push_back('\n');
        }
        v1.nstrf = 4;
        // Distance between lines in ali: 8 letters and the newline.
        v1.colf = 9;
        m.marklin[0] = m.marklin[1] = m.marklin[2] = 1;
        m.marklin[3] = 2;
        m.curmlin = 1;
        m.cmcolm[0] = 1;
        // Fragment bounds count from 1 and include both ends, so 1 to 8 is the whole line.
        m.markcol1[0] = 1;
        m.markcol2[0] = 8;
    }
    std::string row(int p) const { return std::string(ali.begin() + p * 9, ali.begin() + p * 9 + 8); }
};

} // namespace

TEST(motif_marking, occurrences_small_letters_and_counts) {
    std::vector<double> low = identity();
    // Element 44 of the matrix, row and column 2. The 0.99 sits just under the limit, so a
    // comparison that rounded or allowed a tolerance would show up.
    low[21 * 2 + 2] = 0.99; // D against D below 1.0: no longer an occurrence
    struct tcase {
        const char* what;
        const char* word;
        int c1, c2;
        std::vector<double> mat;
        int found;
        std::vector<int> counts;
        std::vector<std::string> rows;
    } cases[] = {
        {"whole fragment: a letter without a code in the row is passed over, a gap is not",
         "ACD", 1, 8, identity(), 4, {2, 0, 2, 0},
         {"acdacd-A", "AC-DWWWW", "aXdacdWW", "ACDACDAC"}},
        {"occurrences start and end inside the fragment", "ACD", 2, 6, identity(), 2, {1, 0, 1, 0},
         {"ACDacd-A", "AC-DWWWW", "AXDacdWW", "ACDACDAC"}},
        {"a wildcard matches anything and stays capital beneath", "A-D", 1, 8, identity(), 4,
         {2, 0, 2, 0}, {"aCdaCd-A", "AC-DWWWW", "aXdaCdWW", "ACDACDAC"}},
        {"an element below 1.0 does not agree", "ACD", 1, 8, low, 0, {0, 0, 0, 0},
         {"ACDACD-A", "AC-DWWWW", "AXDACDWW", "ACDACDAC"}},
    };
    for (const auto& c : cases) {
        // A new set for each case, since marking alters the letters and adds to the counts.
        mark_set s;
        s.m.markcol1[0] = c.c1;
        s.m.markcol2[0] = c.c2;
        // The result is the total over the lines. In the first case P0 and P2 each match at
        // columns 1-3 and 4-6, giving 4; P2's first match is AXD, where the X is passed over and
        // stays capital.
        EXPECT_EQ(mark_motif(c.mat.data(), s.v1, s.m, s.ali.data(), c.word, 3, s.counts.data()),
                  c.found)
            << c.what;
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(s.counts[p], c.counts[p]) << c.what << " line " << p;
            EXPECT_EQ(s.row(p), c.rows[p]) << c.what << " line " << p;
        }
        // The newline after column 8 must survive; a bound wrong by one would reach it.
        EXPECT_EQ(s.ali[8], '\n');
    }
}

TEST(motif_marking, counts_accumulate_and_small_letters_still_match) {
    mark_set s;
    s.counts[1] = 5; // not cleared first
    const auto mat = identity();
    EXPECT_EQ(mark_motif(mat.data(), s.v1, s.m, s.ali.data(), "ACD", 3, s.counts.data()), 4);
    // The letters are small since the first call, yet the same 4 are found, and each count grows
    // from 2 to 4. P1 has no occurrence and keeps its 5.
    EXPECT_EQ(mark_motif(mat.data(), s.v1, s.m, s.ali.data(), "ACD", 3, s.counts.data()), 4);
    EXPECT_EQ(s.counts[0], 4);
    EXPECT_EQ(s.counts[1], 5);
    EXPECT_EQ(s.counts[2], 4);
    EXPECT_EQ(s.row(0), "acdacd-A");
    // A word longer than the fragment finds nothing.
    EXPECT_EQ(mark_motif(mat.data(), s.v1, s.m, s.ali.data(), "ACDACDACD", 9, s.counts.data()), 0);
}

TEST(motif_marking, sort_by_counts) {
    mark_set s;
    seq_dat sd;
    // Names lie in records of 4 bytes: two letters, a newline and a zero.
    sd.colf = 4;
    std::vector<uchar> names;
    for (const char* n : {"n0\n\0", "n1\n\0", "n2\n\0", "n3\n\0"})
        names.insert(names.end(), n, n + 4);
    // Each value tells which protein it came from, so the order after a sort can be read from vect
    // and checked against action.
    std::vector<double> action = {10, 11, 12, 13}, vect = {0, 1, 2, 3};
    const auto mat = identity();
    mark_motif(mat.data(), s.v1, s.m, s.ali.data(), "ACD", 3, s.counts.data());
    // Made of swaps alone, so a second call undoes the first. The checks below read the sorted
    // arrays from the local variables again.
    auto trade = [&](data_set& ds) {
        std::swap(ds.v1, s.v1);
        std::swap(ds.m, s.m);
        std::swap(ds.sd, sd);
        ds.text_ali.swap(s.ali);
        ds.action.swap(action);
        ds.text_nams.swap(names);
        ds.vect.swap(vect);
        ds.num_motif.swap(s.counts);
    };
    auto sort = [](data_set& ds) { return sort_motif(ds); };
    // Counts 2, 0, 2, 0. Largest first, by the selection sort: P0, P2, then P1, P3.
    sd.flag_sort_de = 1;
    EXPECT_EQ(on_lent_data_set(trade, sort), 0);
    EXPECT_EQ(vect, (std::vector<double>{0, 2, 1, 3}));
    EXPECT_EQ(action, (std::vector<double>{10, 12, 11, 13}));
    // P2 now stands second, and its small letters have moved with it.
    EXPECT_EQ(s.row(1), "aXdacdWW");
    EXPECT_EQ(std::string(names.begin() + 4, names.begin() + 6), "n2");
    // counts has NUM_MOTIF_SIZE elements; just the first four belong to lines.
    EXPECT_EQ((std::vector<int>(s.counts.begin(), s.counts.begin() + 4)),
              (std::vector<int>{2, 2, 0, 0}));
    EXPECT_EQ(s.m.marklin[3], 2);
    // Smallest first: from 2, 2, 0, 0 the selection sort swaps position 2 forward, then 3.
    sd.flag_sort_de = 0;
    EXPECT_EQ(on_lent_data_set(trade, sort), 0);
    // This sort starts from the order the first one left: P0, P2, P1, P3. Swapping P0 with P1
    // gives P1, P2, P0, P3, then P2 with P3 gives P1, P3, P0, P2.
    EXPECT_EQ(vect, (std::vector<double>{1, 3, 0, 2}));
}
