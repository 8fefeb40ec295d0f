// Tests of the property scale readers on the six-scale fixture ppt/SIX.PPT (written by hand from
// the format rules) and on malformed files written on the fly.
#include "data/property_files.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_test_util.h"

namespace {

std::string six_ppt() {
    return fixture("ppt/SIX.PPT");
}

// Entries are 1-based, as the tests count scales in the file, while marklin1 is indexed from 0:
// mark({2, 5}) sets marklin1[1] and marklin1[4]. An entry of 0 would write before the array.
markbl mark(std::initializer_list<int> entries) {
    markbl m;
    for (int e : entries)
        m.marklin1[e - 1] = 1;
    return m;
}

// Here i is the position among the loaded scales, not the entry number in the file. Scale 1 is
// vprt[20..39], so i must stay below nsprt for the values to mean anything.
std::vector<double> scale(const proper& p, int i) {
    return std::vector<double>(p.vprt.begin() + i * 20, p.vprt.begin() + (i + 1) * 20);
}

// Twenty evenly spaced values: iota_scale(-1, -1) gives -1, -2, ... -20. Whole numbers this small
// are exact in a double, so the tests can compare with EXPECT_EQ.
std::vector<double> iota_scale(double first, double step) {
    std::vector<double> v;
    for (int i = 0; i < 20; ++i)
        v.push_back(first + step * i);
    return v;
}

} // namespace

TEST(property_files, lists_the_names_of_all_entries) {
    redtxt1 s;
    std::vector<uchar> text;
    ASSERT_EQ(readprt(s, six_ppt(), text), 0);
    // Line breaks stand between the names only; the last name has none after it.
    std::string expect = "Scale one\nScale two (tabs)\nScale three\nScale four short\n"
                         "Scale five twelve\nScale six";
    EXPECT_EQ(s.nstrf, 6);
    EXPECT_EQ(s.size, expect.size());
    // The buffer is ten bytes longer than the text, so the end of the list comes from s.size and
    // not from text.size().
    ASSERT_EQ(text.size(), expect.size() + 10);
    EXPECT_EQ(std::string(text.begin(), text.begin() + s.size), expect);

    scratch_dir d;
    // An empty file is a valid list of no names and returns 0; only the file that cannot be found
    // gives -1.
    ASSERT_EQ(readprt(s, d.write("E.PPT", ""), text), 0);
    EXPECT_EQ(s.nstrf, 0);
    EXPECT_EQ(s.size, 0u);
    EXPECT_EQ(readprt(s, d.path("NONE.PPT"), text), -1);
}

TEST(property_files, loads_the_marked_scales_in_file_order) {
    // Scales 2 and 5 of six: vprt[0..19] from entry 2, vprt[20..39] from entry 5, whose first
    // values line holds 12 numbers (the 12 and the first 8 of the next line are taken).
    proper p;
    ASSERT_EQ(readprtnv(mark({2, 5}), p, six_ppt()), 0);
    ASSERT_EQ(p.nsprt, 2);
    // Both buffers are larger than two scales need: 100 bytes follow the two 80-byte name records,
    // and five more rows of 20 values follow the two loaded ones.
    ASSERT_EQ(p.nprt.size(), 2u * 80 + 100);
    ASSERT_EQ(p.vprt.size(), 7u * 20);
    std::vector<double> two = {0.5, -0.5, 1, 0, 2, 3, 4, 5, 6, 7};
    for (int v = 8; v <= 17; ++v)
        two.push_back(v);
    EXPECT_EQ(scale(p, 0), two);
    EXPECT_EQ(scale(p, 1), iota_scale(1, 1));
    std::string rec0(p.nprt.begin(), p.nprt.begin() + 80);
    // The name and its line break take 17 bytes, and the remaining 63 of the record must be zero.
    EXPECT_EQ(rec0, "Scale two (tabs)\n" + std::string(80 - 17, '\0'));
    std::string rec1(p.nprt.begin() + 80, p.nprt.begin() + 160);
    EXPECT_EQ(rec1, "Scale five twelve\n" + std::string(80 - 18, '\0'));
}

TEST(property_files, a_scale_without_twenty_numbers_is_not_loaded) {
    // Entry 4 has 19 numbers: of the marked 4 and 6 only 6 is loaded.
    proper p;
    // Dropping entry 4 is no error: the call still returns 0, and entry 6 moves up to become scale
    // 0. A caller learns of the loss only by comparing nsprt with the number of marks.
    ASSERT_EQ(readprtnv(mark({4, 6}), p, six_ppt()), 0);
    ASSERT_EQ(p.nsprt, 1);
    EXPECT_EQ(scale(p, 0), iota_scale(-1, -1));
    EXPECT_EQ(std::string(p.nprt.begin(), p.nprt.begin() + 10), "Scale six\n");

    struct tcase {
        const char* what;
        std::string values;
        int loaded;
    };
    const tcase cases[] = {
        {"a word among the numbers", "1 2 x 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n", 0},
        {"NA values", "NA 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n", 0},
        {"inf", "inf 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n", 0},
        {"a word after the twentieth", "1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10 x\n", 1},
        {"trailing blanks", "1 2 3 4 5 6 7 8 9 10  \t\n1 2 3 4 5 6 7 8 9 10 \n", 1},
        {"all twenty on one line", "1 2 3 4 5 6 7 8 9 10 1 2 3 4 5 6 7 8 9 10\n\n", 1},
        {"file ends after the first values line", "1 2 3 4 5 6 7 8 9 10\n", 0},
        {"file ends after the name", "", 0},
    };
    scratch_dir d;
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = "Name\nfree\n" + c.values;
        // With no values the "free" line goes too, so the file stops right after the name.
        if (c.values.empty()) file = "Name\n";
        // A new record for each case keeps the count of an earlier case from passing for this one.
        proper q;
        ASSERT_EQ(readprtnv(mark({1}), q, d.write("B.PPT", file)), 0);
        EXPECT_EQ(q.nsprt, c.loaded);
    }
}

TEST(property_files, crlf_and_long_names) {
    std::string lf = read_all(six_ppt());
    std::string crlf;
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    scratch_dir d;
    proper a, b;
    ASSERT_EQ(readprtnv(mark({2, 5}), a, six_ppt()), 0);
    ASSERT_EQ(readprtnv(mark({2, 5}), b, d.write("CR.PPT", crlf)), 0);
    EXPECT_EQ(a.nsprt, b.nsprt);
    EXPECT_EQ(a.vprt, b.vprt);
    // Comparing the whole name buffers shows that no carriage return gets into a record.
    EXPECT_EQ(a.nprt, b.nprt);
    redtxt1 s;
    std::vector<uchar> text;
    // Reads the file that d.write made for the second load above, so it has to come after it.
    ASSERT_EQ(readprt(s, d.path("CR.PPT"), text), 0);
    EXPECT_EQ(s.nstrf, 6);
    EXPECT_EQ(std::string(text.begin(), text.begin() + 10), "Scale one\n");

    // A name of 100 characters fills its 80-byte record with no line end; the list cuts it too.
    std::string name(100, 'q');
    std::string values = "1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n";
    std::string path = d.write("L.PPT", name + "\nfree\n" + values + "Next\nfree\n" + values);
    proper p;
    ASSERT_EQ(readprtnv(mark({1, 2}), p, path), 0);
    ASSERT_EQ(p.nsprt, 2);
    EXPECT_EQ(std::string(p.nprt.begin(), p.nprt.begin() + 80), std::string(80, 'q'));
    // The 20 characters cut from the first name must not be taken for its next line, or the second
    // entry would be read out of step.
    EXPECT_EQ(std::string(p.nprt.begin() + 80, p.nprt.begin() + 85), "Next\n");
    ASSERT_EQ(readprt(s, path, text), 0);
    // The list keeps 79 characters and a line break, where the record above keeps 80 characters
    // and no break.
    EXPECT_EQ(std::string(text.begin(), text.begin() + s.size), std::string(79, 'q') + "\nNext");
}

TEST(property_files, failures_leave_the_loaded_scales) {
    proper p;
    ASSERT_EQ(readprtnv(mark({1}), p, six_ppt()), 0);
    // Copied after a successful load, so the checks below compare against real values and not an
    // empty record.
    proper before = p;
    scratch_dir d;
    EXPECT_EQ(readprtnv(mark({1}), p, d.path("NONE.PPT")), -1);
    // One byte over the limit is enough for the refusal.
    const std::string big = d.sparse("BIG.PPT", DATA_FILE_MAX_BYTES + 1);
    EXPECT_EQ(readprtnv(mark({1}), p, big), -1);
    EXPECT_EQ(p.nsprt, before.nsprt);
    EXPECT_EQ(p.vprt, before.vprt);
    EXPECT_EQ(p.nprt, before.nprt);
    redtxt1 s;
    std::vector<uchar> text;
    EXPECT_EQ(readprt(s, d.path("BIG.PPT"), text), -1);
    // Exactly 60,000 bytes is still a scale file.
    std::string ok = "Name\nfree\n1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n";
    // The blanks go after the second values line, so they bring the file to the wanted size
    // without touching the twenty numbers.
    ok.append(60000 - ok.size(), ' ');
    proper q;
    ASSERT_EQ(readprtnv(mark({1}), q, d.write("OK.PPT", ok)), 0);
    EXPECT_EQ(q.nsprt, 1);
}

TEST(property_files, nothing_marked_loads_nothing) {
    proper p;
    // No marks is a normal request that returns 0, not a failure.
    ASSERT_EQ(readprtnv(markbl{}, p, six_ppt()), 0);
    EXPECT_EQ(p.nsprt, 0);
}
