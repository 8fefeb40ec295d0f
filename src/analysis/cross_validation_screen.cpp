// Cross-validation of the stored hypotheses and its screen (see cross_validation_screen.h). The
// factor values are computed again through calc_mat_val with the stored windows; the screen is
// text on rows 1 to 24 with its key hints on row 25, like the report screens of the analyses.
#include "analysis/cross_validation_screen.h"

#include "analysis/report_file.h"
#include "analysis/validation_number_entry.h"
#include "factors/factor_codes.h"
#include "factors/enumeration.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <new>

namespace {

// Also the stride of the store's flat arrays: hypothesis h owns entries h * 8 to h * 8 + 7, used
// or not.
constexpr int SLOTS = 8;      // windows and factors per stored hypothesis
constexpr int FIRST_ROW = 4;  // first table row of the screen
// Rows 4 to 23 hold the table, so row 24 stays blank above the key hints.
constexpr int TABLE_ROWS = 20;

bool is_regression(int n_stat) {
    return n_stat == 1;
}
bool is_discriminant(int n_stat) {
    return n_stat == 50;
}

int group_of(const markbl& m, int p) {
    return line_group(m, p);
}

} // namespace

// One instance lives for the whole run and is handed out by reference, so a change made through F5
// or F6 shows in the next compute_all, settings_line and validation_header without being passed
// on.
validation_settings& validation_setup() {
    static validation_settings s;
    return s;
}

// Rebuilds the codes and marks of the search from the store, then lets calc_mat_val fill the
// matrix. The returns of 1 come before mat and part are touched; after a negative status their
// contents are not to be used.
int res_hypothesis_values(const res_1& res, int h, const hypothesis_data& d,
                          std::vector<double>& mat, std::vector<uchar>& part) {
    const int nstr = d.in.nstr;
    const int ncol = d.in.ncol;
    if (!is_regression(res.n_stat) && !is_discriminant(res.n_stat)) return 1;
    if (h < 0 || h >= res.r_numst || nstr < 1) return 1;
    // Hypothesis 2 starts at entry 16 and needs 24 entries in the arrays.
    const std::size_t base = static_cast<std::size_t>(h) * SLOTS;
    if (base + SLOTS > res.r_fact.size() || base + SLOTS > res.r_fr1.size()) return 1;
    // The stored counts are clamped because they bound the loops over codes[SLOTS] and over the
    // eight stored windows.
    const int nf = std::clamp(res.r_numfact[h], 0, SLOTS);
    const int nw = std::clamp(res.r_numfr[h], 0, SLOTS);
    if (nf < 1) return 1;

    // Works on a copy, so that the store's fragment mode replaces the current one without changing
    // the data set's settings.
    calc c = d.in.clc;
    c.flag_fragm = res.r_fragm;
    factor_code codes[SLOTS];
    for (int i = 0; i < nf; ++i)
        codes[i] = res.r_fact[base + i];
    int markcl1[MAX_FRAGMENTS], markcl2[MAX_FRAGMENTS], ind_fr[MAX_FRAGMENTS];
    // Starts from the data set's marks; slots that no stored window overwrites below keep them.
    for (int s = 0; s < MAX_FRAGMENTS; ++s) {
        markcl1[s] = d.in.mb.markcol1[s];
        markcl2[s] = d.in.mb.markcol2[s];
    }
    int numfr = 0;
    if (res.r_fragm == 0) {
        // Merge mode: the windows are the merged fragments, in the order of their slots.
        for (int j = 0; j < nw && j < MAX_FRAGMENTS; ++j) {
            markcl1[j] = res.r_fr1[base + j];
            markcl2[j] = res.r_fr2[base + j];
            ind_fr[j] = j;
        }
        numfr = nw;
    } else {
        // Split mode: window i is the window of the fragment of factor i.
        if (nw < nf) return 1;
        // The fragment number decoded from the factor code is the mark slot. It is checked before
        // it indexes the arrays, and when two factors name the same fragment the later window
        // stays.
        for (int i = 0; i < nf; ++i) {
            int fr, fun, pr;
            calc_ffp(codes[i], &fr, &fun, &pr);
            if (fr < 0 || fr >= MAX_FRAGMENTS) return 1;
            markcl1[fr] = res.r_fr1[base + i];
            markcl2[fr] = res.r_fr2[base + i];
        }
        numfr = act_fragm(codes, nf, d.in.mb, c, ind_fr);
    }
    try {
        // The value of factor i for protein p lies at i * nstr + p: with 10 proteins, factor 2 of
        // protein 3 is element 23. The cast makes the product std::size_t rather than int.
        mat.assign(static_cast<std::size_t>(nf) * nstr, 0.0);
        part.assign(static_cast<std::size_t>(nstr), 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::vector<uchar> gap;
    try {
        gap.assign(static_cast<std::size_t>(nstr), 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    const factor_inputs in{d.in.text_ali, d.in.text_3str, nstr, ncol, d.in.ppt, d.in.mb, c};
    const int st =
        calc_mat_val(codes, nf, in, {markcl1, markcl2, numfr, ind_fr}, mat.data(), gap.data());
    if (st < 0) return st;
    // Group 0 leaves a protein out whatever its gap code. Code 1 is let in only when the data
    // set's present flag_gaps is 1, and a code above 1 is left out. The gap setting is thus the
    // current one, unlike the fragment mode, which comes from the store.
    for (int p = 0; p < nstr; ++p)
        part[p] =
            group_of(d.in.mb, p) != 0 && (gap[p] == 0 || (gap[p] == 1 && d.in.clc.flag_gaps == 1));
    return 0;
}

// Recomputes the factor values, packs the participating proteins into dense columns and passes
// these to the regression or the discriminant routine. out is reset first, so an early return of 0
// leaves its status at 1.
int res_cross_validate(const res_1& res, int h, const hypothesis_data& d, int folds,
                       std::uint64_t seed, hyp_check& out) {
    const int nstr = d.in.nstr;
    out = hyp_check{};
    std::vector<double> mat;
    std::vector<uchar> part;
    const int st =
        res_hypothesis_values(res, h, d, mat, part);
    // A positive status means only that this hypothesis cannot be checked. It becomes 0 so that
    // the table goes on to the next one, while a negative status stops the whole run.
    if (st != 0) return st < 0 ? st : 0;
    // Gives the same count as nf in res_hypothesis_values, which has already refused fewer than
    // one factor.
    const int k = std::clamp(res.r_numfact[h], 1, SLOTS);
    std::vector<double> x, y;
    std::vector<int> grp, fold;
    int n = 0;
    // part holds only 0 and 1, so its sum is the number of proteins taking part.
    for (int p = 0; p < nstr; ++p)
        n += part[p];
    try {
        x.resize(static_cast<std::size_t>(k) * n);
        y.resize(static_cast<std::size_t>(n));
        grp.resize(static_cast<std::size_t>(n));
        fold.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    // Closes the holes left by excluded proteins, changing the column stride from nstr to n. With
    // part 1,0,1,1,0, n is 3 and factor 1 of protein 3 moves from mat[8] to x[5].
    int o = 0;
    for (int p = 0; p < nstr; ++p) {
        if (!part[p]) continue;
        for (int i = 0; i < k; ++i)
            x[static_cast<std::size_t>(i) * n + o] = mat[static_cast<std::size_t>(i) * nstr + p];
        y[o] = d.action[p];
        grp[o] = group_of(d.in.mb, p);
        ++o;
    }
    // The columns point into x, which must not be resized from here on.
    const double* X[SLOTS];
    for (int i = 0; i < k; ++i)
        X[i] = x.data() + static_cast<std::size_t>(i) * n;
    int r = 1;
    if (is_regression(res.n_stat)) {
        // When the folds cannot be made, the regression still runs, with a null fold array and 0
        // folds, so the other figures are not lost.
        const bool kfold = cv_folds(n, folds, seed, fold.data()) == 0;
        r = cv_regression(n, k, X, y.data(), kfold ? fold.data() : nullptr, kfold ? folds : 0,
                          out.reg);
    } else {
        r = cv_discriminant(n, k, X, grp.data(), out.dis);
    }
    if (r == -2) return -2;
    // Keeps 0 and 2, which validation_line prints in their own ways, and folds every other result
    // into 1.
    out.status = r == 0 || r == 2 ? r : 1;
    return 0;
}

// The headings are spaced to the field widths of validation_line: with 5 folds, Q2_5fold ends at
// column 64 and RMSEP_5f at column 74. A width changed in one place must be changed in the other.
std::string validation_header(int n_stat, int folds) {
    char buf[128];
    if (is_regression(n_stat)) {
        std::snprintf(buf, sizeof buf,
                      "  No         F    N  R2_adj   Q2_LOO     PRESS   RMSEP  Q2_%dfold  RMSEP_%df",
                      folds, folds);
        return buf;
    }
    return "  No     Wilks    N  Correct   Rate_LOO(%)   By_chance(%)";
}

std::string validation_line(const res_1& res, int h, const hyp_check& c) {
    char buf[160];
    const double st = h >= 0 && h < static_cast<int>(res.st.size()) ? res.st[h] : 0.0;
    // Tested before the general failure below, which would also catch status 2 and drop the fit's
    // own figures.
    if (c.status == 2) {
        std::snprintf(buf, sizeof buf, "%4d %9.3f %4d %7.3f    one protein alone fixes a coefficient",
                      h + 1, st, c.reg.n, c.reg.r2_adj);
        return buf;
    }
    if (c.status != 0) {
        std::snprintf(buf, sizeof buf, "%4d %9.4f    cannot be cross-validated", h + 1, st);
        return buf;
    }
    if (is_regression(res.n_stat)) {
        const cv_reg_result& r = c.reg;
        // at is the length written so far, 54 when every value fits its field, and the k-fold
        // columns or their dashes are appended there.
        int at = std::snprintf(buf, sizeof buf, "%4d %9.3f %4d %7.3f %8.3f %9.3f %7.3f", h + 1, st,
                               r.n, r.r2_adj, r.q2, r.press, r.rmsep);
        if (r.folds > 0)
            std::snprintf(buf + at, sizeof buf - at, " %9.3f %9.3f", r.q2_kfold, r.rmsep_kfold);
        else
            std::snprintf(buf + at, sizeof buf - at, "         -         -");
        return buf;
    }
    const cv_discr_result& r = c.dis;
    // rate and chance are fractions, printed as percentages: 0.85 becomes 85.0.
    std::snprintf(buf, sizeof buf, "%4d %9.4f %4d %8d %13.1f %14.1f", h + 1, st, r.n, r.correct,
                  100 * r.rate, 100 * r.chance);
    return buf;
}

namespace {

// lines holds the whole table, not just the visible part; top is the index, from 0, of the line
// shown in the first table row.
struct screen_state {
    std::vector<std::string> lines;
    int top = 0;
};

// The lines of every stored hypothesis of ds, cross-validated over ds's proteins, into s.
int compute_all(const data_set& ds, screen_state& s) {
    // Holds pointers into the vectors of ds, so those must not be reallocated while d is in use.
    const hypothesis_data d{ds.action.data(),
                            {ds.text_ali.data(), ds.text_3str.data(), ds.v1.nstrf, ds.v1.colf,
                             ds.ppt, ds.m, ds.clc}};
    const validation_settings& set = validation_setup();
    const int count = std::clamp(ds.res.r_numst, 0, static_cast<int>(ds.res.st.size()));
    // The table is built aside and swapped in only when complete, so a failure leaves s as it was.
    // The try also covers the strings made by validation_line.
    std::vector<std::string> lines;
    try {
        for (int h = 0; h < count; ++h) {
            hyp_check c;
            const int st = res_cross_validate(ds.res, h, d, set.folds, set.seed, c);
            if (st < 0) return st;
            lines.push_back(validation_line(ds.res, h, c));
        }
    } catch (const std::bad_alloc&) {
        return -2;
    }
    s.lines.swap(lines);
    s.top = 0;
    return 0;
}

// Shared by the screen and the report, so both state the same settings.
std::string settings_line(const res_1& res) {
    const validation_settings& set = validation_setup();
    char buf[128];
    if (is_regression(res.n_stat))
        std::snprintf(buf, sizeof buf, " Leave-one-out and %d-fold, seed %" PRIu64, set.folds,
                      set.seed);
    else
        std::snprintf(buf, sizeof buf, " Leave-one-out classification");
    return buf;
}

void draw_hints() {
    static const key_hint hints[] = {
        {2, 3, "F1", true},
        {4, 8, "-Help", false},
        {11, 12, "F2", true},
        {13, 18, "-Write", false},
        {21, 22, "F5", true},
        {23, 28, "-Folds", false},
        {31, 32, "F6", true},
        {33, 37, "-Seed", false},
        {40, 42, "Esc", true},
        {43, 47, "-Back", false},
    };
    draw_hint_line(hints);
}

void draw(const res_1& res, const screen_state& s) {
    // Blanks rows 1 to 24 first, since a table shorter than 20 lines would leave old text below
    // it.
    fulwind(1, 1, SCREEN_COLS, 24, ' ', 15, 0);
    puttextlin(1, SCREEN_COLS, 1, 15, 0,
               is_regression(res.n_stat)
                   ? " Cross-validation of the stored hypotheses: multiple regression"
                   : " Cross-validation of the stored hypotheses: discriminant analysis");
    puttextlin(1, SCREEN_COLS, 2, 15, 0, settings_line(res));
    puttextlin(1, SCREEN_COLS, 3, 14, 0,
               validation_header(res.n_stat, validation_setup().folds));
    for (int r = 0; r < TABLE_ROWS; ++r) {
        const int i = s.top + r;
        if (i >= static_cast<int>(s.lines.size())) break;
        puttextlin(1, SCREEN_COLS, FIRST_ROW + r, 15, 0, s.lines[i]);
    }
    draw_hints();
}

// A null f after report_open means there is nothing to write, and its status is returned as it
// stands. The header takes the current folds, which match the lines because a changed setting is
// followed by compute_all.
int write_report(const res_1& res, const screen_state& s, std::string& path_res,
                 const int* color_sn) {
    int st = setdrivdir(path_res);
    if (st != 0) return st;
    static std::uint8_t screen[4010];
    std::FILE* f = nullptr;
    st = report_open(screen, path_res, color_sn, f);
    if (f == nullptr) return st;
    std::fputs("\n\n Cross-validation of the stored hypotheses. \n", f);
    std::fputs(is_regression(res.n_stat) ? " Multiple regression analysis." :
                                           " Discriminant analysis.", f);
    std::fputs("\n", f);
    std::fputs(settings_line(res).c_str(), f);
    std::fputs("\n", f);
    std::fputs(validation_header(res.n_stat, validation_setup().folds).c_str(), f);
    std::fputs("\n", f);
    // Writes every line, including those scrolled out of view.
    for (const std::string& l : s.lines) {
        std::fputs(l.c_str(), f);
        std::fputs("\n", f);
    }
    if (report_close(f, path_res) != 0) return 0; // the box has named the file and the reason
    prterr("O'K Boss !\n  Result is saved.");
    return 0;
}

} // namespace

int res_validation_screen(data_set& ds) {
    if (!is_regression(ds.res.n_stat) && !is_discriminant(ds.res.n_stat)) return 0;
    screen_state s;
    int st = compute_all(ds, s);
    if (st < 0) return st;
    // Stays valid after F5 and F6: the number of lines depends on the store alone, not on the
    // folds or the seed.
    const int rows = static_cast<int>(s.lines.size());
    for (;;) {
        draw(ds.res, s);
        const int key = blackskr();
        if (key < 0) return key;
        switch (key) {
            case KEY_ESC:
            case KEY_ENTER:
                return 0;
            case KEY_F1:
                setdrivdir(ds.path_prog);
                help_run(HELP_TOPIC_VALIDATION);
                break;
            case KEY_F2:
                st = write_report(ds.res, s, ds.path_res, ds.color_sn);
                // Only a negative status closes the screen; a positive one goes back to the table.
                if (st < 0) return st;
                break;
            case KEY_F5:
            case KEY_F6: {
                // The discriminant check uses neither folds nor seed, so there is nothing to ask
                // for.
                if (!is_regression(ds.res.n_stat)) break;
                validation_settings& set = validation_setup();
                static constexpr count_entry folds{2, "0123456789 ", " Folds:", 2, 400,
                                                   "Folds: from 2 to the number of proteins"};
                if (!enter_count_or_seed(key, folds, set.folds, set.seed)) break;
                // Recomputes every hypothesis from the shared settings and scrolls back to the
                // first line.
                st = compute_all(ds, s);
                if (st < 0) return st;
                break;
            }
            case KEY_UP:
                s.top = std::max(0, s.top - 1);
                break;
            case KEY_DOWN:
                // The last top keeps the table full: 25 lines stop at 5, and 20 or fewer never
                // scroll.
                s.top = std::min(std::max(0, rows - TABLE_ROWS), s.top + 1);
                break;
            case KEY_PGUP:
                s.top = std::max(0, s.top - TABLE_ROWS);
                break;
            case KEY_PGDN:
                // The same limit shortens the last page step: with 25 lines, PgDn from 0 goes to
                // 5, not 20.
                s.top = std::min(std::max(0, rows - TABLE_ROWS), s.top + TABLE_ROWS);
                break;
            default:
                break;
        }
    }
}
