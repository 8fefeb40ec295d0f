// The Options windows. They share one pattern: save the screen, fill the window and frame it,
// then pass after pass refresh the value text of every item and its enable byte and let `menu`
// choose a line; Enter acts on the line (a toggle, a cycle, a number field, an inner window).
// Numbers typed are taken only inside their ranges; anything else is dropped without a message.
#include "data/options_menu.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/field_editors.h"
#include "ui/keys.h"
#include "ui/menus.h"
#include "ui/file_chooser.h"

namespace {

constexpr int FIELD_FG = 15, FIELD_BG = 1; // number fields: white on blue

// An on/off setting turned to its other state (any value other than 0 counts as on).
void switch_flag(uchar& f) {
    f = f ? 0 : 1;
}

// The whole text screen, taken at a window's start and put back when it returns.
struct saved_screen {
    std::vector<std::uint8_t> cells;
    bool take() {
        try {
            cells.assign(static_cast<std::size_t>(SCREEN_COLS) * SCREEN_ROWS * 2, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, cells.data());
        return true;
    }
    void put_back() const {
        if (!cells.empty()) scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, cells.data());
    }
};

// Items of a fixed width one after another.
struct items {
    std::string text;
    int width = 0;
    void make(int k, int w) {
        width = w;
        text.assign(static_cast<std::size_t>(k) * static_cast<std::size_t>(w), ' ');
    }
    // Writes s into item i from character pos on, never past the item's end.
    void put(int i, int pos, const std::string& s) {
        for (std::size_t c = 0; c < s.size() && pos + static_cast<int>(c) < width; ++c)
            text[static_cast<std::size_t>(i * width + pos) + c] = s[c];
    }
    // Blanks item i from pos on and writes s there.
    void value(int i, int pos, const std::string& s) {
        for (int c = pos; c < width; ++c)
            text[static_cast<std::size_t>(i * width + c)] = ' ';
        put(i, pos, s);
    }
};

// The window's cells lf..rt x tp..dn in grey with a single-line frame one cell outside.
void window_frame(int lf, int tp, int rt, int dn, const int* color) {
    fulwind(lf, tp, rt, dn, ' ', 7, 7);
    ramputtext(lf - 1, tp - 1, rt + 1, dn + 1, FRAME_SINGLE, color[0], color[1]);
}

// The cells of a window: columns lf..rt, rows tp..dn.
struct window_cells {
    int lf = 0, tp = 0, rt = 0, dn = 0;
};

// A window's start: k items of width w, the screen taken into scr, the window on the cells at
// framed. 0, or -2 when memory runs out (nothing drawn then).
int open_window(saved_screen& scr, items& it, int k, int w, const window_cells& at,
                const int* color) {
    try {
        it.make(k, w);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (!scr.take()) return -2;
    window_frame(at.lf, at.tp, at.rt, at.dn, color);
    return 0;
}

void put_labels(items& it, const char* const* labels, int k) {
    for (int i = 0; i < k; ++i)
        it.put(i, 0, labels[i]);
}

// Every window closes on what `menu` returns other than Enter and F1: a failure (returned as
// it is), Esc (returned as 0) or another key (returned for the caller to act on).
bool closes_window(int key) {
    return key < 0 || (key != KEY_ENTER && key != KEY_F1);
}

int closing_status(int key) {
    return key == KEY_ESC ? 0 : key;
}

// How a window takes the key its menu ended on: a key that closes it, F1 (the help of topic
// help_topic shown, the same line lit again), or Enter on line nkey.
enum class window_key { closes, help, enter };
window_key take_key(int key, int nkey, int help_topic, int& nwhite) {
    if (closes_window(key)) return window_key::closes;
    if (key != KEY_F1) return window_key::enter;
    help_run(help_topic);
    nwhite = nkey + 1;
    return window_key::help;
}

std::string num_text(long v) {
    return std::to_string(v) + "  ";
}

std::string on_off(int flag) {
    return flag == 1 ? "On " : "Off";
}

// An integer the user typed, read as atol reads it (leading blanks, a sign, the digits that
// follow); text without a number gives 0, which no range here takes. False when the number is
// out of the range of long.
bool read_long(const std::string& s, long& v) {
    errno = 0;
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str()) v = 0; // atol gives 0: refused by every range here
    return errno != ERANGE;
}

// A number field over columns lf..rt of row tp for up to n - 1 characters, offered init first.
// Returns inpts's result; text is what was confirmed.
int number_field(int lf, int rt, int tp, int n, const std::string& init, std::string& text) {
    text = init;
    return inpts(lf, tp, rt, n, FIELD_FG, FIELD_BG, text);
}

// The integer field of a line: true when a value in lo..hi was confirmed and stored.
// r receives inpts's status (negative on failure).
bool int_line(int lf, int rt, int row, int n, int& field, long lo, long hi, int& r) {
    std::string text;
    r = number_field(lf, rt, row, n, std::to_string(field), text);
    if (r <= 0) return false;
    long v = 0;
    if (!read_long(text, v) || v < lo || v > hi) return false;
    field = static_cast<int>(v);
    return true;
}

// The name of function k (37 bytes of nam_fun, 0 shown as blank).
std::string fun_name(const uchar* nam_fun, int k) {
    std::string s(NAM_FUN_RECORD, ' ');
    if (nam_fun == nullptr) return s;
    for (int c = 0; c < NAM_FUN_RECORD; ++c) {
        const uchar ch = nam_fun[k * NAM_FUN_RECORD + c];
        if (ch == 0) break;
        s[static_cast<std::size_t>(c)] = static_cast<char>(ch);
    }
    return s;
}

// ---- Function lists.

int function_list(calc& clc, const uchar* nam_fun, const int* color, int base, int tp, int dn,
                  int help_topic) {
    constexpr int K = 12, W = 43, LF = 17, RT = 60;
    saved_screen scr;
    items it;
    char status[K];
    if (open_window(scr, it, K, W, {LF, tp, RT, dn}, color) != 0) return -2;
    const menu_layout layout{{it.text, K, W, status}, LF, tp, RT, dn, color};
    for (int i = 0; i < K; ++i)
        it.put(i, 0, fun_name(nam_fun, base + i));
    int nwhite = 1;
    for (;;) {
        for (int i = 0; i < K; ++i) {
            it.value(i, NAM_FUN_RECORD, on_off(clc.flag_fun[base + i]));
            // Function 11 ("Empty function 2") can never be switched on.
            status[i] = (base + i == 11) ? 0 : 1;
        }
        std::string keyword;
        int nkey = 0;
        const int key = menu(keyword, layout, nwhite, nkey);
        const window_key how = take_key(key, nkey, help_topic, nwhite);
        if (how == window_key::closes) {
            scr.put_back();
            return closing_status(key);
        }
        if (how == window_key::help) continue;
        switch_flag(clc.flag_fun[base + nkey]);
        nwhite = nkey + 1 < K ? nkey + 2 : nkey + 1;
    }
}

// ---- The property list.

// Returns 0 or a negative status; vppt changes on Enter and F1.
int property_list(proper& ppt, const int* color) {
    constexpr int LF = 8, TP = 14, RT = 70, DN = 20, W = 60;
    const int k = ppt.nsprt;
    if (k <= 0) return 0;
    saved_screen scr;
    items it;
    std::vector<char> status;
    try {
        status.assign(static_cast<std::size_t>(k), 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (open_window(scr, it, k, W, {LF, TP, RT, DN}, color) != 0) return -2;
    const menu_layout layout{{it.text, k, W, status.data()}, LF + 1, TP, RT, DN, color};
    for (int i = 0; i < k; ++i) {
        std::string name(W, ' ');
        for (int c = 0; c < W; ++c) {
            const std::size_t at = static_cast<std::size_t>(i) * SCALE_NAME_SIZE + c;
            if (at >= ppt.nprt.size() || ppt.nprt[at] == 0) break;
            const char ch = ppt.nprt[at];
            name[static_cast<std::size_t>(c)] = (ch == '\n' || ch == '\r') ? ' ' : ch;
        }
        it.put(i, 0, name);
    }
    int nwhite = ppt.vppt >= 1 && ppt.vppt <= k ? ppt.vppt : 1;
    for (;;) {
        std::string keyword;
        int nkey = 0;
        const int key = menu(keyword, layout, nwhite, nkey);
        if (key < 0) {
            scr.put_back();
            return key;
        }
        if (key == KEY_F1) {
            help_run(HELP_TOPIC_PROPERTY_LIST);
            ppt.vppt = nkey + 1;
            nwhite = nkey + 1;
            continue;
        }
        if (key == KEY_ENTER) ppt.vppt = nkey + 1;
        scr.put_back();
        return 0;
    }
}

} // namespace

int opt_cycle_basis(calc& clc) {
    auto set = [&](int from, int to, uchar v) {
        for (int i = from; i <= to; ++i)
            clc.flag_fun[i] = v;
    };
    switch (clc.flag_struct) {
        case 1:
            clc.flag_struct = 2;
            set(0, 11, 0);
            set(12, 23, 1);
            break;
        case 2:
            clc.flag_struct = 3;
            set(0, 23, 1);
            break;
        case 3:
            clc.flag_struct = 1;
            set(0, 11, 1);
            set(12, 23, 0);
            break;
        default:
            set(0, 11, 1);
            set(12, 23, 0);
            break;
    }
    clc.flag_fun[11] = 0;
    return 0;
}

int m_opt_calc_f1(calc& clc, const uchar* nam_fun, const int* color) {
    return function_list(clc, nam_fun, color, 0, 8, 19, HELP_TOPIC_FUNCTIONS_1D);
}

int m_opt_calc_f3(calc& clc, const uchar* nam_fun, const int* color) {
    return function_list(clc, nam_fun, color, 12, 9, 23, HELP_TOPIC_FUNCTIONS_3D);
}

int m_opt_coord(calc& clc, res_1& /*res*/, const uchar* /*nam_fun*/, const int* color) {
    constexpr int K = 4, W = 31, LF = 15, TP = 13, RT = 46, DN = 17, VAL = 21;
    static const char* const labels[K] = {"Left", "Top", "Right", "Down"};
    static const int lo[K] = {1, 1, 2, 1}, hi[K] = {78, 24, 80, 25};
    saved_screen scr;
    items it;
    char status[K] = {1, 1, 1, 1};
    if (open_window(scr, it, K, W, {LF, TP, RT, DN}, color) != 0) return -2;
    const menu_layout layout{{it.text, K, W, status}, LF, TP, RT, DN, color};
    put_labels(it, labels, K);
    int nwhite = 1;
    for (;;) {
        for (int i = 0; i < K; ++i)
            it.value(i, VAL, num_text(clc.coord[i]));
        std::string keyword;
        int nkey = 0;
        const int key = menu(keyword, layout, nwhite, nkey);
        const window_key how = take_key(key, nkey, HELP_TOPIC_GRAPH_WINDOW, nwhite);
        if (how == window_key::closes) {
            scr.put_back();
            return closing_status(key);
        }
        if (how == window_key::help) continue;
        const int chosen = nkey;
        menu(keyword, layout, 0, nkey);
        int r = 0;
        const bool taken =
            int_line(32, 42, TP + chosen, 5, clc.coord[chosen], lo[chosen], hi[chosen], r);
        if (r < 0) {
            scr.put_back();
            return r;
        }
        nwhite = (taken && chosen < K - 1) ? chosen + 2 : chosen + 1;
    }
}

int m_opt_calc(calc& clc, res_1& res, const uchar* nam_fun, const int* color) {
    constexpr int K = 13, W = 31, LF = 15, TP = 5, RT = 46, DN = 17, VAL = 21;
    static const char* const labels[K] = {
        "Analysis based on",   "Functions 1D struct", "Functions 3D struct", "Hypotheses amount",
        "Min frame",           "Max frame",           "Gaps treatment",      "Fragments",
        "Min num. of factors", "Max num. of factors", "Cutoff radius",       "Type of input atoms",
        "Profile smoothing"};
    saved_screen scr;
    items it;
    char status[K];
    if (open_window(scr, it, K, W, {LF, TP, RT, DN}, color) != 0) return -2;
    const menu_layout layout{{it.text, K, W, status}, LF, TP, RT, DN, color};
    put_labels(it, labels, K);
    auto leave = [&](int r) {
        scr.put_back();
        return r;
    };
    int nwhite = 1;
    for (;;) {
        static const char* const basis[] = {"1D-struct ", "3D-struct ", "1/3-struct"};
        it.value(0, VAL - 1,
                 clc.flag_struct >= 1 && clc.flag_struct <= 3 ? basis[clc.flag_struct - 1] : "");
        it.value(3, VAL, num_text(clc.amount));
        it.value(4, VAL, num_text(clc.min_fr));
        it.value(5, VAL, num_text(clc.max_fr));
        it.value(6, VAL, clc.flag_gaps == 1 ? "ignore " : "exclude");
        it.value(7, VAL, clc.flag_fragm == 1 ? "split" : "merge");
        it.value(8, VAL, num_text(clc.min_n_fact));
        it.value(9, VAL, num_text(clc.max_n_fact));
        char radius[64];
        std::snprintf(radius, sizeof radius, "%6.2f", clc.radius);
        it.value(10, VAL, radius);
        static const char* const atoms[] = {"CA ", "CB ", "ALL"};
        it.value(11, VAL, clc.atom >= 1 && clc.atom <= 3 ? atoms[clc.atom - 1] : "");
        it.value(12, VAL, clc.flag_sm == 1 ? "On " : "Off");
        for (int i = 0; i < K; ++i)
            status[i] = 1;
        status[1] = (clc.flag_struct == 1 || clc.flag_struct == 3) ? 1 : 0;
        status[2] = (clc.flag_struct == 2 || clc.flag_struct == 3) ? 1 : 0;

        std::string keyword;
        int nkey = 0;
        const int key = menu(keyword, layout, nwhite, nkey);
        const window_key how = take_key(key, nkey, HELP_TOPIC_CALCULATION, nwhite);
        if (how == window_key::closes) return leave(closing_status(key));
        if (how == window_key::help) continue;

        const int row = TP + nkey;
        const int next = nkey + 2, stays = nkey + 1;
        nwhite = next;
        int r = 0;
        auto number_line = [&](int& field, long lo, long hi) {
            menu(keyword, layout, 0, nkey);
            const bool taken = int_line(32, 42, row, 5, field, lo, hi, r);
            if (!taken) nwhite = stays;
            return taken;
        };
        const int chosen = nkey;
        switch (chosen) {
            case 0:
                opt_cycle_basis(clc);
                nwhite = stays;
                break;
            case 1:
            case 2: {
                r = chosen == 1 ? m_opt_calc_f1(clc, nam_fun, color)
                                : m_opt_calc_f3(clc, nam_fun, color);
                break; // Left, Right and other keys only close the list
            }
            case 3:
                if (number_line(clc.amount, 1, 100)) {
                    // A new store for the new amount; every stored result is dropped.
                    const int a = alloc_res1(res, clc);
                    if (a != 0) return leave(a);
                }
                break;
            case 4:
                number_line(clc.min_fr, 1, 5000);
                break;
            case 5:
                number_line(clc.max_fr, 1, 5000);
                break;
            case 6:
                switch_flag(clc.flag_gaps);
                break;
            case 7:
                switch_flag(clc.flag_fragm);
                break;
            case 8:
                number_line(clc.min_n_fact, 1, 8);
                break;
            case 9:
                number_line(clc.max_n_fact, 1, 8);
                break;
            case 10: {
                menu(keyword, layout, 0, nkey);
                char old[64];
                std::snprintf(old, sizeof old, "%f", clc.radius);
                std::string text;
                r = number_field(32, 42, row, 6, std::string(old).substr(0, 4), text);
                const double v = r > 0 ? std::atof(text.c_str()) : 0.0;
                if (r > 0 && v > 0.0 && v <= 100.0)
                    clc.radius = v;
                else
                    nwhite = stays;
                break;
            }
            case 11:
                clc.atom = (clc.atom == 1 || clc.atom == 2) ? clc.atom + 1 : 1;
                nwhite = stays;
                break;
            case 12:
                clc.flag_sm = clc.flag_sm == 1 ? 0 : 1;
                nwhite = stays;
                break;
            default:
                break;
        }
        if (r < 0) return leave(r);
        if (r == KEY_CODE_CLICK) return leave(r); // a click on the menu bar, for the bar to take
    }
}

int men_option(redtxt1& v1, markbl& m, proper& ppt, seq_dat& sd, calc& clc, res_1& res,
               const uchar* nam_fun, const int* color) {
    constexpr int K = 12, W = 36, LF = 6, TP = 3, RT = 43, DN = 14, VAL = 27;
    static const char* const labels[K] = {
        "Calculation",          "Sequences display mode",    "Display residues expousure",
        "Display 2D structure", "Display protein name",      "Display activity",
        "View marked fragment", "Window for protein name",   "Window for activities",
        "Window for graphics",  "Show property on a screen", "Sorting by"};
    saved_screen scr;
    items it;
    char status[K];
    if (open_window(scr, it, K, W, {LF, TP, RT, DN}, color) != 0) return -2;
    const menu_layout layout{{it.text, K, W, status}, LF, TP, RT, DN, color};
    put_labels(it, labels, K);
    auto leave = [&](int r) {
        scr.put_back();
        return r;
    };
    // Items 1 to 6: what the protein window shows, each on or off.
    uchar* const shown[6] = {&v1.flag,      &v1.flag_exp, &v1.flag_str,
                             &sd.flag_nseq, &sd.flag_dat, &m.flag_mcol};
    int nwhite = 1;
    for (;;) {
        it.value(1, VAL, v1.flag == 1 ? "Sequence" : "Change  ");
        it.value(2, VAL, on_off(v1.flag_exp));
        it.value(3, VAL, on_off(v1.flag_str));
        it.value(4, VAL, on_off(sd.flag_nseq));
        it.value(5, VAL, on_off(sd.flag_dat));
        it.value(6, VAL, m.flag_mcol == 1 ? "All    " : "Current");
        it.value(7, VAL, num_text(sd.lenws));
        it.value(8, VAL, num_text(sd.lenwd));
        it.value(11, VAL, sd.flag_sort_de == 1 ? "decreas" : "increas");
        for (int i = 0; i < K; ++i)
            status[i] = 1;
        status[7] = sd.flag_nseq == 1 ? 1 : 0;
        status[8] = sd.flag_dat == 1 ? 1 : 0;
        status[10] = ppt.nsprt > 0 ? 1 : 0;

        std::string keyword;
        int nkey = 0;
        const int key = menu(keyword, layout, nwhite, nkey);
        const window_key how = take_key(key, nkey, HELP_TOPIC_OPTIONS, nwhite);
        if (how == window_key::closes) return leave(closing_status(key));
        if (how == window_key::help) continue;

        const int chosen = nkey;
        const int next = chosen + 2, stays = chosen + 1;
        nwhite = next;
        int r = 0;
        switch (chosen) {
            case 0: {
                saved_screen inner;
                if (!inner.take()) return leave(-2);
                r = m_opt_calc(clc, res, nam_fun, color);
                inner.put_back();
                break;
            }
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
                switch_flag(*shown[chosen - 1]);
                break;
            case 7:
            case 8: {
                menu(keyword, layout, 0, nkey);
                int value = chosen == 7 ? sd.lenws : sd.lenwd;
                const int other = chosen == 7 ? sd.lenwd : sd.lenws;
                // Both columns together must leave room for the sequences.
                if (int_line(33, 36, TP + chosen, 4, value, 1, 70L - other, r)) {
                    (chosen == 7 ? sd.lenws : sd.lenwd) = value;
                } else {
                    nwhite = stays;
                }
                break;
            }
            case 9:
                r = m_opt_coord(clc, res, nam_fun, color);
                nwhite = stays;
                break;
            case 10:
                r = property_list(ppt, color);
                nwhite = stays;
                break;
            case 11:
                switch_flag(sd.flag_sort_de);
                nwhite = stays;
                break;
            default:
                break;
        }
        if (r < 0) return leave(r);
        if (r == KEY_CODE_CLICK) return leave(r); // a click on the menu bar, for the bar to take
    }
}
