// Substitution matrix importer: BLOSUM62 and PAM250 with the positive-score rule give the
// example similarity matrices, identity and scaled scores worked out by hand, the stated gap
// value, and the malformed matrices refused with their line.
#include <gtest/gtest.h>

#include <array>

#include "data/matrix_files.h"
#include "formats/matrix_import.h"
#include "import_test_support.h"

namespace {

// Runs the importer's matrix command on files and reads the result back with read_mat_rel, so a
// value passes only if writer and reader agree on the 21 x 21 layout. The tests compare that
// result with the example matrices and with cells worked out by hand. The last test skips the
// command and feeds read_substitution_matrix texts built in memory, which lets it check the fault
// line and the untouched output.
std::vector<double> load_mat(const std::string &path) {
    // The buffer has more room than the 441 cells need. The -7 equals no value the identity test
    // expects, so a cell the reader leaves unwritten fails there.
    std::vector<double> y(500, -7);
    std::string h1, h2;
    int n = 0, m = 0;
    EXPECT_EQ(read_mat_rel(y, path, h1, h2, n, m), 0);
    EXPECT_EQ(n, 21);
    EXPECT_EQ(m, 21);
    y.resize(441);
    return y;
}

TEST(MatrixImport, PositiveRuleGivesTheExampleMatrices) {
    for (const char *name : {"BLOSUM62", "PAM250"}) {
        SCOPED_TRACE(name);
        scratch_dir d;
        const import_run r = run_import_args(
            {"matrix", "--rule", "positive", fixture(std::string("formats/") + name), d.path("M.MAT")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(load_mat(d.path("M.MAT")),
                  load_mat(std::string(TESSARIN_SOURCE_DIR) + "/examples/" + name + ".MAT"));
        const std::string text = read_all(d.path("M.MAT"));
        // The title is the first line of the file. The matrix reader's numbers do not cover it, so
        // it is compared as text.
        EXPECT_EQ(text.substr(0, text.find('\n')),
                  std::string(name) + " positive: 1 where the " + name + " score is above 0, else 0");
    }
}

TEST(MatrixImport, IdentityAndScaledScoresWithAStatedGap) {
    scratch_dir d;
    const std::string src = fixture("formats/BLOSUM62");
    // Only this run states a gap value; the scaled run below omits it and must end up with 0 in
    // the gap cells.
    ASSERT_EQ(run_import_args({"matrix", "--rule", "identity", "--gap", "0.25", src, d.path("I.MAT")}).status, 0);
    ASSERT_EQ(run_import_args({"matrix", "--rule", "scaled", src, d.path("S.MAT")}).status, 0);
    const auto id = load_mat(d.path("I.MAT")), sc = load_mat(d.path("S.MAT"));
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 21; ++c) {
            // Index 20 is the gap row and column. It is tested before the diagonal, so the corner
            // (20, 20) is expected to be 0.25 and not 1.
            const double want = (r == 20 || c == 20) ? 0.25 : (r == c ? 1 : 0);
            EXPECT_EQ(id[std::size_t(r * 21 + c)], want) << r << " " << c;
        }
    // The 20 x 20 BLOSUM62 scores run from -4 to 11 (W-W): (s + 4) / 15.
    const struct {
        char a, b;
        double v;
    } cells[] = {{'A', 'A', 8.0 / 15}, {'W', 'W', 1.0}, {'C', 'E', 0.0}, {'D', 'E', 6.0 / 15},
                 {'Y', 'H', 6.0 / 15}};
    // The rows and columns of the written matrix follow this order, not the header order of the
    // source file: D is 2 and E is 3, so D-E is cell 2 * 21 + 3 = 45.
    const std::string order = "ACDEFGHIKLMNPQRSTVWY";
    for (const auto &c : cells)
        EXPECT_DOUBLE_EQ(sc[order.find(c.a) * 21 + order.find(c.b)], c.v) << c.a << c.b;
    EXPECT_EQ(sc[20 * 21 + 3], 0.0);
    EXPECT_EQ(sc[3 * 21 + 20], 0.0);
}

TEST(MatrixImport, MalformedMatricesAreRefusedWithTheirLine) {
    // A well-formed 20-letter matrix of zeros, then one thing broken at a time.
    const std::string letters = "A R N D C Q E G H I L K M F P S T W Y V";
    auto matrix = [&](int skip_row, const std::string &extra_row) {
        std::string t = "# comment\n   " + letters + "\n";
        for (int r = 0; r < 20; ++r)
            if (r != skip_row) t += std::string(1, letters[std::size_t(2 * r)]) +
                                    " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
        return t + extra_row;
    };
    const struct {
        std::string text;
        // A line of 0 means that the fault belongs to no single line.
        long line;
        const char *what;
    } cases[] = {
        {"# only comments\n", 0, "no header line"},
        {"A R NN\n", 1, "holds 'NN'"},
        {"A R A\n", 1, "the letter A heads two columns"},
        {"A R N D C Q E G H I L K M F P S T W Y\n", 1, "no column for V"},
        {matrix(-1, "Z 0 0\n"), 23, "Z heads no column"},
        {matrix(-1, "A 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"), 23, "the row A comes twice"},
        {matrix(-1, "A 0 0\n"), 23, "has 2 values, the header 20 columns"},
        {matrix(-1, "AR 0\n"), 23, "starts with 'AR'"},
        {matrix(-1, "R 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 x\n"), 23, "'x' in row R"},
        {matrix(4, ""), 21, "has no row for C"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        substitution_matrix m;
        // A refused text must leave the caller's matrix as it was, which the 7 makes visible.
        m.score = {7};
        import_fault f;
        EXPECT_EQ(read_substitution_matrix("m", c.text, m, f), IMPORT_MALFORMED);
        EXPECT_EQ(f.line, c.line);
        EXPECT_NE(f.what.find(c.what), std::string::npos) << f.what;
        EXPECT_EQ(m.score, std::vector<double>{7});
    }
    // The unbroken text must be accepted, otherwise the refusals above could come from the
    // helper's own text.
    substitution_matrix m;
    import_fault f;
    EXPECT_EQ(read_substitution_matrix("m", matrix(-1, ""), m, f), 0) << fault_text(f);
}

} // namespace
