// The 80 x 25 text screen in memory: cells, output window, text attribute and cursor, with the
// PC console's rules for text written into the window. Front ends read the cells and present them;
// nothing here draws on a device.
#include "platform/screen.h"

#include <cstring>

#include "platform/os_services.h"

namespace {

constexpr std::uint8_t BLANK = ' ';
constexpr std::uint8_t POWER_ON_ATTR = 0x07;

// Window and cursor are held in absolute screen coordinates; the window-relative positions of
// scr_gotoxy and scr_wherex are converted on the way in and out.
struct Screen {
    Cell cells[SCREEN_ROWS * SCREEN_COLS];
    int win_l, win_t, win_r, win_b; // absolute, 1-based, inclusive
    int cur_x, cur_y;               // absolute, 1-based
    std::uint8_t attr;
    bool cursor_visible;
    std::uint64_t generation;
};

Screen make_power_on() {
    Screen s{};
    for (Cell& c : s.cells)
        c = Cell{BLANK, POWER_ON_ATTR};
    s.win_l = 1;
    s.win_t = 1;
    s.win_r = SCREEN_COLS;
    s.win_b = SCREEN_ROWS;
    s.cur_x = 1;
    s.cur_y = 1;
    s.attr = POWER_ON_ATTR;
    s.cursor_visible = true;
    s.generation = 0;
    return s;
}

Screen scr = make_power_on();

bool on_screen(int col, int row) {
    return col >= 1 && col <= SCREEN_COLS && row >= 1 && row <= SCREEN_ROWS;
}

// Two ordered corners on the screen put the whole rectangle on it. A single cell (l == r, t == b)
// is accepted.
bool rect_on_screen(int l, int t, int r, int b) {
    return on_screen(l, t) && on_screen(r, b) && l <= r && t <= b;
}

// Does no range check, so callers must test or clamp first. Column 80, row 25 gives index 24 * 80
// + 79 = 1999, the last cell.
Cell& at(int col, int row) { return scr.cells[(row - 1) * SCREEN_COLS + (col - 1)]; }

// Front ends compare this count to decide whether to redraw. The attribute setters skip it, since
// they change only later writes and no cell.
void touch() { ++scr.generation; }

void fill_row(int row, int from, int to, std::uint8_t attr) {
    for (int c = from; c <= to; ++c)
        at(c, row) = Cell{BLANK, attr};
}

// Moves the window's rows up by one and blanks its bottom row in the text attribute.
void scroll_window_up() {
    // Goes from top to bottom so that each row is copied up before it is overwritten. In a window
    // one row high the loop does nothing and the row is just blanked.
    for (int row = scr.win_t; row < scr.win_b; ++row)
        for (int c = scr.win_l; c <= scr.win_r; ++c)
            at(c, row) = at(c, row + 1);
    fill_row(scr.win_b, scr.win_l, scr.win_r, scr.attr);
}

void line_feed() {
    if (scr.cur_y < scr.win_b) {
        ++scr.cur_y;
    } else {
        scroll_window_up();
        scr.cur_y = scr.win_b;
    }
}

// Keeps the cursor inside the window after the window changed or a write moved it.
void clamp_cursor() {
    if (scr.cur_x < scr.win_l || scr.cur_x > scr.win_r)
        scr.cur_x = scr.win_l;
    if (scr.cur_y < scr.win_t || scr.cur_y > scr.win_b)
        scr.cur_y = scr.win_t;
}

// Leaves clamping and touch() to its callers, so a whole string counts as one change.
void put_one(int ch) {
    switch (ch) {
    case '\n':
        line_feed();
        return;
    case '\r':
        scr.cur_x = scr.win_l;
        return;
    case '\b':
        if (scr.cur_x > scr.win_l)
            --scr.cur_x;
        return;
    case '\a':
        plat_bell();
        return;
    default:
        break;
    }
    at(scr.cur_x, scr.cur_y) = Cell{static_cast<std::uint8_t>(ch), scr.attr};
    if (scr.cur_x < scr.win_r) {
        ++scr.cur_x;
    } else {
        // The wrap happens right after the last column is written, so a character in the window's
        // bottom right cell scrolls at once, and a line feed after a full row moves down a second
        // row.
        scr.cur_x = scr.win_l;
        line_feed();
    }
}

} // namespace

const Cell* scr_cells() { return scr.cells; }

Cell scr_cell(int col, int row) {
    if (!on_screen(col, row))
        return Cell{BLANK, POWER_ON_ATTR};
    return at(col, row);
}

void scr_set_cell(int col, int row, std::uint8_t ch, std::uint8_t attr) {
    if (!on_screen(col, row))
        return;
    at(col, row) = Cell{ch, attr};
    touch();
}

std::uint64_t scr_generation() { return scr.generation; }

int scr_gettext(int l, int t, int r, int b, std::uint8_t* buf) {
    if (!rect_on_screen(l, t, r, b) || buf == nullptr)
        return 0;
    // The caller's buffer must hold two bytes per cell: 4000 for the full screen.
    for (int row = t; row <= b; ++row)
        for (int c = l; c <= r; ++c) {
            *buf++ = at(c, row).ch;
            *buf++ = at(c, row).attr;
        }
    return 1;
}

int scr_puttext(int l, int t, int r, int b, const std::uint8_t* buf) {
    if (!rect_on_screen(l, t, r, b) || buf == nullptr)
        return 0;
    for (int row = t; row <= b; ++row)
        for (int c = l; c <= r; ++c) {
            at(c, row) = Cell{buf[0], buf[1]};
            buf += 2;
        }
    touch();
    return 1;
}

// Moves the cursor but leaves the cells as they are; scr_clrscr blanks the new window.
void scr_window(int l, int t, int r, int b) {
    if (!rect_on_screen(l, t, r, b))
        return;
    scr.win_l = l;
    scr.win_t = t;
    scr.win_r = r;
    scr.win_b = b;
    scr.cur_x = l;
    scr.cur_y = t;
    touch();
}

void scr_textcolor(int fg) {
    // Bit 7 comes from fg, so a colour below 128 clears a bright background set earlier: 0x97 with
    // fg 14 becomes 0x1E.
    scr.attr = static_cast<std::uint8_t>((scr.attr & 0x70) | (fg & 0x8F));
}

void scr_textbackground(int bg) {
    // A bright background (8..15) is bit 7, the PC's blink bit, shown by the front ends as the
    // bright background it names.
    int a = (scr.attr & 0x8F) | ((bg & 0x07) << 4);
    // With attribute 0x07, bg 9 gives 0x17 from its low three bits, and bit 7 makes it 0x97.
    if (bg & 0x08)
        a |= 0x80;
    scr.attr = static_cast<std::uint8_t>(a);
}

void scr_textattr(int attr) { scr.attr = static_cast<std::uint8_t>(attr & 0xFF); }

int scr_get_textattr() { return scr.attr; }

int scr_pair_attr(int fg, int bg) { return (fg + 16 * bg) & 0xFF; }

void scr_clrscr() {
    for (int row = scr.win_t; row <= scr.win_b; ++row)
        fill_row(row, scr.win_l, scr.win_r, scr.attr);
    scr.cur_x = scr.win_l;
    scr.cur_y = scr.win_t;
    touch();
}

void scr_clreol() {
    // The cursor stays where it is, and its own cell is blanked as well.
    fill_row(scr.cur_y, scr.cur_x, scr.win_r, scr.attr);
    touch();
}

void scr_gotoxy(int x, int y) {
    // In a window whose left column is 10, x 3 becomes column 12. The subtraction in scr_wherex
    // reverses this.
    int col = scr.win_l + x - 1;
    int row = scr.win_t + y - 1;
    if (x < 1 || y < 1 || col > scr.win_r || row > scr.win_b)
        return;
    scr.cur_x = col;
    scr.cur_y = row;
    touch();
}

int scr_wherex() { return scr.cur_x - scr.win_l + 1; }
int scr_wherey() { return scr.cur_y - scr.win_t + 1; }

void scr_putch(int ch) {
    clamp_cursor();
    put_one(ch & 0xFF);
    touch();
}

void scr_cputs(const char* text) {
    if (text == nullptr)
        return;
    clamp_cursor();
    // The cast gives bytes above 127 the same 0..255 range that scr_putch gets from its mask.
    for (const char* p = text; *p; ++p)
        put_one(static_cast<unsigned char>(*p));
    touch();
}

void scr_cursor_visible(bool visible) {
    scr.cursor_visible = visible;
    touch();
}

bool scr_cursor_is_visible() { return scr.cursor_visible; }

int scr_cursor_col() { return scr.cur_x; }
int scr_cursor_row() { return scr.cur_y; }

void scr_reset() {
    // The count goes on across the reset. Starting again from 0 could match the number a front end
    // last saw, and it would then keep showing the old screen.
    std::uint64_t gen = scr.generation;
    scr = make_power_on();
    scr.generation = gen + 1;
}
