// The discriminant analysis of one hypothesis (see discriminant.h).
//
// The computation works on module statics (the last results and the work arrays), sized on
// demand and only ever grown, so that a search of many hypotheses of the same shape allocates
// nothing after its first one. Reports print console text: on the screen every "\n" starts the
// next row at the window's left edge.
#include "analysis/discriminant.h"

#include "analysis/result_store.h"
#include "analysis/regression_search.h"
#include "analysis/matrix_algebra.h"
#include "analysis/report_file.h"
#include "factors/factor_codes.h"
#include "factors/site_functions.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "profiles/graphs.h"
#include "ui/message_boxes.h"
#include "ui/keys.h"
#include "ui/file_chooser.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

const double DISCR_CHI2_95[31] = {3.841,  5.991,  7.815,  9.488,  11.070, 12.592, 14.067, 15.507,
                                  16.919, 18.307, 19.675, 21.026, 22.362, 23.685, 24.996, 26.296,
                                  27.587, 28.869, 30.144, 31.410, 32.671, 33.924, 35.172, 36.415,
                                  37.652, 38.885, 40.113, 41.337, 42.557, 43.773, 99999.0};
const double DISCR_CHI2_99[31] = {6.635,  9.210,  11.345, 13.277, 15.086, 16.812, 18.475, 20.090,
                                  21.666, 23.209, 24.725, 26.217, 27.688, 29.141, 30.578, 32.000,
                                  33.409, 34.805, 36.191, 37.566, 38.932, 40.289, 41.638, 42.980,
                                  44.314, 45.642, 46.963, 48.278, 49.588, 50.892, 99999.0};

namespace {

constexpr int SCREEN_SAVE_BYTES = 4010;
constexpr int BLOCK = 60;     // columns of one block of the aligned fragments
constexpr int TITLE_LEN = 80; // bytes of one graph title
constexpr int MAX_PANELS = 4; // graf_ draws at most four panels
constexpr double PERTURB_SUM = 0.01;

// Rank test of the within-group scatter, made after any perturbation (a perturbed block that is
// still singular would otherwise give a kernel failure or a spurious eigenvalue): a factor whose
// within-group scatter is at rounding level against its total scatter, or whose values are
// constant to rounding, or a scale-free Cholesky pivot below PIVOT_MIN.
constexpr double W_REL_TOTAL = 1e-12;
constexpr double W_REL_SQUARES = 1e-20;
constexpr double PIVOT_MIN = 1e-10;

// The space of discr, discr_anal and discr_last.
discr_space G;
discr_res& R = G.r;

// Grows v to at least n elements (never shrinks the allocation) and makes its size n.
template <class T> void fit(std::vector<T>& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(n);
    v.resize(n);
}

// printf-style text to the file, or at the cursor of the screen's output window.
void outf(std::FILE* prn, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void outf(std::FILE* prn, const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (prn) {
        std::fputs(buf, prn);
        return;
    }
    for (const char* p = buf; *p; ++p) {
        if (*p == '\n') scr_putch('\r');
        scr_putch(static_cast<unsigned char>(*p));
    }
}

int total_obs(const int* nk, int g) {
    int n = 0;
    for (int r = 0; r < g; ++r)
        n += nk[r];
    return n;
}

// Perturbs every element of the block: +x/20 at even positions, -x/20 at odd ones.
void perturb(double* dat, std::size_t size) {
    for (std::size_t e = 0; e < size; ++e)
        dat[e] = e % 2 == 0 ? dat[e] + dat[e] / 20 : dat[e] - dat[e] / 20;
}

// The raw sums of squares of every variable into sq.
void sum_squares(const double* dat, int g, int np, const int* nk, double* sq) {
    for (int i = 0; i < np; ++i)
        sq[i] = 0.0;
    std::size_t base = 0;
    for (int r = 0; r < g; ++r) {
        for (int i = 0; i < np; ++i) {
            const double* x = dat + base + std::size_t(i) * nk[r];
            for (int j = 0; j < nk[r]; ++j)
                sq[i] += x[j] * x[j];
        }
        base += std::size_t(np) * nk[r];
    }
}

// True when W is of full rank beyond rounding: every diagonal above rounding level against the
// variable's total scatter and its raw sum of squares, and every pivot of the Cholesky
// factorization of the scale-free W[i][j] / sqrt(W[i][i] W[j][j]) at least PIVOT_MIN.
bool w_full_rank(const double* W, const double* T, const double* sq, int np, double* wr) {
    for (int i = 0; i < np; ++i) {
        const double w = W[i * np + i];
        if (!(w > 0.0) || w <= W_REL_TOTAL * T[i * np + i] || w <= W_REL_SQUARES * sq[i])
            return false;
    }
    for (int i = 0; i < np; ++i)
        for (int j = 0; j < np; ++j)
            wr[i * np + j] = W[i * np + j] / std::sqrt(W[i * np + i] * W[j * np + j]);
    // In-place Cholesky: the lower triangle becomes the factor.
    for (int i = 0; i < np; ++i) {
        for (int j = 0; j <= i; ++j) {
            double s = wr[i * np + j];
            for (int m = 0; m < j; ++m)
                s -= wr[i * np + m] * wr[j * np + m];
            if (i == j) {
                if (!(s >= PIVOT_MIN)) return false;
                wr[i * np + i] = std::sqrt(s);
            } else {
                wr[i * np + j] = s / wr[j * np + j];
            }
        }
    }
    return true;
}

int n_significant(const double* l, int np) {
    int c = 0;
    for (int i = 0; i < np; ++i)
        if (l[i] > DISCR_EIGEN_MIN) ++c;
    return c;
}

void print_means(std::FILE* prn, const discr_res& r) {
    outf(prn, "\n _____Mean values______ ");
    outf(prn, "\n Variables/Groups");
    for (int i = 0; i < r.k; ++i) {
        outf(prn, "\n");
        for (int g = 0; g < r.g; ++g)
            outf(prn, " %f ", r.xik[std::size_t(i) * r.g + g]);
    }
}

void print_eigen(std::FILE* prn, const discr_res& r) {
    double S = 0.0;
    for (int i = 0; i < r.k; ++i)
        if (r.l[i] > DISCR_EIGEN_MIN) S += r.l[i];
    outf(prn, "\n Function  Eigen values  Ratio (%%)  R (Canonical correlation %%) R^2\n");
    for (int d = 0; d < r.k; ++d) {
        const double lam = r.l[r.nfun1[d]];
        if (!(lam > DISCR_EIGEN_MIN)) continue;
        outf(prn, "    %d", d + 1);
        outf(prn, "     %f", lam);
        outf(prn, "     %f", 100.0 * lam / S);
        outf(prn, "     %f", 100.0 * std::sqrt(lam / (1.0 + lam)));
        outf(prn, "     %f", 100.0 * lam / (1.0 + lam));
        outf(prn, " \n");
    }
}

// One row of a variable (or the constants) over the significant functions in eigenvalue order.
void print_columns(std::FILE* prn, const discr_res& r, const std::vector<double>& m, int row,
                   const char* fmt) {
    for (int d = 0; d < r.k; ++d) {
        const int a = r.nfun1[d];
        if (!(r.l[a] > DISCR_EIGEN_MIN)) continue;
        outf(prn, fmt, m[std::size_t(row) * r.k + a]);
    }
}

void print_wilks_row(std::FILE* prn, const discr_res& r, int d, int label) {
    outf(prn, "      %d         %6.3f      %6.3f         %6.3f     %6.3f    %6.3f\n", label,
         r.lamb[d], r.chiq[d], r.freed[d], discr_crit95(r.freed[d]), discr_crit99(r.freed[d]));
}

const char* const WILKS_HEAD = "\n\n____________ Lamda-statistic Uilksa  ( critical values)_ \n";
const char* const WILKS_COLS =
    "   Function     Uilks       Chi-square       Freedom      95%     99%\n";

// The name record of protein p, its filling 0 bytes as blanks so that the file stays text.
void write_name(std::FILE* f, const uchar* text_nams, const seq_dat& sd, int p) {
    const std::size_t at = std::size_t(p) * std::size_t(std::max(sd.colf, 0));
    for (int c = 0; c < sd.colf; ++c) {
        const std::size_t k = at + std::size_t(c);
        const uchar ch = text_nams && k < sd.size ? text_nams[k] : 0;
        std::fputc(ch == 0 ? ' ' : ch, f);
    }
}

// A name of at most max characters, up to its first 0 or newline.
void write_field(std::FILE* f, const char* s, int max) {
    for (int i = 0; i < max && s[i] != 0 && s[i] != '\n'; ++i)
        std::fputc(s[i], f);
}

// Everything of one hypothesis that the report screen, the file and the graphs need.
struct hypothesis {
    const double* action;
    int nstr, ncolf;
    const uchar* nam_fun;
    const int *markcl1, *markcl2;
    const factor_code* v_fact;
    int k;
    const int* ind_fr;
    int n_actfr;
    const uchar *text_ali, *text_nams;
    const calc* clc;
    const markbl* m;
    const seq_dat* sd;
    const proper* ppt;
    int n, g;
};

int group_of(const markbl& m, int p) {
    return line_group(m, p);
}

// Builds the data block of sp's observations from its compacted matrix (groups in order).
void build_block(discr_space& sp, int k, int n, int g) {
    std::size_t start = 0;
    for (int r = 0; r < g; ++r) {
        const int len = sp.nk[r];
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < len; ++j)
                sp.dat[std::size_t(k) * start + std::size_t(i) * len + j] =
                    sp.comp[std::size_t(i) * n + start + j];
        start += std::size_t(len);
    }
}

void build_block(const hypothesis& h) {
    build_block(G, h.k, h.n, h.g);
}

// The observations gathered for one computation: n proteins in g groups.
struct obs_counts {
    int n = 0;
    int g = 0;
};

// Rewrites flg_gap into participation codes (0 takes part, 2 left out) and gathers the
// observations of the k factors of mat_val into sp, group by group, each group in protein
// order; the groups are the distinct group numbers in the order they first appear. For
// proteins already sorted by group this is the protein order itself. Returns 0 with the counts
// of observations and groups in out, 1 when fewer than two proteins take part, -2 when memory
// runs out.
int gather(discr_space& sp, const double* mat_val, uchar* flg_gap, int nstr, int k, const calc& clc,
           const markbl& m, obs_counts& out) {
    int n = 0;
    for (int p = 0; p < nstr; ++p) {
        if (group_of(m, p) == 0)
            flg_gap[p] = 2;
        else if (flg_gap[p] == 1)
            flg_gap[p] = clc.flag_gaps == 1 ? 0 : 2;
        if (flg_gap[p] == 0) ++n;
    }
    if (n < 2) return 1;
    try {
        const std::size_t size = std::size_t(k) * n;
        fit(sp.comp, size);
        fit(sp.dat, size);
        fit(sp.vfunc, size);
        fit(sp.obs, std::size_t(n));
        fit(sp.seq, std::size_t(n));
        fit(sp.nk, std::size_t(n));
        fit(sp.gval, std::size_t(n));
        fit(sp.gat, std::size_t(n));
        fit(sp.gof, std::size_t(n));
        fit(sp.nfun1, std::size_t(k));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    int g = 0, q = 0;
    for (int p = 0; p < nstr; ++p) {
        if (flg_gap[p] != 0) continue;
        const int grp = group_of(m, p);
        int r = g - 1;
        while (r >= 0 && sp.gval[r] != grp)
            --r;
        if (r < 0) {
            r = g++;
            sp.gval[r] = grp;
            sp.nk[r] = 0;
        }
        ++sp.nk[r];
        sp.gof[q++] = r;
    }
    for (int r = 0, start = 0; r < g; ++r) {
        sp.gat[r] = start;
        start += sp.nk[r];
    }
    q = 0;
    for (int p = 0; p < nstr; ++p) {
        if (flg_gap[p] != 0) continue;
        const int o = sp.gat[sp.gof[q]]++;
        sp.seq[q++] = o;
        sp.obs[o] = p;
        for (int i = 0; i < k; ++i)
            sp.comp[std::size_t(i) * n + o] = mat_val[std::size_t(i) * nstr + p];
    }
    out.n = n;
    out.g = g;
    return 0;
}

// The score of observation o for function a (laid out like the data block).
double score_of(const hypothesis& h, int o, int a) {
    std::size_t start = 0;
    for (int r = 0; r < h.g; ++r) {
        const int len = G.nk[r];
        if (o < int(start) + len)
            return G.vfunc[std::size_t(h.k) * start + std::size_t(a) * len + (o - start)];
        start += std::size_t(len);
    }
    return 0.0;
}

// The window of the mark slot of factor i.
void factor_window(const hypothesis& h, int i, int& c1, int& c2) {
    int fr = 0, fun = 0, pr = 0;
    calc_ffp(h.v_fact[i], &fr, &fun, &pr);
    if (fr < 0 || fr >= MAX_FRAGMENTS) fr = 0;
    c1 = h.markcl1[fr];
    c2 = h.markcl2[fr];
}

// The residue numbers of the spatial site of factor i (empty for a fragment function).
std::vector<int> site_residues(const hypothesis& h, int i) {
    std::vector<int> out;
    int fr = 0, fun = 0, pr = 0;
    calc_ffp(h.v_fact[i], &fr, &fun, &pr);
    if (fun < 12 || h.ncolf < 1) return out;
    out.assign(std::size_t(h.ncolf) + 1, 0);
    const int merge = h.clc->flag_fragm == 0 ? 1 : 0;
    int cnt = site_columns(fr, merge, {h.markcl1, h.markcl2, h.n_actfr, h.ind_fr}, h.ncolf, *h.clc,
                           out.data());
    if (cnt < 0) cnt = 0;
    out.resize(std::size_t(cnt));
    for (int& c : out)
        c += 1;
    return out;
}

void draw_factors(const hypothesis& h) {
    for (int i = 0; i < h.k; ++i) {
        int c1 = 0, c2 = 0;
        factor_window(h, i, c1, c2);
        const std::string label = mult_reg_label(h.v_fact[i], h.nam_fun, *h.ppt);
        outf(nullptr, "\n %d) %d-%d:%s", i + 1, c1, c2, label.c_str());
        int fr = 0, fun = 0, pr = 0;
        calc_ffp(h.v_fact[i], &fr, &fun, &pr);
        if (fun >= 12) {
            outf(nullptr, "\n Amino acids residues for ball: ");
            for (int r : site_residues(h, i))
                outf(nullptr, "%d ", r);
        }
    }
}

// The columns of a protein's piece: the windows concatenated, stopping before one that would
// not fit in the row.
std::vector<int> piece_columns(const hypothesis& h) {
    std::vector<int> cols;
    auto add = [&](int c1, int c2) -> bool {
        const int len = c2 >= c1 ? c2 - c1 + 1 : 0;
        if (int(cols.size()) + len > h.ncolf) return false;
        for (int c = c1; c <= c2; ++c)
            cols.push_back(c >= 1 && c <= h.ncolf ? c - 1 : -1);
        return true;
    };
    if (h.clc->flag_fragm == 0) {
        for (int j = 0; j < h.n_actfr; ++j)
            if (!add(h.markcl1[h.ind_fr[j]], h.markcl2[h.ind_fr[j]])) break;
    } else {
        for (int i = 0; i < h.k; ++i) {
            int c1 = 0, c2 = 0;
            factor_window(h, i, c1, c2);
            if (!add(c1, c2)) break;
        }
    }
    return cols;
}

// The file report of F2 into f (the screen computation has succeeded).
int write_body(std::FILE* f, const hypothesis& h) {
    const calc& clc = *h.clc;
    std::fputs("\n\n", f);
    std::fputs(" Discr. analysis. \n", f);
    if (clc.flag_fragm == 1) {
        std::fputs("\n Split fragments: ", f);
    } else {
        std::fputs("\n Merge fragments: ", f);
        for (int j = 0; j < h.n_actfr; ++j)
            std::fprintf(f, " %d-%d,", h.markcl1[h.ind_fr[j]], h.markcl2[h.ind_fr[j]]);
    }
    std::fputs(clc.flag_gaps == 0 ? "\nGaps - exclude." : "\nGaps - ignore.", f);
    std::fprintf(f, "\n Min-max frame:          %d-%d", clc.min_fr, clc.max_fr);
    std::fprintf(f, "\n Min-max number factors: %d-%d\n", clc.min_n_fact, clc.max_n_fact);

    for (int i = 0; i < h.k; ++i) {
        int c1 = 0, c2 = 0;
        factor_window(h, i, c1, c2);
        std::fprintf(f, "\n %d) %d-%d:", i + 1, c1, c2);
        int fr = 0, fun = 0, pr = 0;
        calc_ffp(h.v_fact[i], &fr, &fun, &pr);
        if (pr != PR_NONE && pr >= 0 && pr < h.ppt->nsprt &&
            h.ppt->nprt.size() >= std::size_t(pr + 1) * SCALE_NAME_SIZE) {
            write_field(f, h.ppt->nprt.data() + std::size_t(pr) * SCALE_NAME_SIZE, SCALE_NAME_SIZE);
            std::fputc(',', f);
        }
        if (fun >= 0 && fun < N_FUNCTIONS && h.nam_fun)
            write_field(f, reinterpret_cast<const char*>(h.nam_fun) + fun * NAM_FUN_RECORD,
                        NAM_FUN_RECORD);
        if (fun >= 12) {
            std::fputs("\n Amino acids residues for ball: ", f);
            for (int r : site_residues(h, i))
                std::fprintf(f, "%d ", r);
        }
        std::fputs("\n", f);
    }

    std::fputs("\n   N Group Act    Value_factors  Value_Disc_function   Name sequence \n", f);
    for (int q = 0; q < h.n; ++q) {
        const int o = G.seq[q];
        const int p = G.obs[o];
        std::fprintf(f, "%4d.%4d %6.2f ", q + 1, group_of(*h.m, p), h.action[p]);
        for (int i = 0; i < h.k; ++i)
            std::fprintf(f, "%6.2f ", G.comp[std::size_t(i) * h.n + o]);
        for (int d = 0; d < R.np1; ++d)
            std::fprintf(f, "%6.2f ", score_of(h, o, G.nfun1[d]));
        write_name(f, h.text_nams, *h.sd, p);
        std::fputs("\n", f);
    }

    std::fputs("\n   N Group  Aligment sequence:\n", f);
    const std::vector<int> cols = piece_columns(h);
    const long total = long(cols.size());
    // One block per started 60 columns: a piece of 60 has one, an empty piece none.
    for (long from = 0; from < total; from += BLOCK) {
        std::fputs("\n", f);
        const long to = std::min<long>(from + BLOCK, total);
        for (int q = 0; q < h.n; ++q) {
            const int p = G.obs[G.seq[q]];
            std::fprintf(f, "%4d. %4d ", q + 1, group_of(*h.m, p));
            const uchar* row = h.text_ali + std::size_t(p) * std::size_t(h.ncolf);
            for (long c = from; c < to; ++c)
                std::fputc(cols[c] >= 0 ? row[cols[c]] : ' ', f);
            std::fputs("\n", f);
        }
    }

    build_block(h);
    double lamb0 = 1.0;
    int np1 = 0;
    const int st = discr(f, discr_block{G.nk.data(), G.dat.data(), h.g, h.k}, G.vfunc.data(),
                         &lamb0, G.nfun1.data(), &np1, 2);
    return st == -2 ? -2 : 0;
}

// F2: chooses the report file and appends the report. Returns 0 to go back to the keys, or a
// status that ends the analysis.
int write_report(const hypothesis& h, std::string& path_res, const int* color_sn) {
    const int st = setdrivdir(path_res);
    if (st != 0) return st;
    static std::uint8_t screen[SCREEN_SAVE_BYTES];
    std::FILE* f = nullptr;
    const int r = report_open(screen, path_res, color_sn, f);
    if (f == nullptr) return r;
    int wr = 0;
    try {
        wr = write_body(f, h);
    } catch (const std::bad_alloc&) {
        wr = -2;
    }
    if (wr < 0) {
        report_drop(f);
        return wr;
    }
    if (report_close(f, path_res) != 0) return 0;
    prterr("O'K Boss !\n  Result is saved.");
    return 0;
}

// F5: the scores of each significant function against the groups.
int draw_graphs(const hypothesis& h, const std::string& path_prog) {
    const int st = setdrivdir(path_prog);
    if (st != 0) return st;
    const int panels = std::min(R.np1, MAX_PANELS);
    std::vector<double> X, Y, Z;
    std::vector<char> titles;
    try {
        const std::size_t size = std::size_t(h.n) * std::size_t(h.k);
        X.assign(size + 1, 0.0);
        Y.assign(size + 1, 0.0);
        Z.assign(size + 1, 0.0);
        titles.assign(std::size_t(h.k) * TITLE_LEN + 1, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    int m = 1; // the largest group
    for (int r = 0; r < h.g; ++r)
        m = std::max(m, G.nk[r]);
    // The points in protein order.
    for (int i = 0; i < panels; ++i) {
        double* x = X.data() + std::size_t(i) * h.n;
        double* y = Y.data() + std::size_t(i) * h.n;
        for (int q = 0; q < h.n; ++q)
            x[q] = score_of(h, G.seq[q], G.nfun1[i]);
        for (int q = 0; q < h.n; ++q) {
            const int grp = group_of(*h.m, G.obs[G.seq[q]]);
            int later = 0;
            for (int t = q + 1; t < h.n; ++t)
                if (group_of(*h.m, G.obs[G.seq[t]]) == grp && x[t] == x[q]) ++later;
            y[q] = grp + double(later) / m;
        }
        std::snprintf(titles.data() + std::size_t(i) * TITLE_LEN, TITLE_LEN, " Function %d", i + 1);
    }
    static std::uint8_t screen[SCREEN_SAVE_BYTES];
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen);
    const int gr =
        graf_(graph_panels{Z.data(), X.data(), Y.data(), h.n, panels, titles.data(), 3, 50},
              h.clc->coord);
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen);
    return gr < 0 ? gr : 0;
}

} // namespace

const discr_res& discr_last() {
    return R;
}

double discr_crit95(double freed) {
    const int d = freed >= 1.0 && freed < 31.0 ? int(freed) : 31;
    return DISCR_CHI2_95[d - 1];
}

double discr_crit99(double freed) {
    const int d = freed >= 1.0 && freed < 31.0 ? int(freed) : 31;
    return DISCR_CHI2_99[d - 1];
}

// Adds to the lower triangle of mat (np x np) the cross-products about the means of one group's
// block x (np variables of len values each); the mean of variable i is mean[i * stride].
static void add_cross(const double* x, int len, int np, const double* mean, std::size_t stride,
                      double* mat) {
    for (int i = 0; i < np; ++i) {
        const double* xi = x + std::size_t(i) * len;
        const double mi = mean[std::size_t(i) * stride];
        for (int j = 0; j <= i; ++j) {
            const double* xj = x + std::size_t(j) * len;
            const double mj = mean[std::size_t(j) * stride];
            double s = 0.0;
            for (int o = 0; o < len; ++o)
                s += (xi[o] - mi) * (xj[o] - mj);
            mat[i * np + j] += s;
        }
    }
}

// Copies the lower triangle of mat (np x np) onto the upper one.
static void mirror_lower(double* mat, int np) {
    for (int i = 0; i < np; ++i)
        for (int j = 0; j < i; ++j)
            mat[j * np + i] = mat[i * np + j];
}

int matrw(const double* dat, double* mat, double* xik, int g, int np, const int* nk) {
    for (int i = 0; i < np * np; ++i)
        mat[i] = 0.0;
    std::size_t base = 0;
    for (int r = 0; r < g; ++r) {
        const int len = nk[r];
        for (int i = 0; i < np; ++i) {
            const double* x = dat + base + std::size_t(i) * len;
            double s = 0.0;
            for (int j = 0; j < len; ++j)
                s += x[j];
            xik[std::size_t(i) * g + r] = len > 0 ? s / len : 0.0;
        }
        add_cross(dat + base, len, np, xik + r, std::size_t(g), mat);
        base += std::size_t(np) * len;
    }
    mirror_lower(mat, np);
    return 0;
}

// The grand means of every variable into gm.
static void grand_means(const double* dat, int g, int np, const int* nk, double* gm) {
    const int n = total_obs(nk, g);
    for (int i = 0; i < np; ++i)
        gm[i] = 0.0;
    std::size_t base = 0;
    for (int r = 0; r < g; ++r) {
        for (int i = 0; i < np; ++i) {
            const double* x = dat + base + std::size_t(i) * nk[r];
            for (int j = 0; j < nk[r]; ++j)
                gm[i] += x[j];
        }
        base += std::size_t(np) * nk[r];
    }
    for (int i = 0; i < np; ++i)
        gm[i] = n > 0 ? gm[i] / n : 0.0;
}

// Most variables whose grand means a caller keeps on its stack.
constexpr int GM_SMALL = 64;

// The grand means into small (GM_SMALL doubles) or, for more variables, into big, so that the
// usual sizes allocate nothing. Returns the means, or null when big cannot be had.
static const double* grand_means_in(const double* dat, int g, int np, const int* nk, double* small,
                                    std::vector<double>& big) {
    double* m = small;
    if (np > GM_SMALL) {
        try {
            big.assign(std::size_t(np), 0.0);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        m = big.data();
    }
    grand_means(dat, g, np, nk, m);
    return m;
}

int matrt(const double* dat, double* mat, int g, int np, const int* nk) {
    double gm[GM_SMALL];
    std::vector<double> big;
    const double* m = grand_means_in(dat, g, np, nk, gm, big);
    if (m == nullptr) return -2;
    for (int i = 0; i < np * np; ++i)
        mat[i] = 0.0;
    std::size_t base = 0;
    for (int r = 0; r < g; ++r) {
        add_cross(dat + base, nk[r], np, m, 1, mat);
        base += std::size_t(np) * nk[r];
    }
    mirror_lower(mat, np);
    return 0;
}

int coefd(const double* dat, const double* v, const double* W, double* c, double* s, int g, int np,
          const int* nk) {
    double gm[GM_SMALL];
    std::vector<double> big;
    const double* m = grand_means_in(dat, g, np, nk, gm, big);
    if (m == nullptr) return -2;
    const int n = total_obs(nk, g);
    const double scale = std::sqrt(double(n - g));
    for (int a = 0; a < np; ++a) {
        double c0 = 0.0;
        for (int b = 0; b < np; ++b) {
            const double cab = v[b * np + a] * scale;
            c[(b + 1) * np + a] = cab;
            c0 += cab * m[b];
            s[b * np + a] = v[b * np + a] * std::sqrt(W[b * np + b]);
        }
        c[a] = -c0;
    }
    return 0;
}

int dfunc(const double* dat, double* vfunc, const double* c, int g, int np, const int* nk) {
    std::size_t base = 0;
    for (int r = 0; r < g; ++r) {
        const int len = nk[r];
        for (int a = 0; a < np; ++a)
            for (int j = 0; j < len; ++j) {
                double sc = c[a];
                for (int b = 0; b < np; ++b)
                    sc += c[(b + 1) * np + a] * dat[base + std::size_t(b) * len + j];
                vfunc[base + std::size_t(a) * len + j] = sc;
            }
        base += std::size_t(np) * len;
    }
    return 0;
}

static int strcoef_with(discr_space& sp, const double* vfunc, const double* dat, const int* nk,
                        int np, int g, double* strc) {
    const int n = total_obs(nk, g);
    try {
        fit(sp.xa, std::size_t(n));
        fit(sp.xb, std::size_t(n));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    for (int a = 0; a < np; ++a) {
        std::size_t base = 0, o = 0;
        for (int r = 0; r < g; ++r) {
            for (int j = 0; j < nk[r]; ++j)
                sp.xa[o++] = vfunc[base + std::size_t(a) * nk[r] + j];
            base += std::size_t(np) * nk[r];
        }
        for (int b = 0; b < np; ++b) {
            base = 0;
            o = 0;
            for (int r = 0; r < g; ++r) {
                for (int j = 0; j < nk[r]; ++j)
                    sp.xb[o++] = dat[base + std::size_t(b) * nk[r] + j];
                base += std::size_t(np) * nk[r];
            }
            double rr = 0.0;
            const int st = pirs(sp.xa.data(), sp.xb.data(), n, &rr);
            if (st != 0) return st;
            strc[b * np + a] = rr;
        }
    }
    return 0;
}

int strcoef(const double* vfunc, const double* dat, const int* nk, int np, int g, double* strc) {
    return strcoef_with(G, vfunc, dat, nk, np, g, strc);
}

// The Wilks lambda tests of the np eigenvalues l of the block b (its group sizes and counts).
static int lambuilk_with(discr_space& sp, const discr_block& b, int* nfun, const double* l,
                         double* lamb, double* chiq, double* freed) {
    const int np = b.np, g = b.g;
    const int n = total_obs(b.nk, g);
    try {
        fit(sp.lsort, std::size_t(np));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    for (int i = 0; i < np; ++i)
        sp.lsort[i] = l[i];
    sort0_d(sp.lsort.data(), np, nfun);
    const double factor = 1.0 + (g + np) / 2.0 - n;
    for (int d = 0; d < np; ++d) {
        double p = 1.0;
        for (int v = d; v < np; ++v)
            p *= 1.0 / (1.0 + sp.lsort[v]);
        lamb[d] = p;
        chiq[d] = factor * std::log(p);
        const int df = (np - d) * (g - d - 1);
        freed[d] = df < 0 ? 0.0 : double(df);
    }
    return 0;
}

int lambuilk(int np, int g, const int* nk, int* nfun, const double* l, double* lamb, double* chiq,
             double* freed) {
    return lambuilk_with(G, discr_block{nk, nullptr, g, np}, nfun, l, lamb, chiq, freed);
}

int pr_res(std::FILE* prn, const discr_res& r) {
    print_means(prn, r);
    print_eigen(prn, r);
    outf(prn, " Struction coefficients (Pearson's correlation coefficients)");
    for (int b = 0; b < r.k; ++b) {
        outf(prn, "\n");
        print_columns(prn, r, r.strc, b, " %f");
    }
    outf(prn, "%s", WILKS_HEAD);
    outf(prn, "%s", WILKS_COLS);
    for (int d = 0; d < r.k; ++d)
        if (r.l[r.nfun1[d]] > DISCR_EIGEN_MIN) print_wilks_row(prn, r, d, d);
    return 0;
}

int pr_res1(std::FILE* prn, const discr_res& r) {
    print_means(prn, r);
    print_eigen(prn, r);
    outf(prn, "\n_______Discriminant function coefficients _______\n");
    outf(prn, " N");
    // Each column is labelled with the solver index of its function, in the columns' order.
    for (int d = 0; d < r.k; ++d)
        if (r.l[r.nfun1[d]] > DISCR_EIGEN_MIN) outf(prn, "      %d", r.nfun1[d]);
    for (int row = 0; row <= r.k; ++row) {
        outf(prn, "\n");
        print_columns(prn, r, r.coef, row, "  %f");
    }
    outf(prn, "\n_______Standardized coefficients _______");
    for (int b = 0; b < r.k; ++b) {
        outf(prn, "\n");
        print_columns(prn, r, r.stdc, b, "  %f");
    }
    outf(prn, "\n Struction coefficients (Pearson's correlation coefficients)");
    for (int b = 0; b < r.k; ++b) {
        outf(prn, "\n");
        print_columns(prn, r, r.strc, b, "  %f");
    }
    outf(prn, "%s", WILKS_HEAD + 1); // the file layout opens with a single line feed
    outf(prn, "%s", WILKS_COLS);
    for (int d = 0; d < r.k; ++d)
        print_wilks_row(prn, r, d, r.nfun1[d] + 1);
    outf(prn, "\n_________________________________________________ ");
    return 0;
}

static int discr_with(discr_space& sp, std::FILE* prn, const discr_block& b, double* vfunc,
                      double* lamb0, int* nfun1, int* np1, int flag_prn) {
    discr_res& out = sp.r;
    *lamb0 = 1.0;
    *np1 = 0;
    if (b.np < 1 || b.g < 1) return DISCR_W_ZERO;
    const int k = b.np;
    const int n = total_obs(b.nk, b.g);
    const std::size_t kk = std::size_t(k) * k;
    try {
        fit(out.xik, std::size_t(k) * b.g);
        fit(out.gm, std::size_t(k));
        fit(out.W, kk);
        fit(out.T, kk);
        fit(out.B, kk);
        fit(out.l, std::size_t(k));
        fit(out.u, kk);
        fit(out.coef, kk + k);
        fit(out.stdc, kk);
        fit(out.strc, kk);
        fit(out.nfun1, std::size_t(k));
        fit(out.lamb, std::size_t(k));
        fit(out.chiq, std::size_t(k));
        fit(out.freed, std::size_t(k));
        fit(sp.wr, kk);
        fit(sp.sq, std::size_t(k));
        fit(sp.eig, mat_sobzn9_work_size(k));
    } catch (const std::bad_alloc&) {
        return -2;
    }
    out.k = k;
    out.g = b.g;
    out.n = n;
    out.np1 = 0;
    out.lamb0 = 1.0;
    out.perturbed = 0;

    matrw(b.dat, out.W.data(), out.xik.data(), b.g, k, b.nk);
    double wsum = 0.0;
    for (std::size_t i = 0; i < kk; ++i)
        wsum += out.W[i];
    if (wsum < PERTURB_SUM) {
        perturb(b.dat, std::size_t(k) * n);
        out.perturbed = 1;
    }
    if (matrt(b.dat, out.T.data(), b.g, k, b.nk) != 0) return -2;
    matrw(b.dat, out.W.data(), out.xik.data(), b.g, k, b.nk);
    for (std::size_t i = 0; i < kk; ++i)
        out.B[i] = out.T[i] - out.W[i];
    grand_means(b.dat, b.g, k, b.nk, out.gm.data());
    sum_squares(b.dat, b.g, k, b.nk, sp.sq.data());

    if (k == 1 && out.W[0] == 0.0) return DISCR_W_ZERO;
    if (!w_full_rank(out.W.data(), out.T.data(), sp.sq.data(), k, sp.wr.data()))
        return DISCR_W_RANK_DEFICIENT;
    if (k > 1) {
        const int st =
            mat_sobzn9_ws(out.B.data(), out.W.data(), k, out.l.data(), out.u.data(), sp.eig.data());
        if (st != 0) return st;
    } else {
        out.l[0] = out.B[0] / out.W[0];
        out.u[0] = 1.0;
    }

    const double* W = out.W.data();
    if (coefd(b.dat, out.u.data(), W, out.coef.data(), out.stdc.data(), b.g, k, b.nk) != 0)
        return -2;
    dfunc(b.dat, vfunc, out.coef.data(), b.g, k, b.nk);
    int st = strcoef_with(sp, vfunc, b.dat, b.nk, k, b.g, out.strc.data());
    if (st != 0) return st;
    st = lambuilk_with(sp, b, out.nfun1.data(), out.l.data(), out.lamb.data(), out.chiq.data(),
                       out.freed.data());
    if (st != 0) return st;
    out.np1 = n_significant(out.l.data(), k);
    out.lamb0 = out.lamb[0];
    *np1 = out.np1;
    *lamb0 = out.lamb0;
    for (int d = 0; d < k; ++d)
        nfun1[d] = out.nfun1[d];
    if (flag_prn == 1) pr_res(prn, out);
    if (flag_prn == 2) pr_res1(prn, out);
    return 0;
}

int discr(std::FILE* prn, const discr_block& b, double* vfunc, double* lamb0, int* nfun1, int* np1,
          int flag_prn) {
    return discr_with(G, prn, b, vfunc, lamb0, nfun1, np1, flag_prn);
}

int discr_anal(data_set& ds, const window_variant& var, const double* action, int flag_calc,
               const std::string& path_prog) {
    const int nstr = ds.v1.nstrf;
    const int n_actfr = std::clamp(var.n_actfr, 0, MAX_FRAGMENTS);
    const int k = var.n_fact;
    if (k < 1 || nstr < 1) return 0;
    // The hypothesis as the report and the graphs read it, with n observations in g groups.
    auto hypothesis_of = [&](int n, int g) {
        return hypothesis{action,
                          nstr,
                          ds.v1.colf,
                          ds.nam_fun.data(),
                          var.markcl1,
                          var.markcl2,
                          var.v_fact,
                          k,
                          var.ind_fr,
                          n_actfr,
                          ds.text_ali.data(),
                          ds.text_nams.data(),
                          &ds.clc,
                          &ds.m,
                          &ds.sd,
                          &ds.ppt,
                          n,
                          g};
    };

    if (flag_calc == 1) { // search mode: Wilks lambda to the store
        double lamb0 = 1.0;
        const int st =
            discr_search_value(G, var.mat_val, var.flg_gap, nstr, k, ds.clc, ds.m, &lamb0);
        if (st != 0) return st < 0 ? -2 : 0;
        const hypothesis h = hypothesis_of(R.n, R.g);
        int fr1[MAX_FRAGMENTS], fr2[MAX_FRAGMENTS];
        int count = 0;
        if (ds.clc.flag_fragm == 0) {
            for (int j = 0; j < n_actfr; ++j) {
                fr1[j] = var.markcl1[var.ind_fr[j]];
                fr2[j] = var.markcl2[var.ind_fr[j]];
            }
            count = n_actfr;
        } else {
            count = std::min(k, MAX_FRAGMENTS);
            for (int i = 0; i < count; ++i)
                factor_window(h, i, fr1[i], fr2[i]);
        }
        put_res1(ds.res, ds.clc,
                 res_entry{lamb0, 0.0, fr1, fr2, count, var.v_fact, std::min(k, MAX_FRAGMENTS)},
                 RES_ORDER_INC);
        return 0;
    }

    obs_counts counts;
    const int gs = gather(G, var.mat_val, var.flg_gap, nstr, k, ds.clc, ds.m, counts);
    if (gs != 0) return gs < 0 ? -2 : 0;
    const int n = counts.n, g = counts.g;
    const hypothesis h = hypothesis_of(n, g);
    build_block(h);

    scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS - 1);
    scr_textcolor(15);
    scr_textbackground(0);
    scr_clrscr();
    printbar_reg();
    double lamb0 = 1.0;
    int np1 = 0;
    const int st = discr(nullptr, discr_block{G.nk.data(), G.dat.data(), g, k}, G.vfunc.data(),
                         &lamb0, G.nfun1.data(), &np1, 1);

    if (st == -2) {
        scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
        return -2;
    }
    const int status = st == 0 ? 0 : 1;
    if (st != 0)
        outf(nullptr, "\n ERROR  %d", st);
    else
        draw_factors(h);
    scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);

    for (;;) {
        const int key = blackskr();
        if (key < 0) return key;
        switch (key) {
            case KEY_ESC:
                return -1000;
            case KEY_ENTER:
                return status;
            case KEY_F1:
                if (setdrivdir(path_prog) == 0) help_run(HELP_TOPIC_DISCR);
                break;
            case KEY_F2:
                if (status == 0) {
                    const int r = write_report(h, ds.path_res, ds.color_sn);
                    if (r < 0) return r;
                }
                break;
            case KEY_F5:
                if (status == 0) {
                    const int r = draw_graphs(h, path_prog);
                    if (r != 0) return r;
                }
                break;
            default:
                break;
        }
    }
}

int discr_search_value(discr_space& sp, const double* mat_val, uchar* flg_gap, int nstr, int k,
                       const calc& clc, const markbl& m, double* lamb0) {
    *lamb0 = 1.0;
    if (k < 1 || nstr < 1) return 1;
    obs_counts counts;
    const int gs = gather(sp, mat_val, flg_gap, nstr, k, clc, m, counts);
    if (gs != 0) return gs < 0 ? -2 : 1;
    const int n = counts.n, g = counts.g;
    build_block(sp, k, n, g);
    int np1 = 0;
    const int st = discr_with(sp, nullptr, discr_block{sp.nk.data(), sp.dat.data(), g, k},
                              sp.vfunc.data(), lamb0, sp.nfun1.data(), &np1, 0);
    if (st != 0) return st == -2 ? -2 : 1;
    return 0;
}
