// Choosing and opening the ".RES" report file (see report_text.h).
#include "analysis/report_text.h"

#include "platform/os.h"
#include "platform/screen.h"
#include "ui/block4.h"
#include "ui/snortali.h"

// Lets the user pick a report file and opens it for appending. f is nulled first, so every early
// return leaves no stream behind. The saved screen goes back before the chooser's status is
// tested. The name is cut at its first dot: "a.b.c" gives "a.RES".
int report_open(std::uint8_t* screen, std::string& path_res, const int* color_sn, std::FILE*& f) {
    f = nullptr;
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen);
    std::string name;
    std::string ext = ".RES";
    int flgs = SN_RES;
    const int r = snortali(screen, name, flgs, ext, color_sn);
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen);
    if (r < 0) return r;
    if (r != 0 || flgs != 0 || name.empty()) return 0; // no choice

    std::string drive, dir;
    if (getdrivdir(drive, dir) != 0) return -1;
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    path_res = drive + dir + name + ".RES";
    f = std::fopen(path_res.c_str(), "a");
    if (f == nullptr) prterr("ERROR \n File was not found");
    return 0;
}
