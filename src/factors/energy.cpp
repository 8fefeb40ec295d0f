// Empirical potential energy of a spatial site: the three distance potentials, their parameter
// tables, the per-protein energy `energ_e`, and functions 18-22 over all proteins.
//
// The i,i+3 table: the fitted constants of 11 rows are known and are given here exactly. For
// the other 199 rows no fitted values are available; they are filled with the medians of the
// table (p1 5.5, p2 6, p3 10.3, p4 -0.48, p5 0.63), so those pairs all share one typical double
// well. This is a stand-in, not the fitted potential. A user who holds the fitted constants can
// replace the whole table with a parameter file named by TESSARIN_I3_TABLE (format in
// docs/energy-parameters.md).
//
// Speed: functions 18-22 evaluate every protein on the same Calpha trace, so the distances (and
// the inverse powers of the long-range term) are worked out once per factor and pass; the
// per-protein loops then only look up residue types. They run the same operations in the same
// order as `energ_e`, so both give identical values.
#include "factors/energy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "data/structure.h"
#include "factors/fragment_functions.h"

namespace {

constexpr int N_PAIRS = 210;

// Pair index of two residue types, either order.
inline int pair_index(int i, int j)
{
    int m = i > j ? i : j, n = i > j ? j : i;
    return m * (m + 1) / 2 + n;
}

// i,i+2 table, row = type of the middle residue.
struct i2_row {
    float p1, p2, p3, p4, p5;
};
constexpr i2_row I2_TABLE[20] = {
    {5.46f, 6.77f, 0.01f, 1.03f, 1600}, // A
    {5.44f, 6.48f, 0, 0.05f, 700},      // C
    {5.5f, 6.63f, 0.27f, 1.17f, 1700},  // D
    {5.47f, 6.7f, 0.17f, 1.24f, 1900},  // E
    {5.52f, 6.67f, 0, 1.14f, 1700},     // F
    {5.53f, 6.75f, 0, 0.86f, 1300},     // G
    {5.54f, 6.76f, 0.51f, 0.43f, 700},  // H
    {5.49f, 6.49f, 0, 0.9f, 1200},      // I
    {5.44f, 6.6f, 0, 1.2f, 1700},       // K
    {5.46f, 6.62f, 0.14f, 0.93f, 1300}, // L
    {5.41f, 6.7f, 0, 0.77f, 1100},      // M
    {5.38f, 6.5f, 0.11f, 1.06f, 1400},  // N
    {5.38f, 6.11f, 0, 0.63f, 800},      // P
    {5.49f, 6.46f, 0.2f, 0.78f, 1100},  // Q
    {5.38f, 6.5f, 0.09f, 0.95f, 1300},  // R
    {5.45f, 6.56f, 0.01f, 0.78f, 1100}, // S
    {5.42f, 6.47f, 0.01f, 0.66f, 900},  // T
    {5.6f, 6.42f, 0, 0.56f, 800},       // V
    {5.54f, 6.64f, 0, 1.09f, 1600},     // W
    {5.56f, 6.43f, 0, 0.64f, 900},      // Y
};

// i,i+3 table, row = pair index of the two middle residues.
struct i3_table {
    float p1[N_PAIRS];
    std::int16_t p2[N_PAIRS];
    float p3[N_PAIRS], p4[N_PAIRS], p5[N_PAIRS];
};

struct i3_known {
    const char* pair;
    float p1;
    std::int16_t p2;
    float p3, p4, p5;
};
// The rows whose fitted constants are known.
constexpr i3_known I3_KNOWN[11] = {
    {"AA", 4.329f, 8, 8.197f, -0.373f, 0.632f},  {"AC", 5.326f, 6, 10.431f, -0.689f, 0.956f},
    {"AE", 4.342f, 7, 9.603f, -0.14f, 2.184f},   {"II", 5.346f, 6, 41.9f, -22.826f, 0.644f},
    {"DL", -1.0f, 6, 22.05f, -7.45f, 5.25f},     {"LL", 5.575f, 6, 10.804f, -0.084f, 1.46f},
    {"PP", 3.666f, 6, 8.857f, -0.742f, -0.075f}, {"ER", 5.444f, 6, 38.115f, -41.63f, 1.194f},
    {"VV", 6.519f, 8, 10.515f, -1.575f, 0.0f},   {"RY", 6.808f, 8, 10.625f, -0.478f, 0.21f},
    {"YY", 5.662f, 7, 9.506f, -0.423f, 0.0f},
};
// Medians of the fitted table: the stand-in for the 199 rows without known constants.
constexpr float I3_MEDIAN_P1 = 5.5f, I3_MEDIAN_P3 = 10.3f, I3_MEDIAN_P4 = -0.48f,
                I3_MEDIAN_P5 = 0.63f;
constexpr std::int16_t I3_MEDIAN_P2 = 6;

int letter_type(char c) { return amino_index(static_cast<unsigned char>(c)); }

i3_table builtin_i3()
{
    i3_table t{};
    for (int k = 0; k < N_PAIRS; ++k) {
        t.p1[k] = I3_MEDIAN_P1;
        t.p2[k] = I3_MEDIAN_P2;
        t.p3[k] = I3_MEDIAN_P3;
        t.p4[k] = I3_MEDIAN_P4;
        t.p5[k] = I3_MEDIAN_P5;
    }
    for (const i3_known& r : I3_KNOWN) {
        int k = pair_index(letter_type(r.pair[0]), letter_type(r.pair[1]));
        t.p1[k] = r.p1;
        t.p2[k] = r.p2;
        t.p3[k] = r.p3;
        t.p4[k] = r.p4;
        t.p5[k] = r.p5;
    }
    return t;
}

i3_table i3_in_use = builtin_i3();
bool i3_initialised = false;
int i3_init_status = 0;
std::string i3_init_message;
std::string i3_init_path; // the setting the table in use was read for

void ensure_i3()
{
    if (!i3_initialised) {
        std::string msg;
        init_i3_table(msg);
    }
}

// Long-range table: b per pair index, and the repulsion a per pair of types.
struct long_tables {
    float b[N_PAIRS];
    double a[20][20];
    double bb[20][20];
};
long_tables make_long_tables()
{
    long_tables t{};
    for (float& v : t.b) v = 637.0f;
    static const char zero[] = "AE DE CF FF DG EG GG FI CK GK IK AL GL FM LM AN CN EN GN MN AP "
                               "CP FP GP KP LP NP AR CR ER FR GR KR LR CS FS IS MS RS DT ET FT "
                               "IV KV TV AY DY EY KY MY PY SY";
    for (const char* p = zero; p[0] && p[1]; p += 3) {
        t.b[pair_index(letter_type(p[0]), letter_type(p[1]))] = 0.0f;
        if (!p[2]) break;
    }
    static const struct {
        const char* pair;
        float b;
    } other[9] = {{"CC", 630}, {"AG", 636}, {"CG", 465}, {"NR", 380}, {"GT", 638},
                  {"KT", 563}, {"CY", 370}, {"FY", 629}, {"TY", 638}};
    for (const auto& o : other) t.b[pair_index(letter_type(o.pair[0]), letter_type(o.pair[1]))] = o.b;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            double a = 10000.0;
            if ((i == 1 && j == 19) || (i == 19 && j == 1)) a = 5750.0; // C, Y
            if (i == 4 && j == 4) a = 4470.0;                           // F, F
            t.a[i][j] = a;
            t.bb[i][j] = t.b[pair_index(i, j)];
        }
    return t;
}
const long_tables LONG = make_long_tables();

// The long-range term from the inverse powers of d; energy_l and the factor loops share it.
inline double long_term(double a, double b, double inv4, double inv6) { return a * inv6 - b * inv4; }
inline void inverse_powers(double d, double* inv4, double* inv6)
{
    double d2 = d * d;
    double d4 = d2 * d2;
    double d6 = d4 * d2;
    *inv4 = 1.0 / d4;
    *inv6 = 1.0 / d6;
}

inline double trace_dist(const float* XF, const float* YF, const float* ZF, int c, int j)
{
    double dx = static_cast<double>(XF[c]) - static_cast<double>(XF[j]);
    double dy = static_cast<double>(YF[c]) - static_cast<double>(YF[j]);
    double dz = static_cast<double>(ZF[c]) - static_cast<double>(ZF[j]);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ---- the i,i+3 parameter file -------------------------------------------------------------

bool parse_real(const char* s, double* v)
{
    char* end = nullptr;
    errno = 0;
    *v = std::strtod(s, &end);
    return end != s && *end == 0 && errno == 0 && std::isfinite(*v);
}

// Splits a line into blank-separated words (at most max of them); returns their number.
int split_words(char* line, char** words, int max)
{
    int n = 0;
    char* p = line;
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\r') *p++ = 0;
        if (!*p) break;
        if (n == max) return max + 1;
        words[n++] = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    }
    return n;
}

// ---- work buffers of functions 18-22, kept between factors so a search allocates them once ----

struct energy_work {
    std::vector<float> XF, YF, ZF;
    std::vector<uchar> flag_num;
    std::vector<double> SS;
    std::vector<double> d3, d2; // i,i+3 and i,i+2 distances per site member (< 0: no term)
    std::vector<int> lr_start;  // per member: first entry of its long-range partners
    std::vector<int> lr_col;    // partner column
    std::vector<double> lr_inv4, lr_inv6;
};
energy_work W;

constexpr long LR_ENTRIES_MAX = 4000000; // above this the partners are not cached

// Prepares the distances of the site on the current trace. Returns false when the partner list
// would be too large to cache (the caller then uses energ_e directly).
bool prepare_site(const int* amino, int na, int ncol)
{
    const uchar* fn = W.flag_num.data();
    const float *XF = W.XF.data(), *YF = W.YF.data(), *ZF = W.ZF.data();
    for (int m = 0; m < na; ++m) {
        int c = amino[m];
        W.d3[m] = W.d2[m] = -1.0;
        if (c < 0 || c >= ncol) continue;
        if (c + 3 < ncol && fn[c] == 1 && fn[c + 3] == 1) W.d3[m] = trace_dist(XF, YF, ZF, c, c + 3);
        if (c + 2 < ncol && fn[c] == 1 && fn[c + 2] == 1) W.d2[m] = trace_dist(XF, YF, ZF, c, c + 2);
    }
    long total = 0;
    for (int m = 0; m < na; ++m) {
        int c = amino[m];
        if (c >= 0 && c < ncol && fn[c] == 1) total += ncol;
    }
    if (total > LR_ENTRIES_MAX) return false;
    W.lr_col.resize(total + 1);
    W.lr_inv4.resize(total + 1);
    W.lr_inv6.resize(total + 1);
    int e = 0;
    for (int m = 0; m < na; ++m) {
        W.lr_start[m] = e;
        int c = amino[m];
        if (c < 0 || c >= ncol || fn[c] != 1) continue;
        for (int j = 0; j < ncol; ++j) {
            if (j - c < 4 && c - j < 4) continue;
            if (fn[j] != 1) continue;
            W.lr_col[e] = j;
            inverse_powers(trace_dist(XF, YF, ZF, c, j), &W.lr_inv4[e], &W.lr_inv6[e]);
            ++e;
        }
    }
    W.lr_start[na] = e;
    return true;
}

// energ_e on the prepared site: the same terms in the same order.
double site_energy(const int* amino, int na, const uchar* row, int ncol, int flag)
{
    double energy = 0.0, e;
    if (flag == 1 || flag == 2) {
        for (int m = 0; m < na; ++m) {
            if (W.d3[m] < 0) continue;
            int c = amino[m];
            int t0 = letter_type(row[c]), t1 = letter_type(row[c + 1]), t2 = letter_type(row[c + 2]),
                t3 = letter_type(row[c + 3]);
            if (t0 < 0 || t3 < 0 || t1 < 0 || t2 < 0) continue;
            energy_i3(W.d3[m], t1, t2, &e);
            energy += e;
        }
        for (int m = 0; m < na; ++m) {
            if (W.d2[m] < 0) continue;
            int c = amino[m];
            int t0 = letter_type(row[c]), t1 = letter_type(row[c + 1]), t2 = letter_type(row[c + 2]);
            if (t0 < 0 || t2 < 0 || t1 < 0) continue;
            energy_i2(W.d2[m], t1, &e);
            energy += e;
        }
    }
    if (flag == 1 || flag == 3) {
        for (int m = 0; m < na; ++m) {
            int c = amino[m];
            if (c < 0 || c >= ncol) continue;
            int tc = letter_type(row[c]);
            if (tc < 0) continue;
            const double* arow = LONG.a[tc];
            const double* brow = LONG.bb[tc];
            for (int k = W.lr_start[m]; k < W.lr_start[m + 1]; ++k) {
                int tj = letter_type(row[W.lr_col[k]]);
                if (tj < 0) continue;
                energy += long_term(arow[tj], brow[tj], W.lr_inv4[k], W.lr_inv6[k]);
            }
        }
    }
    return energy;
}

} // namespace

int par_i2(int i, double* p1, double* p2, double* p3, double* p4, double* p5)
{
    const i2_row& r = I2_TABLE[i];
    *p1 = r.p1;
    *p2 = r.p2;
    *p3 = r.p3;
    *p4 = r.p4;
    *p5 = r.p5;
    return 0;
}

int par_i3(int i, int j, double* p1, double* p2, double* p3, double* p4, double* p5)
{
    ensure_i3();
    int k = pair_index(i, j);
    *p1 = i3_in_use.p1[k];
    *p2 = i3_in_use.p2[k];
    *p3 = i3_in_use.p3[k];
    *p4 = i3_in_use.p4[k];
    *p5 = i3_in_use.p5[k];
    return 0;
}

int par_a_b(int i, int j, double* pa, double* pb)
{
    *pa = LONG.a[i][j];
    *pb = LONG.b[pair_index(i, j)];
    return 0;
}

int energy_i2(double d, int i1, double* ener)
{
    double p1, p2, p3, p4, p5;
    par_i2(i1, &p1, &p2, &p3, &p4, &p5);
    double q = p2 * p2 + p3 * p3;
    double d2 = d * d;
    *ener = p5 + p4 * (d2 * d2 - (4.0 / 3.0) * (p1 + 2.0 * p2) * d2 * d +
                       2.0 * (q + 2.0 * p1 * p2) * d2 - 4.0 * p1 * q * d);
    return 0;
}

int energy_i3(double d, int i1, int i2, double* ener)
{
    double p1, p2, p3, p4, p5;
    par_i3(i1, i2, &p1, &p2, &p3, &p4, &p5);
    double w = p1 - p2;
    if (d < p1) {
        *ener = p5 * (d - p1) * (d - p1) / (w * w);
        return 0;
    }
    if (p1 < d && d < p2) {
        *ener = p5 * (2.0 * d * d * d - 3.0 * (p1 + p2) * d * d + 6.0 * p1 * p2 * d + p1 * p1 * p1 -
                      3.0 * p1 * p1 * p2) /
                (w * w * w);
        return 0;
    }
    if (p2 < d && d < p3) {
        // a1 x (cubic + a2) with a2 = p4 / a1 + p3^3/6 - p2 p3^2/2, multiplied out so that a
        // row with p4 = p5 (a1 = 0) gives p4 rather than 0 x infinity.
        double h = p3 - p2;
        double a1 = 6.0 * (p5 - p4) / (h * h * h);
        *ener = a1 * (d * d * d / 3.0 - (p2 + p3) * d * d / 2.0 + p2 * p3 * d + p3 * p3 * p3 / 6.0 -
                      p2 * p3 * p3 / 2.0) +
                p4;
        return 0;
    }
    if (d > p3) {
        *ener = p4 + (p5 - p4) * (d - p3) * (d - p3) / (w * w);
        return 0;
    }
    // d is a knot that no strict test takes: the value the neighbouring pieces meet at.
    if (d == p1) *ener = 0.0;
    else if (d == p2) *ener = p5;
    else if (d == p3) *ener = p4;
    else {
        *ener = 0.0; // d is not a number
        return 1;
    }
    return 0;
}

int energy_l(double d, int i1, int i2, double* ener)
{
    double inv4, inv6;
    inverse_powers(d, &inv4, &inv6);
    *ener = long_term(LONG.a[i1][i2], LONG.bb[i1][i2], inv4, inv6);
    return 0;
}

int energ_e(const int* amino, int na, const uchar* protein, int ncol, const calpha_trace& tr,
            double* energy, int flag)
{
    const uchar* flag_num = tr.flag_num;
    const float *XF = tr.XF, *YF = tr.YF, *ZF = tr.ZF;
    double en = 0.0, e;
    auto type = [&](int c) { return letter_type(protein[c]); };
    if (flag == 1 || flag == 2) {
        for (int m = 0; m < na; ++m) {
            int c = amino[m];
            if (c < 0 || c + 3 >= ncol) continue;
            if (type(c) < 0 || type(c + 3) < 0 || flag_num[c] != 1 || flag_num[c + 3] != 1) continue;
            if (type(c + 1) < 0 || type(c + 2) < 0) continue;
            energy_i3(trace_dist(XF, YF, ZF, c, c + 3), type(c + 1), type(c + 2), &e);
            en += e;
        }
        for (int m = 0; m < na; ++m) {
            int c = amino[m];
            if (c < 0 || c + 2 >= ncol) continue;
            if (type(c) < 0 || type(c + 2) < 0 || flag_num[c] != 1 || flag_num[c + 2] != 1) continue;
            if (type(c + 1) < 0) continue;
            energy_i2(trace_dist(XF, YF, ZF, c, c + 2), type(c + 1), &e);
            en += e;
        }
    }
    if (flag == 1 || flag == 3) {
        for (int m = 0; m < na; ++m) {
            int c = amino[m];
            if (c < 0 || c >= ncol || type(c) < 0 || flag_num[c] != 1) continue;
            for (int j = 0; j < ncol; ++j) {
                if (j - c < 4 && c - j < 4) continue;
                if (type(j) < 0 || flag_num[j] != 1) continue;
                energy_l(trace_dist(XF, YF, ZF, c, j), type(j), type(c), &e);
                en += e;
            }
        }
    }
    *energy = en;
    return 0;
}

int calc_fact_energ(int fun, const int* amino, int na, const factor_inputs& in, double* out_value,
                    uchar* flg_gap)
{
    const uchar* text_ali = in.text_ali;
    const void* text_3str = in.text_3str;
    const int nstr = in.nstr;
    int ncol = in.ncol;
    if (fun < 18 || fun > 22) return 0;
    if (ncol < 0) ncol = 0;
    ensure_i3();
    try {
        W.XF.assign(ncol + 10, 0.0f);
        W.YF.assign(ncol + 10, 0.0f);
        W.ZF.assign(ncol + 10, 0.0f);
        W.flag_num.assign(ncol + 10, 0);
        if (fun == 21 || fun == 22) W.SS.assign(nstr + 10, 0.0);
        W.d3.resize(na + 1);
        W.d2.resize(na + 1);
        W.lr_start.resize(na + 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    // The Calpha trace, read once for all proteins.
    for (int c = 0; c < ncol; ++c) {
        double x, y, z;
        if (read_coord(text_3str, 1, &x, &y, &z, c + 1) == 0) {
            W.XF[c] = static_cast<float>(x);
            W.YF[c] = static_cast<float>(y);
            W.ZF[c] = static_cast<float>(z);
            W.flag_num[c] = 1;
        }
    }
    bool cached;
    try {
        cached = prepare_site(amino, na, ncol);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    const calpha_trace trace{W.flag_num.data(), W.XF.data(), W.YF.data(), W.ZF.data()};
    auto energy_of = [&](int p, int flag) {
        const uchar* row = text_ali + static_cast<size_t>(p) * ncol;
        double e;
        if (cached) e = site_energy(amino, na, row, ncol, flag);
        else energ_e(amino, na, row, ncol, trace, &e, flag);
        return e;
    };
    // No protein is ever dropped by the energies: a gap only loses the terms that need it.
    for (int p = 0; p < nstr; ++p) flg_gap[p] = 0;
    if (fun <= 20) {
        int flag = fun == 18 ? 1 : fun == 19 ? 2 : 3;
        for (int p = 0; p < nstr; ++p) out_value[p] = energy_of(p, flag);
        return 0;
    }
    for (int p = 0; p < nstr; ++p) out_value[p] = 0.0;
    // Seven positions of the site: unshifted, x + 1, x - 1, y + 1, y - 1, z + 1, z - 1.
    static const float shift[7][3] = {{0, 0, 0},     {1.0f, 0, 0}, {-2.0f, 0, 0}, {1.0f, 1.0f, 0},
                                      {0, -2.0f, 0}, {0, 1.0f, 1.0f}, {0, 0, -2.0f}};
    for (int v = 0; v < 7; ++v) {
        if (v > 0) {
            for (int m = 0; m < na; ++m) {
                int c = amino[m];
                if (c < 0 || c >= ncol) continue;
                W.XF[c] += shift[v][0];
                W.YF[c] += shift[v][1];
                W.ZF[c] += shift[v][2];
            }
            try {
                cached = prepare_site(amino, na, ncol);
            } catch (const std::bad_alloc&) {
                return -2;
            }
        }
        for (int p = 0; p < nstr; ++p) {
            double e = energy_of(p, 3);
            out_value[p] += e;
            W.SS[p] += e * e;
        }
    }
    for (int p = 0; p < nstr; ++p)
        out_value[p] = fun == 21 ? W.SS[p] / 6.0 - out_value[p] * out_value[p] / 42.0 : out_value[p] / 7.0;
    return 0;
}

int load_i3_table(const std::string& path, std::string& message)
{
    // The setting is read first, so that a lazy first read of it cannot later replace a table
    // loaded here.
    if (!i3_initialised) {
        std::string ignored;
        init_i3_table(ignored);
    }
    // Only a regular file: a named pipe would hold the program for ever.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        message = path + ": not a regular file";
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0) ::close(fd);
        message = path + ": cannot be opened";
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        message = path + ": not a regular file";
        return -1;
    }
    i3_table t{};
    bool seen[N_PAIRS] = {};
    char line[512];
    int lineno = 0;
    std::string err;
    while (err.empty() && std::fgets(line, sizeof line, f)) {
        ++lineno;
        size_t len = std::strlen(line);
        if (len == sizeof line - 1 && line[len - 1] != '\n' && !std::feof(f)) {
            err = "line " + std::to_string(lineno) + ": too long";
            break;
        }
        if (len && line[len - 1] == '\n') line[--len] = 0;
        if (char* hash = std::strchr(line, '#')) *hash = 0;
        char* w[7];
        int nw = split_words(line, w, 6);
        if (nw == 0) continue;
        std::string where = "line " + std::to_string(lineno) + ": ";
        if (nw != 6) {
            err = where + "expected a residue pair and five numbers";
            break;
        }
        int ti = std::strlen(w[0]) == 2 ? letter_type(w[0][0]) : -1;
        int tj = std::strlen(w[0]) == 2 ? letter_type(w[0][1]) : -1;
        if (ti < 0 || tj < 0) {
            err = where + "\"" + w[0] + "\" is not a pair of residue letters";
            break;
        }
        int k = pair_index(ti, tj);
        if (seen[k]) {
            err = where + "pair " + w[0] + " given twice";
            break;
        }
        double v[5];
        for (int q = 0; q < 5 && err.empty(); ++q)
            if (!parse_real(w[q + 1], &v[q]) || std::fabs(v[q]) > 1e6)
                err = where + "\"" + w[q + 1] + "\" is not a number";
        if (!err.empty()) break;
        if (v[1] != std::floor(v[1]) || std::fabs(v[1]) > 32767) {
            err = where + "p2 must be a whole number (-32767 to 32767)";
            break;
        }
        if (v[0] == v[1]) {
            err = where + "p1 equals p2";
            break;
        }
        seen[k] = true;
        t.p1[k] = static_cast<float>(v[0]);
        t.p2[k] = static_cast<std::int16_t>(v[1]);
        t.p3[k] = static_cast<float>(v[2]);
        t.p4[k] = static_cast<float>(v[3]);
        t.p5[k] = static_cast<float>(v[4]);
    }
    std::fclose(f);
    if (err.empty()) {
        int missing = 0;
        std::string first;
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j <= i; ++j)
                if (!seen[pair_index(i, j)]) {
                    if (!missing) first = std::string{AMINO_ALPHABET[j], AMINO_ALPHABET[i]};
                    ++missing;
                }
        if (missing)
            err = std::to_string(missing) + " of the 210 residue pairs missing (first: " + first + ")";
    }
    if (!err.empty()) {
        message = path + ": " + err;
        return -1;
    }
    i3_in_use = t;
    message.clear();
    return 0;
}

void reset_i3_table() { i3_in_use = builtin_i3(); }

int init_i3_table(std::string& message)
{
    const char* env = std::getenv("TESSARIN_I3_TABLE");
    std::string path = env ? env : "";
    if (!i3_initialised || path != i3_init_path) {
        i3_initialised = true;
        i3_init_path = path;
        i3_init_status = 0;
        i3_init_message.clear();
        reset_i3_table();
        if (!path.empty()) {
            std::string msg;
            i3_init_status = load_i3_table(path, msg);
            if (i3_init_status != 0)
                i3_init_message = "TESSARIN_I3_TABLE " + msg + "; the built-in i,i+3 table is used.";
        }
    }
    message = i3_init_message;
    return i3_init_status;
}
