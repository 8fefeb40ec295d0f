// Aligned FASTA, Clustal, Stockholm and MSF readers and the ".ALI"/".SEQ" writer. Each reader is
// one pass over the lines (numbered for the refusals); rows are checked by one shared routine.
// Leans on the data readers' line walker and limits.
#include "formats/alignment_import.h"

#include <cctype>
#include <cmath>
#include <map>

#include "data/protein_set_files.h"
#include "data/text_files.h"
#include "data/records.h"

namespace {

// substr clips to the length of s, so a line shorter than the prefix compares unequal and no
// length test is needed.
bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string lower(std::string s) {
    // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
    // above 127 have where char is signed.
    for (char &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Appends the residues of piece to row: letters stay, '-', '.' and '~' become '-', blanks are
// skipped. Anything else refuses the line, naming the character and its column.
int add_residues(std::string &row, std::string_view piece, std::size_t col0,
                 const std::string &file, long line, import_fault &f) {
    // The index i also counts the blanks that are skipped, so col0 + i + 1 is the 1-based column
    // in the original line: a bad character at i = 2 of a piece that starts at offset 10 is
    // reported at column 13. Residues before it are already in row by then, so a caller has to
    // drop the row when this refuses.
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(piece[i]);
        // Letters keep their case and are not checked against an amino-acid alphabet. Digits and
        // '*' fall through to the refusal.
        if (std::isalpha(c)) row.push_back(char(c));
        else if (c == '-' || c == '.' || c == '~') row.push_back('-');
        else if (c == ' ' || c == '\t' || c == '\r') continue;
        else {
            std::string shown = std::isprint(c) ? std::string(1, char(c))
                                                : "\\x" + std::to_string(int(c));
            return refuse(f, file, line,
                          "'" + shown + "' at column " + std::to_string(col0 + i + 1) +
                              " is neither a residue letter nor a gap");
        }
    }
    return 0;
}

// Every row as long as the first, at least one sequence with at least one column.
int check_rows(const imported_alignment &a, const std::vector<long> &lines,
               const std::string &file, import_fault &f) {
    // Line number 0 is passed where the refusal concerns the file as a whole. For the tests below,
    // lines must hold one entry per row, in row order.
    if (a.rows.empty()) return refuse(f, file, 0, "holds no sequence");
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        // This test comes before the length comparison, so an empty first row is refused at i = 0
        // and never serves as the reference length.
        if (a.rows[i].empty())
            return refuse(f, file, lines[i], "sequence '" + a.names[i] + "' has no residues");
        if (a.rows[i].size() != a.rows[0].size())
            return refuse(f, file, lines[i],
                          "sequence '" + a.names[i] + "' has " + std::to_string(a.rows[i].size()) +
                              " columns, '" + a.names[0] + "' has " +
                              std::to_string(a.rows[0].size()));
    }
    return 0;
}

// A '>' line opens a new row, and the residue lines after it are appended to that last row, so a
// sequence may be wrapped at any width. The name is the whole rest of the '>' line, description
// included, with the outer blanks trimmed.
int read_fasta(const std::string &file, const std::string &text, imported_alignment &a,
               import_fault &f) {
    std::vector<long> lines;
    text_lines tl{text};
    std::string_view line;
    long n = 0;
    while (next_line(tl, line)) {
        ++n;
        // Only a '>' in the first column opens a record. In " >x" the line goes to add_residues,
        // which refuses the '>' at column 2.
        if (!line.empty() && line[0] == '>') {
            const std::string name(trim_blanks(line.substr(1)));
            if (name.empty()) return refuse(f, file, n, "a '>' line without a name");
            a.names.push_back(name);
            a.rows.emplace_back();
            // Remembers the '>' line, so that check_rows can point at the sequence's start once
            // the whole text has been read.
            lines.push_back(n);
        } else if (!trim_blanks(line).empty() && line[0] != ';') {
            // Without this test a.rows.back() would be called on an empty vector.
            if (a.rows.empty()) return refuse(f, file, n, "residues before the first '>' line");
            if (int r = add_residues(a.rows.back(), line, 0, file, n, f)) return r;
        }
    }
    return check_rows(a, lines, file, f);
}

// Clustal and the body of MSF share one layout: blocks of "name residues" lines, every block
// naming the sequences in the same order. order_fixed: the names are declared beforehand (MSF).
int read_blocks(const std::string &file, text_lines tl, long n, imported_alignment &a,
                std::vector<long> &lines, bool msf, import_fault &f) {
    // For MSF the map is filled here from the declared names; for Clustal it starts empty, grows
    // during the first block and serves there to find repeated names.
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < a.names.size(); ++i) index[a.names[i]] = i;
    // Has to be taken before the loop, because a Clustal first block adds to a.names and the test
    // would then change its answer midway.
    const bool declared = !a.names.empty();
    std::size_t in_block = 0; // lines of the current block so far
    bool first_block = true;
    std::string_view line;
    while (next_line(tl, line)) {
        ++n;
        // A blank line closes a block only if the block had sequence lines, so several blank lines
        // in a row, or a conservation line made of blanks only, change nothing more. A last block
        // that ends with the text does not pass here; if it lacks sequences, their rows stay short
        // and check_rows refuses them.
        if (trim_blanks(line).empty()) {
            if (in_block > 0) {
                if (!first_block && !declared && in_block != a.names.size())
                    return refuse(f, file, n - 1,
                                  "block has " + std::to_string(in_block) + " sequences, the first has " +
                                      std::to_string(a.names.size()));
                first_block = false;
                in_block = 0;
            }
            continue;
        }
        // Clustal's conservation lines start with a blank; so do MSF's position rulers.
        if (line[0] == ' ' || line[0] == '\t') continue;
        const auto words = split_words(line);
        if (msf) {
            // A ruler that starts in the first column, such as "1 50", consists of digits only.
            // One non-digit in any word makes the line a sequence line, so a numeric name followed
            // by residues is still read.
            bool ruler = true;
            for (auto w : words)
                for (char c : w)
                    if (!std::isdigit(static_cast<unsigned char>(c))) ruler = false;
            if (ruler) continue;
        }
        const std::string name(words[0]);
        if (words.size() < 2)
            return refuse(f, file, n, "'" + name + "' is followed by no residues");
        std::size_t k;
        // Declared names are looked up, so their order within a block is free and a block may
        // leave some out; read_msf compares the total lengths with 'Len:' afterwards.
        if (declared) {
            auto it = index.find(name);
            if (it == index.end())
                return refuse(f, file, n, "'" + name + "' is not among the declared sequences");
            k = it->second;
        } else if (first_block) {
            if (index.count(name))
                return refuse(f, file, n, "'" + name + "' appears twice in one block");
            k = a.names.size();
            index[name] = k;
            a.names.push_back(name);
            a.rows.emplace_back();
            lines.push_back(n);
        } else {
            // Later blocks are matched by position. If the first block has A, B and the second
            // starts with B, in_block is 0, A is expected and the line is refused. The size test
            // must stand first, since it guards a.names[in_block].
            if (in_block >= a.names.size() || a.names[in_block] != name)
                return refuse(f, file, n,
                              "'" + name + "' where the first block has " +
                                  (in_block < a.names.size() ? "'" + a.names[in_block] + "'"
                                                             : std::string("no more sequences")));
            k = in_block;
        }
        std::size_t last = words.size();
        // Clustal may end a line with the running residue count.
        if (!msf && last > 2) {
            bool digits = true;
            for (char c : words[last - 1])
                if (!std::isdigit(static_cast<unsigned char>(c))) digits = false;
            if (digits) --last;
        }
        // Residues may be split into several words. The pointer difference gives each word's
        // offset in the line for the reported column, which relies on the words being views into
        // line and not copies.
        for (std::size_t w = 1; w < last; ++w)
            if (int r = add_residues(a.rows[k], words[w], std::size_t(words[w].data() - line.data()),
                                     file, n, f))
                return r;
        // Counts sequence lines only, as it is also the index of the name expected next in later
        // blocks.
        ++in_block;
    }
    return 0;
}

int read_clustal(const std::string &file, const std::string &text, imported_alignment &a,
                 import_fault &f) {
    text_lines tl{text};
    std::string_view line;
    // Consumes the header. read_blocks gets its own copy of tl, already past this line, and the
    // count 1, so its line numbers continue correctly. The names are still empty, which makes it
    // learn them from the first block.
    if (!next_line(tl, line) || !starts_with(line, "CLUSTAL"))
        return refuse(f, file, 1, "does not start with a CLUSTAL header line");
    std::vector<long> lines;
    if (int r = read_blocks(file, tl, 1, a, lines, false, f)) return r;
    return check_rows(a, lines, file, f);
}

int read_stockholm(const std::string &file, const std::string &text, imported_alignment &a,
                   import_fault &f) {
    text_lines tl{text};
    std::string_view line;
    if (!next_line(tl, line) || !starts_with(trim_blanks(line), "# STOCKHOLM"))
        return refuse(f, file, 1, "does not start with a '# STOCKHOLM 1.0' line");
    std::map<std::string, std::size_t> index;
    std::vector<long> lines;
    long n = 1;
    bool ended = false;
    while (next_line(tl, line)) {
        ++n;
        const std::string_view t = trim_blanks(line);
        // Stockholm markup lines (#=GF, #=GS, #=GR, #=GC) begin with '#' and are skipped along
        // with comments, so annotation is dropped.
        if (t.empty() || t[0] == '#') continue;
        // Reading stops at the first "//", so anything after it, a second alignment included, is
        // ignored.
        if (t == "//") {
            ended = true;
            break;
        }
        const auto words = split_words(t);
        if (words.size() != 2)
            return refuse(f, file, n, "expected a name and its residues, found " +
                                          std::to_string(words.size()) + " words");
        const std::string name(words[0]);
        auto it = index.find(name);
        std::size_t k;
        // A new name opens a row and a known one continues its row, which lets wrapped alignments
        // repeat the names in any order. Unequal totals are left to check_rows.
        if (it == index.end()) {
            k = a.names.size();
            index[name] = k;
            a.names.push_back(name);
            a.rows.emplace_back();
            lines.push_back(n);
        } else {
            k = it->second;
        }
        // The offset is measured from line, not from the trimmed t, so that leading blanks count
        // in the reported column.
        if (int r = add_residues(a.rows[k], words[1], std::size_t(words[1].data() - line.data()),
                                 file, n, f))
            return r;
    }
    // A missing end mark is treated as a truncated file, even if the rows read so far have equal
    // lengths.
    if (!ended) return refuse(f, file, n, "the alignment does not end with a '//' line");
    return check_rows(a, lines, file, f);
}

// Works in two stages: the header up to "//" yields names, empty rows and expected lengths under
// one common index, then read_blocks fills the rows from the body. Header lines other than 'Name:'
// lines are passed over.
int read_msf(const std::string &file, const std::string &text, imported_alignment &a,
             import_fault &f) {
    text_lines tl{text};
    std::string_view line;
    long n = 0;
    std::vector<long> lines;
    std::vector<long> lengths;
    bool body = false;
    while (next_line(tl, line)) {
        ++n;
        const std::string_view t = trim_blanks(line);
        if (t == "//") {
            body = true;
            break;
        }
        const auto words = split_words(t);
        if (!words.empty() && words[0] == "Name:") {
            if (words.size() < 2) return refuse(f, file, n, "a 'Name:' line without a name");
            const std::string name(words[1]);
            // Names must be unique because read_blocks maps each to one row; a second entry would
            // take over the map and leave the first row empty.
            for (const auto &old : a.names)
                if (old == name) return refuse(f, file, n, "'" + name + "' is declared twice");
            long len = -1;
            // Starts after the name and stops one word early, so that words[w + 1] exists.
            for (std::size_t w = 2; w + 1 < words.size(); ++w)
                if (words[w] == "Len:") {
                    double v = 0;
                    // The upper bound keeps the conversion to long in range, and the floor
                    // comparison refuses fractions (12.5 against 12) as well as NaN, which is
                    // unequal to itself.
                    if (!text_number(words[w + 1], v) || v < 1 || v > 1e9 || v != std::floor(v))
                        return refuse(f, file, n, "'Len:' is not a positive whole number");
                    len = long(v);
                }
            if (len < 0) return refuse(f, file, n, "'Name: " + name + "' has no 'Len:'");
            a.names.push_back(name);
            a.rows.emplace_back();
            lines.push_back(n);
            lengths.push_back(len);
        }
    }
    if (!body) return refuse(f, file, n, "no '//' line ends the header");
    // An empty name list would make read_blocks behave as for Clustal and take the names from the
    // body, so it is refused first.
    if (a.names.empty()) return refuse(f, file, n, "the header declares no sequence ('Name:' lines)");
    if (int r = read_blocks(file, tl, n, a, lines, true, f)) return r;
    // Each row is compared with its own declared length, and the refusal points at its 'Name:'
    // line. Rows declared as 10 and 12 can both pass here; check_rows then refuses the unequal
    // pair.
    for (std::size_t i = 0; i < a.rows.size(); ++i)
        if (long(a.rows[i].size()) != lengths[i])
            return refuse(f, file, lines[i],
                          "'" + a.names[i] + "' has " + std::to_string(a.rows[i].size()) +
                              " residues and gaps, its 'Len:' says " + std::to_string(lengths[i]));
    return check_rows(a, lines, file, f);
}

} // namespace

// The comparison ignores case. Any other word gives unknown, which read_alignment refuses.
alignment_format alignment_format_named(const std::string &word) {
    const std::string w = lower(word);
    if (w == "fasta") return alignment_format::fasta;
    if (w == "clustal") return alignment_format::clustal;
    if (w == "stockholm") return alignment_format::stockholm;
    if (w == "msf") return alignment_format::msf;
    return alignment_format::unknown;
}

alignment_format guess_alignment_format(const std::string &text) {
    text_lines tl{text};
    std::string_view line;
    bool first = true;
    while (next_line(tl, line)) {
        const std::string_view t = trim_blanks(line);
        if (t.empty()) continue;
        // The marks of FASTA, Clustal and Stockholm count only on the first line that is not
        // blank. The MSF marks below are looked for on every line up to "//", since free text may
        // precede the "MSF:" line.
        if (first) {
            if (t[0] == '>') return alignment_format::fasta;
            if (starts_with(t, "CLUSTAL")) return alignment_format::clustal;
            if (starts_with(t, "# STOCKHOLM")) return alignment_format::stockholm;
        }
        first = false;
        if (t.find("MSF:") != std::string_view::npos || starts_with(t, "!!AA_MULTIPLE_ALIGNMENT") ||
            starts_with(t, "PileUp"))
            return alignment_format::msf;
        if (t == "//") break;
    }
    return alignment_format::unknown;
}

int read_alignment(const std::string &file, const std::string &text, alignment_format format,
                   imported_alignment &out, import_fault &f) {
    // The readers fill a local alignment that is moved to out only after success, so a refusal
    // leaves the caller's alignment as it was, without half-read rows.
    imported_alignment a;
    int r = 0;
    switch (format) {
    case alignment_format::fasta: r = read_fasta(file, text, a, f); break;
    case alignment_format::clustal: r = read_clustal(file, text, a, f); break;
    case alignment_format::stockholm: r = read_stockholm(file, text, a, f); break;
    case alignment_format::msf: r = read_msf(file, text, a, f); break;
    case alignment_format::unknown:
        return refuse(f, file, 0, "is in no alignment format known here (FASTA, Clustal, "
                                  "Stockholm, MSF)");
    }
    if (r != 0) return r;
    out = std::move(a);
    return 0;
}

int alignment_files(const std::string &file, const imported_alignment &a, std::string &ali,
                    std::string &seq, import_fault &f) {
    // The sequence file's lines are at most 149 characters: "DE " and the name.
    constexpr std::size_t max_name = 146;
    // t becomes the alignment file, a header with the column count and then one row per line; s
    // becomes the sequence file, one "DE" entry per name. Both follow row order, which is what
    // ties a name to its row. Three rows of 5 columns take 11 + 3 * 6 = 29 bytes in t.
    std::string s, t = "Seq.file " + std::to_string(a.rows.empty() ? 0 : a.rows[0].size()) + "\n";
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        if (a.names[i].size() > max_name)
            return refuse(f, file, 0, "the name '" + a.names[i].substr(0, 20) + "...' is longer than " +
                                          std::to_string(max_name) + " characters");
        t += a.rows[i] + "\n";
        s += "DE " + a.names[i] + "\n//\n";
    }
    // The limits apply to the complete texts, headers and line ends included. Both sizes are
    // tested before either output is assigned, so a refusal changes neither ali nor seq.
    if (t.size() > ALI_MAX_BYTES)
        return refuse(f, file, 0, "the alignment file would take " + std::to_string(t.size()) +
                                      " bytes; the program reads at most " +
                                      std::to_string(ALI_MAX_BYTES));
    if (s.size() > SEQ_MAX_BYTES)
        return refuse(f, file, 0, "the sequence file would take " + std::to_string(s.size()) +
                                      " bytes; the program reads at most " +
                                      std::to_string(SEQ_MAX_BYTES));
    ali = std::move(t);
    seq = std::move(s);
    return 0;
}
