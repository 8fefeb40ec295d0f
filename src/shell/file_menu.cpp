// The File pull-down. Leans on the file chooser (ui/file_chooser), the names editor and the
// property window (data/names_editor, data/property_window), the readers and "Save protein"
// (data/protein_set_files), the structure loader (data/structure), the window resets
// (data/record_defaults), the data-set loader (data/data_set_loader) and the importers of
// formats/import_command.
//
// A file that cannot be opened or read as its format requires never ends the program: its name
// and fault are shown in a message box and everything loaded before stays as it was. For that
// the names editor works on copies of the marks and the window, and the activities of the new
// selection are read before the old protein set is released. Only an unreadable current
// directory and a lack of memory end the program.
#include "shell/file_menu.h"

#include <cstdio>
#include <new>

#include "data/protein_set_files.h"
#include "data/names_editor.h"
#include "data/data_set_loader.h"
#include "data/property_window.h"
#include "data/text_files.h"
#include "data/structure.h"
#include "data/unsaved_changes.h"
#include "formats/import_command.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "data/record_defaults.h"
#include "ui/message_boxes.h"
#include "ui/field_editors.h"
#include "ui/keys.h"
#include "ui/menus.h"
#include "ui/file_chooser.h"

namespace {

constexpr char LABELS[] = " Property     "
                          " Protein      "
                          " 3D-structure "
                          " Result       "
                          " Save protein "
                          " Prot from 3D "
                          " Commander    "
                          " Import       ";
constexpr int ITEMS = 8, LABEL_WIDTH = 14;
constexpr int MENU_L = 3, MENU_T = 3, MENU_R = 17, MENU_D = 10;

enum item { IT_PROPERTY, IT_PROTEIN, IT_3D, IT_RESULT, IT_SAVE, IT_PROT3D, IT_COMMANDER, IT_IMPORT };

// What an item gives back: a negative status ends the pull-down; NEXT_PASS goes on with the
// highlight where it is; CHOSEN goes on with the highlight the item moves to after a choice.
constexpr int NEXT_PASS = 0;
constexpr int CHOSEN = 1;

void draw_pulldown() {
    fulwind(MENU_L, MENU_T, MENU_R, MENU_D, ' ', 7, 7);
    ramputtext(MENU_L - 1, MENU_T - 1, MENU_R + 1, MENU_D + 1, FRAME_SINGLE, 0, 7);
}

std::string dir_part(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A message box; -2 when it cannot be shown.
int tell(const std::string& text) {
    return prterr(text) < 0 ? -2 : NEXT_PASS;
}

int tell_file(int status, const std::string& path) {
    return tell(data_error_text(status, path));
}

// Makes the directory of path current. 0 done; 1 it cannot be entered (the user was told, the
// item is dropped); -2.
int enter_dir(const std::string& path) {
    if (setdrivdir(path) == 0) return 0;
    std::string dir = dir_part(path);
    if (dir.size() > 44) dir = "..." + dir.substr(dir.size() - 41);
    const int r = tell("ERROR \n Directory " + dir + "\n cannot be opened.");
    return r < 0 ? r : 1;
}

int current_dir(std::string& dir) {
    std::string drive, d;
    if (getdrivdir(drive, d) != 0) return -1;
    dir = drive + d;
    return 0;
}

// A regular file that can be opened: opening a pipe would wait for ever.
bool readable(const std::string& path) {
    if (!is_regular_file(path)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// What the items work on: the data set of the main loop and the screen under the pull-down.
struct file_ctx {
    data_set& ds;
    const std::uint8_t* screen;
};

// Opens the chooser of a kind; 1 when a file was chosen or a name typed (name set), 0 when left
// without one, or the chooser's negative status.
int choose(file_ctx& c, int kind, const char* ext, std::string& name) {
    int flgs = kind;
    std::string e = ext;
    const int r = snortali(c.screen, name, flgs, e, c.ds.color);
    if (r < 0) return r;
    if (flgs == kind) return 0;
    // The screens that take the file (names editor, property window, structure dialogs) do not
    // cover the chooser's frame: they start from the screen under the pull-down.
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, c.screen);
    return 1;
}

// Gives up the loaded set for another one. The stored results go with it: their windows and
// factors are columns of the old alignment.
void release_set(file_ctx& c) {
    if (c.ds.flag_ali) std::vector<uchar>().swap(c.ds.text_ali);
    if (c.ds.flag_act) std::vector<double>().swap(c.ds.action);
    if (c.ds.flag_nams) std::vector<uchar>().swap(c.ds.text_nams);
    c.ds.flag_ali = c.ds.flag_act = c.ds.flag_nams = 0;
    c.ds.res.r_numst = 0;
    mark_saved(UNSAVED_RESULTS);
}

// The name of a file without its directory.
std::string file_part(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What choosing a protein set did: the proteins chosen, in how many groups, and the file of
// their activities (empty when none were read).
std::string set_notice(const markbl& mk, const std::string& seq, const std::string& act) {
    int chosen = 0;
    bool group[9] = {};
    for (int g : mk.marklin1)
        if (g > 0) {
            ++chosen;
            if (g <= 8) group[g] = true;
        }
    int groups = 0;
    for (bool b : group)
        groups += b;
    std::string t = std::to_string(chosen) + (chosen == 1 ? " protein" : " proteins") +
                    " of " + seq + " chosen in " + std::to_string(groups) +
                    (groups == 1 ? " group" : " groups");
    if (!act.empty()) t += ", activities from " + act;
    return t;
}

int item_property(file_ctx& c) {
    int r = enter_dir(c.ds.path_prog);
    if (r != 0) return r < 0 ? r : NEXT_PASS;
    c.ds.path_ppt.clear();
    r = choose(c, SN_PPT, ".PPT", c.ds.path_ppt);
    if (r <= 0) return r;
    const std::vector<double> before = c.ds.ppt.vprt;
    const int before_n = c.ds.ppt.nsprt;
    r = block3(c.ds.v1, c.ds.m, c.ds.ppt, c.ds.path_ppt);
    if (r == -2) return -2;
    if (r == 0 && c.ds.ppt.nsprt > 0 && (c.ds.ppt.nsprt != before_n || c.ds.ppt.vprt != before))
        notice_post(std::to_string(c.ds.ppt.nsprt) +
                    (c.ds.ppt.nsprt == 1 ? " property scale" : " property scales") +
                    " loaded from " + file_part(c.ds.path_ppt));
    if (r == -1 || r == -20 || r == -100) {
        r = tell(data_error_text(r, c.ds.path_ppt, r == -20 ? block3_marked() : 0));
        if (r < 0) return r;
    }
    return CHOSEN;
}

// The Protein item once its alignment is chosen: the names editor on the set named base
// (directory and name of the chosen alignment), then the activities of the chosen proteins.
// Nothing of the loaded set changes until both have worked.
int protein_from(file_ctx& c, const std::string& base) {
    try {
        const std::string seq = find_companion(change_ext(base, ".SEQ"));
        redtxt1 v = c.ds.v1;
        markbl mk = c.ds.m;
        initdata1(v, mk);
        int r = block1(seq, v, mk);
        if (r == -2) return -2;
        if (r < 0) return tell_file(r, seq);

        const std::string act = find_companion(change_ext(base, ".ACT"));
        std::vector<double> values;
        uchar got = 0;
        r = read_act_vect(mk, values, act, got);
        if (r == -2) return -2;
        if (r < 0) return tell_file(r, act);

        c.ds.v1 = v;
        c.ds.m = mk;
        release_set(c);
        mark_saved(UNSAVED_PROTEINS); // the edits went with the set they were made in
        c.ds.flag_seq = 1;
        if (got) {
            c.ds.vect.swap(values);
            c.ds.flag_vect = 1;
        }
        c.ds.path_ali = act;
        c.ds.sd.flag_dat_c = 1;
        notice_post(set_notice(c.ds.m, file_part(seq), got ? file_part(act) : std::string()));
        return CHOSEN;
    } catch (const std::bad_alloc&) {
        return -2;
    }
}

// Before another set replaces the loaded one: with edited proteins or a result list not saved,
// the question whether to give them up. True to go on.
bool replace_confirmed() {
    return give_up_confirmed(UNSAVED_PROTEINS | UNSAVED_RESULTS, " Replace them without saving?",
                             "   Replace");
}

int item_protein(file_ctx& c) {
    if (!replace_confirmed()) return NEXT_PASS;
    int r = enter_dir(c.ds.path_ali);
    if (r != 0) return r < 0 ? r : NEXT_PASS;
    std::string name;
    r = choose(c, SN_ALI, ".ALI", name);
    if (r <= 0) return r;
    std::string dir;
    if (current_dir(dir) != 0) return -1;
    return protein_from(c, dir + name);
}

// The start from the command line: the alignment of path_ali goes straight to the names editor.
int protein_from_argument(file_ctx& c) {
    int r = enter_dir(c.ds.path_ali);
    if (r != 0) return r < 0 ? r : NEXT_PASS;
    std::string dir;
    if (current_dir(dir) != 0) return -1;
    return protein_from(c, dir + base_name(c.ds.path_ali));
}

int item_structure(file_ctx& c) {
    int r = enter_dir(c.ds.path_3str);
    if (r != 0) return r < 0 ? r : NEXT_PASS;
    std::string name;
    r = choose(c, SN_PDB, ".PDB", name);
    if (r <= 0) return r;
    std::string dir;
    if (current_dir(dir) != 0) return -1;
    const std::string path = dir + name;
    // The loaded structure is given up only for a file that can be read.
    if (!readable(path)) return tell_file(-1, path);
    c.ds.path_3str = path;
    read_coord_f(c.ds.path_3str, c.ds.clc.atom);
    if (flag_3d_str() == 1) {
        int residues = 0;
        for (int i = 0; i < Len_3str; ++i)
            residues += T_3str[std::size_t(i)] == ATOM_CA;
        notice_post(file_part(path) + ": " + std::to_string(Len_3str) +
                    (Len_3str == 1 ? " atom" : " atoms") + " of " + std::to_string(residues) +
                    (residues == 1 ? " residue" : " residues") + " loaded");
    }
    return NEXT_PASS;
}

int item_result(file_ctx& c) {
    int r = enter_dir(c.ds.path_res);
    if (r != 0) return r < 0 ? r : NEXT_PASS;
    std::string name;
    r = choose(c, SN_RES, ".RES", name);
    if (r < 0) return r;
    std::string dir;
    if (current_dir(dir) != 0) return -1;
    if (r == 1) c.ds.path_res = companion_for_write(dir + name, ".RES");
    return NEXT_PASS;
}

int item_save(file_ctx& c) {
    c.ds.path_rab.clear();
    int r = enter_dir(c.ds.path_ali);
    if (r != 0) return r < 0 ? r : NEXT_PASS;
    r = choose(c, SN_ALI, ".ALI", c.ds.path_rab);
    if (r <= 0) return r;
    Save_Ali(c.ds, c.ds.path_rab);
    return NEXT_PASS;
}

int item_prot3d(file_ctx& c) {
    if (!replace_confirmed()) return NEXT_PASS;
    release_set(c);
    mark_saved(UNSAVED_PROTEINS);
    if (c.ds.flag_vect) std::vector<double>().swap(c.ds.vect);
    c.ds.flag_vect = 0;
    initdata2(c.ds.v1, c.ds.sd);
    read_seq_from_3d(c.ds);
    c.ds.sd.flag_dat_c = 1;
    c.ds.flag_seq = 1;
    return NEXT_PASS;
}

int item_commander(file_ctx& c) {
    c.ds.path_rab.clear();
    int r = enter_dir(c.ds.path_ali);
    if (r != 0) return r < 0 ? r : NEXT_PASS;
    int flgs = SN_COMMANDER;
    std::string ext = ".*";
    snortali(c.screen, c.ds.path_rab, flgs, ext, c.ds.color);
    return NEXT_PASS;
}

// Import: the arguments of tessarin-import typed into a field, run in the directory of the data
// set, and the outcome (the files written, or the refusal with its file and line) in a box.
int item_import(file_ctx& c) {
    int r = enter_dir(c.ds.path_ali);
    if (r != 0) return r < 0 ? r : NEXT_PASS;
    std::string line;
    const int n = inptstr(4, 11, 76, 200, 0, 7, line,
                          " Import: KIND [OPTIONS] INPUT... OUTPUT (F1: tessarin-import) ");
    if (n < 0) return n;
    if (n == 0 || line.empty()) return NEXT_PASS;
    const std::vector<std::string> args = import_words(line);
    std::string out, err;
    const int st = run_import(args, out, err);
    return tell(import_box_text(st, out, err));
}

} // namespace

int men_file(data_set& ds) {
    std::vector<std::uint8_t> screen;
    try {
        screen.assign(static_cast<std::size_t>(SCREEN_COLS) * SCREEN_ROWS * 2, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
    auto leave = [&](int code) {
        scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
        return code;
    };
    file_ctx c{ds, screen.data()};

    char status[ITEMS] = {1, 1, 1, 1, 1, 1, 1, 1};
    const menu_layout layout{
        {LABELS, ITEMS, LABEL_WIDTH, status}, MENU_L, MENU_T, MENU_R, MENU_D, ds.color};
    int nwhite = 1;
    std::string keyword;
    for (;;) {
        status[IT_SAVE] = ds.flag_ali && ds.flag_vect && ds.flag_nams ? 1 : 0;
        status[IT_PROT3D] = flag_3d_str() == 1 ? 1 : 0;
        draw_pulldown();
        notice_show();
        int nkey = 0;
        if (ds.flag_argc) {
            // Started with an alignment: "Protein" lit for a moment, then its names editor.
            menu(keyword, layout, -(IT_PROTEIN + 1), nkey);
            plat_delay(500);
            ds.flag_argc = 0;
            scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
            const int r = protein_from_argument(c);
            if (r < 0) return leave(r);
            scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
            nwhite = r == CHOSEN ? IT_3D + 1 : IT_PROTEIN + 1;
            continue;
        }
        const int key = menu(keyword, layout, nwhite, nkey);
        if (key < 0) return leave(key);
        nwhite = nkey + 1;
        if (key == KEY_ESC) return leave(0);
        if (key == KEY_LEFT || key == KEY_RIGHT) return leave(key);
        if (key == KEY_F1) {
            setdrivdir(
                ds.path_prog); // the viewer is found beside the program: a failure is harmless
            help_run(HELP_TOPIC_FILE_MENU);
            continue;
        }
        if (key != KEY_ENTER) return leave(key);

        int r = NEXT_PASS;
        int next = nwhite;
        switch (nkey) {
            case IT_PROPERTY:
                r = item_property(c);
                if (r == CHOSEN) next = IT_PROTEIN + 1;
                break;
            case IT_PROTEIN:
                r = item_protein(c);
                if (r == CHOSEN) next = IT_3D + 1;
                break;
            case IT_3D:
                r = item_structure(c);
                break;
            case IT_RESULT:
                r = item_result(c);
                next = IT_SAVE + 1;
                break;
            case IT_SAVE:
                r = item_save(c);
                break;
            case IT_PROT3D:
                r = item_prot3d(c);
                break;
            case IT_COMMANDER:
                r = item_commander(c);
                break;
            case IT_IMPORT:
                r = item_import(c);
                break;
            default:
                break;
        }
        if (r < 0) return leave(r);
        scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
        nwhite = next;
    }
}
