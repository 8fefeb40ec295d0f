// OS services on Linux: the front end's clock, delays and bell; the current directory in the
// drive + directory form the system builds paths from (the drive is always empty, the directory
// an absolute path with a leading and a trailing '/'); starting other programs.
#include "platform/os_services.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <vector>

#include "platform/frontend.h"

std::int64_t plat_time_ms() { return platform_frontend().now_ms(); }

void plat_delay(int ms) {
    if (ms > 0)
        platform_frontend().delay_ms(ms);
}

void plat_bell() { platform_frontend().bell(); }

int getdrivdir(std::string& drive, std::string& dir) {
    std::vector<char> buf(PATH_MAX + 1);
    for (;;) {
        if (getcwd(buf.data(), buf.size()) != nullptr)
            break;
        if (errno != ERANGE || buf.size() > (1u << 20))
            return -1;
        buf.resize(buf.size() * 2);
    }
    drive.clear();
    dir = buf.data();
    if (dir.empty() || dir[0] != '/')
        return -1; // "(unreachable)" and the like: not a directory we can build paths on
    if (dir.back() != '/')
        dir += '/';
    return 0;
}

std::string plat_native_path(const std::string& typed) {
    std::string p = typed;
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
        p.erase(0, 2);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

int setdrivdir(const std::string& path) {
    std::string p = plat_native_path(path);
    // The directory of the path is everything up to its last separator; what follows is a file
    // name or a mask, except "." and "..", which name directories.
    std::string dir;
    std::size_t slash = p.rfind('/');
    std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    if (last == "." || last == "..")
        dir = p;
    else if (slash != std::string::npos)
        dir = p.substr(0, slash + 1);
    if (dir.empty()) {
        std::string d, cur;
        return getdrivdir(d, cur) == 0 ? 0 : -1;
    }
    return chdir(dir.c_str()) == 0 ? 0 : -1;
}

int plat_run_command(const std::string& line) { return platform_frontend().run_shell(line); }

int plat_run_command_shown(const std::string& line, std::string& output, bool& on_terminal) {
    return platform_frontend().run_shell_shown(line, output, on_terminal);
}

int plat_run_program(const std::vector<std::string>& argv) {
    if (argv.empty())
        return -1;
    return platform_frontend().run_program(argv);
}

std::string plat_program_dir() {
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return "./";
    std::string exe(buf.data(), static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return "./";
    return exe.substr(0, slash + 1);
}
