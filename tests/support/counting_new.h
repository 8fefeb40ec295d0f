// Replacements of the global operator new and delete (every form) that count each new in
// new_call_count and the bytes held in new_bytes_in_use, and keep the memory with malloc and
// free. Replacement operators may be defined once per program only: include this header in
// exactly one source file of a test program (its counting_new_support.cpp); the tests read the
// counts through "support/new_count.h".
#pragma once

#include <malloc.h>

#include <cstdlib>
#include <new>

#include "support/new_count.h"

namespace counting_new_detail {

inline void* take(std::size_t n) noexcept {
    ++new_call_count;
    void* p = std::malloc(n ? n : 1);
    if (p != nullptr) new_bytes_change(static_cast<long long>(::malloc_usable_size(p)));
    return p;
}

inline void give(void* p) noexcept {
    if (p == nullptr) return;
    new_bytes_change(-static_cast<long long>(::malloc_usable_size(p)));
    std::free(p);
}

} // namespace counting_new_detail

void* operator new(std::size_t n) {
    if (void* p = counting_new_detail::take(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counting_new_detail::take(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return counting_new_detail::take(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return counting_new_detail::take(n);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    counting_new_detail::give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    counting_new_detail::give(p);
}
void operator delete(void* p) noexcept {
    counting_new_detail::give(p);
}
void operator delete[](void* p) noexcept {
    counting_new_detail::give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counting_new_detail::give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counting_new_detail::give(p);
}
