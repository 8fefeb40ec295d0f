// Sums of products of value columns (see column_products.h). One template body, compiled twice:
// for AVX2 and for any x86-64 (or other) processor; which one runs is chosen once, from what
// the processor reports. Four proteins are taken side by side in one vector.
#include "analysis/column_products.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// The vector helpers below are always inlined, so their vector arguments never cross a call.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

typedef double quad __attribute__((vector_size(32)));

// Bytes of the columns y of one slice of proteins kept in the nearest cache.
constexpr int SLICE_BYTES = 20 * 1024;

[[gnu::always_inline]] inline quad load(const double* p) {
    quad v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline double sum_of(const quad& v) {
    return (v[0] + v[1]) + (v[2] + v[3]);
}

[[gnu::always_inline]] inline double dot_body(const double* x, const double* y, int n) {
    quad a0 = {}, a1 = {};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        a0 += load(x + i) * load(y + i);
        a1 += load(x + i + 4) * load(y + i + 4);
    }
    if (i + 4 <= n) {
        a0 += load(x + i) * load(y + i);
        i += 4;
    }
    double t = sum_of(a0 + a1);
    for (; i < n; ++i)
        t += x[i] * y[i];
    return t;
}

// Blocks of 2 columns x by 4 columns y over one slice of proteins at a time; a short last block
// repeats its last column and stores only what it owns.
[[gnu::always_inline]] inline void products_body(const double* x, int na, const double* y, int nb,
                                                 std::size_t stride, int n, double* out) {
    std::fill(out, out + static_cast<std::size_t>(na) * nb, 0.0);
    int slice = SLICE_BYTES / (8 * std::max(nb, 1));
    slice = std::clamp(slice & ~7, 32, std::max(n, 32));
    for (int p0 = 0; p0 < n; p0 += slice) {
        const int len = std::min(slice, n - p0);
        for (int u = 0; u < na; u += 2) {
            const double* x0 = x + static_cast<std::size_t>(u) * stride + p0;
            const double* x1 = x + static_cast<std::size_t>(std::min(u + 1, na - 1)) * stride + p0;
            for (int v = 0; v < nb; v += 4) {
                const double* yv[4];
                for (int w = 0; w < 4; ++w)
                    yv[w] = y + static_cast<std::size_t>(std::min(v + w, nb - 1)) * stride + p0;
                quad a00 = {}, a01 = {}, a02 = {}, a03 = {}, a10 = {}, a11 = {}, a12 = {}, a13 = {};
                int i = 0;
                for (; i + 4 <= len; i += 4) {
                    const quad u0 = load(x0 + i), u1 = load(x1 + i);
                    const quad w0 = load(yv[0] + i), w1 = load(yv[1] + i);
                    a00 += u0 * w0;
                    a10 += u1 * w0;
                    a01 += u0 * w1;
                    a11 += u1 * w1;
                    const quad w2 = load(yv[2] + i), w3 = load(yv[3] + i);
                    a02 += u0 * w2;
                    a12 += u1 * w2;
                    a03 += u0 * w3;
                    a13 += u1 * w3;
                }
                double s[2][4] = {{sum_of(a00), sum_of(a01), sum_of(a02), sum_of(a03)},
                                  {sum_of(a10), sum_of(a11), sum_of(a12), sum_of(a13)}};
                for (; i < len; ++i)
                    for (int w = 0; w < 4; ++w) {
                        s[0][w] += x0[i] * yv[w][i];
                        s[1][w] += x1[i] * yv[w][i];
                    }
                for (int r = 0; r < 2 && u + r < na; ++r)
                    for (int w = 0; w < 4 && v + w < nb; ++w)
                        out[static_cast<std::size_t>(u + r) * nb + v + w] += s[r][w];
            }
        }
    }
}

double dot_portable(const double* x, const double* y, int n) {
    return dot_body(x, y, n);
}

void products_portable(const double* x, int na, const double* y, int nb, std::size_t stride, int n,
                       double* out) {
    products_body(x, na, y, nb, stride, n, out);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HAVE_VECTOR_BUILD 1
__attribute__((target("avx2"))) double dot_vector(const double* x, const double* y, int n) {
    return dot_body(x, y, n);
}

__attribute__((target("avx2"))) void products_vector(const double* x, int na, const double* y,
                                                     int nb, std::size_t stride, int n,
                                                     double* out) {
    products_body(x, na, y, nb, stride, n, out);
}

bool processor_has_vector() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

std::atomic<bool> g_vector{true};

bool use_vector() {
#ifdef HAVE_VECTOR_BUILD
    return g_vector.load(std::memory_order_relaxed) && processor_has_vector();
#else
    return false;
#endif
}

} // namespace

double column_dot(const double* x, const double* y, int n) {
#ifdef HAVE_VECTOR_BUILD
    if (use_vector()) return dot_vector(x, y, n);
#endif
    return dot_portable(x, y, n);
}

void column_products(const double* x, int na, const double* y, int nb, std::size_t stride, int n,
                     double* out) {
#ifdef HAVE_VECTOR_BUILD
    if (use_vector()) {
        products_vector(x, na, y, nb, stride, n, out);
        return;
    }
#endif
    products_portable(x, na, y, nb, stride, n, out);
}

void column_products_set_vector(bool on) {
    g_vector.store(on);
}
