// The File menu end to end: the built tessarin program, run headless in a scratch copy of the
// example data set. Started with the example's alignment it opens the names editor on the
// sequence file; the chosen proteins are loaded by "Prepr data" and written by "Save protein"
// into a data set that the readers load back as the same proteins. The commander runs a typed
// command and comes back to the same screen; a data set that cannot be opened is named in a
// message box and the program goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/protein_set_files.h"
#include "e2e/run_program.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = TESSARIN_BINARY_DIR "/tessarin";
const std::string kExamples = TESSARIN_SOURCE_DIR "/examples";

void copy_example_set(const e2e::scratch& tmp) {
    for (const char* ext : {".ALI", ".SEQ", ".ACT", ".EXP"})
        fs::copy_file(kExamples + "/HIVPR" + ext, tmp.file(std::string("HIVPR") + ext));
}

std::vector<std::string> file_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

std::string rstrip(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// The names of a sequence file, read here without the program's readers: every "DE" line's text
// from its third character.
std::vector<std::string> seq_names(const fs::path& p) {
    std::vector<std::string> v;
    for (const std::string& l : file_lines(p))
        if (l.rfind("DE", 0) == 0) v.push_back(rstrip(l.substr(2)));
    return v;
}

// Row r (1-based) of a dump: without the frame character at column 1 (three UTF-8 bytes).
std::string inside(const std::vector<std::string>& screen, int r) {
    const std::string& row = screen.at(static_cast<std::size_t>(r - 1));
    return row.substr(3);
}

} // namespace

TEST(file_menu_e2e, names_editor_selection_and_save_protein_round_trip) {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    e2e::scratch tmp;
    copy_example_set(tmp);
    // Proteins 1 and 2 into group 1, proteins 4 and 5 into group 2.
    const std::string script = R"(
        dump:editor.txt
        Enter Enter Down Alt+2 Enter Enter
        dump:marked.txt
        Esc                               # the selection is made: back to the File pull-down
        attrs:pulldown.txt
        Esc                               # to the bar
        Esc Esc                           # Prepr data loads the set (and Esc leaves its window)
        Enter                             # File
        Down Down Down Down Enter         # Save protein
        "NEWSET" Enter
        dump:saved.txt x
        Esc Left Enter                    # leave the pull-down, Quit
    )";
    const e2e::run_result r = tmp.run(kProgram, {"HIVPR.ALI"}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ERROR=0"), std::string::npos) << r.out;

    // The names editor came up on HIVPR.SEQ without a file dialog.
    const auto names = seq_names(tmp.file("HIVPR.SEQ"));
    ASSERT_GE(names.size(), 5u);
    const auto editor = tmp.screen("editor.txt");
    ASSERT_EQ(editor.size(), 25u);
    EXPECT_EQ(inside(editor, 4).substr(0, 2 + names[0].size()), "0 " + names[0]);
    EXPECT_EQ(inside(editor, 5).substr(0, 2 + names[1].size()), "0 " + names[1]);
    const auto marked = tmp.screen("marked.txt");
    EXPECT_EQ(inside(marked, 4)[0], '1');
    EXPECT_EQ(inside(marked, 5)[0], '1');
    EXPECT_EQ(inside(marked, 6)[0], '0');
    EXPECT_EQ(inside(marked, 7)[0], '2');
    EXPECT_EQ(inside(marked, 8)[0], '2');
    // Back in the pull-down, "3D-structure" (row 5) is lit.
    EXPECT_EQ(tmp.attrs("pulldown.txt").at(4).at(3), 0x0F);
    EXPECT_TRUE(e2e::shows(tmp.screen("saved.txt"), "O'K Boss !"));

    // NEWSET holds proteins 1, 2, 4 and 5 of HIVPR, as the source files have them.
    const std::vector<std::size_t> chosen{0, 1, 3, 4};
    const auto ali = file_lines(tmp.file("HIVPR.ALI"));
    const auto act = file_lines(tmp.file("HIVPR.ACT"));
    markbl all;
    for (int j = 0; j < 4; ++j)
        all.marklin1[j] = 1;
    redtxt1 v;
    std::vector<uchar> text;
    const std::string out_ali = tmp.file("NEWSET.ALI").string();
    ASSERT_EQ(sizali(v, all, out_ali), 0);
    ASSERT_EQ(readali(v, all, text, out_ali), 0);
    ASSERT_EQ(v.nstrf, 4);
    EXPECT_EQ(file_lines(out_ali).at(0), ali.at(0)); // the same header
    for (int i = 0; i < 4; ++i) {
        const std::string line(text.begin() + i * v.colf, text.begin() + (i + 1) * v.colf - 1);
        EXPECT_EQ(line, ali.at(chosen[static_cast<std::size_t>(i)] + 1)) << i;
    }
    std::vector<double> values;
    ASSERT_EQ(readact(v, all, values, tmp.file("NEWSET.ACT").string()), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(values[static_cast<std::size_t>(i)],
                    std::strtod(act.at(chosen[static_cast<std::size_t>(i)]).c_str(), nullptr), 5e-7)
            << i;
    redtxt1 sv;
    std::vector<uchar> nams;
    ASSERT_EQ(readseq(sv, nams, tmp.file("NEWSET.SEQ").string()), 0);
    ASSERT_EQ(sv.nstrf, 4);
    std::vector<std::string> got;
    std::string cur;
    for (unsigned i = 0; i < sv.size; ++i) {
        if (nams[i] == '\n') {
            got.push_back(rstrip(cur));
            cur.clear();
        } else {
            cur += static_cast<char>(nams[i]);
        }
    }
    got.push_back(rstrip(cur));
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(got[static_cast<std::size_t>(i)], names[chosen[static_cast<std::size_t>(i)]])
            << i;
    // The exposure lines were copied with the set.
    EXPECT_EQ(file_lines(tmp.file("NEWSET.EXP")), file_lines(tmp.file("HIVPR.EXP")));
}

TEST(file_menu_e2e, commander_runs_a_typed_command_and_comes_back) {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    e2e::scratch tmp;
    // out.txt is listed before and after alike; the screens go into a directory of their own so
    // that the listing does not change as they are written.
    std::ofstream(tmp.file("out.txt")).close();
    fs::create_directory(tmp.file("shots"));
    const std::string script = R"(
        Enter Up Up Enter                 # File, Commander (Up wraps to the last item, Import)
        dump:shots/before.txt attrs:shots/before_a.txt
        "echo hello > out.txt" Enter
        Space                             # the key that ends the command's output screen
        dump:shots/after.txt attrs:shots/after_a.txt
        Esc attrs:shots/pulldown.txt
        Esc Left Enter
    )";
    const e2e::run_result r = tmp.run(kProgram, {}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(e2e::slurp(tmp.file("out.txt")), "hello\n");
    const auto before = tmp.screen("shots/before.txt"), after = tmp.screen("shots/after.txt");
    ASSERT_EQ(before.size(), 25u);
    EXPECT_EQ(after, before);
    EXPECT_EQ(tmp.attrs("shots/after_a.txt"), tmp.attrs("shots/before_a.txt"));
    // The commander's key-hint line, and "Commander" lit again in the pull-down.
    EXPECT_NE(before[24].find("Prompt DOS commands"), std::string::npos);
    EXPECT_EQ(tmp.attrs("shots/pulldown.txt").at(8).at(3), 0x0F);
}

TEST(file_menu_e2e, a_data_set_that_cannot_be_opened_is_named_and_the_program_goes_on) {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    e2e::scratch tmp;
    const std::string script = "dump:box.txt x attrs:pulldown.txt Esc Left Enter";
    const e2e::run_result r = tmp.run(kProgram, {"NOPE.ALI"}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ERROR=0"), std::string::npos) << r.out;
    EXPECT_TRUE(e2e::shows(tmp.screen("box.txt"), "NOPE.SEQ"));
    EXPECT_EQ(tmp.attrs("pulldown.txt").at(3).at(3), 0x0F); // still on "Protein"
}

TEST(file_menu_e2e, a_start_directory_removed_while_running_is_not_fatal) {
    // The program starts in start/, which holds the data set, and loads two proteins; then the
    // commander removes start/ with the set in it. The commander's drive box lets the user out
    // with Esc; "Prepr data" then says the directory is gone and opens the protein window on
    // the proteins still loaded.
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    e2e::scratch tmp;
    fs::create_directory(tmp.file("start"));
    for (const char* ext : {".ALI", ".SEQ", ".ACT", ".EXP"})
        fs::copy_file(kExamples + "/HIVPR" + ext, tmp.file(std::string("start/HIVPR") + ext));
    const auto names = seq_names(tmp.file("start/HIVPR.SEQ"));
    ASSERT_GE(names.size(), 2u);
    fs::create_directory(tmp.file("shots"));
    const fs::path wrapper = tmp.file("in_start.sh");
    std::ofstream(wrapper) << "#!/bin/sh\ncd start || exit 126\nshift 3\nexec '" << kProgram
                           << "' --ui=headless --keys ../keys.txt \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all);
    const std::string shots = tmp.file("shots").string() + "/";
    const std::string script = R"(
        Enter Enter Down Enter Esc Esc    # proteins 1 and 2 into group 1; back to the bar
        Esc Esc                           # Prepr data loads them; Esc leaves the window
        Enter Up Up Enter                 # File, Commander
        "rm -r )" + tmp.file("start").string() + R"(" Enter
        Space                             # the key that ends the command's output screen
        dump:)" + shots + R"(drive.txt
        Esc                               # the drive box: out of it
        Esc Esc                           # leave the commander and the pull-down
        Esc                               # Prepr data
        dump:)" + shots + R"(gone.txt
        Enter
        dump:)" + shots + R"(window.txt
        Esc Left Enter                    # leave the window, Quit
    )";
    const e2e::run_result r = tmp.run(wrapper.string(), {"HIVPR.ALI"}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ERROR=0"), std::string::npos) << r.out << r.err;
    EXPECT_FALSE(fs::exists(tmp.file("start")));
    EXPECT_TRUE(e2e::shows(tmp.screen("shots/drive.txt"), "DRIVE C:"))
        << e2e::slurp(tmp.file("shots/drive.txt"));
    EXPECT_TRUE(e2e::shows(tmp.screen("shots/gone.txt"), "The start directory is gone:"))
        << e2e::slurp(tmp.file("shots/gone.txt"));
    // The protein window shows the two loaded proteins.
    EXPECT_TRUE(e2e::shows(tmp.screen("shots/window.txt"), names[1].substr(0, 5)))
        << e2e::slurp(tmp.file("shots/window.txt"));
}

TEST(file_menu_e2e, an_empty_or_binary_sequence_file_is_named_in_a_box) {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    const std::string contents[] = {"", std::string("\x00\x01\xff\xfe\x7f\x80\n\x00\x00", 9)};
    for (const std::string& seq : contents) {
        SCOPED_TRACE(seq.size());
        e2e::scratch tmp;
        copy_example_set(tmp);
        std::ofstream(tmp.file("HIVPR.SEQ"), std::ios::binary) << seq;
        const std::string script = "dump:box.txt x attrs:pulldown.txt Esc Left Enter";
        const e2e::run_result r = tmp.run(kProgram, {"HIVPR.ALI"}, script);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("ERROR=0"), std::string::npos) << r.out;
        const auto box = tmp.screen("box.txt");
        EXPECT_TRUE(e2e::shows(box, "HIVPR.SEQ")) << e2e::slurp(tmp.file("box.txt"));
        EXPECT_TRUE(e2e::shows(box, "It holds no protein entry")) << e2e::slurp(tmp.file("box.txt"));
    }
}

TEST(file_menu_e2e, leaving_with_edited_proteins_asks_first) {
    // An activity edited in the protein window is unsaved: Quit and a closed window ask before
    // leaving; after "Save protein", and in a session without edits, Quit ends at once (the
    // scripts have no keys for a question: one would run them out).
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    const std::string load = R"(
        Enter Enter Down Enter Esc Esc    # proteins 1 and 2 into group 1; back to the bar
        Esc                               # Prepr data: the protein window
    )";
    const std::string edit = R"(
        Alt+D F4 Ins "5.5" Del Del Del Del Del Del Del Del Enter Esc
    )";
    struct quit_case {
        const char* what;
        std::string keys;
        bool asks;
    };
    const quit_case cases[] = {
        {"no edit, Quit", load + "Esc Left Enter", false},
        {"edit, Quit, Leave", load + edit + "Esc Left Enter dump:asked.txt Right Enter", true},
        {"edit, window closed, Leave", load + edit + "close dump:asked.txt Right Enter", true},
        {"edit, Quit, Stay, Quit, Leave",
         load + edit + "Esc Left Enter dump:asked.txt Enter Enter Right Enter", true},
        {"edit, saved, Quit",
         load + edit + "Esc Enter Down Down Down Down Enter \"KEPT\" Enter Enter Esc Left Enter",
         false},
    };
    for (const quit_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch tmp;
        copy_example_set(tmp);
        const e2e::run_result r = tmp.run(kProgram, {"HIVPR.ALI"}, c.keys);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("ERROR=0"), std::string::npos) << r.out << r.err;
        if (c.asks) {
            const auto asked = tmp.screen("asked.txt");
            EXPECT_TRUE(e2e::shows(asked, "Not saved yet:")) << e2e::slurp(tmp.file("asked.txt"));
            EXPECT_TRUE(e2e::shows(asked, "edited proteins."));
            EXPECT_TRUE(e2e::shows(asked, "Stay"));
            EXPECT_TRUE(e2e::shows(asked, "Leave"));
        }
        if (std::string(c.what) == "edit, saved, Quit") {
            EXPECT_NE(e2e::slurp(tmp.file("KEPT.ACT")).find("5.500000"), std::string::npos)
                << e2e::slurp(tmp.file("KEPT.ACT"));
        }
    }
}

TEST(file_menu_e2e, another_data_set_with_edited_proteins_asks_first) {
    // File / Protein with an edited activity asks before the chooser: Stay keeps the edited set
    // (Quit still asks about it), Replace goes on to the chooser, and once the new set is
    // chosen nothing is unsaved (Quit ends at once). Without edits there is no question.
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    const std::string load = R"(
        Enter Enter Down Enter Esc Esc    # proteins 1 and 2 into group 1; back to the bar
        Esc                               # Prepr data: the protein window
    )";
    const std::string edit = R"(
        Alt+D F4 Ins "5.5" Del Del Del Del Del Del Del Del Enter Esc
    )";
    const std::string protein = "Esc Enter Down Enter "; // out of the window, File / Protein
    const std::string choose = R"(
        dump:chooser.txt Down Down Enter  # ./ ../ HIVPR.ALI
        Enter Esc Esc                     # protein 1 into group 1; back to the bar
    )";
    struct set_case {
        const char* what;
        std::string keys;
        bool asks;
        bool chooser; // the chooser was reached
    };
    const set_case cases[] = {
        {"edit, Stay",
         load + edit + protein + "dump:asked.txt Enter Esc Left Enter dump:quit.txt Right Enter",
         true, false},
        {"edit, Replace", load + edit + protein + "dump:asked.txt Right Enter" + choose +
                              "Left Enter",
         true, true},
        {"no edit", load + protein + choose + "Left Enter", false, true},
    };
    for (const set_case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::scratch tmp;
        copy_example_set(tmp);
        const e2e::run_result r = tmp.run(kProgram, {"HIVPR.ALI"}, c.keys);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("ERROR=0"), std::string::npos) << r.out << r.err;
        if (c.asks) {
            const auto asked = tmp.screen("asked.txt");
            EXPECT_TRUE(e2e::shows(asked, "Not saved yet:")) << e2e::slurp(tmp.file("asked.txt"));
            EXPECT_TRUE(e2e::shows(asked, "edited proteins."));
            EXPECT_TRUE(e2e::shows(asked, "Replace them without saving?"));
            EXPECT_TRUE(e2e::shows(asked, "Stay"));
        }
        if (std::string(c.what) == "edit, Stay") {
            EXPECT_TRUE(e2e::shows(tmp.screen("quit.txt"), "edited proteins."))
                << "the edits were kept: Quit asks about them";
        }
        EXPECT_EQ(fs::exists(tmp.file("chooser.txt")), c.chooser);
        if (c.chooser) {
            EXPECT_TRUE(e2e::shows(tmp.screen("chooser.txt"), "HIVPR.ALI"));
        }
    }
}
