// Sums of products of value columns (see column_products.h). One template body, compiled three
// times: for AVX-512 (eight proteins side by side in one vector), for AVX2 with FMA (four), and
// for any x86-64 (or other) processor (four, in whatever the compiler makes of them); which one
// runs is chosen once, from what the processor reports. The file is compiled to fuse a product
// and a sum where the processor can (the two vector builds), which rounds once instead of twice.
#include "analysis/column_products.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HAVE_VECTOR_BUILD 1
#endif

// The vector helpers below are always inlined, so their vector arguments never cross a call.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

typedef double quad __attribute__((vector_size(32)));
typedef double octo __attribute__((vector_size(64)));

template <class V> constexpr int WIDTH = static_cast<int>(sizeof(V) / sizeof(double));

// Bytes of the 4 columns y of one slice of proteins kept in the nearest cache.
constexpr int SLICE_BYTES = 16 * 1024;

template <class V> [[gnu::always_inline]] inline V load(const double* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V> [[gnu::always_inline]] inline double sum_of(const V& v) {
    if constexpr (WIDTH<V> == 4)
        return (v[0] + v[1]) + (v[2] + v[3]);
    else
        return ((v[0] + v[1]) + (v[2] + v[3])) + ((v[4] + v[5]) + (v[6] + v[7]));
}

template <class V>
[[gnu::always_inline]] inline double dot_body(const double* x, const double* y, int n) {
    constexpr int W = WIDTH<V>;
    V a0 = {}, a1 = {};
    int i = 0;
    for (; i + 2 * W <= n; i += 2 * W) {
        a0 += load<V>(x + i) * load<V>(y + i);
        a1 += load<V>(x + i + W) * load<V>(y + i + W);
    }
    if (i + W <= n) {
        a0 += load<V>(x + i) * load<V>(y + i);
        i += W;
    }
    double t = sum_of(a0 + a1);
    for (; i < n; ++i)
        t += x[i] * y[i];
    return t;
}

// Blocks of 2 columns x by 4 columns y over one slice of proteins at a time: the slice of the 4
// columns y stays in the nearest cache while every pair of columns x passes it. A short last
// block repeats its last column and stores only what it owns.
template <class V>
[[gnu::always_inline]] inline void products_body(const double* x, int na, const double* y, int nb,
                                                 std::size_t stride, int n, double* out) {
    constexpr int W = WIDTH<V>;
    std::fill(out, out + static_cast<std::size_t>(na) * nb, 0.0);
    const int slice = SLICE_BYTES / (8 * 4);
    for (int p0 = 0; p0 < n; p0 += slice) {
        const int len = std::min(slice, n - p0);
        for (int v = 0; v < nb; v += 4) {
            const double* yv[4];
            for (int w = 0; w < 4; ++w)
                yv[w] = y + static_cast<std::size_t>(std::min(v + w, nb - 1)) * stride + p0;
            for (int u = 0; u < na; u += 2) {
                const double* x0 = x + static_cast<std::size_t>(u) * stride + p0;
                const double* x1 =
                    x + static_cast<std::size_t>(std::min(u + 1, na - 1)) * stride + p0;
                V a00 = {}, a01 = {}, a02 = {}, a03 = {}, a10 = {}, a11 = {}, a12 = {}, a13 = {};
                int i = 0;
                for (; i + W <= len; i += W) {
                    const V u0 = load<V>(x0 + i), u1 = load<V>(x1 + i);
                    const V w0 = load<V>(yv[0] + i), w1 = load<V>(yv[1] + i);
                    a00 += u0 * w0;
                    a10 += u1 * w0;
                    a01 += u0 * w1;
                    a11 += u1 * w1;
                    const V w2 = load<V>(yv[2] + i), w3 = load<V>(yv[3] + i);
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
    return dot_body<quad>(x, y, n);
}

void products_portable(const double* x, int na, const double* y, int nb, std::size_t stride, int n,
                       double* out) {
    products_body<quad>(x, na, y, nb, stride, n, out);
}

#ifdef HAVE_VECTOR_BUILD
__attribute__((target("avx2,fma"))) double dot_avx2(const double* x, const double* y, int n) {
    return dot_body<quad>(x, y, n);
}

__attribute__((target("avx2,fma"))) void products_avx2(const double* x, int na, const double* y,
                                                       int nb, std::size_t stride, int n,
                                                       double* out) {
    products_body<quad>(x, na, y, nb, stride, n, out);
}

__attribute__((target("avx512f"))) double dot_avx512(const double* x, const double* y, int n) {
    return dot_body<octo>(x, y, n);
}

__attribute__((target("avx512f"))) void products_avx512(const double* x, int na, const double* y,
                                                        int nb, std::size_t stride, int n,
                                                        double* out) {
    products_body<octo>(x, na, y, nb, stride, n, out);
}

products_build processor_widest() {
    static const products_build widest = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f")) return PRODUCTS_AVX512;
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return PRODUCTS_AVX2;
        return PRODUCTS_PORTABLE;
    }();
    return widest;
}
#else
products_build processor_widest() {
    return PRODUCTS_PORTABLE;
}
#endif

std::atomic<int> g_widest{PRODUCTS_AVX512};

products_build build_to_use() {
    return static_cast<products_build>(
        std::min<int>(g_widest.load(std::memory_order_relaxed), processor_widest()));
}

} // namespace

double column_dot(const double* x, const double* y, int n) {
#ifdef HAVE_VECTOR_BUILD
    switch (build_to_use()) {
        case PRODUCTS_AVX512:
            return dot_avx512(x, y, n);
        case PRODUCTS_AVX2:
            return dot_avx2(x, y, n);
        case PRODUCTS_PORTABLE:
            break;
    }
#endif
    return dot_portable(x, y, n);
}

void column_products(const double* x, int na, const double* y, int nb, std::size_t stride, int n,
                     double* out) {
#ifdef HAVE_VECTOR_BUILD
    switch (build_to_use()) {
        case PRODUCTS_AVX512:
            products_avx512(x, na, y, nb, stride, n, out);
            return;
        case PRODUCTS_AVX2:
            products_avx2(x, na, y, nb, stride, n, out);
            return;
        case PRODUCTS_PORTABLE:
            break;
    }
#endif
    products_portable(x, na, y, nb, stride, n, out);
}

void column_products_set_build(products_build widest) {
    g_widest.store(widest);
}

products_build column_products_widest() {
    return processor_widest();
}
