// Runs one of the built programs headless in a scratch directory, with a key script, and gives
// back its exit status, standard output and error, and the screens its dump:/attrs: items wrote.
// Header-only; used by the end-to-end tests of tessarin and of tessarin-help.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

struct run_result {
    int status = -1; // exit status, or -1 when the program did not exit normally
    std::string out, err;
};

inline std::string slurp(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A scratch directory removed with everything in it when the object goes. The working directory
// of the test is put back too, as code run in the test process (the file chooser) may change it.
struct scratch {
    std::filesystem::path dir;
    std::filesystem::path old = std::filesystem::current_path();
    scratch() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tessarin-e2e-XXXXXX").string();
        if (char *d = mkdtemp(tmpl.data())) dir = std::filesystem::canonical(d);
    }
    ~scratch() {
        std::error_code ec;
        std::filesystem::current_path(old, ec);
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    scratch(const scratch &) = delete;
    scratch &operator=(const scratch &) = delete;

    std::filesystem::path file(const std::string &name) const { return dir / name; }

    // Runs program with args (no shell) in this directory, stdin closed, output into files.
    run_result run(const std::string &program, const std::vector<std::string> &args,
                   const std::string &script) const {
        { std::ofstream(file("keys.txt")) << script; }
        const std::string out = file("stdout.txt").string(), err = file("stderr.txt").string();
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            const int in = open("/dev/null", O_RDONLY);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || o < 0 || e < 0) _exit(126);
            dup2(in, 0);
            dup2(o, 1);
            dup2(e, 2);
            std::vector<std::string> all{program, "--ui=headless", "--keys", "keys.txt"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char *> argv;
            for (std::string &a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        run_result r;
        int ws = 0;
        if (pid > 0 && waitpid(pid, &ws, 0) == pid && WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    // The 25 text lines of a dump: item (UTF-8).
    std::vector<std::string> screen(const std::string &name) const {
        std::vector<std::string> rows;
        std::istringstream in(slurp(file(name)));
        std::string line;
        while (std::getline(in, line))
            rows.push_back(line);
        return rows;
    }

    // The attributes of an attrs: item: [row 0..24][col 0..79].
    std::vector<std::vector<int>> attrs(const std::string &name) const {
        std::vector<std::vector<int>> rows;
        std::istringstream in(slurp(file(name)));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            std::vector<int> row;
            std::string hex;
            while (ls >> hex)
                row.push_back(static_cast<int>(std::strtol(hex.c_str(), nullptr, 16)));
            rows.push_back(row);
        }
        return rows;
    }
};

// Whether some row of a screen holds what.
inline bool shows(const std::vector<std::string> &screen, const std::string &what) {
    for (const std::string &row : screen)
        if (row.find(what) != std::string::npos) return true;
    return false;
}

// Whether some row of a screen starts with what.
inline bool has_row(const std::vector<std::string> &screen, const std::string &what) {
    for (const std::string &row : screen)
        if (row.compare(0, what.size(), what) == 0) return true;
    return false;
}

// s cut or filled with blanks to n characters (one byte each).
inline std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// n copies of s; the tests build frame lines of code page 437 characters with it.
inline std::string repeat(const std::string &s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

} // namespace e2e
