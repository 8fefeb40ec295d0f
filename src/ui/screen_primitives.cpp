// Screen primitives of the text-mode kit. Everything writes the platform's cell memory
// (platform/screen.h) directly with the attribute rule (fg + 16 x bg) mod 256.
#include "ui/screen_primitives.h"

#include "platform/screen.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

// Drawing calls fold a colour pair into one attribute byte and then work cell by cell: put_cell
// replaces character and attribute, put_attr only the attribute. Both drop coordinates off the
// screen, so a box or text that runs over an edge is clipped. changcol and gettextlin check their
// ranges first instead, and save_area hands its rectangle to the platform unclipped. Nothing is
// kept here between calls, so where calls overlap the later one wins.
int color_attr(int fg, int bg) {
    // The mask drops the top bit of a sum over 255: (143, 15) gives 383, stored as 127, which is
    // foreground 15 on background 7.
    return (fg + 16 * bg) & 0xFF;
}

static bool on_screen(int col, int row) {
    return col >= 1 && col <= SCREEN_COLS && row >= 1 && row <= SCREEN_ROWS;
}

void put_cell(int col, int row, int ch, int attr) {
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

// Cells after a short text keep what they held, unlike puttextlin, which pads.
void put_text_upto(int col, int last, int row, std::string_view text, int attr) {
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

int ramputtext(int lf, int tp, int rt, int dn, const frame_chars& fc, int col, int cbk) {
    const int slr = fc.slr, std = fc.std, ult = fc.ult, urt = fc.urt, uld = fc.uld, urd = fc.urd;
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
    // This row takes in the corner cell (r+1, b+1), so the column below stops at b. For the box
    // 14,8..65,15 the shadow reaches 66,16, and a caller restoring the screen must save that far.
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
    // An odd spare column goes to the right: 11 characters in 16..63 leave 37, so the text starts
    // at 16 + 18 = 34.
    const int start = lf + (rt - lf + 1 - n) / 2;
    if (start + n > SCREEN_COLS) {
        put_cell(1, tp, static_cast<unsigned char>(text[0]), attr);
        return 0;
    }
    put_text(start, tp, text, attr);
    return 0;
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
    // Column or row 0 passes the check above but has no cell, so text can come back shorter than
    // rt - lf + 1.
    for (int c = lf; c <= rt; ++c)
        if (on_screen(c, tp)) text.push_back(static_cast<char>(scr_cell(c, tp).ch));
    return 0;
}

bool save_area(int l, int t, int r, int b, std::vector<std::uint8_t> &buf) {
    try {
        // The buffer does not record its rectangle, so the restore must name the same one;
        // 14,8..66,16 takes 53 x 9 x 2 = 954 bytes.
        buf.assign(static_cast<std::size_t>((r - l + 1) * (b - t + 1) * 2), 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    scr_gettext(l, t, r, b, buf.data());
    return true;
}

void put_hint(int lf, int rt, std::string_view text, bool key) {
    // With background 15 these wrap to 116 (4 on 7) and 112 (0 on 7).
    puttextlin(lf, rt, SCREEN_ROWS, key ? 132 : 128, 15, text);
}

void draw_hint_line(std::span<const key_hint> hints) {
    // Blanking first removes the previous hint line from the gaps between pieces.
    fulwind(1, SCREEN_ROWS, SCREEN_COLS, SCREEN_ROWS, ' ', 143, 15);
    for (const key_hint &h : hints)
        put_hint(h.lf, h.rt, h.text, h.key);
}
