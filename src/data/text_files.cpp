// Plain-text file helpers of the data-file readers: whole-file reads with a limit, line walking
// that tolerates CR LF line ends, locale-free numbers and companion file names.
#include "data/text_files.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

long long file_size_of(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

int read_text_file(const std::string& path, std::size_t max_bytes, std::string& out, bool prefix) {
    // Only regular files: a directory, a pipe or a device (an endless /dev/zero) is no data file,
    // and opening a pipe could wait for ever.
    if (!is_regular_file(path)) return -1;
    // A file too large by its size is refused before a byte of it is read.
    if (!prefix && file_size_of(path) > static_cast<long long>(max_bytes)) return 1;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::string buf;
    char chunk[8192];
    int status = 0;
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, f);
        if (got > 0) {
            if (buf.size() + got > max_bytes) {
                if (prefix)
                    buf.append(chunk, max_bytes - buf.size());
                else
                    status = 1;
                break;
            }
            buf.append(chunk, got);
        }
        if (got < sizeof chunk) {
            if (std::ferror(f)) status = -1;
            break;
        }
    }
    std::fclose(f);
    if (status == 0) out.swap(buf);
    return status;
}

bool next_line(text_lines& tl, std::string_view& line) {
    if (tl.pos >= tl.text.size()) return false;
    std::size_t end = tl.text.find('\n', tl.pos);
    std::size_t next = end;
    if (end == std::string_view::npos) {
        end = tl.text.size();
        next = end;
    } else {
        next = end + 1;
    }
    std::size_t len = end - tl.pos;
    if (len > 0 && tl.text[tl.pos + len - 1] == '\r') --len;
    line = tl.text.substr(tl.pos, len);
    tl.pos = next;
    return true;
}

// Parses the longest number at the start of s (optional sign, digits, fraction, exponent);
// returns the characters used, 0 when s does not start with a number.
static std::size_t parse_prefix(std::string_view s, double& v) {
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own beyond '-', and would read "inf"/"nan" too.
    if (i >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) return 0;
    double x = 0;
    auto r = std::from_chars(s.data() + i, s.data() + s.size(), x, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) return 0;
    if (r.ec == std::errc::result_out_of_range)
        x = HUGE_VAL; // made 0 by the caller's finiteness test, like any other overflow
    v = neg ? -x : x;
    return static_cast<std::size_t>(r.ptr - s.data());
}

double text_atof(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    double v = 0;
    if (parse_prefix(s.substr(i), v) == 0 || !std::isfinite(v)) return 0;
    return v;
}

long text_atoi(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    long v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
        if (v < 1000000000L) v = v * 10 + (s[i] - '0');
    if (v > 1000000000L) v = 1000000000L;
    return neg ? -v : v;
}

bool text_number(std::string_view tok, double& value) {
    double v = 0;
    if (tok.empty() || parse_prefix(tok, v) != tok.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Index of the extension's '.' in path, or npos: the first '.' of the file name after its first
// character (a leading dot names a hidden file, not an extension).
static std::size_t ext_pos(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (start + 1 >= path.size()) return std::string::npos;
    return path.find('.', start + 1);
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string change_ext(const std::string& path, std::string_view ext) {
    std::size_t dot = ext_pos(path);
    std::string out = dot == std::string::npos ? path : path.substr(0, dot);
    out.append(ext);
    return out;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

static std::string with_ext_case(const std::string& path, bool upper) {
    std::string out = path;
    std::size_t dot = ext_pos(out);
    if (dot == std::string::npos) return out;
    for (std::size_t i = dot + 1; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

std::string find_companion(const std::string& path) {
    if (is_regular_file(path)) return path;
    for (bool upper : {false, true}) {
        std::string alt = with_ext_case(path, upper);
        if (alt != path && is_regular_file(alt)) return alt;
    }
    return path;
}

std::string companion_for_write(const std::string& name, std::string_view ext) {
    std::string target = change_ext(name, ext);
    std::string found = find_companion(target);
    if (found != target || is_regular_file(target)) return found;
    std::size_t dot = ext_pos(name);
    if (dot == std::string::npos) return target;
    bool has_lower = false, has_upper = false;
    for (std::size_t i = dot + 1; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        has_lower = has_lower || std::islower(c);
        has_upper = has_upper || std::isupper(c);
    }
    return has_lower && !has_upper ? with_ext_case(target, false) : target;
}
