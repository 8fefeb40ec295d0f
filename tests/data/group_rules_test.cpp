// Groups by rule: word patterns, activity cut-offs and groups files as pure functions, Alt+R in
// the names editor on the bundled example and Alt+G with a small groups file. The expected groups of the 400 isolates are read from the
// files here by another road: the class letter is the second word of each "DE" line of
// HIVPR.SEQ (220 S, 48 I, 132 R), and by the fold-change cut-offs 3 and 10 of the set's
// description, log10 0.477 and 1 of HIVPR.ACT give the very same classes (checked with Python).
#include "data/group_rules.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/names_editor.h"
#include "platform/headless.h"
#include "data/record_defaults.h"
#include "ui/file_chooser.h"

namespace {

const std::string kSeq = TESSARIN_SOURCE_DIR "/examples/HIVPR.SEQ";
const std::string kAct = TESSARIN_SOURCE_DIR "/examples/HIVPR.ACT";

// The class of every isolate (1 S, 2 I, 3 R) from the second word of its DE line.
std::vector<int> classes() {
    std::ifstream f(kSeq);
    std::vector<int> out;
    for (std::string l; std::getline(f, l);) {
        if (l.rfind("DE ", 0) != 0) continue;
        std::istringstream w(l.substr(3));
        std::string id, cls;
        w >> id >> cls;
        out.push_back(cls == "S" ? 1 : cls == "I" ? 2 : cls == "R" ? 3 : 0);
    }
    return out;
}

std::vector<uchar> names_text(const std::vector<std::string>& names) {
    std::string t;
    for (std::size_t i = 0; i < names.size(); ++i)
        t += names[i] + (i + 1 < names.size() ? "\n" : "");
    return {t.begin(), t.end()};
}

} // namespace

TEST(group_rules, words_patterns_and_refusals) {
    const auto text = names_text({"54392  S LPV 1.2", "x1 r lpv", "Ref-7 mutant", "plain", "SI"});
    std::vector<int> g;
    EXPECT_EQ(groups_by_words(text, 5, "S I R", g), 2);
    EXPECT_EQ(g, (std::vector<int>{1, 3, 0, 0, 0})); // "SI" is not the word S
    // Wildcards, case, the first pattern that fits wins, and a word must fit whole.
    EXPECT_EQ(groups_by_words(text, 5, "ref-? *mut* p?ain LPV", g), 4);
    EXPECT_EQ(g, (std::vector<int>{4, 4, 1, 3, 0}));
    EXPECT_EQ(groups_by_words(text, 5, "nothing", g), 0);
    EXPECT_EQ(g, (std::vector<int>{0, 0, 0, 0, 0}));
    for (const char* bad : {"", "   ", "a b c d e f g h i"})
        EXPECT_EQ(groups_by_words(text, 5, bad, g), -1) << bad;
}

TEST(group_rules, cutoffs_and_refusals) {
    const std::vector<double> act = {-1.0, 0.476, 0.477, 0.9999, 1.0, 2.0};
    std::vector<int> g;
    EXPECT_EQ(groups_by_cutoffs(act, 6, "0.477 1", g), 6);
    EXPECT_EQ(g, (std::vector<int>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(groups_by_cutoffs(act, 6, "  0 ", g), 6);
    EXPECT_EQ(g, (std::vector<int>{1, 2, 2, 2, 2, 2}));
    for (const char* bad : {"", "1 0.5", "1 1", "0.5x", "nan", "1 2 3 4 5 6 7 8"})
        EXPECT_EQ(groups_by_cutoffs(act, 6, bad, g), -1) << bad;
}

// Alt+R in the names editor, answered both ways, gives the 400 isolates their three classes;
// Esc at the question or an empty rule leaves the groups as they were.
TEST(group_rules, names_editor_gives_the_example_its_three_groups) {
    const std::vector<int> want = classes();
    ASSERT_EQ(want.size(), 400u);
    struct Case {
        const char* keys;
        bool changes;
    } cases[] = {
        {"Alt+R Enter \"S I R\" Enter Esc", true},      // " Names" is the first button
        {"Alt+R Right Enter \"0.477 1\" Enter Esc", true}, // " Activity"
        {"Alt+R Esc Esc", false},
        {"Alt+R Enter Enter Esc", false},
        {"Alt+R Enter \"3 2 1\" Enter Enter Esc", true}, // the words given the other way round
    };
    for (const Case& c : cases) {
        headless_set_throw_on_out_of_keys(true);
        headless_start(c.keys);
        redtxt1 v1;
        markbl m;
        initdata1(v1, m);
        m.marklin1[0] = 5; // what a rule that is not carried out leaves alone
        ASSERT_EQ(block1(kSeq, v1, m), 0) << c.keys;
        if (!c.changes) {
            EXPECT_EQ(m.marklin1[0], 5) << c.keys;
            continue;
        }
        if (std::string(c.keys).find("3 2 1") != std::string::npos) {
            // No name holds the words 3, 2 or 1: refused with a box, nothing changed.
            EXPECT_EQ(m.marklin1[0], 5) << c.keys;
            continue;
        }
        int counts[4] = {};
        for (int i = 0; i < 400; ++i) {
            ASSERT_EQ(m.marklin1[i], want[std::size_t(i)]) << c.keys << " protein " << i;
            ++counts[m.marklin1[i]];
        }
        EXPECT_EQ(counts[1], 220);
        EXPECT_EQ(counts[2], 48);
        EXPECT_EQ(counts[3], 132);
    }
    headless_set_throw_on_out_of_keys(false);
    headless_start("");
}

namespace fs = std::filesystem;

namespace {

// A groups file read against four names: whole names, first words, blank lines and CRLF, a
// name the list does not have; and the malformed lines refused with their number and fault.
TEST(group_rules, groups_file_lines_and_refusals) {
    const auto text = names_text({"54392 S LPV", "x1 r", "Ref-7 mutant", "x1 r"});
    file_groups g;
    std::string fault;
    ASSERT_EQ(groups_from_file("3 54392 S LPV\r\n\n  0\tRef-7\n8 x1 r\n2 nobody here\n", text, 4, g,
                               fault),
              0)
        << fault;
    EXPECT_EQ(g.groups, (std::vector<int>{3, 8, 0, 8})); // both "x1 r" entries
    EXPECT_EQ(g.named, 4);
    EXPECT_EQ(g.unknown, 1);
    EXPECT_EQ(g.first_unknown, "nobody here");
    // A name the list has only as a first word, and a name not given: -1.
    ASSERT_EQ(groups_from_file("5 54392\n", text, 4, g, fault), 0);
    EXPECT_EQ(g.groups, (std::vector<int>{5, -1, -1, -1}));
    EXPECT_EQ(g.named, 1);
    EXPECT_EQ(g.unknown, 0);
    const struct {
        const char* file;
        long line;
        const char* fault;
    } bad[] = {
        {"1 x1 r\nS 54392\n", 2, "does not start with a group number"},
        {"\n\n9 x1 r\n", 3, "the group 9 is not 0 to 8"},
        {"12 x1 r\n", 1, "the group 12 is not 0 to 8"},
        {"1x1 r\n", 1, "does not start with a group number"},
        {"1 x1 r\n4\n", 2, "holds a group but no name"},
        {"1 x1 r\n2 Ref-7\n3  x1 r \n", 3, "names 'x1 r' again (first on line 1)"},
        {"-1 x1 r\n", 1, "does not start with a group number"},
    };
    for (const auto& c : bad) {
        file_groups untouched;
        untouched.named = 77;
        fault.clear();
        EXPECT_EQ(groups_from_file(c.file, text, 4, untouched, fault), c.line) << c.file;
        EXPECT_EQ(fault, c.fault) << c.file;
        EXPECT_EQ(untouched.named, 77) << c.file;
    }
}

// Alt+G in the names editor: the groups file typed on the chooser's line is applied (the
// proteins it names get their groups, the other keeps its own) and the box says what was done;
// a file with a malformed line is refused with its name and line and changes no group.
TEST(group_rules, names_editor_applies_a_groups_file) {
    const fs::path dir = fs::temp_directory_path() / ("tessarin-groups-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    std::ofstream(dir / "SET.SEQ") << "DE alpha one\nACDE\n//\nDE beta\nACDE\n//\nDE gamma three\n"
                                      "ACDE\n//\n";
    std::ofstream(dir / "SET.GRP") << "2 alpha one\n7 gamma three\n1 delta\n";
    std::ofstream(dir / "BAD.GRP") << "2 alpha one\n9 beta\n";
    struct Case {
        std::string file; // typed on the chooser's line; the list's last entry when empty
        std::vector<int> want;
        std::vector<std::string> shown;
    } cases[] = {
        {"SET", {2, 5, 7}, {"SET.GRP:", "groups of 2 proteins set", "1 name not in the list (delta)"}},
        {"", {2, 5, 7}, {"SET.GRP:", "groups of 2 proteins set"}},
        {"BAD", {0, 5, 0}, {"BAD.GRP, line 2:", "the group 9 is not 0 to 8", "No group was changed"}},
    };
    for (const Case& c : cases) {
        const std::string dump = (dir / "box.txt").string();
        headless_set_throw_on_out_of_keys(true);
        const std::string choose = c.file.empty() ? "End Enter" : "\"" + c.file + "\" Enter";
        headless_start("Alt+G " + choose + " dump:" + dump + " Enter Esc");
        snortali_reset();
        redtxt1 v1;
        markbl m;
        initdata1(v1, m);
        ASSERT_EQ(size_groups(m, 3), 0);
        m.marklin1[1] = 5; // beta: in neither file's good lines
        ASSERT_EQ(block1((dir / "SET.SEQ").string(), v1, m), 0) << c.file;
        EXPECT_EQ(std::vector<int>(m.marklin1.begin(), m.marklin1.begin() + 3), c.want) << c.file;
        std::ifstream in(dump);
        std::stringstream box;
        box << in.rdbuf();
        for (const auto& s : c.shown)
            EXPECT_NE(box.str().find(s), std::string::npos) << s << "\n" << box.str();
    }
    fs::current_path(old);
    fs::remove_all(dir);
    headless_set_throw_on_out_of_keys(false);
    headless_start("");
}

} // namespace
