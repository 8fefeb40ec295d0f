// The two operations that fill the shared tables at start-up: the function-name table with the
// list of functions that take no property, and the result store's arrays.
#include "data/records.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Slot k names function k. Slot 15 keeps four trailing blanks and slot 23 one: other modules
// compare and print these texts byte for byte.
constexpr const char *FUNCTION_NAMES[N_FUNCTIONS] = {
    "Average for a fragment",
    "Moment, A-helix periodicity",
    "Moment, Pi-helix periodicity",
    "Moment, B-strand flat periodicity",
    "Moment, B-strand twist periodicity",
    "Moment, 3-10 - helix periodicity",
    "Minimum value for a fragment",
    "Maximum value for a fragment",
    "Amplitude for a fragment (max-min)",
    "Sum for a fragment",
    "Empty function 1",
    "Empty function 2",
    "Average for a spatial site (ss)",
    "Minimum value for a spatial site",
    "Maximum value for a spatial site",
    "Amplitude for a spatial site    ",
    "Sum for a spatial site",
    "Dipole moment for a spatial site",
    "Empirical potential energy for ss",
    "Short-range potential energy for ss",
    "Long-range potential energy for ss",
    "Disp of L-r potential energy for ss",
    "Mean of L-r potential energy for ss",
    "Empty function 3 ",
};

constexpr int FUNCTIONS_WITHOUT_PROPERTY[8] = {10, 11, 18, 19, 20, 21, 22, 23};

void free_store(res_1 &res) {
    // swap with empty vectors so the memory is really given back
    std::vector<double>().swap(res.st);
    std::vector<double>().swap(res.sign);
    std::vector<int>().swap(res.r_fr1);
    std::vector<int>().swap(res.r_fr2);
    std::vector<int>().swap(res.r_numfr);
    std::vector<factor_code>().swap(res.r_fact);
    std::vector<int>().swap(res.r_numfact);
    std::vector<double>().swap(res.r_tail);
    std::vector<int>().swap(res.r_nfit);
    res.r_flag = 0;
}

} // namespace

int def_nam_fun(uchar *nam_fun, int *fun_no_p) {
    std::memset(nam_fun, 0, static_cast<std::size_t>(N_FUNCTIONS) * NAM_FUN_RECORD);
    for (int k = 0; k < N_FUNCTIONS; ++k) {
        const std::size_t n = std::strlen(FUNCTION_NAMES[k]); // at most 36: the slot keeps its 0
        std::memcpy(nam_fun + static_cast<std::size_t>(k) * NAM_FUN_RECORD, FUNCTION_NAMES[k], n);
    }
    for (int i = 0; i < 8; ++i)
        fun_no_p[i] = FUNCTIONS_WITHOUT_PROPERTY[i];
    return 0;
}

int alloc_res1(res_1 &res, const calc &clc) {
    if (res.r_flag == 1) free_store(res);
    if (clc.amount < 0) return -1; // a negative capacity cannot be allocated
    const std::size_t n = static_cast<std::size_t>(clc.amount);
    try {
        res.st.assign(n, 0.0);
        res.sign.assign(n, 0.0);
        res.r_fr1.assign(8 * n, 0);
        res.r_fr2.assign(8 * n, 0);
        res.r_numfr.assign(n, 0);
        res.r_fact.assign(8 * n, 0);
        res.r_numfact.assign(n, 0);
        res.r_tail.assign(n, 1.0);
        res.r_nfit.assign(n, 0);
    } catch (const std::bad_alloc &) {
        free_store(res);
        return -1;
    } catch (const std::length_error &) { // more than a vector can address
        free_store(res);
        return -1;
    }
    res.fn_matrix.clear();
    res.r_flag = 1;
    res.r_numst = 0;
    return 0;
}

int size_groups(markbl& m, int lines) {
    const std::size_t n = lines > 0 ? static_cast<std::size_t>(lines) : 0;
    try {
        if (m.marklin.size() < n) m.marklin.reserve(n);
        if (m.marklin1.size() < n) m.marklin1.reserve(n);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (m.marklin.size() < n) m.marklin.resize(n, 0);
    if (m.marklin1.size() < n) m.marklin1.resize(n, 0);
    return 0;
}
