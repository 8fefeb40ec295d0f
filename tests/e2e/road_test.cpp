// The whole road of a structure-activity search, through the built tessarin program run headless
// in a scratch copy of the example data set, from the command line on: started with HIVPR.ALI it
// opens the names editor (proteins chosen), File / Property loads two scales of SCALES.PPT,
// "Prepr data" opens the protein window (two proteins taken out of the fit, two fragments
// marked), Options sets the search, "Factors definition" builds three factors, "Structure-
// activity" / "Multiple regression analysis" / " Automatic" runs the search, "View last result"
// lists the stored hypotheses, "Save last result" writes them to a report, and Quit ends the
// program. A second run types Esc ahead during the search, answers YES, and keeps what the store
// held at that moment.
//
// The stored lists are compared with a computation of every hypothesis made outside the program:
// tests/e2e/road_reference.py (numpy least squares, the F distribution of scipy.stats), whose
// printed tables are copied below. That script describes the data set the keys build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = TESSARIN_BINARY_DIR "/tessarin";
const std::string kExamples = TESSARIN_SOURCE_DIR "/examples";

struct ref_hyp {
    double F, sign;
    std::vector<int> factors; // 0: a, 1: b, 2: c (see below)
    std::vector<std::pair<int, int>> windows;
};

// tests/e2e/road_reference.py, "whole search": the 10 best of the 70 hypotheses.
const ref_hyp kWhole[] = {
    {12.158679941943188, 0.99999246881935222, {1, 2}, {{13, 15}, {70, 73}}},
    {12.037812676855683, 0.99999156076041695, {1, 2}, {{11, 14}, {70, 73}}},
    {11.525688075209542, 0.99998631940651383, {1, 2}, {{13, 15}, {70, 72}}},
    {11.450656312197159, 0.99998531457196815, {1, 2}, {{12, 15}, {70, 73}}},
    {11.383799788810649, 0.99998435686542309, {1, 2}, {{12, 14}, {70, 73}}},
    {11.377886825583197, 0.99998426919956662, {1, 2}, {{11, 14}, {70, 72}}},
    {11.367817554233742, 0.99998411877413174, {1, 2}, {{13, 15}, {71, 73}}},
    {19.062855036379105, 0.9999838048466495, {2}, {{70, 73}}},
    {11.323923788196719, 0.99998344597014288, {1, 2}, {{11, 14}, {71, 73}}},
    {10.806270645893228, 0.99997297882722425, {1, 2}, {{12, 15}, {70, 72}}},
};

// tests/e2e/road_reference.py, "first 40 met": the 10 best of the hypotheses of {a}, {a,b},
// {a,c} and {b}, which the search has met when it polls the keyboard for the 41st.
const ref_hyp kFirst40[] = {
    {10.571615858516235, 0.99996624460195338, {0, 2}, {{13, 15}, {70, 73}}},
    {9.9877487212722116, 0.99994121353816567, {0, 2}, {{11, 13}, {70, 73}}},
    {9.9248040788399106, 0.99993758451638826, {0, 2}, {{13, 15}, {70, 72}}},
    {9.824386203141966, 0.99993132296929765, {0, 2}, {{13, 15}, {71, 73}}},
    {9.5085715536318212, 0.99990720562865276, {0, 2}, {{12, 14}, {70, 73}}},
    {9.5082509546893164, 0.99990717725099243, {0, 2}, {{12, 15}, {70, 73}}},
    {9.5079636500286355, 0.99990715181294854, {0, 2}, {{11, 14}, {70, 73}}},
    {9.359118448809431, 0.99989298425490691, {0, 2}, {{11, 13}, {70, 72}}},
    {9.3387723182217428, 0.99989088571665929, {0, 2}, {{11, 13}, {71, 73}}},
    {9.1482454033210683, 0.99986911199796302, {0, 2}, {{13, 15}, {71, 74}}},
};
constexpr int kAmount = 10;

// The factors: (fragment, loaded scale) of a, b, c; all are "Average for a fragment".
const int kFactorFragment[3] = {0, 0, 1};
const char* const kScaleName[3] = {"KYTJ820101 Hydropathy index (Kyte-Doolittle, 1982)",
                                   "EISD840101 Consensus normalized hydrophobicity scale "
                                   "(Eisenberg, 1984)",
                                   "KYTJ820101 Hydropathy index (Kyte-Doolittle, 1982)"};

std::string times(int n, const std::string& key) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += key + " ";
    return s;
}

// The keys from the start up to the Analysis pull-down with the factor list built; dumps on the
// way. The program starts with HIVPR.ALI: the names editor is open.
std::string road_to_analysis() {
    return std::string(R"(
        dump:editor.txt
        Alt+I Enter Enter Enter          # all into group 1, then proteins 1-3 out
        dump:chosen.txt
        Esc                              # to the File pull-down, on "3D-structure"
        dump:set_notice.txt
        Up Up Enter                      # Property: the chooser of *.PPT
        dump:chooser.txt
        Down Down Enter                  # ./ ../ SCALES.PPT
        Enter Down Enter                 # scales 1 and 3
        dump:scales.txt
        Esc dump:scales_notice.txt Esc                         # the scales are loaded; back to the bar, on "File"
        Right Right Enter                # Prepr data: the protein window
        Enter Enter                      # the first two loaded proteins to group 0
    )") + times(10, "Right") +
           " Alt+B Right Right Right Right Alt+E "    // fragment 1: columns 11-15
           " Alt+2 " + times(55, "Right") +
           " Alt+B Right Right Right Right Alt+E "    // fragment 2: columns 70-74
           R"(
        dump:window.txt
        Esc Left Enter                   # Options
        Enter                            # Calculation (line 2 is disabled)
        Down Down Enter "10" Enter       # Hypotheses amount
        Enter "3" Enter                  # Min frame
        Enter "4" Enter                  # Max frame
        Down Down Down Enter "2" Enter   # Max num. of factors
        dump:calc.txt
        Esc Esc Right Right Enter        # back to the bar, Analysis
        Enter                            # Factors definition: the fragment list
        Enter Enter                      # fragment 1, Average for a fragment: the scales
        dump:scales_of_factor.txt
        Enter Down Enter                 # both scales on
        Esc Esc Down Enter Enter Enter   # fragment 2, Average, scale 1
        Esc Esc
        dump:fragments.txt
        Esc                              # the Analysis pull-down, on "Structure-activity"
        Enter Enter                      # Multiple regression analysis
        dump:choice.txt
        Enter                            # " Automatic"
    )";
}

// After the search: View last result, Save last result into NAME.RES, Quit.
std::string list_save_quit(const std::string& name) {
    return R"(
        Down dump:searched.txt           # the Analysis pull-down after the search
        Down Down Down Down Enter        # View last result
        dump:list.txt
        Esc Up Enter                     # Save last result: the chooser of *.RES
        ")" + name + R"(" Enter
        dump:saved.txt
        Enter Esc                        # the box, the pull-down
        Left Left Left Left Enter        # Analysis .. File, wrap to Quit
    )";
}

void copy_examples(const e2e::scratch& tmp) {
    for (const auto& e : fs::directory_iterator(kExamples))
        if (e.is_regular_file()) fs::copy_file(e.path(), tmp.file(e.path().filename().string()));
}

// The cells of one dump row (UTF-8, one code point per cell).
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < row.size();) {
        const unsigned char c = static_cast<unsigned char>(row[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        v.push_back(row.substr(i, n));
        i += n;
    }
    return v;
}

// Columns c1..c2 (1-based) of row r (1-based) of a screen.
std::string text(const std::vector<std::string>& screen, int r, int c1, int c2) {
    const std::vector<std::string> c = cells(screen.at(static_cast<std::size_t>(r - 1)));
    std::string s;
    for (int i = c1; i <= c2; ++i)
        s += c.at(static_cast<std::size_t>(i - 1));
    return s;
}

// One item of the list of stored regression hypotheses, a field of 70 characters.
std::string list_item(const ref_hyp& h) {
    char buf[100];
    std::snprintf(buf, sizeof buf, "%6.2f %5.3f %5d %5d", h.F, h.sign,
                  static_cast<int>(h.factors.size()), static_cast<int>(h.windows.size()));
    std::string s = e2e::padded(buf, 28);
    for (auto [a, b] : h.windows) {
        std::snprintf(buf, sizeof buf, " %3d-%3d", a, b);
        s += buf;
    }
    return e2e::padded(s, 70);
}

// The report of a stored list: heading, then every hypothesis numbered from 0; a factor line
// names the factor's fragment, its scale and its function.
std::string report(const ref_hyp* list, int n) {
    std::string s = "\n\n Multiple regression analysis. ";
    char buf[200];
    for (int i = 0; i < n; ++i) {
        const ref_hyp& h = list[i];
        std::snprintf(buf, sizeof buf, "\n__ Number item: %d __\n Statistic %f  Sign %f", i, h.F,
                      h.sign);
        s += buf;
        s += "\n Fragments: ";
        for (auto [a, b] : h.windows)
            s += std::to_string(a) + "-" + std::to_string(b) + " ";
        s += "\n Factors: ";
        for (int f : h.factors)
            s += "\n " + std::to_string(kFactorFragment[f] + 1) + "):" + kScaleName[f] +
                 ",Average for a fragment";
    }
    return s;
}

// The stored list as the list window shows it: title, header and the items on rows 8 to 17.
void expect_list(const std::vector<std::string>& list, const ref_hyp* want) {
    ASSERT_EQ(list.size(), 25u);
    EXPECT_NE(list[5].find("\u2500 Multiple regression analysis \u2500"), std::string::npos)
        << list[5];
    EXPECT_EQ(text(list, 7, 6, 74),
              e2e::padded("   St    Sign  N_fact N_frag       Position fragments", 69));
    for (int k = 0; k < kAmount; ++k)
        EXPECT_EQ(text(list, 8 + k, 5, 74), list_item(want[k])) << "item " << k;
}

} // namespace

TEST(road_e2e, from_the_alignment_to_the_saved_report) {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    e2e::scratch tmp;
    copy_examples(tmp);
    const std::string script = road_to_analysis() + " dump:wait.txt " + list_save_quit("ROAD");
    const e2e::run_result r = tmp.run(kProgram, {"HIVPR.ALI"}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n ERROR=0");

    // The names editor on HIVPR.SEQ: every protein unchosen; then all in group 1 but the first
    // three.
    const auto editor = tmp.screen("editor.txt"), chosen = tmp.screen("chosen.txt");
    ASSERT_EQ(editor.size(), 25u);
    EXPECT_EQ(text(editor, 4, 2, 10), "0  54392 ");
    EXPECT_EQ(text(editor, 23, 2, 11), "0  499064 ");
    EXPECT_NE(editor[24].find("Alt I,C-Select, Unselect All"), std::string::npos);
    for (int row = 4; row <= 23; ++row)
        EXPECT_EQ(text(chosen, row, 2, 2), row <= 6 ? "0" : "1") << "row " << row;

    // File / Property: the chooser lists SCALES.PPT; the property window marks scales 1 and 3.
    EXPECT_TRUE(e2e::shows(tmp.screen("chooser.txt"), "SCALES.PPT"));
    const auto scales = tmp.screen("scales.txt");
    for (int row : {4, 6}) {
        const std::string name = kScaleName[row == 4 ? 0 : 1];
        EXPECT_EQ(text(scales, row, 2, 3 + static_cast<int>(name.size())), "1 " + name);
    }
    EXPECT_EQ(text(scales, 5, 2, 3), "0 ");

    // What the loads did, in the bottom line of the frame: 400 isolates less the three taken
    // out, all in group 1; the two scales marked; and after the search the 70 hypotheses of
    // road_reference.py, of which the store keeps 10.
    EXPECT_NE(tmp.screen("set_notice.txt")[23].find(
                  " 397 proteins of HIVPR.SEQ chosen in 1 group, activities from HIVPR.ACT "),
              std::string::npos)
        << tmp.screen("set_notice.txt")[23];
    EXPECT_NE(tmp.screen("scales_notice.txt")[23].find(
                  " 2 property scales loaded from SCALES.PPT "),
              std::string::npos)
        << tmp.screen("scales_notice.txt")[23];
    EXPECT_NE(tmp.screen("searched.txt")[23].find(" 70 hypotheses evaluated, 10 stored "),
              std::string::npos)
        << tmp.screen("searched.txt")[23];

    // The protein window: protein 4 of the files comes first (its activity, log10 of the fold
    // change as the activity file holds it), the first two loaded proteins are in group 0, and the
    // position bar stands on column 74 of fragment 2.
    const auto window = tmp.screen("window.txt");
    EXPECT_EQ(text(window, 3, 2, 6), " Name");
    EXPECT_NE(window[2].find("Act   Grp Line 3   Col 74   Grp 1    Frg 2"), std::string::npos)
        << window[2];
    {
        std::ifstream act(kExamples + "/HIVPR.ACT");
        std::string line;
        for (int i = 0; i < 4; ++i)
            std::getline(act, line);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%9.3f", std::strtod(line.c_str(), nullptr));
        std::string value = buf;
        value.erase(0, value.find_first_not_of(' '));
        EXPECT_NE(window[4].find("54395  S LP " + value + " 0 "), std::string::npos) << window[4];
    }
    EXPECT_NE(window[5].find("54396  I LP"), std::string::npos) << window[5];
    EXPECT_EQ(text(window, 6, 22, 22), "0");
    EXPECT_EQ(text(window, 7, 22, 22), "1");

    // Options / Calculation with the new values.
    const auto calc = tmp.screen("calc.txt");
    // Items of 31 characters from column 15, values at character 21, lines 0..12 on rows 5..17.
    const std::pair<int, const char*> settings[] = {{3, "Hypotheses amount"},
                                                    {4, "Min frame"},
                                                    {5, "Max frame"},
                                                    {9, "Max num. of factors"}};
    const char* const values[] = {"10", "3", "4", "2"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text(calc, 5 + settings[i].first, 15, 45),
                  e2e::padded(e2e::padded(settings[i].second, 21) + values[i], 31))
            << settings[i].second;

    // Factors definition: the scales of "Average for a fragment" over fragment 1, then the
    // fragment list with factors on both fragments.
    const auto sof = tmp.screen("scales_of_factor.txt");
    EXPECT_TRUE(e2e::shows(sof, "Fragment  1 pos  11-   15"));
    EXPECT_TRUE(e2e::shows(sof, "Average for a fragment               Off"));
    EXPECT_TRUE(e2e::shows(sof, "KYTJ820101 Hydropathy index (Kyte-Doolittle, 1982)    Off"));
    const auto fragments = tmp.screen("fragments.txt");
    EXPECT_EQ(text(fragments, 5, 36, 72), "Fragmen  1 pos.  11 -  15      On    ");
    EXPECT_EQ(text(fragments, 6, 36, 72), "Fragmen  2 pos.  70 -  74      On    ");

    // " Automatic" or " Hand", then the wait box while the search runs.
    const auto choice = tmp.screen("choice.txt");
    EXPECT_TRUE(e2e::shows(choice, "Your choice ?"));
    EXPECT_TRUE(e2e::shows(choice, " Automatic      Hand"));
    const auto wait = tmp.screen("wait.txt");
    EXPECT_TRUE(e2e::shows(wait, "  WAIT !!!"));
    EXPECT_TRUE(e2e::shows(wait, " Calculation."));

    // View last result: the 10 best hypotheses of the reference, in its order.
    expect_list(tmp.screen("list.txt"), kWhole);

    // Save last result: the box, and the report in the start directory.
    EXPECT_TRUE(e2e::shows(tmp.screen("saved.txt"), "O'K Boss !"));
    EXPECT_TRUE(e2e::shows(tmp.screen("saved.txt"), "Result is saved."));
    EXPECT_EQ(e2e::slurp(tmp.file("ROAD.RES")), report(kWhole, kAmount));
}

TEST(road_e2e, interrupted_search_keeps_what_was_stored) {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    e2e::scratch tmp;
    copy_examples(tmp);
    // Typed ahead during the search: 40 other keys, each discarded by the poll of one hypothesis,
    // then Esc, read by the poll of the 41st; the question is answered YES.
    const std::string script = road_to_analysis() + times(40, "~x") +
                               " ~Esc dump:question.txt Enter dump:after.txt " +
                               list_save_quit("INT");
    const e2e::run_result r = tmp.run(kProgram, {"HIVPR.ALI"}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n ERROR=0");

    const auto question = tmp.screen("question.txt");
    EXPECT_TRUE(e2e::shows(question, " Interrupt ?"));
    EXPECT_TRUE(e2e::shows(question, "YES             NO"));
    // The menus take the interruption as a normal end: back in the Analysis pull-down.
    const auto after = tmp.screen("after.txt");
    EXPECT_TRUE(e2e::shows(after, "Save last result"));
    EXPECT_FALSE(e2e::shows(after, " Interrupt ?"));
    const auto searched = tmp.screen("searched.txt");
    EXPECT_NE(searched[23].find(" Search interrupted, 10 stored "), std::string::npos)
        << searched[23];

    expect_list(tmp.screen("list.txt"), kFirst40);
    EXPECT_EQ(e2e::slurp(tmp.file("INT.RES")), report(kFirst40, kAmount));
}

TEST(road_e2e, quit_after_a_search_asks_before_leaving_the_results) {
    // The search's list was not saved: Quit asks; Stay goes back to the bar, Leave ends.
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    e2e::scratch tmp;
    copy_examples(tmp);
    const std::string script = road_to_analysis() + times(40, "~x") + R"( ~Esc Enter
        Esc Left Left Left Left Enter    # out of the pull-down, Quit
        dump:asked.txt
        Enter                            # Stay
        dump:stayed.txt
        Enter                            # Quit again
        Right Enter                      # Leave
    )";
    const e2e::run_result r = tmp.run(kProgram, {"HIVPR.ALI"}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n ERROR=0");
    const auto asked = tmp.screen("asked.txt");
    EXPECT_TRUE(e2e::shows(asked, "Not saved yet:")) << e2e::slurp(tmp.file("asked.txt"));
    EXPECT_TRUE(e2e::shows(asked, "the result list."));
    EXPECT_TRUE(e2e::shows(asked, "Leave without saving?"));
    EXPECT_FALSE(e2e::shows(tmp.screen("stayed.txt"), "Not saved yet:"))
        << e2e::slurp(tmp.file("stayed.txt"));
}
