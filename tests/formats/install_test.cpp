// The install target and the programs' --help and --version: `cmake --install` into a scratch
// prefix puts every program, its manual page, the help texts and the examples where they are
// looked for; each installed program answers --version, and every option that
// `tessarin-import --help` names is described in its manual page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "import_test_support.h"

namespace {

int run(const std::string &cmd, const std::string &out) {
    return std::system((cmd + " > " + out + " 2>&1").c_str());
}

TEST(Install, ProgramsManualPagesHelpTextsAndExamples) {
    scratch_dir d;
    const std::string prefix = d.path("usr");
    ASSERT_EQ(run("cmake --install " + std::string(TESSARIN_BINARY_DIR) + " --prefix " + prefix,
                  d.path("install.log")),
              0)
        << read_all(d.path("install.log"));
    for (const char *prog : {"tessarin", "tessarin-help", "tessarin-import", "tessarin-batch"}) {
        SCOPED_TRACE(prog);
        EXPECT_TRUE(file_exists(prefix + "/bin/" + prog));
        EXPECT_TRUE(file_exists(prefix + "/share/man/man1/" + std::string(prog) + ".1"));
        ASSERT_EQ(run(prefix + "/bin/" + prog + " --version", d.path("v.txt")), 0);
        EXPECT_EQ(read_all(d.path("v.txt")), std::string(prog) + " 1.0.0\n");
        ASSERT_EQ(run(prefix + "/bin/" + prog + " --help", d.path("h.txt")), 0);
        EXPECT_NE(read_all(d.path("h.txt")).find("--version"), std::string::npos);
    }
    // cmake --install leaves its list of installed files in the build tree.
    std::remove((std::string(TESSARIN_BINARY_DIR) + "/install_manifest.txt").c_str());
    EXPECT_TRUE(file_exists(prefix + "/share/tessarin/help/925.txt"));
    EXPECT_TRUE(file_exists(prefix + "/share/doc/tessarin/examples/HIVPR.ALI"));
    const std::string page = read_all(prefix + "/share/man/man1/tessarin-import.1");
    for (const char *word : {"alignment", "activity", "groups", "scales", "matrix", "structure",
                             "\\-\\-format", "\\-\\-column", "\\-\\-name\\-column", "\\-\\-log10",
                             "\\-\\-cutoffs", "\\-\\-rule", "\\-\\-gap", "\\-\\-force"})
        EXPECT_NE(page.find(word), std::string::npos) << word;
}

} // namespace
