// The motif search (see motif_search.h). The fragment texts and the matrix are coded once per
// search, so the comparisons read small integers only and take no memory. The wait box and the
// interrupt poll are the only screen and keyboard use.
#include "motifs/motif_search.h"

#include "factors/search_step.h"
#include "ui/message_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The integer part of a matrix element, kept inside a range that sums of 40 of them cannot
// overflow; NaN counts as 0.
int integer_part(double v) {
    // NaN has to be caught first: clamp would let it through, and turning it into an int is
    // undefined.
    if (!(v == v)) return 0;
    v = std::clamp(v, -1.0e6, 1.0e6);
    // The cast cuts toward zero, so 0.9 and -0.9 both give 0 and count as no agreement, while 1.7
    // gives 1.
    return static_cast<int>(v);
}

// How many motifs the store can hold for slot width w.
int motif_capacity(const res_1& res, const calc& clc, int w) {
    if (res.r_flag == 0 || w <= 0) return 0;
    std::size_t cap = clc.amount > 0 ? static_cast<std::size_t>(clc.amount) : 0;
    // The smallest of the record arrays and the text room decides. Slots of 40 bytes leave room
    // for 4000 / 40 = 100 motifs, slots of 7 for 571.
    cap = std::min({cap, res.st.size(), res.sign.size(), res.r_numfr.size(),
                    static_cast<std::size_t>(MOTIF_TEXT_ROOM / w)});
    return static_cast<int>(cap);
}

// The first element of r_numfact is the number of bytes each motif text takes in the store. A
// width outside 1..40 gives 0, which the callers treat as a store that cannot be used.
int slot_width(const res_1& res) {
    if (res.r_numfact.empty()) return 0;
    const int w = res.r_numfact[0];
    return w >= 1 && w <= MOTIF_MAX_LENGTH ? w : 0;
}

// The code of each character, built once.
struct code_table {
    std::int8_t c[256];
    code_table() {
        for (int i = 0; i < 256; ++i)
            c[i] = MOTIF_WILDCARD;
        // The code of a residue is its place in AMINO_ALPHABET; adding 32 to an ASCII capital
        // gives its small letter. Whatever is not set here stays a wildcard.
        for (int a = 0; AMINO_ALPHABET[a] != 0; ++a) {
            const unsigned char up = static_cast<unsigned char>(AMINO_ALPHABET[a]);
            c[up] = static_cast<std::int8_t>(a);
            c[up + 32] = static_cast<std::int8_t>(a);
        }
    }
};
const code_table CODES;

// True when the store already holds a motif equal to code[0..l-1]: at every position both are
// wildcards, or both are residues that agree.
bool store_has(const motif_search& s, const std::int8_t* code, int l, const res_1& res,
               const uchar* motifs) {
    // Equality goes by the matrix, not by the letters: two different residues agree when their
    // element has a nonzero integer part. The new motif picks the row and the stored one the
    // column, which matters if the matrix is not symmetric.
    const int w = slot_width(res);
    if (w == 0 || motifs == nullptr) return false;
    const int n = std::clamp(res.r_numst, 0, static_cast<int>(res.st.size()));
    for (int i = 0; i < n; ++i) {
        if (res.st[i] != l) continue;
        const uchar* t = motifs + static_cast<std::size_t>(i) * w;
        int p = 0;
        for (; p < l; ++p) {
            const int a = code[p];
            const int b = CODES.c[t[p]];
            if (a == MOTIF_WILDCARD && b == MOTIF_WILDCARD) continue;
            if (a == MOTIF_WILDCARD || b == MOTIF_WILDCARD || !s.agree[21 * a + b]) break;
        }
        if (p == l) return true;
    }
    return false;
}

} // namespace

int motif_code(int ch) {
    return ch >= 0 && ch < 256 ? CODES.c[ch] : MOTIF_WILDCARD;
}

int motif_prepare(const double* prop_rel, const uchar* text_ali, int nstr, int ncol,
                  const markbl& m, motif_search& s) {
    for (int i = 0; i < 441; ++i) {
        s.ipart[i] = integer_part(prop_rel[i]);
        s.agree[i] = s.ipart[i] != 0 ? 1 : 0;
    }
    s.limit = prop_rel[MOTIF_MATRIX_LIMIT];
    const int lines = std::clamp(nstr, 0, static_cast<int>(m.marklin.size()));
    // Marked columns count from 1 and include the last one. Marks 5..8 give c1 = 4 and c2 = 8, so
    // the loop below reads indexes 4 to 7.
    const int c1 = std::max(m.markcol1[0], 1) - 1;
    const int c2 = std::min(m.markcol2[0], ncol - 1); // the line end is not text
    try {
        s.codes.clear();
        // The leading 0 makes start one longer than line, so start[i + 1] is valid for the last
        // member too. A row with gaps only still becomes a member, with an empty text.
        s.start.assign(1, 0);
        s.line.clear();
        for (int p = 0; p < lines; ++p) {
            if (m.marklin[p] != m.curmlin) continue;
            const uchar* row = text_ali + static_cast<std::size_t>(p) * ncol;
            // Dropping the gaps closes up the text: "AC-D" is coded as A, C, D, and a motif can
            // run across the gap.
            for (int c = c1; c < c2; ++c)
                if (row[c] != '-') s.codes.push_back(CODES.c[row[c]]);
            s.start.push_back(static_cast<int>(s.codes.size()));
            s.line.push_back(p);
        }
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return 0;
}

int calc_freq(const motif_search& s, const std::int8_t* amino_pep, int l_pep, uchar* motifs,
              res_1& res, const calc& clc) {
    if (stat_poll_interrupt()) return STAT_INTERRUPTED;
    // With the store full, a motif is kept only when its key beats the last one: the count stops
    // as soon as the proteins left cannot lift it that far.
    const int cap = motif_capacity(res, clc, slot_width(res));
    if (cap == 0) return 0;
    const bool full = res.r_numst >= cap;
    const double last = full ? res.sign[cap - 1] : 0.0;
    int f = 0;
    for (int i = 0; i < s.members(); ++i) {
        // The bound assumes that all members left hold the motif. With last = 407, length 5, 2
        // found and 7 left it is 9 x 40 + 5 = 365, so counting stops. A tie stops too, because
        // put_res_mot does not let an equal key into a full store.
        if (full && (f + s.members() - i) * 40.0 + l_pep <= last) return 0;
        const std::int8_t* u = s.codes.data() + s.start[i];
        const int n = s.start[i + 1] - s.start[i];
        for (int j = 0; j + l_pep <= n; ++j) {
            int p = 0;
            for (; p < l_pep; ++p) {
                const int a = amino_pep[p];
                if (a != MOTIF_WILDCARD && !s.agree[21 * a + u[j + p]]) break;
            }
            if (p == l_pep) {
                // One hit is enough: the frequency counts proteins, not occurrences.
                ++f;
                break;
            }
        }
    }
    char text[MOTIF_MAX_LENGTH + 1];
    for (int p = 0; p < l_pep; ++p)
        text[p] = amino_pep[p] == MOTIF_WILDCARD ? '-' : AMINO_ALPHABET[amino_pep[p]];
    text[l_pep] = 0;
    // The length adds at most 40, so one more protein is never outranked by length: 3 proteins
    // with length 1 give 121, 2 with length 40 give 120.
    return put_res_mot(res, clc, l_pep, f * 40.0 + l_pep, f, motifs, text);
}

int check_trfrt(const motif_search& s, const std::int8_t* amino_pep, int l_pep, int i_tr,
                uchar* motifs, res_1& res, const calc& clc) {
    if (stat_poll_interrupt()) return STAT_INTERRUPTED;
    if (l_pep < 1 || l_pep > MOTIF_MAX_LENGTH) return 0;
    const int first = amino_pep[0], last = amino_pep[l_pep - 1];
    // Both ends need a residue code; a letter without one inside is a wildcard.
    if (first == MOTIF_WILDCARD || last == MOTIF_WILDCARD) return 0;
    // These are the matrix rows of the two end residues. Testing the ends first spares most of the
    // summing, and it ensures that the motif built below begins and ends with a residue.
    const std::int8_t* agree_first = s.agree + 21 * first;
    const std::int8_t* agree_last = s.agree + 21 * last;
    std::int8_t code[MOTIF_MAX_LENGTH];
    for (int i = std::max(i_tr, 0); i < s.members(); ++i) {
        const std::int8_t* u = s.codes.data() + s.start[i];
        const int n = s.start[i + 1] - s.start[i];
        for (int j = 0; j + l_pep <= n; ++j) {
            if (!agree_first[u[j]] || !agree_last[u[j + l_pep - 1]]) continue;
            int a = 0;
            for (int p = 0; p < l_pep; ++p) {
                const int c = amino_pep[p];
                if (c == MOTIF_WILDCARD) continue;
                a += s.ipart[21 * c + u[j + p]];
            }
            // The share is taken over the whole length, so a wildcard in the candidate counts as a
            // mismatch. Length 5 with a sum of 4 gives 20 %, which a limit of 20 still keeps.
            if ((l_pep - a) * 100.0 / l_pep > s.limit) continue;
            for (int p = 0; p < l_pep; ++p) {
                const int c = amino_pep[p];
                // Positions that disagree become wildcards, so the motif holds only what candidate
                // and piece share, written in the candidate's letters.
                code[p] = c != MOTIF_WILDCARD && s.agree[21 * c + u[j + p]]
                              ? static_cast<std::int8_t>(c)
                              : static_cast<std::int8_t>(MOTIF_WILDCARD);
            }
            // The test comes before counting, which runs through all members again and would store
            // the motif a second time.
            if (store_has(s, code, l_pep, res, motifs)) continue;
            const int st = calc_freq(s, code, l_pep, motifs, res, clc);
            if (st < 0) return st;
        }
    }
    return 0;
}

int calc_motif_new(data_set& ds, const factor_code* fun_vect, unsigned num_fun_vect,
                   const double* prop_rel) {
    (void)fun_vect;
    if (num_fun_vect == 0) return 0;
    const int lo = std::clamp(ds.clc.min_fr, 1, MOTIF_MAX_LENGTH);
    // A maximum below the minimum is raised to it: 8 and 5 search length 8 only.
    int hi = std::max(std::clamp(ds.clc.max_fr, 1, MOTIF_MAX_LENGTH), lo);
    const int width = ds.m.markcol2[0] - ds.m.markcol1[0] + 1;
    if (width < lo) return 0;
    hi = std::min(hi, width);
    if (ds.res.r_numfact.empty()) return 0;
    // The slot width must be fixed before the first motif is stored, since every slot address is a
    // multiple of it. The longest length searched is taken, so each motif fits.
    ds.res.r_numfact[0] = hi;

    motif_search s;
    const int pr = motif_prepare(prop_rel, ds.text_ali.data(), ds.v1.nstrf, ds.v1.colf, ds.m, s);
    if (pr < 0) return pr;
    char wait[80];
    for (int l = lo; l <= hi; ++l) {
        for (int k = 0; k < s.members(); ++k) {
            std::snprintf(wait, sizeof wait, "  WAIT !!! \n\r Search motifs.\n\r line %d",
                          s.line[k] + 1);
            pr_wait(wait);
            const std::int8_t* t = s.codes.data() + s.start[k];
            const int n = s.start[k + 1] - s.start[k];
            for (int st = 0; st + l <= n; ++st) {
                // Starting at k + 1 compares each pair of members in one direction only; the
                // earlier one supplies the candidate.
                const int r = check_trfrt(s, t + st, l, k + 1, ds.motifs.data(), ds.res, ds.clc);
                if (r < 0) return r;
            }
        }
    }
    return 0;
}

int put_res_mot(res_1& res, const calc& clc, int st, double sign, int freq, uchar* motifs,
                const char* pept) {
    const int w = slot_width(res);
    const int cap = motif_capacity(res, clc, w);
    if (cap == 0 || st < 1 || st > w || motifs == nullptr) return 0;
    const int n = std::clamp(res.r_numst, 0, cap);
    int d = n;
    // Keys run from high to low, and the new entry goes before the first smaller one. With 125,
    // 85, 85 stored, a key of 90 goes to place 1 and another 85 to place 3.
    for (int i = 0; i < n; ++i)
        if (res.sign[i] < sign) {
            d = i;
            break;
        }
    if (n == cap && d == n) return 0;
    const int last = n < cap ? n : cap - 1;
    // Moving from the end down copies each entry before it is overwritten. In a full store the
    // last entry is the one lost.
    for (int i = last; i > d; --i) {
        res.st[i] = res.st[i - 1];
        res.sign[i] = res.sign[i - 1];
        res.r_numfr[i] = res.r_numfr[i - 1];
        std::memcpy(motifs + static_cast<std::size_t>(i) * w,
                    motifs + static_cast<std::size_t>(i - 1) * w, static_cast<std::size_t>(w));
    }
    res.st[d] = st;
    res.sign[d] = sign;
    res.r_numfr[d] = freq;
    uchar* slot = motifs + static_cast<std::size_t>(d) * w;
    // Blanks the whole slot first, as a shorter motif would otherwise keep the tail of the text
    // that stood there.
    std::memset(slot, ' ', static_cast<std::size_t>(w));
    std::memcpy(slot, pept, static_cast<std::size_t>(st));
    if (n < cap) res.r_numst = n + 1;
    return 0;
}

int view_pep(int nkey, const res_1& res, const uchar* motifs, std::string& a_pep) {
    a_pep.clear();
    const int n = std::clamp(res.r_numst, 0, static_cast<int>(res.st.size()));
    if (nkey < 0 || nkey >= n) return 1;
    const int w = slot_width(res);
    if (motifs == nullptr || w == 0) return 0;
    // The stored length is a double; it is held within the slot so that the copy cannot run into
    // the next motif.
    const int len = static_cast<int>(std::clamp(res.st[nkey], 0.0, static_cast<double>(w)));
    const uchar* t = motifs + static_cast<std::size_t>(nkey) * w;
    a_pep.assign(reinterpret_cast<const char*>(t), static_cast<std::size_t>(len));
    return 0;
}
