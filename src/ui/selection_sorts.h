// The small in-place selection sorts the analyses share. Each step takes the first occurrence of
// the smallest (largest) remaining value and swaps it into the first unsorted position. With an
// index array p, p[i] = i is set first and swapped along, so p[k] ends as the position the k-th
// value had before the sort.
#pragma once

// Increasing order of x[ii..n-1] (x[0..ii-1] stay in place); p[0..n-1] set. Returns 0.
int sort1_d(double *x, int n, int ii, int *p);
// Decreasing order of x[ii..n-1]; p[0..n-1] set. Returns 0.
int sort2_d(double *x, int n, int ii, int *p);
// Increasing order of x[0..n-1] with the index array p. Returns 0.
int sort1_int(int *x, int n, int *p);
// Decreasing order of x[0..n-1] with the index array p. Returns 0.
int sort2_int(int *x, int n, int *p);
// Increasing order of x[0..n-1]. Returns 0.
int sort_int(int *x, int n);
