// Choosing the ".RES" report file and appending a report to it whole (see report_file.h).
#include "analysis/report_file.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/file_write.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/message_boxes.h"
#include "ui/file_chooser.h"

namespace {

// The memory behind the one report being written (reports are written one at a time).
char* report_buf = nullptr;
std::size_t report_size = 0;

void release_buf() {
    std::free(report_buf);
    report_buf = nullptr;
    report_size = 0;
}

// Whether a report can be appended to path: an existing file that opens for appending, or a new
// one in a directory that can be written.
bool can_append(const std::string& path) {
    if (::access(path.c_str(), F_OK) == 0) return ::access(path.c_str(), W_OK) == 0;
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

} // namespace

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
    if (!can_append(path_res)) {
        prterr("ERROR \n File was not found");
        return 0;
    }
    release_buf();
    f = ::open_memstream(&report_buf, &report_size);
    if (f == nullptr) prterr("ERROR \n Not enough room memory.");
    return 0;
}

int report_close(std::FILE* f, const std::string& path_res) {
    const bool collected = std::fclose(f) == 0;
    std::string reason;
    int rc = 0;
    if (!collected) {
        reason = "Not enough memory";
        rc = -1;
    } else {
        rc = file_append(path_res, std::string_view(report_buf, report_size), reason);
    }
    release_buf();
    if (rc != 0) prterr(write_failure_text(path_res, reason));
    return rc;
}

void report_drop(std::FILE* f) {
    std::fclose(f);
    release_buf();
}
