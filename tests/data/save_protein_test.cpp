// "Save protein" onto existing sets: files without their last line end, blank lines at the end,
// sets whose files disagree, replacing instead of appending, write failures and a save killed
// midway, each leaving either the old set byte for byte or the complete new one.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/protein_set_files.h"
#include "data_test_util.h"
#include "platform/headless.h"
#include "support/copied_data_set.h"

namespace fs = std::filesystem;

namespace {

// Proteins 1 and 5 of the six-protein fixture set, loaded as the protein window has them.
struct loaded {
    markbl m;
    redtxt1 v1;
    seq_dat sd;
    std::vector<uchar> text_ali, text_nams;
    std::vector<double> vect;
    std::string src = fixture("set6/SIX.ALI");
    loaded() {
        m.marklin1[0] = 1;
        m.marklin1[4] = 2;
        uchar flag = 0;
        EXPECT_EQ(sizali(v1, m, src), 0);
        EXPECT_EQ(readali(v1, m, text_ali, src), 0);
        EXPECT_EQ(sizseq(m, sd, fixture("set6/SIX.SEQ")), 0);
        EXPECT_EQ(read_seqn(m, sd, text_nams, fixture("set6/SIX.SEQ")), 0);
        EXPECT_EQ(read_act_vect(m, vect, fixture("set6/SIX.ACT"), flag), 0);
    }
    int save(const std::string& name, bool replace = false, save_failure* why = nullptr) const {
        return save_ali_files(copied_data_set(m, v1, sd, src, text_ali, text_nams, vect), name,
                              replace, why);
    }
};

// What the save adds for proteins 1 and 5 (the records of save/EXPECT.*, written from the
// format rules by hand).
const std::string NEW_SEQ = "DE Alpha one  \n//\nDE Epsilon    \n//\n";
const std::string NEW_ALI = "ACDEFGHIKL\nACDEFGHIKM\n";
const std::string NEW_ACT = "1.500000\n0.500000\n";

struct set_files {
    std::string seq, ali, act;
    bool operator==(const set_files&) const = default;
};

set_files read_set(const scratch_dir& d, const std::string& stem) {
    return {read_all(d.path(stem + ".SEQ")), read_all(d.path(stem + ".ALI")),
            read_all(d.path(stem + ".ACT"))};
}

void write_set(const scratch_dir& d, const std::string& stem, const set_files& f) {
    d.write(stem + ".SEQ", f.seq);
    d.write(stem + ".ALI", f.ali);
    d.write(stem + ".ACT", f.act);
}

// Every name in the directory: a failed save leaves no temporary file.
std::vector<std::string> names_in(const scratch_dir& d) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(d.dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(save_protein, appends_onto_sets_with_defective_ends) {
    struct append_case {
        const char* what;
        set_files old;
        set_files want;
    };
    const append_case cases[] = {
        {"no last line ends",
         {"DE Old\n//", "Seq.file 10\nMNPQRSTVWY", "2.5"},
         {"DE Old\n//\n" + NEW_SEQ, "Seq.file 10\nMNPQRSTVWY\n" + NEW_ALI, "2.5\n" + NEW_ACT}},
        {"blank lines at the end",
         {"DE Old\n//\n\n", "Seq.file 10\nMNPQRSTVWY\n\n\n", "2.5\n\n \n"},
         {"DE Old\n//\n\n" + NEW_SEQ, "Seq.file 10\nMNPQRSTVWY\n" + NEW_ALI, "2.5\n" + NEW_ACT}},
        {"line ends with carriage returns",
         {"DE Old\r\n//\r\n", "Seq.file 10\r\nMNPQRSTVWY\r\n", "2.5\r\n"},
         {"DE Old\r\n//\r\n" + NEW_SEQ, "Seq.file 10\r\nMNPQRSTVWY\r\n" + NEW_ALI,
          "2.5\r\n" + NEW_ACT}},
        {"an empty set", {"", "", ""}, {NEW_SEQ, "Seq.file 10\n" + NEW_ALI, NEW_ACT}},
    };
    const loaded l;
    for (const append_case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir d;
        write_set(d, "OLD", c.old);
        ASSERT_EQ(l.save(d.path("OLD.ALI")), 0);
        EXPECT_EQ(read_set(d, "OLD"), c.want);

        // The set reads back with every activity on its own protein.
        markbl all;
        for (int j = 0; j < 3; ++j)
            all.marklin1[j] = 1;
        if (c.old.act.empty()) all.marklin1[2] = 0;
        redtxt1 w;
        std::vector<uchar> text;
        ASSERT_EQ(sizali(w, all, d.path("OLD.ALI")), 0);
        ASSERT_EQ(readali(w, all, text, d.path("OLD.ALI")), 0);
        std::vector<double> act;
        ASSERT_EQ(readact(w, all, act, d.path("OLD.ACT")), 0);
        const std::vector<double> want =
            c.old.act.empty() ? std::vector<double>{1.5, 0.5} : std::vector<double>{2.5, 1.5, 0.5};
        for (std::size_t j = 0; j < want.size(); ++j)
            EXPECT_DOUBLE_EQ(act[j], want[j]) << j;
    }
}

TEST(save_protein, refuses_a_set_whose_files_disagree) {
    struct refuse_case {
        const char* what;
        set_files old;
        int status;
    };
    const refuse_case cases[] = {
        {"alignment deleted", {"DE Old\n//\n", "", "2.5\n"}, DATA_SET_DISAGREES},
        {"an activity too many", {"DE Old\n//\n", "Seq.file 10\nMNPQRSTVWY\n", "2.5\n3\n"},
         DATA_SET_DISAGREES},
        {"a name too few", {"", "Seq.file 10\nMNPQRSTVWY\n", "2.5\n"}, DATA_SET_DISAGREES},
        {"an activity after a blank line",
         {"DE A\n//\nDE B\n//\n", "Seq.file 10\nMNPQRSTVWY\nMNPQRSTVWY\n", "2.5\n\n3\n"},
         DATA_SET_DISAGREES},
        {"another width", {"DE Old\n//\n", "Seq.file 12\nMNPQRSTVWYAA\n", "2.5\n"},
         DATA_ALI_MISMATCH},
    };
    const loaded l;
    for (const refuse_case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir d;
        write_set(d, "OLD", c.old);
        if (c.old.ali.empty()) fs::remove(d.path("OLD.ALI"));
        const auto before = names_in(d);
        EXPECT_EQ(l.save(d.path("OLD.ALI")), c.status);
        set_files now = read_set(d, "OLD");
        EXPECT_EQ(now, c.old);
        EXPECT_EQ(names_in(d), before);

        // Replacing the set is always possible and leaves only the new proteins.
        ASSERT_EQ(l.save(d.path("OLD.ALI"), true), 0);
        EXPECT_EQ(read_set(d, "OLD"), (set_files{NEW_SEQ, "Seq.file 10\n" + NEW_ALI, NEW_ACT}));
    }
}

TEST(save_protein, failed_write_keeps_the_old_set) {
    const loaded l;
    scratch_dir d;
    const set_files old{"DE Old\n//\n", "Seq.file 10\nMNPQRSTVWY\n", "2.5\n"};
    write_set(d, "OLD", old);

    // The chosen directory removed before the save: named in the failure.
    fs::create_directory(d.dir / "gone");
    fs::remove(d.dir / "gone");
    save_failure why;
    EXPECT_EQ(l.save(d.path("gone/NEW.ALI"), false, &why), DATA_CANNOT_OPEN);
    EXPECT_EQ(why.path, d.path("gone/NEW.SEQ"));
    EXPECT_EQ(why.reason, "No such file or directory");

    // A target file that is a directory: nothing of the set is written.
    fs::remove(d.path("OLD.ACT"));
    fs::create_directory(d.path("OLD.ACT"));
    why = {};
    EXPECT_EQ(l.save(d.path("OLD.ALI"), false, &why), DATA_CANNOT_OPEN);
    EXPECT_EQ(why.path, d.path("OLD.ACT"));
    EXPECT_EQ(read_all(d.path("OLD.SEQ")), old.seq);
    EXPECT_EQ(read_all(d.path("OLD.ALI")), old.ali);
    EXPECT_EQ(names_in(d), (std::vector<std::string>{"OLD.ACT", "OLD.ALI", "OLD.SEQ"}));

    if (::geteuid() != 0) { // the superuser writes into read-only directories
        fs::remove(d.path("OLD.ACT"));
        d.write("OLD.ACT", old.act);
        fs::permissions(d.dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(l.save(d.path("OLD.ALI"), false, &why), DATA_CANNOT_OPEN);
        EXPECT_EQ(why.reason, "Permission denied");
        fs::permissions(d.dir, fs::perms::owner_all);
        EXPECT_EQ(read_set(d, "OLD"), old);
    }
}

TEST(save_protein, killed_during_the_save_leaves_the_old_or_the_new_set) {
    const loaded l;
    scratch_dir d;
    // An old set large enough that its new versions take many writes.
    set_files old;
    old.ali = "Seq.file 10\n";
    for (int i = 0; i < 400; ++i) {
        old.seq += "DE Protein " + std::to_string(i) + "\n//\n";
        old.ali += "MNPQRSTVWY\n";
        old.act += std::to_string(i) + ".25\n";
    }
    const set_files after{old.seq + NEW_SEQ, old.ali + NEW_ALI, old.act + NEW_ACT};

    // Runs the save in a child; limit (bytes) makes the kernel kill it with SIGXFSZ as soon as
    // a file it writes grows past that size, term sends it SIGTERM after that many microseconds.
    auto run_child = [&](long limit, int term_after_us) {
        write_set(d, "OLD", old);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (limit > 0) {
                rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
                ::setrlimit(RLIMIT_FSIZE, &r);
            }
            _exit(l.save(d.path("OLD.ALI")) == 0 ? 0 : 1);
        }
        if (term_after_us >= 0) {
            ::usleep(static_cast<useconds_t>(term_after_us));
            ::kill(pid, SIGTERM);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    };

    // Killed while writing each of the new versions (they are the old content and more): the
    // old set stays byte for byte, and no temporary file is left... except the killed one's.
    for (long limit : {1L, 100L, static_cast<long>(old.seq.size()) + 5,
                       static_cast<long>(old.ali.size()) + 5, static_cast<long>(old.act.size()) + 5}) {
        SCOPED_TRACE(limit);
        const int status = run_child(limit, -1);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        EXPECT_EQ(read_set(d, "OLD"), old);
        // A killed process cannot remove its temporary file; it is hidden and leaves the set
        // intact. Clear them for the next round.
        for (const auto& name : names_in(d))
            if (name[0] == '.') fs::remove(d.dir / name);
    }

    // SIGTERM at any moment: the save finishes or has not begun, never half.
    for (int us : {0, 50, 200, 500, 1000, 2000, 5000, 20000}) {
        SCOPED_TRACE(us);
        run_child(0, us);
        const set_files now = read_set(d, "OLD");
        EXPECT_TRUE(now == old || now == after);
        for (const auto& name : names_in(d))
            EXPECT_NE(name[0], '.') << name << ": a temporary file left behind";
    }
}
