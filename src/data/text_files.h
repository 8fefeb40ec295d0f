// Plain-text file helpers shared by the data-file readers and writers: reading a whole file with
// a size limit, walking its lines with carriage returns before line ends dropped, locale-free
// number conversion, and the names of a data set's companion files (".ALI", ".SEQ", ".ACT",
// ".EXP"), which are found whatever the case of their extension.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// True when path names a regular file (not a directory, pipe or device).
bool is_regular_file(const std::string& path);

// The largest data file the readers take into memory (1 GiB): far beyond any alignment, sequence
// or scale file of a real data set, and small enough that reading one cannot exhaust memory.
constexpr std::size_t DATA_FILE_MAX_BYTES = std::size_t(1) << 30;

// The size of the regular file at path in bytes; -1 when it is none or cannot be examined.
long long file_size_of(const std::string& path);

// Reads the whole file into out. Returns 0; -1 when it cannot be opened or read; 1 when it holds
// more than max_bytes. With prefix set, a longer file is not an error: out gets its first
// max_bytes bytes. out is changed only when 0 is returned.
int read_text_file(const std::string& path, std::size_t max_bytes, std::string& out,
                   bool prefix = false);

// Lines of a text held in memory. Each line is returned without its line feed; a carriage
// return right before the line feed (or at the end of the text) is dropped too.
struct text_lines {
    std::string_view text;
    std::size_t pos = 0;
};
// Gives the next line; false at the end of the text. A last line without a line feed is still a
// line; an empty text has no lines.
bool next_line(text_lines& tl, std::string_view& line);

// The standard decimal conversion of the C library (leading white space skipped, then the longest
// number; 0 when there is none) without its dependence on the locale. A value that is not finite
// (an overflow, "inf", "nan") reads as 0.
double text_atof(std::string_view s);
// The standard integer conversion (leading white space, sign, digits; 0 when there are none),
// with values beyond +-1,000,000,000 clamped there.
long text_atoi(std::string_view s);
// Converts the whole of tok as one decimal number. Returns false (value untouched) when tok is
// not entirely a finite number.
bool text_number(std::string_view tok, double& value);

// The file name of path: the part after its last '/' (all of path when it has none).
std::string base_name(const std::string& path);
// path with its extension replaced by ext (".SEQ"): the file name (the part after the last '/')
// is cut at its first '.' after its first character, and ext appended.
std::string change_ext(const std::string& path, std::string_view ext);
// The file to open for path: path itself when it exists, else path with its extension in lower
// case or in upper case when such a file exists, else path unchanged.
std::string find_companion(const std::string& path);
// The file to write for name with the extension ext: an existing file of that name in either
// case of the extension, else a new one whose extension follows the case of name's own
// extension (lower case when that is all lower case, else ext as given).
std::string companion_for_write(const std::string& name, std::string_view ext);
