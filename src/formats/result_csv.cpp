// CSV writers of the result store and of profiles. Factor names are decoded from the stored
// codes with the factor-code unpacking of the catalogue, as the text report does.
#include "formats/result_csv.h"

#include <algorithm>
#include <cstdio>

#include "factors/factor_codes.h"
#include "formats/import_text.h"

// Builds CSV text in memory from the stored result list or from per-column profiles.
// result_list_csv chooses header and columns by n_stat and measures in a first pass how many
// window and factor columns the widest row needs, so that each row has as many cells as the
// header. Its cells come from factor_text, which unpacks a stored factor code, and r_squared_cell,
// which recovers R squared from F. The finished string goes to write_csv_file as a separate step.
std::string csv_cell(const std::string &text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string s = "\"";
    for (char c : text) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

namespace {

// Stride of the per-row arrays r_fact, r_fr1 and r_fr2: entry j of row i sits at i * 8 + j, so row
// 2, entry 3 is element 19. Counts are clamped to this value so that a row never reads into the
// next one.
constexpr int SLOTS = 8;

// A name record up to its first 0 or line end, without trailing blanks.
std::string record_text(const char *rec, int max) {
    std::string s;
    // The bound max matters because a record that fills its whole width has no terminating 0.
    for (int i = 0; i < max && rec[i] != 0 && rec[i] != '\n' && rec[i] != '\r'; ++i) s += rec[i];
    return std::string(trim_blanks(s));
}

// Stored indices count from 0 and are shown from 1. A property without a name in the table is
// shown by number: fr 1 with pr 4 outside the table gives "2) property 5,". The text can hold a
// comma, so the caller passes it through csv_cell.
std::string factor_text(const res_1 &res, int i, int j, const proper &ppt, const uchar *nam_fun) {
    int fr, fun, pr;
    calc_ffp(res.r_fact[std::size_t(i) * SLOTS + std::size_t(j)], &fr, &fun, &pr);
    std::string s = std::to_string(fr + 1) + ")";
    if (pr != PR_NONE) {
        const std::size_t at = std::size_t(pr) * SCALE_NAME_SIZE;
        // Both the property count and the buffer size are checked, so the whole record must lie
        // inside nprt before it is read.
        if (pr >= 0 && pr < ppt.nsprt && at + SCALE_NAME_SIZE <= ppt.nprt.size())
            s += " " + record_text(ppt.nprt.data() + at, SCALE_NAME_SIZE) + ",";
        else
            s += " property " + std::to_string(pr + 1) + ",";
    }
    if (fun >= 0 && fun < N_FUNCTIONS)
        s += " " + record_text(reinterpret_cast<const char *>(nam_fun) + fun * NAM_FUN_RECORD,
                               NAM_FUN_RECORD);
    return s;
}

// The R squared of stored regression fit k from its F, factor count p and protein count n:
// F = (R2 / p) / ((1 - R2) / (n - p - 1)) solved for R2. Empty when n is not known.
std::string r_squared_cell(const res_1 &res, std::size_t k, int p) {
    const int n = k < res.r_nfit.size() ? res.r_nfit[k] : 0;
    const double F = res.st[k];
    // An unknown n is 0 here and fails the degrees of freedom test; the negated comparison also
    // turns away a NaN. With F = 4, p = 2 and n = 13, pF is 8 and the result 8 / (8 + 10) = 0.444.
    if (p < 1 || n - p - 1 < 1 || !(F >= 0.0)) return "";
    const double pF = p * F;
    return full_precision(pF / (pF + (n - p - 1)));
}

} // namespace

std::string result_list_csv(const res_1 &res, const proper &ppt, const uchar *nam_fun,
                            const std::vector<std::string> &motif_texts) {
    // The row count never exceeds the length of st; the other arrays indexed by row must be at
    // least as long.
    const int count = std::clamp(res.r_numst, 0, int(res.st.size()));
    const bool factors = res.n_stat == 1 || res.n_stat == 50;
    int max_fr = 0, max_fact = 0;
    for (int i = 0; i < count; ++i) {
        max_fr = std::max(max_fr, std::clamp(res.r_numfr[std::size_t(i)], 0, SLOTS));
        max_fact = std::max(max_fact, std::clamp(res.r_numfact[std::size_t(i)], 0, SLOTS));
    }
    std::string s;
    if (res.n_stat == 30) {
        s = "rank,length,frequency,motif\n";
        for (int i = 0; i < count; ++i) {
            const std::size_t k = std::size_t(i);
            // For motif results st holds the motif length and r_numfr its frequency, not a
            // statistic and a window count.
            s += std::to_string(i + 1) + "," + std::to_string(int(res.st[k])) + "," +
                 std::to_string(res.r_numfr[k]) + "," +
                 (k < motif_texts.size() ? csv_cell(motif_texts[k]) : std::string()) + "\n";
        }
        return s;
    }
    if (res.n_stat == 1) s = "rank,F,significance,p-value,R squared,factors,windows";
    else if (res.n_stat == 50) s = "rank,Wilks lambda,factors,windows";
    else s = "rank,resemble pairs,windows";
    for (int j = 0; j < max_fr; ++j) s += ",window " + std::to_string(j + 1);
    if (factors)
        for (int j = 0; j < max_fact; ++j) s += ",factor " + std::to_string(j + 1);
    s += "\n";
    for (int i = 0; i < count; ++i) {
        const std::size_t k = std::size_t(i);
        const int nfr = std::clamp(res.r_numfr[k], 0, SLOTS);
        const int nfact = std::clamp(res.r_numfact[k], 0, SLOTS);
        s += std::to_string(i + 1) + "," + full_precision(res.st[k]);
        if (res.n_stat == 1) {
            // The stored tail is preferred because 1 - sign loses small p-values: once sign has
            // rounded to 1 the difference is 0.
            const double tail = k < res.r_tail.size() ? res.r_tail[k] : 1.0 - res.sign[k];
            s += "," + full_precision(res.sign[k]) + "," + full_precision(tail) + "," +
                 r_squared_cell(res, k, nfact);
        }
        if (factors) s += "," + std::to_string(nfact);
        s += "," + std::to_string(nfr);
        // Runs to the widest row's count, so a row with 2 windows in a list with up to 4 gets two
        // empty cells and later columns stay aligned.
        for (int j = 0; j < max_fr; ++j) {
            s += ",";
            if (j < nfr)
                s += std::to_string(res.r_fr1[k * SLOTS + std::size_t(j)]) + "-" +
                     std::to_string(res.r_fr2[k * SLOTS + std::size_t(j)]);
        }
        if (factors)
            for (int j = 0; j < max_fact; ++j) {
                s += ",";
                if (j < nfact) s += csv_cell(factor_text(res, i, j, ppt, nam_fun));
            }
        s += "\n";
    }
    return s;
}

std::string profile_csv(const std::vector<double> &x, const std::vector<std::vector<double>> &curves,
                        const std::vector<std::string> &names) {
    std::string s = "column";
    for (std::size_t c = 0; c < curves.size(); ++c)
        s += "," + csv_cell(c < names.size() ? names[c] : "curve " + std::to_string(c + 1));
    s += "\n";
    for (std::size_t i = 0; i < x.size(); ++i) {
        s += full_precision(x[i]);
        // x decides the number of rows: values of a curve beyond the end of x are not written.
        for (const auto &curve : curves) s += "," + (i < curve.size() ? full_precision(curve[i]) : "");
        s += "\n";
    }
    return s;
}

// Any failure code becomes -1, and the reason held in f is dropped.
int write_csv_file(const std::string &path, const std::string &text) {
    import_fault f;
    return write_outputs({{path, text}}, true, f) == 0 ? 0 : -1;
}
