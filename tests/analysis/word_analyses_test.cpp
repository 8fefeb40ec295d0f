// Tests of the cross-group variation and conservation analyses: participation codes, the pair
// count and the index of variation, search-mode offers to the store, the detail screen with its
// key-hint line and keys, and the F2 report compared line by line with text written from the
// report's format rules. Values are worked out by hand in the comments.
#include "analysis/word_analyses.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "factors/factor_codes.h"
#include "factors/word_functions.h"
#include "platform/headless.h"
#include "platform/os_services.h"
#include "support/screen_assert.h"
#include "ui/file_chooser.h"
#include "support/lent_data_set.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory removed afterwards; the current directory is put back.
struct scratch {
    fs::path dir;
    std::string old = fs::current_path().string();
    scratch() {
        std::string tmpl = (fs::temp_directory_path() / "tessarin-anf-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) dir = fs::canonical(p);
    }
    ~scratch() {
        std::error_code ec;
        fs::current_path(old, ec);
        fs::remove_all(dir, ec);
    }
    std::string path() const { return dir.string() + "/"; }
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The identity matrix file with two title lines.
void write_identity(const fs::path& p) {
    std::ofstream f(p);
    f << "Identity title\nSecond title line\n";
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c < 21; ++c)
            f << (c ? " " : "") << (r == c && r < 20 ? 1 : 0);
        f << "\n";
    }
}

std::vector<double> identity() {
    std::vector<double> m(442, 0.0);
    for (int i = 0; i < 20; ++i)
        m[21 * i + i] = 1.0;
    return m;
}


// A small data set: one alignment row per protein ("ncolf" bytes including the newline), names
// of 8 bytes, groups, and one merged window per active slot.
struct word_set {
    int nstr = 0, ncolf = 0;
    std::vector<uchar> ali, names, nam_fun = std::vector<uchar>(NAM_FUN_SIZE, 0);
    markbl m;
    calc clc;
    proper ppt; // the word values read no scale
    seq_dat sd;
    res_1 res;
    std::vector<double> mat_val;
    std::vector<uchar> flg;
    int markcl1[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1};
    int markcl2[MAX_FRAGMENTS] = {1, 1, 1, 1, 1, 1, 1, 1};
    int ind_fr[MAX_FRAGMENTS] = {0, 1, 2, 3, 4, 5, 6, 7};
    int n_actfr = 1;
    factor_code v_fact[1] = {0};
    std::string path_res, path_prog;

    word_set(const std::vector<std::string>& rows, const std::vector<int>& groups) {
        nstr = static_cast<int>(rows.size());
        ncolf = static_cast<int>(rows[0].size()) + 1;
        for (int p = 0; p < nstr; ++p) {
            ali.insert(ali.end(), rows[p].begin(), rows[p].end());
            ali.push_back('\n');
            std::string name = "prot" + std::to_string(p + 1);
            name.resize(8, '\0');
            names.insert(names.end(), name.begin(), name.end());
            m.marklin[p] = groups[p];
        }
        ali.push_back(0);
        sd.colf = 8;
        sd.size = static_cast<unsigned>(names.size());
        clc.min_fr = 2;
        clc.max_fr = 3;
        clc.flag_fragm = 0;
        calc_n_fact(&v_fact[0], 0, 11, 0);
        alloc_res1(res, clc);
        mat_val.assign(nstr, 0.0);
        flg.assign(nstr + 1, 0);
    }
    void window(int slot, int c1, int c2) {
        markcl1[slot] = c1;
        markcl2[slot] = c2;
    }
    // Word values of analysis n_stat (2 cross-group, 3 conservation) for the current windows.
    void values(int n_stat, const std::vector<double>& M) {
        if (n_stat == 2)
            calc_fun_nword({ali.data(), nullptr, nstr, ncolf, ppt, m, clc},
                           {markcl1, markcl2, n_actfr, ind_fr}, M.data(), mat_val.data(),
                           flg.data());
        else
            calc_fun_nword3({ali.data(), nullptr, nstr, ncolf, ppt, m, clc},
                            {markcl1, markcl2, n_actfr, ind_fr}, M.data(), mat_val.data(),
                            flg.data());
    }
    int analyse(int n_stat, int flag_calc) {
        auto f = n_stat == 2 ? an_word1 : an_word3;
        const window_variant h{mat_val.data(), flg.data(), markcl1, markcl2,
                               v_fact,         1,          ind_fr,  n_actfr};
        return on_lent_data_set([this](data_set& ds) { trade(ds); },
                                [&](data_set& ds) { return f(ds, h, flag_calc, path_prog); });
    }
    // Swaps these records with those of a data set, either way.
    void trade(data_set& ds) {
        std::swap(ds.v1.nstrf, nstr);
        std::swap(ds.v1.colf, ncolf);
        ds.text_ali.swap(ali);
        ds.text_nams.swap(names);
        ds.nam_fun.swap(nam_fun);
        ds.path_res.swap(path_res);
        std::swap(ds.m, m);
        std::swap(ds.clc, clc);
        std::swap(ds.res, res);
        std::swap(ds.sd, sd);
    }

};

std::string padded(std::string s) {
    s.resize(SCREEN_COLS, ' ');
    return s;
}
std::string blank_row() {
    return std::string(SCREEN_COLS, ' ');
}

void start(const std::string& script) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
    snortali_reset();
}

} // namespace

TEST(word_analyses, pairs_and_index_of_variation) {
    markbl m;
    const int g[] = {1, 1, 2, 2, 0, 3};
    for (int i = 0; i < 6; ++i)
        m.marklin[i] = g[i];
    m.curmlin = 2;
    const uchar all[6] = {0, 0, 0, 0, 0, 0};
    const uchar out3[6] = {0, 0, 0, 2, 0, 0};
    // Cross groups: 6 proteins in groups 1,1,2,2,3 (one without a group): each of the 5 grouped
    // ones pairs with the 3 or 4 of the other groups: 4 x 3 + 1 x 4 = 16 ordered pairs.
    EXPECT_EQ(an_word_pairs(2, all, 6, m), 16);
    // Protein 3 left out: groups 1,1,2,3 -> 2 x 2 + 1 x 3 + 1 x 3 = 10.
    EXPECT_EQ(an_word_pairs(2, out3, 6, m), 10);
    // Conservation in group 2: 2 x 1 ordered pairs; with one of them left out none.
    EXPECT_EQ(an_word_pairs(3, all, 6, m), 2);
    EXPECT_EQ(an_word_pairs(3, out3, 6, m), 0);

    EXPECT_DOUBLE_EQ(an_word_index(8, 8), 0.0); // every pair resembles fully
    EXPECT_DOUBLE_EQ(an_word_index(0, 8), 1.0); // none resembles
    EXPECT_DOUBLE_EQ(an_word_index(2, 8), 1.0 - std::log10(3.25));
    EXPECT_DOUBLE_EQ(an_word_index(5, 0), 0.0);
}

TEST(word_analyses, participation_codes_by_group_and_gap_mode) {
    markbl m;
    const int g[] = {0, 1, 2, 1, 2};
    for (int i = 0; i < 5; ++i)
        m.marklin[i] = g[i];
    m.curmlin = 1;
    calc clc;
    // Word flags in: 0, 0, 1 (a gap), 2 (not used), 0.
    struct tcase {
        int n_stat, gaps;
        std::vector<uchar> out;
    } cases[] = {
        {2, 1, {2, 0, 0, 2, 0}}, // no group -> 2; a gap ignored -> 0; 2 stays
        {2, 0, {2, 0, 2, 2, 0}}, // a gap excluded -> 2
        {3, 1, {2, 0, 2, 2, 2}}, // outside the current group -> 2
    };
    for (const auto& c : cases) {
        std::vector<uchar> f = {0, 0, 1, 2, 0};
        clc.flag_gaps = static_cast<uchar>(c.gaps);
        an_word_codes(c.n_stat, f.data(), 5, clc, m);
        EXPECT_EQ(f, c.out) << c.n_stat << " gaps " << c.gaps;
    }
}

TEST(word_analyses, search_mode_ranks_cross_groups_increasing_and_conservation_decreasing) {
    // Window placements of 1-3 with lengths 2 and 3: 1-2, 2-3, 1-3 (offer order).
    // Words 1-2: AA AA | AA CA -> cross S 4; 2-3: AA AC | AA AC -> 4; 1-3: AAA AAC | AAA CAC -> 2.
    // Conservation in group 1 (AA AA / AA AC / AAA AAC): S 2, 0, 0.
    const std::vector<std::pair<int, int>> windows = {{1, 2}, {2, 3}, {1, 3}};
    for (int n_stat : {2, 3}) {
        start("");
        word_set w({"AAA", "AAC", "AAA", "CAC"}, {1, 1, 2, 2});
        w.m.curmlin = 1;
        for (auto [a, b] : windows) {
            w.window(0, a, b);
            w.values(n_stat, identity());
            ASSERT_EQ(w.analyse(n_stat, 1), 0);
        }
        ASSERT_EQ(w.res.r_numst, 3);
        struct entry {
            double st;
            int c1, c2;
        };
        const std::vector<entry> want = n_stat == 2
                                            ? std::vector<entry>{{2, 1, 3}, {4, 1, 2}, {4, 2, 3}}
                                            : std::vector<entry>{{2, 1, 2}, {0, 2, 3}, {0, 1, 3}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(w.res.st[k], want[k].st) << n_stat << " entry " << k;
            EXPECT_EQ(w.res.sign[k], 0.0);
            EXPECT_EQ(w.res.r_numfr[k], 1);
            EXPECT_EQ(w.res.r_fr1[k * 8], want[k].c1);
            EXPECT_EQ(w.res.r_fr2[k * 8], want[k].c2);
            EXPECT_EQ(w.res.r_numfact[k], 1);
            EXPECT_EQ(w.res.r_fact[k * 8], w.v_fact[0]);
        }
        EXPECT_EQ(row_text(1).find_first_not_of(' '), std::string::npos) << "search mode drew";
    }
}

TEST(word_analyses, detail_screen_lines_key_hints_and_keys) {
    scratch d;
    word_set w({"AAA", "AAC", "AAA", "CAC"}, {1, 1, 2, 2});
    w.path_prog = d.path() + "ID.MAT";
    write_identity(w.path_prog);
    w.window(0, 1, 3);
    w.values(2, identity());
    const std::string dump = d.path() + "screen.txt";
    start("dump:" + dump + " F9 a F1 Enter");
    EXPECT_EQ(w.analyse(2, 0), 0); // keys other than F1, F2, Enter and Esc are ignored
    EXPECT_EQ(row_text(1), blank_row());
    EXPECT_EQ(row_text(2), padded(" Merge fragments:"));
    EXPECT_EQ(row_text(3), padded(" 1) 1 - 3"));
    EXPECT_EQ(row_text(4), blank_row());
    EXPECT_EQ(row_text(5), padded(" Number of proteins pairs with resemblance amino acids:    2"));
    EXPECT_EQ(row_text(6), padded(" Compleate number protein pairs:     8"));
    // V = 1 - log10(1 + 9 x 2 / 8) = 0.488117 (to six places).
    EXPECT_EQ(row_text(7), padded(" Cross groups index of variation 0.488117:"));
    EXPECT_EQ(row_text(8), blank_row());
    EXPECT_EQ(attr_at(2, 2), 0x0F); // white on black
    // Key hints: keys 132 on 15, texts 128 on 15, the rest of the row 143 on 15.
    EXPECT_EQ(row_text(25), std::string(" F1-Help  F2-Write  <\xC4\xD9-Continue  Esc-Quit") +
                                std::string(38, ' '));
    EXPECT_TRUE(attrs_are(2, 25, 2, 0x74));
    EXPECT_TRUE(attrs_are(4, 25, 5, 0x70));
    EXPECT_TRUE(attrs_are(21, 25, 3, 0x74));
    EXPECT_TRUE(attrs_are(35, 25, 3, 0x74));
    EXPECT_TRUE(attrs_are(38, 25, 43, 0x70));
    EXPECT_EQ(attr_at(1, 25), 0x7F);
    EXPECT_EQ(attr_at(33, 25), 0x7F);
    ASSERT_EQ(headless_commands().size(), 1u);
    EXPECT_NE(headless_commands()[0].find("tessarin-help 955"), std::string::npos);
    EXPECT_NE(slurp(dump).find("Merge fragments:"), std::string::npos);

    start("Esc");
    EXPECT_EQ(w.analyse(2, 0), -1000);
}

TEST(word_analyses, conservation_with_one_member_shows_no_pair_count) {
    word_set w({"AAA", "AAC", "AAA"}, {1, 2, 2});
    w.m.curmlin = 1;
    w.window(0, 1, 3);
    w.values(3, identity());
    start("F1 Enter");
    EXPECT_EQ(w.analyse(3, 0), 0);
    EXPECT_EQ(row_text(5), padded(" Number of proteins pairs with resemblance amino acids:    0"));
    EXPECT_EQ(find_row("Compleate"), 0);
    EXPECT_EQ(find_row("index of variation"), 0);
    ASSERT_EQ(headless_commands().size(), 1u);
    EXPECT_NE(headless_commands()[0].find("tessarin-help 960"), std::string::npos);
}

TEST(word_analyses, report_file_from_the_format_rules) {
    scratch d;
    word_set w({"AAA", "AAC", "AAA", "CAC"}, {1, 1, 2, 2});
    w.path_prog = d.path() + "ID.MAT";
    w.path_res = d.path();
    write_identity(w.path_prog);
    w.window(0, 1, 3);
    w.values(2, identity());
    // F2, a name typed in the chooser's command line, the "O'K Boss" box, F2 again to the same
    // name (appended), then Enter on the detail screen.
    start("F2 \"rep\" Enter Enter F2 \"rep\" Enter Enter Enter");
    ASSERT_EQ(w.analyse(2, 0), 0);
    EXPECT_EQ(w.path_res, d.path() + "rep.RES");
    const std::string one = "\n\n"
                            " Cross groups index of variation. \n"
                            "Matrix property:\n"
                            "Identity title\n"
                            "Second title line\n"
                            "\n Fragments:  1-3,"
                            "\n Min-max frame: 2-3\n"
                            "   N Group    Name sequence\n"
                            "   1.    1  prot1   \n"
                            "   2.    1  prot2   \n"
                            "   3.    2  prot3   \n"
                            "   4.    2  prot4   \n"
                            "\n   N Group Freq  Aligment sequence:\n"
                            "\n"
                            "   1.    1    1.0AAA\n"
                            "   2.    1    0.0AAC\n"
                            "   3.    2    1.0AAA\n"
                            "   4.    2    0.0CAC\n"
                            "\n Compleate number protein pairs:     8"
                            "\n Cross groups index of variation 0.488117:";
    EXPECT_EQ(slurp(d.dir / "rep.RES"), one + one);
}

TEST(word_analyses, report_blocks_of_sixty_and_gap_excluded_proteins_left_out) {
    scratch d;
    // Two windows of 60 columns: 120 in all, three blocks, the last one empty. Protein 2 has a
    // gap in its word and, with gaps excluded, is in neither table.
    std::string r1(120, 'A'), r2 = r1, r3 = r1;
    r2[70] = '-';
    r3[119] = 'C';
    word_set w({r1, r2, r3}, {1, 1, 2});
    w.clc.flag_gaps = 0;
    w.path_prog = d.path() + "ID.MAT";
    w.path_res = d.path();
    write_identity(w.path_prog);
    w.n_actfr = 2;
    w.window(0, 1, 60);
    w.window(1, 61, 120);
    w.values(2, identity());
    start("F2 \"blk\" Enter Enter Enter");
    ASSERT_EQ(w.analyse(2, 0), 0);
    const std::string text = slurp(d.dir / "blk.RES");
    // Protein 1 pairs with protein 3 (the words differ at the last column): S = 0, N = 2.
    const std::string a60(60, 'A'), b60 = std::string(59, 'A') + "C";
    const std::string want = "\n Fragments:  1-60, 61-120,"
                             "\n Min-max frame: 2-3\n"
                             "   N Group    Name sequence\n"
                             "   1.    1  prot1   \n"
                             "   2.    2  prot3   \n"
                             "\n   N Group Freq  Aligment sequence:\n"
                             "\n"
                             "   1.    1    0.0" +
                             a60 +
                             "\n"
                             "   2.    2    0.0" +
                             a60 +
                             "\n"
                             "\n"
                             "   1.    1    0.0" +
                             a60 +
                             "\n"
                             "   2.    2    0.0" +
                             b60 +
                             "\n"
                             "\n"
                             "   1.    1    0.0\n"
                             "   2.    2    0.0\n"
                             "\n Compleate number protein pairs:     2"
                             "\n Cross groups index of variation 1.000000:";
    const std::size_t at = text.find("\n Fragments:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at), want);
}

TEST(word_analyses, report_failures_keep_the_detail_screen) {
    scratch d;
    word_set w({"AAA", "AAC"}, {1, 2});
    w.window(0, 1, 3);
    w.values(2, identity());
    w.path_res = d.path();
    w.path_prog = d.path() + "MISSING.MAT"; // the titles cannot be read
    const std::string dump = d.path() + "box.txt";
    start("F2 \"r1\" Enter dump:" + dump + " Enter F2 Esc Enter");
    ASSERT_EQ(w.analyse(2, 0), 0);
    EXPECT_NE(slurp(dump).find("File for matrix relative was not found"), std::string::npos);
    // What was written before the titles stays.
    EXPECT_EQ(slurp(d.dir / "r1.RES"),
              "\n\n Cross groups index of variation. \nMatrix property:\n");
    // Leaving the chooser without a choice goes back to the keys; the screen is the detail one.
    EXPECT_EQ(row_text(2), padded(" Merge fragments:"));

    // A directory of path_res that cannot be made current ends the analysis with -1.
    w.path_res = d.path() + "no/such/dir/";
    start("F2");
    EXPECT_EQ(w.analyse(2, 0), -1);
}
