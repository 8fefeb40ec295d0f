// Helpers of the data-file tests: a scratch directory per test, files written from strings, and
// files read back whole for byte-for-byte comparisons.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// A fresh directory under the system's temporary directory, removed with everything in it.
struct scratch_dir {
    std::filesystem::path dir;
    scratch_dir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tessarin-data-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) dir = p;
    }
    ~scratch_dir() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    // Writes text as the file name in the directory and returns its path.
    std::string write(const std::string& name, const std::string& text) const {
        std::string path = (dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out << text;
        return path;
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // A file of size bytes that takes no room on disk (a hole), for the size limits.
    std::string sparse(const std::string& name, std::uintmax_t size) const {
        std::string p = write(name, "");
        std::filesystem::resize_file(p, size);
        return p;
    }
};

inline std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string fixture(const std::string& rel) {
    return std::string(TESSARIN_TEST_DATA) + "/" + rel;
}
