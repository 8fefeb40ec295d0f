// Scratch files for the fuzzing harnesses: the readers take paths, so each input is written to a
// file in one directory per harness process, removed when the process ends. Header-only.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline const std::string& scratch_dir() {
    // Kept for the whole process (the removal at exit runs after the statics are gone).
    static const std::string* dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "tessarin-fuzz-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        auto* d = new std::string(t + "/");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch_dir(), ec);
        });
        return d;
    }();
    return *dir;
}

// Writes bytes as the file name in the scratch directory and returns its path.
inline std::string write_file(const std::string& name, std::string_view bytes) {
    const std::string path = scratch_dir() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                   std::streamsize(bytes.size()));
    return path;
}

// The input cut at every record separator byte (0x1E) into at most n parts; missing parts are
// empty. Harnesses whose reader takes several files get one part per file.
inline std::vector<std::string_view> parts(const std::uint8_t* data, std::size_t size,
                                           std::size_t n) {
    std::vector<std::string_view> out;
    std::string_view all(reinterpret_cast<const char*>(data), size);
    while (out.size() + 1 < n) {
        const std::size_t cut = all.find('\x1e');
        if (cut == std::string_view::npos) break;
        out.push_back(all.substr(0, cut));
        all.remove_prefix(cut + 1);
    }
    out.push_back(all);
    out.resize(n);
    return out;
}

} // namespace fuzz
