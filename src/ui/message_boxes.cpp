// Screen primitives of the text-mode kit, the message boxes, the shift state and the key wait
// with its screen saver. Everything writes the platform's cell memory directly with the
// attribute rule (fg + 16 x bg) mod 256; keys come only through kbd_getkey()/kbd_wait_until() and
// time only through plat_time_ms(), so scripted headless runs drive all of it (sleep: items move
// the clock past the saver's deadline).
#include "ui/message_boxes.h"

#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/keys.h"

#include <cstdint>
#include <ctime>
#include <new>
#include <random>
#include <string>
#include <vector>

int color_attr(int fg, int bg) {
    return (fg + 16 * bg) & 0xFF;
}

static bool on_screen(int col, int row) {
    return col >= 1 && col <= SCREEN_COLS && row >= 1 && row <= SCREEN_ROWS;
}

// Writes one cell; cells off the screen are dropped so that callers may clip by drawing.
static void put_cell(int col, int row, int ch, int attr) {
    if (on_screen(col, row))
        scr_set_cell(col, row, static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr));
}

static void put_attr(int col, int row, int attr) {
    if (on_screen(col, row))
        scr_set_cell(col, row, scr_cell(col, row).ch, static_cast<std::uint8_t>(attr));
}

static void put_text(int col, int row, std::string_view text, int attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
        put_cell(col + static_cast<int>(i), row, static_cast<unsigned char>(text[i]), attr);
}

// Writes text from column col, but not past column last.
static void put_text_upto(int col, int last, int row, std::string_view text, int attr) {
    for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) <= last; ++i)
        put_cell(col + static_cast<int>(i), row, static_cast<unsigned char>(text[i]), attr);
}

int fulwind(int lf, int t, int r, int d, int ch, int c, int bck) {
    const int attr = color_attr(c, bck);
    for (int row = t; row <= d; ++row)
        for (int col = lf; col <= r; ++col)
            put_cell(col, row, ch, attr);
    return 0;
}

int ramputtext(int lf, int tp, int rt, int dn, int slr, int std, int ult, int urt, int uld, int urd,
               int col, int cbk) {
    const int attr = color_attr(col, cbk);
    for (int row = tp + 1; row <= dn - 1; ++row) {
        put_cell(lf, row, slr, attr);
        put_cell(rt, row, slr, attr);
    }
    for (int c = lf + 1; c <= rt - 1; ++c) {
        put_cell(c, tp, std, attr);
        put_cell(c, dn, std, attr);
    }
    put_cell(lf, tp, ult, attr);
    put_cell(rt, tp, urt, attr);
    put_cell(lf, dn, uld, attr);
    put_cell(rt, dn, urd, attr);
    return 0;
}

int shadow(int lf, int t, int r, int b) {
    const int attr = color_attr(7, 0);
    for (int c = lf + 1; c <= r + 1; ++c)
        put_attr(c, b + 1, attr);
    for (int row = t + 1; row <= b; ++row)
        put_attr(r + 1, row, attr);
    return 0;
}

int puttextlin(int lf, int rt, int tp, int coltext, int colback, std::string_view text) {
    const int attr = color_attr(coltext, colback);
    for (int c = lf; c <= rt; ++c) {
        const std::size_t i = static_cast<std::size_t>(c - lf);
        put_cell(c, tp, i < text.size() ? static_cast<unsigned char>(text[i]) : ' ', attr);
    }
    return 0;
}

int ptxtcenr(int lf, int rt, int tp, int coltext, int colback, std::string_view text) {
    if (text.empty()) return 0;
    const int attr = color_attr(coltext, colback);
    const int n = static_cast<int>(text.size());
    const int start = lf + (rt - lf + 1 - n) / 2;
    if (start + n > SCREEN_COLS) {
        put_cell(1, tp, static_cast<unsigned char>(text[0]), attr);
        return 0;
    }
    put_text(start, tp, text, attr);
    return 0;
}

namespace {
std::string pending_notice;
} // namespace

void notice_post(std::string_view text) {
    pending_notice.assign(text);
}

int notice_show() {
    if (pending_notice.empty()) return 0;
    std::string text = " " + pending_notice + " ";
    pending_notice.clear();
    constexpr int lf = 2, rt = SCREEN_COLS - 1, row = SCREEN_ROWS - 1;
    if (static_cast<int>(text.size()) > rt - lf + 1) text.resize(static_cast<std::size_t>(rt - lf + 1));
    for (int c = lf; c <= rt; ++c)
        put_cell(c, row, 205, color_attr(7, 1));
    ptxtcenr(lf, rt, row, 15, 1, text);
    return 1;
}

int changcol(int lf, int rt, int tp, int ctext, int cback) {
    if (lf < 1 || lf > SCREEN_COLS || rt < 1 || rt > SCREEN_COLS || tp < 1 || tp > SCREEN_ROWS)
        return 1;
    const int attr = color_attr(ctext, cback);
    for (int c = lf; c <= rt; ++c)
        put_attr(c, tp, attr);
    return 0;
}

int gettextlin(int lf, int rt, int tp, std::string &text) {
    if (lf < 0 || lf > SCREEN_COLS || rt < 0 || rt > SCREEN_COLS || tp < 0 || tp > SCREEN_ROWS)
        return 1;
    text.clear();
    for (int c = lf; c <= rt; ++c)
        if (on_screen(c, tp)) text.push_back(static_cast<char>(scr_cell(c, tp).ch));
    return 0;
}

// ---- message boxes ----

// Saves a rectangle of cells (2 bytes per cell) into an owned buffer; false when it cannot be
// allocated.
static bool save_area(int l, int t, int r, int b, std::vector<std::uint8_t> &buf) {
    try {
        buf.assign(static_cast<std::size_t>((r - l + 1) * (b - t + 1) * 2), 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    scr_gettext(l, t, r, b, buf.data());
    return true;
}

static void frame_double(int l, int t, int r, int b) {
    ramputtext(l, t, r, b, 186, 205, 201, 187, 200, 188, 143, 15);
}

// Writes str into the window l..r x t..b (cleared first) in black on white, with the console's
// wrapping and "\n\r" rules, then gives the whole screen back as the output window and the
// caller's text colours back, so later console output is not caught inside a closed box.
static void window_text(int l, int t, int r, int b, std::string_view str) {
    const int attr = scr_get_textattr();
    scr_window(l, t, r, b);
    scr_textattr(color_attr(0, 15));
    scr_clrscr();
    const std::string text(str);
    scr_cputs(text.c_str());
    scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
    scr_textattr(attr);
}

// The message box of prterr, prterr_w and pr_wait without the button row.
static void message_box(std::string_view str) {
    frame_double(14, 8, 65, 15);
    shadow(14, 8, 65, 15);
    window_text(15, 9, 64, 14, str);
}

static void ok_button() {
    puttextlin(36, 41, 13, 0, 2, "  OK  ");
    for (int c = 37; c <= 42; ++c)
        put_cell(c, 14, 223, 0x70);
    put_cell(42, 13, 220, 0x70);
}

int prterr(std::string_view str) {
    std::vector<std::uint8_t> save;
    if (!save_area(14, 8, 66, 16, save)) return -2;
    message_box(str);
    ok_button();
    const int key = blackskr();
    scr_puttext(14, 8, 66, 16, save.data());
    return key < 0 ? key : 0;
}

std::string box_lines(std::string_view text, std::size_t width) {
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        if (end == at) break;
        const std::string_view word = text.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += (out.empty() ? " " : "\n\r ") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ");
        line += word;
        at = end;
    }
    if (!line.empty()) out += (out.empty() ? " " : "\n\r ") + line;
    return out;
}

int prterr_w(std::string_view str) {
    message_box(str);
    ok_button();
    return 0;
}

int pr_wait(std::string_view msg) {
    message_box(msg);
    ptxtcenr(16, 63, 13, 0, 2, "Esc to quit");
    return 0;
}

// Reads the next character as a character-reading console call would: an extended key (low byte
// 0 or 0xE0) gives its scan code as the character, which is why K and M act like Left and Right.
static int read_char() {
    const int key = kbd_getkey();
    const int ch = key_char(key);
    return (ch == 0 || ch == 0xE0) ? key_scan(key) : ch;
}

int prterr_1(std::string_view str, std::string_view err1, std::string_view err2) {
    std::vector<std::uint8_t> save;
    if (!save_area(23, 8, 56, 15, save)) return -1;
    frame_double(23, 8, 55, 14);
    shadow(23, 8, 55, 14);
    window_text(24, 9, 54, 13, str);
    fulwind(24, 13, 54, 13, ' ', 0, 1);
    // Button texts longer than a button stay inside the box row.
    put_text_upto(25, 54, 13, err1, color_attr(15, 1));
    put_text_upto(40, 54, 13, err2, color_attr(15, 1));
    int button = 1;
    changcol(25, 38, 13, 15, 2);
    int result = 0;
    while (result == 0) {
        const int ch = read_char();
        if (ch == 13) {
            result = button;
        } else if (ch == 27) {
            result = KEY_ESC;
        } else if (ch == 75 || ch == 77) {
            changcol(button == 1 ? 25 : 40, button == 1 ? 38 : 53, 13, 15, 1);
            button = 3 - button;
            changcol(button == 1 ? 25 : 40, button == 1 ? 38 : 53, 13, 15, 2);
        }
    }
    scr_puttext(23, 8, 56, 15, save.data());
    return result;
}

// ---- keyboard services ----

int shbskey(int b[8]) {
    const unsigned s = kbd_shift_state();
    for (int i = 0; i < 8; ++i)
        b[i] = (s >> (7 - i)) & 1u;
    return 0;
}

int rtime() {
    const std::time_t t = static_cast<std::time_t>(plat_time_ms() / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 60 + tm.tm_min;
}

// The moment the idle count of the saver reaches `minutes`: the start of the minute of the time
// of day `minutes` after the current one (the count is kept in whole minutes, hour x 60 + minute).
// Working in milliseconds makes the count run on across midnight.
static std::int64_t idle_deadline(int minutes) {
    const std::int64_t now = plat_time_ms();
    const std::time_t t = static_cast<std::time_t>(now / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    const std::int64_t minute_start = now - (tm.tm_sec * 1000 + now % 1000);
    return minute_start + static_cast<std::int64_t>(minutes) * 60000;
}

int blackskr() {
    constexpr int idle_minutes = 3;
    for (;;) {
        if (kbd_wait_until(idle_deadline(idle_minutes))) return kbd_getkey();
        std::vector<std::uint8_t> save;
        if (!save_area(1, 1, SCREEN_COLS, SCREEN_ROWS, save)) return -2;
        const int attr = scr_get_textattr();
        blck_scr();
        kbd_getkey(); // the key that ends the saver only wakes the screen
        scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
        scr_textattr(attr);
    }
}

// A random cell: column 80 of row 25 is avoided (writing there would scroll a real console).
static void random_cell(std::minstd_rand &rng, int &col, int &row) {
    col = static_cast<int>(rng() % 80) + 1;
    row = static_cast<int>(rng() % 25) + 1;
    if (col == 80 && row == 25) {
        col = 1;
        row = 1;
    }
}

int blck_scr() {
    fulwind(1, 1, SCREEN_COLS, SCREEN_ROWS, ' ', 7, 0);
    std::minstd_rand rng(static_cast<std::uint32_t>(plat_time_ms()));
    constexpr int trail = 10;
    int cols[trail] = {};
    int rows[trail] = {};
    const int attr = color_attr(7, 0);
    bool full = false; // all ten placed: each new one blanks the oldest first
    for (int slot = 0;; slot = (slot + 1) % trail) {
        if (full) put_cell(cols[slot], rows[slot], ' ', attr);
        if (slot == trail - 1) full = true;
        random_cell(rng, cols[slot], rows[slot]);
        put_cell(cols[slot], rows[slot], 2, attr);
        if (kbd_wait_until(plat_time_ms() + 300)) return 0;
    }
}
