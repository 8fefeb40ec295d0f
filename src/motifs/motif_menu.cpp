// The motif search dialogue (see motif_menu.h): the checks and questions before the search, and
// the matrix choice that the motif marking shares.
#include "motifs/motif_menu.h"

#include "factors/search_step.h"
#include "data/data_set_loader.h"
#include "data/fragment_flag_keeper.h"
#include "data/matrix_files.h"
#include "data/unsaved_changes.h"
#include "factors/factor_codes.h"
#include "motifs/motif_search.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/field_editors.h"
#include "ui/file_chooser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>

namespace {

// Gives 625 elements, more than the 442 the search reads: 21 x 21 = 441 for the matrix and one for
// the mismatch limit.
constexpr int MAT_BUF_DOUBLES = 5000 / 8;
constexpr int PLACEHOLDER_FUN = 11;

// The mismatch limit: the framed box and its field. 1 with the value, 0 after Esc, an empty or
// unreadable entry or a negative value, -2 no memory.
int ask_limit(double& limit) {
    fulwind(19, 10, 63, 10, ' ', 15, 1);
    ramputtext(18, 9, 64, 11, FRAME_SINGLE, 15, 1);
    puttextlin(19, 54, 10, 14, 1, "Max number of mis matches (%)       ");
    std::string text;
    const int len = inpts(55, 10, 62, 9, 15, 1, text);
    if (len < 0) return len;
    if (len == 0) return 0;
    const char* p = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    // Without any number at the start, strtod leaves end at p. It also reads "nan" as a number,
    // which only the comparison of v with itself catches.
    if (end == p || !(v == v)) return 0;
    while (*end == ' ')
        ++end;
    // Blanks may follow the number but nothing else, so "12 " passes and "12%" counts as no entry.
    // A limit of 0 is accepted.
    if (*end != 0 || v < 0.0) return 0;
    limit = v;
    return 1;
}

} // namespace

int motif_choose_matrix(const std::string& path_prog, const int* color_sn, const char* wrong_size,
                        std::vector<double>& mat) {
    std::vector<std::uint8_t> screen;
    try {
        mat.assign(MAT_BUF_DOUBLES, 0.0);
        screen.assign(static_cast<std::size_t>(SCREEN_COLS) * SCREEN_ROWS * 2, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    const int d = setdrivdir(path_prog);
    if (d != 0) return d;
    std::string name, ext = ".MAT";
    int flgs = SN_MAT;
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
    const int r = snortali(screen.data(), name, flgs, ext, color_sn);
    // The screen is put back before the result is looked at, so every return below leaves it as it
    // was before the chooser.
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
    if (r < 0) return r;
    if (flgs == SN_MAT || name.empty()) return 0;
    std::string drive, dir;
    if (getdrivdir(drive, dir) != 0) return -1;
    // The directory is the one current after the chooser returns, not path_prog.
    const std::string path_mat = drive + dir + name;

    // Gives the status to return after the box: -2 when the box itself fails, else 0 like a
    // cancel.
    auto cannot_open = [&path_mat] { return prterr(data_error_text(-1, path_mat)) < 0 ? -2 : 0; };
    int n = 0, m = 0;
    const int c = chk_mat(path_mat, n, m);
    if (c == -1) return cannot_open();
    if (c < 0) return 0;
    if (n != MAT_SIZE || m != MAT_SIZE) {
        prterr(wrong_size);
        return 0;
    }
    std::string head1, head2;
    const int rd = read_mat_rel(std::span<double>(mat), path_mat, head1, head2, n, m);
    if (rd == -1) return cannot_open();
    if (rd < 0) return 0;
    if (n != MAT_SIZE || m != MAT_SIZE) return -1;
    return 1;
}

int m_anal_motif(data_set& ds) {
    if (ds.m.cmcolm[0] == 0 || ds.m.markcol2[0] < ds.m.markcol1[0]) {
        prterr("The fragments 1 was not defind");
        return 0;
    }
    if (setdrivdir(ds.path_prog) != 0) return -1;
    // Must come before the flag is cleared, since it keeps the value that is to be back after
    // every return below.
    fragm_keeper keep(ds.clc);
    ds.clc.flag_fragm = 0;
    factor_code placeholder = 0;
    calc_n_fact(&placeholder, 0, PLACEHOLDER_FUN, 0);

    std::vector<double> mat;
    const int ch = motif_choose_matrix(ds.path_prog, ds.color_sn, "Uncorrect matrix property", mat);
    if (ch <= 0) return ch;

    double limit = 0.0;
    const int q = ask_limit(limit);
    if (q <= 0) return q;
    // Elements 0..440 are the matrix, so the limit sits just behind it, where motif_prepare picks
    // it up.
    mat[MOTIF_MATRIX_LIMIT] = limit;

    // The old results are given up only here, after both questions are answered; a cancel above
    // leaves them whole.
    ds.res.n_stat = N_STAT_MOTIFS;
    ds.res.r_numst = 0;
    mark_unsaved(UNSAVED_RESULTS); // the motif list replaces the one that may have been saved
    if (!ds.motifs.empty()) std::memset(ds.motifs.data(), ' ', MOTIF_TEXT_ROOM);
    // The search does not read the placeholder; the count of 1 only gets it past its return for an
    // empty factor list.
    const int st = calc_motif_new(ds, &placeholder, 1, mat.data());
    return st == STAT_INTERRUPTED ? 0 : st;
}
