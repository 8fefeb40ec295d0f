// Tests of the residue matrix reader: sizes of well-formed and malformed files (a table of cases
// written on the fly), where the values land, the titles, and that the caller's array is never
// written past its end.
#include "data/matrix_files.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_test_util.h"

namespace {

// rows x cols values, value (r, c) = r * 100 + c, separated by sep; each row ends with eol.
std::string rows_text(int rows, int cols, const std::string& sep = " ",
                      const std::string& eol = "\n") {
    std::string s;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c) s += sep;
            s += std::to_string(r * 100 + c);
        }
        s += eol;
    }
    return s;
}

const std::string titles = "First title\nSecond title\n";

} // namespace

TEST(matrix_files, sizes_found) {
    struct tcase {
        const char* what;
        std::string file;
        int n, m;
    };
    std::string m21 = titles + rows_text(21, 21);
    const tcase cases[] = {
        {"21 x 21", m21, 21, 21},
        {"blank line then text", m21 + "\nnot read 1 2 3\n4 5 6\n", 21, 21},
        {"a line of blanks and CR ends it", m21 + "   \r\n1 2\n", 21, 21},
        {"22 rows", titles + rows_text(22, 21), 22, 21},
        {"last row without a line feed", m21.substr(0, m21.size() - 1), 21, 21},
        {"only row without a line feed", titles + "1 2 3", 1, 0},
        {"several spaces", titles + rows_text(21, 21, "   "), 21, 21},
        {"leading blanks", titles + rows_text(21, 21, " ", "\n").insert(0, "   "), 21, 21},
        {"CR LF", "a\r\nb\r\n" + rows_text(21, 21, " ", "\r\n"), 21, 21},
        {"trailing blanks add no value", titles + rows_text(21, 21, " ", "  \n"), 21, 21},
        {"a tab does not separate", titles + rows_text(21, 21, "\t"), 21, 1},
        {"rows of unequal length", titles + rows_text(20, 22) + rows_text(1, 21), 21, 0},
        {"one short row in the middle",
         titles + rows_text(10, 21) + rows_text(1, 20) + rows_text(10, 21), 21, 0},
        {"open last row of another length", titles + rows_text(20, 21) + "1 2 3", 21, 0},
        {"empty file", "", 0, 0},
        {"titles only", titles, 0, 0},
        {"one title", "just one\n", 0, 0},
        {"blank line right after the titles", titles + "\n" + rows_text(21, 21), 0, 0},
        {"binary", std::string("\x01\x02\x00\xff\n\n\x00\x00 7\n", 11), 1, 1},
    };
    scratch_dir d;
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = d.write("T.MAT", c.file);
        int n = -5, m = -5;
        EXPECT_EQ(chk_mat(path, n, m), 0);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(m, c.m);
        std::vector<double> y(1000, 0.0);
        std::string h1, h2;
        n = m = -5;
        EXPECT_EQ(read_mat_rel(y, path, h1, h2, n, m), 0);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(m, c.m);
    }
    int n = 7, m = 7;
    EXPECT_EQ(chk_mat(d.path("NONE.MAT"), n, m), -1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(m, 0);
}

TEST(matrix_files, values_land_row_major_and_titles_are_kept) {
    scratch_dir d;
    std::string long_title(120, 't');
    std::string path =
        d.write("V.MAT", long_title + "\r\nsecond\n" +
                             rows_text(21, 21, "  ").replace(0, 1, "-1.5e1") + "\nignored\n");
    std::vector<double> y(1250, -7.0);
    std::string h1, h2;
    int n = 0, m = 0;
    ASSERT_EQ(read_mat_rel(y, path, h1, h2, n, m), 0);
    ASSERT_EQ(n, 21);
    ASSERT_EQ(m, 21);
    EXPECT_EQ(h1, std::string(79, 't'));
    EXPECT_EQ(h2, "second");
    EXPECT_DOUBLE_EQ(y[0], -15.0);
    EXPECT_DOUBLE_EQ(y[1], 1.0);
    EXPECT_DOUBLE_EQ(y[5 * 21 + 7], 507.0);
    EXPECT_DOUBLE_EQ(y[20 * 21 + 20], 2020.0);
    EXPECT_DOUBLE_EQ(y[441], -7.0); // the element behind the matrix is the caller's

    // Text tokens read as 0; a token longer than 31 characters is converted from its first 31.
    std::string row = "x 1e2 " + std::string(31, '1') + "9 4\n";
    path = d.write("W.MAT", "a\nb\n" + row);
    ASSERT_EQ(read_mat_rel(y, path, h1, h2, n, m), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(m, 4);
    EXPECT_DOUBLE_EQ(y[0], 0.0);
    EXPECT_DOUBLE_EQ(y[1], 100.0);
    EXPECT_DOUBLE_EQ(y[2], 1111111111111111111111111111111.0);
    EXPECT_DOUBLE_EQ(y[3], 4.0);

    // A file without titles leaves the titles as they were.
    h1 = "keep1";
    h2 = "keep2";
    ASSERT_EQ(read_mat_rel(y, d.write("E.MAT", ""), h1, h2, n, m), 0);
    EXPECT_EQ(h1, "keep1");
    EXPECT_EQ(h2, "keep2");
}

TEST(matrix_files, never_writes_past_the_array_and_skips_ragged_files) {
    scratch_dir d;
    // A 40 x 40 matrix into room for 100 values: the first 100 values are stored, nothing more.
    std::vector<double> room(200, -1.0);
    std::span<double> y(room.data(), 100);
    std::string h1, h2;
    int n = 0, m = 0;
    ASSERT_EQ(read_mat_rel(y, d.write("BIG.MAT", titles + rows_text(40, 40)), h1, h2, n, m), 0);
    EXPECT_EQ(n, 40);
    EXPECT_EQ(m, 40);
    EXPECT_DOUBLE_EQ(room[99], 219.0); // row 2, value 19
    for (int i = 100; i < 200; ++i)
        ASSERT_DOUBLE_EQ(room[i], -1.0) << i;

    // Rows of unequal length: refused by its size, and the array is not touched.
    std::vector<double> z(500, 3.0);
    ASSERT_EQ(read_mat_rel(z, d.write("R.MAT", titles + rows_text(3, 21) + rows_text(1, 25)), h1,
                           h2, n, m),
              0);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(m, 0);
    for (double v : z)
        ASSERT_DOUBLE_EQ(v, 3.0);

    // No room at all.
    ASSERT_EQ(read_mat_rel(std::span<double>(), d.path("BIG.MAT"), h1, h2, n, m), 0);
    EXPECT_EQ(n, 40);
}

TEST(matrix_files, a_very_long_line_is_one_row) {
    scratch_dir d;
    std::string path = d.write("L.MAT", titles + rows_text(2, 600));
    int n = 0, m = 0;
    ASSERT_EQ(chk_mat(path, n, m), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m, 600);
}
