// The main loop: start-up with the title screen, the seven-item menu bar with its enable rules and
// its moves between neighbouring pull-downs, the help viewer, and the release at the end.
// Calls across folders: the structure loader (src/data/structure.h) for flag_3d_str and its
// release; each bar item's subsystem sits behind one call_* function below.
#include "shell/menu_bar.h"

#include <cstdlib>
#include <new>

#include "analysis/analysis_menu.h"
#include "data/data_set_loader.h"
#include "data/options_menu.h"
#include "shell/file_menu.h"
#include "data/structure.h"
#include "factors/energy.h"
#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "data/record_defaults.h"
#include "shell/title_screen.h"
#include "shell/quit_question.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"
#include "ui/menus.h"
#include "viewer3d/structure_viewer.h"

const char MAIN_BAR_LABELS[] =
    "   File    Options  Prepr data  AnalysisView 3D-st   Help     Quit    ";

namespace {

constexpr int BAR_ITEMS = 7;
constexpr int BAR_LABEL_WIDTH = 10;
constexpr int BAR_LF = 2, BAR_TP = 1, BAR_RT = 79, BAR_DN = 1;
constexpr int HELP_TOPIC_MAIN = 900;

enum bar_item {
    ITEM_FILE,
    ITEM_OPTIONS,
    ITEM_PREPR,
    ITEM_ANALYSIS,
    ITEM_VIEW3D,
    ITEM_HELP,
    ITEM_QUIT
};

// ---- Subsystems behind the bar items. Each returns what its subsystem returns to the loop: a
// negative status ends the program, KEY_LEFT / KEY_RIGHT move to a neighbour, anything else goes
// back to the bar.

// File menu: loads the protein set, scales, structure; may replace any buffer and flag.
int call_men_file(main_state &s) {
    return men_file(s);
}

// Options menu: display and calculation settings; may reallocate the result store.
int call_men_option(main_state &s) {
    return men_option(s.v1, s.m, s.ppt, s.sd, s.clc, s.res, s.nam_fun.data(), s.color);
}

// Protein window: loads the alignment, names and activities when flag_ali is clear.
int call_block2(main_state &s) {
    return block2(s);

}

// Analysis menu: factor list, searches, profiles, motifs, stored results.
int call_men_analysis(main_state &s) {
    return men_analysis(s);

}

// 3D viewer: its result is not used.
int call_view_3str(main_state &s) {
    return view_3str(s.path_3str, s.m, s.clc, s.v1, s.color);
}

// ---- Screen save and the help viewer.

void save_screen(main_state &s) {
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, s.bufscr.data());
}
void restore_screen(main_state &s) {
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, s.bufscr.data());
}

// Runs the help viewer found beside this program, on a topic or (topic 0) on its overview. The
// text screen is kept in a buffer of its own so the caller's saved screen is not disturbed.
void run_help(int topic) {
    std::vector<std::string> argv{plat_program_dir() + "tessarin-help"};
    if (topic > 0) argv.push_back(std::to_string(topic));
    std::uint8_t screen[SCREEN_COLS * SCREEN_ROWS * 2];
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen);
    plat_run_program(argv);
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen);
}

// ---- The bar.

int bar_menu(main_state &s, int nwhite) {
    std::string keyword;
    const menu_layout bar{{MAIN_BAR_LABELS, BAR_ITEMS, BAR_LABEL_WIDTH, s.men_status}, BAR_LF,
                          BAR_TP, BAR_RT, BAR_DN, s.color};
    return menu(keyword, bar, nwhite, s.nkey);
}

// Draws the bar with item n (1-based) highlighted, without waiting for a key.
void bar_show(main_state &s, int n) {
    const int keep = s.nkey;
    bar_menu(s, -n);
    s.nkey = keep;
}

void bar_enable(main_state &s) {
    s.men_status[ITEM_PREPR] = s.flag_seq ? 1 : 0;
    s.men_status[ITEM_ANALYSIS] =
        (s.flag_ali && s.flag_act && s.flag_nams && s.flag_vect && s.flag_seq) ? 1 : 0;
    s.men_status[ITEM_VIEW3D] = flag_3d_str() == 1 ? 1 : 0;
}

// The companion files are named by changing the extension of the alignment path; a chosen
// sequence file (".SEQ") is turned back into its alignment. Only the file-name part is looked at,
// so dots in directory names do not count; an extension already spelt ".ali" in any case is kept
// so the file is found as it was written.
void alignment_extension(std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    if (name >= path.size()) return; // a directory, no file named yet: nothing to change
    const std::size_t dot = path.find('.', name + 1); // a leading dot is part of the name
    if (dot != std::string::npos) {
        const std::string ext = path.substr(dot);
        if (ext.size() == 4 && (ext[1] == 'a' || ext[1] == 'A') &&
            (ext[2] == 'l' || ext[2] == 'L') && (ext[3] == 'i' || ext[3] == 'I'))
            return;
        path.erase(dot);
    }
    path += ".ALI";
}

// Makes the start directory current. When it has gone (removed or renamed while the program
// ran), says so once and takes the current directory, or else the home directory or the root, as
// the start directory from then on: nothing loaded is lost. Returns 0, or -1 when no directory
// at all can be made current.
int enter_start_dir(main_state &s) {
    if (setdrivdir(s.path_prog) == 0) return 0;
    const std::string gone = s.path_prog;
    std::string drive, dir;
    if (getdrivdir(drive, dir) != 0) {
        const char *home = std::getenv("HOME");
        if (!(home && *home && setdrivdir(home) == 0) && setdrivdir("/") != 0) return -1;
        if (getdrivdir(drive, dir) != 0) return -1;
    }
    s.path_prog = drive + dir;
    std::string shown = gone.size() > 46 ? "..." + gone.substr(gone.size() - 43) : gone;
    std::string now = s.path_prog.size() > 46 ? "..." + s.path_prog.substr(s.path_prog.size() - 43)
                                              : s.path_prog;
    prterr("ERROR \n\r The start directory is gone:\n\r " + shown + "\n\r Now working in " + now);
    return 0;
}

// "Prepr data", and Esc at the bar. Returns a negative code to end the program, else 0.
int prepr_data(main_state &s) {
    s.men_status[ITEM_ANALYSIS] = 1;
    bar_menu(s, 0); // the bar without a highlight while the protein window is up
    if (!s.flag_seq) return 0;
    if (!s.flag_ali) {
        initdata2(s.v1, s.sd);
        alignment_extension(s.path_ali);
    }
    if (!s.flag_vect) return 0;
    if (enter_start_dir(s) != 0) return -1;
    const int r = call_block2(s);
    return r < 0 ? r : 0;
}

// A click on the bar while a pull-down was open (the pull-down ended with KEY_CODE_CLICK): an
// enabled label other than the open one becomes s.nkey, drawn highlighted, and true is returned
// so that it opens next. A click on the open label or on no enabled label leaves the pull-down
// closed with that label (or the open one) highlighted on the bar: false.
bool clicked_bar_item(main_state &s, int open) {
    s.nwhite = open + 1;
    int col = 0, row = 0;
    if (!kbd_click_cell(col, row) || row < BAR_TP || row > BAR_DN || col < BAR_LF ||
        col > BAR_RT)
        return false;
    const int c = (col - BAR_LF) / (BAR_LABEL_WIDTH + 1);
    if ((col - BAR_LF) % (BAR_LABEL_WIDTH + 1) >= BAR_LABEL_WIDTH || c >= BAR_ITEMS) return false;
    bar_enable(s); // a load in the pull-down may have enabled more items
    if (s.men_status[c] != 1 || c == open) return false;
    s.nkey = c;
    s.nwhite = c + 1;
    bar_show(s, c + 1);
    return true;
}

// Enter on the bar item s.nkey, with the moves to a neighbouring pull-down. Returns a negative
// code to end the program, 1 for Quit, else 0 (back to the bar).
int bar_enter(main_state &s) {
    for (;;) {
        switch (s.nkey) {
            case ITEM_FILE: {
                save_screen(s);
                const int r = call_men_file(s);
                s.men_status[ITEM_PREPR] = s.flag_seq ? 1 : 0;
                restore_screen(s);
                if (r < 0) return r;
                if (r == KEY_CODE_CLICK) {
                    if (clicked_bar_item(s, ITEM_FILE)) continue;
                    return 0;
                }
                if (r == KEY_RIGHT) {
                    bar_show(s, 2);
                    plat_delay(100);
                    s.nkey = ITEM_OPTIONS;
                    s.nwhite = 2;
                    continue;
                }
                if (r == KEY_LEFT) s.nwhite = 7;
                return 0;
            }
            case ITEM_OPTIONS: {
                if (enter_start_dir(s) != 0) return -1;
                save_screen(s);
                const int r = call_men_option(s);
                restore_screen(s);
                rd_seq_dat(s.sd);
                rd_data2(s.v1, s.sd);
                if (r < 0) return r;
                if (r == KEY_CODE_CLICK) {
                    if (clicked_bar_item(s, ITEM_OPTIONS)) continue;
                    return 0;
                }
                bar_show(s, 1);
                if (r == KEY_RIGHT) {
                    s.nwhite = 3;
                    return 0;
                }
                if (r == KEY_LEFT) {
                    bar_show(s, 1);
                    s.nkey = ITEM_FILE;
                    s.nwhite = 1;
                    continue;
                }
                return 0;
            }
            case ITEM_PREPR:
                return prepr_data(s);
            case ITEM_ANALYSIS: {
                save_screen(s);
                const int r = call_men_analysis(s);
                restore_screen(s);
                if (r < 0) return r;
                if (r == KEY_CODE_CLICK) {
                    if (clicked_bar_item(s, ITEM_ANALYSIS)) continue;
                    return 0;
                }
                if (r == KEY_RIGHT)
                    s.nwhite = 5;
                else if (r == KEY_LEFT)
                    s.nwhite = 3;
                return 0;
            }
            case ITEM_VIEW3D: {
                s.nwhite = 5;
                save_screen(s);
                if (enter_start_dir(s) != 0) return -1;
                call_view_3str(s);
                restore_screen(s);
                return 0;
            }
            case ITEM_HELP:
                s.nwhite = 6;
                setdrivdir(
                    s.path_prog); // the viewer is found by its own path: a failure is harmless
                save_screen(s);
                run_help(0);
                restore_screen(s);
                return 0;
            case ITEM_QUIT:
                return leave_confirmed() ? 1 : 0;
            default:
                return 0;
        }
    }
}

void title_screen(main_state &s) {
    scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
    scr_textbackground(1);
    scr_clrscr();
    save_screen(s);
    ramputtext(1, 2, 80, 24, FRAME_DOUBLE, 7, 1);
    fulwind(1, 1, 80, 1, ' ', 7, 7);
    print_zast();
}

} // namespace

int tessarin_start(main_state &s, const std::string *arg_path) {
    s.flag_argc = arg_path != nullptr ? 1 : 0;
    free_3d_str();
    s.flag_ali = s.flag_act = s.flag_seq = s.flag_nams = s.flag_vect = 0;
    s.flag_fun_vect = 0;
    s.flag_3str = 0;
    s.num_fun_vect = 0;
    s.res.r_flag = 0;
    s.res.r_numst = 0;

    std::string drive, dir;
    if (getdrivdir(drive, dir) != 0) return -1;
    s.path_prog = drive + dir;
    s.path_ali = s.path_prog;
    s.path_res = s.path_prog;
    s.path_3str = s.path_prog;
    if (arg_path != nullptr) {
        // Subsystems change the current directory, so a relative path is fixed to the start one.
        const std::string native = plat_native_path(*arg_path);
        s.path_ali = (!native.empty() && native[0] == '/') ? native : s.path_prog + native;
    }

    try {
        s.bufscr.assign(BUFSCR_SIZE, 0);
        s.motifs.assign(MOTIFS_SIZE, 0);
        s.num_motif.assign(NUM_MOTIF_SIZE, 0);
        s.nam_fun.assign(NAM_FUN_SIZE, 0);
    } catch (const std::bad_alloc &) {
        return -2;
    }

    init_option(s.v1, s.sd, s.ppt, s.m, s.clc);
    initdata1(s.v1, s.m);
    init_seq_dat(s.sd);
    int r = def_nam_fun(s.nam_fun.data(), s.fun_no_p);
    if (r != 0) return r;
    r = alloc_res1(s.res, s.clc);
    if (r != 0) return r;

    const int color_sn[4] = {0, 7, 15, 0};
    const int color[6] = {0, 7, 15, 0, 8, 7};
    for (int i = 0; i < 4; ++i)
        s.color_sn[i] = color_sn[i];
    for (int i = 0; i < 6; ++i)
        s.color[i] = color[i];
    s.ppt.nsprt = 0;
    s.nwhite = 1;
    for (char &b : s.men_status)
        b = 1;

    title_screen(s);
    menu_set_bar_area(BAR_LF, BAR_TP, BAR_RT, BAR_DN);
    install_quit_handling();

    // A replacement energy table named by TESSARIN_I3_TABLE is read now, so that a faulty file is
    // reported before any search uses the built-in table in its place.
    std::string i3_message;
    if (init_i3_table(i3_message) != 0 && !i3_message.empty()) prterr(i3_message);
    return 0;
}

int tessarin_loop(main_state &s) {
    for (;;) {
        printbar001();
        bar_enable(s);

        if (s.flag_argc) {
            // The File menu opens by itself on the alignment named on the command line.
            bar_menu(s, -1);
            s.nkey = ITEM_FILE;
            s.nwhite = 1;
        } else {
            const int key = bar_menu(s, s.nwhite);
            if (key < 0) return key;
            s.nwhite = s.nkey + 1;
            if (key == KEY_F1) {
                run_help(HELP_TOPIC_MAIN);
                continue;
            }
            if (key == KEY_LEFT) {
                s.nwhite = 7;
                continue;
            }
            if (key == KEY_RIGHT) {
                s.nwhite = 1;
                continue;
            }
            if (key == KEY_ESC) {
                const int r = prepr_data(s);
                if (r < 0) return r;
                continue;
            }
            if (key != KEY_ENTER) continue;
        }

        const int r = bar_enter(s);
        if (r < 0) return r;
        if (r == 1) return 0;
    }
}

void tessarin_end(main_state &s) {
    menu_set_bar_area(1, 1, 0, 0);
    std::vector<std::uint8_t>().swap(s.bufscr);
    if (!s.path_prog.empty()) setdrivdir(s.path_prog);
    std::vector<uchar>().swap(s.nam_fun);
    if (s.ppt.nsprt != 0) {
        std::vector<char>().swap(s.ppt.nprt);
        std::vector<double>().swap(s.ppt.vprt);
        s.ppt.nsprt = 0;
    }
    std::vector<uchar>().swap(s.text_ali);
    std::vector<double>().swap(s.action);
    std::vector<uchar>().swap(s.text_nams);
    std::vector<double>().swap(s.vect);
    std::vector<factor_code>().swap(s.fun_vect);
    std::vector<uchar>().swap(s.text_3str);
    s.flag_ali = s.flag_act = s.flag_nams = s.flag_vect = 0;
    s.flag_fun_vect = s.flag_3str = 0;
    s.num_fun_vect = 0;
    if (s.res.r_flag == 1) {
        std::vector<double>().swap(s.res.st);
        std::vector<double>().swap(s.res.sign);
        std::vector<int>().swap(s.res.r_fr1);
        std::vector<int>().swap(s.res.r_fr2);
        std::vector<int>().swap(s.res.r_numfr);
        std::vector<factor_code>().swap(s.res.r_fact);
        std::vector<int>().swap(s.res.r_numfact);
        s.res.r_flag = 0;
    }
    std::vector<uchar>().swap(s.motifs);
    std::vector<int>().swap(s.num_motif);
    free_3d_str();
}

int tessarin4(const std::string *arg_path) {
    main_state s;
    int code = tessarin_start(s, arg_path);
    if (code == 0) code = tessarin_loop(s);
    tessarin_end(s);
    return code;
}
