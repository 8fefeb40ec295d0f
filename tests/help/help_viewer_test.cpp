// The tessarin-help program, run headless: which topic it shows, its frame and key lines,
// scrolling, and moving between the contents and the topics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace {

const std::string kViewer = TESSARIN_BINARY_DIR "/tessarin-help";
const std::string kTopics = TESSARIN_SOURCE_DIR "/src/help/topics";

std::vector<std::string> topic_file(const std::string &name) {
    std::ifstream in(kTopics + "/" + name + ".txt");
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l))
        lines.push_back(l);
    return lines;
}

// The text of a screen row between the frame sides (columns 3 to 78), right blanks dropped.
std::string inside(const std::string &row) {
    // Rows 3..23 are "║" (3 bytes of UTF-8), a blank, 76 text characters, a blank, "║". The
    // test topics are ASCII, so the text is bytes 4 .. 79.
    std::string t = row.substr(4, 76);
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

bool row_has(const std::vector<std::string> &screen, int row, const std::string &text) {
    return static_cast<int>(screen.size()) > row && screen[row].find(text) != std::string::npos;
}

} // namespace

TEST(help_viewer, topic_900_shows_its_title_text_and_frame) {
    ASSERT_TRUE(std::filesystem::exists(kViewer)) << kViewer << " is not built";
    const auto file = topic_file("900");
    ASSERT_GT(file.size(), 23u) << "the main-menu topic should need scrolling";
    e2e::scratch tmp;
    const e2e::run_result r = tmp.run(kViewer, {"900"}, "dump:s.txt attrs:a.txt Esc");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto s = tmp.screen("s.txt");
    const auto a = tmp.attrs("a.txt");
    ASSERT_EQ(s.size(), 25u);
    ASSERT_EQ(a.size(), 25u);
    // Title row: the topic's first line centred, black on light grey.
    EXPECT_TRUE(row_has(s, 0, " " + file[0] + " ")) << s[0];
    EXPECT_EQ(a[0][0], 0x70);
    // Double frame on blue, text from row 3.
    EXPECT_EQ(s[1], "\u2554" + e2e::repeat("\u2550", 78) + "\u2557");
    EXPECT_EQ(a[1][0], 0x17);
    EXPECT_EQ(inside(s[2]), file[1]);
    EXPECT_EQ(inside(s[22]), file[21]);
    EXPECT_EQ(a[2][5], 0x1F);
    // The position of the page on the bottom frame line, and the keys on row 25.
    EXPECT_TRUE(row_has(s, 23, " 1-21 of ")) << s[23];
    EXPECT_TRUE(row_has(s, 24, "Esc-Leave")) << s[24];
    EXPECT_TRUE(row_has(s, 24, "F1-Contents")) << s[24];
    EXPECT_EQ(a[24][1], 0x74); // key names red on grey
    EXPECT_EQ(a[24][4], 0x70); // their meaning black on grey
}

TEST(help_viewer, keys_scroll_the_text) {
    const auto file = topic_file("900");
    const int n = static_cast<int>(file.size()) - 1; // text lines (the file has no long lines)
    ASSERT_GT(n, 21);
    e2e::scratch tmp;
    const e2e::run_result r =
        tmp.run(kViewer, {"900"},
                "Down dump:down.txt PgDn dump:pgdn.txt End dump:end.txt Down dump:end2.txt "
                "Home dump:home.txt Up dump:up.txt Esc");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(inside(tmp.screen("down.txt")[2]), file[2]);
    const int pg = std::min(1 + 21, n - 21); // one line down, then a page, at most to the end
    EXPECT_EQ(inside(tmp.screen("pgdn.txt")[2]), file[1 + pg]);
    // End shows the last line on the last text row; Down there changes nothing.
    EXPECT_EQ(inside(tmp.screen("end.txt")[22]), file[n]);
    EXPECT_EQ(tmp.screen("end2.txt"), tmp.screen("end.txt"));
    EXPECT_EQ(inside(tmp.screen("home.txt")[2]), file[1]);
    EXPECT_EQ(tmp.screen("up.txt"), tmp.screen("home.txt"));
}

TEST(help_viewer, unknown_topic_shows_the_contents) {
    e2e::scratch tmp;
    for (const std::string topic : {"12345", "../etc/passwd", "no such topic"}) {
        const e2e::run_result r = tmp.run(kViewer, {topic}, "dump:s.txt Esc");
        EXPECT_EQ(r.status, 0) << r.err;
        const auto s = tmp.screen("s.txt");
        ASSERT_EQ(s.size(), 25u);
        EXPECT_TRUE(row_has(s, 0, " Help contents ")) << topic << ": " << s[0];
        bool lists_900 = false, lists_overview = false, says_missing = false;
        for (const std::string &row : s) {
            lists_900 |= row.find("900        " + topic_file("900")[0]) != std::string::npos;
            lists_overview |=
                row.find("overview   " + topic_file("overview")[0]) != std::string::npos;
            says_missing |= row.find("There is no help text for") != std::string::npos;
        }
        EXPECT_TRUE(lists_900) << topic;
        EXPECT_TRUE(lists_overview) << topic;
        EXPECT_TRUE(says_missing) << topic;
    }
}

TEST(help_viewer, no_topic_shows_the_overview) {
    e2e::scratch tmp;
    const e2e::run_result r = tmp.run(kViewer, {}, "dump:s.txt Esc");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(row_has(tmp.screen("s.txt"), 0, " " + topic_file("overview")[0] + " "));
}

TEST(help_viewer, contents_opens_topics_and_esc_goes_back) {
    e2e::scratch tmp;
    // From topic 900: F1 opens the contents (its first entry, "overview", highlighted); Down and
    // Enter open the next entry; Esc back to the contents, Esc back to 900, Esc leaves.
    const e2e::run_result r = tmp.run(
        kViewer, {"900"},
        "F1 dump:c.txt attrs:ca.txt Enter dump:o.txt Esc Down Enter dump:m.txt Esc dump:c2.txt "
        "Esc dump:back.txt Esc");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto c = tmp.screen("c.txt");
    EXPECT_TRUE(row_has(c, 0, " Help contents "));
    EXPECT_TRUE(row_has(c, 24, "Esc-Back")) << c[24];
    // The highlighted entry is black on grey.
    const auto ca = tmp.attrs("ca.txt");
    int lit = -1;
    for (int row = 2; row <= 22; ++row)
        if (ca[row][5] == 0x70) lit = row;
    ASSERT_GE(lit, 0);
    EXPECT_NE(c[lit].find("overview"), std::string::npos) << c[lit];
    EXPECT_TRUE(row_has(tmp.screen("o.txt"), 0, " " + topic_file("overview")[0] + " "));
    // Down then Enter opens the entry below "overview", whichever topic file sorts first: its
    // title is the text after the number on that row.
    ASSERT_LT(lit + 1, 23);
    std::string below = c[lit + 1];
    const std::size_t number = below.find_first_of("0123456789");
    ASSERT_NE(number, std::string::npos) << below;
    const std::size_t title = below.find_first_not_of("0123456789 ", number);
    const std::size_t title_end = below.find("  ", title);
    ASSERT_NE(title, std::string::npos) << below;
    below = below.substr(title, title_end == std::string::npos ? std::string::npos : title_end - title);
    EXPECT_TRUE(row_has(tmp.screen("m.txt"), 0, " " + below + " ")) << below;
    EXPECT_TRUE(row_has(tmp.screen("c2.txt"), 0, " Help contents "));
    EXPECT_TRUE(row_has(tmp.screen("back.txt"), 0, " " + topic_file("900")[0] + " "));
    EXPECT_TRUE(row_has(tmp.screen("back.txt"), 24, "Esc-Leave"));
}

TEST(help_viewer, long_lines_are_wrapped_at_blanks) {
    e2e::scratch tmp;
    const std::filesystem::path dir = tmp.file("topics");
    std::filesystem::create_directory(dir);
    std::ofstream(dir / "7.txt") << "Wrapping\n"
                                 << "  " << std::string(70, 'a') << " bbbbbbbbbb cc\r\n"
                                 << "\tx\n"
                                 << "5 \u00C5 \u2014 \u03B1\n";
    setenv("TESSARIN_HELP_DIR", dir.c_str(), 1);
    const e2e::run_result r = tmp.run(kViewer, {"7"}, "dump:s.txt Esc");
    unsetenv("TESSARIN_HELP_DIR");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto s = tmp.screen("s.txt");
    ASSERT_EQ(s.size(), 25u);
    EXPECT_EQ(inside(s[2]), "  " + std::string(70, 'a'));
    EXPECT_EQ(inside(s[3]), "  bbbbbbbbbb cc"); // the continuation keeps the indent
    EXPECT_EQ(inside(s[4]), "        x");       // a tab to the next stop of 8
    // UTF-8 in the file: the code page's own characters, a dash typed as a plain one.
    EXPECT_EQ(inside(s[5]), "5 \u00C5 - \u03B1");
}
