// Selection sorts shared by the analyses.
#include "ui/sort_.h"
int sort1_d(double*, int, int, int*) { return 0; }
int sort2_d(double*, int, int, int*) { return 0; }
int sort1_int(int*, int, int*) { return 0; }
int sort2_int(int*, int, int*) { return 0; }
int sort_int(int*, int) { return 0; }
