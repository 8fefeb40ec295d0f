// Cross-group variation and conservation of one window placement (see word_analyses.h).
//
// The detail screen prints its lines as console text: every "\n" of a line starts the next row at
// the window's left edge. Search mode only sums the values and offers the placement to the store;
// the work buffers of the screen and the report are taken in detail mode only, so a search
// allocates nothing per placement here.
#include "analysis/word_analyses.h"

#include "analysis/result_store.h"
#include "analysis/report_file.h"
#include "data/matrix_files.h"
#include "factors/word_functions.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <span>
#include <vector>

namespace {

constexpr int SCREEN_SAVE_BYTES = 4010;
constexpr int MAT_BUF_DOUBLES = 7744 / 8;
constexpr int BLOCK = 60; // columns of one block of the word listing

// Only 3 selects the wording for pairs inside one group; any other value gets the cross-group
// wording, the same split that index_line makes.
const char* heading(int n_stat) {
    return n_stat == 3 ? " Intra group index of variation. \n"
                       : " Cross groups index of variation. \n";
}
// The result is used as a printf format by both draw_detail and write_body, so each variant must
// keep exactly one %f for the double that follows.
const char* index_line(int n_stat) {
    return n_stat == 3 ? "\n Intra group index of variation %f:"
                       : "\n Cross groups index of variation %f:";
}

// printf-style text at the cursor of the output window; "\n" starts a new row at the left edge.
void con_print(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void con_print(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    // Text past 511 characters is cut here, so a longer line loses its end instead of overrunning
    // buf.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    for (const char* p = buf; *p; ++p) {
        if (*p == '\n') scr_putch('\r');
        scr_putch(static_cast<unsigned char>(*p));
    }
}

// The group of protein p (0 for lines past the marks).
int group_of(const markbl& m, int p) {
    return line_group(m, p);
}

void draw_detail(int n_stat, double S, std::int32_t N, const int* markcl1, const int* markcl2,
                 const int* ind_fr, int n_actfr) {
    // The listing is confined to the rows above the last one; the full window is set again before
    // returning, so that later drawing is not held to this smaller area.
    scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS - 1);
    scr_textcolor(15);
    scr_textbackground(0);
    scr_clrscr();
    printbar_var();
    con_print("\n Merge fragments:");
    for (int j = 0; j < n_actfr; ++j) {
        // ind_fr holds zero-based positions in markcl1 and markcl2; the screen numbers them from
        // 1, so index 2 is shown as "3)".
        const int s = ind_fr[j];
        con_print("\n %d) %d - %d", s + 1, markcl1[s], markcl2[s]);
    }
    con_print("\n\n Number of proteins pairs with resemblance amino acids: %4.0f", S);
    // With no pairs the index has no meaning, and an_word_index would give 0, which could be read
    // as a real result, so both lines are left out.
    if (N > 0) {
        con_print("\n Compleate number protein pairs: %5.0f", static_cast<double>(N));
        con_print(index_line(n_stat), an_word_index(S, N));
    }
    scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
}

// Everything of one placement the report needs.
struct placement {
    // The pointers are borrowed from the data set and the window variant, which must outlive this
    // struct. flg_gap is expected as an_word_codes leaves it, where 2 means the protein is not
    // listed.
    int n_stat;
    const double* mat_val;
    const uchar* flg_gap;
    int nstr, ncolf;
    const int *markcl1, *markcl2, *ind_fr;
    int n_actfr;
    const calc* clc;
    const markbl* m;
    const seq_dat* sd;
    const uchar *text_nams, *text_ali;
    double S;
    std::int32_t N;
};

// Report lines from "Fragments:" on (steps after the matrix titles).
int write_body(std::FILE* f, const placement& pl) {
    std::vector<int> cols;
    try {
        // Taken before anything is written; on failure the -2 makes write_report drop the report
        // and an_word end the analysis.
        cols.assign(static_cast<std::size_t>(std::max(pl.ncolf, 0)) + 10, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::fputs("\n Fragments: ", f);
    long total = 0;
    for (int j = 0; j < pl.n_actfr; ++j) {
        const int s = pl.ind_fr[j];
        std::fprintf(f, " %d-%d,", pl.markcl1[s], pl.markcl2[s]);
        // Windows 5-9 and 20-22 add 5 and 3, giving 8 columns; a window whose end lies before its
        // start by more than one adds 0 rather than a negative length.
        total += std::max(pl.markcl2[s] - pl.markcl1[s] + 1, 0);
    }
    std::fprintf(f, "\n Min-max frame: %d-%d\n", pl.clc->min_fr, pl.clc->max_fr);

    std::fputs("   N Group    Name sequence\n", f);
    const int colf = pl.sd->colf;
    int num = 0;
    for (int p = 0; p < pl.nstr; ++p) {
        if (pl.flg_gap[p] == 2) continue;
        std::fprintf(f, "%4d. %4d  ", ++num, group_of(*pl.m, p));
        // The whole name record; its filling 0 bytes are written as blanks so that the report
        // stays plain text with the columns in place.
        const std::size_t at = static_cast<std::size_t>(p) * colf;
        for (int c = 0; c < colf; ++c) {
            // Name records lie end to end, colf bytes each. The check against sd->size keeps a
            // short name text from being read past its end; such positions become blanks.
            const std::size_t k = at + c;
            const uchar ch = pl.text_nams && k < pl.sd->size ? pl.text_nams[k] : 0;
            std::fputc(ch == 0 ? ' ' : ch, f);
        }
        std::fputs("\n", f);
    }

    std::fputs("\n   N Group Freq  Aligment sequence:\n", f);
    const int n =
        word_columns(pl.ncolf, pl.markcl1, pl.markcl2, pl.n_actfr, pl.ind_fr, cols.data());
    // A total of 130 gives three blocks, starting at columns 0, 60 and 120. With a total of 0
    // there is still one block, so the groups and values of the proteins are listed even without
    // letters.
    const long blocks = total / BLOCK + 1;
    for (long b = 0; b < blocks; ++b) {
        std::fputs("\n", f);
        // Numbering restarts in each block and skips the same proteins as the name list, so a
        // number means the same protein throughout the report.
        num = 0;
        const long from = b * BLOCK;
        // Bounded by n as well as by total, so only entries that word_columns reported are read
        // from cols.
        const long to = std::min<long>({from + BLOCK, total, n});
        for (int p = 0; p < pl.nstr; ++p) {
            if (pl.flg_gap[p] == 2) continue;
            std::fprintf(f, "%4d. %4d  %5.1f", ++num, group_of(*pl.m, p), pl.mat_val[p]);
            const uchar* row = pl.text_ali + static_cast<std::size_t>(p) * pl.ncolf;
            for (long i = from; i < to; ++i)
                std::fputc(row[cols[i]], f);
            std::fputs("\n", f);
        }
    }
    std::fprintf(f, "\n Compleate number protein pairs: %5.0f", static_cast<double>(pl.N));
    // Unlike the screen, the report prints the index even without pairs, and then it is 0.
    std::fprintf(f, index_line(pl.n_stat), an_word_index(pl.S, pl.N));
    return 0;
}

// F2: chooses the report file and appends the report. Returns 0 to go back to the keys, or a
// status that ends the analysis (-1, -1000, a negative status of the chooser, -2).
int write_report(const placement& pl, std::string& path_res, const std::string& path_prog,
                 const int* color_sn) {
    const int st = setdrivdir(path_res);
    // The caller leaves its key loop only on a negative status, so a positive one just returns to
    // the keys.
    if (st != 0) return st;
    std::vector<std::uint8_t> screen;
    try {
        screen.assign(SCREEN_SAVE_BYTES, 0);
    } catch (const std::bad_alloc&) {
        prterr("ERROR \n Not enough room memory.");
        return -1000;
    }
    std::FILE* f = nullptr;
    const int r = report_open(screen.data(), path_res, color_sn, f);
    // Swapping with an empty vector frees the screen buffer now instead of at the end of the
    // function.
    std::vector<std::uint8_t>().swap(screen);
    if (f == nullptr) return r;
    // From here the report is open, so every early return below must first pass f to report_close
    // or report_drop.
    std::fputs("\n\n", f);
    std::fputs(heading(pl.n_stat), f);
    std::fputs("Matrix property:\n", f);

    std::vector<double> mat;
    try {
        mat.assign(MAT_BUF_DOUBLES, 0.0);
    } catch (const std::bad_alloc&) {
        report_close(f, path_res);
        prterr("ERROR \n Not enough room memory");
        return 0;
    }
    std::string head1, head2;
    int n = 0, m = 0;
    // Called for the two title lines; the matrix values and sizes it delivers are not used further
    // here.
    if (read_mat_rel(std::span<double>(mat), path_prog, head1, head2, n, m) != 0) {
        report_close(f, path_res);
        prterr("ERROR \n File for matrix relative was not found\n\r or not enough room memory");
        return 0;
    }
    std::fprintf(f, "%s\n", head1.c_str());
    std::fprintf(f, "%s\n", head2.c_str());
    const int wr = write_body(f, pl);
    if (wr < 0) {
        report_drop(f);
        return wr;
    }
    if (report_close(f, path_res) != 0) return 0;
    prterr("O'K Boss !\n  Result is saved.");
    return 0;
}

} // namespace

// Recodes h.flg_gap in place first, because the sum, the pair count and the report all rely on
// those codes. Search mode returns after offering the sum; detail mode goes on to draw the screen
// and wait for keys.
int an_word(int n_stat, data_set& ds, const window_variant& h, int flag_calc,
            const std::string& path_prog) {
    const int nstr = ds.v1.nstrf;
    // Keeps the loops over the windows inside fr1 and fr2, which have MAX_FRAGMENTS places.
    const int n_actfr = std::clamp(h.n_actfr, 0, MAX_FRAGMENTS);
    an_word_codes(n_stat, h.flg_gap, nstr, ds.clc, ds.m);
    const double S = an_word_sum(h.mat_val, h.flg_gap, nstr);

    if (flag_calc == 1) {
        int fr1[MAX_FRAGMENTS], fr2[MAX_FRAGMENTS];
        for (int j = 0; j < n_actfr; ++j) {
            fr1[j] = h.markcl1[h.ind_fr[j]];
            fr2[j] = h.markcl2[h.ind_fr[j]];
        }
        put_res1(ds.res, ds.clc, res_entry{S, 0.0, fr1, fr2, n_actfr, h.v_fact, 1}, n_stat);
        return 0;
    }

    // Counted only in detail mode, since it compares every protein with every other one.
    const std::int32_t N = an_word_pairs(n_stat, h.flg_gap, nstr, ds.m);
    const placement pl{
        n_stat,   h.mat_val, h.flg_gap, nstr,  ds.v1.colf, h.markcl1,           h.markcl2,
        h.ind_fr, n_actfr,   &ds.clc,   &ds.m, &ds.sd,     ds.text_nams.data(), ds.text_ali.data(),
        S,        N};
    draw_detail(n_stat, S, N, h.markcl1, h.markcl2, h.ind_fr, n_actfr);
    for (;;) {
        const int key = blackskr();
        // A negative value is a status rather than a key and ends the analysis unchanged.
        if (key < 0) return key;
        switch (key) {
            case KEY_ESC:
                return -1000;
            case KEY_ENTER:
                return 0;
            case KEY_F1:
                if (setdrivdir(path_prog) == 0)
                    help_run(n_stat == 3 ? HELP_TOPIC_CONSERVATION : HELP_TOPIC_CROSS_GROUPS);
                break;
            case KEY_F2: {
                const int st = write_report(pl, ds.path_res, path_prog, ds.color_sn);
                if (st < 0) return st;
                break;
            }
            default:
                break;
        }
    }
}

// Leaves no code 1 behind: a gap becomes 0 (counted) or 2 (left out) by flag_gaps. Proteins
// without a group, and for n_stat 3 those outside group curmlin, become 2. A 2 is never undone, so
// other settings need freshly set codes.
int an_word_codes(int n_stat, uchar* flg_gap, int nstr, const calc& clc, const markbl& m) {
    for (int p = 0; p < nstr; ++p) {
        const int g = group_of(m, p);
        if (g == 0 || (n_stat == 3 && g != m.curmlin))
            flg_gap[p] = 2;
        else if (flg_gap[p] == 1)
            flg_gap[p] = clc.flag_gaps == 1 ? 0 : 2;
    }
    return 0;
}

// Adds only proteins with code 0, whereas an_word_pairs skips only code 2. The two agree on the
// proteins only after an_word_codes has removed the 1s.
double an_word_sum(const double* mat_val, const uchar* flg_gap, int nstr) {
    double S = 0.0;
    for (int p = 0; p < nstr; ++p)
        if (flg_gap[p] == 0) S += mat_val[p];
    return S;
}

// Pairs are ordered, so two proteins count twice. Groups of 3 and 2 proteins give 3*2 + 2*3 = 12
// across groups; for n_stat 3 a marked group of 3 gives 3*2 = 6.
std::int32_t an_word_pairs(int n_stat, const uchar* flg_gap, int nstr, const markbl& m) {
    std::int32_t N = 0;
    for (int i = 0; i < nstr; ++i) {
        const int gi = group_of(m, i);
        if (flg_gap[i] == 2 || gi == 0) continue;
        if (n_stat == 3 && gi != m.curmlin) continue;
        for (int j = 0; j < nstr; ++j) {
            const int gj = group_of(m, j);
            if (j == i || flg_gap[j] == 2 || gj == 0) continue;
            if (n_stat == 3 ? gj == gi : gj != gi) ++N;
        }
    }
    return N;
}

double an_word_index(double S, std::int32_t N) {
    if (N <= 0) return 0.0;
    // Maps the mean S/N on a log scale: 0 gives 1, 0.5 gives 1 - log10(5.5), about 0.26, and 1
    // gives 0. A mean above 1 makes the index negative.
    return 1.0 - std::log10(1.0 + 9.0 * S / N);
}

int an_word1(data_set& ds, const window_variant& h, int flag_calc, const std::string& path_prog) {
    return an_word(2, ds, h, flag_calc, path_prog);
}

int an_word3(data_set& ds, const window_variant& h, int flag_calc, const std::string& path_prog) {
    return an_word(3, ds, h, flag_calc, path_prog);
}

int printbar_var() {
    // The fill must come first, as the key names and labels are written over it. The keys shown
    // have to match the switch in an_word.
    fulwind(1, 25, 80, 25, ' ', 143, 15);
    puttextlin(2, 3, 25, 132, 15, "F1");
    puttextlin(4, 8, 25, 128, 15, "-Help");
    puttextlin(11, 12, 25, 132, 15, "F2");
    puttextlin(13, 18, 25, 128, 15, "-Write");
    puttextlin(21, 23, 25, 132, 15, "<\xC4\xD9");
    puttextlin(24, 32, 25, 128, 15, "-Continue");
    puttextlin(35, 37, 25, 132, 15, "Esc");
    puttextlin(38, 80, 25, 128, 15, "-Quit");
    return 0;
}
