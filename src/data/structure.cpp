// Structure loader and queries (first cut: interfaces only).
#include "data/structure.h"

int Len_3str = 0;
std::vector<float> X_3str, Y_3str, Z_3str;
std::vector<int> N_3str;
std::vector<char> A_3str;
std::vector<char> T_3str;

int read_coord_f(const std::string&, int) { return 0; }
int read_coord_range(const std::string&, int, int, int) { return 0; }
int set_3d_str(int, const float*, const float*, const float*, const int*, const char*, const char*) { return 0; }
int flag_3d_str() { return 0; }
int free_3d_str() { Len_3str = 0; return 0; }
int read_seq_from_3d(const std::string&, const std::string&, redtxt1&, markbl&, seq_dat&, proper&,
                     std::vector<double>&, std::vector<uchar>&, std::vector<uchar>&,
                     std::vector<double>&, uchar&, uchar&, uchar&, uchar&) { return 0; }
int read_coord(const void*, int, double*, double*, double*, int) { return 1; }
int read_neg(const void*, int, double, int, int*, int, int* num_neg, int) { *num_neg = 0; return 0; }
int SEQ001(const char*, char* namout) { *namout = 'X'; return 0; }
