// Factor codes, the catalogue facts and the pruning of factor lists (see factor_codes.h).
#include "factors/factor_codes.h"

#include <algorithm>
#include <new>

const int FUN_NO_P[N_FUN_NO_P] = {10, 11, 18, 19, 20, 21, 22, 23};

int calc_n_fact(factor_code* fact, int fr, int fun, int pr) {
    // The products wrap like 32-bit two's-complement ints; forming them in 64 bits and keeping
    // the low 32 gives exactly that result without signed overflow.
    std::int64_t v = static_cast<std::int64_t>(fr) * FACT_FR_STRIDE +
                     static_cast<std::int64_t>(fun) * FACT_FUN_STRIDE + pr;
    *fact = static_cast<factor_code>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu);
    return 0;
}

int calc_ffp(factor_code fact, int* fr, int* fun, int* pr) {
    std::uint32_t r = fact % FACT_FR_STRIDE;
    *fr = static_cast<int>(fact / FACT_FR_STRIDE); // at most 3509058, fits an int
    *fun = static_cast<int>(r / FACT_FUN_STRIDE);
    *pr = static_cast<int>(r % FACT_FUN_STRIDE);
    return 0;
}

int fun_group(int fun) {
    if (fun < 0 || fun >= N_FUNCTIONS) return -1;
    return fun < 12 ? 0 : 1;
}

bool fun_takes_property(int fun) {
    if (fun < 0 || fun >= N_FUNCTIONS) return false;
    return std::find(FUN_NO_P, FUN_NO_P + N_FUN_NO_P, fun) == FUN_NO_P + N_FUN_NO_P;
}

fun_kind fun_kind_of(int fun) {
    if (fun >= 0 && fun <= 9) return FUN_KIND_FRAGMENT;
    if (fun >= 12 && fun <= 17) return FUN_KIND_SITE;
    if (fun >= 18 && fun <= 22) return FUN_KIND_ENERGY;
    return FUN_KIND_NONE;
}

static bool slot_usable(const markbl& m, int i) {
    return i >= 0 && i < m.nmcol && i < MAX_FRAGMENTS && m.cmcolm[i] != 0 &&
           m.markcol1[i] <= m.markcol2[i];
}

int redef_fun(const markbl& m, const proper& ppt, const calc& clc,
              std::vector<factor_code>& fun_vect, unsigned& num_fun_vect, uchar& flag_fun_vect) {
    int nf = 0;
    for (int i = 0; i < MAX_FRAGMENTS; ++i)
        if (slot_usable(m, i)) ++nf;
    long long cap = static_cast<long long>(nf) * (16LL * std::max(ppt.nsprt, 0) + 8);
    if (cap == 0) return 0;

    std::vector<factor_code> kept;
    try {
        kept.reserve(static_cast<std::size_t>(cap) + 10);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    // A count larger than the array (a caller's slip) must not read past it.
    std::size_t n = std::min<std::size_t>(num_fun_vect, fun_vect.size());
    for (std::size_t i = 0; i < n && static_cast<long long>(kept.size()) < cap; ++i) {
        int fr, fun, pr;
        calc_ffp(fun_vect[i], &fr, &fun, &pr);
        if (!slot_usable(m, fr)) continue;
        if (clc.flag_fun[fun] == 0) continue;
        if (!(pr < ppt.nsprt || pr == PR_NONE)) continue;
        kept.push_back(fun_vect[i]);
    }

    fun_vect.clear();
    fun_vect.shrink_to_fit();
    flag_fun_vect = 0;
    num_fun_vect = 0;
    try {
        fun_vect.assign(kept.begin(), kept.end());
    } catch (const std::bad_alloc&) {
        return -2;
    }
    num_fun_vect = static_cast<unsigned>(fun_vect.size());
    flag_fun_vect = 1;
    return 0;
}
