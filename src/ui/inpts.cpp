// Field editors.
#include "ui/inpts.h"
// Each editor hands back a length without waiting for keys: ed_str returns lstr, the others the
// size of s.
int inpts(int, int, int, int, int, int, std::string& s) { return (int)s.size(); }
int ed_str(int, int, int, int, int lstr, int, int, char*) { return lstr; }
int inptstr(int, int, int, int, int, int, std::string& s, const std::string&) { return (int)s.size(); }
int inptstn(int, int, int, int, int, int, std::string& s, const std::string&, int) { return (int)s.size(); }
