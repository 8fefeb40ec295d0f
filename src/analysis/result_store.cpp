// The result store: the ranked insertion put_res1 (see result_store.h). Leans on the records
// alone; the list window and the reports of the store are in result_list.cpp.
#include "analysis/result_store.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int SLOTS = RES_SLOTS;

// How many hypotheses the store's arrays can really hold: clc.amount, never more than the arrays.
int store_capacity(const res_1& res, const calc& clc) {
    if (res.r_flag == 0) return 0;
    std::size_t cap = clc.amount > 0 ? static_cast<std::size_t>(clc.amount) : 0;
    cap = std::min({cap, res.st.size(), res.sign.size(), res.r_numfr.size(), res.r_numfact.size(),
                    res.r_fr1.size() / SLOTS, res.r_fr2.size() / SLOTS, res.r_fact.size() / SLOTS});
    return static_cast<int>(cap);
}

// Strict "a ranks before b" for regression entries: the larger significance first; where the
// significances are equal in double precision, the smaller upper tail.
bool sign_outranks(double sign_a, double tail_a, double sign_b, double tail_b) {
    if (sign_a != sign_b) return sign_a > sign_b;
    return tail_a < tail_b;
}

} // namespace

int put_res1(res_1& res, const calc& clc, const res_entry& e, int n_stat) {
    if (n_stat > 3) return 0;
    const int amount = store_capacity(res, clc);
    if (amount <= 0) return 0;
    const int n = std::clamp(res.r_numst, 0, amount);

    // The tails are kept only for the significance order; without room for them that order falls
    // back to 1 - sign, which keeps the Part's order where the significances differ.
    bool tails = n_stat == RES_ORDER_SIGN;
    if (tails && res.r_tail.size() < static_cast<std::size_t>(amount)) {
        try {
            res.r_tail.resize(static_cast<std::size_t>(amount), 0.0);
        } catch (const std::bad_alloc&) {
            tails = false;
        }
    }
    // The protein counts likewise; without room for them the entries' counts stay unknown.
    bool counts = tails;
    if (counts && res.r_nfit.size() < static_cast<std::size_t>(amount)) {
        try {
            res.r_nfit.resize(static_cast<std::size_t>(amount), 0);
        } catch (const std::bad_alloc&) {
            counts = false;
        }
    }
    const double new_tail = tails && e.tail >= 0.0 ? e.tail : 1.0 - e.sign;
    auto stored_tail = [&](int i) { return tails ? res.r_tail[i] : 1.0 - res.sign[i]; };

    int k = n;
    for (int i = 0; i < n; ++i) {
        bool outranks;
        if (n_stat == RES_ORDER_SIGN)
            outranks = sign_outranks(e.sign, new_tail, res.sign[i], stored_tail(i));
        else if (n_stat == RES_ORDER_DEC)
            outranks = e.st > res.st[i];
        else
            outranks = e.st < res.st[i];
        if (outranks) {
            k = i;
            break;
        }
    }

    int last;
    if (n < amount)
        last = n;
    else if (k < n)
        last = amount - 1;
    else
        return 0;

    for (int i = last; i > k; --i) {
        res.st[i] = res.st[i - 1];
        res.sign[i] = res.sign[i - 1];
        if (tails) res.r_tail[i] = res.r_tail[i - 1];
        if (counts) res.r_nfit[i] = res.r_nfit[i - 1];
        res.r_numfr[i] = res.r_numfr[i - 1];
        res.r_numfact[i] = res.r_numfact[i - 1];
        for (int j = 0; j < SLOTS; ++j) {
            const std::size_t to = static_cast<std::size_t>(i) * SLOTS + j;
            const std::size_t from = to - SLOTS;
            res.r_fr1[to] = res.r_fr1[from];
            res.r_fr2[to] = res.r_fr2[from];
            res.r_fact[to] = res.r_fact[from];
        }
    }

    const int numfr = std::clamp(e.numfr, 0, SLOTS);
    const int nfact = std::clamp(e.nfact, 0, SLOTS);
    res.st[k] = e.st;
    res.sign[k] = e.sign;
    if (tails) res.r_tail[k] = new_tail;
    if (counts) res.r_nfit[k] = std::max(e.nfit, 0);
    res.r_numfr[k] = numfr;
    res.r_numfact[k] = nfact;
    for (int j = 0; j < numfr; ++j) {
        res.r_fr1[static_cast<std::size_t>(k) * SLOTS + j] = e.fr1[j];
        res.r_fr2[static_cast<std::size_t>(k) * SLOTS + j] = e.fr2[j];
    }
    for (int j = 0; j < nfact; ++j)
        res.r_fact[static_cast<std::size_t>(k) * SLOTS + j] = e.fact[j];
    res.r_fragm = clc.flag_fragm;
    if (n < amount) res.r_numst = n + 1;
    return 0;
}
