// The texts of a graph as a terminal in block symbols shows them: the headless gtext: dump of a
// profile graph and of the hard copy's question. Expected cells are worked out from the layout
// rule of an 80 x 25 terminal of unknown cell size: the picture takes 64 x 24 cells (10 x 14.58
// pixels each), a line of n characters whose middle falls at pixel (x, y) starts at column
// round(x / 10 - n / 2) of row floor(y / 14.58), and lines keep a blank cell between them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics_font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/printer.h"
#include "profiles/graphs.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> read_lines(const fs::path& p) {
    std::ifstream f(p);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(f, line))
        out.push_back(line);
    return out;
}

// The text of row r from column c on (ASCII only), n characters.
std::string cells(const std::vector<std::string>& g, int r, int c, int n) {
    if (r < 0 || r >= int(g.size()) || int(g[std::size_t(r)].size()) < c + n) return "<outside>";
    return g[std::size_t(r)].substr(std::size_t(c), std::size_t(n));
}

class GraphTextTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tessarin-graph-text-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        setenv("TESSARIN_PRINTER", (dir / "out.prn").string().c_str(), 1);
        prn_set_start_dir(dir.string() + "/");
        gfont_use_builtin(true);
        gfx_reset();
    }
    void TearDown() override {
        closegraph();
        gfx_reset();
        gfont_use_builtin(false);
        unsetenv("TESSARIN_PRINTER");
        headless_set_throw_on_out_of_keys(false);
        headless_start("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void keys(const std::string& script) {
        headless_start(script);
        headless_set_throw_on_out_of_keys(true);
    }
};

std::string header4(const char* a, const char* b, const char* c, const char* d) {
    std::string h(320, '\0');
    std::memcpy(&h[0], a, std::strlen(a));
    std::memcpy(&h[80], b, std::strlen(b));
    std::memcpy(&h[160], c, std::strlen(c));
    std::memcpy(&h[240], d, std::strlen(d));
    return h;
}

} // namespace

TEST_F(GraphTextTest, profile_title_ticks_axis_names_and_key_bar_fall_in_their_cells) {
    const std::string dump = (dir / "graph.txt").string();
    keys("gtext:" + dump + " Esc");
    const double XX[] = {1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    const double Y[] = {0, 5, 1, 2, 8, 3, 4, 6, 7, 2, 1};
    const int area[4] = {8, 5, 74, 17};
    std::string head = header4("Title", "Sub", "Yname", "Xname");
    ASSERT_EQ(graf_profile(Y, XX, 11, 1, head.data(), area), 0);
    const auto g = read_lines(dump);
    ASSERT_EQ(g.size(), 24u);

    // The pixel places of the texts are those the graph draws at (see the graph plotting tests).
    const struct {
        int row, col;
        const char* text;
    } want[] = {
        {1, 6, "Title"},                 // (64, 14): middle (84, 18)
        {2, 6, "Sub"},                   // (64, 28): middle (76, 32)
        {23, 2, "ESC-EXIT    F2-PRINT"}, // (40, 336), 20 characters: middle (120, 340)
        {16, 11, "2"}, // x ticks at (108, 231) ... (532, 231): middles 112 ... 540, row 16
        {16, 21, "4"},
        {15, 2, "0.0"}, // y labels at x 24, three characters: middle x 36, column 2
        {14, 2, "1.0"}, // y 203: middle 207, row 14
        {4, 2, "8.0"},  // y 55: middle 59, row 4
    };
    for (const auto& w : want)
        EXPECT_EQ(cells(g, w.row, w.col, int(std::strlen(w.text))), w.text)
            << "row " << w.row << " column " << w.col;
    // Nothing but blanks around the title: the picture itself is not in the text layer.
    EXPECT_EQ(cells(g, 1, 0, 6), "      ");
    EXPECT_EQ(cells(g, 1, 11, 10), "          ");
    // The upright y name reads down a column, first letter at the top.
    std::string yname;
    for (const auto& line : g)
        for (char c : line.substr(0, 2))
            if (c != ' ') yname += c;
    EXPECT_NE(yname.find("Yname"), std::string::npos) << yname;
    // "Xname" (272, 238) and the tick labels meet in row 16: every one is still there whole.
    std::string all;
    for (const auto& line : g)
        all += line + "\n";
    for (const char* t : {"Xname", " 6 ", " 8 ", " 10 "})
        EXPECT_NE(all.find(t), std::string::npos) << t << "\n" << all;
}

TEST_F(GraphTextTest, hard_copy_question_reads_and_goes_when_answered) {
    const std::string asked = (dir / "asked.txt").string();
    const std::string after = (dir / "after.txt").string();
    keys("F2 gtext:" + asked + " n gtext:" + after + " Esc");
    const double mat[] = {0, 1}, newact[] = {0, 1};
    double act[] = {0, 1};
    const int area[4] = {8, 5, 74, 17};
    ASSERT_EQ(graf_(graph_panels{newact, mat, act, 2, 1, nullptr, 1, 1}, area), 0);
    std::string a, b;
    for (const auto& l : read_lines(asked))
        a += l + "\n";
    for (const auto& l : read_lines(after))
        b += l + "\n";
    EXPECT_NE(a.find("To laser printer? Y/N"), std::string::npos) << a;
    EXPECT_EQ(b.find("To laser printer?"), std::string::npos) << b;
    // The key bar under the question is back once the question is gone.
    EXPECT_NE(b.find("ESC-EXIT    F2-PRINT   F3-CHANGE"), std::string::npos) << b;
}
