// The loaded 3D structure: PDB reading (kernel and range dialog), release, the one-protein
// alignment built from the Calpha atoms, and the representative-atom and neighbourhood queries.
//
// Reading keeps the rules of the system's own loader (ATOM records only, hydrogens dropped,
// the residue number field read as a decimal integer, at most MAX_3D_ATOMS atoms, centring on the
// kept atoms; a file with more keeps its first ones and says so, naming both figures) and makes
// real files safe: HETATM, ANISOU, TER and other records load nothing; the
// first model of a multi-model file is loaded and reading stops at its ENDMDL (or at END); of
// the alternate locations of an atom only the first one given for its residue is kept; an ATOM
// line too short to hold the coordinates, or with a coordinate that is not a number, is skipped.
// Hydrogens are recognised by an 'H' in column 14 and also by the four-character names that
// start in column 13 ("HG21") and by an element symbol H or D in columns 77-78.
//
// Queries are called once per fragment column of every factor in a search, so a per-residue
// index (first atom, first CA, first CB) is built at load time; they allocate nothing.
#include "data/structure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/text_files.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/field_editors.h"

int Len_3str = 0;
std::vector<float> X_3str, Y_3str, Z_3str;
std::vector<int> N_3str;
std::vector<char> A_3str;
std::vector<char> T_3str;

namespace {

constexpr int PDB_LINE_MAX = 190; // characters of a line that are looked at
int s_atom_limit = MAX_3D_ATOMS;  // atoms a load keeps at most
std::string s_size_notice;        // what the last load left out, empty when nothing
constexpr long INDEX_SPAN_MAX = 200000; // widest residue-number span given an index

// Per-residue index: entry r - idx_min, -1 where the residue has no such atom.
struct residue_index {
    bool valid = false;
    int min = 0;
    int span = 0;
    std::vector<int> first;    // first atom of the residue in file order
    std::vector<int> first_ca; // first CA
    std::vector<int> first_cb; // first CB
    std::vector<unsigned> seen; // stamp per residue, for the neighbour lists of filter 3
    unsigned stamp = 0;
};
residue_index idx;

// Atom lists for the neighbourhood rules: the CA and CB atoms in file order, and the runs of
// consecutive atoms of one residue with the radius of a sphere round the run's first atom that
// holds the whole run. A run whose sphere lies beyond the cutoff is passed over whole; the radii
// do not change when the viewer turns the molecule (a rigid motion), and a margin covers the
// rounding of turned coordinates.
struct atom_lists {
    bool valid = false;
    std::vector<int> ca, cb;
    std::vector<int> run_start; // runs + 1 entries
    std::vector<double> run_rad;
};
atom_lists lists;
constexpr double RUN_MARGIN = 0.01; // A

struct atom_rec {
    float x, y, z;
    int num;
    char aa, kind;
};

void release_arrays()
{
    Len_3str = 0;
    std::vector<float>().swap(X_3str);
    std::vector<float>().swap(Y_3str);
    std::vector<float>().swap(Z_3str);
    std::vector<int>().swap(N_3str);
    std::vector<char>().swap(A_3str);
    std::vector<char>().swap(T_3str);
    idx = residue_index{};
    lists = atom_lists{};
}

// Squared distance of atoms a and b.
double dist2(int a, int b)
{
    double dx = static_cast<double>(X_3str[a]) - static_cast<double>(X_3str[b]);
    double dy = static_cast<double>(Y_3str[a]) - static_cast<double>(Y_3str[b]);
    double dz = static_cast<double>(Z_3str[a]) - static_cast<double>(Z_3str[b]);
    return dx * dx + dy * dy + dz * dz;
}

void build_lists()
{
    lists = atom_lists{};
    try {
        for (int i = 0; i < Len_3str; ++i) {
            if (T_3str[i] == ATOM_CA) lists.ca.push_back(i);
            if (T_3str[i] == ATOM_CB) lists.cb.push_back(i);
            if (i == 0 || N_3str[i] != N_3str[i - 1]) {
                lists.run_start.push_back(i);
                lists.run_rad.push_back(0.0);
            } else {
                double r = std::sqrt(dist2(lists.run_start.back(), i));
                if (r > lists.run_rad.back()) lists.run_rad.back() = r;
            }
        }
        lists.run_start.push_back(Len_3str);
    } catch (const std::bad_alloc&) {
        lists = atom_lists{};
        return;
    }
    lists.valid = true;
}

// Builds the residue index of the loaded atoms; without memory (or for a very wide span of
// residue numbers) the queries fall back to scanning the atoms.
void build_index()
{
    idx = residue_index{};
    if (Len_3str == 0) return;
    int lo = N_3str[0], hi = N_3str[0];
    for (int i = 1; i < Len_3str; ++i) {
        if (N_3str[i] < lo) lo = N_3str[i];
        if (N_3str[i] > hi) hi = N_3str[i];
    }
    long span = static_cast<long>(hi) - lo + 1;
    if (span > INDEX_SPAN_MAX) return;
    try {
        idx.first.assign(span, -1);
        idx.first_ca.assign(span, -1);
        idx.first_cb.assign(span, -1);
        idx.seen.assign(span, 0);
    } catch (const std::bad_alloc&) {
        idx = residue_index{};
        return;
    }
    idx.min = lo;
    idx.span = static_cast<int>(span);
    for (int i = 0; i < Len_3str; ++i) {
        int r = N_3str[i] - lo;
        if (idx.first[r] < 0) idx.first[r] = i;
        if (T_3str[i] == ATOM_CA && idx.first_ca[r] < 0) idx.first_ca[r] = i;
        if (T_3str[i] == ATOM_CB && idx.first_cb[r] < 0) idx.first_cb[r] = i;
    }
    idx.valid = true;
}

// First atom of residue num with kind (0: any kind), or -1.
int find_atom(int num, char kind)
{
    if (idx.valid) {
        long r = static_cast<long>(num) - idx.min;
        if (r < 0 || r >= idx.span) return -1;
        if (kind == ATOM_CA) return idx.first_ca[r];
        if (kind == ATOM_CB) return idx.first_cb[r];
        return idx.first[r];
    }
    for (int i = 0; i < Len_3str; ++i)
        if (N_3str[i] == num && (kind == 0 || T_3str[i] == kind)) return i;
    return -1;
}

// sqrt(d2) <= radius, decided without the root where the margin makes that certain.
struct radius_test {
    double r, lo, hi;
    explicit radius_test(double radius) : r(radius)
    {
        double r2 = radius * radius;
        lo = r2 * (1.0 - 1e-9);
        hi = r2 * (1.0 + 1e-9);
    }
    bool in(double d2) const
    {
        if (!(r >= 0.0)) return false; // negative or NaN radius: nothing is within
        if (d2 < lo) return true;
        if (d2 > hi) return false;
        return std::sqrt(d2) <= r;
    }
};

// ---- PDB line parsing -------------------------------------------------------------------

// Column c (1-based) of a line of length len, blank beyond its end.
char col(const char* s, int len, int c) { return c <= len ? s[c - 1] : ' '; }

bool is_hydrogen(const char* s, int len)
{
    if (col(s, len, 14) == 'H') return true;
    char c13 = col(s, len, 13);
    if (c13 == 'H' && col(s, len, 14) != ' ') return true; // four-character name "HG21"
    // Element symbol, right-justified in columns 77-78 (old files hold a sequence number there,
    // which never reads as H or D).
    char e1 = col(s, len, 77), e2 = col(s, len, 78);
    if (len >= 78 && e1 == ' ' && (e2 == 'H' || e2 == 'D')) return true;
    return false;
}

char atom_kind(const char* s, int len)
{
    char a = col(s, len, 14), b = col(s, len, 15), c = col(s, len, 16);
    if (a == 'C' && b == 'A' && c == ' ') return ATOM_CA;
    if (a == 'C' && b == 'B') return ATOM_CB;
    if (a == 'N' && b == ' ') return ATOM_N;
    if (a == 'C' && b == ' ') return ATOM_C;
    if (a == 'O' && b == ' ') return ATOM_O;
    return ATOM_OTHER;
}

// Six characters from column 23: leading blanks skipped, an optional sign, then digits up to
// the first other character.
int residue_number(const char* s, int len)
{
    int c = 23, end = 28;
    while (c <= end && col(s, len, c) == ' ') ++c;
    bool neg = false;
    if (c <= end && (col(s, len, c) == '-' || col(s, len, c) == '+')) {
        neg = col(s, len, c) == '-';
        ++c;
    }
    int v = 0;
    while (c <= end && col(s, len, c) >= '0' && col(s, len, c) <= '9') {
        v = v * 10 + (col(s, len, c) - '0');
        ++c;
    }
    return neg ? -v : v;
}

// Eight characters from column c as a real: a number with blanks around it, nothing else.
bool coord_field(const char* s, int len, int c, float* out)
{
    if (c + 7 > len) return false;
    char buf[9];
    std::memcpy(buf, s + c - 1, 8);
    buf[8] = 0;
    char* end = nullptr;
    double v = std::strtod(buf, &end);
    if (end == buf) return false;
    for (const char* p = end; *p; ++p)
        if (*p != ' ') return false;
    if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
    *out = static_cast<float>(v);
    return true;
}

bool record_is(const char* s, int len, const char* name)
{
    int n = static_cast<int>(std::strlen(name));
    if (len < n) return false;
    return std::memcmp(s, name, n) == 0;
}

// END alone (columns 4-6 blank or absent) ends the entry.
bool is_end_record(const char* s, int len)
{
    if (!record_is(s, len, "END")) return false;
    for (int c = 4; c <= 6; ++c)
        if (col(s, len, c) != ' ' && col(s, len, c) != '\r') return false;
    return true;
}

// Reads one line into buf (at most PDB_LINE_MAX characters kept, the rest of the line
// dropped). Returns its kept length, or -1 at the end of the file.
int read_line(std::FILE* f, char* buf)
{
    int len = 0, ch;
    bool any = false;
    while ((ch = std::fgetc(f)) != EOF) {
        any = true;
        if (ch == '\n') break;
        if (len < PDB_LINE_MAX) buf[len++] = static_cast<char>(ch);
    }
    if (!any) return -1;
    while (len > 0 && buf[len - 1] == '\r') --len;
    buf[len] = 0;
    return len;
}

// Reads the kept atoms of the file (first model, residues first..last) into atoms, the first
// s_atom_limit of them; *held counts every atom that would be kept without the limit.
// Returns 0, -1 when the file cannot be opened, -2 when memory runs out.
int read_atoms(const std::string& path, int flag, int first, int last, std::vector<atom_rec>& atoms,
               long long* held)
{
    *held = 0;
    if (!is_regular_file(path)) return -1; // a directory holds no atoms; a pipe would never end
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    char line[PDB_LINE_MAX + 1];
    char res_key[6] = {0}; // chain, residue number and insertion code of the current residue
    char res_alt = ' ';    // alternate location chosen for the current residue
    int len;
    try {
        while ((len = read_line(f, line)) >= 0) {
            if (record_is(line, len, "ENDMDL") || is_end_record(line, len)) break;
            if (!record_is(line, len, "ATOM")) continue;
            if (is_hydrogen(line, len)) continue;
            int num = residue_number(line, len);
            if (num < first || num > last) continue;
            char kind = atom_kind(line, len);
            if (flag == 1 && kind != ATOM_CA) continue;
            atom_rec a;
            if (!coord_field(line, len, 31, &a.x) || !coord_field(line, len, 39, &a.y) ||
                !coord_field(line, len, 47, &a.z))
                continue;
            char key[6];
            for (int c = 22; c <= 27; ++c) key[c - 22] = col(line, len, c);
            if (std::memcmp(key, res_key, 6) != 0) {
                std::memcpy(res_key, key, 6);
                res_alt = ' ';
            }
            char alt = col(line, len, 17);
            if (alt != ' ') {
                if (res_alt == ' ') res_alt = alt;
                else if (alt != res_alt) continue;
            }
            a.num = num;
            a.kind = flag == 1 ? ATOM_CA : kind;
            SEQ001(line + 17, &a.aa); // columns 18-20; the line holds at least 54 characters
            // Past the limit the atoms are only counted, for the message that names the figure.
            if (++*held <= s_atom_limit) atoms.push_back(a);
        }
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        return -2;
    }
    std::fclose(f);
    return 0;
}

// Makes atoms the loaded structure; centres it when asked. Returns 0 or -2 (nothing loaded).
int install(const std::vector<atom_rec>& atoms, bool centre)
{
    release_arrays();
    int n = static_cast<int>(atoms.size());
    if (n == 0) return 0;
    try {
        X_3str.assign(n + 5, 0.0f);
        Y_3str.assign(n + 5, 0.0f);
        Z_3str.assign(n + 5, 0.0f);
        N_3str.assign(n + 5, 0);
        A_3str.assign(n + 5, 0);
        T_3str.assign(n + 5, 0);
    } catch (const std::bad_alloc&) {
        release_arrays();
        return -2;
    }
    for (int i = 0; i < n; ++i) {
        X_3str[i] = atoms[i].x;
        Y_3str[i] = atoms[i].y;
        Z_3str[i] = atoms[i].z;
        N_3str[i] = atoms[i].num;
        A_3str[i] = atoms[i].aa;
        T_3str[i] = atoms[i].kind;
    }
    Len_3str = n;
    if (centre) {
        float sx = 0, sy = 0, sz = 0; // single precision, as the centroid has always been taken
        for (int i = 0; i < n; ++i) {
            sx += X_3str[i];
            sy += Y_3str[i];
            sz += Z_3str[i];
        }
        float fn = static_cast<float>(n);
        sx /= fn;
        sy /= fn;
        sz /= fn;
        for (int i = 0; i < n; ++i) {
            X_3str[i] -= sx;
            Y_3str[i] -= sy;
            Z_3str[i] -= sz;
        }
    }
    build_index();
    build_lists();
    return 0;
}

// The range dialog: 0 with first/last set, 1 cancelled (Esc or an empty answer), -2 failure.
int ask_range(int* first, int* last)
{
    int r = prterr_1(" Choose !", "Complete str.", " Part   ");
    if (r < 0) return -2;
    if (r != 1 && r != 2) return 1;
    if (r == 1) {
        *first = 0;
        *last = 25000;
        return 0;
    }
    const char* prompts[2] = {"  Start amino acid number          :",
                              "  End   amino acid number          :"};
    int values[2] = {0, 0};
    std::vector<uchar> saved;
    try {
        saved.resize(80 * 25 * 2 + 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    scr_gettext(1, 1, 80, 25, saved.data());
    int status = 0;
    for (int q = 0; q < 2 && status == 0; ++q) {
        // A framed one-line box in the message-box columns: the prompt, then the field.
        fulwind(15, 11, 64, 11, ' ', 0, 15);
        ramputtext(14, 10, 65, 12, FRAME_DOUBLE, 143, 15);
        shadow(14, 10, 65, 12);
        puttextlin(15, 50, 11, 0, 15, prompts[q]);
        std::string answer;
        int got = inpts(51, 11, 63, 12, 0, 15, answer);
        if (got < 0) status = -2;
        else if (got == 0) status = 1;
        else values[q] = std::atoi(answer.c_str());
    }
    scr_puttext(1, 1, 80, 25, saved.data());
    if (status != 0) return status;
    *first = values[0];
    *last = values[1];
    return 0;
}

} // namespace

int read_coord_range(const std::string& path_3str, int flag, int first, int last)
{
    release_arrays();
    s_size_notice.clear();
    std::vector<atom_rec> atoms;
    long long held = 0;
    int st = read_atoms(path_3str, flag, first, last, atoms, &held);
    if (st != 0) return st;
    st = install(atoms, true);
    if (st == 0 && held > s_atom_limit)
        s_size_notice = "The structure holds " + std::to_string(held) + " atoms; at most " +
                        std::to_string(s_atom_limit) + " can be loaded: the first " +
                        std::to_string(s_atom_limit) + " are kept.";
    return st;
}

void structure_set_atom_limit(int atoms)
{
    s_atom_limit = atoms > 0 && atoms < MAX_3D_ATOMS ? atoms : MAX_3D_ATOMS;
}

const std::string& structure_size_notice()
{
    return s_size_notice;
}

int read_coord_f(const std::string& path_3str, int flag)
{
    int first = 0, last = 0;
    int r = ask_range(&first, &last);
    if (r == 1) return 0;
    if (r < 0) return -2;
    std::vector<uchar> saved;
    try {
        saved.resize(53 * 9 * 2 + 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    scr_gettext(14, 8, 66, 16, saved.data());
    pr_wait("      Please Wait !\n\r Loading 3D-structure.");
    int st = read_coord_range(path_3str, flag, first, last);
    scr_puttext(14, 8, 66, 16, saved.data());
    // The structure is loaded either way: a box that cannot be shown changes nothing of that.
    if (st == 0 && !s_size_notice.empty()) prterr(box_lines(s_size_notice));
    return st;
}

int set_3d_str(int n, const float* x, const float* y, const float* z, const int* num,
               const char* aa, const char* kind)
{
    if (n < 0) n = 0;
    if (n > MAX_3D_ATOMS) n = MAX_3D_ATOMS;
    std::vector<atom_rec> atoms;
    try {
        atoms.resize(n);
    } catch (const std::bad_alloc&) {
        release_arrays();
        return -2;
    }
    for (int i = 0; i < n; ++i) atoms[i] = {x[i], y[i], z[i], num[i], aa[i], kind[i]};
    return install(atoms, false);
}

int flag_3d_str()
{
    if (Len_3str <= 0) return 0;
    size_t n = static_cast<size_t>(Len_3str);
    if (X_3str.size() < n || Y_3str.size() < n || Z_3str.size() < n || N_3str.size() < n ||
        A_3str.size() < n || T_3str.size() < n)
        return 0;
    return 1;
}

int free_3d_str()
{
    release_arrays();
    return 0;
}

int SEQ001(const char* namin, char* namout)
{
    static const char* const names[21] = {"ARG", "ALA", "CYS", "ASP", "GLU", "PHE", "GLY",
                                          "HIS", "ILE", "LYS", "LEU", "MET", "ASN", "HYS",
                                          "PRO", "GLN", "SER", "THR", "TRP", "TYR", "VAL"};
    static const char codes[21] = {'R', 'A', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'K', 'L',
                                   'M', 'N', 'H', 'P', 'Q', 'S', 'T', 'W', 'Y', 'V'};
    *namout = 'X';
    for (int i = 0; i < 21; ++i) {
        if (std::memcmp(namin, names[i], 3) == 0) {
            *namout = codes[i];
            break;
        }
    }
    return 0;
}

int read_coord(const void*, int filter, double* X, double* Y, double* Z, int pos_buf)
{
    if (!flag_3d_str()) return 1;
    int a = -1;
    if (filter == 1 || filter == 3) a = find_atom(pos_buf, ATOM_CA);
    else if (filter == 2) {
        a = find_atom(pos_buf, ATOM_CB);
        if (a < 0) a = find_atom(pos_buf, ATOM_CA);
    }
    if (a < 0) return 1;
    *X = X_3str[a];
    *Y = Y_3str[a];
    *Z = Z_3str[a];
    return 0;
}

int read_neg(const void*, int filter, double radius, int pos_buf, int* neg_buf, int len_neg,
             int* num_neg, int max_nom)
{
    *num_neg = 0;
    if (!flag_3d_str() || len_neg <= 0 || !(radius >= 0.0)) return 0;
    radius_test rt(radius);
    int n = 0;
    auto usable = [&](int num) { return num >= 1 && num <= max_nom; };
    if (filter == 1 || filter == 2) {
        char kind = ATOM_CA;
        int centre = -1;
        if (filter == 2) {
            centre = find_atom(pos_buf, ATOM_CB);
            if (centre >= 0) kind = ATOM_CB;
        }
        if (centre < 0) centre = find_atom(pos_buf, ATOM_CA);
        if (centre < 0) return 0;
        if (lists.valid) {
            const std::vector<int>& of_kind = kind == ATOM_CA ? lists.ca : lists.cb;
            for (size_t q = 0; q < of_kind.size() && n < len_neg; ++q) {
                int i = of_kind[q];
                if (usable(N_3str[i]) && rt.in(dist2(centre, i))) neg_buf[n++] = N_3str[i];
            }
        } else {
            for (int i = 0; i < Len_3str && n < len_neg; ++i) {
                if (T_3str[i] != kind || !usable(N_3str[i])) continue;
                if (rt.in(dist2(centre, i))) neg_buf[n++] = N_3str[i];
            }
        }
    } else if (filter == 3) {
        int start = find_atom(pos_buf, 0);
        if (start < 0) return 0;
        int end = start;
        while (end < Len_3str && N_3str[end] == pos_buf) ++end;
        if (idx.valid && ++idx.stamp == 0) { // stamps wrapped: start the marks afresh
            std::fill(idx.seen.begin(), idx.seen.end(), 0u);
            idx.stamp = 1;
        }
        auto consider = [&](int a, int i) {
            int num = N_3str[i];
            if (!usable(num)) return;
            bool listed = false;
            if (idx.valid) listed = idx.seen[num - idx.min] == idx.stamp;
            else
                for (int k = 0; k < n && !listed; ++k) listed = neg_buf[k] == num;
            if (listed || !rt.in(dist2(a, i))) return;
            neg_buf[n++] = num;
            if (idx.valid) idx.seen[num - idx.min] = idx.stamp;
        };
        int runs = lists.valid ? static_cast<int>(lists.run_rad.size()) : 0;
        for (int a = start; a < end && n < len_neg; ++a) {
            if (!lists.valid) {
                for (int i = 0; i < Len_3str && n < len_neg; ++i) consider(a, i);
                continue;
            }
            for (int j = 0; j < runs && n < len_neg; ++j) {
                int first = lists.run_start[j];
                double reach = radius + lists.run_rad[j] + RUN_MARGIN;
                if (dist2(a, first) > reach * reach) continue; // no atom of the run is within
                for (int i = first; i < lists.run_start[j + 1] && n < len_neg; ++i) consider(a, i);
            }
        }
    }
    *num_neg = n;
    return 0;
}

int read_seq_from_3d(data_set& ds)
{
    if (ds.flag_ali || ds.flag_act || ds.flag_nams || ds.flag_vect) return -1;
    if (!flag_3d_str()) return 0;
    int width = 0;
    bool any = false;
    for (int i = 0; i < Len_3str; ++i) {
        if (T_3str[i] != ATOM_CA) continue;
        any = true;
        width = N_3str[i]; // the last CA in file order sets the width
    }
    if (!any || width < 1 || width > MAX_3D_WIDTH) return 0;

    std::string base = ds.path_3str;
    size_t slash = base.find_last_of("/\\:");
    if (slash != std::string::npos) base.erase(0, slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.erase(dot);

    std::vector<uchar> row, names;
    std::vector<double> act, val;
    try {
        row.assign(width + 10, 0);
        act.assign(6, 0.0);
        val.assign(6, 0.0);
        names.assign(std::max<size_t>(29, base.size() + 1), 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    std::fill(row.begin(), row.begin() + width, static_cast<uchar>('-'));
    for (int i = 0; i < Len_3str; ++i) {
        int c = N_3str[i];
        if (T_3str[i] == ATOM_CA && c >= 1 && c <= width) row[c - 1] = A_3str[i];
    }
    std::fill(names.begin(), names.begin() + 9, static_cast<uchar>('\n'));
    std::memcpy(names.data(), base.data(), base.size());
    names[base.size()] = 0;

    ds.v1.size = static_cast<unsigned>(width);
    ds.v1.colf = width;
    ds.v1.nstrf = 1;
    ds.sd.colf = 9;
    ds.sd.size = 9;
    ds.m.marklin[0] = 1;
    ds.m.marklin1[0] = 1;
    ds.m.curmlin = 1;
    ds.text_ali.swap(row);
    ds.text_nams.swap(names);
    ds.action.swap(act);
    ds.vect.swap(val);
    ds.flag_ali = ds.flag_act = ds.flag_nams = ds.flag_vect = 1;
    return 0;
}
