// The file chooser and message boxes around a CSV export.
#include "formats/csv_save.h"

#include <cstdint>
#include <vector>

#include "platform/file_write.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/file_chooser.h"

// Keeps a copy of the text screen while the chooser runs, puts it back before looking at the
// chooser's result, then replaces the chosen file and reports in a box.
int csv_save(const std::string &text, std::string &path_res, const int *color_sn) {
    if (!path_res.empty()) setdrivdir(path_res);
    std::vector<std::uint8_t> screen(std::size_t(SCREEN_COLS) * SCREEN_ROWS * 2 + 10, 0);
    scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
    std::string name;
    std::string ext = ".CSV";
    int flgs = SN_RES;
    const int r = snortali(screen.data(), name, flgs, ext, color_sn);
    scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, screen.data());
    if (r < 0) return r;
    if (r != 0 || flgs != 0 || name.empty()) return 0;
    std::string drive, dir;
    if (getdrivdir(drive, dir) != 0) return -1;
    // The name is cut at its first dot, so a choice of A.B.CSV is written as A.CSV.
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    const std::string path = drive + dir + name + ".CSV";
    std::string reason;
    if (file_replace(path, text, reason) != 0) {
        prterr(write_failure_text(path, reason));
        return -1;
    }
    std::string shown = name + ".CSV";
    // A name of 41 characters is shown as three dots and its last 37, 40 in all.
    if (shown.size() > 40) shown = "..." + shown.substr(shown.size() - 37);
    prterr("O'K Boss !\n\r Result is saved in\n\r " + shown);
    return 0;
}
