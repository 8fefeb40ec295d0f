// The counting operator new of this test program (defined here once for all its test files).
#include "support/counting_new.h"
