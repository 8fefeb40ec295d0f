// The field editors `inpts`, `ed_str`, `inptstr` and `inptstn`. The first three share one editing
// engine over a byte buffer of capacity n (n - 1 characters of text): horizontal scrolling
// (`beg`, the first character shown, and `pc`, the 1-based cursor cell), insert or overwrite by
// the keyboard's Insert toggle, Backspace, Del, Home, End and the arrows. Keys are read through
// blackskr, so the screen saver also guards a field left waiting.
#include "ui/field_editors.h"

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"

#include <cstdint>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The cell attribute of the pair (fg, bg) in the bare and framed fields: a bright background (8
// or more) shows as its colour minus 8, without the blink bit.
int field_attr(int fg, int bg) {
    return (fg + 16 * bg + (bg >= 8 ? 128 : 0)) & 0xFF;
}

struct Field {
    char *s = nullptr; // the text bytes, at least n of them
    int n = 1;         // capacity: the text holds at most n - 1 characters
    int lstr = 0;      // length of the text
    int lf = 1, rt = 1, tp = 1;
    int leng = 1; // cells of the field
    int beg = 0;  // index of the first character shown
    int pc = 1;   // cursor cell, 1-based
    int attr = 0; // normal colours
    int inverse = 0;
    bool blank_after_delete = false; // ed_str: a deletion writes a blank at the old end
};

int cursor_index(const Field &f) {
    return f.beg + f.pc - 1;
}

void draw(const Field &f, bool initial_inverse) {
    for (int k = 0; k < f.leng; ++k) {
        const int i = f.beg + k;
        const bool text = i < f.lstr;
        const int ch = text ? static_cast<unsigned char>(f.s[i]) : ' ';
        const int attr = text && initial_inverse ? f.inverse : f.attr;
        if (f.lf + k >= 1 && f.lf + k <= SCREEN_COLS && f.tp >= 1 && f.tp <= SCREEN_ROWS)
            scr_set_cell(f.lf + k, f.tp, static_cast<std::uint8_t>(ch),
                         static_cast<std::uint8_t>(attr));
    }
    scr_gotoxy(f.lf + f.pc - 1, f.tp);
}

// Cursor after the last character, scrolled so that it shows.
void cursor_to_end(Field &f) {
    if (f.lstr >= f.beg && f.lstr - f.beg < f.leng) {
        f.pc = f.lstr - f.beg + 1;
    } else if (f.lstr >= f.leng) {
        f.beg = f.lstr - f.leng + 1;
        f.pc = f.leng;
    } else {
        f.beg = 0;
        f.pc = f.lstr + 1;
    }
}

void advance(Field &f) {
    if (f.pc == f.leng)
        ++f.beg;
    else
        ++f.pc;
}

// Removes the character at index i and closes the gap.
void remove_at(Field &f, int i) {
    for (int k = i; k < f.lstr - 1; ++k)
        f.s[k] = f.s[k + 1];
    if (f.blank_after_delete) f.s[f.lstr] = ' ';
    --f.lstr;
}

void type_char(Field &f, char ch) {
    const int i = cursor_index(f);
    if (i >= f.n - 1) return;
    if (kbd_shift_state() & SHIFT_INSERT) {
        if (f.lstr < f.n - 1) ++f.lstr;
        for (int k = f.lstr - 1; k > i; --k)
            f.s[k] = f.s[k - 1];
    } else if (i == f.lstr) {
        ++f.lstr;
    }
    f.s[i] = ch;
    advance(f);
}

// Applies one editing key. Returns false for a key that is not an editing key.
bool edit_key(Field &f, int key) {
    const int i = cursor_index(f);
    switch (key) {
        case KEY_BACKSPACE:
            if (i > 0) {
                if (f.pc == 1)
                    --f.beg;
                else
                    --f.pc;
                remove_at(f, i - 1);
            }
            return true;
        case KEY_DEL:
            if (i < f.lstr) remove_at(f, i);
            return true;
        case KEY_HOME:
            f.beg = 0;
            f.pc = 1;
            return true;
        case KEY_END:
            cursor_to_end(f);
            return true;
        case KEY_LEFT:
            if (f.pc > 1)
                --f.pc;
            else if (f.beg > 0)
                --f.beg;
            return true;
        case KEY_RIGHT:
            if (i < f.lstr) advance(f);
            return true;
        case KEY_UP:
        case KEY_DOWN:
        case KEY_PGUP:
        case KEY_PGDN:
        case KEY_INS:
            return true;
        default:
            return false;
    }
}

enum class Mode { bare, record, framed };

// A character that shows as itself in a text: not a control character (0..31, 127).
bool printable(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    return b >= 0x20 && b != 0x7F;
}

// The editing loop shared by inpts, ed_str and inptstr. Returns the key that ended it (Esc or
// Enter) or a negative status from the key wait.
int run_field(Field &f, Mode mode) {
    bool first = mode != Mode::record;
    draw(f, first);
    scr_cursor_visible(true);
    for (;;) {
        const int key = blackskr();
        if (key < 0) return key;
        if (first) draw(f, false);
        if (key == KEY_ESC || key == KEY_ENTER) return key;
        if (!edit_key(f, key)) {
            const bool function_key = key >= KEY_F1 && key <= KEY_F10;
            const bool held = (kbd_shift_state() & (SHIFT_ALT | SHIFT_CTRL)) != 0;
            const char ch = static_cast<char>(key_char(key));
            // Only printable characters go into a text: a key without a character (low byte 0)
            // would put a terminator into it, and control characters (Ctrl+letters, Tab, Esc
            // typed ahead) would end up in names and files.
            const bool dropped =
                !printable(ch) || (mode == Mode::framed && (function_key || held));
            if (!dropped) {
                if (first) {
                    f.lstr = 0;
                    f.beg = 0;
                    f.pc = 1;
                }
                type_char(f, ch);
            }
        }
        first = false;
        draw(f, false);
    }
}

void set_field(Field &f, int lf, int tp, int rt, int n) {
    f.lf = lf;
    f.tp = tp;
    f.rt = rt < lf ? lf : rt;
    f.leng = f.rt - f.lf + 1;
    f.n = n < 1 ? 1 : n;
}

// inpts and inptstr: the string is edited in a buffer of n bytes and written back on return.
int edit_string(int lf, int tp, int rt, int n, int col, int cbk, std::string &s, Mode mode) {
    std::vector<char> buf;
    Field f;
    set_field(f, lf, tp, rt, n);
    try {
        buf.assign(static_cast<std::size_t>(f.n), '\0');
    } catch (const std::bad_alloc &) {
        return -2;
    }
    f.s = buf.data();
    f.lstr = static_cast<int>(s.size()) < f.n - 1 ? static_cast<int>(s.size()) : f.n - 1;
    s.copy(f.s, static_cast<std::size_t>(f.lstr));
    f.attr = field_attr(col, cbk);
    f.inverse = field_attr(cbk, col);
    f.beg = 0;
    if (f.lstr >= f.leng) {
        f.beg = f.lstr - f.leng + 1;
        f.pc = f.leng;
    } else {
        f.pc = f.lstr + 1;
    }
    const int key = run_field(f, mode);
    if (key < 0) return key;
    s.assign(f.s, static_cast<std::size_t>(f.lstr));
    return key == KEY_ENTER ? f.lstr : 0;
}

} // namespace

int inpts(int lf, int tp, int rt, int n, int col, int cbk, std::string &s) {
    try {
        return edit_string(lf, tp, rt, n, col, cbk, s, Mode::bare);
    } catch (const std::bad_alloc &) {
        return -2;
    }
}

int ed_str(int lf, int tp, int rt, int n, int lstr, int col, int cbk, char *s) {
    if (s == nullptr) return 0;
    Field f;
    set_field(f, lf, tp, rt, n);
    f.s = s;
    f.lstr = lstr < 0 ? 0 : (lstr > f.n - 1 ? f.n - 1 : lstr);
    f.attr = color_attr(col, cbk);
    f.inverse = f.attr;
    f.blank_after_delete = true;
    f.beg = 0;
    f.pc = 1;
    const int key = run_field(f, Mode::record);
    if (key < 0) return key;
    return key == KEY_ENTER ? f.lstr : 0;
}

int inptstr(int lf, int tp, int rt, int n, int col, int cbk, std::string &s,
            const std::string &s1) {
    if (col >= 128) col -= 128;
    if (cbk >= 128) cbk -= 128;
    if (rt < lf + 2) rt = lf + 2;
    std::vector<std::uint8_t> save;
    try {
        save.assign(static_cast<std::size_t>((rt - lf + 1) * 3 * 2), 0);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    const bool saved = scr_gettext(lf, tp, rt, tp + 2, save.data()) != 0;
    // field_attr's bright-background rule is the plain attribute of the background minus 8.
    const int frame_bg = cbk >= 8 ? cbk - 8 : cbk;
    ramputtext(lf, tp, rt, tp + 2, FRAME_SINGLE, col, frame_bg);
    ptxtcenr(lf, rt, tp, col, frame_bg, s1);
    int result;
    try {
        result = edit_string(lf + 1, tp + 1, rt - 1, n, col, cbk, s, Mode::framed);
    } catch (const std::bad_alloc &) {
        result = -2;
    }
    if (saved) scr_puttext(lf, tp, rt, tp + 2, save.data());
    return result;
}

int inptstn(const text_field &field, std::string &s, const std::string &pathdoc, int bsk) {
    const int lf = field.lf, tp = field.tp, rt = field.rt;
    const int col = field.col, cbk = field.cbk;
    int n = field.n;
    if (bsk == KEY_ENTER || bsk == KEY_INS || bsk == KEY_DEL) return static_cast<int>(s.size());
    try {
        if (n < 1) n = 1;
        std::string text = s.substr(0, static_cast<std::size_t>(n - 1));
        if (bsk == KEY_BACKSPACE) {
            if (!text.empty()) text.pop_back();
        } else if (bsk != 0 && printable(static_cast<char>(key_char(bsk))) &&
                   static_cast<int>(text.size()) < n - 1) {
            text.push_back(static_cast<char>(key_char(bsk)));
        }

        // The prompt: drive and directory of pathdoc, cut to ".<tail>" when it is too long.
        std::string_view path = pathdoc;
        std::string drive;
        if (path.size() >= 2 && path[1] == ':' &&
            ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
            drive = std::string(path.substr(0, 2));
            path.remove_prefix(2);
        }
        const std::size_t cut = path.find_last_of("/\\");
        std::string dir(cut == std::string_view::npos ? std::string_view()
                                                      : path.substr(0, cut + 1));
        const int leng = rt - lf + 1;
        const int room = leng - 17;
        if (static_cast<int>(dir.size()) > room) {
            const int tail = room - 1 > 0 ? room - 1 : 0;
            dir = "." + dir.substr(dir.size() - static_cast<std::size_t>(tail));
        }
        const std::string prompt = drive + dir + ">";
        puttextlin(lf, lf + static_cast<int>(prompt.size()) - 1, tp, col, cbk, prompt);

        Field f;
        set_field(f, lf + static_cast<int>(prompt.size()), tp, rt, n);
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back('\0');
        f.s = buf.data();
        f.lstr = static_cast<int>(text.size());
        f.attr = color_attr(col, cbk);
        f.beg = 0;
        cursor_to_end(f);
        if (f.lf <= rt) draw(f, false);
        s = std::move(text);
        return f.lstr;
    } catch (const std::bad_alloc &) {
        return -2;
    }
}
