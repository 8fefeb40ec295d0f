// Counting the calls of the global operator new in a test program, so a test can show that a path
// allocates nothing. The count is kept by the replacement operators of "support/counting_new.h",
// which one source file of the program includes.
#pragma once

#include <atomic>

// Calls of any form of the global operator new so far in this program.
inline std::atomic<long> new_call_count{0};

inline long new_calls() {
    return new_call_count.load();
}
