// Sums of products of value columns for the search engine's screen (search_engine.cpp): one pair
// of columns, or every pair of two sets of columns at once, each with a build for processors with
// AVX2 (chosen when first called) and a portable build. They lean on nothing but the compiler.
#pragma once

#include <cstddef>

// Sum of x[i] * y[i] over i < n, in an order of its own (the builds differ in the last bits).
double column_dot(const double* x, const double* y, int n);

// out[u * nb + v] = sum over p < n of x[u * stride + p] * y[v * stride + p], for u < na and
// v < nb: every pair of the na columns x and the nb columns y, each column stride values apart.
// The proteins are taken in slices that keep the columns in the processor's nearest cache.
void column_products(const double* x, int na, const double* y, int nb, std::size_t stride, int n,
                     double* out);

// On (the default) the two use AVX2 where the processor has it; off, the portable build (the
// tests compare searches screened with the two).
void column_products_set_vector(bool on);
