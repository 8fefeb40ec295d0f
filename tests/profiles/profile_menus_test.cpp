// Tests of the profile menus through the headless front end: the item texts and their states
// (the 3D view and "Save profile" only after a drawn profile), the refusals with their messages,
// the matrix choice (cancelled, wrong size), the correlation cutoff, the fragment source put
// back on every way out, help topic 920, and the Analysis menu item that opens them. A drawn
// profile that is not saved is asked about when a key leaves its submenu: "Right Enter" in the
// scripts answers Leave.
#include "profiles/profile_menus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_menu.h"
#include "data/structure.h"
#include "data/unsaved_changes.h"
#include "factors/factor_codes.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/quit_request.h"
#include "support/menu_test_support.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

namespace fs = std::filesystem;

namespace {

using namespace menu_support;

constexpr int NORMAL = 0x70, DISABLED = 0x78;

factor_code code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

// Down pressed n times: from the first item to item n (0-based) of a menu without separators
// before it.
std::string downs(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "Down ";
    return s;
}

// Four proteins of 6 residues in groups 1, 1, 2, 2, one scale, fragment 1 over columns 1-5.
struct profile_menus : ::testing::Test, data_set_names, screen_dumps {
    scratch d{"tessarin-pmenu"};
    profile_menus() {
        dir = d.path();
        nam_fun.assign(NAM_FUN_SIZE, 0);
        action = {1, 2, 3, 4, 0};
        vect = action;
        fun_vect = {code(0, 0, 0)};
        num = 1;
        flag = 1;
        motifs.assign(MOTIFS_SIZE, 0);
        num_motif.assign(NUM_MOTIF_SIZE, 0);
    }

    void SetUp() override {
        def_nam_fun(nam_fun.data(), fun_no_p);
        for (const std::string r : {"ACDEFG", "ACDKFG", "GCDEYG", "ACLEFG"}) {
            ali.insert(ali.end(), r.begin(), r.end());
            ali.push_back('\n');
        }
        v1.nstrf = 4;
        v1.colf = 7;
        for (int p = 0; p < 4; ++p) {
            std::string n = "prot" + std::to_string(p + 1);
            n.resize(8, ' ');
            names.insert(names.end(), n.begin(), n.end());
            m.marklin[p] = p < 2 ? 1 : 2;
        }
        sd.colf = 8;
        sd.size = 32;
        ppt.nsprt = 1;
        ppt.nprt.assign(SCALE_NAME_SIZE, 0);
        std::memcpy(ppt.nprt.data(), "Hydropathy\n", 11);
        for (int a = 0; a < 20; ++a)
            ppt.vprt.push_back(a + 1);
        m.markcol1[0] = 1;
        m.markcol2[0] = 5;
        m.cmcolm[0] = 1;
        clc.min_fr = 1;
        clc.max_fr = 2;
        clc.flag_sm = 1;
        alloc_res1(res, clc);
        path_prog = path_res = path_ali = d.path();
    }
    void TearDown() override { free_3d_str(); }

    void start(const std::string& script) { start_menu_script(script); }
    int kind() { return m_anal_prof(ds); }
    int phys() { return m_prof_phys(ds); }
    int alphab() { return m_prof_alphab(ds); }
};

TEST_F(profile_menus, kind_menu_items_help_and_keys) {
    start(dump(0) + "F1 Esc");
    EXPECT_EQ(kind(), 0);
    const auto s = screen(0);
    EXPECT_EQ(s[9].substr(44, 27), std::string("Phys - chem profiles ") + std::string(6, ' '));
    EXPECT_EQ(s[10].substr(44, 27), std::string("Alphabetical analysis") + std::string(6, ' '));
    EXPECT_EQ(static_cast<unsigned char>(s[8][43]), 218); // the frame one cell outside
    EXPECT_EQ(static_cast<unsigned char>(s[12][72]), 217);
    ASSERT_EQ(headless_commands().size(), 1u);
    EXPECT_NE(headless_commands()[0].find("tessarin-help 920"), std::string::npos);
    for (const char* key : {"Left", "Right"}) {
        start(key);
        EXPECT_EQ(kind(), std::string(key) == "Left" ? KEY_LEFT : KEY_RIGHT);
    }
    // Enter opens a submenu; Esc there comes back to this menu.
    start("Down Enter" + dump(1) + "Esc Esc");
    EXPECT_EQ(kind(), 0);
    EXPECT_TRUE(shows(1, "Cross groups variation     1D"));
}

TEST_F(profile_menus, physico_chemical_items_and_their_states) {
    // Before a profile: the 3D view and "Save profile" disabled. After the average profile
    // (its graph left with Esc): both enabled.
    std::ofstream(d.dir / "OUT.RES") << "";
    start(dump(0) + "Enter Esc" + dump(1) + "End Enter End Enter Esc");
    EXPECT_EQ(phys(), 0);
    const auto s = screen(0);
    const char* items[] = {"Average profile        ", "Min profile            ",
                           "Max profile            ", "Dispersions profile    "};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s[11 + i].substr(46, 23), items[i]);
    EXPECT_EQ(s[16].substr(46, 25), "View profile on        3D");
    EXPECT_EQ(s[17].substr(46, 12), "Save profile");
    EXPECT_EQ(attr(0, 47, 16), DISABLED);
    EXPECT_EQ(attr(0, 47, 17), DISABLED);
    EXPECT_EQ(attr(1, 47, 16), NORMAL);
    EXPECT_EQ(attr(1, 47, 17), NORMAL);
    // "Save profile" wrote the average profile report of fragment 1-5.
    const std::string rep = slurp(d.dir / "OUT.RES");
    EXPECT_NE(rep.find(" Average profile for fragment: 1-5\n"), std::string::npos);
    EXPECT_NE(rep.find(" Property: Hydropathy\n"), std::string::npos);
}

TEST_F(profile_menus, physico_chemical_items_use_the_first_factor_only) {
    // A site factor behind the first one needs no structure: the profile is drawn.
    fun_vect = {code(0, 0, 0), code(0, 12, 0)};
    num = 2;
    start("Enter Esc" + dump(0) + "Esc Right Enter"); // the drawn profile left unsaved
    EXPECT_EQ(phys(), 0);
    EXPECT_EQ(attr(0, 47, 17), NORMAL);
}

TEST_F(profile_menus, refusals) {
    struct tcase {
        const char* what;
        bool alphabetical;
        std::string keys; // to the item
        std::vector<factor_code> list;
        int slot0_active;
        const char* msg;
    };
    const tcase cases[] = {
        {"no factor list", false, "", {}, 1, "The function or property was not defind"},
        {"a site factor without structure",
         false,
         "Down",
         {code(0, 12, 0)},
         1,
         "The 3-struct protein was not defind"},
        {"fragment 1 not active", true, "", {code(0, 0, 0)}, 0, "The fragments 1 was not defind"},
        {"residual dispersion without structure",
         true,
         "Down Down Down",
         {code(0, 0, 0)},
         1,
         "The 3D str protein was not defind"},
        {"SADC 3D without structure",
         true,
         "Down Down Down Down",
         {code(0, 0, 0)},
         1,
         "The 3D-struct protein was not defind"},
        {"coordinated changes without structure",
         true,
         downs(8),
         {code(0, 0, 0)},
         1,
         "The 3-struct protein was not defind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fun_vect = c.list;
        num = static_cast<unsigned>(c.list.size());
        m.cmcolm[0] = c.slot0_active;
        const uchar fragm = clc.flag_fragm;
        start(c.keys + " Enter" + dump(0) + "Enter");
        EXPECT_EQ(c.alphabetical ? alphab() : phys(), 0);
        EXPECT_TRUE(shows(0, c.msg));
        EXPECT_EQ(clc.flag_fragm, fragm);
    }
}

TEST_F(profile_menus, matrix_choice) {
    write_matrix(d.dir / "BAD.MAT", 20);
    clc.flag_fragm = 1;
    // Cancelled choice: back to the menu (left with Esc), the fragment source unchanged.
    start("Enter Esc" + dump(0) + "Esc");
    EXPECT_EQ(alphab(), 0);
    EXPECT_TRUE(shows(0, "Cross groups variation     1D"));
    EXPECT_EQ(clc.flag_fragm, 1);
    // A 20 x 20 matrix: the item's message, back to the menu.
    start("Enter End Enter" + dump(1) + "Enter Down Down Enter End Enter" + dump(2) + "Enter Esc");
    EXPECT_EQ(alphab(), 0);
    EXPECT_TRUE(shows(1, "Uncorrect matrix property"));
    EXPECT_TRUE(shows(2, "Uncorrect matrix similarity"));
    EXPECT_EQ(clc.flag_fragm, 1);
}

TEST_F(profile_menus, word_profile_is_drawn_and_saved_with_the_matrix_titles) {
    write_matrix(d.dir / "ID.MAT", 21);
    std::ofstream(d.dir / "OUT.RES") << "";
    clc.flag_fragm = 1;
    // Cross groups variation with ID.MAT, the graph left with Esc, then "Save profile" into
    // OUT.RES (the chooser opens in the result directory).
    start("Enter End Enter Esc" + dump(0) + "End Enter End Enter Esc");
    EXPECT_EQ(alphab(), 0);
    EXPECT_EQ(clc.flag_fragm, 1);
    EXPECT_EQ(attr(0, 47, 24), NORMAL); // "Save profile" enabled
    const std::string rep = slurp(d.dir / "OUT.RES");
    EXPECT_NE(
        rep.find(" Cross groups variation. \nMatrix property:\nIdentity title\nSecond title\n"),
        std::string::npos);
    EXPECT_NE(rep.find("\n Fragments:  1-5,\n"), std::string::npos);
}

TEST_F(profile_menus, correlation_cutoff) {
    write_matrix(d.dir / "ID.MAT", 21);
    ASSERT_EQ(
        read_coord_range(std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb", 1, 0, 25000), 0);
    // "Number of coord. pos. 3D" is the tenth item. A negative cutoff leaves the submenu.
    const std::string item = downs(9) + "Enter End Enter ";
    start(item + dump(0) + "\"-5\" Enter");
    EXPECT_EQ(alphab(), 0);
    EXPECT_TRUE(shows(0, "Currelation cutoff (%%)            :"));
    // Text that is not a number leaves it too; Esc as well.
    start(item + "\"5x\" Enter");
    EXPECT_EQ(alphab(), 0);
    start(item + "Esc");
    EXPECT_EQ(alphab(), 0);
    // A cutoff of 0 is accepted: the profile is drawn (graph left with Esc) and the menu shown
    // again with "Save profile" enabled.
    start(item + "\"0\" Enter Esc" + dump(1) + "Esc Right Enter");
    EXPECT_EQ(alphab(), 0);
    EXPECT_EQ(attr(1, 47, 24), NORMAL);
}

TEST_F(profile_menus, analysis_menu_opens_the_profile_menus) {
    // "Profile analysis" is the fifth selectable item of the Analysis pull-down.
    start("Down Down Down Down Enter" + dump(0) + "Esc Esc");
    EXPECT_EQ(men_analysis(ds), 0);
    EXPECT_TRUE(shows(0, "Phys - chem profiles "));
    EXPECT_TRUE(shows(0, "Alphabetical analysis"));
}

} // namespace

namespace {

TEST_F(profile_menus, view_on_3d_thresholds) {
    // After a drawn average profile: "View profile on 3D" asks the high-values threshold after
    // the low one. Esc at either question returns to the menu; text that is not a number leaves
    // the submenu.
    const std::string draw = "Enter Esc End Up Enter ";
    start(draw + dump(0) + "Esc" + dump(1) + "Esc Right Enter");
    EXPECT_EQ(phys(), 0);
    EXPECT_TRUE(shows(0, "  Max for Low profile values       :"));
    EXPECT_TRUE(shows(1, "View profile on        3D"));
    start(draw + "\"1\" Enter" + dump(2) + "Esc Esc Right Enter");
    EXPECT_EQ(phys(), 0);
    EXPECT_TRUE(shows(2, "  Min for High profile values      :"));
    start(draw + "\"low\" Enter");
    EXPECT_EQ(phys(), 0);
}

TEST_F(profile_menus, f4_writes_the_drawn_profile_into_the_structures_b_factors) {
    // Before a profile is drawn, and without a structure, F4 only says why not.
    start("F4" + dump(0) + "Esc Esc");
    EXPECT_EQ(phys(), 0);
    EXPECT_TRUE(shows(0, "The profile was not calculated"));
    const std::string draw = "Enter Esc ";
    start(draw + "F4" + dump(1) + "Esc Esc Right Enter");
    EXPECT_EQ(phys(), 0);
    EXPECT_TRUE(shows(1, "The 3-struct protein was not defind"));
    path_3str = d.path() + "1HPV.PDB";
    {
        std::ofstream out(path_3str);
        out << slurp(std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb");
    }
    ASSERT_EQ(read_coord_range(path_3str, 1, 0, 25000), 0);
    start(draw + "F4" + dump(2) + "Esc Esc Right Enter");
    EXPECT_EQ(phys(), 0);
    EXPECT_TRUE(shows(2, "1HPV-profile-1.pdb"));
    const std::string pdb = slurp(d.path() + "1HPV-profile-1.pdb");
    // The alignment has 6 columns: residues 7 to 30 get 0; residue 1's atoms all one value.
    std::istringstream in(pdb);
    std::string line, first;
    int atoms = 0;
    while (std::getline(in, line)) {
        if (line.rfind("ATOM", 0) != 0) continue;
        ++atoms;
        const int r = std::stoi(line.substr(22, 4));
        if (r > 7) {
            EXPECT_EQ(line.substr(60, 6), "  0.00") << line;
        }
        if (r == 1 && first.empty()) first = line.substr(60, 6);
        if (r == 1) {
            EXPECT_EQ(line.substr(60, 6), first);
        }
    }
    EXPECT_GT(atoms, 200);
}

} // namespace

namespace {

TEST_F(profile_menus, view_on_3d_shows_the_structure) {
    // Both thresholds answered: the viewer runs on the loaded structure until F10, then the
    // menu is shown again.
    ASSERT_EQ(
        read_coord_range(std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb", 1, 0, 25000), 0);
    start("Enter Esc End Up Enter \"1\" Enter \"2\" Enter F10" + dump(0) +
          "Esc Right Enter");
    EXPECT_EQ(phys(), 0);
    EXPECT_TRUE(shows(0, "View profile on        3D"));
}

} // namespace

namespace {

// The cells of a CSV text without quotes, row by row.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string c; std::getline(row, c, ',');)
            cells.push_back(c);
        rows.push_back(cells);
    }
    return rows;
}

TEST_F(profile_menus, f5_writes_the_drawn_profile_as_csv) {
    // Before a profile is drawn F5 only says so.
    start("F5" + dump(0) + "Esc Esc");
    EXPECT_EQ(phys(), 0);
    EXPECT_TRUE(shows(0, "The profile was not calculated"));
    // The average profile of fragment 1-5 (windows of 1 and 2 residues), then F5 and a name on
    // the chooser's line: the box names the file.
    start("Enter Esc F5 \"avg\" Enter" + dump(1) + "Enter Esc Right Enter");
    EXPECT_EQ(phys(), 0);
    EXPECT_TRUE(shows(1, "avg.CSV"));
    const auto rows = csv_rows(slurp(d.dir / "avg.CSV"));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"column", "Hydropathy", "mean + 1 SD",
                                                 "mean - 1 SD"}));
    // By hand: scale values A 1, C 2, D 3, E 4, F 5, G 6, K 9, L 10, Y 20 give the column means
    // 2.25, 2, 4.75, 5.25, 8.75 over the four proteins; each column's value is the mean over the
    // windows holding it (the column alone and the two-residue windows beside it):
    // (2.25 + 2.125) / 2, (2 + 2.125 + 3.375) / 3, (4.75 + 3.375 + 5) / 3, (5.25 + 5 + 7) / 3,
    // (8.75 + 7) / 2. Their mean 4.5375 and standard deviation (over the 5 columns)
    // 2.112315080663867 (/usr/bin/python3) give the two other curves.
    const double want[5] = {2.1875, 2.5, 4.375, 5.75, 7.875};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[std::size_t(i) + 1].size(), 4u);
        EXPECT_EQ(std::stod(rows[std::size_t(i) + 1][0]), i + 1);
        EXPECT_NEAR(std::stod(rows[std::size_t(i) + 1][1]), want[i], 1e-12);
        EXPECT_NEAR(std::stod(rows[std::size_t(i) + 1][2]), 6.649815080663867, 1e-12);
        EXPECT_NEAR(std::stod(rows[std::size_t(i) + 1][3]), 2.425184919336133, 1e-12);
    }
}

TEST_F(profile_menus, alphabetical_menu_takes_f4_and_f5_too) {
    write_matrix(d.dir / "ID.MAT", 21);
    path_3str = d.path() + "1HPV.PDB";
    {
        std::ofstream out(path_3str);
        out << slurp(std::string(TESSARIN_TEST_DATA) + "/pdb/1hpv_a1-30.pdb");
    }
    ASSERT_EQ(read_coord_range(path_3str, 1, 0, 25000), 0);
    // Before a profile: both keys say so. Then cross groups variation with ID.MAT, F4 and F5.
    start("F4" + dump(0) + "Enter F5 Enter Enter End Enter Esc F4" + dump(1) +
          "Enter F5 \"words\" Enter" + dump(2) + "Enter Esc Right Enter");
    EXPECT_EQ(alphab(), 0);
    EXPECT_TRUE(shows(0, "The profile was not calculated"));
    EXPECT_TRUE(shows(1, "1HPV-profile-2.pdb"));
    EXPECT_TRUE(shows(2, "words.CSV"));
    const std::string pdb = slurp(d.path() + "1HPV-profile-2.pdb");
    EXPECT_NE(pdb.find("ATOM"), std::string::npos);
    // One row per column shown, each value the one written into the B-factors of that residue
    // (two decimals there).
    const auto rows = csv_rows(slurp(d.dir / "words.CSV"));
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"column", "Cross groups variation"}));
    std::istringstream in(pdb);
    int compared = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ATOM", 0) != 0 || line.substr(12, 4) != " CA ") continue;
        const int r = std::stoi(line.substr(22, 4));
        if (r < 1 || r >= int(rows.size())) continue;
        SCOPED_TRACE(r);
        EXPECT_EQ(std::stod(rows[std::size_t(r)][0]), r);
        EXPECT_NEAR(std::stod(line.substr(60, 6)), std::stod(rows[std::size_t(r)][1]), 0.005);
        ++compared;
    }
    EXPECT_EQ(compared, int(rows.size()) - 1);
}

} // namespace

namespace {

// The record of unsaved work when a close request (the window closed) was answered.
int unsaved_at_close = -1;
void note_unsaved() {
    unsaved_at_close = unsaved_now();
}

} // namespace

// A drawn profile is unsaved work until "Save profile" writes it; a close request while it is
// held sees it, and leaving the submenu (Leave in its question) gives it up.
TEST_F(profile_menus, a_drawn_profile_is_unsaved_until_saved_or_left) {
    std::ofstream(d.dir / "OUT.RES") << "";
    struct tcase {
        const char* what;
        const char* keys;
        bool unsaved;
    };
    const tcase cases[] = {
        {"nothing drawn", "close Esc", false},
        {"drawn", "Enter Esc close Esc Right Enter", true},
        {"drawn and saved", "Enter Esc End Enter End Enter close Esc", false},
        {"saved, then drawn again",
         "Enter Esc End Enter End Enter Home Enter Esc close Esc Right Enter", true},
    };
    quit_set_handler(note_unsaved);
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        mark_saved(UNSAVED_PROFILE);
        unsaved_at_close = -1;
        start(c.keys);
        EXPECT_EQ(phys(), 0);
        EXPECT_EQ(unsaved_at_close & UNSAVED_PROFILE, c.unsaved ? UNSAVED_PROFILE : 0);
        EXPECT_EQ(unsaved_now() & UNSAVED_PROFILE, 0) << "given up with the submenu";
    }
    quit_set_handler(nullptr);
}

namespace {

// A drawn profile that is not saved is asked about before a key leaves its submenu, with the
// question asked before the program is left: Stay keeps the submenu and its profile (the saved
// report still possible), Leave goes. A saved profile or none leaves at once.
TEST_F(profile_menus, leaving_a_submenu_with_an_unsaved_profile_asks_first) {
    write_matrix(d.dir / "ID.MAT", 21);
    std::ofstream(d.dir / "OUT.RES") << "";
    clc.flag_fragm = 1;
    struct leave_case {
        const char* what;
        bool alphabetical;
        std::string keys;
        int result;
        bool asks;
        bool saved; // the report was written
    };
    const std::string drawn_phys = "Enter Esc ", drawn_word = "Enter End Enter Esc ";
    const leave_case cases[] = {
        {"nothing drawn, Esc", false, "Esc", 0, false, false},
        {"drawn, Esc, Leave", false, drawn_phys + "Esc" + dump(0) + "Right Enter", 0, true, false},
        {"drawn, Esc, Stay, save, Esc", false,
         drawn_phys + "Esc" + dump(0) + "Enter" + dump(1) + "End Enter End Enter Esc", 0, true,
         true},
        {"drawn, Esc, Esc in the box, Esc, Leave", false,
         drawn_phys + "Esc" + dump(0) + "Esc Esc Right Enter", 0, true, false},
        {"drawn, Left, Leave", false, drawn_phys + "Left" + dump(0) + "Right Enter", KEY_LEFT,
         true, false},
        {"drawn and saved, Esc", false, drawn_phys + "End Enter End Enter Esc", 0, false, true},
        {"word profile drawn, Esc, Leave", true, drawn_word + "Esc" + dump(0) + "Right Enter", 0,
         true, false},
        {"word profile drawn, Right, Leave", true, drawn_word + "Right" + dump(0) + "Right Enter",
         KEY_RIGHT, true, false},
    };
    for (const leave_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(d.dir / "OUT.RES", std::ios::trunc) << "";
        for (int i : {0, 1})
            fs::remove(base(i) + ".txt");
        mark_saved(UNSAVED_PROFILE);
        start(c.keys);
        EXPECT_EQ(c.alphabetical ? alphab() : phys(), c.result);
        EXPECT_EQ(unsaved_now() & UNSAVED_PROFILE, 0) << "given up with the submenu";
        EXPECT_EQ(!slurp(d.dir / "OUT.RES").empty(), c.saved);
        if (c.asks) {
            EXPECT_TRUE(shows(0, "Not saved yet:"));
            EXPECT_TRUE(shows(0, "the profile."));
            EXPECT_TRUE(shows(0, "Leave without saving?"));
            EXPECT_TRUE(shows(0, "Stay"));
        }
        if (c.saved && c.asks) {
            // After Stay the submenu is shown again, the box gone, "Save profile" enabled.
            EXPECT_FALSE(shows(1, "Not saved yet:"));
            EXPECT_EQ(attr(1, 47, 17), NORMAL);
        }
    }
}

} // namespace
