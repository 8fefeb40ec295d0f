// The file chooser and commander, driven through the headless front end in a scratch directory:
// the listing rules (masks, directories first, the 500-entry limit, ".CB" beside ".PDB"), the
// window and its panel, every key of the chooser, the path dialogs and the key-hint lines.
#include "ui/file_chooser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "support/screen_assert.h"
#include "ui/keys.h"

namespace fs = std::filesystem;

namespace {

const int COLORS[6] = {0, 7, 15, 0, 8, 7};
constexpr int NORMAL = 0x70, HIGH = 0x0F;

// A scratch directory that is also the current directory while the object lives.
struct scratch_cwd {
    fs::path dir;
    std::string old;
    scratch_cwd() {
        std::string tmpl = (fs::temp_directory_path() / "tessarin-sn-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) dir = fs::canonical(p);
        old = fs::current_path().string();
        fs::current_path(dir);
    }
    ~scratch_cwd() {
        std::error_code ec;
        fs::current_path(old, ec);
        fs::remove_all(dir, ec);
    }
    void file(const std::string& name, const std::string& text = "x\n") const {
        std::ofstream(dir / name) << text;
    }
    void subdir(const std::string& name) const { fs::create_directories(dir / name); }
    std::string path() const { return dir.string() + "/"; }
};

void start(const std::string& script) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
    snortali_reset();
}

// The standard fixture: three kinds of data file in both cases of extension, a long name, a
// subdirectory and a file that no chooser takes.
void standard_files(const scratch_cwd& d) {
    d.subdir("sub");
    d.file("sub/inner.ALI");
    d.file("HIV.ALI");
    d.file("demo.ali");
    d.file("averyveryverylongname.ALI");
    d.file("x.ppt");
    d.file("s.PDB");
    d.file("t.cb");
    d.file("u.Cb");
    d.file("readme.txt");
}

struct run {
    int ret;
    int flgs;
    std::string name, ext;
};

run choose(int kind, const std::string& ext) {
    run r{0, kind, "", ext};
    r.ret = snortali(nullptr, r.name, r.flgs, r.ext, COLORS);
    return r;
}

// The text of the highlighted panel entry (13 cells), or "" when none is lit.
std::string lit_entry() {
    for (int row = 3; row <= 10; ++row)
        for (int col : {4, 18})
            if (attr_at(col, row) == HIGH) return cells_text(col, row, 13);
    return "";
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

TEST(snortali, mask_match_table) {
    struct Case {
        const char *mask, *name;
        bool match;
    };
    const Case cases[] = {
        {"*.ALI", "HIV.ALI", true},  {"*.ALI", "hiv.ali", true},   {"*.ALI", "x.Ali", true},
        {"*.ALI", "x.ALIX", false},  {"*.ALI", "ALI", false},      {"*.ALI", "a.b.ALI", false},
        {"*.*", "noext", true},      {"*.*", "a.txt", true},       {"*", "anything.x", true},
        {"H*.ALI", "HIV.ALI", true}, {"h*.ALI", "HIV.ALI", false}, {"?.PDB", "s.pdb", true},
        {"?.PDB", "ss.pdb", false},  {"*.P?B", "a.pdb", true},     {"*.ALI", ".ALI", false},
        {"HIV.*", "HIV.seq", true},  {"*.A*", "x.act", true},      {"*.A*", "x.seq", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sn_mask_match(c.mask, c.name), c.match) << c.mask << " " << c.name;
}

TEST(snortali, listing_directories_first_then_matching_files) {
    scratch_cwd d;
    standard_files(d);
    struct Case {
        const char* mask;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"*.ALI", {"HIV.ALI", "averyveryverylongname.ALI", "demo.ali"}},
        {"*.PDB", {"s.PDB", "t.cb", "u.Cb"}},
        {"*.pdb", {"s.PDB", "t.cb", "u.Cb"}},
        {"*.PPT", {"x.ppt"}},
        {"*.MAT", {}},
        {"*.*",
         {"HIV.ALI", "averyveryverylongname.ALI", "demo.ali", "readme.txt", "s.PDB", "t.cb", "u.Cb",
          "x.ppt"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list;
        int k1 = -1;
        ASSERT_EQ(fdirnam2(d.path() + c.mask, list, k1), 0) << c.mask;
        std::vector<std::string> want{"./", "../", "sub/"};
        want.insert(want.end(), c.files.begin(), c.files.end());
        EXPECT_EQ(list, want) << c.mask;
        EXPECT_EQ(k1, static_cast<int>(want.size()));
    }
}

TEST(snortali, a_large_directory_is_listed_whole) {
    scratch_cwd d;
    for (int i = 0; i < 3; ++i)
        d.subdir("dir" + std::to_string(i));
    for (int i = 0; i < 620; ++i)
        d.file("f" + std::to_string(1000 + i) + ".ALI", "");
    std::vector<std::string> list;
    int k1 = 0;
    ASSERT_EQ(fdirnam2(d.path() + "*.ALI", list, k1), 0);
    // "./", "../", three directories, then all 620 files in order.
    ASSERT_EQ(k1, 625);
    ASSERT_EQ(list.size(), 625u);
    EXPECT_EQ(list[0], "./");
    EXPECT_EQ(list[4], "dir2/");
    for (int i = 0; i < 620; ++i)
        EXPECT_EQ(list[static_cast<std::size_t>(i) + 5], "f" + std::to_string(1000 + i) + ".ALI");
    // The panel reaches the last entry and chooses it.
    start("End Enter");
    run r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.ret, 0);
    EXPECT_EQ(r.name, "f1619.ALI");
}

TEST(snortali, unreadable_directory_lists_a_way_out) {
    std::vector<std::string> list{"old"};
    int k1 = 0;
    EXPECT_EQ(fdirnam2("/nonexistent-tessarin-dir/*.ALI", list, k1), -1);
    EXPECT_EQ(list, (std::vector<std::string>{"./", "../"}));
    EXPECT_EQ(k1, 2);
}

TEST(snortali, window_frame_path_and_panel) {
    scratch_cwd d;
    standard_files(d);
    start("Esc");
    run r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.ret, KEY_ESC);
    EXPECT_EQ(r.flgs, SN_ALI);
    // Double frame over columns 2..32, rows 2..11, black on grey; the mask path in the top border.
    EXPECT_EQ(char_at(2, 2), 201);
    EXPECT_EQ(char_at(32, 2), 187);
    EXPECT_EQ(char_at(2, 11), 200);
    EXPECT_EQ(char_at(32, 11), 188);
    EXPECT_EQ(char_at(2, 6), 186);
    EXPECT_EQ(attr_at(2, 2), NORMAL);
    const std::string top = cells_text(3, 2, 29);
    const std::string pathdoc = d.path() + "*.ALI";
    if (pathdoc.size() <= 29) {
        EXPECT_NE(top.find(pathdoc), std::string::npos) << top;
    } else {
        EXPECT_EQ(top.substr(0, 4), pathdoc.substr(0, 3) + ".");
        EXPECT_EQ(top.substr(4), pathdoc.substr(pathdoc.size() - 25));
    }
    // Entries run down the first column from column 4, row 3; names longer than 13 cells are
    // shortened on screen only.
    EXPECT_EQ(cells_text(4, 3, 13), "./           ");
    EXPECT_EQ(cells_text(4, 4, 13), "../          ");
    EXPECT_EQ(cells_text(4, 5, 13), "sub/         ");
    EXPECT_EQ(cells_text(4, 6, 13), "HIV.ALI      ");
    EXPECT_EQ(cells_text(4, 7, 13), "averyver~.ALI");
    EXPECT_EQ(cells_text(4, 8, 13), "demo.ali     ");
    // Esc took the highlight away.
    EXPECT_TRUE(attrs_are(4, 3, 13, NORMAL));
    // The command line on row 12 starts with the prompt.
    EXPECT_EQ(char_at(2, 12) == '/' || char_at(2, 12) == '.', true);
}

TEST(snortali, choosing_a_file_of_the_wanted_kind) {
    scratch_cwd d;
    standard_files(d);
    struct Case {
        int kind;
        const char* ext;
        const char* keys;
        const char* name;
    };
    const Case cases[] = {
        {SN_ALI, ".ALI", "Down Down Down Enter", "HIV.ALI"},
        {SN_ALI, ".ALI", "End Enter", "demo.ali"},
        {SN_ALI, ".ALI", "Down Down Down Down Enter", "averyveryverylongname.ALI"},
        {SN_PDB, ".PDB", "Down Down Down Down Enter", "t.cb"},
        {SN_PDB, ".PDB", "End Enter", "u.Cb"},
        {SN_PPT, ".PPT", "End Enter", "x.ppt"},
    };
    for (const Case& c : cases) {
        start(c.keys);
        run r = choose(c.kind, c.ext);
        EXPECT_EQ(r.ret, 0) << c.keys;
        EXPECT_EQ(r.flgs, 0) << c.keys;
        EXPECT_EQ(r.name, c.name) << c.keys;
        EXPECT_EQ(fs::current_path(), d.dir);
        EXPECT_TRUE(headless_commands().empty());
    }
}

TEST(snortali, a_file_of_another_kind_is_started_not_chosen) {
    scratch_cwd d;
    standard_files(d);
    // In an alignment chooser x.PPT is not a choice: the file is started as a program, by its
    // path and without a shell, and the chooser stays.
    d.file("a b;x.ppt");
    start("F9 \"*.*\" Enter Home Down Down Down Down Enter Esc");
    run r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.ret, KEY_ESC);
    EXPECT_EQ(r.flgs, SN_ALI);
    EXPECT_EQ(r.ext, ".*"); // the new mask's extension came back
    ASSERT_EQ(headless_commands().size(), 1u);
    EXPECT_EQ(headless_commands()[0], "'./a b;x.ppt'");
}

TEST(snortali, typed_name_in_the_alignment_and_report_choosers) {
    scratch_cwd d;
    standard_files(d);
    struct Case {
        int kind;
        const char* ext;
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {SN_ALI, ".ALI", "NEWSET", "NEWSET.ALI"},
        {SN_ALI, ".ALI", "other/NEWSET.xyz", "NEWSET.ALI"},
        {SN_RES, ".RES", "report.txt", "report.RES"},
        {SN_RES, ".RES", "  out  ", "out.RES"},
    };
    for (const Case& c : cases) {
        start("\"" + std::string(c.typed) + "\" Enter Esc");
        run r = choose(c.kind, c.ext);
        EXPECT_EQ(r.ret, 0) << c.typed;
        EXPECT_EQ(r.flgs, 0);
        EXPECT_EQ(r.name, c.name);
        // The command line is cleared, so the next chooser's Enter acts on the panel again.
        run again = choose(c.kind, c.ext);
        EXPECT_EQ(again.ret, KEY_ESC);
        EXPECT_EQ(trimmed(cells_text(2, 12, 31)).back(), '>');
    }
}

TEST(snortali, leaving_keys_and_the_kept_highlight) {
    scratch_cwd d;
    standard_files(d);
    struct Case {
        const char* keys;
        int ret;
    };
    const Case cases[] = {{"Esc", KEY_ESC}, {"Tab", KEY_TAB}, {"F10", KEY_Q}};
    for (const Case& c : cases) {
        start(std::string("Down ") + c.keys);
        run r = choose(SN_ALI, ".ALI");
        EXPECT_EQ(r.ret, c.ret) << c.keys;
        EXPECT_EQ(r.flgs, SN_ALI);
        EXPECT_EQ(r.name, "");
    }
    // Reopened in the same directory, the chooser highlights the entry it was left on.
    start("Down Down Down Down F10 F10");
    choose(SN_ALI, ".ALI");
    EXPECT_EQ(trimmed(lit_entry()), "averyver~.ALI");
    choose(SN_ALI, ".ALI");
    EXPECT_EQ(trimmed(lit_entry()), "averyver~.ALI");
    // In another directory it starts at the first entry.
    start("Down Down Enter F10");
    choose(SN_ALI, ".ALI");
    EXPECT_EQ(fs::current_path(), d.dir / "sub");
    EXPECT_EQ(trimmed(lit_entry()), "./");
}

// The kept highlight belongs to one list: a chooser for another kind of file in the same
// directory starts at the first entry, so a ".MAT" chooser opened right after a ".PPT" choice
// does not point at whatever matrix sits where the scale file was.
TEST(snortali, kept_highlight_only_for_the_same_directory_and_mask) {
    scratch_cwd d;
    d.file("a.PPT");
    d.file("b.PPT");
    d.file("c.PPT");
    d.file("m1.MAT");
    d.file("m2.MAT");
    d.file("m3.MAT");
    start("Down Down Down Enter Down Down F10 Down Down F10 F10 Down F10 F10");
    // ./ ../ a.PPT b.PPT c.PPT: the fourth entry is chosen.
    run r = choose(SN_PPT, ".PPT");
    EXPECT_EQ(r.ret, 0);
    EXPECT_EQ(r.name, "b.PPT");
    // The matrix chooser starts at "./" (not at the fourth entry, m2.MAT): two Downs reach m1.
    r = choose(SN_MAT, ".MAT");
    EXPECT_EQ(r.ret, KEY_Q);
    EXPECT_EQ(trimmed(lit_entry()), "m1.MAT");
    // Reopened with the same mask it goes on from m1.MAT.
    choose(SN_MAT, ".MAT");
    EXPECT_EQ(trimmed(lit_entry()), "m3.MAT");
    // A scale chooser then starts at the top again, and so does the matrix chooser after it.
    choose(SN_PPT, ".PPT");
    EXPECT_EQ(trimmed(lit_entry()), "./");
    choose(SN_MAT, ".MAT");
    EXPECT_EQ(trimmed(lit_entry()), "../");
    // The same mask written in another case lists the same files and keeps the highlight.
    choose(SN_MAT, ".mat");
    EXPECT_EQ(trimmed(lit_entry()), "../");
}

TEST(snortali, walking_the_directory_tree) {
    scratch_cwd d;
    standard_files(d);
    // sub/ then ../ back, then ./ to the root.
    start("Down Down Enter Esc");
    choose(SN_ALI, ".ALI");
    EXPECT_EQ(fs::current_path(), d.dir / "sub");
    EXPECT_EQ(cells_text(4, 5, 13), "inner.ALI    ");
    const std::string top = cells_text(3, 2, 29);
    EXPECT_NE(top.find("*.ALI"), std::string::npos);
    start("Down Enter Esc");
    choose(SN_ALI, ".ALI");
    EXPECT_EQ(fs::current_path(), d.dir);
    start("Enter Esc");
    choose(SN_ALI, ".ALI");
    EXPECT_EQ(fs::current_path(), fs::path("/"));
    fs::current_path(d.dir);
}

TEST(snortali, panel_moves_like_the_menu_grid_with_wraps) {
    scratch_cwd d;
    // ./ ../ and the 20 files f10.ALI .. f29.ALI: 22 entries in 2 columns of 8 rows.
    for (int i = 0; i < 20; ++i)
        d.file("f" + std::to_string(10 + i) + ".ALI");
    struct Case {
        const char* keys;
        const char* lit;
    };
    const Case cases[] = {
        {"Right", "f16.ALI"},             // one column right
        {"Right Right", "f22.ALI"},       // entries beyond: scrolls (to the last full page)
        {"Right Right Right", "f14.ALI"}, // nothing beyond the last column: wraps to the first
        {"Left", "f16.ALI"},              // first column wraps to the last drawn one
        {"Up", "f15.ALI"},                // top of a column wraps to its bottom
        {"Right Up", "f23.ALI"},          //  ... of the second column
        {"Down Down Down Down Down Down Down Down", "f16.ALI"}, // past row 8: scrolls by one
        {"End", "f29.ALI"},
        {"End Home", "./"},
        {"PgDn", "f14.ALI"}, // a page on, but not past the last page, same cell
        {"PgDn PgUp", "./"}, // back less than a page: the first entry
        {"End Up", "f28.ALI"},
    };
    for (const Case& c : cases) {
        // F10 leaves without taking the highlight away.
        start(std::string(c.keys) + " F10");
        run r = choose(SN_ALI, ".ALI");
        EXPECT_EQ(r.ret, KEY_Q);
        EXPECT_EQ(trimmed(lit_entry()), c.lit) << c.keys;
    }
}

TEST(snortali, view_and_edit_start_the_pager_and_editor_with_the_path_as_one_argument) {
    scratch_cwd d;
    standard_files(d);
    d.file("my file.ALI");
    setenv("PAGER", "more -d", 1);
    unsetenv("VISUAL");
    setenv("EDITOR", "nano", 1);
    // HIV.ALI is entry 3, "my file.ALI" entry 6; F3 / F4 on a directory start nothing.
    start("Down Down Down F3 Down Down Down F4 Home Down Down F3 F4 Esc");
    run r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.ret, KEY_ESC);
    ASSERT_EQ(headless_commands().size(), 2u);
    EXPECT_EQ(headless_commands()[0], "more -d " + d.path() + "HIV.ALI");
    EXPECT_EQ(headless_commands()[1], "nano '" + d.path() + "my file.ALI'");
    // $VISUAL comes before $EDITOR; without either the editor is vi, without $PAGER less.
    setenv("VISUAL", "emacs -nw", 1);
    unsetenv("PAGER");
    start("Down Down Down F4 F3 Esc");
    choose(SN_ALI, ".ALI");
    ASSERT_EQ(headless_commands().size(), 2u);
    EXPECT_EQ(headless_commands()[0], "emacs -nw " + d.path() + "HIV.ALI");
    EXPECT_EQ(headless_commands()[1], "less " + d.path() + "HIV.ALI");
    unsetenv("VISUAL");
    unsetenv("EDITOR");
    start("Down Down Down F4 Esc");
    choose(SN_ALI, ".ALI");
    ASSERT_EQ(headless_commands().size(), 1u);
    EXPECT_EQ(headless_commands()[0], "vi " + d.path() + "HIV.ALI");
}

TEST(snortali, f2_shows_the_callers_screen_until_a_key) {
    scratch_cwd d;
    standard_files(d);
    std::vector<std::uint8_t> user(SCREEN_COLS * SCREEN_ROWS * 2);
    for (std::size_t i = 0; i < user.size(); i += 2) {
        user[i] = 'U';
        user[i + 1] = 0x1E;
    }
    const std::string shot = (d.dir / "f2.txt").string();
    start("F2 dump:" + shot + " x Esc");
    int flgs = SN_ALI;
    std::string name, ext = ".ALI";
    EXPECT_EQ(snortali(user.data(), name, flgs, ext, COLORS), KEY_ESC);
    std::ifstream in(shot);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, std::string(80, 'U'));
    EXPECT_EQ(char_at(2, 2), 201); // the chooser is back
}

TEST(snortali, f9_new_mask_and_its_errors) {
    scratch_cwd d;
    standard_files(d);
    // A new mask lists at once and its extension goes back to the caller.
    start("F9 \"*.PPT\" Enter F10");
    run r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.ext, ".PPT");
    EXPECT_EQ(cells_text(4, 6, 13), "x.ppt        ");
    EXPECT_NE(cells_text(3, 2, 29).find("*.PPT"), std::string::npos);
    // A path that cannot be made current: the message, and the old mask stays.
    start("F9 \"/nonexistent-tessarin/*.ALI\" Enter dump:" + (d.dir / "e.txt").string() + " x F10");
    r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.ext, ".ALI");
    EXPECT_EQ(fs::current_path(), d.dir);
    EXPECT_EQ(cells_text(4, 6, 13), "HIV.ALI      ");
    std::ifstream in(d.dir / "e.txt");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("ERROR:"), std::string::npos);
    EXPECT_NE(all.find("Unreable path"), std::string::npos);
    // A drive that is not a letter: the message and the box again; Esc there changes nothing.
    start("F9 \"1:/tmp/*.ALI\" Enter dump:" + (d.dir / "v.txt").string() + " x Esc F10");
    r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.ext, ".ALI");
    std::ifstream vin(d.dir / "v.txt");
    std::string v((std::istreambuf_iterator<char>(vin)), std::istreambuf_iterator<char>());
    EXPECT_NE(v.find("UNREABLE DRIVE"), std::string::npos);
}

TEST(snortali, chpath_fills_in_what_the_answer_leaves_out) {
    scratch_cwd d;
    d.subdir("sub");
    struct Case {
        const char* typed;
        std::string want;
    };
    const std::string cwd = d.path();
    const Case cases[] = {
        {"*.PPT", "/old/dir/*.PPT"},
        {"HIV", "/old/dir/HIV.ALI"},
        {".PPT", "/old/dir/*.PPT"},
        {"/mnt/", "/mnt/*.ALI"},
        {"/mnt/x*.MAT", "/mnt/x*.MAT"},
        {"sub/", cwd + "sub/*.ALI"},
        {"sub", cwd + "sub/*.ALI"}, // an existing directory named without its slash
        {"C:\\\\data\\\\*.RES", "/data/*.RES"},
        {"..", cwd + "../*.ALI"},
    };
    for (const Case& c : cases) {
        start(std::string("\"") + c.typed + "\" Enter");
        std::string path = "/old/dir/*.ALI";
        EXPECT_EQ(chpath(15, 7, 65, 4096, 128, 15, path), 1) << c.typed;
        EXPECT_EQ(path, c.want) << c.typed;
    }
    start("Esc");
    std::string path = "/old/dir/*.ALI";
    EXPECT_EQ(chpath(15, 7, 65, 4096, 128, 15, path), 0);
    EXPECT_EQ(path, "/old/dir/*.ALI");
}

TEST(snortali, commander_runs_a_typed_command_and_comes_back) {
    scratch_cwd d;
    standard_files(d);
    const std::string before = (d.dir / "before.txt").string();
    const std::string after = (d.dir / "after.txt").string();
    start("dump:" + before + " \"echo hi > made.txt\" Enter Space dump:" + after + " Esc");
    int flgs = SN_COMMANDER;
    std::string name, ext = ".*";
    EXPECT_EQ(snortali(nullptr, name, flgs, ext, COLORS), KEY_ESC);
    ASSERT_EQ(headless_commands().size(), 1u);
    EXPECT_EQ(headless_commands()[0], "echo hi > made.txt");
    std::ifstream made(d.dir / "made.txt");
    std::string text;
    std::getline(made, text);
    EXPECT_EQ(text, "hi");
    // The same screen as before the command was typed, with made.txt now in the listing.
    std::ifstream b(before), a(after);
    std::vector<std::string> rb, ra;
    for (std::string l; std::getline(b, l);)
        rb.push_back(l);
    for (std::string l; std::getline(a, l);)
        ra.push_back(l);
    ASSERT_EQ(rb.size(), 25u);
    ASSERT_EQ(ra.size(), 25u);
    for (int row = 0; row < 25; ++row) {
        if (row + 1 >= 3 && row + 1 <= 10) continue; // the panel rows
        EXPECT_EQ(ra[row], rb[row]) << "row " << row + 1;
    }
    bool listed = false;
    for (int row = 3; row <= 10; ++row)
        listed = listed || cells_text(18, row, 13) == "made.txt     " ||
                 cells_text(4, row, 13) == "made.txt     ";
    EXPECT_TRUE(listed);
    EXPECT_EQ(flgs, SN_COMMANDER);
}

TEST(snortali, commander_keeps_the_highlight_after_a_command) {
    scratch_cwd d;
    standard_files(d);
    start("Down Down Down \"true\" Enter Space F10");
    int flgs = SN_COMMANDER;
    std::string name, ext = ".*";
    EXPECT_EQ(snortali(nullptr, name, flgs, ext, COLORS), KEY_Q);
    EXPECT_EQ(trimmed(lit_entry()), "HIV.ALI");
}

TEST(snortali, screen_saver_key_is_not_a_command) {
    scratch_cwd d;
    standard_files(d);
    start("sleep:180000 x Esc");
    int flgs = SN_COMMANDER;
    std::string name, ext = ".*";
    EXPECT_EQ(snortali(nullptr, name, flgs, ext, COLORS), KEY_ESC);
    EXPECT_EQ(char_at(2, 2), 201);
    EXPECT_EQ(trimmed(cells_text(2, 12, 31)).back(), '>'); // no x typed
}

TEST(snortali, hint_lines_of_chooser_and_commander) {
    struct Part {
        int col;
        std::string text;
        int attr;
    };
    const int KEY = 0x74, TEXT = 0x70;
    const std::string arrows = "\x18\x19", enter = "<\xC4\xD9";
    const std::vector<Part> chooser = {
        {2, "F1", KEY},          {4, "-Help", TEXT}, {12, arrows, KEY},     {15, "-><-", KEY},
        {19, "-Choose", TEXT},   {29, enter, KEY},   {32, "-Select", TEXT}, {40, "F3", KEY},
        {42, "-View", TEXT},     {48, "F4", KEY},    {50, "-Edit", TEXT},   {56, "F9", KEY},
        {58, "-New mask", TEXT}, {68, "F10", KEY},   {71, "-Abort", TEXT},
    };
    const std::vector<Part> commander = {
        {2, "F1", KEY},
        {4, "-Help", TEXT},
        {10, enter, KEY},
        {13, "-Run", TEXT},
        {21, "F3", KEY},
        {23, "-View", TEXT},
        {29, "F4", KEY},
        {31, "-Edit", TEXT},
        {37, "F9", KEY},
        {39, "-New mask", TEXT},
        {49, "F10", KEY},
        {52, "-Abort", TEXT},
        {60, "Prompt DOS commands", TEXT},
    };
    for (int mode = 0; mode < 2; ++mode) {
        headless_start("");
        printbar004(mode == 0 ? SN_ALI : SN_COMMANDER);
        std::string expect(80, ' ');
        for (const Part& p : mode == 0 ? chooser : commander) {
            expect.replace(static_cast<std::size_t>(p.col - 1), p.text.size(), p.text);
            EXPECT_TRUE(attrs_are(p.col, 25, static_cast<int>(p.text.size()), p.attr))
                << mode << " " << p.text;
        }
        EXPECT_EQ(row_text(25), expect) << mode;
        EXPECT_EQ(attr_at(1, 25), 0x7F); // the blank line: fg 143 on 15
    }
}

TEST(snortali, prpath_centres_or_shortens_over_the_border) {
    headless_start("");
    prpath(3, 31, 2, 0, 7, "/a/b/*.ALI");
    // 10 characters in 29 cells start at 3 + 19 / 2 = 12.
    EXPECT_EQ(cells_text(3, 2, 9), std::string(9, '\xCD'));
    EXPECT_EQ(cells_text(12, 2, 10), "/a/b/*.ALI");
    EXPECT_EQ(char_at(22, 2), 0xCD);
    EXPECT_EQ(attr_at(12, 2), 0x70);
    const std::string longp = "/home/someone/projects/proteins/set1/*.ALI"; // 42 characters
    prpath(3, 31, 2, 0, 7, longp);
    EXPECT_EQ(cells_text(3, 2, 29), "/ho." + longp.substr(longp.size() - 25));
    prpath(3, 31, 2, 0, 7, std::string(29, 'p'));
    EXPECT_EQ(cells_text(3, 2, 29), std::string(29, 'p')); // exactly the span: whole
}

TEST(snortali, drive_box_letters_enter_and_esc) {
    scratch_cwd d;
    const std::string shot = (d.dir / "drive.txt").string();
    headless_start("Alt+x d dump:" + shot + " Enter");
    EXPECT_EQ(chdrive(), 1);
    std::ifstream in(shot);
    std::vector<std::string> rows;
    for (std::string l; std::getline(in, l);)
        rows.push_back(l);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_NE(rows[10].find("DRIVE D:"), std::string::npos) << rows[10]; // Alt+x was ignored
    EXPECT_EQ(row_text(11).substr(32, 14), std::string(14, ' '));        // the area is given back
    headless_start("Esc");
    EXPECT_EQ(chdrive(), 0);
}

TEST(snortali, names_are_shown_in_the_code_page_and_shortened_keeping_their_end) {
    scratch_cwd d;
    d.subdir("averyverylongdirectoryname");
    d.file("caf\xC3\xA9.ALI"); // U+00E9 is 0x82 in code page 437
    d.file("bad\xFF.ALI");     // not UTF-8
    d.file("tab\x01name.ALI"); // a control character
    start("Esc");
    run r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.ret, KEY_ESC);
    EXPECT_EQ(cells_text(4, 5, 13), "averyverylo~/");
    EXPECT_EQ(cells_text(4, 6, 13), "bad?.ALI     ");
    EXPECT_EQ(cells_text(4, 7, 13), "caf\x82.ALI     ");
    EXPECT_EQ(cells_text(4, 8, 13), "tab?name.ALI ");
    start("Down Down Down Down Enter");
    r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.name, "caf\xC3\xA9.ALI"); // the name as the file system has it
}

TEST(snortali, a_current_directory_that_is_gone_asks_for_the_drive) {
    // Enter takes the drive, whose root becomes current; Esc and F10 leave the box for the home
    // directory, so the box never holds the user.
    struct drive_case {
        const char* key;
        bool to_root;
    };
    for (const drive_case& c : {drive_case{"Enter", true}, drive_case{"Esc", false},
                                drive_case{"F10", false}}) {
        SCOPED_TRACE(c.key);
        scratch_cwd d;
        d.subdir("gone");
        d.subdir("home");
        const char* old_home = std::getenv("HOME");
        const std::string kept_home = old_home ? old_home : "";
        setenv("HOME", (d.dir / "home").c_str(), 1);
        fs::current_path(d.dir / "gone");
        fs::remove(d.dir / "gone");
        std::string drive, dir;
        ASSERT_NE(getdrivdir(drive, dir), 0);
        start(std::string("dump:") + (d.dir / "box.txt").string() + " " + c.key + " Esc");
        run r = choose(SN_ALI, ".ALI");
        EXPECT_EQ(r.ret, KEY_ESC);
        EXPECT_EQ(fs::current_path(), c.to_root ? fs::path("/") : d.dir / "home");
        std::ifstream in(d.dir / "box.txt");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(all.find("DRIVE C:"), std::string::npos);
        if (old_home)
            setenv("HOME", kept_home.c_str(), 1);
        else
            unsetenv("HOME");
    }
}

// A typed command's output (standard output and error, tabs expanded, escape sequences dropped)
// scrolls up under the echoed command and stays until a key; then the chooser's screen is back.
TEST(snortali, commander_shows_the_output_until_a_key) {
    scratch_cwd d;
    standard_files(d);
    const std::string before = (d.dir / "sub" / "before.txt").string();
    const std::string shown = (d.dir / "sub" / "shown.txt").string();
    const std::string after = (d.dir / "sub" / "after.txt").string();
    const std::string cmd = "printf 'one\\ttab\\n\\033[1mthree\\033[0m\\n'; echo err >&2";
    start("dump:" + before + " \"" + cmd + "\" Enter dump:" + shown + " Space dump:" + after +
          " Esc");
    int flgs = SN_COMMANDER;
    std::string name, ext = ".*";
    EXPECT_EQ(snortali(nullptr, name, flgs, ext, COLORS), KEY_ESC);
    auto lines = [](const std::string& p) {
        std::ifstream f(p);
        std::vector<std::string> v;
        for (std::string l; std::getline(f, l);)
            v.push_back(l);
        return v;
    };
    const auto s = lines(shown), b = lines(before), a = lines(after);
    ASSERT_EQ(s.size(), 25u);
    // Echoed on row 25, then a line end, three lines of output and the hint: four scrolls.
    EXPECT_EQ(s[20].substr(0, cmd.size()), cmd);
    EXPECT_EQ(s[21].substr(0, 12), "one     tab ");
    EXPECT_EQ(s[22].substr(0, 6), "three ");
    EXPECT_EQ(s[23].substr(0, 4), "err ");
    EXPECT_EQ(s[24].substr(0, 25), " Press any key to return ");
    EXPECT_EQ(a, b);
}

// A new report or data set name typed in the chooser is refused, with a message and the chooser
// staying, when it holds a character a file name should not; nothing is created.
TEST(snortali, typed_names_with_unsuitable_characters_are_refused) {
    scratch_cwd d;
    standard_files(d);
    for (const char *typed : {"a*b", "what?", "x|y", "in<out", "out>"}) {
        const std::string box = (d.dir / "sub" / "box.txt").string();
        start(std::string("\"") + typed + "\" Enter dump:" + box + " Enter Esc");
        run r = choose(SN_RES, ".RES");
        EXPECT_EQ(r.ret, KEY_ESC) << typed;
        EXPECT_EQ(r.flgs, SN_RES) << typed;
        std::ifstream f(box);
        std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_NE(all.find("Not a file name"), std::string::npos) << typed << "\n" << all;
    }
    EXPECT_TRUE(headless_commands().empty());
    EXPECT_TRUE(file_name_ok("LPV report.RES"));
    EXPECT_FALSE(file_name_ok(std::string("a\x1a", 2)));
    EXPECT_FALSE(file_name_ok(""));
}

// A click on a listed name works as Enter on it: a file of the kind is chosen, a directory
// entered; a click beside the names or below the list does nothing.
TEST(snortali, clicks_choose_listed_names) {
    scratch_cwd d;
    standard_files(d);
    // Names in columns 4..16 from row 3: ./ ../ sub/ HIV.ALI averyver~.ALI demo.ali.
    struct Case {
        const char* keys;
        int ret;
        const char* name;
    };
    const Case cases[] = {
        {"click:6,6", 0, "HIV.ALI"},
        {"click:16,8", 0, "demo.ali"},
        // Beside a name, below the list and on the frame: nothing, the highlight stays on ./.
        {"click:17,6 click:10,9 click:10,2 Down Down Down Enter", 0, "HIV.ALI"},
        {"\"abc\" click:6,7", 0, "averyveryverylongname.ALI"}, // typed text does not run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        start(c.keys);
        run r = choose(SN_ALI, ".ALI");
        EXPECT_EQ(r.ret, c.ret);
        EXPECT_EQ(r.flgs, 0);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(fs::current_path(), d.dir);
        EXPECT_TRUE(headless_commands().empty());
    }
    // A click on sub/ enters it; its entries are listed and Esc leaves there.
    start("click:8,5 Esc");
    run r = choose(SN_ALI, ".ALI");
    EXPECT_EQ(r.ret, KEY_ESC);
    EXPECT_EQ(fs::current_path(), d.dir / "sub");
    EXPECT_EQ(cells_text(4, 5, 13), "inner.ALI    ");
    fs::current_path(d.dir);
}
