// The built program, run headless on the example set and its structure: File / 3D-structure
// loads 1HPV.PDB, two fragments are marked in the protein window, "View 3D-st" / "Spatial Site"
// shows them with their neighbourhoods, Enter makes residue 3 a centre too, F6 prints, F10 comes
// back, and the protein window then holds the site as fragment marks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/run_program.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = TESSARIN_BINARY_DIR "/tessarin";
const std::string kExamples = TESSARIN_SOURCE_DIR "/examples/";

} // namespace

TEST(structure_viewer_e2e, spatial_site_comes_back_as_fragment_marks) {
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram << " is not built";
    e2e::scratch tmp;
    for (const char* f : {"HIVPR.ALI", "HIVPR.SEQ", "HIVPR.ACT", "HIVPR.EXP", "1HPV.PDB"})
        fs::copy_file(kExamples + f, tmp.file(f));
    // The hard copy goes to tessarin.prn in the start directory.
    const char* printer = std::getenv("TESSARIN_PRINTER");
    const std::string kept = printer ? printer : "";
    unsetenv("TESSARIN_PRINTER");
    const std::string script = R"(
        Alt+I Enter Enter Enter          # names editor: proteins into group 1
        Esc Enter                        # File / 3D-structure: the chooser of *.PDB
        Down Down Enter Enter            # ./ ../ 1HPV.PDB, "Complete str." (CA atoms)
        Esc Right Right Enter            # Prepr data: the protein window
    )" + e2e::repeat("Right ", 24) +
                               " Alt+B Alt+E Alt+2 " + e2e::repeat("Right ", 25) +
                               R"( Alt+B Alt+E          # fragments 25-25 and 50-50
        Esc Right Right Enter            # View 3D-st
        dump:menu.txt
        Enter                            # Spatial Site
        png:viewer.png
        Right Right Enter                # residue 3 becomes a centre
        F6 n                             # hard copy on the dot-matrix printer
        F10
        Left Left Enter                  # the protein window again
        Alt+1 dump:f1.txt Alt+2 dump:f2.txt Alt+3 dump:f3.txt Alt+4 dump:f4.txt
        Esc Right Right Right Right Enter # Quit
    )";
    const e2e::run_result r = tmp.run(kProgram, {"HIVPR.ALI"}, script);
    if (printer) setenv("TESSARIN_PRINTER", kept.c_str(), 1);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ERROR=0"), std::string::npos) << r.out;

    const auto menu = tmp.screen("menu.txt");
    EXPECT_TRUE(e2e::shows(menu, "\u2502 Spatial Site  \u2502"));
    EXPECT_TRUE(e2e::shows(menu, "\u2502 Simple Marking\u2502"));
    EXPECT_TRUE(fs::exists(tmp.file("viewer.png")));
    EXPECT_GT(fs::file_size(tmp.file("tessarin.prn")), 0u);
    EXPECT_TRUE(fs::exists(tmp.file("tessarin-001.png")));

    // CA atoms within 5 A (the default radius) of the CAs of chain A's residues 25, 50 and 3,
    // worked out from the file with numpy (structure_viewer_reference.py): 24-26, 49-51, 2-4, and from chain B residues 27 and
    // 97. As columns: 2-4, 24-27, 49-51, 97. Alt+N puts the cursor on the start of fragment N.
    const char* const starts[4] = {"Col 2 ", "Col 24 ", "Col 49 ", "Col 97 "};
    for (int f = 0; f < 4; ++f) {
        const auto s = tmp.screen("f" + std::to_string(f + 1) + ".txt");
        ASSERT_GE(s.size(), 3u);
        EXPECT_NE(s[2].find(starts[f]), std::string::npos) << s[2];
        EXPECT_NE(s[2].find("Frg " + std::to_string(f + 1)), std::string::npos) << s[2];
    }
}
