// Table importer: CSV/TSV cells as spreadsheets write them, activities matched to the proteins by
// name (logarithms worked out by hand), the lists of unmatched names, groups by column and by
// cut-offs, and the malformed tables refused with their line.
#include <gtest/gtest.h>

#include <cmath>

#include "data/text_files.h"
#include "formats/table_import.h"
#include "import_test_support.h"

namespace {

// Each test gives the table importer a small text and compares the result with values worked out
// by hand. The first two call read_table directly and look at the header, rows and line numbers it
// fills in, or at the fault it reports. The others run the import command on a scratch protein set
// and read its exit status, its messages and the SET.ACT or SET.GRP file written beside the set.
// Some steps lean on files left by earlier ones, so the order of runs within a test matters.
TEST(TableImport, CellsAsSpreadsheetsWriteThem) {
    const struct {
        const char *text;
        std::vector<std::vector<std::string>> rows;
        std::vector<long> lines;
    } cases[] = {
        {"name,value\na,1\n\nb , 2 \n", {{"a", "1"}, {"b", "2"}}, {2, 4}},
        {"name,value\r\n\"x, y\",\"say \"\"hi\"\"\"\r\n", {{"x, y", "say \"hi\""}}, {2}},
        {"name,value\n\"two\nlines\",3\nc,4", {{"two\nlines", "3"}, {"c", "4"}}, {2, 4}},
        {"name\tvalue\na b\t1,5\n", {{"a b", "1,5"}}, {2}},
        {"name;value\na;7\n", {{"a", "7"}}, {2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        imported_table t;
        import_fault f;
        ASSERT_EQ(read_table("t.csv", c.text, t, f), 0) << fault_text(f);
        EXPECT_EQ(t.header, (std::vector<std::string>{"name", "value"}));
        EXPECT_EQ(t.rows, c.rows);
        EXPECT_EQ(t.lines, c.lines);
    }
}

TEST(TableImport, MalformedTablesAreRefusedWithTheirLine) {
    const struct {
        const char *text;
        long line;
        const char *what;
    } cases[] = {
        {"", 0, "is empty"},
        {"name,value\na,1,2\n", 2, "has 3 cells, the header has 2"},
        {"name,value\na\n", 2, "has 1 cells"},
        {"name,value\n\"a,1\n", 2, "not closed"},
        {"name,value\n\"a\"b,1\n", 2, "closing quote"},
        {"name,,value\n", 1, "header cell 2 is empty"},
        {"name,x,x\n", 1, "'x' appears twice"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        imported_table t;
        // Filled beforehand so that the last check can show that a refused table leaves the
        // caller's old contents alone.
        t.header = {"kept"};
        import_fault f;
        EXPECT_EQ(read_table("t.csv", c.text, t, f), IMPORT_MALFORMED);
        EXPECT_EQ(f.line, c.line);
        EXPECT_NE(f.what.find(c.what), std::string::npos) << f.what;
        EXPECT_EQ(t.header, std::vector<std::string>{"kept"});
    }
}

// A set of three proteins whose names carry more than the table's key.
struct three_set {
    scratch_dir d;
    std::string set;
    three_set() {
        // This path is only handed to the commands. The fixture writes no SET.ALI, just the
        // SET.SEQ beside it, whose DE lines hold the names.
        set = d.path("SET.ALI");
        d.write("SET.SEQ", "DE 101  S fold 1\n//\nDE 102\n//\nDE kinase 3 R\n//\n");
    }
};

TEST(TableImport, ActivitiesMatchedByNameWithTheirLogarithm) {
    three_set s;
    // Rows in another order, an extra isolate and an NA of a protein not in the set.
    const std::string table = s.d.write("fold.tsv", "SeqID\tLPV\tNFV\n"
                                                    "999\tNA\t1\n"
                                                    "kinase 3 R\t0.5\t2\n"
                                                    "102\t100\t3\n"
                                                    "101\t10\t4\n");
    // Key 101 has to find the protein '101  S fold 1'. The NA of 999 does no harm even with
    // --log10, because that row belongs to no protein.
    const import_run r = run_import_args({"activity", "--column", "LPV", "--log10", table, s.set});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 rows of " + table + " match no protein:\n  999\n"), std::string::npos)
        << r.out;
    // log10(10) = 1, log10(100) = 2, log10(0.5) = -0.30102999566398120 (the double nearest).
    const std::string act = read_all(s.d.path("SET.ACT"));
    // Values follow the order of the proteins in the set, not of the table: 101, 102, kinase give
    // 10, 100, 0.5 and so 1, 2, -0.301...
    EXPECT_EQ(act, "1\n2\n-0.3010299956639812\n");
    // The 16 digits written must read back as exactly the same double, hence the comparison
    // without a tolerance.
    EXPECT_EQ(text_atof("-0.3010299956639812"), std::log10(0.5));
}

TEST(TableImport, UnmatchedProteinsOrBadValuesWriteNothing) {
    three_set s;
    const struct {
        const char *table;
        std::vector<std::string> extra;
        const char *message;
    } cases[] = {
        {"id,act\n101,1\n102,2\n", {}, "1 proteins have no row in"},
        {"id,act\n101,1\n102,NA\nkinase,3\n", {}, ":3: the act value 'NA' of '102' is not a number"},
        {"id,act\n101,1\n102,0\nkinase,3\n", {"--log10"}, ":3: the act value 0 of '102' has no logarithm"},
        {"id,act\n101,1\n101,2\n", {}, ":3: the name '101' is on line 2 already"},
        {"id,act\n101,1\n", {"--name-column", "name"}, ":1: has no column 'name' (its columns: id, act)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = s.d.write("t.csv", c.table);
        std::vector<std::string> args{"activity", "--column", "act"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.insert(args.end(), {table, s.set});
        const import_run r = run_import_args(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The cases share one scratch directory, so a file written by any of them would also fail
        // the cases after it.
        EXPECT_FALSE(file_exists(s.d.path("SET.ACT")));
    }
    // t.csv still holds the table of the last case, with a row for 101 alone. Without the wrong
    // --name-column the run gets as far as matching, and must list the proteins left over by their
    // full names.
    const import_run r = run_import_args({"activity", "--column", "act", s.d.path("t.csv"), s.set});
    EXPECT_NE(r.err.find("\n  kinase 3 R\n"), std::string::npos) << r.err;
}

TEST(TableImport, GroupsFromAColumnOrFromCutoffs) {
    three_set s;
    const std::string table =
        s.d.write("t.csv", "id,fold,class\n101,2.99,1\n102,3,8\nkinase,10,0\n");
    // A value equal to a cut-off belongs to the group above it: 2.99 gives 1, 3 gives 2 and 10
    // gives 3.
    import_run r = run_import_args({"groups", "--column", "fold", "--cutoffs", "3,10", table, s.set});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_all(s.d.path("SET.GRP")), "1 101  S fold 1\n2 102\n3 kinase 3 R\n");
    // SET.GRP exists from the run before, and --force lets this one replace it. Without cut-offs
    // the cells are the group numbers themselves; 0 and 8 are the ends of the allowed range.
    r = run_import_args({"groups", "--force", "--column", "class", table, s.set});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_all(s.d.path("SET.GRP")), "1 101  S fold 1\n8 102\n0 kinase 3 R\n");
    // Both 9 and 2.5 are bad, and the message names the first in the table, 102.
    const std::string bad = s.d.write("b.csv", "id,class\n101,1\n102,9\nkinase,2.5\n");
    r = run_import_args({"groups", "--force", "--column", "class", bad, s.set});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the group of '102' is 9, not a number 0 to 8"), std::string::npos) << r.err;
    // 1e300 fits no integer type, and converting it would be undefined behaviour, so the range has
    // to be checked on the double.
    const std::string huge = s.d.write("h.csv", "id,class\n101,1\n102,1e300\nkinase,2\n");
    r = run_import_args({"groups", "--force", "--column", "class", huge, s.set});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not a number 0 to 8"), std::string::npos) << r.err;
    // Falling order, a cut-off that is no number, and one cut-off too many: two cut-offs make
    // groups 1 to 3, so eight would make 1 to 9, past the highest group 8.
    for (const char *cuts : {"10,3", "1,x", "1,2,3,4,5,6,7,8"}) {
        r = run_import_args({"groups", "--force", "--column", "fold", "--cutoffs", cuts, table, s.set});
        // Bad options end with status 2, bad table contents with 1.
        EXPECT_EQ(r.status, 2) << cuts;
    }
}

} // namespace
