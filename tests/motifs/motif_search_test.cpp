// Tests of the motif search kernel: the ranked store of motifs, the search on small alignments
// whose motifs are worked out by hand (identity and similarity matrices, mismatch limits, the
// duplicate test, the full store, single-member groups, counting each protein once, wildcards),
// the interruption, and the whole search against a plain transcription of the rules on random
// alignments, result for result.
#include "motifs/motif_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_step.h"
#include "platform/headless.h"
#include "support/lent_data_set.h"

namespace {

int amino(char c) {
    for (int a = 0; a < 20; ++a)
        if (AMINO_ALPHABET[a] == c) return a;
    return 20;
}

// The identity matrix (residue against itself 1, everything else 0) with the mismatch limit.
std::vector<double> identity(double limit) {
    std::vector<double> m(442, 0.0);
    for (int a = 0; a < 20; ++a)
        m[21 * a + a] = 1.0;
    m[441] = limit;
    return m;
}

// An alignment made from rows (all of one width), the groups of the rows and the search set-up.
struct motif_set {
    redtxt1 v1;
    markbl m;
    calc clc;
    res_1 res;
    std::vector<uchar> ali;
    std::vector<uchar> motifs = std::vector<uchar>(MOTIFS_SIZE, ' ');

    motif_set(const std::vector<std::string>& rows, const std::vector<int>& groups, int lo, int hi,
              int amount = 25) {
        for (const auto& r : rows) {
            ali.insert(ali.end(), r.begin(), r.end());
            ali.push_back('\n');
        }
        v1.nstrf = static_cast<int>(rows.size());
        v1.colf = static_cast<int>(rows[0].size()) + 1;
        for (std::size_t p = 0; p < groups.size(); ++p)
            m.marklin[p] = groups[p];
        m.curmlin = 1;
        m.cmcolm[0] = 1;
        m.markcol1[0] = 1;
        m.markcol2[0] = v1.colf - 1;
        clc.min_fr = lo;
        clc.max_fr = hi;
        clc.amount = amount;
        alloc_res1(res, clc);
        res.n_stat = N_STAT_MOTIFS;
    }
    // Lends the set's records to a data set for one search with the factor list fun_vect.
    int search(const factor_code* fun_vect, unsigned num, const std::vector<double>& mat) {
        auto trade = [this](data_set& ds) {
            std::swap(ds.v1, v1);
            std::swap(ds.m, m);
            std::swap(ds.clc, clc);
            std::swap(ds.res, res);
            std::swap(ds.text_ali, ali);
            std::swap(ds.motifs, motifs);
        };
        return on_lent_data_set(
            trade, [&](data_set& ds) { return calc_motif_new(ds, fun_vect, num, mat.data()); });
    }
    int run(const std::vector<double>& mat) {
        const factor_code one = 0;
        return search(&one, 1, mat);
    }
    // The store as "TEXT:frequency" items, best first; the key is checked on the way.
    std::vector<std::string> found() const {
        std::vector<std::string> out;
        for (int i = 0; i < res.r_numst; ++i) {
            std::string t;
            EXPECT_EQ(view_pep(i, res, motifs.data(), t), 0);
            EXPECT_EQ(res.st[i], static_cast<double>(t.size()));
            EXPECT_EQ(res.sign[i], res.r_numfr[i] * 40.0 + static_cast<double>(t.size()));
            out.push_back(t + ":" + std::to_string(res.r_numfr[i]));
        }
        return out;
    }
};

using list = std::vector<std::string>;

} // namespace

TEST(motif_store, ranked_insertion_ties_and_the_full_store) {
    calc clc;
    clc.amount = 3;
    res_1 res;
    alloc_res1(res, clc);
    res.r_numfact[0] = 4;
    std::vector<uchar> motifs(MOTIFS_SIZE, ' ');
    // Keys 83, 123, 83 (behind the earlier 83), 90, then 83 again: the store is full and it beats
    // nothing.
    put_res_mot(res, clc, 3, 83, 2, motifs.data(), "AAA");
    put_res_mot(res, clc, 3, 123, 3, motifs.data(), "CCC");
    put_res_mot(res, clc, 3, 83, 2, motifs.data(), "DDD");
    ASSERT_EQ(res.r_numst, 3);
    put_res_mot(res, clc, 4, 84, 2, motifs.data(), "EEEE"); // drops DDD
    put_res_mot(res, clc, 3, 83, 2, motifs.data(), "FFF");
    ASSERT_EQ(res.r_numst, 3);
    std::string t;
    const char* want[] = {"CCC", "EEEE", "AAA"};
    const double keys[] = {123, 84, 83};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view_pep(i, res, motifs.data(), t), 0);
        EXPECT_EQ(t, want[i]);
        EXPECT_EQ(res.sign[i], keys[i]);
    }
    // The slots are 4 wide; a shorter text leaves blanks behind it.
    EXPECT_EQ(std::string(motifs.begin(), motifs.begin() + 12), "CCC EEEEAAA ");
    EXPECT_EQ(view_pep(3, res, motifs.data(), t), 1);
    EXPECT_EQ(t, "");
    EXPECT_EQ(view_pep(-1, res, motifs.data(), t), 1);
}

TEST(motif_search, identity_matrix_without_mismatches) {
    // Length 3 over three proteins: ACD (P1, P2), CDE (all three), DEF (P1, P3); DEF's key equals
    // ACD's and stays behind it.
    motif_set s({"ACDEF", "ACDEG", "WCDEF"}, {1, 1, 1}, 3, 3);
    EXPECT_EQ(s.run(identity(0)), 0);
    EXPECT_EQ(s.found(), (list{"CDE:3", "ACD:2", "DEF:2"}));
    EXPECT_EQ(s.res.r_numfact[0], 3);

    // With room for two, DEF does not beat the last one and is not kept.
    motif_set two({"ACDEF", "ACDEG", "WCDEF"}, {1, 1, 1}, 3, 3, 2);
    EXPECT_EQ(two.run(identity(0)), 0);
    EXPECT_EQ(two.found(), (list{"CDE:3", "ACD:2"}));
}

TEST(motif_search, cases_worked_out_by_hand) {
    std::vector<double> alike = identity(0); // D and E agree
    alike[21 * amino('D') + amino('E')] = alike[21 * amino('E') + amino('D')] = 1.0;
    struct tcase {
        const char* what;
        std::vector<std::string> rows;
        std::vector<int> groups;
        int lo, hi;
        std::vector<double> mat;
        list want;
    } cases[] = {
        {"residues the matrix treats as alike make one motif",
         {"ACDK", "ACEK", "ACDK"}, {1, 1, 1}, 4, 4, alike, {"ACDK:3"}},
        {"the same with the identity matrix",
         {"ACDK", "ACEK", "ACDK"}, {1, 1, 1}, 4, 4, identity(0), {"ACDK:2"}},
        {"one mismatch of five within 20%: a wildcard",
         {"AKDLC", "AWDLC"}, {1, 1}, 5, 5, identity(20), {"A-DLC:2"}},
        {"one mismatch of five over 19%", {"AKDLC", "AWDLC"}, {1, 1}, 5, 5, identity(19), {}},
        {"the ends must agree, whatever the limit", {"KDLC", "WDLC"}, {1, 1}, 4, 4, identity(100),
         {}},
        {"a single member has no later protein", {"ACDACD"}, {1}, 3, 3, identity(0), {}},
        {"each protein counts once", {"ACDACD", "WWWACD"}, {1, 1}, 3, 3, identity(0), {"ACD:2"}},
        {"gaps are left out, small letters read as capitals, other groups not searched",
         {"A-C-D", "acd--", "ACDWW", "ACD--"}, {1, 1, 2, 0}, 3, 3, identity(0), {"ACD:2"}},
        {"a letter without a code inside is a wildcard and counts as a mismatch",
         {"AXC", "AXC", "AWC"}, {1, 1, 1}, 3, 3, identity(34), {"A-C:3"}},
        {"the same under a limit of 33%", {"AXC", "AXC"}, {1, 1}, 3, 3, identity(33), {}},
        {"lengths 2 and 3: longer first among equal frequencies",
         {"ACDW", "ACDY"}, {1, 1}, 2, 3, identity(0), {"ACD:2", "AC:2", "CD:2"}},
    };
    for (const auto& c : cases) {
        motif_set s(c.rows, c.groups, c.lo, c.hi);
        EXPECT_EQ(s.run(c.mat), 0) << c.what;
        EXPECT_EQ(s.found(), c.want) << c.what;
    }
}

TEST(motif_search, lengths_and_the_slot_width) {
    // A fragment of 3 columns and a shortest length of 4: nothing searched, the width untouched.
    motif_set s({"ACDEF", "ACDEF"}, {1, 1}, 4, 9);
    s.m.markcol2[0] = 3;
    s.res.r_numfact[0] = 7;
    EXPECT_EQ(s.run(identity(0)), 0);
    EXPECT_EQ(s.res.r_numst, 0);
    EXPECT_EQ(s.res.r_numfact[0], 7);

    // Lengths 2..60 clamp to 2..40 and then to the 5 columns: the slot width is 5.
    motif_set t({"ACDEF", "ACDEF"}, {1, 1}, 2, 60);
    EXPECT_EQ(t.run(identity(0)), 0);
    EXPECT_EQ(t.res.r_numfact[0], 5);
    EXPECT_EQ(t.found()[0], "ACDEF:2");
    EXPECT_EQ(t.res.r_numst, 10); // 4 + 3 + 2 + 1 pieces

    // An empty factor list: nothing to do.
    motif_set u({"ACDEF", "ACDEF"}, {1, 1}, 2, 3);
    EXPECT_EQ(u.search(nullptr, 0, identity(0)), 0);
    EXPECT_EQ(u.res.r_numst, 0);
}

TEST(motif_search, interruption_keeps_what_was_found) {
    motif_set s({"ACDEF", "ACDEF"}, {1, 1}, 2, 3);
    // Keys typed ahead are read one per look at the keyboard: the first candidate (AC) reads an
    // Enter, its count the second and stores AC; the next candidate reads Esc, and "  YES" stops.
    headless_set_throw_on_out_of_keys(false);
    headless_start("~Enter ~Enter ~Esc Enter");
    EXPECT_EQ(s.run(identity(0)), STAT_INTERRUPTED);
    EXPECT_EQ(s.res.r_numst, 1); // AC, found before the Esc was read
    headless_start("~Esc Right Enter"); // "   NO": the search goes on
    motif_set t({"ACDEF", "ACDEF"}, {1, 1}, 2, 3);
    EXPECT_EQ(t.run(identity(0)), 0);
    EXPECT_EQ(t.res.r_numst, 7);
    headless_start("");
}

// The rules of the search written out plainly on strings, for comparison with the coded search.
namespace plain {

struct store {
    std::vector<std::string> text;
    std::vector<int> freq;
    std::vector<double> key;
};

bool agrees(const std::vector<double>& mat, int a, int b) {
    return static_cast<int>(mat[21 * a + b]) != 0;
}

std::string fragment(const std::string& row) {
    std::string t;
    for (char c : row)
        if (c != '-') t += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    return t;
}

void put(store& s, int amount, const std::string& text, int f) {
    const double key = f * 40.0 + static_cast<double>(text.size());
    std::size_t d = 0;
    while (d < s.key.size() && !(s.key[d] < key))
        ++d;
    if (static_cast<int>(s.key.size()) == amount && d == s.key.size()) return;
    s.text.insert(s.text.begin() + static_cast<long>(d), text);
    s.freq.insert(s.freq.begin() + static_cast<long>(d), f);
    s.key.insert(s.key.begin() + static_cast<long>(d), key);
    if (static_cast<int>(s.key.size()) > amount) {
        s.text.pop_back();
        s.freq.pop_back();
        s.key.pop_back();
    }
}

store search(const std::vector<std::string>& texts, const std::vector<double>& mat, int lo, int hi,
             int amount) {
    store s;
    for (int l = lo; l <= hi; ++l)
        for (std::size_t k = 0; k < texts.size(); ++k)
            for (std::size_t st = 0; st + l <= texts[k].size(); ++st) {
                const std::string cand = texts[k].substr(st, l);
                for (std::size_t i = k + 1; i < texts.size(); ++i)
                    for (std::size_t j = 0; j + l <= texts[i].size(); ++j) {
                        const std::string u = texts[i].substr(j, l);
                        const int a0 = amino(cand[0]), al = amino(cand[l - 1]);
                        if (a0 == 20 || !agrees(mat, a0, amino(u[0]))) continue;
                        if (al == 20 || !agrees(mat, al, amino(u[l - 1]))) continue;
                        int agree = 0;
                        std::string motif;
                        for (int p = 0; p < l; ++p) {
                            const int a = amino(cand[p]), b = amino(u[p]);
                            if (a != 20) agree += static_cast<int>(mat[21 * a + b]);
                            motif += a != 20 && agrees(mat, a, b) ? cand[p] : '-';
                        }
                        if ((l - agree) * 100.0 / l > mat[441]) continue;
                        bool dup = false;
                        for (const auto& t : s.text) {
                            if (static_cast<int>(t.size()) != l) continue;
                            bool eq = true;
                            for (int p = 0; p < l && eq; ++p) {
                                const int a = amino(motif[p]), b = amino(t[p]);
                                eq = (a == 20 && b == 20) ||
                                     (a != 20 && b != 20 && agrees(mat, a, b));
                            }
                            dup = dup || eq;
                        }
                        if (dup) continue;
                        int f = 0;
                        for (const auto& v : texts) {
                            bool in = false;
                            for (std::size_t q = 0; q + l <= v.size() && !in; ++q) {
                                in = true;
                                for (int p = 0; p < l && in; ++p) {
                                    const int a = amino(motif[p]);
                                    in = a == 20 || agrees(mat, a, amino(v[q + p]));
                                }
                            }
                            f += in ? 1 : 0;
                        }
                        put(s, amount, motif, f);
                    }
            }
    return s;
}

} // namespace plain

TEST(motif_search, coded_search_matches_the_plain_rules) {
    std::uint32_t x = 12345;
    auto rnd = [&x](unsigned n) {
        x = x * 1103515245u + 12345u;
        return (x >> 16) % n;
    };
    const char letters[] = "ACDEKLwx-"; // few residues (many repeats), small letters, gaps, X
    for (int round = 0; round < 40; ++round) {
        const int n = 2 + static_cast<int>(rnd(5));
        const int width = 4 + static_cast<int>(rnd(9));
        std::vector<std::string> rows;
        std::vector<int> groups;
        for (int p = 0; p < n; ++p) {
            std::string r;
            for (int c = 0; c < width; ++c)
                r += letters[rnd(sizeof letters - 1)];
            rows.push_back(r);
            groups.push_back(1 + static_cast<int>(rnd(3)) / 2); // two of three in group 1
        }
        std::vector<double> mat(442, 0.0);
        for (int i = 0; i < 441; ++i) {
            const unsigned r = rnd(10);
            mat[i] = r < 6 ? 0.0 : r < 8 ? 1.0 : r < 9 ? 2.5 : -1.5;
        }
        for (int a = 0; a < 21; ++a)
            mat[21 * a + a] = 1.0;
        mat[441] = static_cast<double>(rnd(60));
        const int lo = 1 + static_cast<int>(rnd(3));
        const int hi = lo + static_cast<int>(rnd(4));
        const int amount = 3 + static_cast<int>(rnd(20));

        motif_set s(rows, groups, lo, hi, amount);
        s.m.markcol1[0] = 1 + static_cast<int>(rnd(2));
        ASSERT_EQ(s.run(mat), 0);

        std::vector<std::string> texts;
        for (int p = 0; p < n; ++p)
            if (groups[p] == 1) texts.push_back(plain::fragment(rows[p].substr(s.m.markcol1[0] - 1)));
        const int top = std::min(hi, width - s.m.markcol1[0] + 1);
        const plain::store want =
            lo > width - s.m.markcol1[0] + 1 ? plain::store{} : plain::search(texts, mat, lo, top, amount);
        ASSERT_EQ(s.res.r_numst, static_cast<int>(want.text.size())) << "round " << round;
        for (int i = 0; i < s.res.r_numst; ++i) {
            std::string t;
            view_pep(i, s.res, s.motifs.data(), t);
            EXPECT_EQ(t, want.text[i]) << "round " << round << " item " << i;
            EXPECT_EQ(s.res.r_numfr[i], want.freq[i]) << "round " << round << " item " << i;
            EXPECT_EQ(s.res.sign[i], want.key[i]) << "round " << round << " item " << i;
        }
    }
}
