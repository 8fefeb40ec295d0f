// Every reader against files it cannot make sense of: every prefix of a valid file (a truncated
// copy), and random bytes and random mixtures of valid lines (a fixed seed, so a failure
// repeats). The readers must return one of their statuses, keep their results inside the sizes
// they report, and (under the sanitizers) touch no byte outside their buffers.
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "data/protein_set_files.h"
#include "data/matrix_files.h"
#include "data/property_files.h"
#include "data_test_util.h"

namespace {

bool one_of(int v, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (v == a) return true;
    return false;
}

// Runs every reader on the file at path and checks what each one promises.
void run_all_readers(const std::string& path) {
    markbl m;
    // Marks every third entry with a group from 1 to 8, never 0: entry 0 gets 1, entry 3 gets 4,
    // entry 6 gets 7, entry 9 gets 2. The readers that take marks thus meet both marked and
    // unmarked entries.
    for (int j = 0; j < MAX_PROTEINS; j += 3)
        m.marklin1[j] = 1 + j % 8;

    redtxt1 s;
    int r = sizali(s, m, path);
    ASSERT_TRUE(one_of(r, {0, -1, -79})) << r;
    // The sizing pass comes first because it fills the record that readali works from. The second
    // pass may still refuse the file, so its status is checked again.
    if (r == 0) {
        ASSERT_GE(s.colf, 2);
        std::vector<uchar> text;
        r = readali(s, m, text, path);
        ASSERT_TRUE(one_of(r, {0, -1, -79})) << r;
        if (r == 0 && s.nstrf > 0) {
            ASSERT_EQ(text.size(), static_cast<std::size_t>(s.size) + 10);
            // A row takes colf bytes with its line feed as the last one. With colf 30, row 0 ends
            // at index 29 and row 1 at index 59.
            for (int i = 0; i < s.nstrf; ++i)
                ASSERT_EQ(text[static_cast<std::size_t>(i + 1) * s.colf - 1], '\n');
        }
    }

    seq_dat sd;
    r = sizseq(m, sd, path);
    ASSERT_TRUE(one_of(r, {0, -1})) << r;
    if (r == 0) {
        ASSERT_LE(sd.colf, 149);
        std::vector<uchar> names;
        // Once sizseq has accepted a file, reading the names from the same file has to succeed.
        ASSERT_EQ(read_seqn(m, sd, names, path), 0);
        ASSERT_EQ(names.size(), static_cast<std::size_t>(sd.size) + 20);
    }
    redtxt1 list;
    std::vector<uchar> text;
    r = readseq(list, text, path);
    ASSERT_TRUE(one_of(r, {0, -1})) << r;
    if (r == 0) {
        ASSERT_EQ(text.size(), static_cast<std::size_t>(list.size) + 10);
    }

    // These sizes are set by hand, not taken from the file, so readact and readexp run even when
    // the sizing above refused it.
    redtxt1 a;
    a.nstrf = 50;
    a.colf = 30;
    std::vector<double> act;
    ASSERT_TRUE(one_of(readact(a, m, act, path), {0, -80}));
    uchar flag = 0;
    ASSERT_EQ(read_act_vect(m, act, path, flag), 0);
    std::vector<uchar> e, t;
    ASSERT_TRUE(one_of(readexp(a, e, t, path), {0, -1}));
    // Holds for either status of readexp; 40 is the colf of 30 plus 10.
    ASSERT_EQ(e.size(), 40u);

    r = readprt(list, path, text);
    ASSERT_TRUE(one_of(r, {0, -1})) << r;
    proper p;
    r = readprtnv(m, p, path);
    ASSERT_TRUE(one_of(r, {0, -1})) << r;
    if (r == 0) {
        // The cast comes before the product, so a large count cannot overflow int, and a negative
        // one becomes huge and fails the check.
        ASSERT_LE(static_cast<std::size_t>(p.nsprt) * 80, p.nprt.size());
        ASSERT_LE(static_cast<std::size_t>(p.nsprt) * 20, p.vprt.size());
    }

    int n = 0, mm = 0;
    // A malformed matrix is no error status: the sizes in n and mm tell the caller, such as 0 by 0
    // for an empty file.
    ASSERT_EQ(chk_mat(path, n, mm), 0);
    // Room for a 21 x 21 matrix (441 values) and one more; a file with more values must not be
    // stored past it.
    std::vector<double> y(442, 0.0);
    std::string h1, h2;
    ASSERT_EQ(read_mat_rel(y, path, h1, h2, n, mm), 0);
    ASSERT_LE(h1.size(), 79u);
    ASSERT_LE(h2.size(), 79u);
}

// Lines of several formats mixed with edge cases: an empty line, a lone carriage return, a
// negative number and 99999999999, which does not fit a 32-bit int.
const char* const valid_lines[] = {"Seq.file 10",
                                   "ACDEFGHIKL",
                                   "ACDEF-HIKL",
                                   "DE name of a protein",
                                   "//",
                                   "1.5",
                                   "",
                                   "0 1 2 3 4 5 6 7 8 9",
                                   "Scale name",
                                   "1 1 1 1 1 1 1 1 1 1 1 1",
                                   "   ",
                                   "\r",
                                   "D",
                                   " E",
                                   "1010101010",
                                   "Seq.file 99999999999",
                                   "Seq.file -3"};

} // namespace

TEST(readers, every_prefix_of_a_valid_file) {
    scratch_dir d;
    for (const char* name :
         {"set6/SIX.ALI", "set6/SIX.SEQ", "set6/SIX.ACT", "set6/SIX.EXP", "ppt/SIX.PPT"}) {
        std::string whole = read_all(fixture(name));
        ASSERT_FALSE(whole.empty()) << name;
        // Both ends count: length 0 is the empty file, the full length the whole one.
        for (std::size_t len = 0; len <= whole.size(); ++len) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(len));
            run_all_readers(d.write("CUT.DAT", whole.substr(0, len)));
            // A failed ASSERT only leaves run_all_readers, so the loop has to stop here by itself.
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(readers, random_bytes_and_shuffled_lines) {
    std::mt19937 rng(20240611);
    scratch_dir d;
    for (int round = 0; round < 300; ++round) {
        std::string file;
        // A hundred rounds each of random bytes, lines ended by a line feed, and lines ended by CR
        // LF or one random byte.
        int kind = round % 3;
        int len = static_cast<int>(rng() % 3000);
        if (kind == 0) {
            for (int i = 0; i < len; ++i)
                file.push_back(static_cast<char>(rng() & 0xff));
        } else {
            // Every pass adds at least a line end, so the loop finishes even when it draws the
            // empty line. The last line may carry the file past len.
            while (static_cast<int>(file.size()) < len) {
                file += valid_lines[rng() % std::size(valid_lines)];
                file +=
                    kind == 1 ? "\n" : (rng() % 2 ? "\r\n" : std::string(1, char(rng() & 0xff)));
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        run_all_readers(d.write("RND.DAT", file));
        if (testing::Test::HasFatalFailure()) return;
    }
}

// Opening a pipe for reading normally blocks until a writer opens it, and none does here, so a
// reader that simply opened the path would hang the test.
TEST(readers, refuse_directories_and_pipes_without_waiting) {
    scratch_dir d;
    std::string dir = d.path("DIR.ALI");
    std::string fifo = d.path("PIPE.ALI");
    std::filesystem::create_directory(dir);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir, fifo}) {
        SCOPED_TRACE(path);
        redtxt1 s;
        markbl m;
        m.marklin1[0] = 1;
        EXPECT_EQ(sizali(s, m, path), -1);
        seq_dat sd;
        EXPECT_EQ(sizseq(m, sd, path), -1);
        std::vector<double> v;
        uchar flag = 0;
        // Unlike on ordinary files, where malformed content still gives 0, this reader and chk_mat
        // must report -1 here.
        EXPECT_EQ(read_act_vect(m, v, path, flag), -1);
        proper p;
        EXPECT_EQ(readprtnv(m, p, path), -1);
        int n = 0, mm = 0;
        EXPECT_EQ(chk_mat(path, n, mm), -1);
    }
}
