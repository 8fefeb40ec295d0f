// Residue matrix reader. The file is scanned character by character, so neither a long line nor
// a long token needs a buffer of a fixed size; values go to a buffer of the reader's own and are
// handed to the caller only when every row has the same length.
#include "data/matrix_files.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "data/text_files.h"

namespace {

constexpr std::size_t TITLE_MAX = 79;
constexpr std::size_t TOKEN_MAX = 31; // characters of a value token that are converted

struct mat_scan {
    int rows = 0;        // rows closed by a line feed
    int last_closed = 0; // values in the last closed row
    int first_len = -1;  // values in the first row, -1 before it
    bool ragged = false;
    bool open_row = false; // a last row without a line feed
    std::vector<double> values;
};

// Reads one title line (without its line end); false at the end of the file.
bool read_title(std::FILE* f, std::string& out) {
    int c = std::getc(f);
    if (c == EOF) return false;
    out.clear();
    while (c != EOF && c != '\n') {
        if (out.size() < TITLE_MAX) out.push_back(static_cast<char>(c));
        c = std::getc(f);
    }
    if (!out.empty() && out.back() == '\r' && c == '\n') out.pop_back();
    return true;
}

// A space, a carriage return (DOS line ends) and a NUL separate values; a line feed ends a row.
bool is_separator(int c) {
    return c == ' ' || c == '\r' || c == '\0';
}

void end_row(mat_scan& s, int count, bool closed) {
    if (s.first_len < 0)
        s.first_len = count;
    else if (count != s.first_len)
        s.ragged = true;
    if (closed) {
        ++s.rows;
        s.last_closed = count;
    } else {
        s.open_row = true;
    }
}

// Values are kept while fewer than keep are held: the caller's array takes no more.
void scan_rows(std::FILE* f, mat_scan& s, std::size_t keep) {
    std::string tok;
    for (;;) {
        int count = 0;
        bool any = false;
        int c = std::getc(f);
        if (c == EOF) return;
        for (;;) {
            if (c == EOF || c == '\n') break;
            if (is_separator(c)) {
                c = std::getc(f);
                continue;
            }
            tok.clear();
            while (c != EOF && c != '\n' && !is_separator(c)) {
                if (tok.size() < TOKEN_MAX) tok.push_back(static_cast<char>(c));
                c = std::getc(f);
            }
            ++count;
            any = true;
            if (s.values.size() < keep) s.values.push_back(text_atof(tok));
        }
        if (!any) return; // a blank line ends the matrix; the rest of the file is not read
        end_row(s, count, c == '\n');
        if (c == EOF) return;
    }
}

int scan(const std::string& fname, mat_scan& s, std::string* head1, std::string* head2,
         std::size_t keep) {
    if (!is_regular_file(fname)) return -1; // a pipe or a device would never end
    std::FILE* f = std::fopen(fname.c_str(), "rb");
    if (!f) return -1;
    std::string title;
    if (read_title(f, title)) {
        if (head1) *head1 = title;
        if (read_title(f, title)) {
            if (head2) *head2 = title;
            scan_rows(f, s, keep);
        }
    }
    std::fclose(f);
    return 0;
}

void report(const mat_scan& s, int& n, int& m) {
    n = s.rows + (s.open_row ? 1 : 0);
    m = s.ragged ? 0 : s.last_closed;
}

} // namespace

int chk_mat(const std::string& fname, int& n, int& m) {
    n = 0;
    m = 0;
    try {
        mat_scan s;
        int r = scan(fname, s, nullptr, nullptr, 0);
        if (r == 0) report(s, n, m);
        return r;
    } catch (const std::bad_alloc&) {
        return -2;
    }
}

int read_mat_rel(std::span<double> y, const std::string& fname, std::string& head1,
                 std::string& head2, int& n, int& m) {
    n = 0;
    m = 0;
    try {
        mat_scan s;
        std::string h1 = head1, h2 = head2;
        int r = scan(fname, s, &h1, &h2, y.size());
        if (r != 0) return r;
        report(s, n, m);
        if (!s.ragged) {
            std::size_t k = std::min(s.values.size(), y.size());
            std::copy_n(s.values.begin(), k, y.begin());
        }
        head1.swap(h1);
        head2.swap(h2);
        return 0;
    } catch (const std::bad_alloc&) {
        return -2;
    }
}
