// AAindex1 reader and ".PPT" writer. The database lists the values in the pairs of its I line
// (A/L R/K N/M ...), first row then second row; the writer reorders them to the residue
// alphabet of the program.
#include "formats/scale_import.h"

#include <cctype>

#include "data/text_files.h"
#include "data/records.h"

namespace {

// Turns AAindex1 text into property scale entries in three steps. read_aaindex walks the lines as
// a small state machine and collects entries, choose_entries picks those named by the keys and
// refuses missing values, and scale_file writes them in the program's residue order. Values stay
// text throughout, so they are written with the digits of the database. scale_file relies on each
// entry holding 20 values in the order of this string, which read_aaindex ensures. Both reading
// steps set their output only on success.
constexpr char AAINDEX_ORDER[] = "ARNDCQEGHILKMFPSTWYV";

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast is needed because tolower is undefined for negative char values, which bytes above
    // 127 can be.
    for (char &c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A hit counts only when no letter or digit touches it on either side: "helix" is found in
// "alpha-helix" but not in "helixes". After a rejected hit the search goes on one character
// further, so a later whole word is still found.
bool holds_word(const std::string &text, const std::string &word) {
    const std::string t = lower(text), w = lower(word);
    for (std::size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
        const bool left = at == 0 || !std::isalnum(static_cast<unsigned char>(t[at - 1]));
        const std::size_t e = at + w.size();
        const bool right = e >= t.size() || !std::isalnum(static_cast<unsigned char>(t[e]));
        if (left && right) return true;
    }
    return false;
}

} // namespace

int read_aaindex(const std::string &file, const std::string &text, std::vector<aaindex_entry> &out,
                 import_fault &f) {
    std::vector<aaindex_entry> all;
    text_lines tl{text};
    std::string_view line;
    long n = 0;
    bool open = false;
    // The count goes from 2 to 0 as the lines are read, and 0 then tells "//" that the entry's
    // values are complete.
    int value_lines = -1; // value lines still to read after an I record; -1 none pending
    char last = 0;        // the record the continuation lines belong to
    long entry_line = 0;
    while (next_line(tl, line)) {
        ++n;
        if (trim_blanks(line).empty()) continue;
        // Tested before the record letter, since value lines are indented and would otherwise be
        // taken for continuation lines. A "//" that comes too early is refused here as well, for
        // not holding ten values.
        if (value_lines > 0) {
            const auto words = split_words(line);
            if (words.size() != 10)
                return refuse(f, file, n, "a value line of " + all.back().accession + " holds " +
                                              std::to_string(words.size()) + " values, not 10");
            for (auto w : words) {
                double v;
                // NA is flagged but still stored below, so that the values after it keep their
                // positions.
                if (w == "NA") all.back().has_missing = true;
                else if (!text_number(w, v))
                    return refuse(f, file, n, "'" + std::string(w) + "' in " + all.back().accession +
                                                  " is not a number");
                all.back().values.emplace_back(w);
            }
            --value_lines;
            continue;
        }
        if (line.substr(0, 2) == "//") {
            if (!open) return refuse(f, file, n, "'//' without an entry");
            if (value_lines != 0)
                return refuse(f, file, n, "entry " + all.back().accession + " has no I record");
            open = false;
            value_lines = -1;
            continue;
        }
        const char rec = line[0];
        const std::string_view rest = line.size() > 2 ? trim_blanks(line.substr(2)) : "";
        if (rec == ' ') {
            if (!open) return refuse(f, file, n, "a continuation line outside an entry");
            // Only descriptions and authors are kept; continuations of other records are passed
            // over.
            if (last == 'D') all.back().description += " " + std::string(rest);
            else if (last == 'A') all.back().authors += " " + std::string(rest);
            continue;
        }
        if (rec == 'H') {
            if (open)
                return refuse(f, file, n, "entry " + all.back().accession +
                                              " (line " + std::to_string(entry_line) +
                                              ") does not end with '//'");
            if (rest.empty()) return refuse(f, file, n, "an H record without an accession");
            all.emplace_back();
            all.back().accession = std::string(rest);
            open = true;
            entry_line = n;
            value_lines = -1;
        } else if (!open) {
            // Also reached after a "//" when the next record is not an H line, since open is false
            // between entries.
            return refuse(f, file, n, "a record before the first H line");
        } else if (rec == 'D') {
            all.back().description = std::string(rest);
        } else if (rec == 'A') {
            all.back().authors = std::string(rest);
        } else if (rec == 'I') {
            all.back().line = n;
            value_lines = 2;
        }
        // Set for records that are not stored too, so that their continuation lines are not added
        // to the description or authors before them.
        last = rec;
    }
    if (open) return refuse(f, file, n, "entry " + all.back().accession + " does not end with '//'");
    if (all.empty()) return refuse(f, file, 0, "holds no AAindex entry (H lines)");
    out = std::move(all);
    return 0;
}

int choose_entries(const std::string &file, const std::vector<aaindex_entry> &all,
                   const std::vector<std::string> &keys, std::vector<aaindex_entry> &chosen,
                   import_fault &f) {
    std::vector<aaindex_entry> c;
    for (const auto &key : keys) {
        // The size before each key shows whether that key found anything. Descriptions are
        // searched only when no accession matched, and an entry found by two keys is taken twice.
        std::size_t before = c.size();
        for (const auto &e : all)
            if (e.accession == key) c.push_back(e);
        if (c.size() == before)
            for (const auto &e : all)
                if (holds_word(e.description, key)) c.push_back(e);
        if (c.size() == before)
            return refuse(f, file, 0, "no entry has the accession or a description word '" + key + "'");
    }
    // Only chosen entries are checked, so a database with gaps elsewhere remains usable.
    for (const auto &e : c)
        if (e.has_missing)
            return refuse(f, file, e.line, "entry " + e.accession +
                                               " has missing values (NA); a scale needs all 20");
    chosen = std::move(c);
    return 0;
}

std::string scale_file(const std::vector<aaindex_entry> &entries) {
    std::string s;
    for (const auto &e : entries) {
        std::string name = e.accession + " " + e.description;
        // The cut comes before the line end is added, so the limit counts the text alone.
        if (name.size() > std::size_t(SCALE_NAME_SIZE)) name.resize(SCALE_NAME_SIZE);
        s += name + "\n";
        // The free-text line is cut like the name, so that no reader meets a longer line.
        std::string source = "AAindex1 " + e.accession + "; " + e.authors;
        if (source.size() > std::size_t(SCALE_NAME_SIZE)) source.resize(SCALE_NAME_SIZE);
        s += source + "\n";
        for (int a = 0; a < 20; ++a) {
            // Looks up where the database keeps this residue. For C, second in the program's
            // order, k stops at 4 and the fifth stored value is written. The search has no end
            // test: each letter of AMINO_ALPHABET must occur in AAINDEX_ORDER.
            const char res = AMINO_ALPHABET[a];
            int k = 0;
            while (AAINDEX_ORDER[k] != res) ++k;
            s += e.values[std::size_t(k)];
            // Breaks after the tenth and twentieth value give the two lines of ten.
            s += (a == 9 || a == 19) ? "\n" : " ";
        }
    }
    return s;
}
