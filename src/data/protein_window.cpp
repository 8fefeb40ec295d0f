// The protein window: drawing (prred2, printbar2, the key-hint lines), the three key modes of
// redrab2 (sequence, name column, activity column), residue edits, fragments and groups, the word
// search of F7 and the case operations. Everything works in place on the shared records and
// buffers; nothing is written to disk here. Calls across folders: data/protein_sorts.h (Alt+S).
#include "data/protein_window.h"
#include "data/edit_history.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/protein_sorts.h"
#include "data/matrix_files.h"
#include "data/unsaved_changes.h"
#include "platform/frontend.h"
#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/field_editors.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

namespace {

constexpr int HINT_KEY_FG = 132, HINT_TEXT_FG = 128, HINT_BG = 15; // red keys, black text on grey
constexpr int BAR_RED = 4, BAR_BLACK = 0;
constexpr int CHAR_EXPOSURE = 194; // the exposure mark shown when only the exposure line is on

// The word search word, kept between searches.
std::string search_word;

// ---- Window geometry (derived from redtxt1, as every key uses it).

// Rows of the window (nstr).
int rows_of(const redtxt1& s) {
    return s.d - s.t + 1;
}
// Alignment columns shown.
int width_of(const redtxt1& s) {
    return s.r - s.l + 1;
}
// Rows that show a protein (curlin).
int filled_rows(const redtxt1& s) {
    const int left = s.nstrf - s.line;
    return rows_of(s) < left ? rows_of(s) : left;
}
int column_limit(const redtxt1& s, int width) {
    const int left = s.colf - s.col;
    return width < left ? width : left;
}
int page_step(const redtxt1& s) {
    return rows_of(s) > 3 ? rows_of(s) - 3 : 1;
}

// The byte of text_ali under the cursor.
long cursor_byte(const redtxt1& s) {
    return static_cast<long>(s.line + s.poscry - 1) * s.colf + s.col + s.poscrx - 1;
}
bool cursor_on_text(const redtxt1& s, const std::vector<uchar>& text) {
    const long b = cursor_byte(s);
    return b >= 0 && b < static_cast<long>(s.size) && b < static_cast<long>(text.size());
}

// Keeps the scroll position and cursor inside the loaded set, so a state left by an earlier
// opening with another geometry (the Options menu changes the columns) cannot point past the
// data. A state that is already valid is left as it is.
void keep_cursor_inside(redtxt1& s) {
    if (s.line > s.nstrf - 1) s.line = s.nstrf > 0 ? s.nstrf - 1 : 0;
    if (s.line < 0) s.line = 0;
    const int cl = filled_rows(s);
    if (s.poscry > cl) s.poscry = cl > 0 ? cl : 1;
    if (s.poscry < 1) s.poscry = 1;
    if (s.col > s.colf - 1) s.col = s.colf > 0 ? s.colf - 1 : 0;
    if (s.col < 0) s.col = 0;
    const int lim = column_limit(s, width_of(s));
    if (s.poscrx > lim) s.poscrx = lim > 0 ? lim : 1;
    if (s.poscrx < 1) s.poscrx = 1;
}

// ---- Navigation of the sequence mode.

void move_up(redtxt1& s) {
    if (s.line == 0 && s.poscry == 1) return;
    if (s.poscry > 1)
        --s.poscry;
    else
        --s.line;
}

void move_down(redtxt1& s) {
    const int cl = filled_rows(s);
    if (s.poscry < cl)
        ++s.poscry;
    else if (s.line + cl < s.nstrf)
        ++s.line;
}

void move_left(redtxt1& s) {
    if (s.poscrx > 1)
        --s.poscrx;
    else if (s.col > 0)
        --s.col;
}

void move_right(redtxt1& s, int width) {
    const int lim = column_limit(s, width);
    if (s.poscrx < lim)
        ++s.poscrx;
    else if (s.col + lim < s.colf)
        ++s.col;
}

void move_home(redtxt1& s) {
    const int w = width_of(s);
    if (s.col == 0 && s.poscrx == 1) return;
    if (s.poscrx > 1)
        s.poscrx = 1;
    else if (s.col > w)
        s.col = s.col - w + 1;
    else
        s.col = 0;
}

void move_end(redtxt1& s) {
    const int w = width_of(s);
    if (s.col + s.poscrx == s.colf) return;
    if (s.colf <= w) {
        s.col = 0; // the whole line fits: it is shown from its start
        s.poscrx = s.colf;
    } else if (s.poscrx < w) {
        // The right edge of the shown part: never past the line end, where the window is wider
        // than what is left of the line.
        const int lim = column_limit(s, w);
        s.poscrx = lim > 0 ? lim : 1;
    } else if (s.colf - (s.col + w) > w) {
        s.col = s.col + w - 1;
    } else {
        s.col = s.colf - w;
    }
}

void move_pgup(redtxt1& s) {
    if (s.line == 0 || s.poscry > 1) {
        s.poscry = 1;
        return;
    }
    s.line -= page_step(s);
    if (s.line < 0) s.line = 0;
}

void move_pgdn(redtxt1& s) {
    const int nstr = rows_of(s);
    if (s.nstrf - s.line > nstr && s.poscry < nstr) {
        s.poscry = nstr;
    } else if (s.line + nstr >= s.nstrf) {
        s.poscry = filled_rows(s) > 0 ? filled_rows(s) : 1;
    } else {
        s.line += page_step(s);
        s.poscry = nstr < s.nstrf - s.line ? nstr : s.nstrf - s.line;
    }
}

void ctrl_home(redtxt1& s) {
    if (s.col == 0 && s.poscrx == 1) return;
    if (s.col == 0) {
        s.poscrx = 1;
    } else {
        s.col = 0;
        s.poscrx = 1;
    }
}

void ctrl_end(redtxt1& s) {
    const int w = width_of(s);
    if (s.col + s.poscrx == s.colf) return;
    if (s.colf <= w) {
        s.col = 0; // the whole line fits: it is shown from its start
        s.poscrx = s.colf;
    } else {
        s.poscrx = w;
        s.col = s.colf - w;
    }
}

// The bytes of the alignment text: nstrf rows of colf.
std::size_t text_bytes(const redtxt1& s) {
    return static_cast<std::size_t>(s.nstrf > 0 ? s.nstrf : 0) *
           static_cast<std::size_t>(s.colf > 0 ? s.colf : 0);
}

// ---- Drawing helpers.

void put_cells(std::vector<std::uint8_t>& buf, std::size_t at, int ch, int attr) {
    buf[at] = static_cast<std::uint8_t>(ch);
    buf[at + 1] = static_cast<std::uint8_t>(attr & 0xFF);
}

void hint(int lf, std::string_view text, bool key) {
    puttextlin(lf, lf + static_cast<int>(text.size()) - 1, 25, key ? HINT_KEY_FG : HINT_TEXT_FG,
               HINT_BG, text);
}

void hint_blank() {
    fulwind(1, 25, SCREEN_COLS, 25, ' ', 143, HINT_BG);
}

// One piece of a hint line: text from column col, a key's name (key colour) or what it does.
struct hint_piece {
    int col;
    const char* text;
    bool key;
};

// The hint line blanked and written piece by piece.
template <std::size_t N>
void hint_line(const hint_piece (&pieces)[N]) {
    hint_blank();
    for (const hint_piece& p : pieces)
        hint(p.col, p.text, p.key);
}

constexpr char ENTER_SIGN[] = "<\xC4\xD9";
constexpr char ARROWS[] = "\x18\x19";

// Left-aligned decimal text blank-padded to columns lf..rt of the bar.
void bar_number(int lf, int rt, int row, int fg, int bg, long v) {
    puttextlin(lf, rt, row, fg, bg, std::to_string(v));
}

void place_cursor(int col, int row) {
    scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
    scr_gotoxy(col, row);
}

bool is_residue(int c) {
    return n_amino(c) >= 0;
}

// ---- The modes of the window.

struct window_state {
    int poscrx_n = 1;  // cursor column inside the name column, 1-based
    int flag_dats = 0; // activity column mode
};

const int MENU_COLOURS[6] = {0, 7, 15, 0, 8, 7};

// Alt+Z undoes the last edit of residues, names or activities in the protein window, Alt+Y
// redoes it. The history covers one opening of the window.
constexpr int KEY_ALT_Z = 0x2C00;
constexpr int KEY_ALT_Y = 0x1500;
edit_history history;

// Records a change of bytes [at, at + before.size()) of a buffer; the buffer holds the new bytes.
void record_bytes(int kind, std::size_t at, std::vector<uchar> before, const uchar* now) {
    edit_step st;
    st.kind = kind;
    st.at = at;
    st.after.assign(now, now + before.size());
    st.before = std::move(before);
    edit_record(history, std::move(st)); // without memory the history is only emptied
}

// The name record of protein i, or null when text_nams does not hold it whole.
char* name_record(seq_dat& sd, std::vector<uchar>& text_nams, int i) {
    if (sd.colf <= 0 || i < 0) return nullptr;
    const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(sd.colf);
    if (at + static_cast<std::size_t>(sd.colf) > text_nams.size()) return nullptr;
    return reinterpret_cast<char*>(text_nams.data() + at);
}

// Name column mode. Returns 1 when the window must be redrawn.
int name_mode_key(int key, redtxt1& s, seq_dat& sd, std::vector<uchar>& text_nams,
                  window_state& w) {
    const int width = sd.rs - sd.ls + 1;
    const int left = sd.colf - sd.cols;
    const int limit = width < left ? width : left;
    switch (key) {
        case KEY_ESC:
            sd.flag_curs = 0;
            printbar002(sd);
            return 1;
        case KEY_F1:
            help_run(HELP_TOPIC_NAME_COLUMN);
            return 1;
        case KEY_F4: {
            char* rec = name_record(sd, text_nams, s.line + s.poscry - 1);
            if (rec != nullptr && sd.colf > 1) {
                const std::string before(rec, static_cast<std::size_t>(sd.colf));
                ed_str(sd.ls, s.t + s.poscry - 1, sd.rs - 1, sd.colf, sd.colf - 1, 15, 1, rec);
                if (before.compare(0, before.size(), rec, static_cast<std::size_t>(sd.colf)) != 0) {
                    mark_unsaved(UNSAVED_PROTEINS);
                    record_bytes(EDIT_NAMES,
                                 static_cast<std::size_t>(rec - reinterpret_cast<char*>(text_nams.data())),
                                 std::vector<uchar>(before.begin(), before.end()),
                                 reinterpret_cast<const uchar*>(rec));
                }
            }
            return 1;
        }
        case KEY_HOME:
            if (sd.cols != 0) sd.cols = 0;
            return 1;
        case KEY_END:
            if (sd.colf > width) sd.cols = sd.colf - width;
            return 1;
        case KEY_LEFT:
            if (w.poscrx_n > 1)
                --w.poscrx_n;
            else if (sd.cols > 0)
                --sd.cols;
            return 1;
        case KEY_RIGHT:
            if (w.poscrx_n < limit)
                ++w.poscrx_n;
            else if (sd.cols + limit < sd.colf)
                ++sd.cols;
            return 1;
        case KEY_UP:
            move_up(s);
            return 1;
        case KEY_DOWN:
            move_down(s);
            return 1;
        default:
            return 0;
    }
}

// The activity text of the editor: the "%f" text of v in a 29-character blank-padded field.
void activity_field(double v, char (&text)[30]) {
    std::memset(text, ' ', 29);
    text[29] = 0;
    char num[64];
    const int n = std::snprintf(num, sizeof num, "%f", v);
    const int len = n < 0 ? 0 : (n > 29 ? 29 : n);
    std::memcpy(text, num, static_cast<std::size_t>(len));
}

// Activity column mode. Returns 1 when the window must be redrawn.
int activity_mode_key(int key, redtxt1& s, seq_dat& sd, std::vector<double>& vect,
                      window_state& w) {
    switch (key) {
        case KEY_ESC:
            w.flag_dats = 0;
            printbar002(sd);
            return 1;
        case KEY_F1:
            help_run(HELP_TOPIC_ACTIVITY_COLUMN);
            return 1;
        case KEY_F4: {
            const int i = s.line + s.poscry - 1;
            if (i < 0 || i >= s.nstrf || static_cast<std::size_t>(i) >= vect.size()) return 1;
            char text[30];
            activity_field(vect[static_cast<std::size_t>(i)], text);
            ed_str(sd.ld, s.t + s.poscry - 1, sd.rd - 1, 29, 20, 15, 1, text);
            text[29] = 0;
            // Enter and Esc alike keep what is in the field; text that is no number gives 0. A
            // value that is not finite could not be saved and read back: the old one stays.
            const double v = std::strtod(text, nullptr);
            if (!std::isfinite(v)) {
                prterr("ERROR \n\r The activity must be a finite number:\n\r the old value is kept.");
                return 1;
            }
            if (v != vect[static_cast<std::size_t>(i)]) {
                mark_unsaved(UNSAVED_PROTEINS);
                edit_step step;
                step.kind = EDIT_ACTIVITY;
                step.at = static_cast<std::size_t>(i);
                step.was = vect[static_cast<std::size_t>(i)];
                step.now = v;
                edit_record(history, std::move(step));
            }
            vect[static_cast<std::size_t>(i)] = v;
            return 1;
        }
        case KEY_UP:
            move_up(s);
            return 1;
        case KEY_DOWN:
            move_down(s);
            return 1;
        default:
            return 0;
    }
}

void set_all_groups(markbl& mr, int g) {
    for (int& v : mr.marklin)
        v = g;
}

// Sequence mode keys held with Ctrl and Alt together.
void ctrl_alt_key(int key, markbl& mr) {
    if (key == KEY_ALT_I) {
        set_all_groups(mr, mr.curmlin);
    } else if (key == KEY_ALT_C) {
        set_all_groups(mr, 0);
        mr.curmlin = 1;
    } else if (key >= KEY_ALT_1 && key <= KEY_ALT_8 && key_char(key) == 0) {
        mr.curmlin = key_scan(key) - key_scan(KEY_ALT_1) + 1;
    }
}

struct window_data {
    const std::string& path_prog;
    std::vector<uchar>& text;
    redtxt1& s;
    markbl& mr;
    seq_dat& sd;
    proper& ppt;
    std::vector<uchar>& text_nams;
    std::vector<double>& vect;
    std::vector<double>& action;
    std::vector<int>& num_motif;
};

// Alt+S: the sort menu over a saved screen, which is put back before the redraw.
void sort_menu(window_data& d) {
    std::vector<std::uint8_t> save;
    try {
        save.assign(static_cast<std::size_t>(SCREEN_COLS) * SCREEN_ROWS * 2, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
    m_anal_sort(d.s, d.mr, d.sd, d.text, d.action, d.text_nams, d.vect, MENU_COLOURS,
                d.num_motif); // its result, a failure included, leaves the window as it is
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
}

// Sequence mode keys held with Alt alone.
void alt_key(int key, window_data& d, window_state& w) {
    redtxt1& s = d.s;
    markbl& mr = d.mr;
    const int k = mr.curmcol - 1;
    const bool slot_ok = k >= 0 && k < MAX_FRAGMENTS;
    switch (key) {
        case KEY_ALT_B:
            if (!slot_ok) return;
            mr.markcol1[k] = s.col + s.poscrx;
            mr.mposcrx[k] = s.poscrx;
            mr.cmcolm[k] = 1;
            return;
        case KEY_ALT_E:
            if (slot_ok) mr.markcol2[k] = s.col + s.poscrx;
            return;
        case KEY_ALT_C:
            for (int i = 0; i < mr.nmcol && i < MAX_FRAGMENTS; ++i)
                mr.cmcolm[i] = 0;
            mr.curmcol = 1;
            mr.nmcol = 1;
            return;
        case KEY_ALT_S:
            sort_menu(d);
            return;
        case KEY_ALT_D:
            w.flag_dats = 1;
            if (d.sd.flag_dat) printbar022();
            return;
        case KEY_ALT_N:
            d.sd.flag_curs = 1;
            if (d.sd.flag_nseq) printbar012();
            return;
        default:
            if (key >= KEY_ALT_1 && key <= KEY_ALT_8 && key_char(key) == 0)
                defmarkc(key_scan(key) - key_scan(KEY_ALT_1) + 1, mr, s);
            return;
    }
}

void ctrl_key(int key, redtxt1& s) {
    switch (key) {
        case KEY_CTRL_PGUP:
            s.line = 0;
            s.poscry = 1;
            return;
        case KEY_CTRL_HOME:
            ctrl_home(s);
            return;
        case KEY_CTRL_END:
            ctrl_end(s);
            return;
        default: // Ctrl+Y and the rest: nothing
            return;
    }
}

// Sequence mode keys without Alt or Ctrl. Returns 283 to leave the window, else 0.
int plain_key(int key, window_data& d) {
    redtxt1& s = d.s;
    switch (key) {
        case KEY_ESC:
        case KEY_F10:
            return KEY_ESC;
        case KEY_F1:
            help_run(HELP_TOPIC_PROTEIN_WINDOW);
            return 0;
        case KEY_ENTER: {
            const int i = s.line + s.poscry - 1;
            if (i >= 0 && i < s.nstrf && static_cast<std::size_t>(i) < d.mr.marklin.size())
                d.mr.marklin[i] = d.mr.marklin[i] == d.mr.curmlin ? 0 : d.mr.curmlin;
            move_down(s);
            return 0;
        }
        case KEY_BACKSPACE:
            return 0;
        case KEY_F7: {
            int curcol1 = 0;
            std::vector<uchar> before = d.text;
            searth_F7(s, d.text, d.path_prog, &curcol1, width_of(s));
            if (before.size() == d.text.size())
                record_bytes(EDIT_ALIGNMENT, 0, std::move(before), d.text.data());
            return 0;
        }
        case KEY_F8: {
            std::vector<uchar> before = d.text;
            chan_reg_F8(s, d.text);
            mark_unsaved(UNSAVED_PROTEINS);
            record_bytes(EDIT_ALIGNMENT, 0, std::move(before), d.text.data());
            return 0;
        }
        case KEY_F9: {
            for (std::size_t i = 0; i < d.num_motif.size(); ++i)
                d.num_motif[i] = 0;
            std::vector<uchar> before = d.text;
            chan_reg_F9(s, d.text);
            mark_unsaved(UNSAVED_PROTEINS);
            record_bytes(EDIT_ALIGNMENT, 0, std::move(before), d.text.data());
            return 0;
        }
        case KEY_UP:
            move_up(s);
            return 0;
        case KEY_DOWN:
            move_down(s);
            return 0;
        case KEY_LEFT:
            move_left(s);
            return 0;
        case KEY_RIGHT:
            move_right(s, width_of(s));
            return 0;
        case KEY_HOME:
            move_home(s);
            return 0;
        case KEY_END:
            move_end(s);
            return 0;
        case KEY_PGUP:
            move_pgup(s);
            return 0;
        case KEY_PGDN:
            move_pgdn(s);
            return 0;
        default:
            // A residue edit; the line end takes no character.
            if (s.col + s.poscrx == s.colf || !cursor_on_text(s, d.text)) return 0;
            const std::size_t at = cursor_byte(s);
            const uchar was = d.text[at];
            if (edit_ali(key, d.text.data() + at)) {
                mark_unsaved(UNSAVED_PROTEINS);
                record_bytes(EDIT_ALIGNMENT, at, std::vector<uchar>{was}, d.text.data() + at);
                move_right(s, width_of(s));
            }
            return 0;
    }
}

// A mouse click. On a residue (or the line end) of a shown protein the cursor goes there, and
// the name or activity column mode is left as Esc leaves it. In the name column the cursor goes
// to that protein's row, and in the name column mode also to the clicked character; in the
// group digit or the activity column to that protein's row. A click on no protein does nothing.
void click_key(window_data& d, window_state& w, bool name_mode, bool activity_mode) {
    redtxt1& s = d.s;
    seq_dat& sd = d.sd;
    int col = 0, row = 0;
    if (!kbd_click_cell(col, row)) return;
    const int k = row - s.t + 1;
    if (k < 1 || k > filled_rows(s)) return;
    if (col >= s.l && col <= s.r) {
        const int x = col - s.l + 1;
        if (x > column_limit(s, width_of(s))) return;
        s.poscry = k;
        s.poscrx = x;
        if (name_mode) sd.flag_curs = 0;
        if (activity_mode) w.flag_dats = 0;
        if (name_mode || activity_mode) printbar002(sd);
        return;
    }
    if (sd.flag_nseq == 1 && col >= sd.ls && col <= sd.rs) {
        s.poscry = k;
        if (name_mode) {
            const int width = sd.rs - sd.ls + 1;
            const int left = sd.colf - sd.cols;
            const int limit = width < left ? width : left;
            const int x = col - sd.ls + 1;
            w.poscrx_n = x < limit ? x : (limit > 0 ? limit : 1);
        }
        return;
    }
    if (col == s.l - 2 || (sd.flag_dat == 1 && col >= sd.ld && col <= sd.rd)) s.poscry = k;
}

} // namespace

int n_amino(int simb) {
    if (simb > 255) return -1;
    if (simb > 'Z') simb -= 32;
    if (simb <= 0) return -1;
    const char* p = std::strchr(AMINO_ALPHABET, simb);
    return p == nullptr ? -1 : static_cast<int>(p - AMINO_ALPHABET);
}

int edit_ali(int bsk, uchar* text_ali) {
    const int ch = key_char(bsk);
    if (ch == '-' || (ch > 0 && n_amino(ch) >= 0)) {
        *text_ali = static_cast<uchar>(ch);
        return 1;
    }
    return 0;
}

int defmarkc(int i, markbl& st, redtxt1& s) {
    if (i >= 1 && i <= st.nmcol && i <= MAX_FRAGMENTS) {
        st.curmcol = i;
        if (st.cmcolm[i - 1] != 0) {
            s.poscrx = st.mposcrx[i - 1];
            s.col = st.markcol1[i - 1] - st.mposcrx[i - 1];
            keep_cursor_inside(s);
        }
    } else if (i == st.nmcol + 1 && i <= MAX_FRAGMENTS) {
        st.nmcol = i;
        st.curmcol = i;
    } else {
        prterr(" ERROR ! \n\rThe fragment have not correct number.");
    }
    return 0;
}

int prred2(const redtxt1& s, const std::vector<uchar>& text, const markbl& mr,
           const std::vector<uchar>& exps, const std::vector<uchar>& str, const seq_dat& sd,
           const std::vector<uchar>& text_nams, const std::vector<double>& vect) {
    const int n = s.r - s.l + 3;
    if (n > SCREEN_COLS) return -80;
    const int nstr = rows_of(s);
    if (n <= 0 || nstr <= 0) return 0;
    std::vector<std::uint8_t> buf;
    try {
        buf.assign(static_cast<std::size_t>(SCREEN_COLS) * static_cast<std::size_t>(nstr) * 2, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    const int color0 = s.color0 & 0xFF, color = s.color & 0xFF, color1 = s.color1 & 0xFF,
              color2 = s.color2 & 0xFF;
    const std::size_t rowlen = static_cast<std::size_t>(n) * 2;
    for (int k = 0; k < nstr; ++k)
        for (int c = 0; c < n; ++c)
            put_cells(buf, k * rowlen + static_cast<std::size_t>(c) * 2, ' ', color0);

    const int curlin = filled_rows(s);
    const int lim = column_limit(s, width_of(s));
    const std::size_t tsize = text.size() < s.size ? text.size() : s.size;
    auto at = [&](long b) -> int {
        return b >= 0 && static_cast<std::size_t>(b) < tsize ? text[static_cast<std::size_t>(b)]
                                                             : 0;
    };
    for (int k = 0; k < curlin && k < nstr; ++k) {
        const int i = s.line + k;
        const std::size_t row = static_cast<std::size_t>(k) * rowlen;
        const int group = line_group(mr, i);
        put_cells(buf, row, std::to_string(group)[0], color0);
        const bool current_group = group == mr.curmlin;
        int cell = 2;
        int m = s.col; // 1-based column of the character, counted as characters are shown
        for (int c = 0; c < lim && cell < n; ++c) {
            const long b = static_cast<long>(i) * s.colf + s.col + c;
            const int ch = at(b);
            if (ch == '\r' || ch == '\n') continue;
            ++m;
            bool in_fragment = false;
            for (int f = 0; f < mr.nmcol && f < MAX_FRAGMENTS; ++f) {
                if (mr.flag_mcol != 1 && f != mr.curmcol - 1) continue;
                if (mr.cmcolm[f] != 0 && mr.markcol1[f] <= m && m <= mr.markcol2[f])
                    in_fragment = true;
            }
            int attr =
                in_fragment ? (current_group ? color1 : color2) : (current_group ? color : color0);
            int shown = ch;
            if (s.flag != 1 && i != 0) {
                const long b0 = s.col + c; // the same column of line 0
                int a = ch, z = at(b0);
                if (a > 'Z') a -= 32;
                if (z > 'Z') z -= 32;
                if (a == z && ch != '-' && at(b0) != '-') shown = '.';
            }
            if (shown > 'Z') {
                // A lower-case residue is marked: its colour says so.
                if (attr == color)
                    attr = 0x0F;
                else if (attr == color0)
                    attr = 0x71;
                else if (attr == color1)
                    attr = 0x4F;
                else if (attr == color2)
                    attr = 0x70;
            }
            put_cells(buf, row + static_cast<std::size_t>(cell) * 2, shown == 0 ? ' ' : shown,
                      attr);
            ++cell;
        }
    }
    scr_puttext(s.l - 2, s.t, s.r, s.d, buf.data());

    // The line above the sequences.
    if (s.flag_exp == 1 || s.flag_str == 1) {
        const int row = s.t - 1;
        for (int c = s.l; c <= s.r; ++c) {
            const int j = s.col + c - s.l;
            const bool inside = j >= 0 && j < s.colf;
            int ch = ' ';
            int bg = 3;
            if (s.flag_str == 1) {
                if (inside && static_cast<std::size_t>(j) < str.size() && str[j] != 0) ch = str[j];
            } else {
                ch = CHAR_EXPOSURE;
            }
            if (s.flag_exp == 1 && inside && static_cast<std::size_t>(j) < exps.size() &&
                exps[j] == '1')
                bg = 2;
            if (c >= 1 && c <= SCREEN_COLS && row >= 1 && row <= SCREEN_ROWS)
                scr_set_cell(c, row, static_cast<std::uint8_t>(ch),
                             static_cast<std::uint8_t>(color_attr(0, bg)));
        }
        fulwind(2, 4, s.l - 1, 4, ' ', 1, 1);
    }
    puttextlin(s.l - 2, s.l, 3, 0, 3, "Grp");

    if (sd.flag_nseq == 1) {
        puttextlin(sd.ls, sd.rs, 3, 0, 3, " Name");
        const int width = sd.rs - sd.ls + 1;
        if (width > SCREEN_COLS) return -80;
        if (width > 0) {
            const int attr = (sd.flag_curs == 1 ? sd.colors : sd.colors0) & 0xFF;
            const int left = sd.colf - sd.cols;
            const int limit = width < left ? width : left;
            const std::size_t nsize = text_nams.size() < sd.size ? text_nams.size() : sd.size;
            std::vector<std::uint8_t> nb(static_cast<std::size_t>(width) * nstr * 2);
            for (std::size_t q = 0; q < nb.size(); q += 2)
                put_cells(nb, q, ' ', s.color0);
            for (int k = 0; k < curlin && k < nstr; ++k) {
                const std::size_t start =
                    static_cast<std::size_t>(s.line + k) * static_cast<std::size_t>(sd.colf) +
                    static_cast<std::size_t>(sd.cols);
                int cell = 0;
                for (int c = 0; c < limit && cell < width - 1; ++c) {
                    const std::size_t b = start + static_cast<std::size_t>(c);
                    if (b >= nsize) break;
                    const int ch = text_nams[b];
                    if (ch == '\r' || ch == '\n') continue;
                    put_cells(nb, (static_cast<std::size_t>(k) * width + cell) * 2,
                              ch == 0 ? ' ' : ch, attr);
                    ++cell;
                }
            }
            scr_puttext(sd.ls, s.t, sd.rs, s.d, nb.data());
        }
    }

    if (sd.flag_dat == 1) {
        puttextlin(sd.ld, sd.rd, 3, 0, 3, " Act");
        const int width = sd.rd - sd.ld + 1;
        if (width > SCREEN_COLS) return -80;
        if (width > 0) {
            const int attr = sd.colord & 0xFF;
            std::vector<std::uint8_t> ab(static_cast<std::size_t>(width) * nstr * 2);
            for (std::size_t q = 0; q < ab.size(); q += 2)
                put_cells(ab, q, ' ', s.color0);
            for (int k = 0; k < curlin && k < nstr; ++k) {
                const std::size_t i = static_cast<std::size_t>(s.line + k);
                const std::size_t row = static_cast<std::size_t>(k) * width * 2;
                char num[64] = "";
                if (i < vect.size()) std::snprintf(num, sizeof num, "%9.3f", vect[i]);
                const char* p = num;
                while (*p == ' ')
                    ++p;
                // The value's characters, or as many blanks while the values are hidden.
                for (int c = 0; c < width - 1 && p[c] != 0; ++c)
                    put_cells(ab, row + static_cast<std::size_t>(c) * 2,
                              sd.flag_dat_c != 0 ? p[c] : ' ', attr);
            }
            scr_puttext(sd.ld, s.t, sd.rd, s.d, ab.data());
        }
    }
    return 0;
}

int printbar2(const redtxt1& v1, const markbl& mr, const proper& ppt,
              const std::vector<uchar>& text, int flag) {
    if (v1.l + 45 > SCREEN_COLS || !cursor_on_text(v1, text)) return 0;
    const int a = n_amino(text[static_cast<std::size_t>(cursor_byte(v1))]);
    const int l = v1.l, row = v1.bar, bg = v1.cbk;
    if (flag != 'A') {
        fulwind(l, row, v1.r, row, ' ', BAR_BLACK, bg);
        puttextlin(l + 2, l + 5, row, BAR_BLACK, bg, "Line");
        puttextlin(l + 11, l + 13, row, BAR_BLACK, bg, "Col");
        puttextlin(l + 20, l + 22, row, BAR_RED, bg, "Grp");
        puttextlin(l + 29, l + 31, row, BAR_RED, bg, "Frg");
        puttextlin(l + 36, l + 38, row, BAR_RED, bg, "Ppt");
    }
    bar_number(l + 24, l + 27, row, BAR_RED, bg, mr.curmlin);
    bar_number(l + 33, l + 34, row, BAR_RED, bg, mr.curmcol);
    bar_number(l + 7, l + 9, row, BAR_BLACK, bg, v1.line + v1.poscry);
    bar_number(l + 15, l + 18, row, BAR_BLACK, bg, v1.col + v1.poscrx);
    std::string value;
    const long at = static_cast<long>(ppt.vppt - 1) * 20 + a;
    if (a >= 0 && ppt.nsprt > 0 && ppt.vppt >= 1 && ppt.vppt <= ppt.nsprt &&
        static_cast<std::size_t>(at) < ppt.vprt.size()) {
        char num[64];
        std::snprintf(num, sizeof num, "%6.3f", ppt.vprt[static_cast<std::size_t>(at)]);
        value = num;
    }
    puttextlin(l + 40, l + 45, row, BAR_RED, bg, value);
    return 0;
}

int printbar002(const seq_dat& /*sd*/) {
    static constexpr hint_piece pieces[] = {
        {2, "F1", true},
        {4, "-Help", false},
        {10, "Alt S", true},
        {15, "-Sort", false},
        {23, "B", true},
        {24, ",", false},
        {25, "E", true},
        {26, "-Site", false},
        {32, "1", true},
        {33, ",", false},
        {34, "2", true},
        {35, ",.-Frg", false},
        {42, "Ctrl Alt 1", true},
        {52, ",", false},
        {53, "2", true},
        {54, ",.-Grp", false},
        {61, ENTER_SIGN, true},
        {64, "-Change", false},
        {72, "F7", true},
        {74, ",", false},
        {75, "F8", true},
        {77, ",", false},
        {78, "F9", true},
    };
    hint_line(pieces);
    return 0;
}

int printbar012() {
    static constexpr hint_piece pieces[] = {
        {2, "F1", true},
        {4, "-Help", false},
        {12, ARROWS, true},
        {14, "-><-", true},
        {18, "E", true},
        {19, "nd ", false},
        {22, "H", true},
        {23, "ome", false},
        {26, "-Move", false},
        {34, "F4", true},
        {36, "-Edit", false},
        {44, "Esc", true},
        {47, "-Protein window", false},
    };
    hint_line(pieces);
    return 0;
}

int printbar022() {
    static constexpr hint_piece pieces[] = {
        {2, "F1", true},
        {4, "-Help", false},
        {12, ARROWS, true},
        {14, "-Move", false},
        {23, "F4", true},
        {25, "-Edit", false},
        {34, "Esc", true},
        {37, "-Protein window", false},
    };
    hint_line(pieces);
    return 0;
}

std::string& searth_F7_word() {
    return search_word;
}

int searth_F7(redtxt1& s, std::vector<uchar>& text, const std::string& path_prog, int* curcol1,
              int leng) {
    std::vector<std::uint8_t> save;
    std::vector<double> table;
    try {
        save.assign(static_cast<std::size_t>(SCREEN_COLS) * SCREEN_ROWS * 2, 0);
        table.assign(MAT_SIZE * MAT_SIZE + 1, 0.0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
    ramputtext(18, 9, 45, 11, 179, 196, 218, 191, 192, 217, 15, 1);
    puttextlin(19, 24, 10, 14, 1, "Find:");
    const int len = inpts(25, 10, 44, 21, 0, 7, search_word); // up to 20 characters
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
    if (len < 0) return len;
    if (len == 0 || search_word.empty()) return 0;

    int r = setdrivdir(path_prog);
    if (r != 0) return r;
    std::string name;
    int kind = SN_MAT;
    std::string ext = ".MAT";
    r = snortali(save.data(), name, kind, ext, MENU_COLOURS);
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
    if (r < 0) return r;
    if (kind != 0 || name.empty()) return 0;

    int n = 0, m = 0;
    if (chk_mat(name, n, m) != 0) return 0;
    if (n != MAT_SIZE || m != MAT_SIZE) {
        prterr("Uncorrect matrix similarity");
        return 0;
    }
    std::string head1, head2;
    if (read_mat_rel(table, name, head1, head2, n, m) != 0) return 0;
    if (n != MAT_SIZE || m != MAT_SIZE) return -1;

    // The search walks a copy of the cursor along the line as Right moves it.
    if (s.colf <= 0) return 0;
    redtxt1 w = s;
    const long start = static_cast<long>(s.line + s.poscry - 1) * s.colf;
    const int wlen = static_cast<int>(search_word.size());
    auto byte_at = [&](int j) -> uchar* {
        const long b = start + j;
        if (b < 0 || b >= static_cast<long>(s.size) || b >= static_cast<long>(text.size()))
            return nullptr;
        return text.data() + b;
    };
    for (int round = 0; round < s.colf; ++round) {
        const int j = w.col + w.poscrx - 1;
        bool match = true;
        for (int p = 0; p < wlen && match; ++p) {
            const uchar* b = byte_at(j + p);
            // The line end is no column of the alignment: a word never matches over it.
            if (j + p >= s.colf || b == nullptr || *b == '\n' || *b == '\r') {
                match = false;
                break;
            }
            const int a = *b == '-' ? 20 : n_amino(*b);
            const int wc = n_amino(static_cast<uchar>(search_word[static_cast<std::size_t>(p)]));
            if (a < 0 || wc < 0) continue; // not a residue: any character matches there
            if (table[static_cast<std::size_t>(a * MAT_SIZE + wc)] < 1.0) match = false;
        }
        if (match) {
            for (int p = 0; p < wlen; ++p) {
                uchar* b = byte_at(j + p);
                if (b == nullptr || !is_residue(*b) ||
                    !is_residue(static_cast<uchar>(search_word[static_cast<std::size_t>(p)])))
                    continue;
                *b = static_cast<uchar>(*b > 'Z' ? *b - 32 : *b + 32);
            }
            s.line = w.line;
            s.poscry = w.poscry;
            s.poscrx = w.poscrx;
            s.col = w.col;
            if (curcol1 != nullptr) *curcol1 = column_limit(w, leng);
            return 0;
        }
        move_right(w, leng);
    }
    return 0;
}

int chan_reg_F8(const redtxt1& s, std::vector<uchar>& text) {
    const std::size_t n = text_bytes(s);
    for (std::size_t i = 0; i < n && i < text.size(); ++i) {
        const int c = text[i];
        if (!is_residue(c)) continue;
        text[i] = static_cast<uchar>(c > 'Z' ? c - 32 : c + 32);
    }
    return 0;
}

int chan_reg_F9(const redtxt1& s, std::vector<uchar>& text) {
    const std::size_t n = text_bytes(s);
    for (std::size_t i = 0; i < n && i < text.size(); ++i) {
        const int c = text[i];
        if (c > 'Z' && is_residue(c)) text[i] = static_cast<uchar>(c - 32);
    }
    return 0;
}

int redrab2(data_set& ds, std::vector<uchar>& exps, std::vector<uchar>& st) {
    const std::string& path_prog = ds.path_prog;
    auto& text = ds.text_ali;
    auto& s = ds.v1;
    auto& mr = ds.m;
    auto& sd = ds.sd;
    auto& ppt = ds.ppt;
    auto& text_nams = ds.text_nams;
    auto& vect = ds.vect;
    auto& action = ds.action;
    auto& num_motif = ds.num_motif;

    window_data d{path_prog, text, s, mr, sd, ppt, text_nams, vect, action, num_motif};
    window_state w;
    history = edit_history{};
    keep_cursor_inside(s);
    printbar2(s, mr, ppt, text, 0);
    printbar002(sd);
    scr_cursor_visible(true);
    int result = KEY_ESC;
    for (bool redraw = true;;) {
        if (redraw) {
            const int r = prred2(s, text, mr, exps, st, sd, text_nams, vect);
            if (r < 0) {
                result = r;
                break;
            }
        }
        redraw = true;
        printbar2(s, mr, ppt, text, 'A');
        const bool name_mode = sd.flag_curs == 1 && sd.flag_nseq == 1;
        const bool activity_mode = !name_mode && sd.flag_dat == 1 && w.flag_dats == 1;
        if (name_mode)
            place_cursor(sd.ls + w.poscrx_n - 1, s.t + s.poscry - 1);
        else if (activity_mode)
            place_cursor(sd.ld, s.t + s.poscry - 1);
        else
            place_cursor(s.l + s.poscrx - 1, s.t + s.poscry - 1);

        const int key = blackskr();
        if (key < 0) {
            result = key;
            break;
        }
        int b[8];
        shbskey(b);
        const bool alt = b[4] != 0, ctrl = b[5] != 0;

        if (key == KEY_CODE_CLICK) {
            click_key(d, w, name_mode, activity_mode);
        } else if (alt && !ctrl && (key == KEY_ALT_Z || key == KEY_ALT_Y)) {
            const int r = key == KEY_ALT_Z ? edit_undo(history, text, text_nams, vect)
                                           : edit_redo(history, text, text_nams, vect);
            if (r > 0)
                mark_unsaved(UNSAVED_PROTEINS);
            else if (r == 0)
                plat_bell(); // nothing to undo or redo
        } else if (name_mode) {
            redraw = name_mode_key(key, s, sd, text_nams, w) != 0;
        } else if (activity_mode) {
            redraw = activity_mode_key(key, s, sd, vect, w) != 0;
        } else if (alt && ctrl) {
            ctrl_alt_key(key, mr);
        } else if (alt) {
            alt_key(key, d, w);
        } else if (ctrl) {
            ctrl_key(key, s);
        } else if (plain_key(key, d) == KEY_ESC) {
            break;
        }
        keep_cursor_inside(s);
    }
    scr_cursor_visible(false);
    return result;
}
