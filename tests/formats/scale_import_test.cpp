// AAindex1 importer: entries chosen by accession or description word come out in the residue
// order of the program with their published values, load through the program's own scale
// reader, and every malformed entry (and one with missing values) is refused with its line.
#include <gtest/gtest.h>

#include "data/property_files.h"
#include "formats/scale_import.h"
#include "import_test_support.h"

namespace {

TEST(ScaleImport, KyteDoolittleInTheProgramsOrderAndLoadable) {
    scratch_dir d;
    const std::string db = fixture("formats/aaindex1_excerpt");
    const import_run r =
        run_import_args({"scales", db, "KYTJ820101", "hydrophilicity", d.path("OUT.PPT")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string ppt = read_all(d.path("OUT.PPT"));
    // The example scale file, made by its own script from the same database, starts with the
    // same two entries.
    const std::string ex = example("SCALES.PPT");
    EXPECT_EQ(ppt, ex.substr(0, ppt.size()));
    markbl m{};
    m.marklin1[0] = m.marklin1[1] = 1;
    proper p{};
    ASSERT_EQ(readprtnv(m, p, d.path("OUT.PPT")), 0);
    ASSERT_EQ(p.nsprt, 2);
    // Kyte and Doolittle's published hydropathy values (J. Mol. Biol. 157, 105, 1982), in the
    // order ACDEFGHIKLMNPQRSTVWY.
    const double kd[20] = {1.8, 2.5, -3.5, -3.5, 2.8, -0.4, -3.2, 4.5, -3.9, 3.8,
                           1.9, -3.5, -1.6, -3.5, -4.5, -0.8, -0.7, 4.2, -0.9, -1.3};
    for (int a = 0; a < 20; ++a) EXPECT_EQ(p.vprt[std::size_t(a)], kd[a]) << a;
    // Hopp and Woods (PNAS 78, 3824, 1981): A -0.5, D 3.0, W -3.4.
    EXPECT_EQ(p.vprt[20 + 0], -0.5);
    EXPECT_EQ(p.vprt[20 + 2], 3.0);
    EXPECT_EQ(p.vprt[20 + 18], -3.4);
}

TEST(ScaleImport, KeysThatFindNothingOrMissingValuesAreRefused) {
    std::string text = read_all(fixture("formats/aaindex1_excerpt"));
    std::vector<aaindex_entry> all;
    import_fault f;
    ASSERT_EQ(read_aaindex("db", text, all, f), 0) << fault_text(f);
    ASSERT_EQ(all.size(), 4u);
    std::vector<aaindex_entry> chosen;
    EXPECT_EQ(choose_entries("db", all, {"KYTJ82010"}, chosen, f), IMPORT_MALFORMED);
    EXPECT_NE(f.what.find("'KYTJ82010'"), std::string::npos);
    EXPECT_EQ(choose_entries("db", all, {"AVBF000101"}, chosen, f), IMPORT_MALFORMED);
    EXPECT_EQ(f.line, all[3].line);
    EXPECT_NE(f.what.find("missing values (NA)"), std::string::npos);
    // A word matches whole words only, case ignored: "index" finds Kyte-Doolittle alone.
    ASSERT_EQ(choose_entries("db", all, {"INDEX"}, chosen, f), 0);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].accession, "KYTJ820101");
}

TEST(ScaleImport, MalformedEntriesAreRefusedWithTheirLine) {
    const char *values = "I    A/L     R/K\n 1 2 3 4 5 6 7 8 9 10\n 1 2 3 4 5 6 7 8 9 10\n";
    const struct {
        std::string text;
        long line;
        const char *what;
    } cases[] = {
        {"", 0, "holds no AAindex entry"},
        {"D words\n", 1, "before the first H"},
        {"H \n", 1, "without an accession"},
        {"H A1\nD x\n//\n", 3, "has no I record"},
        {"H A1\nI x\n 1 2 3\n", 3, "holds 3 values, not 10"},
        {"H A1\nI x\n 1 2 3 4 5 6 7 8 9 1o\n", 3, "'1o' in A1 is not a number"},
        {std::string("H A1\n") + values + "H A2\n", 5, "(line 1) does not end with '//'"},
        {std::string("H A1\n") + values, 4, "does not end with '//'"},
        {"//\n", 1, "without an entry"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<aaindex_entry> all(1);
        import_fault f;
        EXPECT_EQ(read_aaindex("db", c.text, all, f), IMPORT_MALFORMED);
        EXPECT_EQ(f.line, c.line);
        EXPECT_NE(f.what.find(c.what), std::string::npos) << f.what;
        EXPECT_EQ(all.size(), 1u);
    }
}

TEST(ScaleImport, AScaleFileOfMoreThan400EntriesIsWrittenAndLoads) {
    // 450 entries made here, entry k holding the values k, k + 1, ..., k + 19 in the AAindex
    // order A R N D C Q E G H I L K M F P S T W Y V; all chosen by the word "made".
    scratch_dir d;
    std::string db;
    for (int k = 0; k < 450; ++k) {
        db += "H T" + std::to_string(100000 + k) + "\nD Scale made number " + std::to_string(k) +
              "\nI    A/L     R/K     N/M     D/F     C/P     Q/S     E/T     G/W     H/Y     I/V\n";
        for (int line = 0; line < 2; ++line) {
            for (int i = 0; i < 10; ++i)
                db += " " + std::to_string(k + line * 10 + i);
            db += "\n";
        }
        db += "//\n";
    }
    const import_run r = run_import_args({"scales", d.write("db", db), "made", d.path("OUT.PPT")});
    ASSERT_EQ(r.status, 0) << r.err;
    redtxt1 s;
    std::vector<uchar> names;
    ASSERT_EQ(readprt(s, d.path("OUT.PPT"), names), 0);
    ASSERT_EQ(s.nstrf, 450);
    markbl m{};
    ASSERT_EQ(size_groups(m, 450), 0);
    m.marklin1[449] = 1;
    proper p{};
    ASSERT_EQ(readprtnv(m, p, d.path("OUT.PPT")), 0);
    ASSERT_EQ(p.nsprt, 1);
    // Entry 449 in the order ACDEFGHIKLMNPQRSTVWY: A is AAindex value 0, C value 4, Y 18, V 19.
    EXPECT_EQ(p.vprt[0], 449);
    EXPECT_EQ(p.vprt[1], 453);
    EXPECT_EQ(p.vprt[19], 449 + 18);
    EXPECT_EQ(p.vprt[17], 449 + 19);
}

} // namespace
