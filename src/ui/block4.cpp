// Screen primitives, message boxes and key wait.
#include "ui/block4.h"
// Packs a colour pair into one attribute byte, the mask dropping any overflow: 132 on 15 gives
// 372, kept as 116. The other functions hold no state and return at once with fixed results.
int color_attr(int fg, int bg) { return (fg + 16 * bg) & 0xFF; }
int fulwind(int, int, int, int, int, int, int) { return 0; }
int ramputtext(int, int, int, int, int, int, int, int, int, int, int, int) { return 0; }
int shadow(int, int, int, int) { return 0; }
int puttextlin(int, int, int, int, int, std::string_view) { return 0; }
int ptxtcenr(int, int, int, int, int, std::string_view) { return 0; }
int changcol(int, int, int, int, int) { return 0; }
int gettextlin(int, int, int, std::string& text) { text.clear(); return 0; }
int prterr(std::string_view) { return 0; }
int prterr_w(std::string_view) { return 0; }
int pr_wait(std::string_view) { return 0; }
int prterr_1(std::string_view, std::string_view, std::string_view) { return 283; }
int shbskey(int b[8]) { for (int i = 0; i < 8; ++i) b[i] = 0; return 0; }
// The value is not negative, so run_field handles it as a key, not as a failed wait.
int blackskr() { return 283; }
int blck_scr() { return 0; }
int rtime() { return 0; }
