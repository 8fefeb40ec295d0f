// The window loop, the step of one window and the driver of the profiles (see
// profile_computation.h). The loop's buffers are module statics that keep their capacity, so a
// profile allocates nothing per window.
#include "profiles/profile_computation.h"

#include "factors/search_step.h"
#include "factors/factor_codes.h"
#include "factors/site_functions.h"
#include "factors/enumeration.h"
#include "factors/word_functions.h"
#include "profiles/graphs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Work space shared by every call of var_fr_prof: s_mat holds two blocks of n_fact x nstr values,
// s_gap the gap flags, s_markcl1 and s_markcl2 the current window of each fragment, and s_ind_fr
// the fragments in use. Two profiles therefore cannot be computed at the same time.
std::vector<double> s_mat;
std::vector<uchar> s_gap;
int s_markcl1[MAX_FRAGMENTS + 5];
int s_markcl2[MAX_FRAGMENTS + 5];
int s_ind_fr[MAX_FRAGMENTS];

// The buffers grow but never shrink, so after a larger profile they hold more cells than the
// present one needs. The cast comes first so that the product is formed in size_t and not in int.
bool take_buffers(int n_fact, int nstr) {
    try {
        const std::size_t cells = 2 * static_cast<std::size_t>(n_fact) * nstr;
        if (s_mat.size() < cells) s_mat.resize(cells);
        if (s_gap.size() < static_cast<std::size_t>(nstr) + 10) s_gap.resize(nstr + 10);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool is_3d_code(int n_stat) {
    return n_stat == PROF_RESID_3D || n_stat == PROF_SADC_3D || n_stat == PROF_CROSS_3D ||
           n_stat == PROF_CURRENT_3D || n_stat == PROF_NORM_CROSS_3D || n_stat == PROF_COORD_3D ||
           n_stat == PROF_COORD_COUNT_3D;
}

// These codes are shown as percentages. PROF_NORM_CROSS_3D is listed too, but prof_build
// multiplies it by 100 itself and passes normalised = true, so word_graph does not scale it again.
bool scaled_by_100(int n_stat) {
    return n_stat == PROF_CROSS_1D || n_stat == PROF_CURRENT_1D || n_stat == PROF_SADC_1D ||
           n_stat == PROF_SADC_3D || n_stat == PROF_CROSS_3D || n_stat == PROF_CURRENT_3D ||
           n_stat == PROF_NORM_CROSS_3D;
}

const char* title_of(int n_stat) {
    switch (n_stat) {
        case PROF_AVERAGE:
            return "Average profile. ";
        case PROF_MIN:
            return "Min profile. ";
        case PROF_MAX:
            return "Max profile. ";
        case PROF_DISPERSION:
            return "Dispersions profile. ";
        case PROF_CROSS_1D:
            return "Cross groups variation";
        case PROF_CURRENT_1D:
            return "Variation in current group";
        case PROF_SADC_1D:
            return "SADC profile 1D";
        case PROF_RESID_3D:
            return "Residues Dispersion    3D";
        case PROF_SADC_3D:
            return "SAD profile  3D";
        case PROF_CROSS_3D:
            return "Cross group variation  3D";
        case PROF_CURRENT_3D:
            return "Variation in cur.group 3D";
        case PROF_NORM_CROSS_3D:
            return "Normal. cross group variation 3D";
        case PROF_COORD_3D:
            return "Coordinated changes    3D";
        case PROF_COORD_COUNT_3D:
            return "Number of coordinated positions  3D";
        default:
            return "";
    }
}

// Writes text into header line k, cut to 80 characters and NUL-padded.
void set_line(char* head, int k, const char* text) {
    // At most PROF_HEAD_LINE - 1 characters are copied, so the cleared last byte ends the text.
    // graf_profile steps through the header in lines of 80 characters, so the two line lengths
    // must agree.
    char* line = head + k * PROF_HEAD_LINE;
    std::memset(line, 0, PROF_HEAD_LINE);
    const std::size_t n = std::min<std::size_t>(std::strlen(text), PROF_HEAD_LINE - 1);
    std::memcpy(line, text, n);
}

// A name record of up to len characters, ending at its first NUL or line end.
std::string record_text(const char* rec, int len) {
    // A record that fills its whole length has no terminator, so the length is tested before the
    // character is read.
    std::string s;
    for (int i = 0; i < len && rec[i] != 0 && rec[i] != '\n' && rec[i] != '\r'; ++i)
        s += rec[i];
    return s;
}

// var_fr_prof adds to what the arrays hold and does not clear them, so this has to run before each
// window walk.
void clear_profile(double* vect_prof, prof_count* norm, int ncol) {
    std::fill_n(vect_prof, ncol, 0.0);
    std::fill_n(norm, ncol, prof_count{0});
}

// Column means over columns first..last (0-based, inclusive).
void normalise(double* vect_prof, const prof_count* norm, int first, int last) {
    // A column that no window counted has norm 0 and is left as it is, which avoids a division by
    // zero.
    for (int c = first; c <= last; ++c)
        if (norm[c] != 0) vect_prof[c] /= norm[c];
}

// The graph of the columns first..first+n-1 (0-based): x from 1, the profile as one curve.
bool one_curve(prof_graph& g, const double* vect_prof, int first, int n) {
    try {
        g.xx.resize(n);
        g.curves.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The x values are column numbers counted from 1: with first = 9 the curve starts at x = 10.
    for (int i = 0; i < n; ++i) {
        g.xx[i] = first + i + 1;
        g.curves[i] = vect_prof[first + i];
    }
    g.npoint = n;
    g.ncurve = 1;
    return true;
}

// Codes 1, 4, 5, 80: the factor's fragment, its mean and one standard deviation either side.
int factor_profile(double* vect_prof, prof_count* norm, int n_stat, const prof_source& src,
                   const uchar* nam_fun, prof_graph& g) {
    clear_profile(vect_prof, norm, src.ncol);
    int st = var_fr_prof(vect_prof, norm, n_stat, src);
    // An interruption is not an error to the caller: 0 is returned with the graph still empty, so
    // plot_prof draws nothing. The test comes before the one for errors for that reason.
    if (st == STAT_INTERRUPTED) return 0;
    if (st < 0) return st;
    if (src.n_fact <= 0) return 0;
    int fr, fun, pr;
    // The first factor alone decides which fragment is shown and which function and property names
    // stand in the header.
    calc_ffp(src.v_fact[0], &fr, &fun, &pr);
    // fr indexes the fragment marks, which are read as MAX_FRAGMENTS entries, so a larger number
    // ends here without a graph.
    if (fr >= MAX_FRAGMENTS) return 0;
    // Both marks are counted from 1 and inclusive: columns 11..40 give L = 30 and first = 10. With
    // flag_sm 0 and max_fr 5 the curve is cut to 25 columns; a max_fr of L or more leaves the
    // length alone, so n cannot fall to 0 here.
    const int L = src.m.markcol2[fr] - src.m.markcol1[fr] + 1;
    int n = L;
    if (src.clc.flag_sm == 0 && src.clc.max_fr < L) n = L - src.clc.max_fr;
    const int first = src.m.markcol1[fr] - 1;
    // Only columns of the alignment are shown.
    if (first < 0 || first >= src.ncol) return 0;
    n = std::min(n, src.ncol - first);
    if (n <= 0) return 0;
    // The division covers just the columns shown. Columns of vect_prof outside them keep their
    // undivided sums.
    normalise(vect_prof, norm, first, first + n - 1);

    double M = 0;
    for (int i = 0; i < n; ++i)
        M += vect_prof[first + i];
    M /= n;
    // The mean square deviation is divided by n, not n - 1, so a single column gives 0 and no
    // division by zero.
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += (vect_prof[first + i] - M) * (vect_prof[first + i] - M);
    s = std::sqrt(s / n);
    // The dispersion profile is drawn alone. The other three codes add two level lines, at M + s
    // and M - s, to compare the curve with.
    const int ncurve = n_stat == PROF_DISPERSION ? 1 : 3;
    try {
        g.xx.resize(n);
        g.curves.resize(static_cast<std::size_t>(ncurve) * n);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    for (int i = 0; i < n; ++i) {
        g.xx[i] = first + i + 1;
        g.curves[i] = vect_prof[first + i];
        if (ncurve == 3) {
            g.curves[n + i] = M + s;
            g.curves[2 * n + i] = M - s;
        }
    }
    g.npoint = n;
    g.ncurve = ncurve;

    char line[160];
    if (fun >= 12)
        std::snprintf(line, sizeof line, "%sFrame %4d-%4d Cut.rad %6.3f Atoms %d", title_of(n_stat),
                      src.clc.min_fr, src.clc.max_fr, src.clc.radius, src.clc.atom);
    else
        std::snprintf(line, sizeof line, "%sFrame %4d-%4d", title_of(n_stat), src.clc.min_fr,
                      src.clc.max_fr);
    set_line(g.head, 0, line);
    // The name table holds N_FUNCTIONS records of fixed length, so a function number beyond it
    // gives an empty line and no read past the table.
    const std::string fname =
        fun < N_FUNCTIONS
            ? record_text(reinterpret_cast<const char*>(nam_fun) + fun * NAM_FUN_RECORD,
                          NAM_FUN_RECORD)
            : std::string();
    set_line(g.head, 1, fname.c_str());
    std::string pname;
    // The count of properties and the length of the name table are checked separately: pr = 2
    // needs three whole records in nprt. If either check fails the y label stays empty.
    if (pr != PR_NONE && pr < src.ppt.nsprt &&
        src.ppt.nprt.size() >= static_cast<std::size_t>(pr + 1) * SCALE_NAME_SIZE)
        pname = record_text(src.ppt.nprt.data() + pr * SCALE_NAME_SIZE, SCALE_NAME_SIZE);
    set_line(g.head, 2, pname.c_str());
    set_line(g.head, 3, "residue number");
    return 0;
}

// Range, normalisation, shortening and header of the alphabetical codes; the sums are in
// vect_prof and norm (code 53 has normalised and weighted them already: normalised = true).
int word_graph(double* vect_prof, const prof_count* norm, int ncol, int n_stat, bool normalised,
               const markbl& m, const calc& clc, prof_graph& g) {
    // The whole alignment is shown unless exactly one column fragment is marked and its cmcolm
    // entry is 1; then the graph is limited to that fragment. Marks 11..40 give first = 10 and len
    // = 30.
    int first = 0, len = ncol;
    if (m.nmcol == 1 && m.cmcolm[0] == 1) {
        first = m.markcol1[0] - 1;
        len = m.markcol2[0] - m.markcol1[0] + 1;
        // Only columns of the alignment are shown.
        if (first < 0) len += first, first = 0;
        // A fragment that starts beyond the last column gets a length of 0 or less here and ends
        // below without a graph.
        len = std::min(len, ncol - first);
    }
    if (len <= 0) return 0;
    // For the two coordination codes stat_prof passes vect_prof straight to the calculation and
    // leaves norm alone. Their values are final, so they are not divided, scaled or shortened.
    const bool direct = n_stat == PROF_COORD_3D || n_stat == PROF_COORD_COUNT_3D;
    if (!direct && !normalised) {
        normalise(vect_prof, norm, first, first + len - 1);
        if (scaled_by_100(n_stat))
            for (int c = first; c < first + len; ++c)
                vect_prof[c] *= 100;
    }
    // With flag_sm 0 the last max_fr columns are dropped: 30 columns and max_fr 5 show 25.
    // Division and scaling above still cover the full length, so vect_prof is complete even where
    // the curve stops earlier.
    int shown = len;
    if (!direct && clc.flag_sm == 0 && clc.max_fr < len) shown = len - clc.max_fr;
    if (shown <= 0) return 0;
    if (!one_curve(g, vect_prof, first, shown)) return -2;

    char line[160];
    set_line(g.head, 0, title_of(n_stat));
    if (is_3d_code(n_stat))
        std::snprintf(line, sizeof line, "Min-Max frame %4d-%4d Cutoff radius %6.3f Atoms %d",
                      clc.min_fr, clc.max_fr, clc.radius, clc.atom);
    else
        std::snprintf(line, sizeof line, "Min-Max frame %4d-%4d", clc.min_fr, clc.max_fr);
    set_line(g.head, 1, line);
    const char* ylabel = "";
    if (n_stat == PROF_SADC_1D || n_stat == PROF_SADC_3D) ylabel = "SADC, %";
    if (n_stat == PROF_COORD_3D) ylabel = "max correlation";
    if (n_stat == PROF_COORD_COUNT_3D) ylabel = "number";
    set_line(g.head, 2, ylabel);
    set_line(g.head, 3, "residue number");
    return 0;
}

// The loop stops at the size of marklin even when nstr is larger. Without sequences, or with no
// group number above 0, the result is 0.
int highest_group(const markbl& m, int nstr) {
    int G = 0;
    for (int k = 0; k < nstr && k < static_cast<int>(std::size(m.marklin)); ++k)
        G = std::max(G, m.marklin[k]);
    return G;
}

} // namespace

// Walks the windows of the fragments in use and lets stat_prof add the result of each one to
// vect_prof and norm. The sums are left undivided, since the callers choose the columns to
// normalise. Returns 0, or a negative status with the sums collected so far left in place.
int var_fr_prof(double* vect_prof, prof_count* norm, int n_stat, const prof_source& src) {
    const int n_fact = src.n_fact;
    int nstr = src.nstr;
    const int ncol = src.ncol;
    if (n_fact <= 0) return 0;
    if (nstr < 0) nstr = 0;
    const int n_actfr = act_fragm(src.v_fact, n_fact, src.m, src.clc, s_ind_fr);
    search_size_clear_refusal();
    // The size is checked before anything is allocated; a matrix refused here and one that memory
    // cannot hold both return -2.
    if (!factor_matrix_fits(n_fact, nstr)) return -2;
    if (!take_buffers(n_fact, nstr)) {
        factor_matrix_no_memory(n_fact, nstr);
        return -2;
    }
    // The fill covers the cells of this profile and not the whole vector, which can be larger
    // after an earlier call.
    std::fill_n(s_mat.begin(), 2 * static_cast<std::size_t>(n_fact) * nstr, 0.0);
    std::fill_n(s_markcl1, MAX_FRAGMENTS + 5, 0);
    std::fill_n(s_markcl2, MAX_FRAGMENTS + 5, 0);
    // The windows move in these copies, so the marks in src.m stay as they were set. The zeros
    // written before clear the spare entries beyond MAX_FRAGMENTS.
    std::copy(src.m.markcol1, src.m.markcol1 + MAX_FRAGMENTS, s_markcl1);
    std::copy(src.m.markcol2, src.m.markcol2 + MAX_FRAGMENTS, s_markcl2);

    win_walk w;
    // With no window to start from, the profile is returned as it was passed in.
    if (!win_start(w, s_ind_fr, n_actfr, src.m, src.clc, s_markcl1, s_markcl2)) return 0;
    const prof_inputs in{src.action, src.text_ali, src.text_3str, nstr,
                         ncol,       src.ppt,      src.m,         src.clc};
    // The views refer to the static buffers, so they are built once and show the new window on
    // every pass. They must come after take_buffers, because a resize can move the data.
    const prof_window win{s_mat.data(), s_gap.data(), s_markcl1, s_markcl2, s_ind_fr, n_actfr};
    const factor_inputs fin{src.text_ali, src.text_3str, nstr, ncol, src.ppt, src.m, src.clc};
    const fragment_windows fw{s_markcl1, s_markcl2, n_actfr, s_ind_fr};
    // win_start has already set the first window, so the body runs before win_next moves on. In
    // each pass calc_mat_val must come first, as stat_prof works on the matrix and gap flags it
    // fills.
    do {
        int st = calc_mat_val(src.v_fact, n_fact, fin, fw, s_mat.data(), s_gap.data());
        if (st < 0) return st;
        st = stat_prof(vect_prof, norm, src.prop_rel, win, n_stat, in);
        if (st < 0) return st;
    } while (win_next(w, s_markcl1, s_markcl2));
    return 0;
}

int stat_prof(double* vect_prof, prof_count* norm, double* prop_rel, const prof_window& w,
              int n_stat, const prof_inputs& in) {
    const factor_inputs fin{in.text_ali, in.text_3str, in.nstr, in.ncolf, in.ppt, in.m, in.clc};
    const fragment_windows fw{w.markcl1, w.markcl2, w.n_actfr, w.ind_fr};
    // The poll comes once per window, before its statistics, so an interruption leaves no
    // half-added window in the sums.
    if (stat_poll_interrupt()) return STAT_INTERRUPTED;
    int st = 0;
    switch (n_stat) {
        case PROF_AVERAGE:
            return prof_fun_av(vect_prof, norm, w, in);
        case PROF_MIN:
            return prof_fun_min(vect_prof, norm, w, in);
        case PROF_MAX:
            return prof_fun_max(vect_prof, norm, w, in);
        case PROF_DISPERSION:
            return prof_fun_disp(vect_prof, norm, w, in);
        // The 1D and 3D codes differ in the routine that fills prop_rel; the step that adds the
        // result to the columns is the same. The pair for the current group follows the same
        // pattern.
        case PROF_CROSS_1D:
        case PROF_CROSS_3D:
            st = n_stat == PROF_CROSS_1D
                     ? calc_fun_nword(fin, fw, prop_rel, w.mat_val, w.flg_gap)
                     : calc_fun_nword_3str(fin, fw, prop_rel, w.mat_val, w.flg_gap);
            if (st < 0) return st;
            return prof_word1(vect_prof, norm, w, in);
        case PROF_CURRENT_1D:
        case PROF_CURRENT_3D:
            st = n_stat == PROF_CURRENT_1D
                     ? calc_fun_nword3(fin, fw, prop_rel, w.mat_val, w.flg_gap)
                     : calc_fun_nword3_3str(fin, fw, prop_rel, w.mat_val, w.flg_gap);
            if (st < 0) return st;
            return prof_word3(vect_prof, norm, w, in);
        case PROF_SADC_1D:
            st = calc_fun_anova_c(fin, fw, prop_rel, w.mat_val, w.flg_gap);
            if (st < 0) return st;
            return prof_anova1(vect_prof, norm, w, in);
        // Both codes need the same analysis and differ in which of its results goes into the
        // profile.
        case PROF_RESID_3D:
        case PROF_SADC_3D:
            st = calc_fun_anova_3str(fin, fw, prop_rel, w.mat_val, w.flg_gap);
            if (st < 0) return st;
            if (n_stat == PROF_RESID_3D) return prof_mmaxr2_3str(vect_prof, norm, w, in);
            return prof_anova_3str(vect_prof, norm, w, in);
        // These routines write to vect_prof themselves and do not touch norm, which is why
        // word_graph must not divide their values.
        case PROF_COORD_3D:
            return calc_fun_coord_3str(fin, fw, prop_rel, w.mat_val, w.flg_gap, vect_prof, 0);
        case PROF_COORD_COUNT_3D:
            return calc_fun_coord2_3str(fin, fw, prop_rel, w.mat_val, w.flg_gap, vect_prof, 0);
        // An unknown code adds nothing and is no error. PROF_NORM_CROSS_3D has no case either:
        // prof_build makes it from PROF_CURRENT_3D and PROF_CROSS_3D.
        default:
            return 0;
    }
}

int prof_group_weights(std::vector<float>& U, const prof_source& src) {
    const int ncol = src.ncol;
    std::vector<prof_count> norm;
    std::vector<double> prof;
    try {
        U.assign(static_cast<std::size_t>(ncol) + 10, 0.0f);
        norm.assign(static_cast<std::size_t>(ncol) + 10, 0);
        prof.assign(static_cast<std::size_t>(ncol) + 10, 0.0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    const int G = highest_group(src.m, src.nstr);
    for (int g = 1; g <= G; ++g) {
        // The group is passed through the shared marks and not as an argument, so curmlin is left
        // at the last group handled.
        src.m.curmlin = g;
        clear_profile(prof.data(), norm.data(), ncol);
        const int st = var_fr_prof(prof.data(), norm.data(), PROF_CURRENT_3D, src);
        if (st < 0) return st;
        // A column that no window counted keeps the value 0 and so adds a full 1 for this group.
        normalise(prof.data(), norm.data(), 0, ncol - 1);
        for (int c = 0; c < ncol; ++c)
            U[c] = static_cast<float>(U[c] + (1 - prof[c]));
    }
    // One group needs no division. With no groups at all the weights stay 0, and the normalised
    // profile becomes 0 as well.
    if (G > 1)
        for (int c = 0; c < ncol; ++c)
            U[c] /= static_cast<float>(G);
    return 0;
}

int prof_build(double* vect_prof, int n_stat, const prof_source& src, const uchar* nam_fun,
               prof_graph& g) {
    const int ncol = std::max(src.ncol, 0);
    // The graph is emptied first, so every early return of 0 leaves npoint at 0, the sign by which
    // plot_prof knows that there is nothing to draw.
    g.npoint = g.ncurve = 0;
    std::memset(g.head, 0, sizeof g.head);
    // The window loops run over the source with its column count made no less than 0.
    const prof_source at{src.action,   src.prop_rel,  src.v_fact, src.n_fact,
                         src.text_ali, src.text_3str, src.nstr,   ncol,
                         src.ppt,      src.m,         src.clc};
    std::vector<prof_count> norm;
    try {
        norm.assign(static_cast<std::size_t>(ncol) + 10, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    switch (n_stat) {
        case PROF_AVERAGE:
        case PROF_MIN:
        case PROF_MAX:
        case PROF_DISPERSION:
            return factor_profile(vect_prof, norm.data(), n_stat, at, nam_fun, g);
        case PROF_CROSS_1D:
        case PROF_CURRENT_1D:
        case PROF_SADC_1D:
        case PROF_RESID_3D:
        case PROF_SADC_3D:
        case PROF_CROSS_3D:
        case PROF_CURRENT_3D:
        case PROF_COORD_3D:
        case PROF_COORD_COUNT_3D: {
            clear_profile(vect_prof, norm.data(), ncol);
            const int st = var_fr_prof(vect_prof, norm.data(), n_stat, at);
            if (st == STAT_INTERRUPTED) return 0;
            if (st < 0) return st;
            return word_graph(vect_prof, norm.data(), ncol, n_stat, false, src.m, src.clc, g);
        }
        case PROF_NORM_CROSS_3D: {
            std::vector<float> U;
            // The weights come first because they run a window walk of their own for each group in
            // the shared static buffers. They collect their sums in local arrays, so vect_prof is
            // not involved until it is cleared below.
            int st = prof_group_weights(U, at);
            if (st == STAT_INTERRUPTED) return 0;
            if (st < 0) return st;
            clear_profile(vect_prof, norm.data(), ncol);
            st = var_fr_prof(vect_prof, norm.data(), PROF_CROSS_3D, at);
            if (st == STAT_INTERRUPTED) return 0;
            if (st < 0) return st;
            // The weights apply to column means, so the division has to come before the product. A
            // mean of 0.5 with weight 0.7 gives 35, and normalised = true then keeps word_graph
            // from dividing and scaling again.
            normalise(vect_prof, norm.data(), 0, ncol - 1);
            for (int c = 0; c < ncol; ++c)
                vect_prof[c] = vect_prof[c] * U[c] * 100;
            return word_graph(vect_prof, norm.data(), ncol, n_stat, true, src.m, src.clc, g);
        }
        default:
            return 0;
    }
}

int plot_prof(data_set& ds, double* vect_prof, double* prop_rel, uchar* flag_v_prof,
              const factor_code* v_fact, int n_fact, int n_stat, prof_graph* drawn) {
    prof_graph g;
    const int st =
        prof_build(vect_prof, n_stat,
                   prof_source{ds.action.data(), prop_rel, v_fact, n_fact, ds.text_ali.data(),
                               ds.text_3str.data(), ds.v1.nstrf, ds.v1.colf, ds.ppt, ds.m, ds.clc},
                   ds.nam_fun.data(), g);
    // On an error, or when no column can be shown, the function ends before the screen is used and
    // flag_v_prof keeps its old value.
    if (st < 0) return st;
    if (g.npoint <= 0) return 0;
    // graf_profile returns after the user has left the graph. The flag is then set whatever it
    // returned, because vect_prof is already filled, and r still tells the caller about a failed
    // drawing.
    const int r =
        graf_profile(g.curves.data(), g.xx.data(), g.npoint, g.ncurve, g.head, ds.clc.coord);
    *flag_v_prof = 1;
    // The graph is handed over last, since moving it empties the vectors that graf_profile reads.
    // A null drawn means the caller does not want it.
    if (drawn != nullptr) *drawn = std::move(g);
    return r;
}
