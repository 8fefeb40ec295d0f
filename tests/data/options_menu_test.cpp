// Tests of the Options windows through the headless front end: every toggle and its display
// word, the ranges of the number lines (each field only against its own range), the basis
// cycling that resets the function switches, the result store re-allocated by "Hypotheses
// amount", the function and property lists, and the keys that leave a window.
#include "data/options_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data_test_util.h"
#include "platform/headless.h"
#include "data/record_defaults.h"
#include "support/screen_assert.h"
#include "ui/keys.h"

namespace {

const int COLORS[6] = {0, 7, 15, 0, 8, 7};

struct opts {
    redtxt1 v1;
    markbl m;
    proper ppt;
    seq_dat sd;
    calc clc;
    res_1 res;
    std::vector<uchar> nam_fun = std::vector<uchar>(NAM_FUN_SIZE, 0);
    scratch_dir d;
    int dumps = 0;

    opts() {
        init_option(v1, sd, ppt, m, clc);
        int fun_no_p[8];
        def_nam_fun(nam_fun.data(), fun_no_p);
        EXPECT_EQ(alloc_res1(res, clc), 0);
    }
    void start(const std::string& keys) {
        headless_set_throw_on_out_of_keys(true);
        headless_start(keys);
    }
    int options(const std::string& keys) {
        start(keys);
        return men_option(v1, m, ppt, sd, clc, res, nam_fun.data(), COLORS);
    }
    int calculation(const std::string& keys) {
        start(keys);
        return m_opt_calc(clc, res, nam_fun.data(), COLORS);
    }
    // A "dump:" item for the script and the file it writes.
    std::string dump_item(std::string& file) {
        file = d.path("screen" + std::to_string(++dumps) + ".txt");
        return " dump:" + file + " ";
    }
};

// Row (1..25) of a dump file, one character per screen column: ASCII as it is, any other
// character (frame lines) as '#'.
std::string dump_row(const std::string& file, int row) {
    const std::string all = read_all(file);
    std::size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r) {
        at = all.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return "";
    std::string cols;
    for (std::size_t i = at; i < all.size() && all[i] != '\n'; ++i) {
        const unsigned char c = static_cast<unsigned char>(all[i]);
        if (c < 0x80)
            cols += static_cast<char>(c);
        else if ((c & 0xC0) != 0x80)
            cols += '#'; // the lead byte of a multi-byte character
    }
    return cols;
}

// An item of a function list: the 37-character name and the switch.
std::string fun_item(const std::string& name, bool on) {
    std::string s = name;
    s.resize(37, ' ');
    return s + (on ? "On " : "Off");
}

std::string downs(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " Down";
    return s + " ";
}

} // namespace

TEST(options_menu, toggles_and_their_words) {
    opts o;
    std::string before, after;
    const int r = o.options(o.dump_item(before) + "Down Enter Enter Enter Enter Enter Enter" +
                            o.dump_item(after) + "Esc");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(o.v1.flag, 1);
    EXPECT_EQ(o.v1.flag_exp, 0);
    EXPECT_EQ(o.v1.flag_str, 0);
    EXPECT_EQ(o.sd.flag_nseq, 0);
    EXPECT_EQ(o.sd.flag_dat, 0);
    EXPECT_EQ(o.m.flag_mcol, 1);
    // Values at character 27 of the items (column 33), rows 3 to 14.
    struct {
        int row;
        const char *was, *now;
    } words[] = {{4, "Change  ", "Sequence"}, {5, "On ", "Off"},  {6, "On ", "Off"},
                 {7, "On ", "Off"},           {8, "On ", "Off"},  {9, "Current", "All    "},
                 {10, "12  ", "12  "},        {11, "6  ", "6  "}, {14, "decreas", "decreas"}};
    for (const auto& w : words) {
        SCOPED_TRACE(w.row);
        EXPECT_EQ(dump_row(before, w.row).substr(32, std::string(w.was).size()), w.was);
        EXPECT_EQ(dump_row(after, w.row).substr(32, std::string(w.now).size()), w.now);
    }
    EXPECT_EQ(dump_row(before, 3).substr(5, 11), "Calculation");
    EXPECT_EQ(dump_row(before, 13).substr(5, 25), "Show property on a screen");

    // The last line toggles the sort order and keeps the highlight: twice is back.
    o.options("End Enter Enter Enter Esc");
    EXPECT_EQ(o.sd.flag_sort_de, 0);
}

TEST(options_menu, column_widths_share_70_characters) {
    opts o;
    // Line 7: 65 + 6 is refused and the highlight stays; 64 is taken and it moves on.
    EXPECT_EQ(o.options(downs(7) + "Enter \"65\" Enter Enter \"64\" Enter Enter \"7\" Enter Esc"),
              0);
    EXPECT_EQ(o.sd.lenws, 64);
    EXPECT_EQ(o.sd.lenwd, 6) << "64 + 7 is refused as well";
    EXPECT_EQ(o.options(downs(8) + "Enter \"0\" Enter Enter \"abc\" Enter Enter \"5\" Enter Esc"),
              0);
    EXPECT_EQ(o.sd.lenwd, 5);
    // The geometry follows when the caller recomputes it.
    rd_seq_dat(o.sd);
    rd_data2(o.v1, o.sd);
    EXPECT_EQ(o.v1.l, 64 + 5 + 6);
    // Esc in the field keeps the value.
    EXPECT_EQ(o.options(downs(7) + "Enter \"3\" Esc Esc"), 0);
    EXPECT_EQ(o.sd.lenws, 64);
    // With the name column off its width cannot be chosen: the highlight skips the line.
    o.sd.flag_nseq = 0;
    EXPECT_EQ(o.options(downs(7) + "Enter \"6\" Enter Esc"), 0);
    EXPECT_EQ(o.sd.lenws, 64);
    EXPECT_EQ(o.sd.lenwd, 6);
}

TEST(options_menu, calculation_ranges) {
    opts o;
    std::string field;
    // Cutoff radius (line 10): 0 refused, 100 taken, 100.5 refused; the field starts as "5.00".
    EXPECT_EQ(o.calculation("End Up Up Enter" + o.dump_item(field) +
                            "\"0\" Enter Enter \"100\" Enter Up Enter \"100.5\" Enter Esc"),
              0);
    EXPECT_DOUBLE_EQ(o.clc.radius, 100.0);
    EXPECT_EQ(dump_row(field, 15).substr(31, 5), "5.00 ");

    struct {
        int line;
        const char* typed;
        int calc::*field;
        int want;
    } nums[] = {
        {4, "0", &calc::min_fr, 1},       {4, "5001", &calc::min_fr, 1},
        {4, "5000", &calc::min_fr, 5000}, {5, "9", &calc::max_fr, 9},
        {8, "9", &calc::min_n_fact, 1},   {8, "8", &calc::min_n_fact, 8},
        {9, "0", &calc::max_n_fact, 1},   {9, "2", &calc::max_n_fact, 2},
        {3, "101", &calc::amount, 25},    {3, "0", &calc::amount, 25},
        {3, "x", &calc::amount, 25},      {3, "7", &calc::amount, 7},
    };
    for (const auto& n : nums) {
        SCOPED_TRACE(std::to_string(n.line) + " " + n.typed);
        // From line 0 Home, then Down: line 2 is disabled with the 1D basis and skipped.
        const int moves = n.line <= 1 ? n.line : n.line - 1;
        EXPECT_EQ(o.calculation("Home" + downs(moves) + "Enter \"" + n.typed + "\" Enter Esc"), 0);
        EXPECT_EQ(o.clc.*n.field, n.want);
    }
    // Each field is tested only against its own range: min above max is taken.
    EXPECT_GT(o.clc.min_fr, o.clc.max_fr);
    EXPECT_GT(o.clc.min_n_fact, o.clc.max_n_fact);

    // Toggles and cycles: gaps, fragments, atoms (stays), smoothing (stays).
    EXPECT_EQ(
        o.calculation("Home" + downs(5) + "Enter Enter End Up Enter Enter Enter Down Enter Esc"),
        0);
    EXPECT_EQ(o.clc.flag_gaps, 0);
    EXPECT_EQ(o.clc.flag_fragm, 0);
    EXPECT_EQ(o.clc.atom, 1) << "CA, CB, ALL and back to CA";
    EXPECT_EQ(o.clc.flag_sm, 1);
    std::string words;
    o.clc.atom = 9;
    o.calculation("End Up Enter" + o.dump_item(words) + "Esc");
    EXPECT_EQ(o.clc.atom, 1) << "an unknown atom kind becomes CA";
    EXPECT_EQ(dump_row(words, 11).substr(35, 7), "exclude");
    EXPECT_EQ(dump_row(words, 12).substr(35, 5), "merge");
    EXPECT_EQ(dump_row(words, 15).substr(35, 6), "100.00");
    EXPECT_EQ(dump_row(words, 16).substr(35, 3), "CA ");
    EXPECT_EQ(dump_row(words, 17).substr(35, 3), "On ");
    EXPECT_EQ(dump_row(words, 5).substr(34, 10), "1D-struct ");
}

TEST(options_menu, hypotheses_amount_reallocates_the_store) {
    opts o;
    o.res.r_numst = 5;
    // The same amount again still empties the store.
    EXPECT_EQ(o.calculation("Down Down Enter Enter Esc"), 0);
    EXPECT_EQ(o.clc.amount, 25);
    EXPECT_EQ(o.res.r_numst, 0);
    EXPECT_EQ(o.res.r_flag, 1);
    o.res.r_numst = 2;
    EXPECT_EQ(o.calculation("Down Down Enter \"3\" Enter Esc"), 0);
    EXPECT_EQ(o.res.r_numst, 0);
    EXPECT_EQ(o.res.st.size(), 3u);
    EXPECT_EQ(o.res.r_fact.size(), 24u);
    // A refused amount leaves the store alone.
    o.res.r_numst = 2;
    EXPECT_EQ(o.calculation("Down Down Enter \"200\" Enter Esc"), 0);
    EXPECT_EQ(o.res.r_numst, 2);
    EXPECT_EQ(o.res.st.size(), 3u);
}

TEST(options_menu, basis_cycling_resets_the_functions) {
    calc c;
    c.flag_fun[3] = 0;
    c.flag_fun[11] = 1;
    c.flag_fun[15] = 1;
    struct {
        int basis;
        int first_on, first_off; // flags 0..10 and 12..23 after the change
    } steps[] = {{2, 0, 1}, {3, 1, 1}, {1, 1, 0}};
    for (const auto& s : steps) {
        opt_cycle_basis(c);
        EXPECT_EQ(c.flag_struct, s.basis);
        for (int i = 0; i < 24; ++i) {
            const int want = i == 11 ? 0 : (i < 11 ? s.first_on : s.first_off);
            EXPECT_EQ(c.flag_fun[i], want) << s.basis << " " << i;
        }
    }
    c.flag_struct = 7;
    c.flag_fun[20] = 1;
    c.flag_fun[2] = 0;
    opt_cycle_basis(c);
    EXPECT_EQ(c.flag_struct, 7);
    EXPECT_EQ(c.flag_fun[20], 0);
    EXPECT_EQ(c.flag_fun[2], 1);

    // Through the window: three changes whatever was chosen in the lists, then back at 1D.
    opts o;
    o.clc.flag_fun[0] = 0;
    o.clc.flag_fun[13] = 1;
    std::string shown;
    EXPECT_EQ(o.calculation("Enter" + o.dump_item(shown) + "Enter Enter Esc"), 0);
    EXPECT_EQ(dump_row(shown, 5).substr(34, 10), "3D-struct ");
    EXPECT_EQ(o.clc.flag_struct, 1);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(o.clc.flag_fun[i], i <= 10 ? 1 : 0) << i;
}

TEST(options_menu, function_lists) {
    opts o;
    // 1D list: the first function off; End lands on function 10, as 11 cannot be chosen.
    std::string list;
    EXPECT_EQ(o.calculation("Down Enter Enter End Enter" + o.dump_item(list) + "Esc Esc"), 0);
    EXPECT_EQ(o.clc.flag_fun[0], 0);
    EXPECT_EQ(o.clc.flag_fun[1], 1);
    EXPECT_EQ(o.clc.flag_fun[10], 0);
    EXPECT_EQ(o.clc.flag_fun[11], 0);
    EXPECT_EQ(dump_row(list, 8).substr(16, 40), fun_item("Average for a fragment", false));
    EXPECT_EQ(dump_row(list, 9).substr(16, 40), fun_item("Moment, A-helix periodicity", true));
    EXPECT_EQ(dump_row(list, 19).substr(16, 40), fun_item("Empty function 2", false));
    // The 3D list opens only with a 3D basis; Enter on the last line toggles and stays.
    o.clc.flag_struct = 3;
    EXPECT_EQ(
        o.calculation("Down Down Enter End Enter Enter Enter" + o.dump_item(list) + "Esc Esc"), 0);
    EXPECT_EQ(o.clc.flag_fun[23], 1);
    EXPECT_EQ(dump_row(list, 20).substr(16, 40), fun_item("Empty function 3 ", true));
    EXPECT_EQ(dump_row(list, 9).substr(16, 40), fun_item("Average for a spatial site (ss)", false));
    // Left or Right closes a list; the calculation window stays open.
    EXPECT_EQ(o.calculation("Down Enter Left Esc"), 0);
    EXPECT_EQ(o.calculation("Down Down Enter Right Esc"), 0);
}

TEST(options_menu, property_list) {
    opts o;
    // No scale loaded: the line cannot be chosen; Up from the last line passes over it to
    // "Window for graphics".
    std::string passed;
    EXPECT_EQ(o.options("End Up Enter" + o.dump_item(passed) + "Esc Esc"), 0);
    EXPECT_EQ(dump_row(passed, 13).substr(14, 4), "Left");

    o.ppt.nsprt = 3;
    o.ppt.nprt.assign(3 * SCALE_NAME_SIZE, 0);
    const char* names[] = {"Hydropathy\nKyte", "Volume"};
    for (int i = 0; i < 2; ++i)
        std::copy(names[i], names[i] + std::strlen(names[i]), o.ppt.nprt.begin() + i * 80);
    std::fill(o.ppt.nprt.begin() + 160, o.ppt.nprt.begin() + 230, 'v');
    o.ppt.vppt = 2;
    std::string list;
    EXPECT_EQ(o.options("End Up Enter" + o.dump_item(list) + "Down Enter Esc"), 0);
    EXPECT_EQ(o.ppt.vppt, 3);
    EXPECT_EQ(dump_row(list, 14).substr(8, 16), "Hydropathy Kyte ");
    EXPECT_EQ(dump_row(list, 16).substr(8, 62), std::string(60, 'v') + "  ");
    // F1 stores the highlighted line and shows the list again; Esc keeps vppt.
    EXPECT_EQ(o.options("End Up Enter Up Up F1 Esc Esc"), 0);
    EXPECT_EQ(o.ppt.vppt, 1);
    EXPECT_EQ(o.options("End Up Enter Down Esc Esc"), 0);
    EXPECT_EQ(o.ppt.vppt, 1);
}

TEST(options_menu, graph_window_ranges) {
    opts o;
    struct {
        int line;
        const char* typed;
        int want;
    } cases[] = {{0, "79", 8}, {0, "78", 78}, {1, "25", 5},  {1, "24", 24}, {1, "0", 24},
                 {2, "1", 74}, {2, "80", 80}, {3, "26", 17}, {3, "25", 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + " " + c.typed);
        o.start(downs(c.line) + "Enter \"" + c.typed + "\" Enter Esc");
        EXPECT_EQ(m_opt_coord(o.clc, o.res, o.nam_fun.data(), COLORS), 0);
        EXPECT_EQ(o.clc.coord[c.line], c.want);
    }
    // Opened from the Options window; the highlight stays on "Window for graphics".
    EXPECT_EQ(o.options(downs(9) + "Enter Enter \"9\" Enter Esc Enter Esc Esc"), 0);
    EXPECT_EQ(o.clc.coord[0], 9);
}

TEST(options_menu, keys_that_leave_and_help_topics) {
    opts o;
    EXPECT_EQ(o.options("Left"), KEY_LEFT);
    EXPECT_EQ(o.options("Down Right"), KEY_RIGHT);
    EXPECT_EQ(o.options("F3"), KEY_F3);
    // Left in the calculation window closes only that window.
    EXPECT_EQ(o.options("Enter Left Right"), KEY_RIGHT);
    EXPECT_EQ(o.calculation("F3"), KEY_F3);

    o.ppt.nsprt = 1;
    o.ppt.nprt.assign(SCALE_NAME_SIZE, 'p');
    o.clc.flag_struct = 3;
    o.options("F1 Enter F1 Down Enter F1 Esc Enter F1 Esc Esc" + downs(8) +
              "Enter F1 Esc Down Enter F1 Esc Esc");
    std::string all;
    for (const std::string& c : headless_commands())
        all += c.substr(c.size() - 3) + " ";
    EXPECT_EQ(all, "905 906 907 908 916 911 ");
}

TEST(options_menu, screen_is_given_back) {
    opts o;
    o.start("Enter Down Enter Esc Esc Esc");
    scr_set_cell(10, 10, 'Q', 0x42);
    const std::string before = row_text(10);
    EXPECT_EQ(men_option(o.v1, o.m, o.ppt, o.sd, o.clc, o.res, o.nam_fun.data(), COLORS), 0);
    EXPECT_EQ(row_text(10), before);
    EXPECT_EQ(attr_at(10, 10), 0x42);
}
