// The printer port sink: a file or device opened for appending (a relative name counts from the
// start directory), or a command fed through a pipe.
// While a pipe is open SIGPIPE is ignored, so that a command that ends early cannot kill the
// program; its failure only shows as a write error.
#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

std::string cwd_at_start() {
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return "./";
    std::string d = buf;
    if (d.empty() || d.back() != '/') d += '/';
    return d;
}

std::string& start_dir() {
    static std::string dir = cwd_at_start();
    return dir;
}

// Taken during static initialisation, that is while the current directory is still the one the
// program was started in.
[[maybe_unused]] const bool start_dir_taken = (start_dir(), true);

std::FILE* sink = nullptr;
bool sink_is_pipe = false;
bool sink_failed = false;
std::string sink_reason;     // why the copy since the last close failed
std::string last_close_reason; // the outcome of the last prn_close
int last_close_rc = 0;

void fail(const char* why) {
    if (!sink_failed) sink_reason = why;
    sink_failed = true;
}
void (*old_sigpipe)(int) = SIG_DFL;

bool is_command(const std::string& s) {
    return !s.empty() && s[0] == '|';
}

std::string dir_of(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool is_device(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
}

bool open_sink() {
    std::string s = prn_sink();
    if (is_command(s)) {
        old_sigpipe = std::signal(SIGPIPE, SIG_IGN);
        sink = ::popen(s.c_str() + 1, "w");
        if (!sink) {
            std::signal(SIGPIPE, old_sigpipe);
            return false;
        }
        sink_is_pipe = true;
        return true;
    }
    // Opened without waiting: a sink that would block (a named pipe nobody reads) is refused.
    const int fd = ::open(s.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          0666);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    sink = ::fdopen(fd, "ab");
    if (!sink) ::close(fd);
    sink_is_pipe = false;
    return sink != nullptr;
}

} // namespace

void prn_set_start_dir(const std::string& dir) {
    start_dir() = dir.empty() || dir.back() == '/' ? dir : dir + '/';
}

std::string prn_sink() {
    const char* env = std::getenv("TESSARIN_PRINTER");
    if (!env || !*env) return start_dir() + "tessarin.prn";
    std::string s = env;
    // The program makes other directories current as the user browses; a relative file name
    // stays in the start directory, where the user named it.
    if (!is_command(s) && s[0] != '/') s = start_dir() + s;
    return s;
}

int test_lpt(int) {
    std::string s = prn_sink();
    if (is_command(s)) return s.size() > 1 ? 0 : 1;
    struct stat st;
    if (::stat(s.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return 1;
        if (S_ISREG(st.st_mode)) return ::access(s.c_str(), W_OK) == 0 ? 0 : 1;
        // Only a device stands for a printer besides a file; a named pipe or a socket could
        // block the program and is refused.
        if (!S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode)) return 1;
        // A device is ready when it opens: one without its hardware or held by another program
        // would not. Opened without waiting, and closed again at once.
        int fd = ::open(s.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return 1;
        ::close(fd);
        return 0;
    }
    return ::access(dir_of(s).c_str(), W_OK | X_OK) == 0 ? 0 : 1;
}

int prn_status(int port) {
    return test_lpt(port) == 0 ? 0x90 : 0x08;
}

int prn_write(const void* data, std::size_t n) {
    if (sink_failed) return -1;
    if (!sink && !open_sink()) {
        fail(std::strerror(errno));
        return -1;
    }
    if (n && std::fwrite(data, 1, n, sink) != n) {
        fail(std::strerror(errno));
        return -1;
    }
    return 0;
}

int prn_puts(const char* text) {
    std::string s = text ? text : "";
    return prn_write(s.data(), s.size());
}

int prn_close() {
    if (sink) {
        if (std::fflush(sink) != 0) fail(std::strerror(errno));
        if (sink_is_pipe) {
            const int st = ::pclose(sink);
            if (st != 0) fail(st == -1 ? std::strerror(errno) : "The printer command failed");
            std::signal(SIGPIPE, old_sigpipe);
        } else {
            // A file sink is flushed to its disk, so that a full device shows here.
            const int fd = ::fileno(sink);
            struct stat st;
            if (!sink_failed && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0)
                fail(std::strerror(errno));
            if (std::fclose(sink) != 0) fail(std::strerror(errno));
        }
    }
    last_close_rc = sink_failed ? -1 : 0;
    last_close_reason = sink_failed ? sink_reason : std::string();
    sink = nullptr;
    sink_is_pipe = false;
    sink_failed = false;
    sink_reason.clear();
    return last_close_rc;
}

int prn_last_close(std::string& reason) {
    reason = last_close_reason;
    return last_close_rc;
}

std::string prn_picture_path() {
    std::string s = prn_sink(), stem;
    if (is_command(s) || is_device(s)) {
        stem = start_dir() + "tessarin";
    } else {
        stem = s;
        auto slash = stem.rfind('/');
        auto dot = stem.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
            stem.erase(dot);
    }
    for (int n = 1;; ++n) {
        char num[16];
        std::snprintf(num, sizeof num, "-%03d.png", n);
        std::string p = stem + num;
        struct stat st;
        if (::stat(p.c_str(), &st) != 0) return p;
    }
}
