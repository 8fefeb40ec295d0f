// Fragment functions (see fragment_functions.h). Every routine makes one pass over the piece and
// allocates nothing; the moments take their cosines and sines from tables filled once per
// period, with exactly the values cos(k * step) and sin(k * step) would give.
#include "factors/fragment_functions.h"

#include <cmath>
#include <cstddef>
#include <limits>

// Property row nppt of ppt, or null when the record does not hold it.
static const double* scale_row(const proper& ppt, int nppt) {
    if (nppt < 0 || nppt >= ppt.nsprt) return nullptr;
    std::size_t end = (static_cast<std::size_t>(nppt) + 1) * 20;
    if (end > ppt.vprt.size()) return nullptr;
    return ppt.vprt.data() + static_cast<std::size_t>(nppt) * 20;
}

// The flag a skipped character leaves: 1 for a gap, 2 for a foreign letter.
static inline uchar skip_flag(uchar c) {
    return c == '-' ? 1 : 2;
}

static inline int no_row(double* value, uchar* fl_gap) {
    *value = 0.0;
    *fl_gap = 2;
    return 0;
}

// ---- kernels: one piece, the scale row already resolved ----

static inline void k_aver(const uchar* str_ali, int n, const double* row, double* value,
                          uchar* fl_gap) {
    uchar flag = 0;
    double s = 0.0;
    int cnt = 0;
    for (int i = 0; i < n; ++i) {
        int a = AMINO_INDEX[str_ali[i]];
        if (a >= 0) {
            s += row[a];
            ++cnt;
        } else {
            flag = skip_flag(str_ali[i]);
        }
    }
    if (cnt == 0) {
        no_row(value, fl_gap);
        return;
    }
    *value = s / cnt;
    *fl_gap = flag;
}

static inline void k_sum(const uchar* str_ali, int n, const double* row, double* value,
                         uchar* fl_gap) {
    uchar flag = 0;
    double s = 0.0;
    int cnt = 0;
    for (int i = 0; i < n; ++i) {
        int a = AMINO_INDEX[str_ali[i]];
        if (a >= 0) {
            s += row[a];
            ++cnt;
        } else {
            flag = skip_flag(str_ali[i]);
        }
    }
    *value = s;
    *fl_gap = cnt == 0 ? 2 : flag;
}

// Extremes of the contributing values, with the outcome of the two-pass scan (first pass: the
// last contributing value; second pass: replaced by any strictly greater / smaller value). That
// scan ends with the last value when it equals the extreme, else with the first occurrence of
// the extreme; the two differ only for +0 and -0, and are kept apart here all the same.
struct extremes {
    double lo, hi;
    int cnt;
    uchar flag;
};

static inline extremes scan_extremes(const uchar* str_ali, int n, const double* row) {
    extremes e{0.0, 0.0, 0, 0};
    double last = 0.0;
    for (int i = 0; i < n; ++i) {
        int a = AMINO_INDEX[str_ali[i]];
        if (a < 0) {
            e.flag = skip_flag(str_ali[i]);
            continue;
        }
        double v = row[a];
        if (e.cnt == 0) {
            e.lo = e.hi = v;
        } else {
            if (v > e.hi) e.hi = v;
            if (v < e.lo) e.lo = v;
        }
        last = v;
        ++e.cnt;
    }
    if (e.cnt > 0) {
        if (last == e.hi) e.hi = last;
        if (last == e.lo) e.lo = last;
    } else {
        e.flag = 2;
    }
    return e;
}

// Phase tables of the moment periods: entry k holds cos(k * step) and sin(k * step) for the
// k-th contributing residue. Longer pieces and other periods compute the terms directly.
constexpr int MOM_TAB_N = 1024;
struct mom_table {
    double c[MOM_TAB_N];
    double s[MOM_TAB_N];
};
struct mom_table_set {
    mom_table t[5];
};

static const mom_table* phase_table(double angle) {
    // Filled once, on first use, by whichever thread comes first (the search engine computes
    // factor columns on several threads).
    static const mom_table_set tables = [] {
        mom_table_set set;
        for (int i = 0; i < 5; ++i) {
            const double step = MOMENT_TWO_PI / MOMENT_PERIOD[i];
            for (int k = 0; k < MOM_TAB_N; ++k) {
                set.t[i].c[k] = std::cos(k * step);
                set.t[i].s[k] = std::sin(k * step);
            }
        }
        return set;
    }();
    for (int i = 0; i < 5; ++i)
        if (MOMENT_PERIOD[i] == angle) return &tables.t[i];
    return nullptr;
}

static inline void mom_result(double x, double y, int k, uchar flag, double* value, uchar* fl_gap) {
    if (k == 0) {
        no_row(value, fl_gap);
        return;
    }
    *value = std::sqrt(x * x + y * y) / k;
    *fl_gap = flag;
}

// The moment from the table; only for pieces of at most MOM_TAB_N characters.
static inline void k_mom_tab(const uchar* str_ali, int n, const double* row, const mom_table& tab,
                             double* value, uchar* fl_gap) {
    uchar flag = 0;
    double x = 0.0, y = 0.0;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        int a = AMINO_INDEX[str_ali[i]];
        if (a < 0) {
            flag = skip_flag(str_ali[i]);
            continue;
        }
        double v = row[a];
        x += v * tab.c[k];
        y += v * tab.s[k];
        ++k;
    }
    mom_result(x, y, k, flag, value, fl_gap);
}

static void k_mom_direct(const uchar* str_ali, int n, double angle, const double* row,
                         const mom_table* tab, double* value, uchar* fl_gap) {
    double step = MOMENT_TWO_PI / angle;
    uchar flag = 0;
    double x = 0.0, y = 0.0;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        int a = AMINO_INDEX[str_ali[i]];
        if (a < 0) {
            flag = skip_flag(str_ali[i]);
            continue;
        }
        double v = row[a];
        if (tab && k < MOM_TAB_N) {
            x += v * tab->c[k];
            y += v * tab->s[k];
        } else {
            x += v * std::cos(k * step);
            y += v * std::sin(k * step);
        }
        ++k;
    }
    mom_result(x, y, k, flag, value, fl_gap);
}

// The fragment functions of calc_fun_rows that report an extreme of the scan.
constexpr int FUN_MIN = 6, FUN_MAX = 7, FUN_AMPL = 8;

// The minimum, the maximum or the amplitude (fun FUN_MIN, FUN_MAX or FUN_AMPL) of a scan; the
// amplitude is 0 when nothing contributed.
static inline double extreme_value(const extremes& e, int fun) {
    return fun == FUN_MIN ? e.lo : fun == FUN_MAX ? e.hi : e.hi - e.lo;
}

// calc_fun_min, calc_fun_max and calc_fun_ampl: fun is FUN_MIN, FUN_MAX or FUN_AMPL.
static int calc_fun_extreme(int fun, const uchar* str_ali, int n, int nppt, const proper& ppt,
                            double* value, uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
    const extremes e = scan_extremes(str_ali, n, row);
    *value = extreme_value(e, fun);
    *fl_gap = e.flag;
    return 0;
}

// ---- the routines ----

int calc_fun_aver(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                  uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
    k_aver(str_ali, n, row, value, fl_gap);
    return 0;
}

int calc_fun_sum(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
    k_sum(str_ali, n, row, value, fl_gap);
    return 0;
}

int calc_fun_min(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap) {
    return calc_fun_extreme(FUN_MIN, str_ali, n, nppt, ppt, value, fl_gap);
}

int calc_fun_max(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap) {
    return calc_fun_extreme(FUN_MAX, str_ali, n, nppt, ppt, value, fl_gap);
}

int calc_fun_ampl(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                  uchar* fl_gap) {
    return calc_fun_extreme(FUN_AMPL, str_ali, n, nppt, ppt, value, fl_gap);
}

int calc_fun_mom(const uchar* str_ali, int n, double angle, int nppt, const proper& ppt,
                 double* value, uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
    const mom_table* tab = phase_table(angle);
    if (tab && n <= MOM_TAB_N)
        k_mom_tab(str_ali, n, row, *tab, value, fl_gap);
    else
        k_mom_direct(str_ali, n, angle, row, tab, value, fl_gap);
    return 0;
}

// ---- the same piece of many rows ----

// The mean (fun 0) or the sum (fun 9) of the same n columns of nstr rows, without a branch per
// character: each character adds its scale value, or 0 when it does not contribute, and counts
// 1 or 0. The sums are those of k_aver and k_sum bit for bit: a sum that starts at +0 is never
// -0, so an added +0 leaves it exactly as it was. Four rows are summed side by side, each in its
// own column order, so that the additions of one row need not wait for those of the row before.
// The flag is the one the last skipped character leaves; a row where every character
// contributed (most rows) skipped none and has flag 0.
struct sum_tables {
    double val[256];
    uchar res[256]; // 1 for a contributing residue
};

static inline uchar last_skip_flag(const uchar* p, int n) {
    for (int i = n - 1; i >= 0; --i)
        if (AMINO_INDEX[p[i]] < 0) return skip_flag(p[i]);
    return 0;
}

static inline void row_result(bool mean, const uchar* p, int n, double s, int cnt, double* value,
                              uchar* fl_gap) {
    if (cnt == 0) {
        *value = mean ? 0.0 : s;
        *fl_gap = 2;
    } else {
        *value = mean ? s / cnt : s;
        *fl_gap = cnt == n ? 0 : last_skip_flag(p, n);
    }
}

static void rows_aver_sum(bool mean, const uchar* rows, int nstr, int stride, int n,
                          const double* row, double* out_value, uchar* flg_gap) {
    sum_tables t;
    for (int c = 0; c < 256; ++c) {
        const int a = AMINO_INDEX[c];
        t.val[c] = a >= 0 ? row[a] : 0.0;
        t.res[c] = a >= 0 ? 1 : 0;
    }
    const std::size_t st = static_cast<std::size_t>(stride);
    int k = 0;
    for (; k + 4 <= nstr; k += 4) {
        const uchar* p0 = rows + static_cast<std::size_t>(k) * st;
        const uchar* p1 = p0 + st;
        const uchar* p2 = p1 + st;
        const uchar* p3 = p2 + st;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        int n0 = 0, n1 = 0, n2 = 0, n3 = 0;
        for (int i = 0; i < n; ++i) {
            const uchar c0 = p0[i], c1 = p1[i], c2 = p2[i], c3 = p3[i];
            s0 += t.val[c0];
            s1 += t.val[c1];
            s2 += t.val[c2];
            s3 += t.val[c3];
            n0 += t.res[c0];
            n1 += t.res[c1];
            n2 += t.res[c2];
            n3 += t.res[c3];
        }
        row_result(mean, p0, n, s0, n0, &out_value[k], &flg_gap[k]);
        row_result(mean, p1, n, s1, n1, &out_value[k + 1], &flg_gap[k + 1]);
        row_result(mean, p2, n, s2, n2, &out_value[k + 2], &flg_gap[k + 2]);
        row_result(mean, p3, n, s3, n3, &out_value[k + 3], &flg_gap[k + 3]);
    }
    for (; k < nstr; ++k) {
        const uchar* p = rows + static_cast<std::size_t>(k) * st;
        double s = 0.0;
        int cnt = 0;
        for (int i = 0; i < n; ++i) {
            s += t.val[p[i]];
            cnt += t.res[p[i]];
        }
        row_result(mean, p, n, s, cnt, &out_value[k], &flg_gap[k]);
    }
}

// The minimum (LO), the maximum (HI) or the amplitude (both) of the same n columns of nstr
// rows, four rows side by side without a branch per character, with exactly the outcome of
// scan_extremes. Each running extreme starts at the row's first contributing value and is
// replaced by a strictly smaller / greater value only; a character that does not contribute
// reads +inf / -inf from the tables, which never replaces it (nor a NaN). The tie rule of the
// two-pass scan (the last contributing value when it equals the extreme) and the flag are
// settled after the loop from the ends of the row, which a backward scan reaches at once in
// most rows.
struct ext_tables {
    double lo[256];
    double hi[256];
    uchar res[256]; // 1 for a contributing residue
};

// The value of the first contributing character of p[0..n-1], or 0 when there is none (the
// row's result then does not depend on it).
static inline double first_value(const uchar* p, int n, const double* row) {
    for (int i = 0; i < n; ++i)
        if (AMINO_INDEX[p[i]] >= 0) return row[AMINO_INDEX[p[i]]];
    return 0.0;
}

template <bool LO, bool HI>
static inline void ext_row_result(const uchar* p, int n, const double* row, double lo, double hi,
                                  int cnt, double* value, uchar* fl_gap) {
    if (cnt == 0) {
        *value = 0.0;
        *fl_gap = 2;
        return;
    }
    int i = n - 1;
    while (AMINO_INDEX[p[i]] < 0) // cnt > 0: a contributing character is found
        --i;
    const double last = row[AMINO_INDEX[p[i]]];
    if (LO && last == lo) lo = last;
    if (HI && last == hi) hi = last;
    *value = LO && HI ? hi - lo : LO ? lo : hi;
    *fl_gap = cnt == n ? 0 : last_skip_flag(p, n);
}

template <bool LO, bool HI>
static void rows_extremes(const uchar* rows, int nstr, int stride, int n, const double* row,
                          double* out_value, uchar* flg_gap) {
    ext_tables t;
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (int c = 0; c < 256; ++c) {
        const int a = AMINO_INDEX[c];
        if (LO) t.lo[c] = a >= 0 ? row[a] : inf;
        if (HI) t.hi[c] = a >= 0 ? row[a] : -inf;
        t.res[c] = a >= 0 ? 1 : 0;
    }
    const std::size_t st = static_cast<std::size_t>(stride);
    int k = 0;
    for (; k + 4 <= nstr; k += 4) {
        const uchar* p0 = rows + static_cast<std::size_t>(k) * st;
        const uchar* p1 = p0 + st;
        const uchar* p2 = p1 + st;
        const uchar* p3 = p2 + st;
        double lo0 = first_value(p0, n, row), lo1 = first_value(p1, n, row);
        double lo2 = first_value(p2, n, row), lo3 = first_value(p3, n, row);
        double hi0 = lo0, hi1 = lo1, hi2 = lo2, hi3 = lo3;
        int n0 = 0, n1 = 0, n2 = 0, n3 = 0;
        for (int i = 0; i < n; ++i) {
            const uchar c0 = p0[i], c1 = p1[i], c2 = p2[i], c3 = p3[i];
            if (LO) {
                const double v0 = t.lo[c0], v1 = t.lo[c1], v2 = t.lo[c2], v3 = t.lo[c3];
                lo0 = v0 < lo0 ? v0 : lo0;
                lo1 = v1 < lo1 ? v1 : lo1;
                lo2 = v2 < lo2 ? v2 : lo2;
                lo3 = v3 < lo3 ? v3 : lo3;
            }
            if (HI) {
                const double v0 = t.hi[c0], v1 = t.hi[c1], v2 = t.hi[c2], v3 = t.hi[c3];
                hi0 = v0 > hi0 ? v0 : hi0;
                hi1 = v1 > hi1 ? v1 : hi1;
                hi2 = v2 > hi2 ? v2 : hi2;
                hi3 = v3 > hi3 ? v3 : hi3;
            }
            n0 += t.res[c0];
            n1 += t.res[c1];
            n2 += t.res[c2];
            n3 += t.res[c3];
        }
        ext_row_result<LO, HI>(p0, n, row, lo0, hi0, n0, &out_value[k], &flg_gap[k]);
        ext_row_result<LO, HI>(p1, n, row, lo1, hi1, n1, &out_value[k + 1], &flg_gap[k + 1]);
        ext_row_result<LO, HI>(p2, n, row, lo2, hi2, n2, &out_value[k + 2], &flg_gap[k + 2]);
        ext_row_result<LO, HI>(p3, n, row, lo3, hi3, n3, &out_value[k + 3], &flg_gap[k + 3]);
    }
    for (; k < nstr; ++k) {
        const uchar* p = rows + static_cast<std::size_t>(k) * st;
        double lo = first_value(p, n, row);
        double hi = lo;
        int cnt = 0;
        for (int i = 0; i < n; ++i) {
            const uchar c = p[i];
            if (LO) lo = t.lo[c] < lo ? t.lo[c] : lo;
            if (HI) hi = t.hi[c] > hi ? t.hi[c] : hi;
            cnt += t.res[c];
        }
        ext_row_result<LO, HI>(p, n, row, lo, hi, cnt, &out_value[k], &flg_gap[k]);
    }
}

int calc_fun_rows(int fun, const row_pieces& pc, int nppt, const proper& ppt, double* out_value,
                  uchar* flg_gap) {
    const uchar* rows = pc.rows;
    const int nstr = pc.nstr, stride = pc.stride, n = pc.n;
    const double* row = scale_row(ppt, nppt);
    if (!row) {
        for (int k = 0; k < nstr; ++k)
            no_row(&out_value[k], &flg_gap[k]);
        return 0;
    }
    const uchar* p = rows;
    switch (fun) {
        case 0:
            rows_aver_sum(true, rows, nstr, stride, n, row, out_value, flg_gap);
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: {
            double angle = MOMENT_PERIOD[fun - 1];
            const mom_table* tab = phase_table(angle);
            if (tab && n <= MOM_TAB_N) {
                for (int k = 0; k < nstr; ++k, p += stride)
                    k_mom_tab(p, n, row, *tab, &out_value[k], &flg_gap[k]);
            } else {
                for (int k = 0; k < nstr; ++k, p += stride)
                    k_mom_direct(p, n, angle, row, tab, &out_value[k], &flg_gap[k]);
            }
            break;
        }
        case FUN_MIN:
            rows_extremes<true, false>(rows, nstr, stride, n, row, out_value, flg_gap);
            break;
        case FUN_MAX:
            rows_extremes<false, true>(rows, nstr, stride, n, row, out_value, flg_gap);
            break;
        case FUN_AMPL:
            rows_extremes<true, true>(rows, nstr, stride, n, row, out_value, flg_gap);
            break;
        case 9:
            rows_aver_sum(false, rows, nstr, stride, n, row, out_value, flg_gap);
            break;
        default:
            break;
    }
    return 0;
}
