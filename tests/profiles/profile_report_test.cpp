// Tests of the profile report: the physico-chemical and alphabetical layouts compared line by
// line with expected files written from the layout rules (tests/data/profiles), the block
// boundaries of the residue blocks and the value table, name records written whole, the missing
// fragment, and "Save profile" through the file chooser (append, cancel, nothing to save).
#include "profiles/profile_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "factors/factor_codes.h"
#include "platform/headless.h"
#include "profiles/profile_computation.h"
#include "support/lent_data_set.h"
#include "ui/file_chooser.h"

namespace fs = std::filesystem;

namespace {

const int COLOR_SN[4] = {0, 7, 15, 0};

factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(s);
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

void expect_same_lines(const std::string& got, const std::string& want) {
    const auto g = lines_of(got), w = lines_of(want);
    for (std::size_t i = 0; i < std::max(g.size(), w.size()); ++i)
        EXPECT_EQ(i < g.size() ? g[i] : "<missing>", i < w.size() ? w[i] : "<extra>")
            << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
}

struct scratch {
    fs::path dir;
    std::string old = fs::current_path().string();
    scratch() {
        std::string tmpl = (fs::temp_directory_path() / "tessarin-prof-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) dir = fs::canonical(p);
    }
    ~scratch() {
        std::error_code ec;
        fs::current_path(old, ec);
        fs::remove_all(dir, ec);
    }
};

// Four proteins of 12 residues in groups 1, 2, 1 and none; names of 8 bytes; the profile value
// of column c is c / 4.
struct profile_report_set : ::testing::Test {
    scratch d;
    markbl m;
    proper ppt;
    calc clc;
    redtxt1 v1;
    seq_dat sd;
    std::vector<uchar> ali, names;
    std::vector<uchar> nam_fun = std::vector<uchar>(NAM_FUN_SIZE, 0);
    int fun_no_p[8] = {};
    std::vector<factor_code> fun_vect = {code(0, 0, 0)};
    std::vector<double> vect_prof;
    std::string head1 = "Identity title", head2 = "Second title";

    void SetUp() override {
        headless_set_throw_on_out_of_keys(true);
        headless_start("");
        snortali_reset();
        def_nam_fun(nam_fun.data(), fun_no_p);
        const std::vector<std::string> rows = {"ACDEFGHIKLMN", "ACDKFGHWKLMA", "GCDEYGHIKAMN",
                                               "ACLEFGMIKLMN"};
        set_rows(rows, {"alpha   ", "beta    ", "gamma   ", "delta   "}, {1, 2, 1, 0});
        ppt.nsprt = 1;
        ppt.nprt.assign(SCALE_NAME_SIZE, 0);
        std::memcpy(ppt.nprt.data(), "Index scale\n", 12);
        ppt.vprt.assign(20, 1.0);
        clc.min_fr = 2;
        clc.max_fr = 4;
        clc.radius = 6.5;
        clc.atom = 1;
        clc.flag_sm = 1;
        mark(0, 3, 8);
    }
    void set_rows(const std::vector<std::string>& rows, const std::vector<std::string>& nm,
                  const std::vector<int>& groups) {
        ali.clear();
        names.clear();
        for (std::size_t k = 0; k < rows.size(); ++k) {
            ali.insert(ali.end(), rows[k].begin(), rows[k].end());
            ali.push_back('\n');
            names.insert(names.end(), nm[k].begin(), nm[k].end());
            m.marklin[k] = groups[k];
        }
        v1.nstrf = static_cast<int>(rows.size());
        v1.colf = static_cast<int>(rows[0].size()) + 1;
        sd.colf = static_cast<int>(nm[0].size());
        sd.size = static_cast<unsigned>(names.size());
        vect_prof.clear();
        for (int c = 1; c <= v1.colf; ++c)
            vect_prof.push_back(c / 4.0);
    }
    void mark(int slot, int c1, int c2) {
        m.markcol1[slot] = c1;
        m.markcol2[slot] = c2;
        m.cmcolm[slot] = 1;
        m.nmcol = std::max(m.nmcol, slot + 1);
    }
    // Swaps the fixture's records with those of ds (the factor list of one): called before and
    // after a call, it lends them to the data set for that call.
    void lend(data_set& ds) {
        std::swap(ds.m, m);
        std::swap(ds.ppt, ppt);
        std::swap(ds.clc, clc);
        std::swap(ds.v1, v1);
        std::swap(ds.sd, sd);
        std::swap(ds.text_ali, ali);
        std::swap(ds.nam_fun, nam_fun);
        std::swap(ds.text_nams, names);
        std::swap(ds.fun_vect, fun_vect);
        std::swap(ds.fun_no_p, fun_no_p);
        std::memcpy(ds.color_sn, COLOR_SN, sizeof COLOR_SN);
        ds.num_fun_vect = 1;
        ds.flag_fun_vect = 1;
    }
    // The report of n_stat as text and the writer's result.
    std::string report(int n_stat, int* result = nullptr) {
        const fs::path p = d.dir / "out.txt";
        std::FILE* f = std::fopen(p.c_str(), "w");
        const int r = on_lent_data_set([&](data_set& ds) { lend(ds); }, [&](data_set& ds) {
            return prof_report_write(f, ds, vect_prof.data(), head1, head2, n_stat);
        });
        std::fclose(f);
        if (result) *result = r;
        const std::string s = slurp(p);
        fs::remove(p);
        return s;
    }
    int save(uchar flag_v_prof, int n_stat, std::string& path_res, std::string& name_res) {
        std::vector<std::uint8_t> bufscr(4010);
        auto trade = [&](data_set& ds) {
            lend(ds);
            std::swap(ds.path_res, path_res);
        };
        return on_lent_data_set(trade, [&](data_set& ds) {
            return sav_prof(ds, bufscr.data(), vect_prof.data(), head1, head2, n_stat, flag_v_prof,
                            name_res);
        });
    }
};

const std::string EXPECTED = std::string(TESSARIN_TEST_DATA) + "/profiles/";

TEST_F(profile_report_set, physico_chemical_layout) {
    expect_same_lines(report(PROF_AVERAGE), slurp(EXPECTED + "average_report.txt"));
    // The other codes differ only in the title; a factor without property has no property line.
    const std::string min = report(PROF_MIN);
    EXPECT_EQ(lines_of(min)[2], " Min profile for fragment: 3-8");
    EXPECT_EQ(lines_of(report(PROF_MAX))[2], " Max profile for fragment: 3-8");
    EXPECT_EQ(lines_of(report(PROF_DISPERSION))[2], " Dispersions profile for fragment: 3-8");
    fun_vect = {code(0, 10, PR_NONE)};
    const auto no_prop = lines_of(report(PROF_AVERAGE));
    EXPECT_EQ(no_prop[4].rfind(" Function: ", 0), 0u);
    EXPECT_EQ(no_prop[5], " Name sequence:");
}

TEST_F(profile_report_set, alphabetical_layouts) {
    // Current group 1: the names list numbers its two members, the residue blocks every grouped
    // protein.
    m.curmlin = 1;
    expect_same_lines(report(PROF_CURRENT_1D), slurp(EXPECTED + "current_group_report.txt"));
    // Two slots: whole rows and every column's value; the 3D and smoothing lines.
    mark(0, 3, 5);
    mark(1, 9, 10);
    expect_same_lines(report(PROF_CROSS_3D), slurp(EXPECTED + "site_cross_group_report.txt"));
}

TEST_F(profile_report_set, alphabetical_titles_and_headers) {
    m.curmlin = 1;
    struct tcase {
        int n_stat;
        std::vector<std::string> head; // lines 3.. up to the matrix line
        std::string names_header;
        int listed;
    };
    const std::string r = " Cutoff radius 6.500000 ", f = " Filter for atoms 1 ",
                      s = " Smoothing 1 ", sim = "Matrix of aa similarity:", d3 = " 3D-Structure. ",
                      h5 = "   N Group     Name sequence";
    const tcase cases[] = {
        {PROF_CROSS_1D,
         {" Cross groups variation. ", "Matrix property:"},
         "   N Group    Name sequence",
         3},
        {PROF_SADC_1D,
         {" Current group: Structure-activity determination (SAD profile). ", s, sim},
         h5,
         2},
        {PROF_RESID_3D,
         {" Resid. Disper.  (Max R-square). ", d3, " Intra group: Residual. Dispersion. ", r, f, s,
          sim},
         h5,
         2},
        {PROF_SADC_3D,
         {d3, " Intra group: Structure-activity determination (SAD profile). ", r, f, s, sim},
         h5,
         2},
        {PROF_CURRENT_3D, {d3, " Variation in current group. ", r, f, s, sim}, h5, 2},
        {PROF_NORM_CROSS_3D, {d3, " Normal. cross groups variation. ", r, f, s, sim}, h5, 3},
        {PROF_COORD_3D,
         {d3, " Finding coordinated changes for spatial site. ", r, f, s, sim},
         h5,
         3},
        {PROF_COORD_COUNT_3D,
         {d3, " Number coordinated changes for spatial site. ", r, f, s, sim},
         h5,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n_stat);
        const auto l = lines_of(report(c.n_stat));
        ASSERT_GT(l.size(), c.head.size() + 8);
        EXPECT_EQ(l[0], "");
        EXPECT_EQ(l[1], "");
        for (std::size_t i = 0; i < c.head.size(); ++i)
            EXPECT_EQ(l[2 + i], c.head[i]);
        const std::size_t nh = 2 + c.head.size() + 5; // head1, head2, "", fragments, frame
        EXPECT_EQ(l[nh], c.names_header);
        EXPECT_EQ(l[nh + c.listed + 1], "");
        EXPECT_EQ(l[nh + c.listed + 2], "   N Group      Aligned sequences:");
    }
    EXPECT_EQ(report(0), "");
    EXPECT_EQ(report(30), "");
}

TEST_F(profile_report_set, block_boundaries) {
    // A stretch of exactly 60 columns: a second residue block with numbered rows and no
    // residues. Exactly 10 values: a second value block whose two lines are empty.
    std::string r60;
    for (int i = 0; i < 60; ++i)
        r60 += AMINO_ALPHABET[i % 20];
    set_rows({r60, r60, r60}, {"a1", "b2", "c3"}, {1, 0, 2});
    mark(0, 1, 60);
    const auto l = lines_of(report(PROF_AVERAGE));
    std::size_t at = 0;
    while (at < l.size() && l[at] != " Aligned sequences:")
        ++at;
    ASSERT_LT(at + 8, l.size());
    EXPECT_EQ(l[at + 1], "");
    EXPECT_EQ(l[at + 2], "   1. " + r60);
    EXPECT_EQ(l[at + 3], "   2. " + r60);
    EXPECT_EQ(l[at + 4], "");
    EXPECT_EQ(l[at + 5], "   1. ");
    EXPECT_EQ(l[at + 6], "   2. ");
    EXPECT_EQ(l[at + 7], "");
    EXPECT_EQ(l[at + 8], " Value profile:");

    mark(0, 1, 10);
    const auto t = lines_of(report(PROF_AVERAGE));
    ASSERT_GE(t.size(), 6u);
    // ..., the 10 numbers, the 10 values, "", then the empty second block: "", "", "".
    EXPECT_EQ(t[t.size() - 4], "");
    EXPECT_EQ(t[t.size() - 3], "");
    EXPECT_EQ(t[t.size() - 2], "");
    EXPECT_EQ(t[t.size() - 1], "");
    EXPECT_EQ(t[t.size() - 5].substr(0, 14), " 0.250  0.500 ");
}

TEST_F(profile_report_set, name_records_are_written_whole) {
    set_rows({"ACD", "ACD"}, {std::string("ab\0\0\0x", 6), std::string("cd\0\0\0\0", 6)}, {1, 1});
    mark(0, 1, 3);
    const std::string s = report(PROF_AVERAGE);
    EXPECT_NE(s.find(std::string("   1. ab\0\0\0x\n   2. cd\0\0\0\0\n", 26)), std::string::npos);
}

TEST_F(profile_report_set, missing_fragment_stops_the_report) {
    // One slot, not active: the report ends after the aligned-sequences header.
    m.cmcolm[0] = 0;
    int r = 0;
    const auto l = lines_of(report(PROF_CROSS_1D, &r));
    EXPECT_EQ(r, 1);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), "   N Group      Aligned sequences:");
    EXPECT_EQ(l[7], " Fragments: ");
}

TEST_F(profile_report_set, save_appends_each_report) {
    { std::ofstream(d.dir / "OUT.RES") << "kept\n"; }
    std::string path_res = d.dir.string() + "/", name_res;
    // Chooser: the last entry is OUT.RES. Saving twice gives two whole reports after what the
    // file held.
    headless_start("End Enter End Enter");
    snortali_reset();
    EXPECT_EQ(save(1, PROF_AVERAGE, path_res, name_res), 0);
    EXPECT_EQ(name_res, "OUT.RES");
    EXPECT_EQ(path_res, d.dir.string() + "/");
    EXPECT_EQ(save(1, PROF_AVERAGE, path_res, name_res), 0);
    const std::string one = report(PROF_AVERAGE);
    EXPECT_EQ(slurp(d.dir / "OUT.RES"), "kept\n" + one + one);
}

TEST_F(profile_report_set, nothing_saved) {
    { std::ofstream(d.dir / "OUT.RES") << "kept\n"; }
    std::string path_res = d.dir.string() + "/", name_res = "old";
    // No profile, or no code: no dialogue at all (the script has no keys).
    EXPECT_EQ(save(0, PROF_AVERAGE, path_res, name_res), 0);
    EXPECT_EQ(save(1, 0, path_res, name_res), 0);
    // The chooser left with Esc: nothing written, path_res the directory it ended in.
    fs::create_directory(d.dir / "sub");
    headless_start("Esc");
    snortali_reset();
    path_res = (d.dir / "sub").string() + "/";
    EXPECT_EQ(save(1, PROF_AVERAGE, path_res, name_res), 0);
    EXPECT_EQ(path_res, (d.dir / "sub").string() + "/");
    EXPECT_EQ(slurp(d.dir / "OUT.RES"), "kept\n");
    // A result directory that cannot be made current.
    path_res = (d.dir / "no-such-dir").string() + "/";
    EXPECT_EQ(save(1, PROF_AVERAGE, path_res, name_res), -1);
}

} // namespace

TEST_F(profile_report_set, failed_save_names_the_file_and_its_reason) {
    // OUT.RES leads to a full device: the box names the file and the reason.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", d.dir / "OUT.RES");
    std::string path_res = d.dir.string() + "/", name_res;
    const fs::path box = d.dir / "box.txt";
    headless_start("End Enter dump:" + box.string() + " Enter");
    snortali_reset();
    EXPECT_EQ(save(1, PROF_AVERAGE, path_res, name_res), 0);
    const std::string shown = slurp(box);
    EXPECT_NE(shown.find("Cannot write:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("OUT.RES"), std::string::npos) << shown;
    EXPECT_NE(shown.find("No space left on device"), std::string::npos) << shown;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    fs::remove(box);
}
