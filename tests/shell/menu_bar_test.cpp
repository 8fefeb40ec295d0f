// Start-up and the menu-bar loop, driven in-process through the headless front end.
#include "shell/menu_bar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/data_test_util.h"
#include "platform/headless.h"
#include "platform/os_services.h"
#include "data/record_defaults.h"
#include "shell/title_screen.h"
#include "support/screen_assert.h"

namespace {

std::string start_dir() {
    std::string drive, dir;
    getdrivdir(drive, dir);
    return drive + dir;
}

// Starts the program's state with a headless script; the caller runs the loop.
void start(main_state& s, const std::string& script, const std::string* arg = nullptr) {
    headless_start(script);
    headless_set_throw_on_out_of_keys(true);
    ASSERT_EQ(tessarin_start(s, arg), 0);
}

} // namespace

TEST(menu_bar, start_up_fills_the_data_set) {
    main_state s;
    start(s, "");
    const std::string dir = start_dir();
    EXPECT_EQ(s.path_prog, dir);
    EXPECT_EQ(s.path_ali, dir);
    EXPECT_EQ(s.path_res, dir);
    EXPECT_EQ(s.path_3str, dir);
    EXPECT_TRUE(s.path_ppt.empty());
    EXPECT_EQ(s.flag_argc, 0);
    EXPECT_EQ(s.bufscr.size(), 4001u);
    EXPECT_EQ(s.motifs.size(), 4100u);
    ASSERT_EQ(s.num_motif.size(), 401u);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(s.num_motif[i], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.nam_fun.data() + 37)),
              "Moment, A-helix periodicity");
    EXPECT_EQ(s.fun_no_p[2], 18);
    EXPECT_EQ(s.res.r_flag, 1);
    EXPECT_EQ(s.res.st.size(), 25u);
    EXPECT_EQ(s.sd.rd, 21);
    EXPECT_EQ(s.v1.l, 4);
    const int color[6] = {0, 7, 15, 0, 8, 7};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.color[i], color[i]);
    const int color_sn[4] = {0, 7, 15, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.color_sn[i], color_sn[i]);
    EXPECT_EQ(s.nwhite, 1);

    // The title screen: the bar's row in grey, the frame and the title on blue.
    EXPECT_TRUE(attrs_are(1, 1, 80, 0x77));
    EXPECT_EQ(char_at(1, 2), 201);
    EXPECT_EQ(char_at(80, 2), 187);
    EXPECT_EQ(char_at(1, 24), 200);
    EXPECT_EQ(char_at(80, 24), 188);
    EXPECT_EQ(char_at(1, 10), 186);
    EXPECT_EQ(char_at(40, 2), 205);
    EXPECT_EQ(find_row("SEQUENCE ALIGNMENTS AND 3D STRUCTURE "), 6);
    tessarin_end(s);
    EXPECT_EQ(s.res.r_flag, 0);
    EXPECT_TRUE(s.nam_fun.empty());
}

TEST(menu_bar, argument_path_is_kept_whole_and_made_absolute) {
    const std::string dir = start_dir();
    const std::string long_name(300, 'n'); // no length limit on paths
    struct Case {
        std::string arg, want;
    };
    const Case cases[] = {
        {"data/PROT.ALI", dir + "data/PROT.ALI"},
        {"/abs/x.ali", "/abs/x.ali"},
        {"sub\\dir\\Y.ALI", dir + "sub/dir/Y.ALI"}, // backslashes typed by habit
        {long_name + ".ALI", dir + long_name + ".ALI"},
    };
    for (const Case& c : cases) {
        main_state s;
        start(s, "", &c.arg);
        EXPECT_EQ(s.flag_argc, 1);
        EXPECT_EQ(s.path_ali, c.want);
        tessarin_end(s);
    }
}

TEST(menu_bar, argument_opens_the_file_menu_by_itself) {
    // The File menu opens by itself on the argument; X.SEQ does not exist, so a message box names
    // it (x closes it), Esc leaves the File menu, and Left, Enter quit from the bar.
    main_state s;
    const std::string arg = "X.ALI";
    start(s, "x Esc Left Enter", &arg);
    EXPECT_EQ(tessarin_loop(s), 0);
    EXPECT_EQ(s.flag_argc, 0);
    tessarin_end(s);
}

TEST(menu_bar, enable_rules_follow_the_data_flags) {
    struct Case {
        uchar ali, act, nams, vect, seq;
        char prepr, analysis;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 0}, {1, 1, 1, 0, 1, 1, 0},
        {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        main_state s;
        start(s, "Left Enter");
        s.flag_ali = c.ali;
        s.flag_act = c.act;
        s.flag_nams = c.nams;
        s.flag_vect = c.vect;
        s.flag_seq = c.seq;
        EXPECT_EQ(tessarin_loop(s), 0);
        EXPECT_EQ(s.men_status[2], c.prepr);
        EXPECT_EQ(s.men_status[3], c.analysis);
        EXPECT_EQ(s.men_status[4], 0); // no structure loaded
        EXPECT_EQ(s.men_status[0] + s.men_status[1] + s.men_status[5] + s.men_status[6], 4);
        // Disabled labels in dark grey on grey, enabled ones black on grey.
        EXPECT_TRUE(attrs_are(24, 1, 10, c.prepr ? 0x70 : 0x78));
        EXPECT_TRUE(attrs_are(35, 1, 10, c.analysis ? 0x70 : 0x78));
        tessarin_end(s);
    }
}

TEST(menu_bar, esc_with_a_protein_set_names_the_alignment_file) {
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {"/d/PROT.SEQ", "/d/PROT.ALI"},
        {"/d/prot.ali", "/d/prot.ali"},   // already an alignment: kept as written
        {"/d.v2/PROT", "/d.v2/PROT.ALI"}, // a dot in a directory is not an extension
        {"/d/x.tar.seq", "/d/x.ALI"},     // the name is cut at its first dot
        {"/d/", "/d/"},                   // no file yet
    };
    for (const Case& c : cases) {
        main_state s;
        start(s, "Esc Left Enter");
        s.flag_seq = 1; // a protein set is chosen; flag_vect clear, so the window stays shut
        s.path_ali = c.before;
        s.v1.l = 50;
        EXPECT_EQ(tessarin_loop(s), 0);
        EXPECT_EQ(s.path_ali, c.after);
        EXPECT_EQ(s.v1.l, 24); // the window was reset for the new set
        tessarin_end(s);
    }
}

TEST(menu_bar, options_recomputes_the_window_geometry) {
    main_state s;
    start(s, "Right Enter Left Left Enter");
    s.sd.flag_nseq = 0; // as if changed in the Options menu
    s.v1.flag_exp = 0;
    s.v1.flag_str = 0;
    EXPECT_EQ(tessarin_loop(s), 0);
    EXPECT_EQ(s.v1.l, 11);
    EXPECT_EQ(s.v1.t, 4);
    EXPECT_EQ(s.sd.rd, 8);
    tessarin_end(s);
}

TEST(menu_bar, help_keys_run_the_viewer) {
    main_state s;
    start(s, "F1 Right Right Enter Right Enter");
    EXPECT_EQ(tessarin_loop(s), 0);
    const std::string viewer = plat_program_dir() + "tessarin-help";
    ASSERT_EQ(headless_commands().size(), 2u);
    EXPECT_EQ(headless_commands()[0], viewer + " 900");
    EXPECT_EQ(headless_commands()[1], viewer);
    tessarin_end(s);
}

TEST(menu_bar, title_and_key_hint_lines) {
    headless_start("");
    print_zast();
    printbar001();
    // 66 characters centred between columns 2 and 79 start at 2 + (78 - 66) / 2 = 8.
    EXPECT_EQ(row_text(3).substr(7, 66),
              "Tessarin - QUANTITATIVE STRUCTURE-ACTIVITY RELATIONSHIPS (QSAR) IN");
    EXPECT_TRUE(attrs_are(8, 3, 66, 0x1F));
    EXPECT_EQ(attr_at(7, 3), 0x07); // nothing else written on the power-on screen
    // Row 25: the keys red on grey (132 on 15), their meaning black on grey (128 on 15), the
    // rest blank in 143 on 15.
    EXPECT_EQ(row_text(25),
              "     F1-Help   \x18\x19 -><--Choose   <\xC4\xD9-Select" + std::string(38, ' '));
    EXPECT_TRUE(attrs_are(1, 25, 5, 0x7F));
    EXPECT_TRUE(attrs_are(6, 25, 2, 0x74));
    EXPECT_TRUE(attrs_are(8, 25, 5, 0x70));
    EXPECT_TRUE(attrs_are(13, 25, 3, 0x7F));
    EXPECT_TRUE(attrs_are(16, 25, 2, 0x74));
    EXPECT_TRUE(attrs_are(18, 25, 1, 0x7F));
    EXPECT_TRUE(attrs_are(19, 25, 4, 0x74));
    EXPECT_TRUE(attrs_are(23, 25, 7, 0x70));
    EXPECT_TRUE(attrs_are(33, 25, 3, 0x74));
    EXPECT_TRUE(attrs_are(36, 25, 7, 0x70));
    EXPECT_TRUE(attrs_are(43, 25, 38, 0x7F));
}

TEST(menu_bar, right_in_file_pauses_100_ms_on_the_bar_before_options_opens) {
    // Right in the File pull-down shows "Options" on the bar for 100 ms (the headless clock moves
    // by the pause) and opens Options; going the other way, Left in Options, takes no pause. What
    // each pull-down shows on the way is checked end to end (tessarin_e2e).
    struct Case {
        const char* keys;
        std::int64_t pause;
    };
    const Case cases[] = {{"Enter Esc Left Enter", 0},
                          {"Enter Right Esc Left Left Enter", 100},
                          {"Enter Right Left Esc Left Enter", 100}};
    for (const Case& c : cases) {
        main_state s;
        start(s, c.keys);
        const std::int64_t t0 = plat_time_ms();
        EXPECT_EQ(tessarin_loop(s), 0) << c.keys;
        EXPECT_EQ(plat_time_ms() - t0, c.pause) << c.keys;
        tessarin_end(s);
    }
}

// A click on the bar while a pull-down (or a window opened from it) is open closes it and opens
// the clicked label, as Enter on the bar would; a click on the open label or on a disabled one
// only closes it. Each dump shows which pull-down was open at that moment.
TEST(menu_bar, click_on_the_bar_while_a_pull_down_is_open_switches_to_it) {
    scratch_dir d;
    const std::string file = d.path("file.txt"), options = d.path("options.txt"),
                      calc = d.path("calc.txt"), back = d.path("back.txt");
    // File, Options, Prepr data, Analysis (disabled without data), ... Quit at columns 2, 13,
    // 24, 35, ..., 68.
    struct Case {
        std::string keys;
        std::string dump;       // the dump that must show the pull-down below
        const char* shown;      // a label of that pull-down
    };
    const Case cases[] = {
        // File open, a click on Options opens Options; a click on Quit there quits.
        {"Enter dump:" + file + " click:13,1 dump:" + options + " click:70,1", options,
         "Display activity"},
        // The Calculation window of Options, a click on File: File opens.
        {"Right Enter Enter dump:" + calc + " click:5,1 dump:" + file + " Esc Left Enter", file,
         " Prot from 3D "},
        // The open label, and the disabled Analysis: back on the bar, nothing opened.
        {"Enter click:5,1 dump:" + back + " Left Enter", back, "QUANTITATIVE"},
        {"Enter click:38,1 dump:" + back + " Left Enter", back, "QUANTITATIVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        main_state s;
        start(s, c.keys);
        EXPECT_EQ(tessarin_loop(s), 0);
        tessarin_end(s);
        const std::string shown = read_all(c.dump);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        if (c.dump == back) {
            EXPECT_EQ(shown.find(" Prot from 3D "), std::string::npos) << shown;
        }
    }
    // The Calculation window was open when its click came.
    EXPECT_NE(read_all(calc).find("Hypotheses amount"), std::string::npos) << read_all(calc);
}
