// What every importer of outside formats shares: the refusal of malformed input (file, line and
// what is wrong), the status codes, and writing a set of output files so that either all of them
// are written or none is. Leans on the plain-text helpers of the data readers.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int IMPORT_CANNOT_OPEN = -1; // the input cannot be read, or an output cannot be written
constexpr int IMPORT_MALFORMED = -81;  // the input is refused; the fault says where and why

// Where and why an input was refused. line is counted from 1; 0 when the fault is the file as a
// whole (empty, missing a required part).
struct import_fault {
    std::string file;
    long line = 0;
    std::string what;
};

// "FILE:LINE: what" (or "FILE: what" when line is 0), the form compilers use, so that editors
// can jump to it.
std::string fault_text(const import_fault &f);

// Sets f and returns IMPORT_MALFORMED, so that readers can write `return refuse(f, ...)`.
int refuse(import_fault &f, const std::string &file, long line, std::string what);

// Reads a whole input file. 0, or IMPORT_CANNOT_OPEN with f saying so.
int read_input_file(const std::string &path, std::string &text, import_fault &f);

// Output files (path, content). write_outputs writes them together (every new version is written
// before the first is renamed into place); an existing file is refused unless overwrite is set.
// 0, or IMPORT_CANNOT_OPEN with f naming the file and no file changed.
using output_files = std::vector<std::pair<std::string, std::string>>;
int write_outputs(const output_files &files, bool overwrite, import_fault &f);

// A line split at runs of blanks and tabs.
std::vector<std::string_view> split_words(std::string_view line);
// line without leading and trailing blanks, tabs and carriage returns.
std::string_view trim_blanks(std::string_view line);
// The shortest decimal text that reads back as exactly v ("%.17g" at most).
std::string full_precision(double v);
