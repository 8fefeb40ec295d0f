// Menu widgets: the grid menu, the framed pull-down and the row-25 description lines.
#include "ui/men_blok.h"

int menu(std::string&, std::string_view, int, int, int, int& nkey, const char*, int, int, int, int,
         const int*) { nkey = 0; return 0; }
int menu_v1(std::string&, std::string_view, int, int, int, int& nkey, const char*, int, int,
            const int*, int) { nkey = 0; return 0; }
int puldown(std::string_view) { return 0; }
int printdown001() { return 0; }
int printdown002() { return 0; }
