// Profiles in the B-factor column: every ATOM and HETATM record of a real structure gets its
// residue's profile value, everything else of the file stays byte for byte; values that need
// fewer decimals or do not fit; the name beside the structure.
#include <gtest/gtest.h>

#include <cmath>

#include "data/text_files.h"
#include "formats/profile_on_structure.h"
#include "import_test_support.h"

namespace {

// Writes profile values into a structure with profile_into_bfactors and compares output and input
// line by line. The residue number of an atom record selects the value, number r taking values[r -
// 1]. A real structure covers the plain case, two hand-written records cover the choice of
// decimals and the refusals, and the last test covers the output name alone.
TEST(ProfileOnStructure, EachAtomGetsItsColumnsValue) {
    scratch_dir d;
    const std::string in = fixture("pdb/1hpv_a1-30.pdb");
    std::vector<double> values(30);
    // Each residue gets a different value, exact at two decimals, so a shift by one residue shows
    // up.
    for (int c = 1; c <= 30; ++c) values[std::size_t(c - 1)] = c * 0.25 - 3; // -2.75 .. 4.50
    values[9] = std::nan(""); // column 10 has no value
    const std::string out = d.path("1HPV-test.pdb");
    std::string reason;
    ASSERT_EQ(profile_into_bfactors(in, values, out, reason), 0) << reason;
    const std::string a = read_all(in), b = read_all(out);
    text_lines la{a}, lb{b};
    std::string_view x, y;
    int atoms = 0, others = 0;
    while (next_line(la, x)) {
        ASSERT_TRUE(next_line(lb, y));
        const std::string rx(x), ry(y);
        if (rx.rfind("ATOM  ", 0) == 0 || rx.rfind("HETATM", 0) == 0) {
            const int r = std::stoi(rx.substr(22, 4));
            char want[16];
            // Residue 4 gives 4 * 0.25 - 3, written " -2.00"; residue 10, whose value is NaN, must
            // read "  0.00".
            std::snprintf(want, sizeof want, "%6.2f",
                          r >= 1 && r <= 30 && r != 10 ? r * 0.25 - 3 : 0.0);
            EXPECT_EQ(ry.substr(60, 6), want) << rx;
            EXPECT_EQ(ry.substr(0, 60), rx.substr(0, 60));
            // Input records may end before column 67; then nothing may follow the new field.
            EXPECT_EQ(ry.substr(66), rx.size() > 66 ? rx.substr(66) : "");
            ++atoms;
        } else {
            EXPECT_EQ(ry, rx);
            ++others;
        }
    }
    EXPECT_FALSE(next_line(lb, y));
    // Guards against a pass in which hardly any atom was compared.
    EXPECT_GT(atoms, 200);
    EXPECT_EQ(others, 3); // HEADER, TER and END
}

TEST(ProfileOnStructure, DecimalsShrinkToFitAndTooLargeValuesWriteNothing) {
    scratch_dir d;
    // The first record ends after the coordinates, so it must be padded with a blank occupancy
    // before the value.
    const std::string in = d.write("s.pdb", "ATOM      1  CA  ALA A   1       1.000   2.000   3.000\n"
                                            "ATOM      2  CA  GLY A   2       1.000   2.000   3.000  1.00 10.00\n");
    std::string reason;
    // 1234.56 needs seven characters, so it drops to one decimal, and -5 follows with the same
    // number of decimals.
    ASSERT_EQ(profile_into_bfactors(in, {1234.56, -5}, d.path("a.pdb"), reason), 0);
    EXPECT_EQ(read_all(d.path("a.pdb")),
              "ATOM      1  CA  ALA A   1       1.000   2.000   3.000      1234.6\n"
              "ATOM      2  CA  GLY A   2       1.000   2.000   3.000  1.00  -5.0\n");
    ASSERT_EQ(profile_into_bfactors(in, {-12345.4}, d.path("b.pdb"), reason), 0);
    EXPECT_EQ(read_all(d.path("b.pdb")).substr(54, 13), "      -12345\n");
    // Seven digits exceed the six columns even without decimals.
    EXPECT_EQ(profile_into_bfactors(in, {1234567}, d.path("c.pdb"), reason), -1);
    EXPECT_NE(reason.find("does not fit"), std::string::npos);
    EXPECT_FALSE(file_exists(d.path("c.pdb")));
    EXPECT_EQ(profile_into_bfactors(d.path("none.pdb"), {1}, d.path("d.pdb"), reason), -1);
    EXPECT_FALSE(file_exists(d.path("d.pdb")));
}

TEST(ProfileOnStructure, FileBesideTheStructure) {
    EXPECT_EQ(bfactor_file_name("/data/1HPV.PDB", "hydropathy"), "/data/1HPV-hydropathy.pdb");
    // The dot in the directory name is not taken for an extension, and blanks become underscores.
    EXPECT_EQ(bfactor_file_name("x.y/1hpv", "KYTJ820101 window 5"), "x.y/1hpv-KYTJ820101_window_5.pdb");
}

} // namespace
