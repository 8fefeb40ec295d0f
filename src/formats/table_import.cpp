// CSV/TSV reader, name matching, and the ".ACT" and groups writers of the table importer. The
// quoting rules are those of common spreadsheets; numbers go through the locale-free conversion
// of the data readers.
#include "formats/table_import.h"

#include <cmath>
#include <map>

#include "data/text_files.h"

// Reads a delimited table, matches one of its columns to the program's sequences by name, and
// writes the values or the groups cut from them as text lines. read_table goes through the text
// one character at a time and yields a header, rows of equal width and the line each row starts
// on, which match_column needs for its messages. sequence_names supplies the names in file order,
// and that order carries through the matched values to activity_file and groups_file. Reading and
// matching set their output only on success.
int read_table(const std::string &file, const std::string &text, imported_table &out,
               import_fault &f) {
    imported_table t;
    // The separator is chosen from the header line.
    const std::size_t eol = text.find('\n');
    const std::string_view head(text.data(), eol == std::string::npos ? text.size() : eol);
    char sep = ',';
    // A tab wins over a comma and a comma over a semicolon: a header "a;b,c" is split at the
    // comma. With none of them the table has a single column.
    if (head.find('\t') != std::string_view::npos) sep = '\t';
    else if (head.find(',') == std::string_view::npos && head.find(';') != std::string_view::npos)
        sep = ';';
    std::vector<std::string> row;
    std::string cell;
    long line = 1, row_line = 1;
    // was_quoted outlives the closing quote until the cell ends: it keeps the cell's blanks from
    // being trimmed and lets text after the quote be refused.
    bool quoted = false, was_quoted = false, any = false;
    std::size_t i = 0;
    // Closes the last cell and files the row. A line with a single empty cell is blank and
    // dropped; the first other line becomes the header, and later ones must match its width. A
    // line ",," has three cells and is not blank.
    auto end_row = [&]() -> int {
        row.push_back(was_quoted ? cell : std::string(trim_blanks(cell)));
        cell.clear();
        was_quoted = false;
        const bool blank = row.size() == 1 && row[0].empty();
        if (!blank) {
            if (t.header.empty()) {
                t.header = row;
            } else {
                if (row.size() != t.header.size())
                    return refuse(f, file, row_line,
                                  "has " + std::to_string(row.size()) + " cells, the header has " +
                                      std::to_string(t.header.size()));
                t.rows.push_back(row);
                t.lines.push_back(row_line);
            }
        }
        row.clear();
        return 0;
    };
    while (i < text.size()) {
        const char c = text[i];
        any = true;
        if (quoted) {
            if (c == '"') {
                // A doubled quote stands for one quote, and the extra step skips its second half:
                // "a""b" in quotes reads as a"b.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell.push_back('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A line end inside quotes belongs to the cell. line moves on but row_line does
                // not, so the row is still reported at the line where it starts.
                if (c == '\n') ++line;
                cell.push_back(c);
            }
        } else if (c == '"' && trim_blanks(cell).empty()) {
            // Reached only while the cell is blank so far; a quote further in, as in 5", is kept
            // as an ordinary character.
            quoted = true;
            was_quoted = true;
            cell.clear();
        } else if (c == sep) {
            row.push_back(was_quoted ? cell : std::string(trim_blanks(cell)));
            cell.clear();
            was_quoted = false;
        } else if (c == '\n') {
            if (int r = end_row()) return r;
            ++line;
            row_line = line;
        } else if (c != '\r') {
            // A carriage return outside quotes never gets here, so files with CR LF line ends read
            // the same. After a closing quote only blanks may follow, and they are dropped.
            if (was_quoted && c != ' ' && c != '\t')
                return refuse(f, file, line, "text follows the closing quote of a cell");
            if (!was_quoted) cell.push_back(c);
        }
        ++i;
    }
    if (quoted) return refuse(f, file, row_line, "a quoted cell is not closed");
    // Files the last row when the text does not end with a line end; if it does, cell and row are
    // both empty and no extra row arises.
    if (any && (!cell.empty() || !row.empty()))
        if (int r = end_row()) return r;
    if (t.header.empty()) return refuse(f, file, 0, "is empty");
    std::map<std::string, int> seen;
    for (std::size_t k = 0; k < t.header.size(); ++k) {
        if (t.header[k].empty())
            return refuse(f, file, 1, "header cell " + std::to_string(k + 1) + " is empty");
        // The count is 0 at the first sight of a name, so only a repeat is refused. Columns are
        // looked up by name and must be unique.
        if (seen[t.header[k]]++)
            return refuse(f, file, 1, "the column '" + t.header[k] + "' appears twice");
    }
    out = std::move(t);
    return 0;
}

std::vector<std::string> sequence_names(const std::string &seq_text) {
    std::vector<std::string> names;
    text_lines tl{seq_text};
    std::string_view line;
    // While set, lines that merely look like a name line are ignored, up to the "//" that closes
    // the entry.
    bool in_entry = false;
    while (next_line(tl, line)) {
        if (!in_entry && (line.substr(0, 1) == "D" || line.substr(1, 1) == "E")) {
            // An entry without a name still adds an empty string, so that position p in the list
            // stays the p-th entry.
            names.emplace_back(trim_blanks(line.size() > 2 ? line.substr(2) : std::string_view()));
            in_entry = true;
        } else if (line.substr(0, 2) == "//") {
            in_entry = false;
        }
    }
    return names;
}

namespace {

// Leaves the index in k and returns 0. On failure the message lists the existing columns, and k is
// past the end and must not be used.
int column_index(const imported_table &t, const std::string &name, const std::string &file,
                 import_fault &f, std::size_t &k) {
    for (k = 0; k < t.header.size(); ++k)
        if (t.header[k] == name) return 0;
    std::string have;
    for (const auto &h : t.header) have += (have.empty() ? "" : ", ") + h;
    return refuse(f, file, 1, "has no column '" + name + "' (its columns: " + have + ")");
}

std::string first_word(const std::string &s) {
    const auto words = split_words(s);
    return words.empty() ? std::string() : std::string(words[0]);
}

} // namespace

int match_column(const std::string &file, const imported_table &t, const std::string &name_column,
                 const std::string &column, bool log10, const std::vector<std::string> &names,
                 matched_column &out, import_fault &f) {
    // kn stays 0 when no name column is given, so the names are then taken from the first column.
    std::size_t kn = 0, kv = 0;
    if (!name_column.empty() && column_index(t, name_column, file, f, kn)) return IMPORT_MALFORMED;
    if (column_index(t, column, file, f, kv)) return IMPORT_MALFORMED;
    std::map<std::string, std::size_t> row_of;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const std::string key(trim_blanks(t.rows[r][kn]));
        if (key.empty()) continue;
        // emplace keeps the earlier row when the name exists, which lets the message give both
        // lines.
        auto [it, fresh] = row_of.emplace(key, r);
        if (!fresh)
            return refuse(f, file, t.lines[r],
                          "the name '" + key + "' is on line " + std::to_string(t.lines[it->second]) +
                              " already");
    }
    matched_column m;
    m.values.assign(names.size(), 0.0);
    m.found.assign(names.size(), false);
    std::vector<bool> used(t.rows.size(), false);
    for (std::size_t p = 0; p < names.size(); ++p) {
        auto it = row_of.find(names[p]);
        // The full name is tried first, then its first word, so a sequence "P1 wild type" finds
        // the row "P1". Two sequences with the same first word can share a row. Without a match
        // the value stays 0 and found stays false, which tells it from a real 0.
        if (it == row_of.end()) it = row_of.find(first_word(names[p]));
        if (it == row_of.end()) continue;
        const std::size_t r = it->second;
        const std::string &cell = t.rows[r][kv];
        double v = 0;
        // Only matched rows are converted, so text in the value column of an unused row does no
        // harm.
        if (!text_number(trim_blanks(cell), v))
            return refuse(f, file, t.lines[r],
                          "the " + column + " value '" + cell + "' of '" + it->first +
                              "' is not a number");
        if (log10) {
            // Written as a negation so that a NaN is refused along with zero and negative values;
            // 100 becomes 2.
            if (!(v > 0))
                return refuse(f, file, t.lines[r],
                              "the " + column + " value " + cell + " of '" + it->first +
                                  "' has no logarithm");
            v = std::log10(v);
        }
        m.values[p] = v;
        m.found[p] = true;
        used[r] = true;
    }
    // Rows with an empty name never entered the map, so they are listed here too, as empty
    // strings.
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        if (!used[r]) m.unused.push_back(t.rows[r][kn]);
    out = std::move(m);
    return 0;
}

std::string activity_file(const std::vector<double> &values) {
    std::string s;
    for (double v : values) s += full_precision(v) + "\n";
    return s;
}

// The group is 1 plus the number of cutoffs the value reaches, so the order of cuts does not
// matter. With cuts 5 and 7, 4.9 gives 1, 5 gives 2 and 8 gives 3; without cuts all values fall in
// group 1.
std::vector<int> groups_by_cutoffs(const std::vector<double> &values,
                                   const std::vector<double> &cuts) {
    std::vector<int> g;
    for (double v : values) {
        int k = 1;
        for (double c : cuts)
            if (v >= c) ++k;
        g.push_back(k);
    }
    return g;
}

std::string groups_file(const std::vector<int> &groups, const std::vector<std::string> &names) {
    std::string s;
    // groups decides the number of lines; where names is shorter, the line holds the group number
    // and a blank.
    for (std::size_t i = 0; i < groups.size(); ++i)
        s += std::to_string(groups[i]) + " " + (i < names.size() ? names[i] : std::string()) + "\n";
    return s;
}
