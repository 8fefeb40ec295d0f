// Checked, whole writes (see file_write.h): new versions are made in the target's directory under
// a hidden temporary name, flushed with fsync and renamed over the old file; the stop signals are
// held back while that happens, so a save is either done or not begun.
#include "platform/file_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string sys_reason(int err) {
    return std::strerror(err);
}

// Holds SIGINT, SIGTERM, SIGHUP and SIGQUIT back for its lifetime; they arrive after it.
struct signals_held {
    sigset_t old;
    signals_held() {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGINT);
        sigaddset(&s, SIGTERM);
        sigaddset(&s, SIGHUP);
        sigaddset(&s, SIGQUIT);
        pthread_sigmask(SIG_BLOCK, &s, &old);
    }
    ~signals_held() { pthread_sigmask(SIG_SETMASK, &old, nullptr); }
};

bool write_all(int fd, std::string_view data, int& err) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool read_fd(int fd, std::string& text, int& err) {
    text.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) return true;
        text.append(buf, static_cast<std::size_t>(n));
    }
}

std::string dir_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a write to path really goes: a symbolic link is followed, so that the link stays.
std::string real_target(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return buf;
    return path; // a dangling link: writing makes the file it names
}

// A new version of target, not yet in place.
struct new_version {
    std::string target;
    std::string temp;
    bool in_place = false; // a device or named pipe, written directly
};

void drop(new_version& v) {
    if (!v.in_place && !v.temp.empty()) ::unlink(v.temp.c_str());
    v.temp.clear();
}

// Writes prefix + content as the new version of target. existing tells whether prefix is the
// old content to keep (an append). Returns false with err set.
bool make_version(new_version& v, const std::string& path, std::string_view content, bool append,
                  int& err) {
    v.target = real_target(path);
    struct stat st;
    const bool exists = ::stat(v.target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        err = errno;
        return false;
    }
    if (exists && S_ISDIR(st.st_mode)) {
        err = EISDIR;
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a named pipe: no version can be made beside it. Opened without waiting
        // (a pipe without a reader is refused rather than blocking).
        v.in_place = true;
        const int fd = ::open(v.target.c_str(),
                              O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0));
        if (fd < 0) {
            err = errno;
            return false;
        }
        const int fl = ::fcntl(fd, F_GETFL);
        if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
        bool ok = write_all(fd, content, err);
        if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
            err = errno;
            ok = false;
        }
        if (::close(fd) != 0 && ok) {
            err = errno;
            ok = false;
        }
        return ok;
    }

    std::string old;
    if (exists && append) {
        const int in = ::open(v.target.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            err = errno;
            return false;
        }
        const bool ok = read_fd(in, old, err);
        ::close(in);
        if (!ok) return false;
    }
    std::string tmpl = dir_of(v.target) + "/." + base_of(v.target) + ".new-XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    v.temp = tmpl;
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Another owner cannot be kept by an ordinary user; the file becomes theirs.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 || (err = errno, false);
    ok = ok && write_all(fd, old, err) && write_all(fd, content, err);
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) drop(v);
    return ok;
}

bool put_in_place(new_version& v, int& err) {
    if (v.in_place) return true;
    if (::rename(v.temp.c_str(), v.target.c_str()) != 0) {
        err = errno;
        drop(v);
        return false;
    }
    v.temp.clear();
    // The rename itself is made durable with the directory.
    const int d = ::open(dir_of(v.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

int write_one(const std::string& path, std::string_view content, bool append,
              std::string& reason) {
    signals_held held;
    new_version v;
    int err = 0;
    if (!make_version(v, path, content, append, err) || !put_in_place(v, err)) {
        reason = sys_reason(err);
        return -1;
    }
    return 0;
}

} // namespace

int file_replace(const std::string& path, std::string_view content, std::string& reason) {
    return write_one(path, content, false, reason);
}

int file_append(const std::string& path, std::string_view content, std::string& reason) {
    return write_one(path, content, true, reason);
}

int files_replace(const std::vector<file_part>& parts, std::string& reason,
                  std::string& failed_path) {
    signals_held held;
    std::vector<new_version> made(parts.size());
    int err = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Devices and pipes cannot be written together with the others and undone.
        struct stat st;
        const std::string target = real_target(parts[i].path);
        if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        } else if (make_version(made[i], parts[i].path, parts[i].content, false, err)) {
            continue;
        }
        for (std::size_t k = 0; k < i; ++k)
            drop(made[k]);
        reason = sys_reason(err);
        failed_path = parts[i].path;
        return -1;
    }
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (put_in_place(made[i], err)) continue;
        // Only a rename can fail here (the directory went away or lost its rights); the ones
        // not yet renamed are dropped.
        for (std::size_t k = i + 1; k < made.size(); ++k)
            drop(made[k]);
        reason = sys_reason(err);
        failed_path = parts[i].path;
        return -1;
    }
    return 0;
}

int file_read_all(const std::string& path, std::string& text, std::string& reason) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return 1;
        reason = sys_reason(errno);
        return -1;
    }
    struct stat st;
    int err = 0;
    if (::fstat(fd, &st) != 0) {
        reason = sys_reason(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        reason = S_ISDIR(st.st_mode) ? sys_reason(EISDIR) : "Not a regular file";
        return -1;
    }
    const bool ok = read_fd(fd, text, err);
    ::close(fd);
    if (!ok) {
        reason = sys_reason(err);
        return -1;
    }
    return 0;
}

std::string write_failure_text(const std::string& path, const std::string& reason) {
    // The box is 50 columns inside; one leading blank.
    constexpr std::size_t room = 47;
    std::string name = path;
    if (name.size() > room) name = "..." + name.substr(name.size() - (room - 3));
    std::string why = reason;
    if (why.size() > room) why.resize(room);
    return "ERROR \n\r Cannot write:\n\r " + name + "\n\r " + why;
}
