// Sums of products of value columns for the search engine's screen (search_engine.cpp): one pair
// of columns, or every pair of two sets of columns at once, each with builds for processors with
// AVX-512 or with AVX2 and FMA (chosen when first called) and a portable build. They lean on
// nothing but the compiler and its vector intrinsics.
#pragma once

#include <cstddef>

// Sum of x[i] * y[i] over i < n, in an order of its own (the builds differ in the last bits).
double column_dot(const double* x, const double* y, int n);

// out[u * nb + v] = sum over p < n of x[u * stride + p] * y[v * stride + p], for u < na and
// v < nb: every pair of the na columns x and the nb columns y, each column stride values apart.
// The proteins are taken in slices that keep the columns in the processor's nearest cache.
void column_products(const double* x, int na, const double* y, int nb, std::size_t stride, int n,
                     double* out);

// The builds, narrowest first: portable, AVX2 with FMA, AVX-512.
enum products_build { PRODUCTS_PORTABLE, PRODUCTS_AVX2, PRODUCTS_AVX512 };

// The two use the widest build the processor has, up to the one set here (at first the widest of
// all); the tests compare searches screened with each.
void column_products_set_build(products_build widest);

// The widest build this processor runs.
products_build column_products_widest();
