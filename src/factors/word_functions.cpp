// Alphabet-word functions (see word_functions.h). Each call first turns every protein's word into
// residue indices (one row of n entries per protein, -1 for a letter outside the alphabet) and
// notes which words hold a gap; the pair loops then read only those rows and the matrix. The
// products and sums run in one fixed order (positions ascending, partners in protein order), so
// equal inputs give equal values in every build.
#include "factors/word_functions.h"

#include "factors/fragment_functions.h"
#include "factors/site_functions.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace {

std::vector<int> s_cols;            // word columns, 0-based (ncol + 1)
std::vector<signed char> s_idx;     // nstr rows of n residue indices
std::vector<unsigned char> s_gap;   // 1 when protein p's word holds a '-'
std::vector<int> s_order, s_id;     // proteins sorted by word; word id of each protein
std::vector<double> s_sim;          // similarity of word ids (a, b) at a x D + b
std::vector<unsigned char> s_known; // that similarity computed in this call
std::vector<int> s_memo;            // cross-group sums: a protein valued with word a, group g

template <class T> bool ensure(std::vector<T>& v, std::size_t n) {
    try {
        if (v.size() < n) v.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Words of every protein at the columns s_cols[0..n-1] into s_idx / s_gap.
bool fill_words(const uchar* text_ali, int nstr, int ncol, int n) {
    const std::size_t rows = static_cast<std::size_t>(nstr);
    if (!ensure(s_idx, rows * static_cast<std::size_t>(n) + 1) || !ensure(s_gap, rows + 1))
        return false;
    for (int p = 0; p < nstr; ++p) {
        const uchar* row = text_ali + static_cast<std::size_t>(p) * ncol;
        signed char* w = s_idx.data() + static_cast<std::size_t>(p) * n;
        unsigned char gap = 0;
        for (int i = 0; i < n; ++i) {
            const uchar c = row[s_cols[i]];
            w[i] = static_cast<signed char>(amino_index(c));
            if (c == '-') gap = 1;
        }
        s_gap[p] = gap;
    }
    return true;
}

// The 1D word columns; false without memory.
bool cols_1d(int ncol, const fragment_windows& win, int* n) {
    if (!ensure(s_cols, static_cast<std::size_t>(std::max(ncol, 0)) + 1)) return false;
    *n = word_columns(ncol, win.markcl1, win.markcl2, win.numfr, win.ind_fr, s_cols.data());
    return true;
}

// The 3D site columns; false without memory.
bool cols_3d(int ncol, const fragment_windows& win, const calc& clc, int* n) {
    if (!ensure(s_cols, static_cast<std::size_t>(std::max(ncol, 0)) + 1)) return false;
    const int got = site_columns(0, 1, win, ncol, clc, s_cols.data());
    if (got < 0) return false;
    *n = got;
    return true;
}

// Similarity of the index words w (valued protein) and v (partner).
inline double sim_idx(const signed char* w, const signed char* v, int n, const double* M,
                      int flag_gaps) {
    double s = 1.0;
    if (flag_gaps == 1) {
        for (int i = 0; i < n; ++i) {
            const int a = w[i] < 0 ? 20 : w[i];
            const int b = v[i] < 0 ? 20 : v[i];
            s *= M[21 * b + a];
        }
    } else {
        for (int i = 0; i < n; ++i) {
            if (w[i] < 0 || v[i] < 0) continue;
            s *= M[21 * v[i] + w[i]];
        }
    }
    return s;
}

// Flag of a protein looked at, from its word.
inline uchar word_flag(int p, int flag_gaps) {
    if (!s_gap[p]) return 0;
    return flag_gaps == 1 ? 1 : 2;
}

inline const signed char* word(int p, int n) {
    return s_idx.data() + static_cast<std::size_t>(p) * n;
}

// Word ids: equal words get equal ids (0..D-1), so that the similarity of two words is computed
// once per pair of distinct words. Returns D, or -1 without memory.
int assign_ids(int nstr, int n) {
    if (!ensure(s_order, static_cast<std::size_t>(nstr)) ||
        !ensure(s_id, static_cast<std::size_t>(nstr)))
        return -1;
    int* order = s_order.data();
    for (int p = 0; p < nstr; ++p)
        order[p] = p;
    const auto cmp = [n](int a, int b) { return std::memcmp(word(a, n), word(b, n), n); };
    std::sort(order, order + nstr, [&](int a, int b) {
        const int c = cmp(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    int D = 0;
    for (int k = 0; k < nstr; ++k) {
        if (k == 0 || cmp(order[k - 1], order[k]) != 0) ++D;
        s_id[order[k]] = D - 1;
    }
    if (2 * D <= nstr) { // the similarity cache is used (word_sums)
        const std::size_t pairs = static_cast<std::size_t>(D) * static_cast<std::size_t>(D);
        if (!ensure(s_sim, pairs) || !ensure(s_known, pairs)) return -1;
        std::fill_n(s_known.begin(), pairs, 0);
    }
    return D;
}

// The two sums over the prepared words. current = false: partners in other groups; true: the
// other members of the current group, and only those are valued. Every term is the similarity of
// the two words and the terms are added in protein order, so the cache of similarities per pair
// of distinct words and, for the cross-group sum, the reuse of the sum of an earlier protein with
// the same word and group give exactly the values of the plain double loop.
bool word_sums(int nstr, int n, const double* M, const markbl& mb, const calc& clc, bool current,
               double* out_value, uchar* flg_gap) {
    const int cur = mb.curmlin;
    for (int p = 0; p < nstr; ++p) {
        out_value[p] = 0.0;
        flg_gap[p] = 2;
    }
    const int D = assign_ids(nstr, n);
    if (D < 0) return false;
    // With mostly distinct words the cache only adds work: the plain loop then.
    const bool cached = 2 * D <= nstr;
    constexpr int G = MAX_GROUPS + 1; // groups 0..8 can share a sum
    if (!current && !ensure(s_memo, static_cast<std::size_t>(D) * G)) return false;
    if (!current) std::fill_n(s_memo.begin(), static_cast<std::size_t>(D) * G, -1);
    const auto sim = [&](int p, int q) {
        if (!cached) return sim_idx(word(p, n), word(q, n), n, M, clc.flag_gaps);
        const std::size_t k = static_cast<std::size_t>(s_id[p]) * D + s_id[q];
        if (!s_known[k]) {
            s_sim[k] = sim_idx(word(p, n), word(q, n), n, M, clc.flag_gaps);
            s_known[k] = 1;
        }
        return s_sim[k];
    };
    for (int p = 0; p < nstr; ++p) {
        const int gp = mb.marklin[p];
        if (current ? gp != cur : gp == 0) continue;
        flg_gap[p] = word_flag(p, clc.flag_gaps);
        if (flg_gap[p] == 2) continue;
        int* memo = nullptr;
        if (!current && gp > 0 && gp < G) {
            memo = &s_memo[static_cast<std::size_t>(s_id[p]) * G + gp];
            if (*memo >= 0) {
                out_value[p] = out_value[*memo];
                continue;
            }
        }
        double sum = 0.0;
        for (int q = 0; q < nstr; ++q) {
            const int gq = mb.marklin[q];
            const bool partner = current ? (q != p && gq == cur) : (gq != 0 && gq != gp);
            if (!partner) continue;
            if (clc.flag_gaps == 0 && s_gap[q]) continue; // passed over
            sum += sim(p, q);
        }
        out_value[p] = sum;
        if (memo) *memo = p;
    }
    return true;
}

void word_classes(int nstr, int n, const double* M, const markbl& mb, const calc& clc,
                  double* out_value, uchar* flg_gap) {
    const int cur = mb.curmlin;
    const double threshold = M[441];
    for (int p = 0; p < nstr; ++p)
        out_value[p] = 0.0;
    int c = 0;
    for (int p = 0; p < nstr; ++p) {
        flg_gap[p] = 2;
        if (mb.marklin[p] != cur) continue;
        flg_gap[p] = word_flag(p, clc.flag_gaps);
        if (flg_gap[p] == 2 || out_value[p] != 0.0) continue;
        ++c;
        out_value[p] = c;
        const signed char* wp = word(p, n);
        for (int q = p + 1; q < nstr; ++q) {
            if (mb.marklin[q] != cur || out_value[q] != 0.0) continue;
            if (clc.flag_gaps == 0 && s_gap[q]) continue;
            if (sim_idx(wp, word(q, n), n, M, clc.flag_gaps) > threshold) out_value[q] = c;
        }
    }
}

enum word_kind { KIND_CROSS, KIND_CURRENT, KIND_CLASS };

int run(word_kind kind, bool site, const factor_inputs& in, const fragment_windows& win,
        const double* prop_rel, double* out_value, uchar* flg_gap) {
    const uchar* text_ali = in.text_ali;
    int nstr = in.nstr;
    const int ncol = in.ncol;
    const markbl& mb = in.mb;
    const calc& clc = in.clc;
    if (nstr <= 0) return 0;
    const int grouped = static_cast<int>(std::min<std::size_t>(mb.marklin.size(), INT32_MAX));
    for (int p = grouped; p < nstr; ++p) { // lines without a group entry take no part
        out_value[p] = 0.0;
        flg_gap[p] = 2;
    }
    nstr = std::min(nstr, grouped);
    int n = 0;
    const bool ok = site ? cols_3d(ncol, win, clc, &n) : cols_1d(ncol, win, &n);
    if (!ok || !fill_words(text_ali, nstr, ncol, n)) return -2;
    if (kind == KIND_CLASS)
        word_classes(nstr, n, prop_rel, mb, clc, out_value, flg_gap);
    else if (!word_sums(nstr, n, prop_rel, mb, clc, kind == KIND_CURRENT, out_value, flg_gap))
        return -2;
    return 0;
}

} // namespace

int word_columns(int ncol, const int* markcl1, const int* markcl2, int numfr, const int* ind_fr,
                 int* cols) {
    int n = 0;
    numfr = std::clamp(numfr, 0, MAX_FRAGMENTS);
    for (int j = 0; j < numfr; ++j) {
        const int f = ind_fr[j];
        if (f < 0 || f >= MAX_FRAGMENTS) continue;
        const int a = std::max(markcl1[f], 1);
        const int b = std::min(markcl2[f], ncol);
        const int len = b >= a ? b - a + 1 : 0;
        if (n + len > ncol) break;
        for (int c = a; c <= b; ++c)
            cols[n++] = c - 1;
    }
    return n;
}

double word_similarity(const uchar* p, const uchar* q, int n, const double* prop_rel,
                       int flag_gaps) {
    double s = 1.0;
    for (int i = 0; i < n; ++i) {
        int a = amino_index(p[i]);
        int b = amino_index(q[i]);
        if (a < 0 || b < 0) {
            if (flag_gaps != 1) continue;
            if (a < 0) a = 20;
            if (b < 0) b = 20;
        }
        s *= prop_rel[21 * b + a];
    }
    return s;
}

int calc_fun_nword(const factor_inputs& in, const fragment_windows& win, const double* prop_rel,
                   double* out_value, uchar* flg_gap) {
    return run(KIND_CROSS, false, in, win, prop_rel, out_value, flg_gap);
}

int calc_fun_nword3(const factor_inputs& in, const fragment_windows& win, const double* prop_rel,
                    double* out_value, uchar* flg_gap) {
    return run(KIND_CURRENT, false, in, win, prop_rel, out_value, flg_gap);
}

int calc_fun_anova_c(const factor_inputs& in, const fragment_windows& win, const double* prop_rel,
                     double* out_value, uchar* flg_gap) {
    return run(KIND_CLASS, false, in, win, prop_rel, out_value, flg_gap);
}

int calc_fun_nword_3str(const factor_inputs& in, const fragment_windows& win,
                        const double* prop_rel, double* out_value, uchar* flg_gap) {
    return run(KIND_CROSS, true, in, win, prop_rel, out_value, flg_gap);
}

int calc_fun_nword3_3str(const factor_inputs& in, const fragment_windows& win,
                         const double* prop_rel, double* out_value, uchar* flg_gap) {
    return run(KIND_CURRENT, true, in, win, prop_rel, out_value, flg_gap);
}

int calc_fun_anova_3str(const factor_inputs& in, const fragment_windows& win,
                        const double* prop_rel, double* out_value, uchar* flg_gap) {
    return run(KIND_CLASS, true, in, win, prop_rel, out_value, flg_gap);
}
