// The property window. Borrows the protein window record and the protein marks for the list
// widget of the names editor (names_editor) and gives them back on every return; the scales are
// read into a fresh record and put in place only when every marked scale was read. Calls
// initdata3 (record_defaults) to reset the borrowed window.
#include "data/property_window.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/names_editor.h"
#include "data/property_files.h"
#include "platform/screen.h"
#include "data/record_defaults.h"
#include "ui/message_boxes.h"

namespace {

int last_marked = 0;

int run_window(redtxt1& v1, markbl& mr, proper& ppt, const std::string& path) {
    std::vector<uchar> text;
    int r = readprt(v1, path, text);
    if (r < 0) return r;
    if (size_groups(mr, v1.nstrf) != 0) return -2;
    r = list_run(text, v1, mr, LIST_SCALES);
    if (r < 0) return r;

    int count = 0;
    for (int j = 0; j < v1.nstrf && static_cast<std::size_t>(j) < mr.marklin1.size(); ++j)
        if (mr.marklin1[j] != 0) ++count;
    last_marked = count;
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

int block3_marked() {
    return last_marked;
}

int block3(redtxt1& v1, markbl& mr, proper& ppt, const std::string& path) {
    last_marked = 0;
    std::vector<int> marks;
    try {
        marks = mr.marklin1;
    } catch (const std::bad_alloc&) {
        return -2;
    }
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

    mr.marklin1.swap(marks);
    mr.curmlin = curmlin;
    v1 = window;
    return r;
}

int printbar_bl3() {
    printbar_list_keys();
    puttextlin(42, 63, SCREEN_ROWS, 128, 15, "-Select all, Clear all");
    return 0;
}

int printbar3(const redtxt1& v1, const markbl& mr, int ch) {
    return printbar_list(v1, mr, ch, false);
}
