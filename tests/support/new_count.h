// Counting the calls of the global operator new in a test program, so a test can show that a path
// allocates nothing, and the bytes it holds, so a test can show that memory does not grow. The
// counts are kept by the replacement operators of "support/counting_new.h", which one source
// file of the program includes.
#pragma once

#include <atomic>
#include <cstddef>

// Calls of any form of the global operator new so far in this program.
inline std::atomic<long> new_call_count{0};
// Bytes held by operator new now (usable sizes of the blocks), and the most held since the last
// new_peak_reset().
inline std::atomic<long long> new_bytes_in_use{0};
inline std::atomic<long long> new_bytes_peak{0};

inline long new_calls() {
    return new_call_count.load();
}
inline long long new_bytes() {
    return new_bytes_in_use.load();
}
inline long long new_peak() {
    return new_bytes_peak.load();
}
// Starts a new high-water mark at the bytes held now.
inline void new_peak_reset() {
    new_bytes_peak.store(new_bytes_in_use.load());
}
// Called by the replacement operators with the usable size of a block taken (> 0) or given
// back (< 0).
inline void new_bytes_change(long long delta) {
    const long long now = new_bytes_in_use.fetch_add(delta) + delta;
    long long peak = new_bytes_peak.load();
    while (now > peak && !new_bytes_peak.compare_exchange_weak(peak, now)) {
    }
}
