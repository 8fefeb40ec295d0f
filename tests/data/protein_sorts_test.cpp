// Tests of the protein sorts and their menu: after every sort each per-protein array (alignment
// lines, names, both activity arrays, groups, motif counts) still describes the same protein, and
// the order is the one worked out by hand from the selection-sort rule (first occurrence of the
// smallest or largest remaining key swapped forward).
#include "data/protein_sorts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "support/lent_data_set.h"
#include "ui/keys.h"

namespace {

constexpr int COLF = 6;  // "Pn...\n"
constexpr int NCOLF = 8; // name records

// Six proteins; protein p carries its number in every array, so a row can be traced back.
struct set6 {
    redtxt1 v1;
    markbl m;
    seq_dat sd;
    std::vector<uchar> text, nams;
    std::vector<double> action, vect;
    std::vector<int> num_motif = std::vector<int>(NUM_MOTIF_SIZE, 0);
    static constexpr int groups[6] = {2, 0, 1, 2, 0, 3};
    static constexpr double acts[6] = {0.5, 9.0, 3.0, -1.0, 2.0, 7.0};

    set6() {
        const int n = 6;
        v1.nstrf = n;
        v1.colf = COLF;
        v1.size = n * COLF;
        sd.colf = NCOLF;
        sd.size = n * NCOLF;
        text.assign(v1.size + 10, 0);
        nams.assign(sd.size + 20, 0);
        action.assign(n + 5, 0.0);
        vect.assign(n + 1, 0.0);
        for (int p = 0; p < n; ++p) {
            const std::string line = "P" + std::to_string(p) + "ACD\n";
            const std::string name = "name " + std::to_string(p);
            std::copy(line.begin(), line.end(), text.begin() + p * COLF);
            std::copy(name.begin(), name.end(), nams.begin() + p * NCOLF);
            action[p] = 100.0 + p;
            vect[p] = acts[p];
            m.marklin[p] = groups[p];
            num_motif[p] = 10 + p;
        }
        m.marklin[6] = 7; // past the loaded lines: never moved
        num_motif[6] = 99;
    }

    // The protein at position i, after checking that every array agrees on it.
    int protein_at(int i) const {
        const int p = text[i * COLF + 1] - '0';
        EXPECT_EQ(std::string(nams.begin() + i * NCOLF, nams.begin() + i * NCOLF + 6),
                  "name " + std::to_string(p))
            << i;
        EXPECT_DOUBLE_EQ(action[i], 100.0 + p) << i;
        EXPECT_DOUBLE_EQ(vect[i], acts[p]) << i;
        EXPECT_EQ(m.marklin[i], groups[p]) << i;
        EXPECT_EQ(num_motif[i], 10 + p) << i;
        EXPECT_EQ(text[i * COLF + 5], '\n');
        return p;
    }
    std::vector<int> order() const {
        std::vector<int> o;
        for (int i = 0; i < v1.nstrf; ++i)
            o.push_back(protein_at(i));
        EXPECT_EQ(m.marklin[6], 7);
        EXPECT_EQ(num_motif[6], 99);
        EXPECT_DOUBLE_EQ(vect[6], 0.0);
        return o;
    }
    int menu(const std::string& keys) {
        headless_set_throw_on_out_of_keys(true);
        headless_start(keys);
        const int color[6] = {0, 7, 15, 0, 8, 7};
        return lent([&](data_set& ds) { return m_anal_sort(ds, color); });
    }
    // Runs call on a data set lent these records; they come back afterwards.
    template <typename Call>
    int lent(Call call) {
        return on_lent_data_set([this](data_set& ds) { trade(ds); }, call);
    }
    void trade(data_set& ds) {
        std::swap(ds.v1, v1);
        std::swap(ds.m, m);
        std::swap(ds.sd, sd);
        ds.text_ali.swap(text);
        ds.text_nams.swap(nams);
        ds.action.swap(action);
        ds.vect.swap(vect);
        ds.num_motif.swap(num_motif);
    }
};

using order_t = std::vector<int>;

} // namespace

TEST(m_anal_sort, sorts_keep_every_array_in_step) {
    struct {
        const char* what;
        int (*sort)(data_set&);
        int flag_sort_de;
        order_t want;
    } cases[] = {
        {"groups decreasing", sort_marklin, 1, {5, 3, 0, 2, 4, 1}},
        {"groups increasing", sort_marklin, 0, {1, 4, 2, 3, 0, 5}},
        {"groups, always increasing", sort_markinc, 1, {1, 4, 2, 3, 0, 5}},
        {"motif counts decreasing", sort_motif, 1, {5, 4, 3, 2, 1, 0}},
        // Protein 0 has a group, so the whole set is ordered by activity, decreasing.
        {"activity of the whole set", sort_vect, 1, {1, 5, 2, 4, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set6 s;
        s.sd.flag_sort_de = static_cast<uchar>(c.flag_sort_de);
        EXPECT_EQ(s.lent(c.sort), 0);
        EXPECT_EQ(s.order(), c.want);
    }
}

TEST(m_anal_sort, sort_by_activity_puts_the_ungrouped_first) {
    for (int de : {1, 0}) {
        SCOPED_TRACE(de);
        set6 s;
        s.sd.flag_sort_de = static_cast<uchar>(de);
        EXPECT_EQ(s.menu("Enter"), 0);
        // Groups increasing gives 1, 4 | 2, 3, 0, 5; then the grouped part by activity.
        EXPECT_EQ(s.order(), de ? order_t({1, 4, 5, 2, 0, 3}) : order_t({1, 4, 3, 0, 2, 5}));
    }
    // Nobody grouped: the activity sort has nothing to order.
    set6 s;
    for (int i = 0; i < 6; ++i)
        s.m.marklin[i] = 0;
    EXPECT_EQ(s.lent(sort_vect), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(s.vect[i], set6::acts[i]);
}

TEST(m_anal_sort, menu_items_and_keys) {
    {
        set6 s; // "Sort by groups" with the highest group first
        EXPECT_EQ(s.menu("Down Enter"), 0);
        EXPECT_EQ(s.order(), (order_t{5, 3, 0, 2, 4, 1}));
    }
    {
        set6 s; // the activity column hidden: the first item cannot be chosen
        s.sd.flag_dat = 0;
        EXPECT_EQ(s.menu("Enter"), 0);
        EXPECT_EQ(s.order(), (order_t{5, 3, 0, 2, 4, 1}));
    }
    {
        set6 s; // no motif counts: the highlight cannot reach "Sort by motifs"
        for (int& c : s.num_motif)
            c = 0;
        EXPECT_EQ(s.menu("Down Down Down Enter"), 0);
        EXPECT_EQ(s.m.marklin[0], 3) << "sorted by groups";
    }
    {
        set6 s; // with counts it can be chosen: counts 10 + p, largest first ("decreas")
        EXPECT_EQ(s.menu("Down Down Enter"), 0);
        EXPECT_EQ(s.order(), (order_t{5, 4, 3, 2, 1, 0}));
    }
    for (auto [keys, ret] : {std::pair<const char*, int>{"Esc", 0},
                             {"Left", KEY_LEFT},
                             {"Right", KEY_RIGHT},
                             {"F1", KEY_F1}}) {
        set6 s;
        EXPECT_EQ(s.menu(keys), ret) << keys;
        EXPECT_EQ(s.order(), (order_t{0, 1, 2, 3, 4, 5})) << keys;
    }
}

TEST(m_anal_sort, inconsistent_input_changes_nothing) {
    set6 s;
    s.vect.resize(3); // fewer activities than proteins
    EXPECT_EQ(s.lent(sort_marklin), 0);
    s.vect.resize(7, 0.0);
    for (int p = 3; p < 6; ++p)
        s.vect[p] = set6::acts[p];
    EXPECT_EQ(s.order(), (order_t{0, 1, 2, 3, 4, 5}));

    // An order that is not a permutation of the range is refused.
    auto apply = [&](const std::vector<int>& p, int from) {
        return s.lent([&](data_set& ds) { return sort_apply_order(ds, p, from); });
    };
    EXPECT_EQ(apply({0, 1, 2, 2, 4, 5}, 0), 0);
    EXPECT_EQ(apply({0, 1, 5, 3, 4, 0}, 2), 0);
    EXPECT_EQ(s.order(), (order_t{0, 1, 2, 3, 4, 5}));
    // A good one over the tail only.
    EXPECT_EQ(apply({9, 9, 9, 5, 3, 4}, 3), 0);
    EXPECT_EQ(s.order(), (order_t{0, 1, 2, 5, 3, 4}));

    // More lines than groups can hold: nothing is sorted.
    set6 big;
    big.v1.nstrf = MAX_PROTEINS + 1;
    EXPECT_EQ(big.lent(sort_marklin), 0);
    big.v1.nstrf = 6;
    EXPECT_EQ(big.order(), (order_t{0, 1, 2, 3, 4, 5}));
}
