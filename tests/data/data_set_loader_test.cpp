// Tests of the data-set loader of the protein window: what it puts in place, that a file it
// cannot use changes nothing, the message box that names that file (headless screen), and the
// message boxes of "Save protein".
#include "data/data_set_loader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/protein_set_files.h"
#include "data/text_files.h"
#include "data_test_util.h"
#include "platform/headless.h"
#include "support/copied_data_set.h"

namespace {

// A copy of the six-protein set in the scratch directory, with the files given replaced.
std::string copy_six(const scratch_dir& d, const std::string& base,
                     std::initializer_list<std::pair<const char*, std::string>> replaced = {}) {
    // The full set is written first so that the replacements below act on a complete, loadable set
    // and a test varies just the files it names.
    for (const char* ext : {".ALI", ".SEQ", ".ACT", ".EXP"})
        d.write(base + ext, read_all(fixture(std::string("set6/SIX") + ext)));
    for (auto [ext, text] : replaced) {
        if (text == "<none>")
            std::filesystem::remove(d.path(base + ext));
        else
            d.write(base + ext, text);
    }
    // This path is returned even when the .ALI file itself was removed, which is how the
    // missing-alignment case gets its path.
    return d.path(base + ".ALI");
}

// Holds the records outside a data_set, filled with marker values (42.0, 'x', 'y', width 77) that
// a load must overwrite and a refused load must leave.
struct loaded {
    redtxt1 v1;
    markbl m;
    seq_dat sd;
    std::vector<double> action{42.0};
    std::vector<uchar> text_ali{'x'}, text_nams{'y'};
    std::vector<double> vect;
    uchar flag_ali = 0, flag_act = 0, flag_nams = 0;
    proper ppt;
    std::vector<int> num_motif = std::vector<int>(NUM_MOTIF_SIZE, 0);

    // Selects the second protein for group 1 and the sixth for group 3, counting from index 0. A
    // usable file therefore needs at least six entries, although two proteins are loaded.
    loaded() {
        m.marklin1[1] = 1;
        m.marklin1[5] = 3;
        v1.colf = 77;
    }
    // Lends the records to a temporary data_set, loads, and takes them back. The second trade runs
    // whatever the status, so the caller sees exactly what the loader left behind, also after a
    // failure.
    int load(const std::string& path, std::string* bad = nullptr) {
        data_set ds;
        trade(ds);
        ds.path_ali = path;
        const int r = load_ali_set(ds, bad);
        trade(ds);
        return r;
    }
    // Same lending as in load, but through block2, which adds the message box and the window and
    // so needs scripted keys.
    int run_block2(const std::string& path) {
        data_set ds;
        trade(ds);
        ds.path_ali = path;
        const int r = block2(ds);
        trade(ds);
        return r;
    }
    // Swaps these records with those of a data set, either way.
    void trade(data_set& ds) {
        // Swapping is its own inverse, so one method serves both directions. A field of data_set
        // that is missing from this list is lost with the temporary, so a newly tested record must
        // be added here.
        std::swap(ds.v1, v1);
        std::swap(ds.m, m);
        std::swap(ds.sd, sd);
        std::swap(ds.ppt, ppt);
        ds.action.swap(action);
        ds.text_ali.swap(text_ali);
        ds.text_nams.swap(text_nams);
        ds.vect.swap(vect);
        std::swap(ds.flag_ali, flag_ali);
        std::swap(ds.flag_act, flag_act);
        std::swap(ds.flag_nams, flag_nams);
        ds.num_motif.swap(num_motif);
    }
    void expect_untouched() const {
        // The flags are unsigned, so their sum is 0 only when all three are 0.
        EXPECT_EQ(flag_ali + flag_act + flag_nams, 0);
        EXPECT_EQ(v1.colf, 77);
        EXPECT_EQ(text_ali, std::vector<uchar>{'x'});
        EXPECT_EQ(text_nams, std::vector<uchar>{'y'});
        EXPECT_EQ(action, std::vector<double>{42.0});
        EXPECT_EQ(m.marklin[0], 0);
    }
};

} // namespace

TEST(data_set_loader, loads_the_chosen_proteins_and_sets_the_flags) {
    loaded s;
    // The main loop hands over the path with any extension: the ".ACT" the File menu left.
    ASSERT_EQ(s.load(change_ext(fixture("set6/SIX.ALI"), ".ACT")), 0);
    EXPECT_EQ(s.flag_ali + s.flag_act + s.flag_nams, 3);
    // The width counts the line end: 10 residues plus the newline make 11, and two rows fill the
    // 22 characters compared below.
    EXPECT_EQ(s.v1.colf, 11);
    EXPECT_EQ(s.v1.nstrf, 2);
    EXPECT_EQ(std::string(s.text_ali.begin(), s.text_ali.begin() + 22), "ACDEF-HIKL\n----FGHIKL\n");
    // The groups are packed in order of selection: marklin1[1] = 1 and marklin1[5] = 3 arrive at
    // positions 0 and 1.
    EXPECT_EQ(s.m.marklin[0], 1);
    EXPECT_EQ(s.m.marklin[1], 3);
    EXPECT_EQ(s.sd.colf, 13);
    EXPECT_EQ(std::string(s.text_nams.begin(), s.text_nams.begin() + 5), " Beta");
    EXPECT_DOUBLE_EQ(s.action[0], -2.25);
    EXPECT_DOUBLE_EQ(s.action[1], 7.0);

    // Loaded already: nothing is read again.
    EXPECT_EQ(s.load("no/such/set.ALI"), 0);
    // Only some of the flags set: -1.
    s.flag_act = 0;
    // The path is a good one here, so the -1 comes from the mixed flags and not from a missing
    // file.
    EXPECT_EQ(s.load(fixture("set6/SIX.ALI")), -1);
}

TEST(data_set_loader, a_file_that_cannot_be_used_changes_nothing) {
    // ext does double duty: it picks the file to replace and is the extension expected in the
    // reported path.
    struct tcase {
        const char* what;
        const char* ext;
        std::string text;
        int status;
    };
    // The short files fail because the selection reaches the sixth protein: one alignment row or
    // three activities cannot supply it. The width case declares 12 columns over a row of 10.
    const tcase cases[] = {
        {"no alignment", ".ALI", "<none>", -1},
        {"alignment header of another width", ".ALI", "Seq.file 12\nACDEFGHIKL\n", -79},
        {"alignment shorter than the selection", ".ALI", "Seq.file 10\nACDEFGHIKL\n", -79},
        {"no activities", ".ACT", "<none>", -1},
        {"too few activities", ".ACT", "1\n2\n3\n", -80},
        {"no names", ".SEQ", "<none>", -1},
    };
    // Directory and records are made anew for each case, so nothing left by one case can affect
    // the next.
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir d;
        std::string path = copy_six(d, "SET", {{c.ext, c.text}});
        loaded s;
        std::string bad;
        EXPECT_EQ(s.load(path, &bad), c.status);
        EXPECT_EQ(bad, d.path(std::string("SET") + c.ext));
        s.expect_untouched();
    }
}

TEST(data_set_loader, names_the_bad_file_in_a_message_box_and_returns_to_the_menu) {
    scratch_dir d;
    std::string path = copy_six(d, "BAD", {{".ACT", "1\n2\n"}});
    std::string dump = d.path("screen.txt");
    headless_set_throw_on_out_of_keys(true);
    // The dump comes before Enter, so the screen is captured while the box is still up; Enter then
    // closes it.
    headless_start("dump:" + dump + " Enter");
    loaded s;
    // block2 returns 0 here and not the loader's negative status, since the error has already been
    // shown to the user.
    EXPECT_EQ(s.run_block2(path), 0);
    s.expect_untouched();
    std::string screen = read_all(dump);
    EXPECT_NE(screen.find("ERROR"), std::string::npos) << screen;
    EXPECT_NE(screen.find("File BAD.ACT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("It holds fewer activities than proteins."), std::string::npos) << screen;

    // A good set loads; the window (left at once with Esc) keeps it loaded.
    headless_start("Esc");
    loaded g;
    EXPECT_EQ(g.run_block2(copy_six(d, "GOOD")), 283); // the key that left the window
    EXPECT_EQ(g.flag_ali + g.flag_act + g.flag_nams, 3);
    headless_set_throw_on_out_of_keys(false);
}

TEST(data_set_loader, error_texts_fit_the_message_box) {
    // The file name is 74 characters long, more than a box line holds, so the length check below
    // covers overlong names too.
    std::string long_name = "/x/" + std::string(70, 'n') + ".ALI";
    for (int status : {-1, -20, -79, -80, -100, -5, 20}) {
        // 20 stands for -20 with its figure: 1000 scales marked.
        std::string t = status == 20 ? data_error_text(-20, long_name, 1000)
                                     : data_error_text(status, long_name);
        std::size_t start = 0;
        // With <= an empty last line is visited too; start then becomes size + 1 and the loop
        // ends.
        while (start <= t.size()) {
            std::size_t end = t.find('\n', start);
            if (end == std::string::npos) end = t.size();
            EXPECT_LE(end - start, 51u) << status << ": " << t; // 50 columns after the \r
            start = end + 1;
        }
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(t.rfind("ERROR \n\r File ", 0), 0u);
    }
    EXPECT_NE(data_error_text(-1, "/a/b/SET.SEQ").find("File SET.SEQ\n\r"), std::string::npos);
    EXPECT_EQ(data_error_text(-20, "/a/S.PPT", 60),
              "ERROR \n\r File S.PPT\n\r 60 scales are marked; at most 49 can be\n\r loaded at a "
              "time.");
}

TEST(data_set_loader, save_protein_reports_in_a_message_box) {
    scratch_dir d;
    loaded s;
    ASSERT_EQ(s.load(fixture("set6/SIX.ALI")), 0);
    std::vector<double> vect = {1.0, 2.0, 0.0};
    std::string ok = d.path("ok.txt"), bad = d.path("bad.txt");
    headless_set_throw_on_out_of_keys(true);
    // One script serves both saves below: each takes one dump and one Enter, in that order.
    headless_start("dump:" + ok + " Enter dump:" + bad + " Enter");
    const data_set saved =
        copied_data_set(s.m, s.v1, s.sd, fixture("set6/SIX.ALI"), s.text_ali, s.text_nams, vect);
    EXPECT_EQ(Save_Ali(saved, d.path("OUT.ALI")), 0);
    // Save_Ali returns 0 for the failed write as well, so only the captured box tells the two
    // outcomes apart.
    EXPECT_EQ(Save_Ali(saved, d.path("no/dir/OUT.ALI")), 0);
    headless_set_throw_on_out_of_keys(false);
    EXPECT_NE(read_all(ok).find("O'K Boss !"), std::string::npos);
    EXPECT_NE(read_all(ok).find("  Result is saved."), std::string::npos);
    // A failed write names the file and the reason instead of the success message.
    EXPECT_NE(read_all(bad).find("Cannot write:"), std::string::npos) << read_all(bad);
    EXPECT_NE(read_all(bad).find("no/dir/OUT.SEQ"), std::string::npos) << read_all(bad);
    EXPECT_NE(read_all(bad).find("No such file or directory"), std::string::npos);
    EXPECT_EQ(read_all(bad).find("O'K Boss"), std::string::npos);
    const std::string lines = "ACDEF-HIKL\n----FGHIKL\n";
    // The header gives 10, the width without the line end, though the loaded colf is 11.
    EXPECT_EQ(read_all(d.path("OUT.ALI")), "Seq.file 10\n" + lines);

    // Onto an existing set the user is asked: Enter appends (the first button), Right Enter
    // replaces, Esc saves nothing.
    const std::string ask = d.path("ask.txt");
    struct answer_case {
        std::string keys;
        std::string ali;
    };
    // The cases share OUT.ALI and depend on their order: two rows become four by appending, two
    // again by replacing, and Esc keeps those two. In the first two, the last Enter closes the
    // result box.
    const answer_case answers[] = {
        {"dump:" + ask + " Enter Enter", "Seq.file 10\n" + lines + lines},
        {"Right Enter Enter", "Seq.file 10\n" + lines},
        {"Esc", "Seq.file 10\n" + lines},
    };
    for (const answer_case& a : answers) {
        SCOPED_TRACE(a.keys);
        headless_set_throw_on_out_of_keys(true);
        headless_start(a.keys);
        EXPECT_EQ(Save_Ali(saved, d.path("OUT.ALI")), 0);
        headless_set_throw_on_out_of_keys(false);
        EXPECT_EQ(read_all(d.path("OUT.ALI")), a.ali);
    }
    // Only the first case dumps to this file, before its first Enter, so it shows the question and
    // not the result.
    EXPECT_NE(read_all(ask).find("The data set exists."), std::string::npos) << read_all(ask);
    EXPECT_NE(read_all(ask).find("Append"), std::string::npos);
    EXPECT_NE(read_all(ask).find("Replace"), std::string::npos);
}
