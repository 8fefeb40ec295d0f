// The message boxes and the one-line notice. They draw with the screen primitives and wait for
// keys through the key wait (blackskr), so scripted headless runs drive all of them.
#include "ui/message_boxes.h"

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/keys.h"

#include <cstdint>
#include <string>
#include <vector>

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

static void frame_double(int l, int t, int r, int b) {
    ramputtext(l, t, r, b, FRAME_DOUBLE, 143, 15);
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
