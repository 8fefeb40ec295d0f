// The Analysis pull-down, the factor editor and the analysis submenus (see analysis_menu.h).
//
// The factor list is kept as fun_vect with num_fun_vect == fun_vect.size(); the editor appends
// and removes codes, each code at most once, so the list never outgrows the room redef_fun
// computes for the usable fragments.
//
// The residue matrix of the word analyses is named by its full path (the directory the file
// chooser left current and the chosen name); that path goes to the enumeration in the place of
// the program path, so the detail report reads the titles of the very file that was chosen.
#include "analysis/analysis_menu.h"

#include "analysis/result_list.h"
#include "analysis/search_engine.h"
#include "analysis/analysis_step.h"
#include "data/data_set_loader.h"
#include "data/fragment_flag_keeper.h"
#include "data/unsaved_changes.h"
#include "data/matrix_files.h"
#include "data/structure.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "motifs/motif_menu.h"
#include "platform/frontend.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "profiles/profile_menus.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"
#include "ui/menus.h"
#include "ui/screen_keeper.h"
#include "ui/file_chooser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int PULLDOWN_SLOTS = 10;
constexpr int PULLDOWN_WIDTH = 29;
constexpr int MAT_BUF_DOUBLES = 5000 / 8;
constexpr int PLACEHOLDER_FUN = 11;

const char* const PULLDOWN_LABELS[PULLDOWN_SLOTS] = {
    "Factors definition", "", "Structure-activity", "Functional center", "Motifs search    ", "",
    "Profile analysis",   "", "Save last result",   "View last result"};

bool slot_usable(const markbl& m, int i) {
    return i >= 0 && i < m.nmcol && i < MAX_FRAGMENTS && m.cmcolm[i] != 0 &&
           m.markcol1[i] <= m.markcol2[i];
}

factor_code make_code(int fr, int fun, int pr) {
    factor_code c = 0;
    calc_n_fact(&c, fr, fun, pr);
    return c;
}

bool is_no_p(const int* fun_no_p, int fun) {
    for (int i = 0; i < N_FUN_NO_P; ++i)
        if (fun_no_p[i] == fun) return true;
    return false;
}

// Appends code when the list lacks it, else removes it (the codes behind it keep their order).
// Returns 0, or -2 when memory runs out.
int toggle_code(std::vector<factor_code>& fun_vect, unsigned& num_fun_vect, factor_code code) {
    fun_vect.resize(std::min<std::size_t>(fun_vect.size(), num_fun_vect));
    auto it = std::find(fun_vect.begin(), fun_vect.end(), code);
    if (it != fun_vect.end()) {
        fun_vect.erase(it);
    } else {
        try {
            fun_vect.push_back(code);
        } catch (const std::bad_alloc&) {
            return -2;
        }
    }
    num_fun_vect = static_cast<unsigned>(fun_vect.size());
    return 0;
}

bool list_has(const std::vector<factor_code>& fun_vect, unsigned num, factor_code code) {
    const std::size_t n = std::min<std::size_t>(fun_vect.size(), num);
    return std::find(fun_vect.begin(), fun_vect.begin() + static_cast<long>(n), code) !=
           fun_vect.begin() + static_cast<long>(n);
}

// True when a code of the first num of fun_vect, split into fragment and function, satisfies
// test(fr, fun).
template <typename Test>
bool any_code(const std::vector<factor_code>& fun_vect, unsigned num, Test test) {
    const std::size_t n = std::min<std::size_t>(fun_vect.size(), num);
    for (std::size_t i = 0; i < n; ++i) {
        int fr, fun, pr;
        calc_ffp(fun_vect[i], &fr, &fun, &pr);
        if (test(fr, fun)) return true;
    }
    return false;
}

bool list_has_fun(const std::vector<factor_code>& fun_vect, unsigned num, int curfr, int curfun) {
    return any_code(fun_vect, num, [&](int fr, int fun) { return fr == curfr && fun == curfun; });
}

bool list_has_fr(const std::vector<factor_code>& fun_vect, unsigned num, int curfr) {
    return any_code(fun_vect, num, [&](int fr, int) { return fr == curfr; });
}

bool has_site_factor(const std::vector<factor_code>& fun_vect, unsigned num) {
    return any_code(fun_vect, num, [](int, int fun) { return fun >= 12; });
}

// The 37-character name record of function fun, its 0 bytes shown as blanks.
std::string fun_name(const uchar* nam_fun, int fun) {
    std::string s(NAM_FUN_RECORD, ' ');
    for (int i = 0; i < NAM_FUN_RECORD; ++i) {
        const uchar c = nam_fun[fun * NAM_FUN_RECORD + i];
        if (c != 0) s[i] = static_cast<char>(c);
    }
    return s;
}

// A label of exactly width characters: text cut or padded with blanks.
std::string fit(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// The window of a list: cleared in grey on grey, single frame one cell outside in black on grey.
void list_window(int lf, int tp, int rt, int dn) {
    fulwind(lf, tp, rt, dn, ' ', 7, 7);
    ramputtext(lf - 1, tp - 1, rt + 1, dn + 1, FRAME_SINGLE, 0, 7);
}

// Labels of k1 items of width w (blank) and their status bytes (all st). False: no memory.
bool take_list(std::string& labels, std::vector<char>& status, int k1, int w, char st) {
    try {
        labels.assign(static_cast<std::size_t>(k1) * w, ' ');
        status.assign(static_cast<std::size_t>(k1), st);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// One pass of an editor list: the window round the layout's rectangle, the title (if any)
// centred on the frame's top row in white on blue, then menu from label nwhite. Returns menu's
// key; nwhite follows the highlight.
int list_pass(const menu_layout& layout, int& nwhite, int& nkey, const std::string& title,
              std::initializer_list<int> extra_keys = {}) {
    list_window(layout.lf, layout.tp, layout.rt, layout.dn);
    if (!title.empty()) ptxtcenr(layout.lf, layout.rt, layout.tp - 1, 15, 1, title);
    std::string keyword;
    nkey = 0;
    const int key = menu(keyword, layout, nwhite, nkey, extra_keys);
    if (key >= 0) nwhite = nkey + 1;
    return key;
}

// Alt+A in the factor editor: every function of the list, or every property of a function, on
// at once; pressed when all are on already, all off.
constexpr int KEY_ALT_A = 0x1E00;

// Puts code into the list (on) or takes it out. Returns 0, or -2 when memory runs out.
int set_code(std::vector<factor_code>& fun_vect, unsigned& num_fun_vect, factor_code code,
             bool on) {
    if (list_has(fun_vect, num_fun_vect, code) == on) return 0;
    return toggle_code(fun_vect, num_fun_vect, code);
}

// Alt+A over the given codes: all on, or all off when all are on. Returns 0 or -2.
int all_codes(std::vector<factor_code>& fun_vect, unsigned& num_fun_vect,
              const std::vector<factor_code>& codes) {
    bool all_on = true;
    for (factor_code c : codes)
        all_on = all_on && list_has(fun_vect, num_fun_vect, c);
    for (factor_code c : codes) {
        const int st = set_code(fun_vect, num_fun_vect, c, !all_on);
        if (st < 0) return st;
    }
    return 0;
}

// Help of a menu that first makes the program directory current; false when that fails.
bool help_in_prog_dir(const std::string& path_prog, int topic) {
    if (setdrivdir(path_prog) != 0) return false;
    help_run(topic);
    return true;
}

// Whether the last run_calc was interrupted by the user.
bool last_run_interrupted = false;

// The enumeration with code n_stat; -1000 (interrupted) counts as a normal end, and so does a
// value matrix too large for the memory, after a message that gives its size.
int run_calc(data_set& ds, double* prop_rel, const factor_code* list, unsigned num, int n_stat,
             int flag_calc, const std::string& path_run) {
    const int st =
        calc_var_fact(ds, ds.action.data(), prop_rel, list, num, n_stat, flag_calc, path_run);
    last_run_interrupted = st == STAT_INTERRUPTED;
    if (st == -2 && !search_size_refusal().empty())
        return prterr(" ERROR ! \n\r" + box_lines(search_size_refusal())) < 0 ? -2 : 0;
    return st == STAT_INTERRUPTED ? 0 : st;
}

// " Automatic" / " Hand" after making the program directory current. Sets *flag_calc and, for a
// search, empties the store under code n_stat. Returns 1 to run, 0 after Esc, -1 on failure.
int ask_mode(data_set& ds, int n_stat, int* flag_calc) {
    if (setdrivdir(ds.path_prog) != 0) return -1;
    const int ans = prterr_1("Your choice ?", " Automatic", " Hand");
    if (ans < 0) return -1;
    if (ans == KEY_ESC) return 0;
    if (ans == 1) {
        ds.res.n_stat = n_stat;
        ds.res.r_numst = 0;
        *flag_calc = 1;
        mark_unsaved(UNSAVED_RESULTS); // a new list replaces the one that may have been saved
    } else {
        *flag_calc = 0;
    }
    return 1;
}

// Before a run: nothing for the detail runner; otherwise the " Automatic" / " Hand" question
// and the wait box. Returns 1 to run, else what ask_mode returned.
int start_run(data_set& ds, int n_stat, bool detail, int* flag_calc) {
    *flag_calc = 0;
    if (detail) return 1;
    const int q = ask_mode(ds, n_stat, flag_calc);
    if (q <= 0) return q;
    pr_wait("  WAIT !!! \n\r Calculation.");
    return 1;
}

// The refusals of the factor analyses (regression, discriminant) before the calculation: the
// list, the groups (code 50) and the structure. Returns 1 to go on, else 0 after a refusal.
int check_factor_anal(const data_set& ds, int n_stat, const char* no_3d_msg) {
    if (ds.flag_fun_vect == 0 || ds.num_fun_vect == 0) {
        prterr("The function or property was not defind");
        return 0;
    }
    if (n_stat == N_STAT_DISCRIMINANT) {
        std::string msg;
        const int g = anal_group_check(ds.m, ds.v1.nstrf, msg);
        if (g != 0) {
            if (g > 0) prterr(msg);
            return 0;
        }
    }
    if (has_site_factor(ds.fun_vect, ds.num_fun_vect) && flag_3d_str() == 0) {
        prterr(no_3d_msg);
        return 0;
    }
    return 1;
}

// "2 h 5 min", "12 min 5 s" or "40 s".
std::string duration_text(double seconds) {
    const long t = seconds < 0 ? 0 : static_cast<long>(seconds + 0.5);
    char buf[48];
    if (t >= 3600)
        std::snprintf(buf, sizeof buf, "%ld h %ld min", t / 3600, t % 3600 / 60);
    else if (t >= 60)
        std::snprintf(buf, sizeof buf, "%ld min %ld s", t / 60, t % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld s", t);
    return buf;
}

// The progress line of the wait box, under its own lines: done of total, rate, time left.
void wait_box_progress(std::uint64_t done, std::uint64_t total, double rate, double left) {
    char buf[96];
    std::snprintf(buf, sizeof buf, " %llu of %llu, %.0f/s, %s left",
                  static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                  rate, duration_text(left).c_str());
    std::string line(buf);
    line.resize(50, ' ');
    puttextlin(15, 64, 11, 0, 15, line);
}

// The question before a long search. True goes on.
bool long_search_question(double seconds) {
    const std::string text =
        " The search will take\n\r about " + duration_text(seconds) + ".\n\r Go on ?";
    return prterr_1(text, "  YES", "   NO") == 1;
}

// The wait box's progress line and the long-search question, installed while a search runs.
struct search_hooks {
    explicit search_hooks(bool on) {
        if (!on) return;
        search_engine_set_progress(wait_box_progress);
        search_engine_set_long_question(long_search_question);
    }
    ~search_hooks() {
        search_engine_set_progress(nullptr);
        search_engine_set_long_question(nullptr);
    }
};

// What an automatic search did, for the menu that shows next: the hypotheses evaluated and
// the results stored, or only the stored ones after an interruption.
void search_notice(const data_set& ds) {
    const std::string stored = std::to_string(ds.res.r_numst) + " stored";
    const std::uint64_t seen = var_fr_count();
    if (last_run_interrupted)
        notice_post("Search interrupted, " + stored);
    else
        notice_post(std::to_string(seen) + (seen == 1 ? " hypothesis" : " hypotheses") +
                    " evaluated, " + stored);
}

// Regression or discriminant analysis. detail: the detail runner (no question, no wait box).
int factor_anal(data_set& ds, int n_stat, bool detail) {
    if (!check_factor_anal(ds, n_stat,
                           detail && n_stat == N_STAT_REGRESSION
                               ? "The 3D-struct protein was not defind"
                               : "The 3-struct protein was not defind"))
        return 0;
    double unused_matrix[442] = {};
    if (detail && setdrivdir(ds.path_prog) != 0) return -1;
    int flag_calc = 0;
    const int q = start_run(ds, n_stat, detail, &flag_calc);
    if (q <= 0) return q;
    int st = 0;
    {
        const search_hooks hooks(!detail);
        st = run_calc(ds, unused_matrix, ds.fun_vect.data(), ds.num_fun_vect, n_stat, flag_calc,
                      ds.path_prog);
    }
    if (st >= 0 && flag_calc == 1) search_notice(ds);
    return st;
}

// Cross-group variation (2) or conservation (3): the ".MAT" choice and the run over the windows
// of the marked fragments, merged. detail: the detail runner.
int word_anal(data_set& ds, int n_stat, bool detail) {
    if (!slot_usable(ds.m, 0)) {
        prterr("The fragments 1 was not defind");
        return 0;
    }
    if (setdrivdir(ds.path_prog) != 0) return -1;
    fragm_keeper keep(ds.clc);
    ds.clc.flag_fragm = 0;
    const factor_code placeholder = make_code(0, PLACEHOLDER_FUN, 0);

    std::vector<double> mat;
    try {
        mat.assign(MAT_BUF_DOUBLES, 0.0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    std::string name, ext = ".MAT";
    int flgs = SN_MAT;
    {
        screen_keeper scr;
        if (!scr.ok) return -2;
        const int d = setdrivdir(ds.path_prog);
        if (d != 0) return d;
        const int r = snortali(scr.cells.data(), name, flgs, ext, ds.color_sn);
        if (r < 0) return r;
    }
    if (flgs != 0 || name.empty()) return 0;
    std::string drive, dir;
    if (getdrivdir(drive, dir) != 0) return -1;
    const std::string path_mat = drive + dir + name;

    // A chosen name that cannot be opened (a link to nothing, a file gone meanwhile) is named,
    // so that the command does not just end.
    auto cannot_open = [&path_mat] { return prterr(data_error_text(-1, path_mat)) < 0 ? -2 : 0; };
    int n = 0, m = 0;
    const int c = chk_mat(path_mat, n, m);
    if (c == -1) return cannot_open();
    if (c < 0) return 0;
    if (n != MAT_SIZE || m != MAT_SIZE) {
        prterr("Uncorrect matrix property");
        return 0;
    }
    std::string head1, head2;
    const int rd = read_mat_rel(std::span<double>(mat), path_mat, head1, head2, n, m);
    if (rd == -1) return cannot_open();
    if (rd < 0) return 0;
    if (n != MAT_SIZE || m != MAT_SIZE) return -1;

    int flag_calc = 0;
    const int q = start_run(ds, n_stat, detail, &flag_calc);
    if (q <= 0) return q;
    const int st = run_calc(ds, mat.data(), &placeholder, 1, n_stat, flag_calc, path_mat);
    if (st >= 0 && flag_calc == 1) search_notice(ds);
    return st;
}

// A submenu of analyses: the items (36 characters each) in the framed window lf..rt x tp..dn.
// Returns the key that ended it and the 0-based item in *item.
int submenu(const std::vector<const char*>& items, int tp, int dn, int topic,
            const std::string& path_prog, const int* color, int* item) {
    std::string labels;
    std::vector<char> status;
    try {
        for (const char* s : items)
            labels += fit(s, 36);
        status.assign(items.size(), 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    int nwhite = 1;
    for (;;) {
        int nkey = 0;
        const menu_layout layout{
            {labels, static_cast<int>(items.size()), 36, status.data()}, 40, tp, 76, dn, color};
        const int key = list_pass(layout, nwhite, nkey, "");
        if (key == KEY_F1) {
            if (!help_in_prog_dir(path_prog, topic)) return 0;
            continue;
        }
        *item = nkey;
        return key;
    }
}

} // namespace

int anal_group_check(const markbl& m, int nstrf, std::string& msg) {
    msg.clear();
    const int n_lines = std::clamp(nstrf, 0, static_cast<int>(m.marklin.size()));
    std::vector<int> g;
    try {
        g.assign(m.marklin.begin(), m.marklin.begin() + n_lines);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::sort(g.begin(), g.end());
    int groups = 0, items = 0;
    for (int i = 0; i < n_lines; ++i) {
        if (i == 0 || g[i] != g[i - 1]) ++groups;
        if (g[i] != 0) ++items;
    }
    if (n_lines > 0 && g[0] == 0) --groups; // 0 is "no group"
    if (groups < 2) {
        msg = "Number group < 2 ";
        return 1;
    }
    if (groups + 1 >= items) {
        msg = "Number group >= number items";
        return 1;
    }
    for (int i = 0; i < n_lines;) {
        int j = i;
        while (j < n_lines && g[j] == g[i])
            ++j;
        if (g[i] != 0 && j - i < groups) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "Number observations\n\r in group %d < number groups",
                          g[i]);
            msg = buf;
            return 1;
        }
        i = j;
    }
    return 0;
}

int m_anal_f_f_p(const proper& ppt, const uchar* nam_fun, std::vector<factor_code>& fun_vect,
                 unsigned& num_fun_vect, int curfr, int curfun, const int* color) {
    if (ppt.nsprt <= 0) {
        prterr("  Undefind property.");
        return 0;
    }
    const int k1 = ppt.nsprt;
    constexpr int W = 60;
    std::string labels;
    std::vector<char> status;
    if (!take_list(labels, status, k1, W, 1)) return -2;
    const std::string title = fun_name(nam_fun, curfun);
    int nwhite = 1;
    for (;;) {
        for (int p = 0; p < k1; ++p) {
            char* item = &labels[static_cast<std::size_t>(p) * W];
            for (int i = 0; i < W; ++i) {
                const std::size_t at = static_cast<std::size_t>(p) * SCALE_NAME_SIZE + i;
                const char c = at < ppt.nprt.size() ? ppt.nprt[at] : 0;
                item[i] = (c == 0 || c == '\n' || c == '\r') ? ' ' : c;
            }
            const bool on = list_has(fun_vect, num_fun_vect, make_code(curfr, curfun, p));
            // The state from character 54 on: a name shows at most 54 characters.
            std::copy_n(on ? "On    " : "Off   ", 6, item + 54);
        }
        int nkey = 0;
        const menu_layout layout{{labels, k1, W, status.data()}, 15, 10, 75, 21, color};
        const int key = list_pass(layout, nwhite, nkey, title, {KEY_ALT_A});
        if (key < 0) return key;
        switch (key) {
            case KEY_ESC:
                return 0;
            case KEY_LEFT:
            case KEY_RIGHT:
                return key;
            case KEY_F1:
                help_run(HELP_TOPIC_PROPERTIES);
                break;
            case KEY_ALT_A: {
                std::vector<factor_code> codes;
                try {
                    for (int p = 0; p < k1; ++p)
                        codes.push_back(make_code(curfr, curfun, p));
                } catch (const std::bad_alloc&) {
                    return -2;
                }
                const int st = all_codes(fun_vect, num_fun_vect, codes);
                if (st < 0) return st;
                break;
            }
            case KEY_ENTER: {
                const int st = toggle_code(fun_vect, num_fun_vect, make_code(curfr, curfun, nkey));
                if (st < 0) return st;
                break;
            }
            default:
                break;
        }
    }
}

int m_anal_f_f(data_set& ds, int curfr) {
    if (ds.flag_fun_vect == 0) {
        prterr("  Undefind function or fragments.");
        return 0;
    }
    int funs[N_FUNCTIONS];
    int k1 = 0;
    for (int f = 0; f < N_FUNCTIONS; ++f)
        if (ds.clc.flag_fun[f]) funs[k1++] = f;
    if (k1 == 0) {
        prterr("  Undefind functions.");
        return 0;
    }
    constexpr int W = 43;
    std::string labels;
    std::vector<char> status;
    if (!take_list(labels, status, k1, W, 1)) return -2;
    char title[64];
    if (ds.clc.flag_fragm == 0)
        std::snprintf(title, sizeof title, "Merge fragments");
    else
        std::snprintf(title, sizeof title, "Fragment %2d pos%4d- %4d", curfr + 1,
                      ds.m.markcol1[curfr], ds.m.markcol2[curfr]);
    int nwhite = 1;
    for (;;) {
        for (int i = 0; i < k1; ++i) {
            const int f = funs[i];
            const bool on =
                is_no_p(ds.fun_no_p, f)
                    ? list_has(ds.fun_vect, ds.num_fun_vect, make_code(curfr, f, PR_NONE))
                    : list_has_fun(ds.fun_vect, ds.num_fun_vect, curfr, f);
            labels.replace(static_cast<std::size_t>(i) * W, W,
                           fit(fun_name(ds.nam_fun.data(), f) + (on ? "On " : "Off"), W));
        }
        int nkey = 0;
        const menu_layout layout{{labels, k1, W, status.data()}, 28, 8, 71, 20, ds.color};
        const int key = list_pass(layout, nwhite, nkey, title, {KEY_ALT_A});
        if (key < 0) return key;
        switch (key) {
            case KEY_ESC:
                return 0;
            case KEY_LEFT:
            case KEY_RIGHT:
                return key;
            case KEY_F1:
                help_run(HELP_TOPIC_FUNCTIONS);
                break;
            case KEY_ALT_A: {
                // Every function of the list: those without a property once, the others with
                // every loaded scale.
                std::vector<factor_code> codes;
                try {
                    for (int i = 0; i < k1; ++i) {
                        const int f = funs[i];
                        if (is_no_p(ds.fun_no_p, f))
                            codes.push_back(make_code(curfr, f, PR_NONE));
                        else
                            for (int p = 0; p < ds.ppt.nsprt; ++p)
                                codes.push_back(make_code(curfr, f, p));
                    }
                } catch (const std::bad_alloc&) {
                    return -2;
                }
                const int st = all_codes(ds.fun_vect, ds.num_fun_vect, codes);
                if (st < 0) return st;
                break;
            }
            case KEY_ENTER: {
                const int f = funs[nkey];
                int st;
                if (is_no_p(ds.fun_no_p, f)) {
                    st = toggle_code(ds.fun_vect, ds.num_fun_vect, make_code(curfr, f, PR_NONE));
                } else {
                    screen_keeper scr;
                    if (!scr.ok) return -2;
                    st = m_anal_f_f_p(ds.ppt, ds.nam_fun.data(), ds.fun_vect, ds.num_fun_vect,
                                      curfr, f, ds.color);
                }
                if (st < 0) return st;
                break;
            }
            default:
                break;
        }
    }
}

int m_anal_f(data_set& ds) {
    if (ds.m.nmcol == 1 && ds.m.cmcolm[0] == 0) {
        prterr("The fragment was not defind");
        return 0;
    }
    if (ds.flag_fun_vect == 0) {
        prterr("The functions or property was not defind");
        return 0;
    }
    if (ds.clc.flag_fragm == 0) {
        if (!slot_usable(ds.m, 0)) {
            prterr("The fragments 1 was not defind");
            return 0;
        }
        screen_keeper scr;
        if (!scr.ok) return -2;
        return m_anal_f_f(ds, 0);
    }
    const int nmcol = std::clamp(ds.m.nmcol, 0, MAX_FRAGMENTS);
    bool any = false;
    for (int i = 0; i < nmcol; ++i)
        any = any || slot_usable(ds.m, i);
    // A list in which every item is disabled would offer nothing: refused as an empty mark.
    if (!any) {
        prterr("The fragment was not defind");
        return 0;
    }

    constexpr int W = 37;
    std::string labels;
    std::vector<char> status;
    if (!take_list(labels, status, nmcol, W, 0)) return -2;
    int nwhite = 1;
    for (;;) {
        for (int i = 0; i < nmcol; ++i) {
            char item[64];
            if (slot_usable(ds.m, i)) {
                const bool on = list_has_fr(ds.fun_vect, ds.num_fun_vect, i);
                std::snprintf(item, sizeof item, "Fragmen %2d pos.%4d -%4d      %s", i + 1,
                              ds.m.markcol1[i], ds.m.markcol2[i], on ? "On " : "Off");
                status[i] = 1;
            } else {
                std::snprintf(item, sizeof item, "Fragmen %2d pos.   undefind  ", i + 1);
                status[i] = 0;
            }
            labels.replace(static_cast<std::size_t>(i) * W, W, fit(item, W));
        }
        int nkey = 0;
        const menu_layout layout{{labels, nmcol, W, status.data()}, 36, 5, 73, 15, ds.color};
        const int key = list_pass(layout, nwhite, nkey, "");
        if (key < 0) return key;
        switch (key) {
            case KEY_ESC:
                return 0;
            case KEY_F1:
                help_run(HELP_TOPIC_FRAGMENTS);
                break;
            case KEY_ENTER: {
                screen_keeper scr;
                if (!scr.ok) return -2;
                const int st = m_anal_f_f(ds, nkey);
                if (st < 0) return st;
                break;
            }
            default:
                return key; // Left, Right and any other key that ended the list
        }
    }
}

int m_anal_mod(data_set& ds) {
    int item = 0;
    const int key = submenu(
        {"Multiple regression analysis", "Discriminant analysis       ", "Cross groups variation"},
        8, 11, HELP_TOPIC_STRUCT_ACT, ds.path_prog, ds.color, &item);
    if (key != KEY_ENTER) return key == KEY_ESC ? 0 : key;
    switch (item) {
        case 0:
            return factor_anal(ds, N_STAT_REGRESSION, false);
        case 1:
            return factor_anal(ds, N_STAT_DISCRIMINANT, false);
        default:
            return word_anal(ds, N_STAT_CROSS_GROUPS, false);
    }
}

int m_anal_func(data_set& ds) {
    int item = 0;
    const int key = submenu({"Amino acid conservation"}, 8, 13, HELP_TOPIC_FUNC_CENTER,
                            ds.path_prog, ds.color, &item);
    if (key != KEY_ENTER) return key == KEY_ESC ? 0 : key;
    return word_anal(ds, N_STAT_CONSERVATION, false);
}

int proc_anal_mod(data_set& ds, int flg_stat) {
    switch (flg_stat) {
        case N_STAT_REGRESSION:
        case N_STAT_DISCRIMINANT:
            return factor_anal(ds, flg_stat, true);
        case N_STAT_CROSS_GROUPS:
        case N_STAT_CONSERVATION:
            return word_anal(ds, flg_stat, true);
        default:
            return 0;
    }
}

int men_analysis(data_set& ds) {
    std::string labels;
    std::vector<char> status;
    try {
        for (const char* s : PULLDOWN_LABELS)
            labels += fit(s, PULLDOWN_WIDTH);
        status.assign(PULLDOWN_SLOTS, 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    const int pr = redef_fun(ds.m, ds.ppt, ds.clc, ds.fun_vect, ds.num_fun_vect, ds.flag_fun_vect);
    if (pr < 0) return pr;

    const pulldown_layout layout{
        {labels, PULLDOWN_SLOTS, PULLDOWN_WIDTH, status.data()}, 37, 3, ds.color, ds.color[0]};
    int nwhite = 1;
    for (;;) {
        for (int i : {1, 5, 7})
            status[i] = 2;
        status[8] = status[9] = ds.res.r_numst > 0 ? 1 : 0;
        std::string keyword;
        int nkey = 0;
        notice_show();
        const int key = menu_v1(keyword, layout, nwhite, nkey);
        if (key < 0) return key;
        nwhite = nkey + 2 > PULLDOWN_SLOTS ? nkey + 1 : nkey + 2;
        switch (key) {
            case KEY_ESC:
                return 0;
            case KEY_LEFT:
            case KEY_RIGHT:
                return key;
            case KEY_F1:
                nwhite = nkey + 1;
                if (!help_in_prog_dir(ds.path_prog, HELP_TOPIC_ANALYSIS)) return 0;
                continue;
            case KEY_ENTER:
                break;
            default:
                return key;
        }

        screen_keeper scr;
        if (!scr.ok) return -2;
        int st = 0;
        switch (nkey) {
            case 0:
                if (setdrivdir(ds.path_prog) != 0) return 0;
                st = m_anal_f(ds);
                break;
            case 2:
                st = m_anal_mod(ds);
                nwhite = 3;
                break;
            case 3:
                st = m_anal_func(ds);
                nwhite = 4;
                break;
            case 4:
                st = m_anal_motif(ds);
                nwhite = 7;
                break;
            case 6:
                st = m_anal_prof(ds);
                nwhite = 7;
                break;
            case 8:
                st = m_anal_save_r(ds);
                nwhite = 9;
                break;
            case 9:
                st = m_anal_view(ds);
                nwhite = 10;
                break;
            default:
                break;
        }
        if (st < 0) return st;
        if (st == KEY_CODE_CLICK) return st; // a click on the menu bar, for the bar to take
    }
}
