// Refusals, whole-file input and all-or-nothing output of the importers, built on the data
// readers' file helpers and the checked writes of several files together.
#include "formats/import_text.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "data/text_files.h"
#include "platform/file_write.h"

// Gives importers one way to report a fault, read a whole input and write their outputs. The file
// helpers fill the fault through refuse, which sets its three fields together, and fault_text
// later turns it into the message. The word and number helpers below keep no state.
std::string fault_text(const import_fault &f) {
    if (f.line > 0) return f.file + ":" + std::to_string(f.line) + ": " + f.what;
    return f.file + ": " + f.what;
}

int refuse(import_fault &f, const std::string &file, long line, std::string what) {
    f.file = file;
    f.line = line;
    f.what = std::move(what);
    return IMPORT_MALFORMED;
}

int read_input_file(const std::string &path, std::string &text, import_fault &f) {
    // Outside files may be large (a whole database); 1 GiB keeps a wrong argument from eating
    // the memory.
    constexpr std::size_t max_bytes = std::size_t(1) << 30;
    if (!is_regular_file(path) || read_text_file(path, max_bytes, text) != 0) {
        // refuse is called just to fill f; its malformed status is dropped because the caller must
        // see a file that can't be opened.
        refuse(f, path, 0, "cannot be read");
        return IMPORT_CANNOT_OPEN;
    }
    return 0;
}

int write_outputs(const output_files &files, bool overwrite, import_fault &f) {
    // Look at all targets before writing, so one existing file stops the whole set while nothing
    // has changed yet.
    for (const auto &[path, content] : files) {
        struct stat st {};
        if (!overwrite && ::stat(path.c_str(), &st) == 0) {
            refuse(f, path, 0, "exists already (--force replaces it)");
            return IMPORT_CANNOT_OPEN;
        }
    }
    std::vector<file_part> parts;
    for (const auto &[path, content] : files) parts.push_back({path, content});
    std::string reason, failed;
    if (files_replace(parts, reason, failed) != 0) {
        refuse(f, failed, 0, "cannot be written: " + reason);
        return IMPORT_CANNOT_OPEN;
    }
    return 0;
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t b = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // The views point into the caller's text, which must outlive them. Trailing blanks leave i
        // equal to b, so no empty word is added.
        if (i > b) out.push_back(line.substr(b, i - b));
    }
    return out;
}

std::string_view trim_blanks(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

std::string full_precision(double v) {
    char buf[40];
    // Tries rising precision until the text reads back equal: 0.1 stops at one digit, 1.0/3 needs
    // 16. NaN never compares equal and so keeps its 17-digit form.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (text_atof(buf) == v) break;
    }
    return buf;
}
