// The File pull-down, run in-process over the main loop's data set with scripted keys in a
// scratch directory: the pull-down and its enable rules, the keys that leave it, each item with
// the chooser, the names editor and the readers behind it, the start from a command-line
// alignment, and the message box that names a file that cannot be used while everything loaded
// before stays.
#include "shell/file_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/protein_set_files.h"
#include "data/data_set_loader.h"
#include "data/data_test_util.h"
#include "data/structure.h"
#include "data/text_files.h"
#include "data/unsaved_changes.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "shell/menu_bar.h"
#include "support/screen_assert.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

namespace fs = std::filesystem;

namespace {

// The scratch directory is the start directory of a fresh main loop state.
struct world {
    scratch_dir dir;
    std::string old;
    main_state s;
    explicit world(const std::string& keys) {
        old = fs::current_path().string();
        fs::current_path(dir.dir);
        headless_set_throw_on_out_of_keys(true);
        headless_start(keys);
        snortali_reset();
        free_3d_str();
        tessarin_start(s, nullptr);
    }
    ~world() {
        tessarin_end(s);
        std::error_code ec;
        fs::current_path(old, ec);
    }
    std::string path(const std::string& name) const {
        return fs::canonical(dir.dir).string() + "/" + name;
    }
    void copy_six(const std::string& base = "SIX") const {
        for (const char* ext : {".ALI", ".SEQ", ".ACT", ".EXP"})
            dir.write(base + ext, read_all(fixture(std::string("set6/SIX") + ext)));
    }
    int run() {
        return men_file(s);
    }
    // A script item that writes the screen text (or attributes) to a file of the scratch dir.
    std::string dump(const std::string& name) const { return " dump:" + dir.path(name) + " "; }
    std::string attrs(const std::string& name) const { return " attrs:" + dir.path(name) + " "; }
    // The rows of a dump: file as code page 437 bytes, so that columns can be indexed.
    std::vector<std::string> screen(const std::string& name) const {
        std::vector<std::string> rows;
        for (const std::string& l : lines(name)) {
            std::string row;
            for (std::size_t i = 0; i < l.size();) {
                const unsigned char b = static_cast<unsigned char>(l[i]);
                const int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
                char32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
                for (int k = 1; k < len && i + static_cast<std::size_t>(k) < l.size(); ++k)
                    cp = (cp << 6) |
                         (static_cast<unsigned char>(l[i + static_cast<std::size_t>(k)]) & 0x3F);
                i += static_cast<std::size_t>(len);
                const int c = unicode_to_cp437(cp);
                row += static_cast<char>(c < 0 ? '?' : c);
            }
            rows.push_back(row);
        }
        return rows;
    }
    // len cells from column col of row row (1-based) of a dump: file.
    std::string cells(const std::string& name, int col, int row, int len) const {
        return screen(name)
            .at(static_cast<std::size_t>(row - 1))
            .substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
    }
    bool shows(const std::string& name, const std::string& text) const {
        for (const std::string& r : screen(name))
            if (r.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::ifstream in(dir.path(name));
        std::vector<std::string> v;
        for (std::string l; std::getline(in, l);)
            v.push_back(l);
        return v;
    }
    // Attribute of 1-based column col, row row of an attrs: file.
    int attr(const std::string& name, int col, int row) const {
        const std::string l = lines(name).at(static_cast<std::size_t>(row - 1));
        return std::stoi(l.substr(static_cast<std::size_t>(col - 1) * 3, 2), nullptr, 16);
    }
};

// The world's scripts are fixed when it is made; later steps restart the headless front end.
void keys(const std::string& script) {
    headless_start(script);
}

// A loaded set as the protein window leaves it: proteins 1, 4 and 5 of SIX in group 1.
void load_six(world& w) {
    w.copy_six();
    for (int j : {0, 3, 4})
        w.s.m.marklin1[j] = 1;
    ASSERT_EQ(read_act_vect(w.s.m, w.s.vect, w.path("SIX.ACT"), w.s.flag_vect), 0);
    w.s.path_ali = w.path("SIX.ALI");
    ASSERT_EQ(load_ali_set(w.s), 0);
    w.s.path_ali = w.path("SIX.ACT");
    w.s.flag_seq = 1;
}

const char* const LABELS[8] = {" Property     ", " Protein      ", " 3D-structure ",
                               " Result       ", " Save protein ", " Prot from 3D ",
                               " Commander    ", " Import       "};

} // namespace

TEST(file_menu, pulldown_labels_frame_and_enable_rules) {
    world w("");
    keys(w.dump("t") + w.attrs("a") + "Esc");
    const auto before = headless_dump_text();
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(headless_dump_text(), before); // restored
    // Labels in columns 3..17, rows 3..10, framed one cell outside in black on grey.
    EXPECT_EQ(w.cells("t", 2, 2, 17), "\xDA" + std::string(15, '\xC4') + "\xBF");
    EXPECT_EQ(w.cells("t", 2, 11, 17), "\xC0" + std::string(15, '\xC4') + "\xD9");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(w.cells("t", 2, 3 + i, 17), "\xB3" + std::string(LABELS[i]) + " \xB3") << i;
        EXPECT_EQ(w.attr("a", 2, 3 + i), 0x70);
    }
    EXPECT_EQ(w.attr("a", 3, 3), 0x0F); // "Property" lit on entry
    EXPECT_EQ(w.attr("a", 3, 4), 0x70);
    EXPECT_EQ(w.attr("a", 3, 7), 0x78);  // "Save protein": no protein set loaded
    EXPECT_EQ(w.attr("a", 3, 8), 0x78);  // "Prot from 3D": no structure
    EXPECT_EQ(w.attr("a", 17, 9), 0x70); // the blank after a label, in the menu's colours
    EXPECT_EQ(w.attr("a", 18, 9), 0x70); // the frame
}

TEST(file_menu, save_and_prot_from_3d_follow_the_data) {
    world w("");
    load_six(w);
    const float x = 0, y = 0, z = 0;
    const int num = 1;
    const char aa = 'A', kind = ATOM_CA;
    ASSERT_EQ(set_3d_str(1, &x, &y, &z, &num, &aa, &kind), 0);
    keys(w.attrs("a") + "Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.attr("a", 3, 7), 0x70);
    EXPECT_EQ(w.attr("a", 3, 8), 0x70);
    free_3d_str();
    // Activities alone (the protein window not opened yet) do not enable "Save protein".
    w.s.flag_ali = 0;
    keys(w.attrs("b") + "Esc");
    w.run();
    EXPECT_EQ(w.attr("b", 3, 7), 0x78);
    EXPECT_EQ(w.attr("b", 3, 8), 0x78);
}

TEST(file_menu, keys_that_leave_the_pulldown) {
    struct Case {
        const char* keys;
        int ret;
    };
    const Case cases[] = {
        {"Esc", 0},
        {"Left", KEY_LEFT},
        {"Down Right", KEY_RIGHT},
        {"F3", KEY_F3},
    };
    for (const Case& c : cases) {
        world w(c.keys);
        EXPECT_EQ(w.run(), c.ret) << c.keys;
        EXPECT_TRUE(headless_commands().empty());
    }
    world w("F1 Esc");
    EXPECT_EQ(w.run(), 0);
    ASSERT_EQ(headless_commands().size(), 1u);
    const std::string& cmd = headless_commands()[0];
    EXPECT_EQ(cmd.substr(cmd.size() - 17), "tessarin-help 904");
}

TEST(file_menu, protein_chooses_a_set_its_groups_and_activities) {
    world w("");
    w.copy_six();
    // A set loaded before is released; its window state and marks are replaced.
    w.s.text_ali.assign(5, 'x');
    w.s.flag_ali = w.s.flag_act = w.s.flag_nams = 1;
    w.s.action.assign(3, 1.0);
    w.s.text_nams.assign(3, 'n');
    w.s.m.markcol1[2] = 9;
    // Protein, then SIX.ALI (after ./ and ../), then proteins 1, 4 and 5 (groups 1, 2, 2).
    keys("Down Enter Down Down Enter" + w.dump("ed") + "Enter Down Down Alt+2 Enter Enter Esc" +
         w.attrs("a") + "Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.cells("ed", 2, 4, 12), "0  Alpha one");
    EXPECT_EQ(w.s.m.marklin1[0], 1);
    EXPECT_EQ(w.s.m.marklin1[3], 2);
    EXPECT_EQ(w.s.m.marklin1[4], 2);
    EXPECT_EQ(w.s.m.marklin1[1] + w.s.m.marklin1[2] + w.s.m.marklin1[5], 0);
    EXPECT_EQ(w.s.m.markcol1[2], 1); // all marks were cleared for the new set
    EXPECT_EQ(w.s.flag_seq, 1);
    EXPECT_EQ(w.s.flag_vect, 1);
    ASSERT_GE(w.s.vect.size(), 3u);
    EXPECT_DOUBLE_EQ(w.s.vect[0], 1.5);
    EXPECT_DOUBLE_EQ(w.s.vect[1], 4.0);
    EXPECT_DOUBLE_EQ(w.s.vect[2], 0.5);
    EXPECT_EQ(w.s.flag_ali + w.s.flag_act + w.s.flag_nams, 0);
    EXPECT_TRUE(w.s.text_ali.empty());
    EXPECT_TRUE(w.s.text_nams.empty());
    EXPECT_EQ(w.s.path_ali, w.path("SIX.ACT"));
    EXPECT_EQ(w.s.sd.flag_dat_c, 1);
    EXPECT_EQ(w.attr("a", 3, 5), 0x0F); // the highlight moved on to "3D-structure"
}

// The stored results belong to the data set they were found in: another set (Protein or Prot
// from 3D) empties the store. An unsaved result list is asked about first, with the question
// asked about edited proteins: Stay keeps set and results, Replace goes on to the chooser, and
// Esc there still keeps both.
TEST(file_menu, another_data_set_clears_the_stored_results) {
    struct results_case {
        const char* what;
        bool unsaved;     // the result list is not saved
        std::string keys; // from the pull-down
        bool asks;
        bool cleared;
    };
    const std::string six = " Down Down Enter Esc"; // SIX.ALI, the names editor left at once
    const results_case cases[] = {
        {"saved list, Protein", false, "Down Enter" + six, false, true},
        {"unsaved list, Stay", true, "Down Enter dump:asked Enter", true, false},
        {"unsaved list, Replace", true, "Down Enter dump:asked Right Enter" + six, true, true},
        {"unsaved list, Replace, Esc in the chooser", true, "Down Enter Right Enter Esc", false,
         false},
    };
    for (const results_case& c : cases) {
        SCOPED_TRACE(c.what);
        world w("");
        load_six(w);
        ASSERT_EQ(alloc_res1(w.s.res, w.s.clc), 0);
        w.s.res.n_stat = 1;
        w.s.res.r_numst = 2;
        mark_saved(UNSAVED_PROTEINS | UNSAVED_RESULTS | UNSAVED_PROFILE);
        if (c.unsaved) mark_unsaved(UNSAVED_RESULTS);
        std::string script = c.keys + " Esc";
        const std::size_t at = script.find("dump:asked");
        if (at != std::string::npos) script.replace(at, 10, w.dump("asked"));
        keys(script);
        EXPECT_EQ(w.run(), 0);
        EXPECT_EQ(w.s.res.r_numst, c.cleared ? 0 : 2);
        EXPECT_EQ(unsaved_now() & UNSAVED_RESULTS, c.unsaved && !c.cleared ? UNSAVED_RESULTS : 0);
        EXPECT_EQ(w.s.flag_ali, c.cleared ? 0 : 1) << "the set is released with its results";
        if (c.asks) {
            EXPECT_TRUE(w.shows("asked", "Not saved yet:"));
            EXPECT_TRUE(w.shows("asked", "the result list."));
            EXPECT_TRUE(w.shows("asked", "Replace them without saving?"));
        }
        mark_saved(UNSAVED_PROTEINS | UNSAVED_RESULTS | UNSAVED_PROFILE);
    }
    // Prot from 3D makes another set too.
    world w("");
    w.dir.write("a1.pdb", read_all(fixture("pdb/1hpv_a1-30.pdb")));
    ASSERT_EQ(alloc_res1(w.s.res, w.s.clc), 0);
    w.s.res.n_stat = 1;
    w.s.res.r_numst = 2;
    keys("Down Down Enter Down Down Enter Enter Down Down Enter Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.s.flag_ali, 1);
    EXPECT_EQ(w.s.res.r_numst, 0);
    free_3d_str();
}

TEST(file_menu, the_chooser_is_gone_when_the_names_editor_or_property_window_opens) {
    world w("");
    w.copy_six();
    w.dir.write("SIX.PPT", read_all(fixture("ppt/SIX.PPT")));
    // Before the pull-down opens, the screen shows a blank row 2; the chooser drew its top
    // border there, and the screens behind a choice start from the screen under the pull-down.
    keys("Down Enter Down Down Enter" + w.dump("ed") + "Esc Up Up Enter Down Down Enter" +
         w.dump("pw") + "Esc Esc");
    EXPECT_EQ(w.run(), 0);
    for (const char* shot : {"ed", "pw"}) {
        SCOPED_TRACE(shot);
        EXPECT_FALSE(w.shows(shot, "*.ALI"));
        EXPECT_FALSE(w.shows(shot, "*.PPT"));
        EXPECT_NE(w.cells(shot, 2, 3, 1), std::string(1, static_cast<char>(186)));
    }
    EXPECT_EQ(w.cells("ed", 2, 4, 12), "0  Alpha one");
}

TEST(file_menu, esc_in_the_protein_chooser_changes_nothing) {
    world w("");
    load_six(w);
    const markbl m = w.s.m;
    const std::vector<double> vect = w.s.vect;
    const std::string path = w.s.path_ali;
    keys("Down Enter Esc" + w.attrs("a") + "Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.s.flag_ali + w.s.flag_act + w.s.flag_nams + w.s.flag_vect + w.s.flag_seq, 5);
    EXPECT_EQ(w.s.vect, vect);
    EXPECT_EQ(w.s.path_ali, path);
    for (int j = 0; j < MAX_PROTEINS; ++j)
        ASSERT_EQ(w.s.m.marklin1[j], m.marklin1[j]);
    EXPECT_EQ(w.attr("a", 3, 4), 0x0F); // still on "Protein"
}

TEST(file_menu, a_set_with_nothing_selected_keeps_the_activities) {
    world w("");
    w.copy_six();
    w.s.vect = {9.0, 8.0};
    w.s.flag_vect = 1;
    keys("Down Enter Down Down Enter Esc Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.s.flag_seq, 1);
    EXPECT_EQ(w.s.flag_vect, 1);
    EXPECT_EQ(w.s.vect, (std::vector<double>{9.0, 8.0}));
}

TEST(file_menu, a_companion_file_that_cannot_be_used_is_named_and_nothing_changes) {
    struct Case {
        const char* missing; // companion removed, or "" for none
        const char* shown;   // the file named in the box
        std::string seq;     // replaced sequence file text ("" keeps SIX.SEQ)
    };
    const Case cases[] = {
        {".SEQ", "SIX.SEQ", ""},
        {".ACT", "SIX.ACT", ""},
        {"", "SIX.SEQ", "huge"}, // larger than a sequence file may be
    };
    for (const Case& c : cases) {
        world w("");
        load_six(w);
        if (*c.missing) fs::remove(w.path(std::string("SIX") + c.missing));
        if (c.seq == "huge")
            fs::resize_file(w.dir.write("SIX.SEQ", ""), DATA_FILE_MAX_BYTES + 1);
        else if (!c.seq.empty())
            w.dir.write("SIX.SEQ", c.seq);
        const markbl m = w.s.m;
        const redtxt1 v1 = w.s.v1;
        const std::vector<uchar> text = w.s.text_ali;
        // Into the names editor (when the file opens), mark the second protein, leave it.
        const std::string editor = std::string(c.missing) == ".ACT" ? "Down Enter Esc" : "";
        keys("Down Enter Down Down Enter " + editor + w.dump("box") + "x Esc");
        EXPECT_EQ(w.run(), 0) << c.shown;
        EXPECT_TRUE(w.shows("box", "ERROR")) << c.shown;
        EXPECT_TRUE(w.shows("box", c.shown)) << c.shown;
        EXPECT_EQ(w.s.flag_ali + w.s.flag_act + w.s.flag_nams + w.s.flag_vect, 4);
        EXPECT_EQ(w.s.text_ali, text);
        EXPECT_EQ(w.s.v1.nstrf, v1.nstrf);
        EXPECT_EQ(w.s.v1.colf, v1.colf);
        EXPECT_EQ(w.s.path_ali, w.path("SIX.ACT"));
        for (int j = 0; j < MAX_PROTEINS; ++j)
            ASSERT_EQ(w.s.m.marklin1[j], m.marklin1[j]) << c.shown << " " << j;
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(w.s.m.marklin[j], m.marklin[j]);
    }
}

TEST(file_menu, start_from_a_command_line_alignment) {
    world w("");
    w.copy_six();
    w.s.flag_argc = 1;
    w.s.path_ali = w.path("SIX.ALI");
    keys(w.dump("ed") + "Enter Esc" + w.attrs("a") + "Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.s.flag_argc, 0);
    EXPECT_EQ(w.cells("ed", 2, 5, 7), "0  Beta"); // the names editor, no file dialog before it
    EXPECT_EQ(w.s.m.marklin1[0], 1);
    EXPECT_EQ(w.s.flag_seq, 1);
    EXPECT_DOUBLE_EQ(w.s.vect.at(0), 1.5);
    EXPECT_EQ(w.attr("a", 3, 5), 0x0F);
    // A directory that does not exist: the message, then the pull-down as usual.
    world v("");
    v.s.flag_argc = 1;
    v.s.path_ali = "/nonexistent-tessarin-dir/SET.ALI";
    keys(v.dump("box") + "x Esc");
    EXPECT_EQ(v.run(), 0);
    EXPECT_EQ(v.s.flag_argc, 0);
    EXPECT_EQ(v.s.flag_seq, 0);
    EXPECT_TRUE(v.shows("box", "nonexistent-tessarin-dir"));
}

TEST(file_menu, property_loads_scales_and_keeps_the_protein_groups) {
    world w("");
    w.dir.write("SIX.PPT", read_all(fixture("ppt/SIX.PPT")));
    w.s.m.marklin1[2] = 4;
    w.s.m.curmlin = 4;
    // Property (lit on entry), SIX.PPT after ./ and ../, the first scale.
    keys("Enter Down Down Enter Enter Esc" + w.attrs("a") + "Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.s.path_ppt, "SIX.PPT");
    ASSERT_EQ(w.s.ppt.nsprt, 1);
    EXPECT_DOUBLE_EQ(w.s.ppt.vprt[19], 20.0);
    EXPECT_EQ(w.s.m.marklin1[2], 4);
    EXPECT_EQ(w.s.m.marklin1[0], 0);
    EXPECT_EQ(w.s.m.curmlin, 4);
    EXPECT_EQ(w.attr("a", 3, 4), 0x0F); // next: "Protein"
    // A scale the file cannot give: the box names the file and the loaded scale stays.
    keys("Enter Down Down Enter Down Down Down Enter Esc" + w.dump("box") + "x Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_TRUE(w.shows("box", "SIX.PPT"));
    EXPECT_EQ(w.s.ppt.nsprt, 1);
    EXPECT_DOUBLE_EQ(w.s.ppt.vprt[19], 20.0);
}

TEST(file_menu, result_takes_a_chosen_or_typed_report_name) {
    world w("");
    w.dir.write("old.res", "report\n");
    keys("Down Down Down Enter \"new.txt\" Enter Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.s.path_res, w.path("new.RES"));
    // An existing report is found in the case it has.
    keys("Down Down Down Enter Down Down Enter Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.s.path_res, w.path("old.res"));
    // Leaving the chooser keeps the report.
    keys("Down Down Down Enter Esc Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.s.path_res, w.path("old.res"));
}

TEST(file_menu, save_protein_writes_a_set_the_readers_load_back) {
    world w("");
    load_six(w);
    // Save protein is the fifth item; a new name typed in the chooser.
    keys("Down Down Down Down Enter \"OUT\" Enter" + w.dump("ok") + "x Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_TRUE(w.shows("ok", "O'K Boss !"));
    markbl all;
    for (int j = 0; j < 3; ++j)
        all.marklin1[j] = 1;
    redtxt1 v;
    std::vector<uchar> text;
    ASSERT_EQ(sizali(v, all, w.path("OUT.ALI")), 0);
    ASSERT_EQ(readali(v, all, text, w.path("OUT.ALI")), 0);
    EXPECT_EQ(v.colf, w.s.v1.colf);
    EXPECT_EQ(std::vector<uchar>(text.begin(), text.begin() + v.size),
              std::vector<uchar>(w.s.text_ali.begin(), w.s.text_ali.begin() + w.s.v1.size));
    std::vector<double> act;
    ASSERT_EQ(readact(v, all, act, w.path("OUT.ACT")), 0);
    EXPECT_DOUBLE_EQ(act[0], 1.5);
    EXPECT_DOUBLE_EQ(act[1], 4.0);
    EXPECT_DOUBLE_EQ(act[2], 0.5);
}

TEST(file_menu, commander_runs_a_command_and_comes_back) {
    world w("");
    keys("Up Up Enter \"echo made > c.txt\" Enter Space Esc" + w.attrs("a") + "Esc");
    const std::string before = headless_dump_text();
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(headless_dump_text(), before);
    ASSERT_EQ(headless_commands().size(), 1u);
    EXPECT_EQ(headless_commands()[0], "echo made > c.txt");
    EXPECT_EQ(read_all(w.path("c.txt")), "made\n");
    EXPECT_EQ(w.attr("a", 3, 9), 0x0F); // "Commander" stays lit
}

TEST(file_menu, structure_then_a_protein_from_it) {
    world w("");
    w.dir.write("a1.pdb", read_all(fixture("pdb/1hpv_a1-30.pdb")));
    // 3D-structure, the file (after ./ and ../), the whole structure.
    keys("Down Down Enter Down Down Enter Enter" + w.attrs("a") + w.dump("loaded") +
         "Down Down Enter Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(w.s.path_3str, w.path("a1.pdb"));
    // The notice of the load: the fixture has 30 CA atoms (residues 1-30 of chain A), and the
    // default atom choice keeps the CA atoms only.
    EXPECT_NE(read_all(w.path("loaded")).find(" a1.pdb: 30 atoms of 30 residues loaded "),
              std::string::npos);
    EXPECT_EQ(flag_3d_str(), 1);
    EXPECT_EQ(w.attr("a", 3, 5), 0x0F); // the same item stays lit
    // "Prot from 3D" (Save protein is skipped while disabled) built a one-protein set.
    EXPECT_EQ(w.s.flag_seq, 1);
    EXPECT_EQ(w.s.sd.flag_dat_c, 1);
    EXPECT_EQ(w.s.flag_ali + w.s.flag_act + w.s.flag_nams + w.s.flag_vect, 4);
    free_3d_str();
}

TEST(file_menu, import_runs_the_importer_in_the_data_set_directory_and_shows_the_outcome) {
    world w("");
    w.s.path_ali = w.path("SET.ALI");
    w.dir.write("good.fasta", ">first one\nAC-D\n>second\nACYD\n");
    w.dir.write("bad.fasta", ">a\nACD\n>b\nAC\n");
    // The highlight stays on Import after each run.
    keys("Up Enter \"alignment good.fasta OUT.ALI\" Enter" + w.dump("ok") + "x" +
         " Enter \"alignment bad.fasta BAD.ALI\" Enter" + w.dump("no") + "x" +
         " Enter Esc" + w.attrs("a") + "Esc");
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(read_all(w.path("OUT.ALI")), "Seq.file 4\nAC-D\nACYD\n");
    EXPECT_EQ(read_all(w.path("OUT.SEQ")), "DE first one\n//\nDE second\n//\n");
    const auto ok = w.screen("ok"), no = w.screen("no");
    auto shows = [](const std::vector<std::string>& rows, const std::string& text) {
        for (const auto& r : rows)
            if (r.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(shows(ok, "O'K Boss !"));
    EXPECT_TRUE(shows(ok, "written: OUT.ALI"));
    EXPECT_TRUE(shows(no, "bad.fasta:3: sequence 'b' has 2 columns, 'a'"));
    EXPECT_TRUE(shows(no, " has 3 "));
    EXPECT_FALSE(fs::exists(w.path("BAD.ALI")));
    EXPECT_EQ(w.attr("a", 3, 10), 0x0F); // "Import" stays lit; Esc in the field changed nothing
}
