// Fragment functions (see calc_fun.h). Every routine makes one pass over the piece and
// allocates nothing; the moments take their cosines and sines from tables filled once per
// period, with exactly the values cos(k * step) and sin(k * step) would give.
#include "factors/calc_fun.h"

#include <cmath>
#include <cstddef>

// Property row nppt of ppt, or null when the record does not hold it.
static const double* scale_row(const proper& ppt, int nppt) {
    if (nppt < 0 || nppt >= ppt.nsprt) return nullptr;
    std::size_t end = (static_cast<std::size_t>(nppt) + 1) * 20;
    if (end > ppt.vprt.size()) return nullptr;
    return ppt.vprt.data() + static_cast<std::size_t>(nppt) * 20;
}

// The flag a skipped character leaves: 1 for a gap, 2 for a foreign letter.
static inline uchar skip_flag(uchar c) { return c == '-' ? 1 : 2; }

static inline int no_row(double* value, uchar* fl_gap) {
    *value = 0.0;
    *fl_gap = 2;
    return 0;
}

int calc_fun_aver(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                  uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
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
    if (cnt == 0) return no_row(value, fl_gap);
    *value = s / cnt;
    *fl_gap = flag;
    return 0;
}

int calc_fun_sum(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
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
    return 0;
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

int calc_fun_min(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
    extremes e = scan_extremes(str_ali, n, row);
    *value = e.lo;
    *fl_gap = e.flag;
    return 0;
}

int calc_fun_max(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                 uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
    extremes e = scan_extremes(str_ali, n, row);
    *value = e.hi;
    *fl_gap = e.flag;
    return 0;
}

int calc_fun_ampl(const uchar* str_ali, int n, int nppt, const proper& ppt, double* value,
                  uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
    extremes e = scan_extremes(str_ali, n, row);
    *value = e.hi - e.lo; // both 0 when nothing contributed
    *fl_gap = e.flag;
    return 0;
}

// Phase tables of the moment periods: entry k holds cos(k * step) and sin(k * step) for the
// k-th contributing residue. Longer pieces and other periods compute the terms directly.
constexpr int MOM_TAB_N = 1024;
struct mom_table {
    double angle = 0.0;
    bool ready = false;
    double c[MOM_TAB_N];
    double s[MOM_TAB_N];
};
static mom_table mom_tables[5];

static const mom_table* phase_table(double angle) {
    for (int i = 0; i < 5; ++i) {
        if (MOMENT_PERIOD[i] != angle) continue;
        mom_table& t = mom_tables[i];
        if (!t.ready) {
            double step = MOMENT_TWO_PI / angle;
            for (int k = 0; k < MOM_TAB_N; ++k) {
                t.c[k] = std::cos(k * step);
                t.s[k] = std::sin(k * step);
            }
            t.angle = angle;
            t.ready = true;
        }
        return &t;
    }
    return nullptr;
}

int calc_fun_mom(const uchar* str_ali, int n, double angle, int nppt, const proper& ppt,
                 double* value, uchar* fl_gap) {
    const double* row = scale_row(ppt, nppt);
    if (!row) return no_row(value, fl_gap);
    const mom_table* tab = phase_table(angle);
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
    if (k == 0) return no_row(value, fl_gap);
    *value = std::sqrt(x * x + y * y) / k;
    *fl_gap = flag;
    return 0;
}
