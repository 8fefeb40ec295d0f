// The multiple regression analysis of one hypothesis (see regression_search.h): participation codes,
// compaction of the proteins taking part, the fit through con1 / reg_fit, the offer to the result
// store in search mode, and in detail mode the report screen with its keys, the ".RES" report
// (protein table and aligned fragments) and the two activity graphs.
//
// Search mode is the hot path of the structure-activity search: it works in module buffers that
// grow to the largest protein count seen and are never given back, so that no hypothesis
// allocates, and it draws nothing. Calls across folders: the result store (result_store.h), the file
// chooser and help viewer (ui/file_chooser.h), the graphs (profiles/graphs.h), the site columns of a
// spatial factor (factors/site_functions.h).
#include "analysis/regression_search.h"

#include "analysis/result_store.h"
#include "analysis/p_value_text.h"
#include "analysis/regression_fit.h"
#include "analysis/report_file.h"
#include "analysis/analysis_step.h"
#include "factors/factor_codes.h"
#include "factors/site_functions.h"
#include "formats/csv_save.h"
#include "formats/import_text.h"
#include "formats/result_csv.h"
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
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int MAXK = 8;         // factors per hypothesis
constexpr double LEVEL = 0.95;  // confidence level of the limits
constexpr int PIECE_BLOCK = 60; // columns per block of the aligned fragments in the report

// Working arrays of the search, kept between calls.
struct search_work {
    std::vector<double> act; // activities of the proteins taking part
    std::vector<double> mat; // their factor values, k rows of n
    std::vector<double> YY;  // fitted activities
    std::vector<int> idx;    // the proteins taking part
    double B[MAXK + 1], B1[MAXK + 1], B2[MAXK + 1], H[MAXK + 1], P[MAXK + 1];
};
search_work s_w;
reg_work s_fit; // the regression library's own working block

template <class T> bool ensure(std::vector<T>& v, std::size_t n) {
    if (v.size() >= n) return true;
    try {
        v.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Appends printf-formatted text to out.
void appendf(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n <= 0) return;
    if (static_cast<std::size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<std::size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    va_start(ap, fmt);
    std::vsnprintf(big.data(), big.size(), fmt, ap);
    va_end(ap);
    out.append(big.data(), static_cast<std::size_t>(n));
}

// A name record up to its first 0 or newline, at most max characters.
std::string name_text(const char* name, int max) {
    std::string s;
    for (int i = 0; i < max && name[i] != 0 && name[i] != '\n'; ++i)
        s += name[i];
    return s;
}

const char* fun_name(const uchar* nam_fun, int fun) {
    static const char none[NAM_FUN_RECORD] = {};
    if (fun < 0 || fun >= N_FUNCTIONS) return none;
    return reinterpret_cast<const char*>(nam_fun) + fun * NAM_FUN_RECORD;
}

// The 80-character name record of scale pr, or null when it is not loaded.
const char* prop_name(const proper& ppt, int pr) {
    if (pr < 0 || pr >= ppt.nsprt) return nullptr;
    const std::size_t at = static_cast<std::size_t>(pr) * SCALE_NAME_SIZE;
    if (at + SCALE_NAME_SIZE > ppt.nprt.size()) return nullptr;
    return ppt.nprt.data() + at;
}

// Everything the report screen, the report file and the graphs need about one analysed
// hypothesis.
struct reg_view {
    const double* mat_val1; // full matrix, k rows of nstr
    const double* action;
    int nstr, ncolf;
    const uchar* nam_fun;
    const int *markcl1, *markcl2;
    const factor_code* v_fact;
    int k;
    const int* ind_fr;
    int n_actfr;
    const uchar *text_ali, *text_nams, *text_3str;
    const uchar* code; // participation codes
    const proper* ppt;
    const calc* clc;
    const markbl* m;
    const seq_dat* sd;
    int n;             // proteins taking part
    const double* act; // their activities (n)
    const double* mat; // their factor values (k rows of n)
    const double* YY;
    const double *B, *B1, *B2, *H, *P;
    double F, sig;
    double lnpF;             // ln of the p-value of F (its upper tail)
    double lnpH[MAXK + 1];   // ln of the two-sided p-value of each coefficient's t
    bool failed;
};

// The window (first, last column) of factor i: the window of its fragment slot.
void factor_window(const reg_view& v, int i, int* c1, int* c2) {
    int fr, fun, pr;
    calc_ffp(v.v_fact[i], &fr, &fun, &pr);
    if (fr < 0 || fr >= MAX_FRAGMENTS) fr = 0;
    *c1 = v.markcl1[fr];
    *c2 = v.markcl2[fr];
}

// "%d " for every residue of the spatial site of factor i.
void site_list(const reg_view& v, int i, std::string& out) {
    int fr, fun, pr;
    calc_ffp(v.v_fact[i], &fr, &fun, &pr);
    if (v.ncolf <= 0) return;
    std::vector<int> amino;
    try {
        amino.assign(static_cast<std::size_t>(v.ncolf) + 10, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    const int merge = v.clc->flag_fragm == 0 ? 1 : 0;
    const int cnt = site_columns(fr, merge, {v.markcl1, v.markcl2, v.n_actfr, v.ind_fr}, v.ncolf,
                                 *v.clc, amino.data());
    for (int j = 0; j < cnt; ++j)
        appendf(out, "%d ", amino[j] + 1);
}

// The summary values over the proteins taking part.
struct reg_summary {
    double sst, sse, r2, resid_ms, total_var;
};

reg_summary summarize(const reg_view& v) {
    reg_summary s{};
    double mean = 0;
    for (int p = 0; p < v.n; ++p)
        mean += v.act[p];
    mean /= v.n;
    for (int p = 0; p < v.n; ++p) {
        const double d = v.act[p] - mean;
        s.sst += d * d;
        const double e = v.YY[p] - v.act[p];
        s.sse += e * e;
    }
    s.r2 = s.sst == 0 ? 0 : 1 - s.sse / s.sst;
    const int df = v.n - v.k - 1;
    if (df > 0) {
        s.resid_ms = s.sse / df;
        s.total_var = s.sst / (v.n - 1);
    }
    return s;
}

// Lines 3 and 4 of the report screen: the merged windows and the factor labels.
void screen_head(const reg_view& v, std::string& out) {
    const bool merge = v.clc->flag_fragm == 0;
    if (merge) {
        out += "\n Merge fragments: ";
        for (int j = 0; j < v.n_actfr; ++j)
            appendf(out, " %d-%d,", v.markcl1[v.ind_fr[j]], v.markcl2[v.ind_fr[j]]);
    }
    for (int i = 0; i < v.k; ++i) {
        const std::string label = mult_reg_label(v.v_fact[i], v.nam_fun, *v.ppt);
        if (merge) {
            appendf(out, "\n K%1d) %s", i + 1, label.c_str());
        } else {
            int c1, c2;
            factor_window(v, i, &c1, &c2);
            appendf(out, "\n K%1d) %d-%d:%s", i + 1, c1, c2, label.c_str());
        }
        int fr, fun, pr;
        calc_ffp(v.v_fact[i], &fr, &fun, &pr);
        if (fun >= 12) {
            out += "\n Amino acids residues for spatial site: ";
            site_list(v, i, out);
        }
    }
}

// Lines 5 to 8 of the report screen, which the report file repeats: equation, confidence
// limits, tests and summary.
void screen_body(const reg_view& v, std::string& out) {
    const int k = v.k;
    out += "\n Y=";
    for (int j = 1; j <= k; ++j)
        appendf(out, v.B[j] > 0 ? "+%6.3f X%1d" : "%6.3f X%1d", v.B[j], j);
    appendf(out, v.B[0] > 0 ? "+%6.3f" : "%6.3f", v.B[0]);

    out += "\n95% confidence intervals for coefficients of regression\n";
    out += "      ";
    for (int j = 1; j <= k; ++j)
        appendf(out, "     K%1d", j);
    out += "     K0";
    out += "\nLower ";
    for (int j = 1; j <= k; ++j)
        appendf(out, "   %6.3f", v.B1[j]);
    appendf(out, "   %6.3f", v.B1[0]);
    out += "\nHigh  ";
    for (int j = 1; j <= k; ++j)
        appendf(out, "   %6.3f", v.B2[j]);
    appendf(out, "   %6.3f", v.B2[0]);

    out += "\n t-test statistics for H0\n";
    out += "      ";
    for (int j = 1; j <= k; ++j)
        appendf(out, "   %6.3f", v.H[j]);
    appendf(out, "   %6.3f", v.H[0]);
    // The p-values proper (upper tails), not the significances P and sig that rank the store.
    out += "\n P-values for H0\n";
    out += "      ";
    for (int j = 1; j <= k; ++j)
        out += p_value_cell(v.lnpH[j]);
    out += p_value_cell(v.lnpH[0]);

    const reg_summary s = summarize(v);
    appendf(out, "\n F-test statistic for H0 = %f", v.F);
    out += "\n P-value          for H0 = " + p_value_text(v.lnpF);
    appendf(out, "\n Multiple correlation coefficient      R=%f", s.r2 < 0 ? 0.0 : std::sqrt(s.r2));
    appendf(out, "\n Coefficient of multiple determination R-square=%6.3f%%", s.r2 * 100);
    appendf(out, "\n Total variance of activities = %f", s.total_var);
    appendf(out, "\n Residual mean squares        = %f", s.resid_ms);
}

void draw_report(const reg_view& v) {
    scr_window(1, 1, SCREEN_COLS, 24);
    scr_textattr(color_attr(15, 0));
    scr_clrscr();
    std::string text;
    try {
        if (v.failed) {
            text = "\n ERROR";
        } else {
            screen_head(v, text);
            screen_body(v, text);
        }
    } catch (const std::bad_alloc&) {
        text = "\n ERROR";
    }
    // Each line starts at the window's left edge, as a report reads.
    for (const char c : text) {
        if (c == '\n') scr_putch('\r');
        scr_putch(static_cast<unsigned char>(c));
    }
    scr_window(1, 1, SCREEN_COLS, SCREEN_ROWS);
    printbar_reg();
}

// Fitted activity of protein p from its factor values in the full matrix.
double fitted(const reg_view& v, int p) {
    double y = v.B[0];
    for (int j = 1; j <= v.k; ++j)
        y += v.B[j] * v.mat_val1[static_cast<std::size_t>(j - 1) * v.nstr + p];
    return y;
}

// The report written to f (steps 4 to 8 of "Write").
void write_report(const reg_view& v, std::FILE* f) {
    std::string out;
    const calc& clc = *v.clc;
    out += "\n\n";
    out += " Multiple regression analysis. \n";
    out += clc.flag_fragm == 0 ? "\n Merge fragments: " : "\n Split fragments: ";
    for (int j = 0; j < v.n_actfr; ++j)
        appendf(out, " %d-%d,", v.markcl1[v.ind_fr[j]], v.markcl2[v.ind_fr[j]]);
    out += clc.flag_gaps == 0 ? "\nGaps - exclude." : "\nGaps - ignore.";
    appendf(out, "\n Min-max frame:          %d-%d", clc.min_fr, clc.max_fr);
    appendf(out, "\n Min-max number factors: %d-%d\n", clc.min_n_fact, clc.max_n_fact);

    for (int i = 0; i < v.k; ++i) {
        int c1, c2, fr, fun, pr;
        factor_window(v, i, &c1, &c2);
        calc_ffp(v.v_fact[i], &fr, &fun, &pr);
        appendf(out, "\n %d) %d-%d:", i + 1, c1, c2);
        if (pr != PR_NONE) {
            const char* pn = prop_name(*v.ppt, pr);
            if (pn != nullptr) out += name_text(pn, SCALE_NAME_SIZE);
            out += ",";
        }
        out += name_text(fun_name(v.nam_fun, fun), NAM_FUN_RECORD);
        if (fun >= 12) {
            out += "\n Amino acids residues for spatial site: ";
            site_list(v, i, out);
        }
        out += "\n";
    }

    out += "\n   N Group Act_e  Act_t  e-t  Value_factors     Name sequence \n";
    const int colf = v.sd->colf;
    int row = 0;
    for (int p = 0; p < v.nstr; ++p) {
        if (v.code[p] == PART_OUT) continue;
        const double t = fitted(v, p);
        const int group = line_group(*v.m, p);
        appendf(out, "%4d.%4d %6.2f %6.2f %6.2f ", ++row, group, v.action[p], t, v.action[p] - t);
        for (int j = 0; j < v.k; ++j)
            appendf(out, "%6.2f ", v.mat_val1[static_cast<std::size_t>(j) * v.nstr + p]);
        // The name record in full; its 0 padding is written as blanks so the report stays text.
        if (v.text_nams != nullptr && colf > 0)
            for (int c = 0; c < colf; ++c) {
                const uchar ch = v.text_nams[static_cast<std::size_t>(p) * colf + c];
                out += ch == 0 ? ' ' : static_cast<char>(ch);
            }
        out += "\n";
    }

    // The aligned fragments: each listed protein's windows joined, in blocks of 60 columns.
    int seg1[MAXK], seg2[MAXK], nseg = 0;
    if (clc.flag_fragm == 0) {
        for (int j = 0; j < v.n_actfr && nseg < MAXK; ++j) {
            seg1[nseg] = v.markcl1[v.ind_fr[j]];
            seg2[nseg++] = v.markcl2[v.ind_fr[j]];
        }
    } else {
        for (int i = 0; i < v.k && nseg < MAXK; ++i) {
            factor_window(v, i, &seg1[nseg], &seg2[nseg]);
            ++nseg;
        }
    }
    // The piece holds at most one alignment line; a window that would not fit ends it.
    int len = 0;
    int used = 0;
    for (int s = 0; s < nseg; ++s) {
        const int a = std::max(seg1[s], 1), b = std::min(seg2[s], v.ncolf);
        const int w = b >= a ? b - a + 1 : 0;
        if (len + w > v.ncolf) break;
        seg1[s] = a;
        seg2[s] = b;
        len += w;
        ++used;
    }
    std::string piece;
    bool have_piece = true;
    try {
        piece.reserve(static_cast<std::size_t>(len) + 1);
    } catch (const std::bad_alloc&) {
        have_piece = false;
    }
    if (have_piece) {
        out += "\n   N Group  Aligment sequence:\n";
        for (int start = 0; start < len; start += PIECE_BLOCK) {
            out += "\n";
            row = 0;
            for (int p = 0; p < v.nstr; ++p) {
                if (v.code[p] == PART_OUT) continue;
                piece.clear();
                const uchar* line = v.text_ali + static_cast<std::size_t>(p) * v.ncolf;
                for (int s = 0; s < used; ++s)
                    for (int c = seg1[s]; c <= seg2[s]; ++c)
                        piece += static_cast<char>(line[c - 1]);
                const int group = line_group(*v.m, p);
                appendf(out, "%4d. %4d ", ++row, group);
                out.append(piece, static_cast<std::size_t>(start),
                           static_cast<std::size_t>(std::min(PIECE_BLOCK, len - start)));
                out += "\n";
            }
        }
    }

    screen_body(v, out);
    std::fwrite(out.data(), 1, out.size(), f);
}

// F2: appends the report to a ".RES" file the user picks. Returns 0 to stay on the report, or
// the status to leave with (-1 a directory, -1000 no room to save the screen, a negative status
// of the chooser).
int report_to_file(const reg_view& v, std::string& path_res, const int* color_sn) {
    int st = setdrivdir(path_res);
    if (st != 0) return st;
    std::vector<std::uint8_t> screen;
    try {
        screen.assign(4010, 0);
    } catch (const std::bad_alloc&) {
        prterr("ERROR \n Not enough room memory.");
        return STAT_INTERRUPTED;
    }
    std::FILE* f = nullptr;
    st = report_open(screen.data(), path_res, color_sn, f);
    if (f == nullptr) return st;
    try {
        write_report(v, f);
    } catch (const std::bad_alloc&) {
        report_drop(f);
        return -2;
    }
    if (report_close(f, path_res) != 0) return 0;
    prterr("O'K Boss !\n  Result is saved.");
    return 0;
}

// The protein table of the report as CSV: one row per protein taking part, with its name,
// group, measured activity, fitted value, residual and factor values at full precision.
std::string protein_table_csv(const reg_view& v) {
    std::string out = "number,name,group,activity,fitted,residual";
    for (int i = 0; i < v.k; ++i) {
        int c1, c2, fr, fun, pr;
        factor_window(v, i, &c1, &c2);
        calc_ffp(v.v_fact[i], &fr, &fun, &pr);
        std::string label = std::to_string(c1) + "-" + std::to_string(c2) + ":";
        if (pr != PR_NONE) {
            const char* pn = prop_name(*v.ppt, pr);
            if (pn != nullptr) label += std::string(trim_blanks(name_text(pn, SCALE_NAME_SIZE)));
            label += ",";
        }
        label += std::string(trim_blanks(name_text(fun_name(v.nam_fun, fun), NAM_FUN_RECORD)));
        out += "," + csv_cell(label);
    }
    out += "\n";
    const int colf = v.sd->colf;
    for (int p = 0; p < v.nstr; ++p) {
        if (v.code[p] == PART_OUT) continue;
        const double t = fitted(v, p);
        std::string name;
        if (v.text_nams != nullptr && colf > 0)
            for (int c = 0; c < colf; ++c) {
                const uchar ch = v.text_nams[static_cast<std::size_t>(p) * colf + c];
                if (ch == 0 || ch == '\n' || ch == '\r') break;
                name += static_cast<char>(ch);
            }
        out += std::to_string(p + 1) + "," + csv_cell(std::string(trim_blanks(name))) + "," +
               std::to_string(line_group(*v.m, p)) + "," + full_precision(v.action[p]) + "," +
               full_precision(t) + "," + full_precision(v.action[p] - t);
        for (int j = 0; j < v.k; ++j)
            out += "," + full_precision(v.mat_val1[static_cast<std::size_t>(j) * v.nstr + p]);
        out += "\n";
    }
    return out;
}

// Panel title of factor i: the property name (at most 20 characters) and "," and the function
// name (at most 17); a property-free factor shows its function name alone.
void graph_title(const reg_view& v, int i, char* title) {
    int fr, fun, pr;
    calc_ffp(v.v_fact[i], &fr, &fun, &pr);
    std::string t;
    if (pr != PR_NONE) {
        const char* pn = prop_name(*v.ppt, pr);
        if (pn != nullptr) t = name_text(pn, 20);
        t += ",";
    }
    t += name_text(fun_name(v.nam_fun, fun), 17);
    std::memset(title, 0, SCALE_NAME_SIZE);
    std::memcpy(title, t.data(), std::min<std::size_t>(t.size(), SCALE_NAME_SIZE - 1));
}

// F5 (partial effects, kind 3, one panel per factor) and F6 (measured against fitted activity,
// kind 4). Returns 0, -2 when the arrays cannot be taken, or a failure to make the start
// directory current.
int draw_graphs(const reg_view& v, bool partial, const std::string& path_prog) {
    int st = setdrivdir(path_prog);
    if (st != 0) return st;
    const int n = v.n, k = v.k;
    const std::size_t cells = static_cast<std::size_t>(n) * k * 2;
    std::vector<double> new_act, xval, act;
    std::vector<char> head;
    try {
        new_act.assign(cells, 0.0);
        xval.assign(cells, 0.0);
        act.assign(cells, 0.0);
        head.assign(static_cast<std::size_t>(k) * SCALE_NAME_SIZE, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (partial) {
        double mean[MAXK + 1] = {};
        for (int j = 0; j < k; ++j) {
            for (int p = 0; p < n; ++p)
                mean[j] += v.mat[static_cast<std::size_t>(j) * n + p];
            mean[j] /= n;
        }
        for (int i = 0; i < k; ++i) {
            double rest = v.B[0];
            for (int j = 0; j < k; ++j)
                if (j != i) rest += v.B[j + 1] * mean[j];
            for (int p = 0; p < n; ++p) {
                const std::size_t at = static_cast<std::size_t>(i) * n + p;
                const double x = v.mat[at];
                new_act[at] = rest + v.B[i + 1] * x;
                xval[at] = x;
                act[at] = v.act[p];
            }
            graph_title(v, i, head.data() + static_cast<std::size_t>(i) * SCALE_NAME_SIZE);
        }
        return graf_(graph_panels{new_act.data(), xval.data(), act.data(), n, k, head.data(), 3, 1},
                     v.clc->coord);
    }
    for (int p = 0; p < n; ++p) {
        new_act[p] = v.act[p];
        xval[p] = v.YY[p];
    }
    std::strncpy(head.data(), " Theoretical-Mesured activity ", SCALE_NAME_SIZE - 1);
    return graf_(graph_panels{new_act.data(), xval.data(), act.data(), n, 1, head.data(), 4, 1},
                 v.clc->coord);
}

// The key loop of the report screen.
int report_keys(const reg_view& v, std::string& path_res, const std::string& path_prog,
                const int* color_sn) {
    const int status = v.failed ? 1 : 0;
    for (;;) {
        const int key = blackskr();
        if (key < 0) return key;
        switch (key) {
            case KEY_F1:
                setdrivdir(path_prog);
                help_run(HELP_TOPIC_MULT_REG);
                break;
            case KEY_F2:
                if (!v.failed) {
                    const int st = report_to_file(v, path_res, color_sn);
                    if (st != 0) return st;
                }
                break;
            case KEY_F4:
                if (!v.failed) {
                    std::string text;
                    try {
                        text = protein_table_csv(v);
                    } catch (const std::bad_alloc&) {
                        return -2;
                    }
                    const int st = csv_save(text, path_res, color_sn);
                    if (st < -1) return st;
                    draw_report(v);
                }
                break;
            case KEY_F5:
            case KEY_F6:
                if (!v.failed) {
                    const int st = draw_graphs(v, key == KEY_F5, path_prog);
                    if (st != 0) return st;
                    draw_report(v);
                }
                break;
            case KEY_ENTER:
                return status;
            case KEY_ESC:
                return STAT_INTERRUPTED;
            default:
                break;
        }
    }
}

} // namespace

std::string mult_reg_label(factor_code fact, const uchar* nam_fun, const proper& ppt) {
    std::string field(80, ' ');
    int fr, fun, pr;
    calc_ffp(fact, &fr, &fun, &pr);
    const char* fn = fun_name(nam_fun, fun);
    if (pr == PR_NONE) {
        for (int j = 0; j < NAM_FUN_RECORD; ++j)
            field[j] = fn[j];
    } else {
        const char* pn = prop_name(ppt, pr);
        if (pn != nullptr)
            for (int j = 0; j < 25; ++j)
                field[j] = pn[j];
        field[26] = ':';
        for (int j = 0; j < 25; ++j)
            field[27 + j] = fn[j];
    }
    field.resize(61);
    for (char& c : field)
        if (c == 0 || c == '\n') c = ' ';
    return field;
}

int printbar_reg() {
    static const key_hint hints[] = {
        {2, 3, "F1", true},
        {4, 8, "-Help", false},
        {11, 12, "F2", true},
        {13, 18, "-Write", false},
        {21, 22, "F5", true},
        {23, 31, "-Graphics", false},
        {34, 36, "<\xC4\xD9", true},
        {37, 45, "-Continue", false},
        {48, 50, "Esc", true},
        {51, 55, "-Quit", false},
        {57, 58, "F6", true},
        {59, 77, "-Theor-mesured act.", false},
    };
    draw_hint_line(hints);
    return 0;
}

int con1(const double* mat_val, const double* act, double p, int nstr, int ncol,
         const reg_results& r) {
    if (ncol < 1 || ncol > MAXK) return 1;
    const double* X[MAXK];
    for (int i = 0; i < ncol; ++i)
        X[i] = mat_val + static_cast<std::size_t>(i) * static_cast<std::size_t>(nstr);
    return reg_fit(reg_data{nstr, ncol, p, X, act}, r, &s_fit);
}

int mult_reg(data_set& ds, const window_variant& h, const double* action, int flag_calc,
             const std::string& path_prog) {
    const int nstr = ds.v1.nstrf;
    const int k = h.n_fact;
    if (k < 1 || k > MAXK || nstr <= 0) return 0;

    // Participation codes: by the gap setting, whether the protein has a group, and its gap
    // flag (0 clean, 1 a gap met, 2 unusable; anything else is kept).
    static const uchar CODE[2][2][3] = {
        {{PART_NO_GROUP, PART_OUT, PART_OUT}, {PART_FIT, PART_OUT, PART_OUT}},      // gaps excluded
        {{PART_NO_GROUP, PART_NO_GROUP, PART_OUT}, {PART_FIT, PART_FIT, PART_OUT}}, // ignored
    };
    const int ignore = ds.clc.flag_gaps != 0 ? 1 : 0;
    int n = 0;
    for (int p = 0; p < nstr; ++p) {
        const int grouped = line_group(ds.m, p) != 0 ? 1 : 0;
        const uchar c = h.flg_gap[p];
        const uchar code = c <= 2 ? CODE[ignore][grouped][c] : c;
        h.flg_gap[p] = code;
        n += code == PART_FIT ? 1 : 0;
    }
    if (n < 2) return 0;

    const std::size_t nn = static_cast<std::size_t>(nstr);
    if (!ensure(s_w.YY, nn)) return -2;

    // Compaction, in protein order; when every protein takes part the matrix is used as it is.
    const double* act = action;
    const double* mat = h.mat_val;
    if (n < nstr) {
        if (!ensure(s_w.act, nn) || !ensure(s_w.mat, nn * MAXK) || !ensure(s_w.idx, nn)) return -2;
        int* idx = s_w.idx.data();
        double* cact = s_w.act.data();
        double* cmat = s_w.mat.data();
        int q = 0;
        for (int p = 0; p < nstr; ++p)
            if (h.flg_gap[p] == PART_FIT) idx[q++] = p;
        for (int j = 0; j < n; ++j)
            cact[j] = action[idx[j]];
        for (int i = 0; i < k; ++i) {
            const double* from = h.mat_val + static_cast<std::size_t>(i) * nn;
            double* to = cmat + static_cast<std::size_t>(i) * n;
            for (int j = 0; j < n; ++j)
                to[j] = from[idx[j]];
        }
        act = cact;
        mat = cmat;
    }

    double F = 0, sig = 0, tail = 1;
    const int fit =
        con1(mat, act, LEVEL, n, k,
             reg_results{s_w.YY.data(), s_w.B, s_w.B1, s_w.B2, s_w.H, s_w.P, &F, &sig, &tail});
    if (fit == 3) return -2; // the library's working block could not grow
    if (flag_calc == 1) {
        if (fit != 0) return 0;
        int fr1[MAXK], fr2[MAXK], numfr;
        if (ds.clc.flag_fragm == 0) {
            numfr = std::min(h.n_actfr, MAXK);
            for (int j = 0; j < numfr; ++j) {
                fr1[j] = h.markcl1[h.ind_fr[j]];
                fr2[j] = h.markcl2[h.ind_fr[j]];
            }
        } else {
            numfr = k;
            for (int i = 0; i < k; ++i) {
                int fr, fun, pr;
                calc_ffp(h.v_fact[i], &fr, &fun, &pr);
                if (fr < 0 || fr >= MAX_FRAGMENTS) fr = 0;
                fr1[i] = h.markcl1[fr];
                fr2[i] = h.markcl2[fr];
            }
        }
        put_res1(ds.res, ds.clc, res_entry{F, sig, fr1, fr2, numfr, h.v_fact, k, tail, n},
                 RES_ORDER_SIGN);
        return 0;
    }

    reg_view v{};
    v.mat_val1 = h.mat_val;
    v.action = action;
    v.nstr = nstr;
    v.ncolf = ds.v1.colf;
    v.nam_fun = ds.nam_fun.data();
    v.markcl1 = h.markcl1;
    v.markcl2 = h.markcl2;
    v.v_fact = h.v_fact;
    v.k = k;
    v.ind_fr = h.ind_fr;
    v.n_actfr = std::clamp(h.n_actfr, 0, MAX_FRAGMENTS);
    v.text_ali = ds.text_ali.data();
    v.text_nams = ds.text_nams.data();
    v.text_3str = ds.text_3str.data();
    v.code = h.flg_gap;
    v.ppt = &ds.ppt;
    v.clc = &ds.clc;
    v.m = &ds.m;
    v.sd = &ds.sd;
    v.n = n;
    v.act = act;
    v.mat = mat;
    v.YY = s_w.YY.data();
    v.B = s_w.B;
    v.B1 = s_w.B1;
    v.B2 = s_w.B2;
    v.H = s_w.H;
    v.P = s_w.P;
    v.F = F;
    v.sig = sig;
    v.failed = fit != 0;
    if (!v.failed && reg_p_values(n, k, F, s_w.H, &v.lnpF, v.lnpH) != 0) v.failed = true;
    draw_report(v);
    return report_keys(v, ds.path_res, path_prog, ds.color_sn);
}
