// The profile menus (see profile_menus.h). Each submenu owns the profile it drew last: the 3D
// view and "Save profile" are enabled only while it holds one.
#include "profiles/profile_menus.h"

#include "data/data_set_loader.h"
#include "data/fragment_flag_keeper.h"
#include "factors/enumeration.h"
#include "data/matrix_files.h"
#include "data/structure.h"
#include "data/unsaved_changes.h"
#include "factors/factor_codes.h"
#include "formats/csv_save.h"
#include "formats/profile_on_structure.h"
#include "formats/result_csv.h"
#include "platform/frontend.h"
#include "platform/file_write.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "profiles/profile_computation.h"
#include "profiles/profile_report.h"
#include "ui/message_boxes.h"
#include "ui/field_editors.h"
#include "ui/keys.h"
#include "ui/menus.h"
#include "ui/screen_keeper.h"
#include "ui/file_chooser.h"
#include "viewer3d/structure_viewer.h"

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>

namespace {

constexpr int SCREEN_BYTES = SCREEN_COLS * SCREEN_ROWS * 2 + 10;
constexpr int MATRIX_DOUBLES = 10000 / 8;
constexpr int PLACEHOLDER_FUN = 11;
constexpr int MATRIX_EXTRA = MAT_SIZE * MAT_SIZE; // element 441: threshold or cutoff

const char* const PHYS_ITEMS[] = {"Average profile        ",
                                  "Min profile            ",
                                  "Max profile            ",
                                  "Dispersions profile    ",
                                  "",
                                  "View profile on        3D",
                                  "Save profile"};
const int PHYS_CODES[] = {PROF_AVERAGE, PROF_MIN, PROF_MAX, PROF_DISPERSION};
constexpr int PHYS_N = 7, PHYS_W = 27;

const char* const ALPHAB_ITEMS[] = {"Cross groups variation     1D",
                                    "Variation in current group 1D",
                                    "SADC profile               1D",
                                    "Residual Dispersion        3D",
                                    "SADC profile               3D",
                                    "Cross group variation      3D",
                                    "Variation in cur.group     3D",
                                    "Normal.cross group var.    3D",
                                    "Coordinated changes        3D",
                                    "Number of coord. pos.      3D",
                                    "",
                                    "View profile on            3D",
                                    "Save profile"};
constexpr int ALPHAB_N = 13, ALPHAB_W = 30;

// The alphabetical items: code, missing-structure message (null: no structure needed) and the
// message for a matrix of the wrong size.
struct alphab_item {
    int n_stat;
    const char* no_3d;
    const char* bad_matrix;
};
const alphab_item ALPHAB[] = {
    {PROF_CROSS_1D, nullptr, "Uncorrect matrix property"},
    {PROF_CURRENT_1D, nullptr, "Uncorrect matrix property"},
    {PROF_SADC_1D, nullptr, "Uncorrect matrix similarity"},
    {PROF_RESID_3D, "The 3D str protein was not defind", "Uncorrect matrix similarity"},
    {PROF_SADC_3D, "The 3D-struct protein was not defind", "Uncorrect matrix similarity"},
    {PROF_CROSS_3D, "The 3-struct protein was not defind", "Uncorrect matrix property"},
    {PROF_CURRENT_3D, "The 3-struct protein was not defind", "Uncorrect matrix property"},
    {PROF_NORM_CROSS_3D, "The 3-struct protein was not defind", "Uncorrect matrix property"},
    {PROF_COORD_3D, "The 3-struct protein was not defind", "Uncorrect matrix property"},
    {PROF_COORD_COUNT_3D, "The 3-struct protein was not defind", "Uncorrect matrix property"},
};

// The working data of one open submenu. A drawn profile lives only here: it is unsaved work
// until "Save profile" writes it, and it is given up with the submenu.
struct prof_work {
    std::vector<double> vect_prof;
    std::vector<double> prop_rel;
    std::vector<std::uint8_t> bufscr;
    uchar flag_v_prof = 0;
    int n_stat = 0;
    std::string name_res, head1, head2;
    prof_graph graph; // the graph drawn last, for its CSV
    ~prof_work() { mark_saved(UNSAVED_PROFILE); }
};

// After a profile computation: a drawn profile is unsaved; without one nothing is held.
void profile_drawn(const prof_work& w) {
    if (w.flag_v_prof == 1)
        mark_unsaved(UNSAVED_PROFILE);
    else
        mark_saved(UNSAVED_PROFILE);
}

// Before a key leaves the submenu: with a drawn profile not saved, the question whether to
// leave without it. True to leave.
bool leave_profile_confirmed() {
    return give_up_confirmed(UNSAVED_PROFILE, " Leave without saving?", "   Leave");
}

bool take_work(prof_work& w, const redtxt1& v1) {
    try {
        w.vect_prof.assign(2 * (static_cast<std::size_t>(std::max(v1.colf, 0)) + 10), 0.0);
        w.prop_rel.assign(MATRIX_DOUBLES, 0.0);
        w.bufscr.assign(SCREEN_BYTES, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool labels_of(const char* const* items, int n, int w, std::string& labels,
               std::vector<char>& status) {
    try {
        labels.clear();
        for (int i = 0; i < n; ++i) {
            std::string s = items[i];
            s.resize(static_cast<std::size_t>(w), ' ');
            labels += s;
        }
        status.assign(static_cast<std::size_t>(n), 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// F1 of the profile menus: false when the program directory cannot be made current.
bool profile_help(const std::string& path_prog) {
    if (setdrivdir(path_prog) != 0) return false;
    help_run(HELP_TOPIC_PROFILES);
    return true;
}

// A number typed into the input box: the prompt in yellow on blue on row 10 (columns 19 to 54)
// of a frame from column 18, row 9 to column 64, row 11, up to 8 characters edited at column 55.
// Returns 1 with *value set, 0 after Esc, -1 when the text is not a number, -2 without memory.
int ask_number(const char* prompt, double* value) {
    screen_keeper scr;
    if (!scr.ok) return -2;
    fulwind(18, 9, 64, 11, ' ', 15, 1);
    ramputtext(18, 9, 64, 11, FRAME_SINGLE, 15, 1);
    puttextlin(19, 54, 10, 14, 1, prompt);
    std::string s;
    const int r = inpts(55, 10, 62, 9, 15, 1, s);
    if (r < 0) return r;
    if (r == 0) return 0;
    const char* p = s.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(p, &end);
    if (end == p || errno == ERANGE) return -1;
    while (*end == ' ')
        ++end;
    if (*end != 0) return -1;
    *value = v;
    return 1;
}

// "View profile on 3D": asks the two thresholds and shows the structure with the columns above
// the high one marked high and those below the low one low. Returns 0 to go back to the menu
// (also after Esc), 1 to leave the submenu with 0 (an input that is not a number), or a
// negative status.
int view_profile_3d(prof_work& w, const redtxt1& v1, const calc& clc, const std::string& path_prog,
                    const std::string& path_3str) {
    if (setdrivdir(path_prog) != 0) return -1;
    double low = 0, high = 0;
    int a = ask_number("  Max for Low profile values       :", &low);
    if (a == -2) return -2;
    if (a == -1) return 1;
    if (a == 0) return 0;
    a = ask_number("  Min for High profile values      :", &high);
    if (a == -2) return -2;
    if (a == -1) return 1;
    if (a == 0) return 0;
    screen_keeper scr;
    if (!scr.ok) return -2;
    int site[1] = {0};
    int len_site = 0;
    const int n = std::min(std::max(v1.colf, 0), static_cast<int>(w.vect_prof.size()));
    const profile_marks marks{w.vect_prof.data(), n, high, low};
    plot_3d(path_3str, site, &len_site, 0, {clc.atom, clc.radius}, marks, 1);
    return 0;
}

// F4: the drawn profile into the B-factor column of a copy of the loaded structure's file
// (NAME-profile-CODE.pdb beside it), for molecular viewers. -2 when a box cannot be shown.
int profile_to_structure(const prof_work& w, const redtxt1& v1, const std::string& path_3str) {
    if (w.flag_v_prof != 1) return prterr("The profile was not calculated");
    if (flag_3d_str() == 0 || path_3str.empty())
        return prterr("The 3-struct protein was not defind");
    const int n = std::min(std::max(v1.colf, 0), static_cast<int>(w.vect_prof.size()));
    const std::vector<double> values(w.vect_prof.begin(), w.vect_prof.begin() + n);
    const std::string out = bfactor_file_name(path_3str, "profile-" + std::to_string(w.n_stat));
    std::string reason;
    if (profile_into_bfactors(path_3str, values, out, reason) != 0)
        return prterr(write_failure_text(out, reason));
    std::string name = out.substr(out.find_last_of('/') + 1);
    if (name.size() > 44) name = "..." + name.substr(name.size() - 41);
    return prterr("O'K Boss !\n\r B-factors written to\n\r " + name);
}

// Header line i of a graph, without its padding and the blanks around it.
std::string head_line(const prof_graph& g, int i) {
    const char* line = g.head + i * PROF_HEAD_LINE;
    std::size_t n = 0;
    while (n < PROF_HEAD_LINE && line[n] != 0)
        ++n;
    std::string s(line, n);
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// F5: the drawn profile as CSV, one row per residue of the graph: its number and the value of
// each curve (the profile, and for the physico-chemical ones its mean plus and minus one standard
// deviation), written through the file chooser; the box names the file. -2 when memory runs out.
int profile_to_csv(const prof_work& w, std::string& path_res, const int* color_sn) {
    if (w.flag_v_prof != 1 || w.graph.npoint <= 0)
        return prterr("The profile was not calculated") < 0 ? -2 : 0;
    std::string name = head_line(w.graph, 2);
    if (name.empty()) name = head_line(w.graph, 0);
    if (name.empty()) name = "profile";
    std::vector<std::string> names = {name, "mean + 1 SD", "mean - 1 SD"};
    std::vector<std::vector<double>> curves;
    const std::size_t n = static_cast<std::size_t>(w.graph.npoint);
    for (std::size_t c = 0; c < static_cast<std::size_t>(w.graph.ncurve); ++c)
        curves.emplace_back(w.graph.curves.begin() + c * n, w.graph.curves.begin() + (c + 1) * n);
    names.resize(curves.size());
    const int r = csv_save(
        profile_csv(std::vector<double>(w.graph.xx.begin(), w.graph.xx.begin() + n), curves, names),
        path_res, color_sn);
    return r == -2 ? -2 : 0;
}

// The keys both profile submenus share: F4 writes the profile into the structure, F5 into a CSV
// file, F1 shows the help. Returns 1 when key was one of them and the submenu goes on, 0 when it
// was none of them, -2 when memory ran out, -1 when the help cannot be shown (the submenu then
// ends with 0).
int profile_key(int key, const prof_work& w, data_set& ds) {
    if (key == KEY_F4) return profile_to_structure(w, ds.v1, ds.path_3str) < 0 ? -2 : 1;
    if (key == KEY_F5) return profile_to_csv(w, ds.path_res, ds.color_sn) < 0 ? -2 : 1;
    if (key == KEY_F1) return profile_help(ds.path_prog) ? 1 : -1;
    return 0;
}

// What a key of a profile submenu does before an item is chosen: NEXT_KEY for the keys handled
// here (F1, F4, F5, and a leaving key whose question was answered Stay), ITEM for Enter, else
// the status the submenu ends with (0 after Esc or a help that cannot be shown, -2, or the key).
constexpr int NEXT_KEY = INT_MIN, ITEM = INT_MIN + 1;
int submenu_key(int key, const prof_work& w, data_set& ds) {
    if (key == KEY_ENTER) return ITEM;
    const int shared = profile_key(key, w, ds);
    if (shared == 1) return NEXT_KEY;
    if (shared < 0) return shared == -2 ? -2 : 0;
    if (!leave_profile_confirmed()) return NEXT_KEY;
    return key == KEY_ESC ? 0 : key;
}

} // namespace

int m_prof_phys(data_set& ds) {
    if (setdrivdir(ds.path_prog) != 0) return -1;
    std::string labels;
    std::vector<char> status;
    prof_work w;
    if (!labels_of(PHYS_ITEMS, PHYS_N, PHYS_W, labels, status) || !take_work(w, ds.v1)) return -2;
    const pulldown_layout layout{
        {labels, PHYS_N, PHYS_W, status.data()}, 47, 11, ds.color, ds.color[0]};
    int nwhite = 1;
    for (;;) {
        status[4] = 2;
        status[5] = status[6] = w.flag_v_prof == 1 ? 1 : 0;
        std::string keyword;
        int nkey = 0;
        const int key = menu_v1(keyword, layout, nwhite, nkey, {KEY_F4, KEY_F5});
        if (key < 0) return key;
        nwhite = nkey + 1;
        const int act = submenu_key(key, w, ds);
        if (act == NEXT_KEY) continue;
        if (act != ITEM) return act;

        if (nkey < 4) {
            if (ds.num_fun_vect == 0 || ds.flag_fun_vect == 0 || ds.fun_vect.empty()) {
                prterr("The function or property was not defind");
                return 0;
            }
            int fr, fun, pr;
            calc_ffp(ds.fun_vect[0], &fr, &fun, &pr);
            if (fun >= 12 && flag_3d_str() == 0) {
                prterr("The 3-struct protein was not defind");
                return 0;
            }
            w.flag_v_prof = 0;
            w.n_stat = PHYS_CODES[nkey];
            int st;
            {
                screen_keeper scr;
                if (!scr.ok) return -2;
                pr_wait("  WAIT !!! \n\r Calculation.");
                st = plot_prof(ds, w.vect_prof.data(), w.prop_rel.data(), &w.flag_v_prof,
                               ds.fun_vect.data(), 1, w.n_stat, &w.graph);
            }
            profile_drawn(w);
            if (st == -2 && !search_size_refusal().empty())
                st = prterr(" ERROR ! \n\r" + box_lines(search_size_refusal())) < 0 ? -2 : 0;
            if (st < 0 && st != -1000) return st;
        } else if (nkey == 5) {
            const int st = view_profile_3d(w, ds.v1, ds.clc, ds.path_prog, ds.path_3str);
            if (st == 1) return 0;
            if (st < 0) return st;
        } else if (nkey == 6) {
            w.name_res.clear();
            const int st = sav_prof(ds, w.bufscr.data(), w.vect_prof.data(), std::string(),
                                    std::string(), w.n_stat, w.flag_v_prof, w.name_res);
            if (st < 0) return st;
        }
    }
}

namespace {

// One alphabetical profile item, after the fragment check. Returns 0 to go back to the menu,
// 1 to leave the submenu with 0, or a negative status to leave with.
int alphab_profile(const alphab_item& it, prof_work& w, data_set& ds) {
    if (it.no_3d != nullptr && flag_3d_str() == 0) {
        prterr(it.no_3d);
        return 1;
    }
    fragm_keeper keep(ds.clc);
    ds.clc.flag_fragm = 0;
    factor_code placeholder = 0;
    calc_n_fact(&placeholder, 0, PLACEHOLDER_FUN, 0);
    w.flag_v_prof = 0;
    mark_saved(UNSAVED_PROFILE); // the profile drawn before is given up

    const int d = setdrivdir(ds.path_prog);
    if (d != 0) return d;
    std::string name, ext = ".MAT";
    int flgs = SN_MAT;
    {
        screen_keeper scr;
        if (!scr.ok) return -2;
        const int r = snortali(scr.cells.data(), name, flgs, ext, ds.color_sn);
        if (r < 0) return r;
    }
    if (flgs != 0 || name.empty()) return 0;
    std::string drive, dir;
    if (getdrivdir(drive, dir) != 0) return -1;
    const std::string path_mat = drive + dir + name;

    int n = 0, k = 0;
    const int c = chk_mat(path_mat, n, k);
    if (c < 0) {
        // A chosen name that cannot be opened is named, so that the command does not just end.
        if (c == -1 && prterr(data_error_text(-1, path_mat)) < 0) return -2;
        return 1;
    }
    if (n != MAT_SIZE || k != MAT_SIZE) {
        prterr(it.bad_matrix);
        return 0;
    }
    const int rd = read_mat_rel(std::span<double>(w.prop_rel), path_mat, w.head1, w.head2, n, k);
    if (rd < 0) return 0;
    if (n != MAT_SIZE || k != MAT_SIZE) return -1;
    w.name_res = name;
    // The class threshold is 0 unless a cutoff is asked for: a cutoff typed for an earlier
    // profile is not carried over.
    w.prop_rel[MATRIX_EXTRA] = 0;

    if (it.n_stat == PROF_COORD_COUNT_3D) {
        double cutoff = 0;
        const int a = ask_number("Currelation cutoff (%%)            :", &cutoff);
        if (a == -2) return -2;
        if (a <= 0 || cutoff < 0) return 1;
        w.prop_rel[MATRIX_EXTRA] = cutoff;
    }

    w.n_stat = it.n_stat;
    int st;
    {
        screen_keeper scr;
        if (!scr.ok) return -2;
        pr_wait("  WAIT !!! \n\r Calculation.");
        st = plot_prof(ds, w.vect_prof.data(), w.prop_rel.data(), &w.flag_v_prof, &placeholder, 1,
                       it.n_stat, &w.graph);
    }
    profile_drawn(w);
    if (st == -2 && !search_size_refusal().empty())
        st = prterr(" ERROR ! \n\r" + box_lines(search_size_refusal())) < 0 ? -2 : 0;
    if (st < 0 && st != -1000) return st;
    return 0;
}

} // namespace

int m_prof_alphab(data_set& ds) {
    std::string labels;
    std::vector<char> status;
    prof_work w;
    if (!labels_of(ALPHAB_ITEMS, ALPHAB_N, ALPHAB_W, labels, status) || !take_work(w, ds.v1))
        return -2;
    const pulldown_layout layout{
        {labels, ALPHAB_N, ALPHAB_W, status.data()}, 47, 12, ds.color, ds.color[0]};
    int nwhite = 1;
    for (;;) {
        status[10] = 2;
        status[11] = status[12] = w.flag_v_prof == 1 ? 1 : 0;
        std::string keyword;
        int nkey = 0;
        const int key = menu_v1(keyword, layout, nwhite, nkey, {KEY_F4, KEY_F5});
        if (key < 0) return key;
        nwhite = nkey + 1;
        const int act = submenu_key(key, w, ds);
        if (act == NEXT_KEY) continue;
        if (act != ITEM) return act;

        if (nkey < 10) {
            if (ds.m.markcol2[0] < ds.m.markcol1[0] || ds.m.cmcolm[0] == 0) {
                prterr("The fragments 1 was not defind");
                return 0;
            }
            const int st = alphab_profile(ALPHAB[nkey], w, ds);
            if (st == 1) return 0;
            if (st < 0) return st;
        } else if (nkey == 11) {
            const int st = view_profile_3d(w, ds.v1, ds.clc, ds.path_prog, ds.path_3str);
            if (st == 1) return 0;
            if (st < 0) return st;
        } else if (nkey == 12) {
            std::string file = w.name_res;
            const int st = sav_prof(ds, w.bufscr.data(), w.vect_prof.data(), w.head1, w.head2,
                                    w.n_stat, w.flag_v_prof, file);
            if (st < 0) return st;
        }
    }
}

int m_anal_prof(data_set& ds) {
    const char* const items[] = {"Phys - chem profiles ", "Alphabetical analysis"};
    std::string labels;
    std::vector<char> status;
    if (!labels_of(items, 2, 27, labels, status)) return -2;
    screen_keeper outer;
    if (!outer.ok) return -2;
    fulwind(45, 9, 72, 11, ' ', 7, 7);
    ramputtext(44, 8, 73, 12, FRAME_SINGLE, 0, 7);
    const menu_layout layout{{labels, 2, 27, status.data()}, 45, 9, 72, 11, ds.color};
    int nwhite = 1;
    for (;;) {
        std::string keyword;
        int nkey = 0;
        const int key = menu(keyword, layout, nwhite, nkey);
        if (key < 0) return key;
        nwhite = nkey + 1;
        if (key == KEY_ESC) return 0;
        if (key == KEY_F1) {
            if (!profile_help(ds.path_prog)) return 0;
            continue;
        }
        if (key != KEY_ENTER) return key;
        int st;
        {
            screen_keeper scr;
            if (!scr.ok) return -2;
            if (nkey == 0)
                st = m_prof_phys(ds);
            else
                st = m_prof_alphab(ds);
        }
        if (st < 0 && st != -1000) return st;
        if (st == KEY_CODE_CLICK) return st; // a click on the menu bar, for the bar to take
    }
}
