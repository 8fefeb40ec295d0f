// The protein window's keys: the key tables of the three modes of redrab2 (sequence, name column,
// activity column), residue edits, fragments and groups, the word search of F7 and the case
// operations. The drawing is in protein_window_drawing.cpp. Everything works in place on the
// shared records and buffers; nothing is written to disk here. Leans on the protein sorts
// (data/protein_sorts.h, Alt+S) and the edit history (data/edit_history.h).
#include "data/protein_window.h"
#include "data/protein_window_geometry.h"
#include "data/edit_history.h"

#include <algorithm>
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

using namespace protein_window_geometry;

// The word search word, kept between searches.
std::string search_word;

// ---- Window geometry (the part the drawing shares is in protein_window_geometry.h).

int page_step(const redtxt1& s) {
    return rows_of(s) > 3 ? rows_of(s) - 3 : 1;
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

// Alt+S: the sort menu over a saved screen, which is put back before the redraw.
void sort_menu(data_set& ds) {
    std::vector<std::uint8_t> save;
    try {
        save.assign(static_cast<std::size_t>(SCREEN_COLS) * SCREEN_ROWS * 2, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
    m_anal_sort(ds, MENU_COLOURS); // its result, a failure included, leaves the window as it is
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
}

// Sequence mode keys held with Alt alone.
void alt_key(int key, data_set& ds, window_state& w) {
    const int k = ds.m.curmcol - 1;
    const bool slot_ok = k >= 0 && k < MAX_FRAGMENTS;
    switch (key) {
        case KEY_ALT_B:
            if (!slot_ok) return;
            ds.m.markcol1[k] = ds.v1.col + ds.v1.poscrx;
            ds.m.mposcrx[k] = ds.v1.poscrx;
            ds.m.cmcolm[k] = 1;
            return;
        case KEY_ALT_E:
            if (slot_ok) ds.m.markcol2[k] = ds.v1.col + ds.v1.poscrx;
            return;
        case KEY_ALT_C:
            for (int i = 0; i < ds.m.nmcol && i < MAX_FRAGMENTS; ++i)
                ds.m.cmcolm[i] = 0;
            ds.m.curmcol = 1;
            ds.m.nmcol = 1;
            return;
        case KEY_ALT_S:
            sort_menu(ds);
            return;
        case KEY_ALT_D:
            w.flag_dats = 1;
            if (ds.sd.flag_dat) printbar022();
            return;
        case KEY_ALT_N:
            ds.sd.flag_curs = 1;
            if (ds.sd.flag_nseq) printbar012();
            return;
        default:
            if (key >= KEY_ALT_1 && key <= KEY_ALT_8 && key_char(key) == 0)
                defmarkc(key_scan(key) - key_scan(KEY_ALT_1) + 1, ds.m, ds.v1);
            return;
    }
}

void ctrl_key(int key, redtxt1& s) {
    switch (key) {
        case KEY_CTRL_PGUP:
            s.line = 0;
            s.poscry = 1;
            return;
        case KEY_CTRL_PGDN: // the last page, the cursor on the last protein
            s.line = std::max(0, s.nstrf - rows_of(s));
            s.poscry = std::max(filled_rows(s), 1);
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
int plain_key(int key, data_set& ds) {
    switch (key) {
        case KEY_ESC:
        case KEY_F10:
            return KEY_ESC;
        case KEY_F1:
            help_run(HELP_TOPIC_PROTEIN_WINDOW);
            return 0;
        case KEY_ENTER: {
            const int i = ds.v1.line + ds.v1.poscry - 1;
            if (i >= 0 && i < ds.v1.nstrf && static_cast<std::size_t>(i) < ds.m.marklin.size())
                ds.m.marklin[i] = ds.m.marklin[i] == ds.m.curmlin ? 0 : ds.m.curmlin;
            move_down(ds.v1);
            return 0;
        }
        case KEY_BACKSPACE:
            return 0;
        case KEY_F7: {
            int curcol1 = 0;
            std::vector<uchar> before = ds.text_ali;
            searth_F7(ds.v1, ds.text_ali, ds.path_prog, &curcol1, width_of(ds.v1));
            if (before.size() == ds.text_ali.size())
                record_bytes(EDIT_ALIGNMENT, 0, std::move(before), ds.text_ali.data());
            return 0;
        }
        case KEY_F8: {
            std::vector<uchar> before = ds.text_ali;
            chan_reg_F8(ds.v1, ds.text_ali);
            mark_unsaved(UNSAVED_PROTEINS);
            record_bytes(EDIT_ALIGNMENT, 0, std::move(before), ds.text_ali.data());
            return 0;
        }
        case KEY_F9: {
            for (std::size_t i = 0; i < ds.num_motif.size(); ++i)
                ds.num_motif[i] = 0;
            std::vector<uchar> before = ds.text_ali;
            chan_reg_F9(ds.v1, ds.text_ali);
            mark_unsaved(UNSAVED_PROTEINS);
            record_bytes(EDIT_ALIGNMENT, 0, std::move(before), ds.text_ali.data());
            return 0;
        }
        case KEY_UP:
            move_up(ds.v1);
            return 0;
        case KEY_DOWN:
            move_down(ds.v1);
            return 0;
        case KEY_LEFT:
            move_left(ds.v1);
            return 0;
        case KEY_RIGHT:
            move_right(ds.v1, width_of(ds.v1));
            return 0;
        case KEY_HOME:
            move_home(ds.v1);
            return 0;
        case KEY_END:
            move_end(ds.v1);
            return 0;
        case KEY_PGUP:
            move_pgup(ds.v1);
            return 0;
        case KEY_PGDN:
            move_pgdn(ds.v1);
            return 0;
        default:
            // A residue edit; the line end takes no character.
            if (ds.v1.col + ds.v1.poscrx == ds.v1.colf || !cursor_on_text(ds.v1, ds.text_ali))
                return 0;
            const std::size_t at = cursor_byte(ds.v1);
            const uchar was = ds.text_ali[at];
            if (edit_ali(key, ds.text_ali.data() + at)) {
                mark_unsaved(UNSAVED_PROTEINS);
                record_bytes(EDIT_ALIGNMENT, at, std::vector<uchar>{was}, ds.text_ali.data() + at);
                move_right(ds.v1, width_of(ds.v1));
            }
            return 0;
    }
}

// A mouse click. On a residue (or the line end) of a shown protein the cursor goes there, and
// the name or activity column mode is left as Esc leaves it. In the name column the cursor goes
// to that protein's row, and in the name column mode also to the clicked character; in the
// group digit or the activity column to that protein's row. A click on no protein does nothing.
void click_key(data_set& ds, window_state& w, bool name_mode, bool activity_mode) {
    int col = 0, row = 0;
    if (!kbd_click_cell(col, row)) return;
    const int k = row - ds.v1.t + 1;
    if (k < 1 || k > filled_rows(ds.v1)) return;
    if (col >= ds.v1.l && col <= ds.v1.r) {
        const int x = col - ds.v1.l + 1;
        if (x > column_limit(ds.v1, width_of(ds.v1))) return;
        ds.v1.poscry = k;
        ds.v1.poscrx = x;
        if (name_mode) ds.sd.flag_curs = 0;
        if (activity_mode) w.flag_dats = 0;
        if (name_mode || activity_mode) printbar002(ds.sd);
        return;
    }
    if (ds.sd.flag_nseq == 1 && col >= ds.sd.ls && col <= ds.sd.rs) {
        ds.v1.poscry = k;
        if (name_mode) {
            const int width = ds.sd.rs - ds.sd.ls + 1;
            const int left = ds.sd.colf - ds.sd.cols;
            const int limit = width < left ? width : left;
            const int x = col - ds.sd.ls + 1;
            w.poscrx_n = x < limit ? x : (limit > 0 ? limit : 1);
        }
        return;
    }
    if (col == ds.v1.l - 2 || (ds.sd.flag_dat == 1 && col >= ds.sd.ld && col <= ds.sd.rd))
        ds.v1.poscry = k;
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
    ramputtext(18, 9, 45, 11, FRAME_SINGLE, 15, 1);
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
    window_state w;
    history = edit_history{};
    keep_cursor_inside(ds.v1);
    printbar2(ds.v1, ds.m, ds.ppt, ds.text_ali, 0);
    printbar002(ds.sd);
    scr_cursor_visible(true);
    int result = KEY_ESC;
    for (bool redraw = true;;) {
        if (redraw) {
            const int r = prred2(ds.v1, ds.text_ali, ds.m, exps, st, ds.sd, ds.text_nams, ds.vect);
            if (r < 0) {
                result = r;
                break;
            }
        }
        redraw = true;
        printbar2(ds.v1, ds.m, ds.ppt, ds.text_ali, 'A');
        const bool name_mode = ds.sd.flag_curs == 1 && ds.sd.flag_nseq == 1;
        const bool activity_mode = !name_mode && ds.sd.flag_dat == 1 && w.flag_dats == 1;
        if (name_mode)
            place_cursor(ds.sd.ls + w.poscrx_n - 1, ds.v1.t + ds.v1.poscry - 1);
        else if (activity_mode)
            place_cursor(ds.sd.ld, ds.v1.t + ds.v1.poscry - 1);
        else
            place_cursor(ds.v1.l + ds.v1.poscrx - 1, ds.v1.t + ds.v1.poscry - 1);

        const int key = blackskr();
        if (key < 0) {
            result = key;
            break;
        }
        int b[8];
        shbskey(b);
        const bool alt = b[4] != 0, ctrl = b[5] != 0;

        if (key == KEY_CODE_CLICK) {
            click_key(ds, w, name_mode, activity_mode);
        } else if (alt && !ctrl && (key == KEY_ALT_Z || key == KEY_ALT_Y)) {
            const int r = key == KEY_ALT_Z ? edit_undo(history, ds.text_ali, ds.text_nams, ds.vect)
                                           : edit_redo(history, ds.text_ali, ds.text_nams, ds.vect);
            if (r > 0)
                mark_unsaved(UNSAVED_PROTEINS);
            else if (r == 0)
                plat_bell(); // nothing to undo or redo
        } else if (name_mode) {
            redraw = name_mode_key(key, ds.v1, ds.sd, ds.text_nams, w) != 0;
        } else if (activity_mode) {
            redraw = activity_mode_key(key, ds.v1, ds.sd, ds.vect, w) != 0;
        } else if (alt && ctrl) {
            ctrl_alt_key(key, ds.m);
        } else if (alt) {
            alt_key(key, ds, w);
        } else if (ctrl) {
            ctrl_key(key, ds.v1);
        } else if (plain_key(key, ds) == KEY_ESC) {
            break;
        }
        keep_cursor_inside(ds.v1);
    }
    scr_cursor_visible(false);
    return result;
}
