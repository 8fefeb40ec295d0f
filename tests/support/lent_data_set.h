// A data set lent a test's own records for one call: trade(ds) swaps them in, the call runs, and
// trade(ds) swaps them back (also when the call throws), so the test sees every change the call
// made in its own records. Leans on the data set record only.
#pragma once

#include "data/data_set.h"

// Runs call(ds) on a fresh data set between two calls of trade(ds); returns what call returned.
template <typename Trade, typename Call>
auto on_lent_data_set(Trade trade, Call call) {
    data_set ds;
    trade(ds);
    struct give_back {
        Trade& trade;
        data_set& ds;
        ~give_back() { trade(ds); }
    } back{trade, ds};
    return call(ds);
}
