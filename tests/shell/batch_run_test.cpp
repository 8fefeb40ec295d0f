// The batch command: settings files it refuses (with file and line), and a run on the example
// proteins whose report is the list "Save last result" writes for the same search done with
// the plain enumeration, and whose JSON holds the same hypotheses.
#include "shell/batch_run.h"

#include "analysis/result_list.h"
#include "analysis/search_engine.h"
#include "data/protein_set_files.h"
#include "data/property_files.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "formats/result_csv.h"
#include "platform/headless.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct scratch {
    fs::path dir;
    scratch() {
        dir = fs::path(testing::TempDir()) / ("batch_run_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~scratch() { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::string read(const std::string& name) const {
        std::ifstream f(dir / name);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

const std::string kExamples = std::string(TESSARIN_SOURCE_DIR) + "/examples/";

std::string example_settings() {
    return "# 48 example proteins, two fragments\n"
           "data = " +
           kExamples +
           "HIVPR\n"
           "scales = " +
           kExamples +
           "SCALES.PPT 1-2\n"
           "proteins = 1-48\n"
           "group = 1-48 1\n"
           "group = 5-6 0\n"
           "fragment = 30-37\n"
           "fragment = 80-90\n"
           "factors = 1,2 0,9 1-2\n"
           "factors = 2 7 2\n"
           "windows = 3-4\n"
           "combination = 1-2\n"
           "gaps = exclude\n"
           "amount = 12\n"
           "threads = 2\n"
           "report = OUT.RES\n"
           "json = OUT.JSON\n"
           "csv = OUT.CSV\n";
}

// The search of the settings' factors run in process with the plain enumeration on ds (its
// proteins, activities, scales, marks and calculation settings set by the caller), its list
// written to dir/WANT.RES as "Save last result" writes it.
void plain_search_report(data_set& ds, const batch_settings& s, const fs::path& dir) {
    alloc_res1(ds.res, ds.clc);
    ds.res.n_stat = 1;
    ds.nam_fun.assign(NAM_FUN_SIZE, 0);
    ds.text_nams.assign(static_cast<std::size_t>(ds.v1.nstrf) * 8 + 8, ' ');
    int fun_no_p[8];
    def_nam_fun(ds.nam_fun.data(), fun_no_p);
    std::vector<double> prop_rel(442, 0.0);
    ds.path_res = dir.string();
    const std::string pp = ds.path_res;
    search_engine_set_enabled(false);
    const int st = calc_var_fact(ds, ds.action.data(), prop_rel.data(), s.factors.data(),
                                 static_cast<unsigned>(s.factors.size()), 1, 1, pp);
    search_engine_set_enabled(true);
    ASSERT_EQ(st, 0);
    std::FILE* f = std::fopen((dir / "WANT.RES").c_str(), "w");
    ASSERT_NE(f, nullptr);
    m_anal_write_r(f, ds.res, ds.ppt, ds.nam_fun.data(), nullptr);
    std::fclose(f);
}

} // namespace

TEST(batch_run, settings_it_refuses_name_file_and_line) {
    scratch t;
    const std::string head = "data = X\nfragment = 1-5\n";
    const struct {
        std::string text;
        std::string error; // after "<path>:"
    } cases[] = {
        {head + "colour = red\n", "3: unknown key \"colour\""},
        {head + "windows 3-6\n", "3: expected \"key = value\""},
        {head + "windows = 6-3\n", "3: bad window lengths \"6-3\""},
        {head + "factors = 2 0 1\n", "3: fragment 2 is not defined"},
        {head + "factors = 1 0 none\n", "3: function 0 takes a scale"},
        {head + "factors = 1 10 1\n", "3: function 10 takes no scale (use none)"},
        {head + "combination = 1-9\n", "3: factors per hypothesis are 1 to 8"},
        {head + "gaps = maybe\n", "3: gaps is ignore or exclude"},
        {"fragment = 1-5\nfactors = 1 0 1\n", "0: no data set (data = NAME)"},
        {head, "0: no factors"},
        {head + "yrandom = -1\n", "3: expected \"yrandom = PERMUTATIONS [SEED]\", 0 to 100000"},
        {head + "yrandom = 5 x\n", "3: bad seed \"x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = t.write("S.TXT", c.text);
        batch_settings s;
        std::string error;
        EXPECT_EQ(batch_read_settings(path, s, error), 2);
        EXPECT_EQ(error, path + ":" + c.error);
    }
    batch_settings s;
    std::string error;
    EXPECT_EQ(batch_read_settings((t.dir / "NONE.TXT").string(), s, error), 2);
    EXPECT_EQ(error, (t.dir / "NONE.TXT").string() + ": cannot be read");
}

TEST(batch_run, report_and_json_of_the_example_search) {
    headless_start("");
    scratch t;
    const std::string path = t.write("S.TXT", example_settings());
    batch_settings s;
    std::string error;
    ASSERT_EQ(batch_read_settings(path, s, error), 0) << error;
    EXPECT_EQ(s.factors.size(), 9u); // 2 fragments x 2 functions x 2 scales, and one more
    ASSERT_EQ(batch_run(s, false, error), 0) << error;
    const std::uint64_t hypotheses = var_fr_count();

    // The same search in process with the plain enumeration, written as "Save last result".
    data_set ds;
    markbl& m = ds.m;
    for (int j = 0; j < 48; ++j)
        m.marklin1[j] = 1;
    redtxt1& v1 = ds.v1;
    std::vector<uchar>& text = ds.text_ali;
    std::vector<double>& action = ds.action;
    ASSERT_EQ(sizali(v1, m, kExamples + "HIVPR.ALI"), 0);
    ASSERT_EQ(readali(v1, m, text, kExamples + "HIVPR.ALI"), 0);
    ASSERT_EQ(readact(v1, m, action, kExamples + "HIVPR.ACT"), 0);
    m.marklin[4] = m.marklin[5] = 0;
    proper& ppt = ds.ppt;
    markbl pm;
    pm.marklin1[0] = pm.marklin1[1] = 1;
    ASSERT_EQ(readprtnv(pm, ppt, kExamples + "SCALES.PPT"), 0);
    m.nmcol = 2;
    m.cmcolm[0] = m.cmcolm[1] = 1;
    m.markcol1[0] = 30, m.markcol2[0] = 37, m.markcol1[1] = 80, m.markcol2[1] = 90;
    calc& clc = ds.clc;
    clc.amount = 12, clc.min_fr = 3, clc.max_fr = 4, clc.min_n_fact = 1, clc.max_n_fact = 2;
    clc.flag_gaps = 0;
    plain_search_report(ds, s, t.dir);
    EXPECT_EQ(var_fr_count(), hypotheses);
    const res_1& res = ds.res;
    ASSERT_EQ(res.r_numst, 12);
    const std::vector<uchar>& nam_fun = ds.nam_fun;
    EXPECT_EQ(t.read("OUT.RES"), t.read("WANT.RES"));
    EXPECT_EQ(t.read("OUT.CSV"), result_list_csv(res, ppt, nam_fun.data()));

    const std::string json = t.read("OUT.JSON");
    EXPECT_NE(json.find("\"hypotheses\": " + std::to_string(hypotheses) + ","), std::string::npos);
    EXPECT_NE(json.find("{\"rank\": 12, "), std::string::npos);
    EXPECT_EQ(json.find("{\"rank\": 13, "), std::string::npos);
    char first[200];
    std::snprintf(first, sizeof first,
                  "{\"rank\": 1, \"statistic\": %.17g, \"significance\": %.17g", res.st[0],
                  res.sign[0]);
    EXPECT_NE(json.find(first), std::string::npos);
}

// "yrandom = 3 7": after the list, the report holds the y-randomisation section of three shuffled
// searches from seed 7, the real best being the list's first entry.
TEST(batch_run, y_randomisation_follows_the_list_in_the_report) {
    headless_start("");
    scratch t;
    const std::string path = t.write("S.TXT", example_settings() + "yrandom = 3 7\n");
    batch_settings s;
    std::string error;
    ASSERT_EQ(batch_read_settings(path, s, error), 0) << error;
    EXPECT_EQ(s.yrandom, 3);
    EXPECT_EQ(s.yrandom_seed, 7u);
    ASSERT_EQ(batch_run(s, false, error), 0) << error;
    const std::string rep = t.read("OUT.RES");
    const std::size_t at = rep.find("\n\n Y-randomisation of the search. \n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(rep.find(" Multiple regression analysis. "), std::string::npos);
    EXPECT_LT(rep.find(" Multiple regression analysis. "), at);
    EXPECT_NE(rep.find(" Permutations: 3 of 3, seed 7\n", at), std::string::npos);
    EXPECT_NE(rep.find(" Share (p-value of the whole search): ", at), std::string::npos);
}

TEST(batch_run, three_shards_merged_give_the_single_process_list) {
    const std::string program = std::string(TESSARIN_BINARY_DIR) + "/tessarin-batch";
    if (!fs::exists(program)) GTEST_SKIP() << program << " is not built";
    scratch t;
    const std::string settings = t.write("S.TXT", example_settings());
    const std::string dir = t.dir.string();
    auto run = [&](const std::string& args) {
        return std::system((program + " " + args + " 2>/dev/null").c_str());
    };
    ASSERT_EQ(run(settings), 0);
    const std::string whole_res = t.read("OUT.RES"), whole_json = t.read("OUT.JSON");
    ASSERT_NE(whole_res.find("__ Number item: 11 __"), std::string::npos);
    fs::remove(t.dir / "OUT.RES");
    fs::remove(t.dir / "OUT.JSON");
    // Three processes at once, each with its share.
    std::string three;
    for (int i = 0; i < 3; ++i)
        three += program + " --shard " + std::to_string(i) + "/3 " + settings + " " + dir + "/P" +
                 std::to_string(i) + " 2>/dev/null & ";
    ASSERT_EQ(std::system(("(" + three + "wait)").c_str()), 0);
    ASSERT_EQ(run("--merge " + settings + " " + dir + "/P0 " + dir + "/P1 " + dir + "/P2"), 0);
    EXPECT_EQ(t.read("OUT.RES"), whole_res);
    EXPECT_EQ(t.read("OUT.JSON"), whole_json);
    // A shard file that is not one is named with its line.
    t.write("BAD", "tessarin offers 1\nhypotheses 3\n1 2 3\n");
    EXPECT_NE(run("--merge " + settings + " " + dir + "/BAD"), 0);
    EXPECT_NE(run("--shard 3/3 " + settings + " " + dir + "/P3"), 0);
}

// Under mpirun with three processes, each runs its share and the first merges them: the report
// (with its y-randomisation section), the JSON and the CSV are byte for byte those of one process,
// and the other processes write nothing. A data set that cannot be read stops every process.
TEST(batch_run, mpirun_with_three_processes_writes_what_one_process_writes) {
#ifndef TESSARIN_MPI
    GTEST_SKIP() << "tessarin-batch is built without Open MPI";
#else
    const std::string program = std::string(TESSARIN_BINARY_DIR) + "/tessarin-batch";
    if (!fs::exists(program)) GTEST_SKIP() << program << " is not built";
    if (std::system("command -v mpirun >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mpirun";
    scratch t;
    const std::string settings = t.write("S.TXT", example_settings() + "yrandom = 2 5\n");
    ASSERT_EQ(std::system((program + " " + settings + " 2>/dev/null").c_str()), 0);
    const std::string names[] = {"OUT.RES", "OUT.JSON", "OUT.CSV"};
    std::string whole[3];
    for (int i = 0; i < 3; ++i) {
        whole[i] = t.read(names[i]);
        fs::remove(t.dir / names[i]);
    }
    ASSERT_NE(whole[0].find(" Y-randomisation of the search. "), std::string::npos);

    // Open MPI's session files go to a directory of the test; its own allocations kept until
    // exit are not leaks of the program (components stay loaded so that they can be named).
    // Shared memory passes messages by copy: containers often forbid the cross-process reads of
    // the single-copy mechanism.
    const fs::path tmp = t.dir / "tmp";
    fs::create_directories(tmp);
    const std::string mpirun =
        "TMPDIR=" + tmp.string() +
        " OMPI_MCA_mca_base_component_disable_dlclose=1"
        " OMPI_MCA_btl_vader_single_copy_mechanism=none"
        " LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=" TESSARIN_SOURCE_DIR
        "/tests/support/mpi_leak_suppressions.txt:fast_unwind_on_malloc=0\""
        " mpirun --allow-run-as-root --oversubscribe -n 3 " +
        program + " ";
    const fs::path err = t.dir / "ERR";
    const int st = std::system((mpirun + settings + " 2>" + err.string()).c_str());
    ASSERT_EQ(st, 0) << t.read("ERR");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.read(names[i]), whole[i]) << names[i];
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(t.dir))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"ERR", "OUT.CSV", "OUT.JSON", "OUT.RES", "S.TXT", "tmp"}));

    // No alignment: every process fails, mpirun reports it, nothing is written.
    for (const std::string& n : names)
        fs::remove(t.dir / n);
    std::string bad = example_settings();
    bad.replace(bad.find("HIVPR"), 5, "NONE");
    const std::string bad_settings = t.write("BAD.TXT", bad);
    EXPECT_NE(std::system((mpirun + bad_settings + " 2>" + err.string()).c_str()), 0);
    EXPECT_NE(t.read("ERR").find("NONE.ALI: cannot be read"), std::string::npos) << t.read("ERR");
    for (const std::string& n : names)
        EXPECT_FALSE(fs::exists(t.dir / n)) << n;
#endif
}

// Each output is written whole: an output that cannot be written (a full device, a name taken by
// a directory) is reported with its path and reason, and the outputs not yet written keep their
// old content whole.
TEST(batch_run, an_output_that_cannot_be_written_is_reported_and_nothing_is_torn) {
    headless_start("");
    scratch t;
    const bool full = fs::exists("/dev/full");
    struct fail_case {
        std::string target; // the output that fails
        const char* reason;
    };
    std::vector<fail_case> cases = {{"OUT.RES", "Is a directory"}, {"OUT.CSV", "Is a directory"}};
    if (full) {
        cases.push_back({"OUT.RES", "No space left on device"});
        cases.push_back({"OUT.JSON", "No space left on device"});
        cases.push_back({"P0", "No space left on device"}); // a shard's offers file
    }
    const std::string path = t.write("S.TXT", example_settings());
    batch_settings s;
    std::string error;
    ASSERT_EQ(batch_read_settings(path, s, error), 0) << error;
    ASSERT_EQ(batch_run(s, false, error), 0) << error;
    const std::string good_res = t.read("OUT.RES"), good_json = t.read("OUT.JSON");
    for (const fail_case& c : cases) {
        SCOPED_TRACE(c.target + ": " + c.reason);
        for (const char* n : {"OUT.RES", "OUT.JSON", "OUT.CSV", "P0"})
            fs::remove_all(t.dir / n);
        t.write("OUT.JSON", "old json\n");
        t.write("OUT.CSV", "old csv\n");
        fs::remove(t.dir / c.target);
        if (c.reason[0] == 'I')
            fs::create_directory(t.dir / c.target);
        else
            fs::create_symlink("/dev/full", t.dir / c.target);
        const std::string where = (t.dir / c.target).string();
        const int st = c.target == "P0" ? batch_shard(s, 0, 3, where, false, error)
                                        : batch_run(s, false, error);
        EXPECT_EQ(st, 1);
        EXPECT_EQ(error, where + ": cannot be written (" + c.reason + ")");
        // Outputs are written in the order report, JSON, CSV: the ones before the failed one
        // are new and whole, the ones after it are untouched.
        if (c.target == "OUT.JSON" || c.target == "OUT.CSV") {
            EXPECT_EQ(t.read("OUT.RES"), good_res);
        }
        if (c.target == "OUT.CSV") {
            EXPECT_EQ(t.read("OUT.JSON"), good_json);
        }
        if (c.target == "OUT.RES") {
            EXPECT_EQ(t.read("OUT.JSON"), "old json\n");
            EXPECT_EQ(t.read("OUT.CSV"), "old csv\n");
        }
        if (c.reason[0] == 'I') {
            EXPECT_TRUE(fs::is_empty(t.dir / c.target));
        }
        fs::remove_all(t.dir / c.target);
    }
    if (full) {
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
    }
}

// The proteins past line 400 of a large set take part: rows 1401-1898 of the nelfinavir example
// (498 proteins) give the list the plain enumeration gives for those rows loaded in process.
TEST(batch_run, proteins_past_line_400_of_a_large_set) {
    headless_start("");
    scratch t;
    const std::string path = t.write("S.TXT", "data = " + kExamples + "HIVNFV\n" +
                                                  "scales = " + kExamples + "SCALES.PPT 1\n" +
                                                  "proteins = 1401-1898\n"
                                                  "fragment = 80-90\n"
                                                  "factors = 1 0 1\n"
                                                  "windows = 3-5\n"
                                                  "combination = 1-1\n"
                                                  "amount = 5\n"
                                                  "report = OUT.RES\n");
    batch_settings s;
    std::string error;
    ASSERT_EQ(batch_read_settings(path, s, error), 0) << error;
    ASSERT_EQ(batch_run(s, false, error), 0) << error;
    EXPECT_EQ(var_fr_count(), 9u + 8 + 7); // windows of 3, 4 and 5 columns in 80-90

    data_set ds;
    markbl& m = ds.m;
    ASSERT_EQ(size_groups(m, 1898), 0);
    for (int j = 1400; j < 1898; ++j)
        m.marklin1[j] = 1;
    redtxt1& v1 = ds.v1;
    std::vector<uchar>& text = ds.text_ali;
    std::vector<double>& action = ds.action;
    ASSERT_EQ(sizali(v1, m, kExamples + "HIVNFV.ALI"), 0);
    ASSERT_EQ(v1.nstrf, 498);
    ASSERT_EQ(readali(v1, m, text, kExamples + "HIVNFV.ALI"), 0);
    ASSERT_EQ(readact(v1, m, action, kExamples + "HIVNFV.ACT"), 0);
    proper& ppt = ds.ppt;
    markbl pm;
    pm.marklin1[0] = 1;
    ASSERT_EQ(readprtnv(pm, ppt, kExamples + "SCALES.PPT"), 0);
    m.nmcol = 1;
    m.cmcolm[0] = 1;
    m.markcol1[0] = 80, m.markcol2[0] = 90;
    calc& clc = ds.clc;
    clc.amount = 5, clc.min_fr = 3, clc.max_fr = 5, clc.min_n_fact = clc.max_n_fact = 1;
    clc.flag_gaps = 1, clc.flag_fragm = 1; // the batch defaults
    plain_search_report(ds, s, t.dir);
    ASSERT_EQ(ds.res.r_numst, 5);
    EXPECT_EQ(t.read("OUT.RES"), t.read("WANT.RES"));
}
