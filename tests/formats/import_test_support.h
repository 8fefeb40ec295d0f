// Helpers of the importer tests: running `tessarin-import` in process on files of a scratch
// directory, and the bundled example set's files.
#pragma once

#include <string>
#include <vector>

#include "data/data_test_util.h"
#include "formats/import_command.h"

struct import_run {
    int status = 0;
    std::string out, err;
};

inline import_run run_import_args(const std::vector<std::string> &args) {
    import_run r;
    r.status = run_import(args, r.out, r.err);
    return r;
}

inline std::string example(const std::string &name) {
    return read_all(std::string(TESSARIN_SOURCE_DIR) + "/examples/" + name);
}

inline bool file_exists(const std::string &path) { return std::filesystem::exists(path); }

// Files of the scratch directory (to check that a refused import wrote nothing).
inline std::size_t files_in(const scratch_dir &d) {
    std::size_t n = 0;
    for (const auto &e : std::filesystem::directory_iterator(d.dir)) n += e.is_regular_file();
    return n;
}
