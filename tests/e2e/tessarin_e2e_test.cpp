// The built tessarin program, run headless: the title screen and the menu bar as they are drawn,
// the moves along the bar, the help viewer command, and how the program ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace {

const std::string kProgram = TESSARIN_BINARY_DIR "/tessarin";

// The seven bar labels, 10 characters each; label k starts at screen column 2 + 11 k.
const char* const kLabels[7] = {"   File   ", " Options  ", "Prepr data", "  Analysis",
                                "View 3D-st", "   Help   ", "  Quit    "};

// Attributes: bar background 7 on 7, labels 0 on 7, highlighted 15 on 0, disabled 8 on 7; frame
// 7 on 1, title text 15 on 1; the row-25 description 128 on 15, which wraps to 0x70.
constexpr int BAR_FILL = 0x77, NORMAL = 0x70, HIGHLIGHT = 0x0F, DISABLED = 0x78;
constexpr int FRAME = 0x17, TITLE = 0x1F, DESCRIPTION = 0x70;

std::string bar_row() {
    std::string row = " ";
    for (int k = 0; k < 7; ++k)
        row += std::string(kLabels[k]) + (k < 6 ? " " : "");
    return row + "   "; // columns 78 to 80
}

// Expected attributes of row 1 with label `lit` (0-based) highlighted and no protein set loaded.
std::vector<int> bar_attrs(int lit) {
    std::vector<int> a(80, NORMAL);
    a[0] = a[79] = BAR_FILL;
    for (int k : {2, 3, 4}) // Prepr data, Analysis, View 3D-st need data
        for (int c = 0; c < 10; ++c)
            a[1 + 11 * k + c] = DISABLED;
    for (int c = 0; c < 10; ++c)
        a[1 + 11 * lit + c] = HIGHLIGHT;
    return a;
}

std::string centred(const std::string& text) {
    // Between columns 2 and 79: a text of n characters starts at 2 + (78 - n) / 2.
    const int start = 2 + (78 - static_cast<int>(text.size())) / 2;
    std::string row = "\u2551" + std::string(static_cast<std::size_t>(start - 2), ' ') + text;
    row += std::string(static_cast<std::size_t>(79 - (start + static_cast<int>(text.size())) + 1),
                       ' ');
    return row + "\u2551";
}

} // namespace

TEST(tessarin_e2e, title_screen_and_bar_then_quit) {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram << " is not built";
    e2e::scratch tmp;
    const e2e::run_result r =
        tmp.run(kProgram, {}, "dump:s1.txt attrs:a1.txt Left dump:s2.txt attrs:a2.txt Enter\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n ERROR=0");

    const auto s = tmp.screen("s1.txt");
    const auto a = tmp.attrs("a1.txt");
    ASSERT_EQ(s.size(), 25u);
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(s[0], bar_row());
    EXPECT_EQ(a[0], bar_attrs(0));

    EXPECT_EQ(s[1], "\u2554" + e2e::repeat("\u2550", 78) + "\u2557");
    EXPECT_EQ(s[2], centred("Tessarin - QUANTITATIVE STRUCTURE-ACTIVITY RELATIONSHIPS (QSAR) IN"));
    EXPECT_EQ(s[3],
              centred("PROTEINS, PROTEIN ENGINEERING, PATTERNS RECOGNITION IN COMBINATORIAL"));
    EXPECT_EQ(s[4], centred("LIBRARIES, PHYSICO-CHEMICAL AND ALPHABETICAL ANALYSIS FOR MULTIPLE"));
    EXPECT_EQ(s[5], centred("SEQUENCE ALIGNMENTS AND 3D STRUCTURE "));
    for (int row = 6; row <= 22; ++row)
        EXPECT_EQ(s[row], "\u2551" + std::string(78, ' ') + "\u2551") << "row " << row + 1;
    EXPECT_EQ(s[23], "\u255A" + e2e::repeat("\u2550", 78) + "\u255D");
    // While the bar waits, row 25 describes the highlighted item.
    EXPECT_EQ(s[24],
              e2e::padded(" Load: Property  Protein  3D-Structure  View Result  Save protein  "
                          "Commander",
                          80));

    // Frame rows and the empty inside: light grey on blue (the title rows are checked below).
    for (int row = 1; row <= 23; ++row) {
        if (row >= 2 && row <= 5) continue;
        for (int col = 0; col < 80; ++col)
            ASSERT_EQ(a[row][col], FRAME) << "row " << row + 1 << " col " << col + 1;
    }
    // Title rows: white text on blue where there is text, frame colours elsewhere.
    const std::string t3 = "Tessarin - QUANTITATIVE STRUCTURE-ACTIVITY RELATIONSHIPS (QSAR) IN";
    const int start3 = 2 + (78 - static_cast<int>(t3.size())) / 2;
    EXPECT_EQ(a[2][0], FRAME);
    EXPECT_EQ(a[2][start3 - 2], FRAME);
    EXPECT_EQ(a[2][start3 - 1], TITLE);
    EXPECT_EQ(a[2][start3 - 1 + static_cast<int>(t3.size()) - 1], TITLE);
    EXPECT_EQ(a[2][start3 - 1 + static_cast<int>(t3.size())], FRAME);
    for (int col = 0; col < 80; ++col)
        EXPECT_EQ(a[24][col], DESCRIPTION) << "col " << col + 1;

    // Left on "File" wraps to "Quit".
    const auto s2 = tmp.screen("s2.txt");
    const auto a2 = tmp.attrs("a2.txt");
    ASSERT_EQ(s2.size(), 25u);
    ASSERT_EQ(a2.size(), 25u);
    EXPECT_EQ(s2[0], bar_row());
    EXPECT_EQ(a2[0], bar_attrs(6));
    EXPECT_EQ(s2[24], e2e::padded(" This is exit from the program", 80));
    // Quit leaves the menu screen as it was.
    EXPECT_EQ(s2[2], s[2]);
}

TEST(tessarin_e2e, moves_along_the_bar_skip_disabled_items) {
    e2e::scratch tmp;
    // Right from "Options" passes the three items that need data and lands on "Help"; Right on
    // "Quit" wraps to "File".
    const e2e::run_result r = tmp.run(
        kProgram, {}, "Right attrs:a1.txt Right attrs:a2.txt Right Right attrs:a3.txt Left Enter");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n ERROR=0");
    EXPECT_EQ(tmp.attrs("a1.txt")[0], bar_attrs(1));
    EXPECT_EQ(tmp.attrs("a2.txt")[0], bar_attrs(5));
    EXPECT_EQ(tmp.attrs("a3.txt")[0], bar_attrs(0));
}

TEST(tessarin_e2e, help_runs_the_viewer_beside_the_program) {
    e2e::scratch tmp;
    // F1 at the bar: topic 900. The Help item: no topic. Both return to the bar as it was.
    const e2e::run_result r =
        tmp.run(kProgram, {},
                "dump:before.txt F1 dump:f1.txt Right Right Enter dump:help.txt "
                "Right Enter");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n ERROR=0");
    // The program finds the viewer by its own resolved path.
    const std::string viewer =
        std::filesystem::weakly_canonical(TESSARIN_BINARY_DIR "/tessarin-help").string();
    EXPECT_NE(r.err.find("headless: run: " + viewer + " 900\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("headless: run: " + viewer + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(tmp.screen("f1.txt"), tmp.screen("before.txt"));
    const auto help = tmp.screen("help.txt");
    ASSERT_EQ(help.size(), 25u);
    EXPECT_EQ(help[24], e2e::padded(" This is a short description on system Tessarin", 80));
}

TEST(tessarin_e2e, right_in_file_opens_options_left_in_options_opens_file) {
    e2e::scratch tmp;
    const e2e::run_result r = tmp.run(kProgram, {},
                                      "Enter dump:f.txt attrs:f.a Right dump:o.txt attrs:o.a Left "
                                      "dump:b.txt attrs:b.a Esc dump:e.txt attrs:e.a Left Enter");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n ERROR=0");
    const auto file = tmp.screen("f.txt"), options = tmp.screen("o.txt"),
               back = tmp.screen("b.txt"), bar = tmp.screen("e.txt");
    ASSERT_EQ(file.size(), 25u);
    ASSERT_EQ(options.size(), 25u);
    ASSERT_EQ(back.size(), 25u);
    ASSERT_EQ(bar.size(), 25u);
    // The File pull-down under "File"; Right: the Options pull-down under "Options" with the bar's
    // highlight moved along; Left there: the File pull-down again, as it first opened.
    EXPECT_NE(file[2].find("Property"), std::string::npos) << file[2];
    EXPECT_EQ(tmp.attrs("f.a")[0], bar_attrs(0));
    EXPECT_EQ(options[2].find("Property"), std::string::npos) << options[2];
    EXPECT_NE(options[2].find("Calculation"), std::string::npos) << options[2];
    EXPECT_EQ(tmp.attrs("o.a")[0], bar_attrs(1));
    EXPECT_EQ(back, file);
    EXPECT_EQ(tmp.attrs("b.a"), tmp.attrs("f.a"));
    // Esc in File: the bar alone, "File" highlighted, the title screen whole again.
    EXPECT_EQ(tmp.attrs("e.a")[0], bar_attrs(0));
    EXPECT_EQ(bar[2],
              centred("Tessarin - QUANTITATIVE STRUCTURE-ACTIVITY RELATIONSHIPS (QSAR) IN"));
}

TEST(tessarin_e2e, esc_without_protein_set_changes_nothing) {
    e2e::scratch tmp;
    const e2e::run_result r =
        tmp.run(kProgram, {}, "dump:before.txt Esc dump:after.txt Left Enter");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tmp.screen("after.txt"), tmp.screen("before.txt"));
}

TEST(tessarin_e2e, script_that_runs_out_stops_with_status_3) {
    e2e::scratch tmp;
    const e2e::run_result r = tmp.run(kProgram, {}, "Right Right\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("headless: out of keys"), std::string::npos) << r.err;
}

TEST(tessarin_e2e, bad_command_lines_exit_2) {
    e2e::scratch tmp;
    EXPECT_EQ(tmp.run(kProgram, {"--bogus"}, "Left Enter").status, 2);
    EXPECT_EQ(tmp.run(kProgram, {"A.ALI", "B.ALI"}, "Left Enter").status, 2);
    EXPECT_EQ(tmp.run(kProgram, {"--ui=teletype"}, "Left Enter").status, 2);
}
