// OS services: the drive + directory form of the current directory, making a path's directory
// current, native paths, the program's own directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/headless.h"
#include "platform/os_services.h"

namespace fs = std::filesystem;

namespace {

// Exercises the calls that read and change the process's current directory, then path conversion,
// the running binary's directory, and the front end's clock and commands. The OsTest cases use
// real directories: the fixture builds a small tree under the temp directory and makes its root
// current, and results are compared in the slashed form that cwd_slash() returns. The current
// directory belongs to the whole process, so the fixture restores it after each case.
std::string cwd_slash() {
    std::string d = fs::current_path().string();
    return d.back() == '/' ? d : d + "/";
}

class OsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        start_ = fs::current_path();
        // Canonical because current_path() reports a path with symbolic links resolved; a linked
        // temp directory would otherwise break the string comparisons with root_. The process id
        // keeps parallel runs apart.
        root_ = fs::canonical(fs::temp_directory_path()) /
                ("tessarin_os_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "sub dir" / "deep");
        fs::current_path(root_);
    }
    void TearDown() override {
        // Must come before the removal: in a deleted directory the next SetUp's current_path()
        // would fail.
        fs::current_path(start_);
        fs::remove_all(root_);
    }
    fs::path start_, root_;
};

TEST_F(OsTest, getdrivdir_gives_an_empty_drive_and_a_slashed_absolute_directory) {
    // A non-empty start value shows that the call clears the drive.
    std::string drive = "x", dir;
    ASSERT_EQ(getdrivdir(drive, dir), 0);
    EXPECT_EQ(drive, "");
    EXPECT_EQ(dir, root_.string() + "/");
    fs::current_path("/");
    ASSERT_EQ(getdrivdir(drive, dir), 0);
    EXPECT_EQ(dir, "/") << "the root is not given a second slash";
}

TEST_F(OsTest, setdrivdir_makes_the_directory_of_a_path_current) {
    const std::string r = root_.string();
    struct Case {
        std::string path;
        std::string where; // the current directory afterwards, relative to root_
    };
    // Text after the last separator counts as a file name and is dropped, but a final "." or ".."
    // is followed: "sub dir/.." ends in root_, not in "sub dir/".
    const Case cases[] = {
        {r + "/sub dir/", "sub dir/"},
        {r + "/sub dir/deep/DEMO.ALI", "sub dir/deep/"},
        {r + "/sub dir/*.ALI", "sub dir/"},
        {"sub dir/", "sub dir/"},
        {"sub dir\\deep\\x.res", "sub dir/deep/"},
        {"C:" + r + "\\sub dir\\", "sub dir/"},
        {"c:sub dir/deep/", "sub dir/deep/"},
        {"DEMO.ALI", ""},  // no directory: the current one stays
        {"d:", ""},
        {"sub dir/..", ""},
        {"sub dir/deep/../.", "sub dir/"},
    };
    for (const Case& c : cases) {
        // Relative paths would otherwise start from where the previous case ended.
        fs::current_path(root_);
        EXPECT_EQ(setdrivdir(c.path), 0) << c.path;
        EXPECT_EQ(cwd_slash(), r + "/" + c.where) << c.path;
    }
}

TEST_F(OsTest, setdrivdir_failure_changes_nothing) {
    // From here "deep" exists but "deep/x" does not, so a change made one component at a time
    // would be caught stopping in "deep".
    fs::current_path(root_ / "sub dir");
    for (const std::string p : {"missing/", "/no/such/dir/x.ali", "deep/x/y.ali"}) {
        EXPECT_EQ(setdrivdir(p), -1) << p;
        EXPECT_EQ(cwd_slash(), root_.string() + "/sub dir/") << p;
    }
}

TEST(os_services, native_paths_drop_the_drive_and_turn_backslashes) {
    EXPECT_EQ(plat_native_path("C:\\DATA\\DEMO.ALI"), "/DATA/DEMO.ALI");
    EXPECT_EQ(plat_native_path("a:demo.ali"), "demo.ali");
    EXPECT_EQ(plat_native_path("sub/x.res"), "sub/x.res");
    EXPECT_EQ(plat_native_path("1:x"), "1:x") << "only a letter is a drive";
    EXPECT_EQ(plat_native_path(""), "");
}

TEST(os_services, program_dir_is_the_directory_of_the_running_binary) {
    std::string d = plat_program_dir();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back(), '/');
    EXPECT_EQ(d.front(), '/');
    EXPECT_TRUE(fs::exists(d + "test_platform"));
}

TEST(os_services, time_delay_and_commands_go_through_the_front_end) {
    headless_set_throw_on_out_of_keys(true);
    headless_start("");
    std::int64_t t = plat_time_ms();
    plat_delay(180000);
    plat_delay(-5); // a negative delay is no delay
    // Exact equality holds because headless time moves by the requested delay alone: 180000 for
    // the first call, 0 for the second.
    EXPECT_EQ(plat_time_ms(), t + 180000);
    plat_bell();
    EXPECT_EQ(plat_run_program({}), -1);
    EXPECT_EQ(plat_run_command("exit 0"), 0);
    // $$ is the shell's own process id, so the shell dies of signal 9 and the result is 137.
    EXPECT_EQ(plat_run_command("kill -9 $$"), 128 + 9);
    // Both plat_run_command calls are recorded; the empty plat_run_program call is not.
    ASSERT_EQ(headless_commands().size(), 2u);
}

} // namespace
