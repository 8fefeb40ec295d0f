// The selection sorts shared by the analyses. Each step finds the first occurrence of the
// smallest (largest) remaining value and swaps it into the first unsorted position; the index
// array travels with the values. The order among equal values is therefore the one a selection
// sort gives, which the result lists rely on.
#include "ui/selection_sorts.h"

#include <utility>

namespace {

// Sorts x[from..n-1]; p (may be null) is swapped along. `before(a, b)` says a goes first.
template <typename T, typename Before>
void selection_sort(T *x, int n, int from, int *p, Before before) {
    if (x == nullptr || n <= 0) return;
    if (p != nullptr)
        for (int i = 0; i < n; ++i)
            p[i] = i;
    if (from < 0) from = 0;
    for (int i = from; i < n - 1; ++i) {
        int best = i;
        for (int j = i + 1; j < n; ++j)
            if (before(x[j], x[best])) best = j;
        if (best != i) {
            std::swap(x[i], x[best]);
            if (p != nullptr) std::swap(p[i], p[best]);
        }
    }
}

} // namespace

int sort1_d(double *x, int n, int ii, int *p) {
    selection_sort(x, n, ii, p, [](double a, double b) { return a < b; });
    return 0;
}

int sort2_d(double *x, int n, int ii, int *p) {
    selection_sort(x, n, ii, p, [](double a, double b) { return a > b; });
    return 0;
}

int sort1_int(int *x, int n, int *p) {
    selection_sort(x, n, 0, p, [](int a, int b) { return a < b; });
    return 0;
}

int sort2_int(int *x, int n, int *p) {
    selection_sort(x, n, 0, p, [](int a, int b) { return a > b; });
    return 0;
}

int sort_int(int *x, int n) {
    selection_sort(x, n, 0, static_cast<int *>(nullptr), [](int a, int b) { return a < b; });
    return 0;
}
