// The property window. Borrows the protein window record and the protein marks for the list
// widget of the names editor (block1) and gives them back on every return; the scales are read
// into a fresh record and put in place only when every marked scale was read. Calls the shell's
// initdata3 to reset the borrowed window.
#include "data/block3.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/block1.h"
#include "data/prt_files.h"
#include "platform/screen.h"
#include "shell/init_d.h"
#include "ui/block4.h"

namespace {

void put_hint(int lf, int rt, std::string_view text, bool key) {
    puttextlin(lf, rt, SCREEN_ROWS, key ? 132 : 128, 15, text);
}

int run_window(redtxt1& v1, markbl& mr, proper& ppt, const std::string& path) {
    std::vector<uchar> text;
    int r = readprt(v1, path, text);
    if (r < 0) return r;
    std::vector<unsigned> point;
    try {
        point.assign(static_cast<std::size_t>(v1.tp > 1 ? v1.tp : 1) + 1, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    printbar_bl3();
    printbar3(v1, mr, 'a');
    r = redrab1(point, text, v1, mr, LIST_SCALES);
    if (r < 0) return r;

    int count = 0;
    for (int j = 0; j < v1.nstrf && j < MAX_PROTEINS; ++j)
        if (mr.marklin1[j] != 0) ++count;
    if (count == 0) return 0;
    if (count > MAX_SCALES) {
        std::vector<char>().swap(ppt.nprt);
        std::vector<double>().swap(ppt.vprt);
        ppt.nsprt = 0;
        return -20;
    }
    proper fresh;
    r = readprtnv(mr, fresh, path);
    if (r < 0) return r;
    if (fresh.nsprt < count) return -100;
    ppt.nprt.swap(fresh.nprt);
    ppt.vprt.swap(fresh.vprt);
    ppt.nsprt = fresh.nsprt;
    // The scale shown on screen must be one of the loaded ones.
    if (ppt.vppt < 1 || ppt.vppt > ppt.nsprt) ppt.vppt = 1;
    return 0;
}

} // namespace

int block3(redtxt1& v1, markbl& mr, proper& ppt, const std::string& path) {
    int marks[MAX_PROTEINS];
    std::copy(std::begin(mr.marklin1), std::end(mr.marklin1), marks);
    const int curmlin = mr.curmlin;
    const redtxt1 window = v1;
    std::fill(std::begin(mr.marklin1), std::end(mr.marklin1), 0);
    mr.curmlin = 1;
    initdata3(v1, mr);

    int r;
    try {
        r = run_window(v1, mr, ppt, path);
    } catch (const std::bad_alloc&) {
        r = -2;
    }

    std::copy(marks, marks + MAX_PROTEINS, mr.marklin1);
    mr.curmlin = curmlin;
    v1 = window;
    return r;
}

int printbar_bl3() {
    const char arrows[] = {24, 25, 0};
    const char enter[] = {60, static_cast<char>(196), static_cast<char>(217), 0};
    fulwind(1, SCREEN_ROWS, SCREEN_COLS, SCREEN_ROWS, ' ', 143, 15);
    put_hint(2, 3, "F1", true);
    put_hint(4, 8, "-Help", false);
    put_hint(12, 13, arrows, true);
    put_hint(14, 20, "-Choose", false);
    put_hint(23, 25, enter, true);
    put_hint(26, 32, "-Select", false);
    put_hint(35, 37, "Alt", true);
    put_hint(39, 39, "I", true);
    put_hint(40, 40, ",", false);
    put_hint(41, 41, "C", true);
    put_hint(42, 63, "-Select all, Clear all", false);
    return 0;
}

int printbar3(const redtxt1& v1, const markbl&, int ch) {
    if (v1.l + 25 > SCREEN_COLS) return 0;
    const int l = v1.l;
    const int row = v1.bar;
    const std::string line = std::to_string(v1.line + v1.poscry);
    const std::string col = std::to_string(v1.col + v1.poscrx);
    if (ch == 'l') {
        puttextlin(l + 11, l + 15, row, 0, v1.cbk, line);
    } else if (ch == 'c') {
        puttextlin(l + 21, l + 25, row, 0, v1.cbk, col);
    } else {
        fulwind(l, row, v1.r, row, ' ', 0, v1.cbk);
        puttextlin(l + 6, l + 9, row, 0, v1.cbk, "Line");
        puttextlin(l + 11, l + 15, row, 0, v1.cbk, line);
        puttextlin(l + 17, l + 19, row, 0, v1.cbk, "Col");
        puttextlin(l + 21, l + 25, row, 0, v1.cbk, col);
    }
    return 0;
}
