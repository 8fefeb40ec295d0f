// The factor values of one window variant: calc_fact_val computes one factor for every protein,
// calc_mat_val the value matrix of a combination. Leans on the fragment, site and energy
// functions of this folder and the codes of factor_codes.h.
#include "factors/factor_values.h"

#include "factors/factor_codes.h"
#include "factors/fragment_functions.h"
#include "factors/site_functions.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// Work buffers, kept between calls so that no variant allocates: the gap flags of one factor
// (nstr + 10) and the merge-mode piece (ncol + 10).
static std::vector<uchar> s_fl;
static std::vector<uchar> s_piece;

// Grows v to at least n elements; false when memory runs out. Never shrinks, so the capacity
// taken before a search serves every later call.
template <class T> static bool ensure(std::vector<T>& v, std::size_t n) {
    try {
        if (v.size() < n) v.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool mat_val_reserve(int nstr) {
    return ensure(s_fl, static_cast<std::size_t>(std::max(nstr, 0)) + 10);
}

bool merge_piece_reserve(int ncol) {
    return ensure(s_piece, static_cast<std::size_t>(std::max(ncol, 0)) + 10);
}

// ---- one factor ----

// Columns a..b of a window clipped to the row 1..ncol; the count is 0 or more.
static inline int clip_window(int a, int b, int ncol, int* start) {
    a = std::max(a, 1);
    b = std::min(b, ncol);
    *start = a - 1;
    return b >= a ? b - a + 1 : 0;
}

static void all_unusable(int nstr, double* out_value, uchar* flg_gap) {
    for (int k = 0; k < nstr; ++k) {
        out_value[k] = 0.0;
        flg_gap[k] = 2;
    }
}

int calc_fact_val(factor_code fact, const factor_inputs& in, const fragment_windows& win,
                  double* out_value, uchar* flg_gap) {
    // Read once: the flag stores below may alias anything the records point at.
    const uchar* text_ali = in.text_ali;
    const int nstr = in.nstr, ncol = in.ncol;
    const proper& ppt = in.ppt;
    const calc& clc = in.clc;
    const int* markcl1 = win.markcl1;
    const int* markcl2 = win.markcl2;
    const int* ind_fr = win.ind_fr;
    int numfr = win.numfr;
    int fr, fun, pr;
    calc_ffp(fact, &fr, &fun, &pr);
    fun_kind kind = fun_kind_of(fun);
    if (kind == FUN_KIND_NONE || nstr <= 0) return 0;

    bool merge = clc.flag_fragm == 0;
    // A property the record does not hold, or a fragment slot beyond the marks, has no value.
    if (fun_takes_property(fun) && (pr >= PR_NONE || pr >= ppt.nsprt ||
                                    ppt.vprt.size() < (static_cast<std::size_t>(pr) + 1) * 20)) {
        all_unusable(nstr, out_value, flg_gap);
        return 0;
    }
    if (!merge && fr >= MAX_FRAGMENTS) {
        all_unusable(nstr, out_value, flg_gap);
        return 0;
    }
    if (merge) numfr = std::clamp(numfr, 0, MAX_FRAGMENTS);

    if (kind != FUN_KIND_FRAGMENT)
        return calc_fact_site(fun, fr, pr, in, {markcl1, markcl2, numfr, ind_fr}, out_value,
                              flg_gap);

    if (!merge) {
        int start;
        int n = clip_window(markcl1[fr], markcl2[fr], ncol, &start);
        return calc_fun_rows(fun, {text_ali + start, nstr, ncol, n}, pr, ppt, out_value, flg_gap);
    }

    // Merge mode: the windows of the active fragments joined, cut before the first window that
    // would make the piece longer than the row.
    int seg_start[MAX_FRAGMENTS], seg_len[MAX_FRAGMENTS];
    int nseg = 0, total = 0;
    for (int j = 0; j < numfr; ++j) {
        int f = ind_fr[j];
        if (f < 0 || f >= MAX_FRAGMENTS) continue;
        int start;
        int n = clip_window(markcl1[f], markcl2[f], ncol, &start);
        if (total + n > ncol) break;
        seg_start[nseg] = start;
        seg_len[nseg++] = n;
        total += n;
    }
    if (nseg <= 1) // one window (or none): read it in place
        return calc_fun_rows(
            fun, {text_ali + (nseg ? seg_start[0] : 0), nstr, ncol, nseg ? seg_len[0] : 0}, pr, ppt,
            out_value, flg_gap);
    if (!ensure(s_piece, static_cast<std::size_t>(std::max(ncol, 0)) + 10)) return -2;
    uchar* piece = s_piece.data();
    const uchar* row = text_ali;
    for (int k = 0; k < nstr; ++k, row += ncol) {
        int n = 0;
        for (int j = 0; j < nseg; ++j) {
            std::memcpy(piece + n, row + seg_start[j], static_cast<std::size_t>(seg_len[j]));
            n += seg_len[j];
        }
        calc_fun_rows(fun, {piece, 1, 0, n}, pr, ppt, &out_value[k], &flg_gap[k]);
    }
    return 0;
}

// ---- the matrix ----

int calc_mat_val(const factor_code* v_fact, int n_fact, const factor_inputs& in,
                 const fragment_windows& win, double* mat_value, uchar* flg_gap) {
    const int nstr = in.nstr;
    if (nstr <= 0) return 0;
    std::memset(flg_gap, 0, static_cast<std::size_t>(nstr));
    if (!ensure(s_fl, static_cast<std::size_t>(nstr) + 10)) return -2;
    uchar* fl = s_fl.data();
    for (int i = 0; i < n_fact; ++i) {
        int fr, fun, pr;
        calc_ffp(v_fact[i], &fr, &fun, &pr);
        // A function that computes nothing leaves its flags 0, which raise no combined flag.
        if (fun_kind_of(fun) == FUN_KIND_NONE) continue;
        std::memset(fl, 0, static_cast<std::size_t>(nstr));
        int st =
            calc_fact_val(v_fact[i], in, win, mat_value + static_cast<std::size_t>(i) * nstr, fl);
        if (st < 0) return st;
        for (int k = 0; k < nstr; ++k)
            if (fl[k] > flg_gap[k]) flg_gap[k] = fl[k];
    }
    return 0;
}
