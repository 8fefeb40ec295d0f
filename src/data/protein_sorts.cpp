// The protein sort menu and the protein sorts. The sort key is sorted on a copy with the shared
// selection sorts (so equal keys end in the order those give), and the permutation it yields is
// then applied to every per-protein array from copies taken beforehand.
#include "data/protein_sorts.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "ui/keys.h"
#include "ui/menus.h"
#include "ui/selection_sorts.h"

namespace {

constexpr int SORT_MENU_LF = 50, SORT_MENU_TP = 11;
constexpr int SORT_ITEM_WIDTH = 17;
// Each label is padded with blanks to exactly SORT_ITEM_WIDTH (17) characters, because the three
// items lie in one string with no separators. A new or reworded label must keep that width.
constexpr char SORT_LABELS[] = "Sort by activity "
                               "Sort by groups   "
                               "Sort by motifs   ";

// True when the arrays hold nstrf proteins, so that a permutation of them stays in bounds.
bool arrays_fit(const data_set& ds) {
    // A negative nstrf wraps to a huge value here, but the next test returns before n is used.
    const std::size_t n = static_cast<std::size_t>(ds.v1.nstrf);
    if (ds.v1.nstrf < 0 || static_cast<std::size_t>(ds.v1.nstrf) > ds.m.marklin.size() ||
        ds.v1.colf < 0 || ds.sd.colf < 0)
        return false;
    // Name records are optional: with sd.colf at 0 the size of text_nams does not matter.
    return ds.text_ali.size() >= n * static_cast<std::size_t>(ds.v1.colf) &&
           ds.action.size() >= n && ds.vect.size() >= n && ds.num_motif.size() >= n &&
           (ds.sd.colf == 0 || ds.text_nams.size() >= n * static_cast<std::size_t>(ds.sd.colf));
}

// Applies the order: element k of the range takes old element p[k], for rows of width w.
template <typename T>
void reorder_rows(T* a, const T* old, const std::vector<int>& p, int from, int n, std::size_t w) {
    // Rows before from are left alone. With p = {2, 0, 1} and from = 0, row 0 receives old row 2,
    // row 1 old row 0 and row 2 old row 1. The source must be a separate copy, since a row may be
    // overwritten before it is needed elsewhere.
    for (int k = from; k < n; ++k)
        std::memcpy(a + static_cast<std::size_t>(k) * w,
                    old + static_cast<std::size_t>(p[static_cast<std::size_t>(k)]) * w,
                    w * sizeof(T));
}

enum class sort_key { groups_increasing, groups_by_flag, activity_by_flag };

// Sorts a copy of the key with the shared sorts and applies the permutation to everything.
int sort_by(sort_key what, data_set& ds) {
    if (!arrays_fit(ds)) return 0;
    const int n = ds.v1.nstrf;
    if (n < 2) return 0;
    try {
        std::vector<int> p(static_cast<std::size_t>(n));
        int from = 0;
        // Only the leading run of zeros is skipped: groups {0, 0, 1, 2} give from = 2, so just
        // positions 2 and 3 are sorted. A zero after the first grouped protein takes part like any
        // other.
        if (what == sort_key::activity_by_flag) {
            // The ungrouped proteins (first after sorting by group) keep their places.
            while (from < n && ds.m.marklin[from] == 0)
                ++from;
            if (from >= n) return 0;
            std::vector<double> key(ds.vect.begin(), ds.vect.begin() + n);
            if (ds.sd.flag_sort_de == 1)
                sort2_d(key.data(), n, from, p.data());
            else
                sort1_d(key.data(), n, from, p.data());
        } else {
            // The sort reorders its key, so it gets a copy; marklin itself moves later, together
            // with the other arrays.
            std::vector<int> key(ds.m.marklin.begin(), ds.m.marklin.begin() + n);
            if (what == sort_key::groups_by_flag && ds.sd.flag_sort_de == 1)
                sort2_int(key.data(), n, p.data());
            else
                sort1_int(key.data(), n, p.data());
        }
        return sort_apply_order(ds, p, from);
    } catch (const std::bad_alloc&) {
        return -2;
    }
}

} // namespace

int sort_apply_order(data_set& ds, const std::vector<int>& p, int from) {
    // Checked again because sort_motif comes here without going through sort_by.
    if (!arrays_fit(ds)) return 0;
    const int n = ds.v1.nstrf;
    if (from < 0 || from >= n || p.size() < static_cast<std::size_t>(n)) return 0;
    {
        std::vector<bool> seen;
        try {
            seen.assign(static_cast<std::size_t>(n), false);
        } catch (const std::bad_alloc&) {
            return -2;
        }
        // Distinct values that all lie in from..n-1 must fill that range, so no protein is lost or
        // doubled. For n = 3 and from = 1, {9, 2, 1} passes because p[0] is never read, while {0,
        // 1, 1} is refused.
        for (int k = from; k < n; ++k) {
            const int q = p[static_cast<std::size_t>(k)];
            if (q < from || q >= n || seen[static_cast<std::size_t>(q)]) return 0;
            seen[static_cast<std::size_t>(q)] = true;
        }
    }
    const std::size_t colf = static_cast<std::size_t>(ds.v1.colf);
    const std::size_t ncolf = static_cast<std::size_t>(ds.sd.colf);
    try {
        // Every copy first: once the first array is changed nothing can fail any more.
        std::vector<uchar> old_ali(ds.text_ali.begin(),
                                   ds.text_ali.begin() + static_cast<std::ptrdiff_t>(n * colf));
        std::vector<uchar> old_nams(ds.text_nams.begin(),
                                    ds.text_nams.begin() + static_cast<std::ptrdiff_t>(n * ncolf));
        std::vector<double> old_action(ds.action.begin(), ds.action.begin() + n);
        std::vector<double> old_vect(ds.vect.begin(), ds.vect.begin() + n);
        std::vector<int> old_marklin(ds.m.marklin.begin(), ds.m.marklin.begin() + n);
        std::vector<int> old_motif(ds.num_motif.begin(), ds.num_motif.begin() + n);

        reorder_rows(ds.text_ali.data(), old_ali.data(), p, from, n, colf);
        if (ncolf > 0) reorder_rows(ds.text_nams.data(), old_nams.data(), p, from, n, ncolf);
        reorder_rows(ds.action.data(), old_action.data(), p, from, n, 1);
        reorder_rows(ds.vect.data(), old_vect.data(), p, from, n, 1);
        reorder_rows(ds.m.marklin.data(), old_marklin.data(), p, from, n, 1);
        reorder_rows(ds.num_motif.data(), old_motif.data(), p, from, n, 1);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return 0;
}

int sort_markinc(data_set& ds) {
    return sort_by(sort_key::groups_increasing, ds);
}

int sort_marklin(data_set& ds) {
    return sort_by(sort_key::groups_by_flag, ds);
}

int sort_vect(data_set& ds) {
    return sort_by(sort_key::activity_by_flag, ds);
}

int m_anal_sort(data_set& ds, const int* color) {
    char status[3];
    status[0] = ds.sd.flag_dat ? 1 : 0;
    status[1] = 1;
    status[2] = 0;
    // The bound is the smaller of the array size and nstrf, with a negative nstrf taken as 0
    // before the cast to an unsigned type.
    const std::size_t counted = std::min<std::size_t>(
        ds.num_motif.size(), static_cast<std::size_t>(std::max(ds.v1.nstrf, 0)));
    for (std::size_t i = 0; i < counted; ++i)
        if (ds.num_motif[i] >= 1) status[2] = 1;

    std::string keyword;
    int nkey = 0;
    const pulldown_layout layout{{SORT_LABELS, 3, SORT_ITEM_WIDTH, status}, SORT_MENU_LF,
                                 SORT_MENU_TP, color, color[0]};
    const int key = menu_v1(keyword, layout, 1, nkey);
    if (key < 0) return key;
    if (key == KEY_ESC) return 0;
    if (key != KEY_ENTER) return key;
    switch (nkey) {
        // The group sort comes first because it brings the proteins of group 0 ahead of the higher
        // groups, where sort_vect skips them. Groups {1, 0, 2, 0} with activities {5, 9, 3, 7}
        // become {0, 0, 1, 2}, and an increasing activity sort then orders the last two as 3, 5.
        // If the second sort runs out of memory, the group order stays.
        case 0: {
            const int r = sort_markinc(ds);
            if (r < 0) return r;
            return sort_vect(ds);
        }
        case 1:
            return sort_marklin(ds);
        default:
            return sort_motif(ds);
    }
}

int sort_motif(data_set& ds) {
    const int n = ds.v1.nstrf;
    // This size test must precede the copy of the key, which reads n counts; the remaining arrays
    // are checked in sort_apply_order.
    if (n < 2 || ds.num_motif.size() < static_cast<std::size_t>(n)) return 0;
    try {
        std::vector<int> key(ds.num_motif.begin(), ds.num_motif.begin() + n);
        std::vector<int> p(static_cast<std::size_t>(n));
        if (ds.sd.flag_sort_de != 0)
            sort2_int(key.data(), n, p.data());
        else
            sort1_int(key.data(), n, p.data());
        // Starting from 0 lets ungrouped proteins move too, unlike the activity sort.
        return sort_apply_order(ds, p, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
}
