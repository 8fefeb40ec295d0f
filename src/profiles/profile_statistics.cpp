// The per-window statistics of the profiles and the rule that credits a window's value to its
// columns (see profile_statistics.h). Leans on the shared records only.
#include "profiles/profile_statistics.h"

#include <cmath>
#include <iterator>
#include <new>
#include <vector>

namespace {

// Group of protein k; 0 (no group) for a protein beyond the group table.
int group_of(const markbl& m, int k) {
    return k >= 0 && k < static_cast<int>(std::size(m.marklin)) ? m.marklin[k] : 0;
}

// Flags before a statistic: with out_of_groups, a protein in no group is left out; then a word
// with a gap (flag 1) takes part when gaps are ignored and is left out otherwise.
void prepare_flags(uchar* flg_gap, int nstr, const calc& clc, const markbl& m, bool out_of_groups) {
    for (int k = 0; k < nstr; ++k) {
        if (out_of_groups && group_of(m, k) == 0) flg_gap[k] = 2;
        if (flg_gap[k] == 1) flg_gap[k] = clc.flag_gaps == 1 ? 0 : 2;
    }
}

// Mean of the activities of the proteins that pass keep(k), taken as an offset from the first
// such activity so that equal activities give their value exactly. n receives the count.
template <typename Keep> double mean_activity(const double* action, int nstr, Keep keep, int* n) {
    int cnt = 0;
    double base = 0, sum = 0;
    for (int k = 0; k < nstr; ++k) {
        if (!keep(k)) continue;
        if (cnt == 0) base = action[k];
        sum += action[k] - base;
        ++cnt;
    }
    *n = cnt;
    return cnt ? base + sum / cnt : 0.0;
}

// The class of protein k (0 none) for the class statistics: the integer part of its value when
// it takes part.
int class_of(const double* mat_val, const uchar* flg_gap, int k) {
    if (flg_gap[k] != 0) return 0;
    const double x = mat_val[k];
    return std::isfinite(x) && x >= 1 && x < 2147483647.0 ? static_cast<int>(x) : 0;
}

// Largest class number met (classes are numbered 1, 2, ... up to nstr).
int max_class(const double* mat_val, const uchar* flg_gap, int nstr) {
    int top = 0;
    for (int k = 0; k < nstr; ++k) {
        const int c = class_of(mat_val, flg_gap, k);
        if (c > top) top = c;
    }
    return top > nstr ? nstr : top;
}

// The share of explained variance of prof_anova1 and prof_anova_3str.
int anova_share(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in) {
    prepare_flags(w.flg_gap, in.nstr, in.clc, in.m, false);
    auto class_at = [&](int k) { return class_of(w.mat_val, w.flg_gap, k); };
    int n = 0;
    const double mall = mean_activity(
        in.action, in.nstr, [&](int k) { return class_at(k) != 0; }, &n);
    if (n == 0) return 0;
    double T = 0;
    for (int k = 0; k < in.nstr; ++k)
        if (class_at(k) != 0) T += (mall - in.action[k]) * (mall - in.action[k]);
    if (T == 0) return 0;
    double W = 0;
    const int top = max_class(w.mat_val, w.flg_gap, in.nstr);
    for (int c = 1; c <= top; ++c) {
        int nc = 0;
        const double mc = mean_activity(
            in.action, in.nstr, [&](int k) { return class_at(k) == c; }, &nc);
        if (nc == 0) continue;
        for (int k = 0; k < in.nstr; ++k)
            if (class_at(k) == c) W += (mc - in.action[k]) * (mc - in.action[k]);
    }
    return prof_credit(1 - W / T, vect_prof, norm, w, in.ncolf, in.clc);
}

// 1 - log10(1 + 9 S / N) of the word statistics; pair(k, j) tells whether an ordered pair counts.
template <typename Pair>
int word_variation(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in,
                   Pair pair) {
    // The pair count runs over every ordered pair: its flags and count are taken into locals.
    const uchar* flg_gap = w.flg_gap;
    const int nstr = in.nstr;
    double S = 0;
    for (int k = 0; k < nstr; ++k)
        if (flg_gap[k] == 0) S += w.mat_val[k];
    std::uint64_t N = 0;
    for (int k = 0; k < nstr; ++k) {
        if (flg_gap[k] == 2) continue;
        for (int j = 0; j < nstr; ++j)
            if (flg_gap[j] != 2 && pair(k, j)) ++N;
    }
    if (N == 0) return 0;
    const double v = 1 - std::log10(1 + 9 * S / static_cast<double>(N));
    return prof_credit(v, vect_prof, norm, w, in.ncolf, in.clc);
}

// The least value (greatest with greatest set) of the proteins that take part into v, the first
// of equal values kept; false when none takes part.
bool extreme_value(const prof_window& w, int nstr, bool greatest, double& v) {
    bool any = false;
    for (int k = 0; k < nstr; ++k) {
        if (w.flg_gap[k] != 0) continue;
        const double x = w.mat_val[k];
        if (!any || (greatest ? x > v : x < v)) v = x;
        any = true;
    }
    return any;
}

// Class means of prof_mmaxr2_3str; keeps its capacity between windows.
std::vector<double> s_means;

} // namespace

int prof_credit(double v, double* vect_prof, prof_count* norm, const prof_window& w, int ncol,
                const calc& clc) {
    // The window is taken into locals: the counts written below could otherwise alias it.
    const int* markcl1 = w.markcl1;
    const int* markcl2 = w.markcl2;
    const int* ind_fr = w.ind_fr;
    const int n_actfr = w.n_actfr;
    for (int j = 0; j < n_actfr; ++j) {
        const int f = ind_fr[j];
        const int first = markcl1[f] - 1;
        const int last = clc.flag_sm == 1 ? markcl2[f] - 1 : first;
        for (int c = first < 0 ? 0 : first; c <= last && c < ncol; ++c) {
            vect_prof[c] += v;
            ++norm[c];
        }
    }
    return 0;
}

int prof_fun_av(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in) {
    if (in.nstr <= 0) return 0;
    prepare_flags(w.flg_gap, in.nstr, in.clc, in.m, true);
    int n = 0;
    double s = 0;
    for (int k = 0; k < in.nstr; ++k)
        if (w.flg_gap[k] == 0) s += w.mat_val[k], ++n;
    if (n == 0) return 0;
    return prof_credit(s / n, vect_prof, norm, w, in.ncolf, in.clc);
}

int prof_fun_disp(double* vect_prof, prof_count* norm, const prof_window& w,
                  const prof_inputs& in) {
    if (in.nstr <= 0) return 0;
    prepare_flags(w.flg_gap, in.nstr, in.clc, in.m, true);
    int n = 0;
    double s = 0, s2 = 0;
    for (int k = 0; k < in.nstr; ++k)
        if (w.flg_gap[k] == 0) s += w.mat_val[k], s2 += w.mat_val[k] * w.mat_val[k], ++n;
    if (n == 0) return 0;
    const double v = s2 / n - (s / n) * (s / n);
    return prof_credit(v, vect_prof, norm, w, in.ncolf, in.clc);
}

int prof_fun_min(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in) {
    if (in.nstr <= 0) return 0;
    prepare_flags(w.flg_gap, in.nstr, in.clc, in.m, true);
    double v = 0;
    if (!extreme_value(w, in.nstr, false, v)) return 0;
    return prof_credit(v, vect_prof, norm, w, in.ncolf, in.clc);
}

int prof_fun_max(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in) {
    if (in.nstr <= 0) return 0;
    prepare_flags(w.flg_gap, in.nstr, in.clc, in.m, true);
    double v = 0;
    if (!extreme_value(w, in.nstr, true, v)) return 0;
    return prof_credit(v, vect_prof, norm, w, in.ncolf, in.clc);
}

int prof_word1(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in) {
    prepare_flags(w.flg_gap, in.nstr, in.clc, in.m, true);
    const markbl& m = in.m;
    return word_variation(vect_prof, norm, w, in, [&m](int k, int j) {
        const int gk = group_of(m, k), gj = group_of(m, j);
        return gk != 0 && gj != 0 && gk != gj;
    });
}

int prof_word3(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in) {
    prepare_flags(w.flg_gap, in.nstr, in.clc, in.m, false);
    const markbl& m = in.m;
    return word_variation(vect_prof, norm, w, in, [&m](int k, int j) {
        return k != j && group_of(m, k) == m.curmlin && group_of(m, j) == m.curmlin;
    });
}

int prof_anova1(double* vect_prof, prof_count* norm, const prof_window& w, const prof_inputs& in) {
    return anova_share(vect_prof, norm, w, in);
}

int prof_anova_3str(double* vect_prof, prof_count* norm, const prof_window& w,
                    const prof_inputs& in) {
    return anova_share(vect_prof, norm, w, in);
}

int prof_mmaxr2_3str(double* vect_prof, prof_count* norm, const prof_window& w,
                     const prof_inputs& in) {
    prepare_flags(w.flg_gap, in.nstr, in.clc, in.m, false);
    const int nstr = in.nstr < 0 ? 0 : in.nstr;
    try {
        if (s_means.size() < static_cast<std::size_t>(nstr) + 1) s_means.resize(nstr + 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    const int top = max_class(w.mat_val, w.flg_gap, nstr);
    int K = 0, N = 0;
    for (int c = 1; c <= top; ++c) {
        int nc = 0;
        const double mc = mean_activity(
            in.action, nstr, [&](int k) { return class_of(w.mat_val, w.flg_gap, k) == c; }, &nc);
        if (nc == 0) continue;
        s_means[K++] = mc;
        N += nc;
    }
    if (N == K) ++N;
    double D = 1;
    if (K >= 2) {
        D = 0;
        for (int a = 0; a < K; ++a)
            for (int b = a + 1; b < K; ++b) {
                const double d = s_means[a] - s_means[b];
                D += 4 / (4 + (N - K) * d * d);
            }
        D /= K * (K - 1) / 2.0;
    }
    return prof_credit(D, vect_prof, norm, w, in.ncolf, in.clc);
}
