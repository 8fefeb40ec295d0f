// The property window: marking scales in the list editor loads exactly the marked ones, the
// statuses for too many marks, short files and missing files (the loaded scales stay where the
// file is at fault), and the protein marks and window that the window borrows come back.
#include "data/property_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_test_util.h"
#include "data/text_files.h"
#include "platform/headless.h"
#include "data/record_defaults.h"
#include "support/screen_assert.h"

namespace {

std::string six() {
    return fixture("ppt/SIX.PPT");
}

std::vector<double> scale(const proper& p, int i) {
    return std::vector<double>(p.vprt.begin() + i * 20, p.vprt.begin() + (i + 1) * 20);
}

std::vector<double> range(double from, double step) {
    std::vector<double> v;
    for (int i = 0; i < 20; ++i)
        v.push_back(from + step * i);
    return v;
}

// n well-formed scales named "Scale <k>" whose values are k, k + 1, ...
std::string many_scales(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) {
        s += "Scale " + std::to_string(k) + "\nsource\n";
        for (int i = 0; i < 20; ++i)
            s += std::to_string(k + i) + (i == 9 || i == 19 ? "\n" : " ");
    }
    return s;
}

// The protein window state and marks the property window must give back.
struct protein_state {
    redtxt1 v1;
    markbl m;
    protein_state() {
        initdata1(v1, m);
        v1.line = 7;
        v1.col = 3;
        v1.colf = 100;
        v1.nstrf = 12;
        v1.l = 24;
        v1.t = 5;
        v1.poscrx = 9;
        v1.poscry = 4;
        v1.size = 1200;
        m.marklin1[0] = 2;
        m.marklin1[5] = 8;
        m.marklin1[399] = 1;
        m.curmlin = 5;
        m.marklin[3] = 4;
    }
};

void expect_given_back(const protein_state& was, const redtxt1& v1, const markbl& m) {
    for (int j = 0; j < MAX_PROTEINS; ++j)
        ASSERT_EQ(m.marklin1[j], was.m.marklin1[j]) << j;
    EXPECT_EQ(m.curmlin, was.m.curmlin);
    EXPECT_EQ(m.marklin[3], 4);
    EXPECT_EQ(v1.line, was.v1.line);
    EXPECT_EQ(v1.col, was.v1.col);
    EXPECT_EQ(v1.colf, was.v1.colf);
    EXPECT_EQ(v1.nstrf, was.v1.nstrf);
    EXPECT_EQ(v1.l, was.v1.l);
    EXPECT_EQ(v1.t, was.v1.t);
    EXPECT_EQ(v1.poscrx, was.v1.poscrx);
    EXPECT_EQ(v1.poscry, was.v1.poscry);
    EXPECT_EQ(v1.size, was.v1.size);
}

struct window_run {
    protein_state was;
    redtxt1 v1;
    markbl m;
    int ret = 0;
};

window_run run_window(const std::string& path, const std::string& keys, proper& ppt) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(keys);
    window_run w;
    w.v1 = w.was.v1;
    w.m = w.was.m;
    w.ret = block3(w.v1, w.m, ppt, path);
    return w;
}

proper loaded_one() {
    proper p;
    p.nprt.assign(SCALE_NAME_SIZE + 100, 0);
    p.nprt[0] = 'O';
    p.vprt.assign(6 * 20, 42.0);
    p.nsprt = 1;
    return p;
}

} // namespace

TEST(property_window, marking_scales_2_and_5_loads_them_in_order) {
    proper ppt = loaded_one();
    ppt.vppt = 1;
    window_run w = run_window(six(), "Down Enter Down Down Enter Esc", ppt);
    EXPECT_EQ(w.ret, 0);
    ASSERT_EQ(ppt.nsprt, 2);
    const std::vector<double> two{0.5, -0.5, 1,  -0.0, 2,  3,  4,  5,  6,  7,
                                  8,   9,    10, 11,   12, 13, 14, 15, 16, 17};
    EXPECT_EQ(scale(ppt, 0), two);
    // Twelve numbers then ten: the twelve and the first eight.
    EXPECT_EQ(scale(ppt, 1), range(1, 1));
    EXPECT_EQ(std::string(ppt.nprt.data(), 17), "Scale two (tabs)\n");
    EXPECT_EQ(ppt.nprt[17], 0);
    EXPECT_EQ(std::string(ppt.nprt.data() + SCALE_NAME_SIZE, 18), "Scale five twelve\n");
    expect_given_back(w.was, w.v1, w.m);
}

TEST(property_window, the_window_shows_names_marks_and_its_own_lines) {
    proper ppt;
    run_window(six(), "Alt+4 Down Enter Esc", ppt);
    // The names from column 4 with the mark digit at column 2, rows 4.. (the reset window).
    EXPECT_EQ(cells_text(2, 4, 12), "0 Scale one ");
    EXPECT_EQ(cells_text(2, 5, 18), "4 Scale two (tabs)");
    EXPECT_EQ(cells_text(2, 9, 11), "0 Scale six");
    EXPECT_EQ(attr_at(4, 5), 0x20); // marked into the current group
    // The position bar has no group; the hint line is the window's own.
    EXPECT_EQ(cells_text(10, 3, 4), "Line");
    EXPECT_EQ(cells_text(21, 3, 3), "Col");
    EXPECT_EQ(cells_text(30, 3, 3), "   ");
    struct Part {
        int col;
        std::string text;
        bool key;
    };
    const std::vector<Part> parts = {
        {2, "F1", true},
        {4, "-Help", false},
        {12, "\x18\x19", true},
        {14, "-Choose", false},
        {23, "<\xC4\xD9", true},
        {26, "-Select", false},
        {35, "Alt", true},
        {39, "I", true},
        {40, ",", false},
        {41, "C", true},
        {42, "-Select all, Clear all", false},
    };
    std::string expect(80, ' ');
    for (const Part& p : parts) {
        expect.replace(static_cast<std::size_t>(p.col - 1), p.text.size(), p.text);
        EXPECT_TRUE(attrs_are(p.col, 25, static_cast<int>(p.text.size()), p.key ? 0x74 : 0x70))
            << p.text;
    }
    EXPECT_EQ(row_text(25), expect);
}

TEST(property_window, nothing_marked_keeps_the_loaded_scales) {
    proper ppt = loaded_one();
    window_run w = run_window(six(), "Down Down Esc", ppt);
    EXPECT_EQ(w.ret, 0);
    EXPECT_EQ(ppt.nsprt, 1);
    EXPECT_EQ(ppt.nprt[0], 'O');
    expect_given_back(w.was, w.v1, w.m);
}

TEST(property_window, faults_of_the_file_keep_the_loaded_scales) {
    scratch_dir dir;
    struct Case {
        std::string path;
        const char* keys;
        int ret;
    };
    const std::string big = dir.sparse("BIG.PPT", DATA_FILE_MAX_BYTES + 1);
    const Case cases[] = {
        {dir.path("MISSING.PPT"), "", -1},
        {big, "", -1},
        // "Scale four short" has 19 values; marked with another, fewer scales are usable.
        {six(), "Enter Down Down Enter Esc", -100},
        // A file that ends inside its last entry.
        {dir.write("CUT.PPT", "Name\nfree\n1 2 3 4 5 6 7 8 9 10\n"), "Enter Esc", -100},
    };
    for (const Case& c : cases) {
        proper ppt = loaded_one();
        window_run w = run_window(c.path, c.keys, ppt);
        EXPECT_EQ(w.ret, c.ret) << c.path;
        EXPECT_EQ(ppt.nsprt, 1) << c.path;
        EXPECT_EQ(ppt.nprt[0], 'O');
        EXPECT_EQ(ppt.vprt[0], 42.0);
        expect_given_back(w.was, w.v1, w.m);
    }
}

TEST(property_window, at_most_49_scales) {
    scratch_dir dir;
    const std::string path = dir.write("MANY.PPT", many_scales(60));
    // Alt+I marks all 60: refused, and no scales are loaded afterwards.
    proper ppt = loaded_one();
    window_run w = run_window(path, "Alt+I Esc", ppt);
    EXPECT_EQ(w.ret, -20);
    EXPECT_EQ(block3_marked(), 60); // the figure of the message
    EXPECT_EQ(ppt.nsprt, 0);
    expect_given_back(w.was, w.v1, w.m);
    // 49 marked one by one (the list scrolls under the cursor): all 49 loaded.
    std::string keys;
    for (int i = 0; i < 49; ++i)
        keys += "Enter ";
    ppt = loaded_one();
    ppt.vppt = 1;
    w = run_window(path, keys + "Esc", ppt);
    EXPECT_EQ(w.ret, 0);
    ASSERT_EQ(ppt.nsprt, 49);
    EXPECT_EQ(scale(ppt, 48), range(48, 1));
    EXPECT_EQ(std::string(ppt.nprt.data() + 48 * SCALE_NAME_SIZE, 9), "Scale 48\n");
    // 50: refused.
    ppt = loaded_one();
    w = run_window(path, keys + "Enter Esc", ppt);
    EXPECT_EQ(w.ret, -20);
    EXPECT_EQ(block3_marked(), 50);
    EXPECT_EQ(ppt.nsprt, 0);
}

TEST(property_window, the_shown_scale_stays_one_of_the_loaded) {
    proper ppt = loaded_one();
    ppt.vppt = 5;
    run_window(six(), "Enter Esc", ppt);
    ASSERT_EQ(ppt.nsprt, 1);
    EXPECT_EQ(ppt.vppt, 1);
}

TEST(property_window, f1_runs_the_help_topic) {
    proper ppt;
    run_window(six(), "F1 Esc", ppt);
    ASSERT_EQ(headless_commands().size(), 1u);
    const std::string& cmd = headless_commands()[0];
    EXPECT_EQ(cmd.substr(cmd.size() - 17), "tessarin-help 914");
}

TEST(property_window, position_bar_draws_line_and_column) {
    headless_start("");
    redtxt1 v1;
    markbl m;
    v1.l = 4;
    v1.bar = 3;
    v1.line = 2;
    v1.poscry = 1;
    v1.col = 0;
    v1.poscrx = 14;
    printbar3(v1, m, 'a');
    EXPECT_EQ(cells_text(4, 3, 30), "      Line 3     Col 14       ");
    EXPECT_TRUE(attrs_are(4, 3, 76, 0x30));
    v1.line = 40;
    printbar3(v1, m, 'l');
    EXPECT_EQ(cells_text(15, 3, 3), "41 ");
    v1.l = 56; // l + 25 > 80: nothing
    printbar3(v1, m, 'a');
    EXPECT_EQ(cells_text(15, 3, 3), "41 ");
}
