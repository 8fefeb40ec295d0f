// Whole, checked writes: new and existing files, modes and links kept, and every failure (a full
// device, a missing or removed directory, a read-only directory, a pipe without a reader) leaving
// the old files byte for byte and no temporary file behind.
#include "platform/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A directory of its own for each test, removed with everything in it when the test ends, even
// after a failed ASSERT.
struct scratch {
    fs::path dir;
    scratch() {
        std::string t = (fs::temp_directory_path() / "tessarin-write-XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in t itself, so it needs the writable
        // buffer.
        if (char* p = mkdtemp(t.data())) dir = p;
    }
    ~scratch() {
        std::error_code ec;
        // A test may end with the directory still read-only, and then its entries could not be
        // deleted. The error_code forms keep the destructor from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // The names in the directory, to see that no temporary file stays.
    std::string listing() const {
        // Directory order is unspecified, so the whole string can be compared only when one name
        // is expected; other tests just search it for ".new-".
        std::string s;
        for (const auto& e : fs::directory_iterator(dir))
            s += e.path().filename().string() + " ";
        return s;
    }
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(file_write, replace_and_append_keep_mode_and_links) {
    scratch d;
    std::string why;
    // The first append has to create the file, the second has to keep what the first wrote.
    ASSERT_EQ(file_append(d.path("new.RES"), "one\n", why), 0) << why;
    ASSERT_EQ(file_append(d.path("new.RES"), "two\n", why), 0) << why;
    EXPECT_EQ(slurp(d.path("new.RES")), "one\ntwo\n");

    // The old text is 7 bytes and the new one 4, so any tail left from the old content would show
    // up in the comparison.
    d.write("old.ACT", "1.0\n2.0");
    // Set explicitly because the mode at creation depends on the umask; 0640 must then survive the
    // replacement.
    ASSERT_EQ(::chmod(d.path("old.ACT").c_str(), 0640), 0);
    ASSERT_EQ(file_replace(d.path("old.ACT"), "3.0\n", why), 0) << why;
    EXPECT_EQ(slurp(d.path("old.ACT")), "3.0\n");
    struct stat st;
    ASSERT_EQ(::stat(d.path("old.ACT").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Writing through a link changes the file it names; the link stays a link.
    ASSERT_EQ(::symlink(d.path("old.ACT").c_str(), d.path("link.ACT").c_str()), 0);
    ASSERT_EQ(file_append(d.path("link.ACT"), "4.0\n", why), 0) << why;
    EXPECT_TRUE(fs::is_symlink(d.path("link.ACT")));
    EXPECT_EQ(slurp(d.path("old.ACT")), "3.0\n4.0\n");
    EXPECT_EQ(d.listing().find(".new-"), std::string::npos) << d.listing();
}

TEST(file_write, failures_leave_the_old_file_and_no_temporary) {
    scratch d;
    d.write("keep.RES", "old report\n");
    // A pipe that nobody reads: a plain blocking open for writing would wait forever and hang the
    // test, while a non-blocking one fails at once with ENXIO, the reason expected below.
    ASSERT_EQ(::mkfifo(d.path("pipe.RES").c_str(), 0600), 0);
    fs::create_directory(d.dir / "sub");
    // Each path is tried with both append and replace, and both must give the same system error
    // text. The reason is cleared in between so that the second check cannot pass on the first
    // call's text.
    struct fail_case {
        std::string path;
        std::string reason;
    };
    const fail_case cases[] = {
        {d.path("missing/x.RES"), "No such file or directory"},
        {d.path("keep.RES/x.RES"), "Not a directory"},
        {d.path("sub"), "Is a directory"},
        {d.path("pipe.RES"), "No such device or address"}, // no reader: refused, not waited for
    };
    for (const fail_case& c : cases) {
        std::string why;
        EXPECT_EQ(file_append(c.path, "new part\n", why), -1) << c.path;
        EXPECT_EQ(why, c.reason) << c.path;
        why.clear();
        EXPECT_EQ(file_replace(c.path, "new part\n", why), -1) << c.path;
        EXPECT_EQ(why, c.reason) << c.path;
    }
    // On Linux every write to this device fails with ENOSPC, which gives a full disk without
    // filling one. The check is skipped where the device does not exist. Had a temporary file been
    // renamed over it, the path would no longer be a character device.
    if (fs::exists("/dev/full")) {
        std::string why;
        EXPECT_EQ(file_append("/dev/full", "new part\n", why), -1);
        EXPECT_EQ(why, "No space left on device");
        EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a device is written in place";
    }
    // The directory removed after the name was chosen.
    fs::create_directory(d.dir / "gone");
    // The path is built while the directory exists and used after its removal; the append must
    // fail and not create the file.
    const std::string gone = d.path("gone/r.RES");
    fs::remove(d.dir / "gone");
    std::string why;
    EXPECT_EQ(file_append(gone, "x", why), -1);
    EXPECT_FALSE(fs::exists(gone));

    // This file also served as a directory part in the second case above, and must come through
    // unchanged.
    EXPECT_EQ(slurp(d.path("keep.RES")), "old report\n");
    EXPECT_EQ(d.listing().find(".new-"), std::string::npos) << d.listing();
}

TEST(file_write, read_only_directory_refuses_and_keeps_the_file) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only directories";
    scratch d;
    d.write("keep.RES", "old\n");
    // Without the write bit no entry can be created or renamed in the directory, though keep.RES
    // itself could still be opened for writing. The refusal expected below therefore shows that
    // the append does not fall back to writing in place.
    fs::permissions(d.dir, fs::perms::owner_read | fs::perms::owner_exec);
    std::string why;
    EXPECT_EQ(file_append(d.path("keep.RES"), "more\n", why), -1);
    EXPECT_EQ(why, "Permission denied");
    fs::permissions(d.dir, fs::perms::owner_all);
    EXPECT_EQ(slurp(d.path("keep.RES")), "old\n");
    // The exact listing, with the blank that listing() puts after each name, rules out leftovers
    // under any name.
    EXPECT_EQ(d.listing(), "keep.RES ");
}

TEST(file_write, several_files_are_replaced_together_or_not_at_all) {
    scratch d;
    d.write("S.SEQ", "old seq\n");
    d.write("S.ALI", "old ali\n");
    std::string why, failed;
    // The second target cannot be written: the first keeps its old content.
    EXPECT_EQ(files_replace({{d.path("S.SEQ"), "new seq\n"},
                             {d.path("nowhere/S.ALI"), "new ali\n"},
                             {d.path("S.ALI"), "new ali\n"}},
                            why, failed),
              -1);
    // The bad target stands between two good ones, so both the file before it and the file after
    // it must keep their old text. The path handed back is that of the target that failed, not the
    // first or last of the list.
    EXPECT_EQ(failed, d.path("nowhere/S.ALI"));
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_EQ(slurp(d.path("S.SEQ")), "old seq\n");
    EXPECT_EQ(slurp(d.path("S.ALI")), "old ali\n");
    EXPECT_EQ(d.listing().find(".new-"), std::string::npos) << d.listing();

    ASSERT_EQ(files_replace({{d.path("S.SEQ"), "new seq\n"}, {d.path("S.ALI"), "new ali\n"}}, why,
                            failed),
              0);
    EXPECT_EQ(slurp(d.path("S.SEQ")), "new seq\n");
    EXPECT_EQ(slurp(d.path("S.ALI")), "new ali\n");
}

TEST(file_write, failure_text_names_the_file_within_the_box) {
    EXPECT_EQ(write_failure_text("/d/r.RES", "No space left on device"),
              "ERROR \n\r Cannot write:\n\r /d/r.RES\n\r No space left on device");
    // The path is 1 + 60 + 11 = 72 characters long. Its front is replaced by "..." and its end,
    // with the file name, is kept; fewer than 48 of the 60 letters may remain.
    const std::string longname = "/" + std::string(60, 'a') + "/report.RES";
    const std::string t = write_failure_text(longname, "x");
    EXPECT_NE(t.find(" ...aaaa"), std::string::npos) << t;
    EXPECT_NE(t.find("/report.RES\n\r"), std::string::npos) << t;
    EXPECT_EQ(t.find(std::string(48, 'a')), std::string::npos) << "shortened to the box";
}
