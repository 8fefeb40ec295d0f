// Tests of the protein window through the headless front end: the drawing rules as tables of
// cells and attributes (worked out from the rules by hand), the key modes driven by scripted keys
// (marks, groups, residue edits, navigation, the name and activity editors, the case keys), the
// word search of F7 with a matrix picked in the file chooser, and edits that survive
// "Save protein" and a new load.
#include "data/protein_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/protein_set_files.h"
#include "data/data_set_loader.h"
#include "data_test_util.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "platform/terminal_keys.h"
#include "data/record_defaults.h"
#include "support/copied_data_set.h"
#include "support/lent_data_set.h"
#include "support/screen_assert.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

namespace {

constexpr int NAME_COLF = 10;

// A loaded set built in memory, with the window geometry of the default options: names in
// columns 2..14, activities 15..21, group digits in 22, sequences from column 24, the line above
// them on row 4 and the first protein on row 5.
struct win {
    redtxt1 v1;
    markbl m;
    seq_dat sd;
    proper ppt;
    std::vector<uchar> text, nams, exps, strct;
    std::vector<double> vect, action;
    std::vector<int> num_motif = std::vector<int>(NUM_MOTIF_SIZE, 0);
    std::string path_prog;

    win(const std::vector<std::string>& lines, const std::vector<std::string>& names = {},
        const std::vector<double>& acts = {}) {
        init_seq_dat(sd);
        sd.flag_dat_c = 1;
        initdata2(v1, sd);
        const int colf = lines.empty() ? 0 : static_cast<int>(lines[0].size()) + 1;
        v1.colf = colf;
        v1.nstrf = static_cast<int>(lines.size());
        v1.size = static_cast<unsigned>(colf * v1.nstrf);
        text.assign(v1.size + 10, 0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::memcpy(text.data() + i * colf, lines[i].data(), lines[i].size());
            text[i * colf + colf - 1] = '\n';
        }
        sd.colf = NAME_COLF;
        sd.size = static_cast<unsigned>(NAME_COLF * v1.nstrf);
        nams.assign(sd.size + 20, 0);
        for (std::size_t i = 0; i < names.size() && i < lines.size(); ++i)
            std::memcpy(nams.data() + i * NAME_COLF, names[i].data(),
                        std::min<std::size_t>(names[i].size(), NAME_COLF));
        vect = acts;
        vect.resize(lines.size() + 1, 0.0);
        action = vect;
        exps.assign(colf + 10, 0);
        strct.assign(colf + 10, 0);
        for (int c = 0; c < colf; ++c) {
            exps[c] = '0';
            strct[c] = ' ';
        }
    }
    // The window on a key script; Esc is added to leave it.
    int run(const std::string& keys) {
        headless_set_throw_on_out_of_keys(true);
        headless_start(keys + " Esc");
        return window();
    }
    // The window on the keys already started; the records come back also when it throws.
    int window() {
        data_set ds;
        trade(ds);
        struct back {
            win& w;
            data_set& ds;
            ~back() { w.trade(ds); }
        } give_back{*this, ds};
        return redrab2(ds, exps, strct);
    }
    // Swaps the records of the window with those of a data set, either way.
    void trade(data_set& ds) {
        std::swap(ds.v1, v1);
        std::swap(ds.m, m);
        std::swap(ds.sd, sd);
        std::swap(ds.ppt, ppt);
        ds.text_ali.swap(text);
        ds.text_nams.swap(nams);
        ds.vect.swap(vect);
        ds.action.swap(action);
        ds.num_motif.swap(num_motif);
        ds.path_prog.swap(path_prog);
    }
    int draw() {
        headless_start("");
        return prred2(v1, text, m, exps, strct, sd, nams, vect);
    }
    std::string line(int i) const {
        return std::string(text.begin() + i * v1.colf, text.begin() + (i + 1) * v1.colf - 1);
    }
    // The set named path loaded into these records as the loader does it.
    int load(const std::string& path) {
        return on_lent_data_set([this](data_set& ds) { trade(ds); },
                                [&](data_set& ds) {
                                    ds.path_ali = path;
                                    return load_ali_set(ds);
                                });
    }
};

constexpr int L = 24; // first sequence column

std::string pad80(std::string s) {
    s.resize(80, ' ');
    return s;
}
constexpr int T = 5; // first sequence row

struct cell_case {
    int col, row;
    char ch;
    int attr;
};

void expect_cells(const std::vector<cell_case>& cases) {
    for (const cell_case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.col) + ", row " + std::to_string(c.row));
        EXPECT_EQ(char_at(c.col, c.row), static_cast<unsigned char>(c.ch));
        EXPECT_EQ(attr_at(c.col, c.row), c.attr);
    }
}

// The 21 x 21 identity matrix file with its two title lines; rows rows of cols values.
std::string matrix_text(int rows, int cols) {
    std::string s = "Identity\nOrder ACDEFGHIKLMNPQRSTVWY, then gap\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            s += (r == c && r < 20 ? "1" : "0") + std::string(c + 1 < cols ? " " : "\n");
    }
    return s;
}

std::string example(const std::string& name) {
    return std::string(TESSARIN_SOURCE_DIR) + "/examples/" + name;
}

// The whole example set (400 proteins of 99 residues) loaded as the loader does it.
struct example_set : win {
    example_set() : win({}) {
        for (int& g : m.marklin1)
            g = 1;
        uchar fa = 0;
        EXPECT_EQ(load(example("HIVPR.ALI")), 0);
        EXPECT_EQ(read_act_vect(m, vect, example("HIVPR.ACT"), fa), 0);
        exps.assign(v1.colf + 10, '0');
        strct.assign(v1.colf + 10, ' ');
    }
};

} // namespace

TEST(protein_window, residue_index_and_edit_rules) {
    struct {
        int ch, index;
    } idx[] = {{'A', 0},       {'a', 0},  {'C', 1},  {'Y', 19},
               {'y', 19},      {'W', 18}, {'-', -1}, {'B', -1},
               {'Z', -1},      {'z', -1}, {'X', -1}, {'7', -1},
               {' ', -1},      {0, -1},   {'{', -1}, {'A' + 32 + 128, -1},
               {'A' + 256, -1}};
    for (auto c : idx)
        EXPECT_EQ(n_amino(c.ch), c.index) << c.ch;

    struct {
        int key;
        int stored;
        uchar after;
    } edits[] = {{0x1177, 1, 'w'}, {0x1157, 1, 'W'}, {0x0C2D, 1, '-'}, {0x3062, 0, 'K'},
                 {0x2D58, 0, 'K'}, {0x0837, 0, 'K'}, {0x4100, 0, 'K'}, {0x3920, 0, 'K'}};
    for (auto e : edits) {
        uchar b = 'K';
        EXPECT_EQ(edit_ali(e.key, &b), e.stored) << std::hex << e.key;
        EXPECT_EQ(b, e.after) << std::hex << e.key;
    }
}

TEST(protein_window, comparison_display_and_colours) {
    win w({"ACDEF-HIKL", "ACDEF-HIKl", "aCDqFGHIKw", "mnpqrstvwy"});
    w.m.marklin[0] = 1;
    w.m.marklin[1] = 0;
    w.m.marklin[2] = 1;
    w.m.marklin[3] = 2;
    w.m.curmlin = 1;
    w.m.nmcol = 2;
    w.m.curmcol = 1;
    w.m.cmcolm[0] = 1;
    w.m.markcol1[0] = 3;
    w.m.markcol2[0] = 5;
    w.m.cmcolm[1] = 1;
    w.m.markcol1[1] = 8;
    w.m.markcol2[1] = 9;
    ASSERT_EQ(w.draw(), 0);

    // Line 0 as it is; equal residues below it as '.', gaps never; lower case marks.
    EXPECT_EQ(cells_text(L, T, 11), "ACDEF-HIKL ");
    EXPECT_EQ(cells_text(L, T + 1, 11), ".....-.... ");
    EXPECT_EQ(cells_text(L, T + 2, 11), "...q.G...w ");
    EXPECT_EQ(cells_text(L, T + 3, 11), "mnpqrstvwy ");
    EXPECT_EQ(cells_text(L - 2, T, 1), "1");
    EXPECT_EQ(cells_text(L - 2, T + 1, 1), "0");
    EXPECT_EQ(cells_text(L - 2, T + 3, 1), "2");
    EXPECT_EQ(cells_text(L - 2, T + 4, 1), " ") << "no protein on that row";
    expect_cells({
        // current group (0x20), in the current fragment (0x70), a fragment only (0x3E)
        {L, T, 'A', 0x20},
        {L + 2, T, 'D', 0x70},
        {L + 4, T, 'F', 0x70},
        {L + 5, T, '-', 0x20},
        {L + 7, T, 'I', 0x20}, // fragment 2 is not current
        {L + 2, T + 1, '.', 0x3E},
        {L, T + 1, '.', 0x1E},
        // marked residues: current group and fragment 0x4F, current group 0x0F
        {L + 3, T + 2, 'q', 0x4F},
        {L + 9, T + 2, 'w', 0x0F},
        // another group: fragment 0x70, neither 0x71
        {L, T + 3, 'm', 0x71},
        {L + 3, T + 3, 'q', 0x70},
        {L + 10, T, ' ', 0x1E}, // past the line end
        {L - 2, T, '1', 0x1E},
    });

    // All fragments shown; every residue shown.
    w.m.flag_mcol = 1;
    w.v1.flag = 1;
    ASSERT_EQ(w.draw(), 0);
    EXPECT_EQ(cells_text(L, T + 1, 10), "ACDEF-HIKl");
    expect_cells({{L + 7, T, 'I', 0x70}, {L + 8, T + 3, 'w', 0x70}, {L + 9, T + 1, 'l', 0x71}});

    // A fragment whose end lies before its begin covers no column.
    w.m.flag_mcol = 0;
    w.m.markcol1[0] = 6;
    w.m.markcol2[0] = 2;
    ASSERT_EQ(w.draw(), 0);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(attr_at(L + c, T), 0x20) << c;
}

TEST(protein_window, line_above_the_sequences) {
    win w({"ACDEFGHIKL", "ACDEFGHIKL"});
    const char exp[] = "1100000001";
    const char str[] = " HHH  EE  ";
    std::memcpy(w.exps.data(), exp, 10);
    std::memcpy(w.strct.data(), str, 10);
    struct {
        int fe, fs;
        const char* text; // columns 24..36
        std::vector<int> green;
    } cases[] = {
        {1, 1, " HHH  EE     ", {0, 1, 9}},
        {1, 0, "\xC2\xC2\xC2\xC2\xC2\xC2\xC2\xC2\xC2\xC2\xC2\xC2\xC2", {0, 1, 9}},
        {0, 1, " HHH  EE     ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fe) + std::to_string(c.fs));
        w.v1.flag_exp = static_cast<uchar>(c.fe);
        w.v1.flag_str = static_cast<uchar>(c.fs);
        ASSERT_EQ(w.draw(), 0);
        EXPECT_EQ(cells_text(L, 4, 13), c.text);
        EXPECT_EQ(char_at(79, 4), c.fs ? ' ' : 194);
        for (int i = 0; i < 56; ++i) {
            bool g = false;
            for (int x : c.green)
                g = g || x == i;
            EXPECT_EQ(attr_at(L + i, 4), g ? 0x20 : 0x30) << i;
        }
        EXPECT_TRUE(attrs_are(2, 4, L - 2, 0x11));
    }
    // Scrolled by two columns, the line follows the alignment.
    w.v1.flag_exp = w.v1.flag_str = 1;
    w.v1.col = 2;
    ASSERT_EQ(w.draw(), 0);
    EXPECT_EQ(cells_text(L, 4, 8), "HH  EE  ");
    EXPECT_EQ(attr_at(L + 7, 4), 0x20);
    EXPECT_EQ(cells_text(L, T, 8), "DEFGHIKL");

    // Neither line: nothing is drawn on row 4 (the window starts there).
    headless_start("");
    w.v1.flag_exp = w.v1.flag_str = 0;
    w.v1.t = 4;
    ASSERT_EQ(prred2(w.v1, w.text, w.m, w.exps, w.strct, w.sd, w.nams, w.vect), 0);
    EXPECT_EQ(cells_text(L, 4, 8), "DEFGHIKL");
    EXPECT_EQ(cells_text(22, 3, 3), "Grp");
    EXPECT_EQ(attr_at(22, 3), 0x30);
}

TEST(protein_window, name_and_activity_columns) {
    win w({"ACDEFGHIKL", "ACDEFGHIKL", "ACDEFGHIKL", "ACDEFGHIKL"},
          {" Alpha one", " Beta", std::string(" Ga\0ma", 6), " Delta"},
          {12.5, -2.25, 0.0, 1234567.0});
    ASSERT_EQ(w.draw(), 0);
    EXPECT_EQ(cells_text(2, 3, 13), " Name        ");
    EXPECT_EQ(cells_text(15, 3, 7), " Act   ");
    EXPECT_TRUE(attrs_are(2, 3, 13, 0x30));
    EXPECT_EQ(cells_text(2, T, 13), " Alpha one   ");
    EXPECT_EQ(cells_text(2, T + 1, 13), " Beta        ");
    EXPECT_EQ(cells_text(2, T + 2, 13), " Ga ma       ");
    EXPECT_EQ(cells_text(15, T, 7), "12.500 ");
    EXPECT_EQ(cells_text(15, T + 1, 7), "-2.250 ");
    EXPECT_EQ(cells_text(15, T + 2, 7), "0.000  ");
    EXPECT_EQ(cells_text(15, T + 3, 7), "123456 ") << "at most the column width less one";
    EXPECT_TRUE(attrs_are(15, T, 7, 0x1E));
    // The characters take the columns' attributes; the cells past them keep color0.
    w.sd.colord = 0x2A;
    w.sd.colors0 = 0x5B;
    ASSERT_EQ(w.draw(), 0);
    EXPECT_TRUE(attrs_are(15, T, 6, 0x2A));
    EXPECT_EQ(attr_at(21, T), 0x1E);
    EXPECT_TRUE(attrs_are(15, T + 2, 5, 0x2A));
    EXPECT_EQ(attr_at(20, T + 2), 0x1E);
    EXPECT_TRUE(attrs_are(2, T, 10, 0x5B));
    EXPECT_EQ(attr_at(12, T), 0x1E) << "past the 10-byte name record";
    EXPECT_EQ(attr_at(2, T + 4), 0x1E) << "no protein on that row";
    w.sd.colord = w.sd.colors0 = 0x1E;

    // Scrolled names, the name column mode colour, a blank activity column.
    w.sd.cols = 3;
    w.sd.flag_curs = 1;
    w.sd.flag_dat_c = 0;
    ASSERT_EQ(w.draw(), 0);
    EXPECT_EQ(cells_text(2, T, 13), "pha one      ");
    EXPECT_EQ(attr_at(2, T), 0x20);
    EXPECT_EQ(attr_at(14, T), 0x1E);
    EXPECT_EQ(cells_text(15, T, 7), "       ");

    // Narrow columns (Options: 4 and 3 characters).
    w.sd.lenws = 4;
    w.sd.lenwd = 3;
    w.sd.cols = 0;
    w.sd.flag_dat_c = 1;
    rd_seq_dat(w.sd);
    rd_data2(w.v1, w.sd);
    ASSERT_EQ(w.v1.l, 13);
    ASSERT_EQ(w.draw(), 0);
    EXPECT_EQ(cells_text(2, T, 5), " Alp ");
    EXPECT_EQ(cells_text(7, T, 4), "12. ");
    EXPECT_EQ(cells_text(11, T, 3), "0 A");
}

TEST(protein_window, position_bar_and_hint_lines) {
    win w({"ACDEF-HIKL", "MNPQRSTVWY"});
    w.ppt.nsprt = 1;
    w.ppt.vprt.assign(20, 0.0);
    w.ppt.vprt[0] = 1.8;   // A
    w.ppt.vprt[17] = -4.5; // V
    w.m.curmlin = 3;
    w.m.curmcol = 2;
    w.m.nmcol = 2;
    headless_start("");
    printbar2(w.v1, w.m, w.ppt, w.text, 0);
    EXPECT_EQ(cells_text(L, 3, 46), "  Line 1   Col 1    Grp 3    Frg 2  Ppt  1.800");
    EXPECT_EQ(attr_at(L + 2, 3), 0x30);
    EXPECT_EQ(attr_at(L + 20, 3), 0x34);
    EXPECT_EQ(attr_at(L + 41, 3), 0x34);
    w.v1.poscry = 2;
    w.v1.poscrx = 8;
    printbar2(w.v1, w.m, w.ppt, w.text, 'A');
    EXPECT_EQ(cells_text(L, 3, 46), "  Line 2   Col 8    Grp 3    Frg 2  Ppt -4.500");
    w.v1.poscry = 1;
    w.v1.poscrx = 6; // the gap: no value
    printbar2(w.v1, w.m, w.ppt, w.text, 'A');
    EXPECT_EQ(cells_text(L + 40, 3, 6), "      ");
    // 100,000 lines need a line field of 6 cells, 12,345 columns a column field of 5: the rest
    // of the bar moves right by as much.
    struct wide_case {
        int lines, width, line, col, poscry;
        const char* bar;
    };
    const wide_case wide[] = {
        {100000, 5, 99990, 0, 10, "  Line 100000 Col 1    Grp 3    Frg 2  Ppt  1.800"},
        {2, 12345, 0, 12000, 2, "  Line 2   Col 12001 Grp 3    Frg 2  Ppt  1.800"},
    };
    for (const wide_case& c : wide) {
        win big(std::vector<std::string>(static_cast<std::size_t>(c.lines),
                                         std::string(static_cast<std::size_t>(c.width), 'A')));
        big.ppt = w.ppt;
        big.m.curmlin = 3;
        big.m.curmcol = 2;
        big.m.nmcol = 2;
        big.v1.line = c.line;
        big.v1.col = c.col;
        big.v1.poscry = c.poscry;
        big.v1.poscrx = 1;
        headless_start("");
        printbar2(big.v1, big.m, big.ppt, big.text, 0);
        EXPECT_EQ(cells_text(L, 3, static_cast<int>(std::strlen(c.bar))), c.bar);
    }
    // Wide name and activity columns leave no room for the bar.
    headless_start("");
    w.v1.l = 36;
    printbar2(w.v1, w.m, w.ppt, w.text, 0);
    EXPECT_EQ(row_text(3), std::string(80, ' '));

    printbar002(w.sd);
    EXPECT_EQ(row_text(25), pad80(" F1-Help Alt S-Sort   B,E-Site 1,2,.-Frg Ctrl Alt 1,2,.-Grp "
                                  "<\xC4\xD9-Change F7,F8,F9"));
    expect_cells({{2, 25, 'F', 0x74},
                  {4, 25, '-', 0x70},
                  {1, 25, ' ', 0x7F},
                  {61, 25, '<', 0x74},
                  {78, 25, 'F', 0x74}});
    printbar012();
    EXPECT_EQ(row_text(25),
              pad80(" F1-Help   \x18\x19-><-End Home-Move   F4-Edit   Esc-Protein window"));
    EXPECT_EQ(attr_at(18, 25), 0x74);
    EXPECT_EQ(attr_at(19, 25), 0x70);
    printbar022();
    EXPECT_EQ(row_text(25), pad80(" F1-Help   \x18\x19-Move    F4-Edit    Esc-Protein window"));
}

TEST(protein_window, fragment_keys) {
    win w({"ACDEFGHIKL", "MNPQRSTVWY"});
    // Begin at column 3, end at column 5.
    EXPECT_EQ(w.run("Right Right Alt+B Right Right Alt+E"), 283);
    EXPECT_EQ(w.m.markcol1[0], 3);
    EXPECT_EQ(w.m.markcol2[0], 5);
    EXPECT_EQ(w.m.mposcrx[0], 3);
    EXPECT_EQ(w.m.cmcolm[0], 1);
    EXPECT_EQ(attr_at(L + 2, T), 0x3E);
    EXPECT_EQ(attr_at(L + 5, T), 0x1E);

    // Alt+2 with one slot opens fragment 2; Alt+4 with two slots is refused with a box.
    scratch_dir d;
    const std::string box = d.path("box.txt");
    EXPECT_EQ(w.run("Alt+2 Alt+4 dump:" + box + " Enter"), 283);
    EXPECT_EQ(w.m.nmcol, 2);
    EXPECT_EQ(w.m.curmcol, 2);
    EXPECT_NE(read_all(box).find("ERROR !"), std::string::npos);
    EXPECT_NE(read_all(box).find("The fragment have not correct number."), std::string::npos);

    // A reversed fragment in slot 2 (end before begin) colours nothing.
    EXPECT_EQ(w.run("Home Alt+E End Alt+B"), 283);
    EXPECT_EQ(w.m.markcol2[1], 1);
    EXPECT_EQ(w.m.markcol1[1], 11);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(attr_at(L + c, T), 0x1E) << c;

    // Alt+1 selects fragment 1 again and scrolls it back under its marking column.
    w.v1.col = 0;
    w.v1.poscrx = 9;
    EXPECT_EQ(w.run("Alt+1"), 283);
    EXPECT_EQ(w.m.curmcol, 1);
    EXPECT_EQ(w.v1.poscrx, 3);
    EXPECT_EQ(w.v1.col, 0);

    // Alt+C clears every fragment; the groups stay.
    w.m.marklin[1] = 4;
    EXPECT_EQ(w.run("Alt+C"), 283);
    EXPECT_EQ(w.m.cmcolm[0] + w.m.cmcolm[1], 0);
    EXPECT_EQ(w.m.nmcol, 1);
    EXPECT_EQ(w.m.curmcol, 1);
    EXPECT_EQ(w.m.marklin[1], 4);
}

TEST(protein_window, group_keys) {
    win w({"ACDEFGHIKL", "MNPQRSTVWY", "ACDEFGHIKL"});
    EXPECT_EQ(w.run("Ctrl+Alt+3 Ctrl+Alt+I"), 283);
    EXPECT_EQ(w.m.curmlin, 3);
    for (int g : w.m.marklin)
        ASSERT_EQ(g, 3);
    EXPECT_EQ(cells_text(L - 2, T + 2, 1), "3");
    // Enter toggles the cursor's protein in and out of the current group and moves down.
    EXPECT_EQ(w.run("Enter Ctrl+Alt+5 Enter Up Enter"), 283);
    EXPECT_EQ(w.m.marklin[0], 0);
    EXPECT_EQ(w.m.marklin[1], 0) << "put in group 5 and taken out again";
    EXPECT_EQ(w.m.marklin[2], 3);
    EXPECT_EQ(w.v1.poscry, 3);
    // Ctrl+Alt+C clears all groups and makes group 1 current; Alt+C leaves them.
    w.m.cmcolm[0] = 1;
    EXPECT_EQ(w.run("Ctrl+Alt+C"), 283);
    EXPECT_EQ(w.m.curmlin, 1);
    for (int g : w.m.marklin)
        ASSERT_EQ(g, 0);
    EXPECT_EQ(w.m.cmcolm[0], 1);
    EXPECT_EQ(cells_text(L + 24, 3, 1), "1") << "the bar shows the current group";
}

TEST(protein_window, enter_on_the_last_of_400_lines) {
    example_set w;
    ASSERT_EQ(w.v1.nstrf, 400);
    ASSERT_EQ(w.v1.colf, 100);
    w.m.curmlin = 2;
    w.v1.line = 381;
    w.v1.poscry = 18; // line 398
    EXPECT_EQ(w.run("Enter Enter"), 283);
    EXPECT_EQ(w.m.marklin[398], 2);
    EXPECT_EQ(w.m.marklin[399], 2) << "the 400th line is marked like any other";
    EXPECT_EQ(w.v1.line, 381);
    EXPECT_EQ(w.v1.poscry, 19);
    EXPECT_EQ(cells_text(L + 2, 3, 8), "Line 400");
}

TEST(protein_window, example_set_screen) {
    example_set w;
    ASSERT_EQ(readexp(w.v1, w.exps, w.strct, example("HIVPR.EXP")), 0);
    ASSERT_EQ(w.draw(), 0);
    // The two lines of the exposure file, read here on their own.
    const std::string exp_file = read_all(example("HIVPR.EXP"));
    const std::string exposure = exp_file.substr(0, exp_file.find('\n'));
    std::string structure = exp_file.substr(exposure.size() + 1);
    structure = structure.substr(0, structure.find('\n'));
    structure.resize(99, ' ');
    for (int i = 0; i < 56; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(char_at(L + i, 4), static_cast<unsigned char>(structure[i]));
        EXPECT_EQ(attr_at(L + i, 4), exposure[i] == '1' ? 0x20 : 0x30);
        const char first = w.line(0)[i], second = w.line(1)[i];
        EXPECT_EQ(char_at(L + i, T), static_cast<unsigned char>(first));
        EXPECT_EQ(char_at(L + i, T + 1),
                  static_cast<unsigned char>(first == second ? '.' : second));
    }
    EXPECT_EQ(cells_text(2, T, 13), " 54392  S LP ") << "the name column keeps its last cell blank";
    EXPECT_EQ(cells_text(L - 2, T + 18, 1), "1");
}

TEST(protein_window, navigation_on_the_example_set) {
    example_set w;
    // Width 56 columns, 19 rows, page step 16, lines of 100 bytes (99 residues and the end).
    struct step {
        const char* keys;
        int line, poscry, col, poscrx;
    } steps[] = {
        {"Up Left Home", 0, 1, 0, 1}, {"End", 0, 1, 0, 56},       {"End", 0, 1, 44, 56},
        {"End", 0, 1, 44, 56},        {"Right", 0, 1, 44, 56},    {"Home", 0, 1, 44, 1},
        {"Home", 0, 1, 0, 1},         {"Ctrl+End", 0, 1, 44, 56}, {"Ctrl+Home", 0, 1, 0, 1},
        {"Left", 0, 1, 0, 1},         {"PgDn", 0, 19, 0, 1},      {"PgDn", 16, 19, 0, 1},
        {"Down", 17, 19, 0, 1},       {"PgUp", 17, 1, 0, 1},      {"PgUp", 1, 1, 0, 1},
        {"PgUp", 0, 1, 0, 1},         {"Ctrl+PgUp", 0, 1, 0, 1},  {"Ctrl+PgDn", 381, 19, 0, 1},
        {"Ctrl+PgUp", 0, 1, 0, 1},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.keys);
        EXPECT_EQ(w.run(s.keys), 283);
        EXPECT_EQ(w.v1.line, s.line);
        EXPECT_EQ(w.v1.poscry, s.poscry);
        EXPECT_EQ(w.v1.col, s.col);
        EXPECT_EQ(w.v1.poscrx, s.poscrx);
    }
    std::string right;
    for (int i = 0; i < 56; ++i)
        right += "Right ";
    EXPECT_EQ(w.run(right), 283);
    EXPECT_EQ(w.v1.col, 1);
    EXPECT_EQ(w.v1.poscrx, 56);
    // PgDn to the end: the last page, then the last line.
    w.v1.line = 370;
    w.v1.poscry = 19;
    EXPECT_EQ(w.run("PgDn PgDn PgDn"), 283);
    EXPECT_EQ(w.v1.line, 386);
    EXPECT_EQ(w.v1.poscry, 14);
    EXPECT_EQ(w.run("Ctrl+PgUp"), 283);
    EXPECT_EQ(w.v1.line + w.v1.poscry, 1);
    // The bar and the rows follow the scroll.
    w.v1.col = 10;
    w.v1.poscrx = 1;
    EXPECT_EQ(w.run(""), 283);
    EXPECT_EQ(cells_text(L, T, 5), w.line(0).substr(10, 5));
    EXPECT_EQ(cells_text(L + 11, 3, 6), "Col 11");
}

TEST(protein_window, residue_edits) {
    win w({"ACDEFGHIKL", "MNPQRSTVWY"});
    EXPECT_EQ(w.run("w B X 7 z"), 283);
    EXPECT_EQ(w.line(0), "wCDEFGHIKL");
    EXPECT_EQ(w.v1.poscrx, 2) << "only the stored character moves the cursor";
    EXPECT_EQ(w.run("- Q Alt+Q Ctrl+Y Backspace"), 283);
    EXPECT_EQ(w.line(0), "w-QEFGHIKL");
    EXPECT_EQ(w.v1.poscrx, 4);
    // The line-end column takes nothing.
    EXPECT_EQ(w.run("End a"), 283);
    EXPECT_EQ(w.v1.poscrx, 11);
    EXPECT_EQ(w.line(0), "w-QEFGHIKL");
    EXPECT_EQ(w.text[10], '\n');
    // The typed lower case is a marked residue on the screen.
    EXPECT_EQ(w.run("Down Home a"), 283);
    EXPECT_EQ(w.line(1), "aNPQRSTVWY");
    EXPECT_EQ(attr_at(L, T + 1), 0x71);
}

TEST(protein_window, case_keys_and_motif_counts) {
    win w({"AcDeF-", "mNPqRx"});
    w.num_motif[0] = 3;
    w.num_motif[1] = 2;
    EXPECT_EQ(w.run("F8"), 283);
    EXPECT_EQ(w.line(0), "aCdEf-");
    EXPECT_EQ(w.line(1), "MnpQrx");
    EXPECT_EQ(w.num_motif[0], 3);
    EXPECT_EQ(w.run("F9"), 283);
    EXPECT_EQ(w.line(0), "ACDEF-");
    EXPECT_EQ(w.line(1), "MNPQRx") << "x is no residue";
    EXPECT_EQ(w.num_motif[0] + w.num_motif[1], 0);
}

TEST(protein_window, name_and_activity_editors) {
    win w({"ACDEFGHIKL", "MNPQRSTVWY"}, {" Alpha", " Beta"}, {12.5, 3.0});
    // Ins switches the field editors from inserting to overwriting.
    // The name column: overwrite the first characters of the record, then leave the mode.
    scratch_dir d;
    const std::string in_mode = d.path("names.txt");
    EXPECT_EQ(w.run("Alt+N F4 Ins \"XY\" Enter Right Right dump:" + in_mode + " Esc Right"), 283);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w.nams.data()), 6), "XYlpha");
    EXPECT_NE(read_all(in_mode).find("F4-Edit   Esc-Protein window"), std::string::npos);
    EXPECT_EQ(w.sd.flag_curs, 0);
    EXPECT_EQ(w.v1.poscrx, 2) << "Right in the name column did not move the sequence cursor";

    // The activity column: the new value, and text that is no number.
    EXPECT_EQ(w.run("Alt+D F4 Ins \"7.25\" Del Del Del Del Del Del Del Del Enter Esc"), 283);
    EXPECT_DOUBLE_EQ(w.vect[0], 7.25);
    EXPECT_DOUBLE_EQ(w.action[0], 12.5) << "the analyses keep the loaded activity";
    EXPECT_EQ(cells_text(15, T, 7), "7.250  ");
    EXPECT_EQ(w.run("Alt+D Down F4 Ins \"abc\" Del Del Del Del Del Del Del Del Esc Esc"), 283);
    EXPECT_DOUBLE_EQ(w.vect[1], 0.0);
    EXPECT_EQ(w.v1.poscry, 2);
    // A value that is not finite is refused with a box; the old value stays.
    for (const char* typed : {"1e999", "-1e400", "inf", "nan"}) {
        SCOPED_TRACE(typed);
        const std::string box = d.path("refused.txt");
        EXPECT_EQ(w.run(std::string("Alt+D Up F4 Ins \"") + typed +
                        "\" Del Del Del Del Del Del Del Del Enter dump:" + box + " Enter Esc"),
                  283);
        EXPECT_DOUBLE_EQ(w.vect[0], 7.25);
        EXPECT_NE(read_all(box).find("The activity must be a finite number"), std::string::npos)
            << read_all(box);
    }

    // With the name column hidden Alt+N changes nothing visible; the mode waits for the column.
    w.sd.flag_nseq = 0;
    rd_seq_dat(w.sd);
    rd_data2(w.v1, w.sd);
    EXPECT_EQ(w.run("Alt+N Right"), 283);
    EXPECT_EQ(w.sd.flag_curs, 1);
    EXPECT_EQ(w.v1.poscrx, 3) << "still the sequence mode";
    EXPECT_EQ(cells_text(2, 25, 2), "F1");
    EXPECT_EQ(cells_text(10, 25, 5), "Alt S");
}

TEST(protein_window, help_topics_of_the_three_modes) {
    win w({"ACDEFGHIKL"});
    EXPECT_EQ(w.run("F1 Alt+N F1 Esc Alt+D F1 Esc"), 283);
    const auto& cmds = headless_commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_NE(cmds[0].find("tessarin-help 901"), std::string::npos) << cmds[0];
    EXPECT_NE(cmds[1].find("tessarin-help 902"), std::string::npos) << cmds[1];
    EXPECT_NE(cmds[2].find("tessarin-help 903"), std::string::npos) << cmds[2];
    EXPECT_EQ(w.run("F10"), 283);
}

TEST(protein_window, word_search_with_a_matrix) {
    scratch_dir d;
    d.write("ID.MAT", matrix_text(21, 21));
    std::string here, cwd;
    getdrivdir(here, cwd);
    win w({"AGCSGQSKLM", "GASSSSSSSS"});
    w.path_prog = d.dir.string() + "/";
    snortali_reset();
    searth_F7_word().clear();
    // The chooser lists "./" and "../" first and the matrix below them.
    EXPECT_EQ(w.run("F7 \"G.S\" Enter Down Down Enter"), 283);
    EXPECT_EQ(w.line(0), "AgCsGQSKLM");
    EXPECT_EQ(w.v1.poscrx, 2);
    EXPECT_EQ(cells_text(L, T, 4), "AgCs");
    // Again on the same spot with the word offered again: the case goes back.
    setdrivdir(cwd);
    snortali_reset();
    EXPECT_EQ(w.run("F7 Enter Down Down Enter"), 283);
    EXPECT_EQ(w.line(0), "AGCSGQSKLM");
    EXPECT_EQ(w.v1.poscrx, 2);
    // From the next column the next occurrence; the second line is never searched.
    snortali_reset();
    EXPECT_EQ(w.run("Right F7 Enter Down Down Enter"), 283);
    EXPECT_EQ(w.line(0), "AGCSgQsKLM");
    EXPECT_EQ(w.v1.poscrx, 5);
    EXPECT_EQ(w.line(1), "GASSSSSSSS");
    // No match from here on (the line end matches no word): nothing changes; Esc in the word
    // box ends at once.
    snortali_reset();
    EXPECT_EQ(w.run("Right F7 \"W\" Enter Down Down Enter F7 Esc"), 283);
    EXPECT_EQ(w.line(0), "AGCSgQsKLM");
    EXPECT_EQ(w.v1.poscrx, 6);

    // A 20 x 20 file is refused with a message.
    scratch_dir d20;
    d20.write("M20.MAT", matrix_text(20, 20));
    w.path_prog = d20.dir.string() + "/";
    snortali_reset();
    const std::string box = d.path("box.txt");
    EXPECT_EQ(w.run("Home F7 \"AG\" Enter Down Down Enter dump:" + box + " Enter"), 283);
    EXPECT_NE(read_all(box).find("Uncorrect matrix similarity"), std::string::npos);
    EXPECT_EQ(w.line(0), "AGCSgQsKLM");
    EXPECT_EQ(w.v1.poscrx, 1);
    setdrivdir(cwd);
}

// Home and End on a window narrower than half the line: each press at an edge moves one window
// less one column further, and the last step stops at the line's start or end. Worked out from
// the rules with colf 100 and width 28 (columns 52..79).
TEST(protein_window, home_and_end_page_along_a_long_line) {
    win w({std::string(99, 'A')});
    w.v1.l = 52;
    struct step {
        const char* keys;
        int col, poscrx;
    } steps[] = {
        {"End", 0, 28},   // to the right edge
        {"End", 27, 28},  // 100 - (0 + 28) = 72 > 28: col + 27
        {"End", 54, 28},  // 100 - 55 = 45 > 28
        {"End", 72, 28},  // 100 - 82 = 18: col = colf - width, the line end
        {"End", 72, 28},  // nothing
        {"Home", 72, 1},  // to the left edge
        {"Home", 45, 1},  // 72 > 28: col - 27
        {"Home", 18, 1},  // 45 > 28
        {"Home", 0, 1},   // 18 is not above 28: the line's start
        {"Home", 0, 1},   // nothing
    };
    for (const step& s : steps) {
        SCOPED_TRACE(std::string(s.keys) + " to " + std::to_string(s.col));
        EXPECT_EQ(w.run(s.keys), 283);
        EXPECT_EQ(w.v1.col, s.col);
        EXPECT_EQ(w.v1.poscrx, s.poscrx);
    }
}

// The matrix is read as [alignment residue][word residue], with row 20 for a gap in the line, and
// a character of the line that is no residue matches any word residue. An asymmetric matrix tells
// the two indices apart.
TEST(protein_window, word_search_reads_the_matrix_by_alignment_row) {
    // Identity, plus row I column L (an I in the line matches an L of the word; not the other
    // way round) and row 20 column G (a gap in the line matches a G of the word).
    const std::string alphabet = "ACDEFGHIKLMNPQRSTVWY";
    const int I = static_cast<int>(alphabet.find('I')), Lr = static_cast<int>(alphabet.find('L')),
              G = static_cast<int>(alphabet.find('G'));
    std::string m = "Asymmetric\nrows: alignment, columns: word\n";
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 21; ++c) {
            const bool one = (r == c && r < 20) || (r == I && c == Lr) || (r == 20 && c == G);
            m += std::string(one ? "1" : "0") + (c < 20 ? " " : "\n");
        }
    scratch_dir d;
    d.write("ASYM.MAT", m);
    std::string here, cwd;
    getdrivdir(here, cwd);
    win w({"ALIKLM", "-KXGKL"});
    w.path_prog = d.dir.string() + "/";
    searth_F7_word().clear();
    auto search = [&](const std::string& keys, const std::string& word) {
        setdrivdir(cwd);
        snortali_reset();
        return w.run(keys + " F7 \"" + word + "\" Enter Down Down Enter");
    };
    // "LK" matches "IK" at columns 3..4 (row I column L is 1), not "LI" at 2..3.
    EXPECT_EQ(search("", "LK"), 283);
    EXPECT_EQ(w.line(0), "ALikLM");
    EXPECT_EQ(w.v1.poscrx, 3);
    // "IL": an L of the line never stands for an I of the word (row L column I is 0).
    EXPECT_EQ(search("Home", "IL"), 283);
    EXPECT_EQ(w.line(0), "ALikLM");
    EXPECT_EQ(w.v1.poscrx, 1);
    // The gap of the second line is row 20: it matches a G of the word, not an A.
    EXPECT_EQ(search("Down Home", "AK"), 283);
    EXPECT_EQ(w.line(1), "-KXGKL");
    EXPECT_EQ(w.v1.poscrx, 1);
    EXPECT_EQ(search("", "GK"), 283);
    EXPECT_EQ(w.line(1), "-kXGKL") << "only the residue letter changes case";
    EXPECT_EQ(w.v1.poscry, 2);
    EXPECT_EQ(w.v1.poscrx, 1);
    // X in the line is no residue: it matches the word's A, and the G after it is found.
    EXPECT_EQ(search("", "AG"), 283);
    EXPECT_EQ(w.line(1), "-kXgKL");
    EXPECT_EQ(w.v1.poscrx, 3);
    setdrivdir(cwd);
}

TEST(protein_window, sort_menu_reorders_the_shown_proteins) {
    win w({"AAAA", "CCCC", "DDDD"}, {" a", " c", " d"}, {1.0, 2.0, 3.0});
    w.m.marklin[0] = 0;
    w.m.marklin[1] = 2;
    w.m.marklin[2] = 1;
    // "Sort by groups", highest group first.
    EXPECT_EQ(w.run("Alt+S Down Enter"), 283);
    EXPECT_EQ(w.line(0), "CCCC");
    EXPECT_EQ(w.line(1), "DDDD");
    EXPECT_EQ(w.line(2), "AAAA");
    EXPECT_EQ(cells_text(2, T, 3), " c ");
    EXPECT_EQ(cells_text(15, T + 2, 6), "1.000 ");
    EXPECT_EQ(cells_text(L - 2, T, 6), "2 CCCC");
    EXPECT_EQ(cells_text(L, T + 1, 4), "DDDD");
    EXPECT_EQ(cells_text(10, 25, 5), "Alt S") << "the hint line is back";
    EXPECT_EQ(find_row("Sort by groups"), 0) << "the menu is gone";
}

// Every Alt, Ctrl and Ctrl+Alt key of the window as xterm-compatible terminals and tmux send it:
// the classic ESC-prefixed and control-character forms, and the extended reports (xterm's
// modifyOtherKeys, which tmux with extended-keys sends too, and the kitty protocol) that the
// terminal front end asks for. The window picks its table by the Alt and Ctrl bits.
TEST(protein_window, terminal_sends_every_window_key) {
    constexpr unsigned A = SHIFT_ALT, C = SHIFT_CTRL;
    struct {
        std::string bytes;
        int code;
        unsigned shift;
    } cases[] = {
        {"\x1b"
         "b",
         KEY_ALT_B, A},
        {"\x1b"
         "e",
         KEY_ALT_E, A},
        {"\x1b"
         "c",
         KEY_ALT_C, A},
        {"\x1b"
         "s",
         KEY_ALT_S, A},
        {"\x1b"
         "d",
         KEY_ALT_D, A},
        {"\x1b"
         "n",
         KEY_ALT_N, A},
        {"\x1b[98;3u", KEY_ALT_B, A},
        {"\x1b[27;3;115~", KEY_ALT_S, A},
        {"\x1b\x09", KEY_ALT_I, A | C},
        {"\x1b\x03", KEY_ALT_C, A | C},
        {"\x1b[27;7;105~", KEY_ALT_I, A | C},
        {"\x1b[99;7u", KEY_ALT_C, A | C},
        {std::string("\x1b\0", 2), key_alt_digit(2), A | C},
        {"\x1b\x1c", key_alt_digit(4), A | C},
        {"\x1b\x1d", key_alt_digit(5), A | C},
        {"\x1b\x1e", key_alt_digit(6), A | C},
        {"\x1b\x1f", key_alt_digit(7), A | C},
        {"\x1b[5;5~", KEY_CTRL_PGUP, C},
        {"\x1b[1;5H", KEY_CTRL_HOME, C},
        {"\x1b[1;5F", KEY_CTRL_END, C},
        {"\x19", KEY_CTRL_Y, C},
        {"\x1b[18~", KEY_F7, 0},
        {"\x1b[19~", KEY_F8, 0},
        {"\x1b[20~", KEY_F9, 0},
        {"\x1b[21~", KEY_F10, 0},
        {"\x1bOS", KEY_F4, 0},
    };
    auto check = [](const std::string& bytes, int code, unsigned shift) {
        const TermDecoded d = term_decode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          bytes.size(), false, {});
        EXPECT_EQ(d.consumed, bytes.size());
        EXPECT_TRUE(d.has_key);
        EXPECT_EQ(d.key.code, code) << std::hex << d.key.code;
        EXPECT_EQ(d.key.shift & (SHIFT_ALT | SHIFT_CTRL), shift);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        check(c.bytes, c.code, c.shift);
    }
    for (int g = 1; g <= 8; ++g) {
        SCOPED_TRACE(g);
        const std::string digit(1, static_cast<char>('0' + g));
        check("\x1b" + digit, key_alt_digit(g), A);
        check("\x1b[" + std::to_string('0' + g) + ";3u", key_alt_digit(g), A);
        check("\x1b[27;7;" + std::to_string('0' + g) + "~", key_alt_digit(g), A | C);
        check("\x1b[" + std::to_string('0' + g) + ";7u", key_alt_digit(g), A | C);
    }
}

TEST(protein_window, edits_saved_with_save_protein_load_back_unchanged) {
    scratch_dir d;
    for (const char* ext : {".ALI", ".SEQ", ".ACT", ".EXP"})
        d.write(std::string("SIX") + ext, read_all(fixture(std::string("set6/SIX") + ext)));
    win w({});
    for (int j : {0, 1, 2, 3})
        w.m.marklin1[j] = 1;
    uchar fv = 0;
    ASSERT_EQ(w.load(d.path("SIX.ALI")), 0);
    ASSERT_EQ(read_act_vect(w.m, w.vect, d.path("SIX.ACT"), fv), 0);
    w.sd.flag_dat_c = 1;
    w.exps.assign(w.v1.colf + 10, '0');
    w.strct.assign(w.v1.colf + 10, ' ');
    // A marked residue, a gap, a new name, a new activity, a protein taken out of the set.
    EXPECT_EQ(
        w.run("Right w Down - Alt+N F4 Ins \"Bx\" Enter Esc Alt+D Down F4 Ins \"-0.5\" Del Del Del "
              "Del Del Del Del Del Del Enter Esc Down Enter"),
        283);
    ASSERT_EQ(w.m.marklin[3], 0);
    const std::vector<std::string> lines = {w.line(0), w.line(1), w.line(2)};
    EXPECT_EQ(lines[0], "AwDEFGHIKL");
    EXPECT_EQ(lines[1], "AC-EF-HIKL");
    EXPECT_DOUBLE_EQ(w.vect[2], -0.5);

    ASSERT_EQ(save_ali_files(copied_data_set(w.m, w.v1, w.sd, d.path("SIX.ALI"), w.text, w.nams,
                                             w.vect),
                             d.path("OUT.ALI")),
              0);
    win back({});
    for (int j : {0, 1, 2})
        back.m.marklin1[j] = 1;
    fv = 0;
    ASSERT_EQ(back.load(d.path("OUT.ALI")), 0);
    ASSERT_EQ(read_act_vect(back.m, back.vect, d.path("OUT.ACT"), fv), 0);
    ASSERT_EQ(back.v1.nstrf, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back.line(i), lines[static_cast<std::size_t>(i)]) << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(back.vect[i], w.vect[i]) << i;
        EXPECT_DOUBLE_EQ(back.action[i], w.vect[i]) << i;
    }
    // A name record's last byte is its end slot: the editor reaches and the writer writes the
    // characters before it.
    const std::size_t room = static_cast<std::size_t>(w.sd.colf - 1);
    auto name = [room](const win& x, int i) {
        std::string s(reinterpret_cast<const char*>(x.nams.data()) + i * x.sd.colf,
                      static_cast<std::size_t>(x.sd.colf));
        s = s.substr(0, room);
        return s.substr(0, s.find_last_not_of(std::string(" \0", 2)) + 1);
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(name(back, i), name(w, i)) << i;
    EXPECT_EQ(name(w, 1), "Bxeta");
}

// Alt+Z undoes the edits of one opening of the window one by one (typed residues, the case
// keys, a name, an activity) and Alt+Y redoes them: the buffers come back byte for byte.
TEST(protein_window, undo_and_redo_put_the_edits_back) {
    const std::vector<std::string> lines = {"ACDEFGHIKL", "MNPQRSTVWY"};
    const std::vector<std::string> names = {" Alpha", " Beta"};
    const std::vector<double> acts = {12.5, 3.0};
    // A stray word over the reference row, F8, a name and an activity: seven steps.
    const std::string edits = "\"GGGG\" F8 Alt+N F4 \"XY\" Enter Esc "
                              "Alt+D F4 Ins \"7.25\" Del Del Del Del Del Del Del Del Ins Enter Esc ";
    auto undos = [](int n, const char* key) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::string(key) + " ";
        return s;
    };
    win edited(lines, names, acts);
    kbd_set_insert(true);
    EXPECT_EQ(edited.run(edits), 283);
    EXPECT_EQ(edited.line(0), "ggggfghikl");
    EXPECT_NE(edited.nams, win(lines, names, acts).nams);
    EXPECT_DOUBLE_EQ(edited.vect[0], 7.25);

    win undone(lines, names, acts);
    const win original(lines, names, acts);
    kbd_set_insert(true);
    // One more undo than there are steps: nothing is left, and nothing changes.
    EXPECT_EQ(undone.run(edits + undos(8, "Alt+Z")), 283);
    EXPECT_EQ(undone.text, original.text);
    EXPECT_EQ(undone.nams, original.nams);
    EXPECT_EQ(undone.vect, original.vect);

    win redone(lines, names, acts);
    kbd_set_insert(true);
    EXPECT_EQ(redone.run(edits + undos(7, "Alt+Z") + undos(8, "Alt+Y")), 283);
    EXPECT_EQ(redone.text, edited.text);
    EXPECT_EQ(redone.nams, edited.nams);
    EXPECT_EQ(redone.vect, edited.vect);

    // Undo of two steps, then a new edit: what was undone cannot come back.
    win branched(lines, names, acts);
    kbd_set_insert(true);
    EXPECT_EQ(branched.run("\"GG\" Alt+Z Alt+Z Home W Alt+Y Alt+Y"), 283);
    EXPECT_EQ(branched.line(0), "WCDEFGHIKL");
}

// A click puts the cursor on the clicked residue, leaving the name or activity column mode; a
// click in the name, group or activity column moves to that protein's row; clicks on no
// protein do nothing. A typed residue shows where the cursor went.
TEST(protein_window, clicks_put_the_cursor_on_the_residue_or_row) {
    // Names in columns 2..14, activities 15..21, group digits 22, residues from 24 (line end at
    // column 24 + 10 = 34), proteins on rows 5..7.
    struct Case {
        const char* keys;
        int poscry, poscrx;
    };
    const Case cases[] = {
        {"click:27,6", 2, 4},
        {"click:24,7", 3, 1},
        {"click:34,5", 1, 11},            // the line end, as End reaches it
        {"Right click:35,6", 1, 2},       // right of the line end: nothing
        {"Right click:26,8", 1, 2},       // below the last protein: nothing
        {"Right click:26,4", 1, 2},       // the line above the proteins
        {"Right click:5,7", 3, 2},        // a name: its row, the column kept
        {"Right click:22,6", 2, 2},       // a group digit
        {"Right click:17,7", 3, 2},       // an activity
        {"Alt+N click:26,7", 3, 3},       // out of the name column mode onto the residue
        {"Alt+D Down click:30,5", 1, 7},  // out of the activity column mode
        {"wheel:down wheel:down", 3, 1},  // the wheel moves as Up and Down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        win w({"ACDEFGHIKL", "MNPQRSTVWY", "ACDEFGHIKL"}, {" Alpha", " Beta", " Gamma"},
              {1, 2, 3});
        EXPECT_EQ(w.run(c.keys), 283);
        EXPECT_EQ(w.v1.poscry, c.poscry);
        EXPECT_EQ(w.v1.poscrx, c.poscrx);
        EXPECT_EQ(w.sd.flag_curs, 0);
    }
    // The residue typed after a click lands on the clicked cell, also after the name mode.
    win w({"ACDEFGHIKL", "MNPQRSTVWY"}, {" Alpha", " Beta"}, {1, 2});
    EXPECT_EQ(w.run("click:27,6 w Alt+N click:25,5 y"), 283);
    EXPECT_EQ(w.line(0), "AyDEFGHIKL");
    EXPECT_EQ(w.line(1), "MNPwRSTVWY");
    // In the name column mode a click on a name puts the name cursor on the clicked character
    // of that protein's row, at most on the column Right reaches; F4 then edits that name. The
    // cursor is read where the window waits for the next key.
    const struct {
        const char* keys;
        int col, row;
    } name_cases[] = {
        {"Alt+N click:6,6", 6, 6},
        {"Alt+N click:14,5", 2 + NAME_COLF - 1, 5}, // held to the record of 10 characters
        {"Alt+N Right click:9,8", 3, 5},            // below the proteins: nothing
    };
    for (const auto& c : name_cases) {
        SCOPED_TRACE(c.keys);
        headless_set_throw_on_out_of_keys(true);
        headless_start(c.keys);
        EXPECT_THROW(w.window(), HeadlessOutOfKeys);
        EXPECT_EQ(scr_cursor_col(), c.col);
        EXPECT_EQ(scr_cursor_row(), c.row);
        w.sd.flag_curs = 0;
        w.v1.poscry = 1;
    }
    EXPECT_EQ(w.run("Alt+N click:3,6 F4 Ins \"Z\" Enter Esc"), 283);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w.nams.data()) + NAME_COLF, 5), "ZBeta");
}
