// NCBI/EMBOSS substitution matrix reader and the ".MAT" writer. Leans on the data readers' line
// walker and number conversion.
#include "formats/matrix_import.h"

#include <algorithm>
#include <cctype>

#include "data/text_files.h"
#include "data/records.h"

// Turns the text of a substitution matrix into a table of similarities and then into the text of a
// matrix file. read_substitution_matrix checks the input and reorders its scores to the residue
// order, similarity_matrix applies the rule chosen by this word lookup and adds the gap row and
// column, and matrix_file prints the result. The steps share no state beyond the values passed
// along, and a refused input must not go on to the second step.
similarity_rule similarity_rule_named(const std::string &word) {
    if (word == "identity") return similarity_rule::identity;
    if (word == "positive") return similarity_rule::positive;
    if (word == "scaled") return similarity_rule::scaled;
    return similarity_rule::unknown;
}

namespace {

// Position of a letter in the residue order, in either case, or -1 for another character. The cast
// to unsigned char matters because toupper is undefined for negative char values.
int residue_index(char c) {
    const char u = char(std::toupper(static_cast<unsigned char>(c)));
    for (int i = 0; i < 20; ++i)
        if (AMINO_ALPHABET[i] == u) return i;
    return -1;
}

} // namespace

int read_substitution_matrix(const std::string &file, const std::string &text,
                             substitution_matrix &out, import_fault &f) {
    text_lines tl{text};
    std::string_view line;
    long n = 0, header_line = 0;
    std::vector<int> cols; // residue index of each header column (-1: other letter)
    std::vector<bool> row_seen(20, false);
    std::vector<std::string> letters;
    std::vector<double> score(400, 0.0);
    while (next_line(tl, line)) {
        // n also counts the blank and comment lines skipped below, so refusals name the line an
        // editor shows.
        ++n;
        const std::string_view t = trim_blanks(line);
        if (t.empty() || t[0] == '#') continue;
        const auto words = split_words(t);
        // The first line that is neither blank nor a comment is taken as the header, and the lines
        // after it as rows.
        if (header_line == 0) {
            header_line = n;
            std::vector<bool> seen(20, false);
            for (auto w : words) {
                if (w.size() != 1)
                    return refuse(f, file, n, "the header holds '" + std::string(w) +
                                                  "', not one letter per column");
                for (const auto &l : letters)
                    if (l == w) return refuse(f, file, n, "the letter " + std::string(w) +
                                                              " heads two columns");
                letters.emplace_back(w);
                cols.push_back(residue_index(w[0]));
                if (cols.back() >= 0) seen[std::size_t(cols.back())] = true;
            }
            // Extra letters are welcome in the header, but a missing residue would leave a column
            // of zeros that looks like real scores.
            for (int a = 0; a < 20; ++a)
                if (!seen[std::size_t(a)])
                    return refuse(f, file, n, std::string("the header has no column for ") +
                                                  AMINO_ALPHABET[a]);
            continue;
        }
        const std::string_view lead = words[0];
        if (lead.size() != 1)
            return refuse(f, file, n, "the row starts with '" + std::string(lead) +
                                          "', not with its letter");
        if (std::find(letters.begin(), letters.end(), std::string(lead)) == letters.end())
            return refuse(f, file, n, "the row letter " + std::string(lead) + " heads no column");
        // The lead letter is one of the words, hence the minus 1. Equal counts are what allow vals
        // to be indexed by header column further down.
        if (words.size() - 1 != cols.size())
            return refuse(f, file, n, "the row " + std::string(lead) + " has " +
                                          std::to_string(words.size() - 1) + " values, the header " +
                                          std::to_string(cols.size()) + " columns");
        const int r = residue_index(lead[0]);
        std::vector<double> vals;
        for (std::size_t k = 1; k < words.size(); ++k) {
            double v;
            if (!text_number(words[k], v))
                return refuse(f, file, n, "'" + std::string(words[k]) + "' in row " +
                                              std::string(lead) + " is not a number");
            vals.push_back(v);
        }
        // Rows of other letters are dropped only here, after their values were checked, so a
        // malformed B or Z row still refuses the file.
        if (r < 0) continue;
        if (row_seen[std::size_t(r)])
            return refuse(f, file, n, "the row " + std::string(lead) + " comes twice");
        row_seen[std::size_t(r)] = true;
        // cols maps the file's column order to the residue order. With a header starting "A R N
        // D", the fourth value of row R has cols[3] = 2 and r = 14, so it lands at 14 * 20 + 2 =
        // 282.
        for (std::size_t k = 0; k < cols.size(); ++k)
            if (cols[k] >= 0) score[std::size_t(r * 20 + cols[k])] = vals[k];
    }
    if (header_line == 0) return refuse(f, file, 0, "holds no header line of column letters");
    for (int a = 0; a < 20; ++a)
        if (!row_seen[std::size_t(a)])
            return refuse(f, file, n, std::string("has no row for ") + AMINO_ALPHABET[a]);
    // The caller's matrix is set only once all checks have passed; a refusal leaves it as it was.
    out.score = std::move(score);
    return 0;
}

std::vector<double> similarity_matrix(const substitution_matrix &m, similarity_rule rule,
                                      double gap_value) {
    // Everything starts as gap_value. The loops overwrite the 20 x 20 residue part, so row and
    // column 20 keep it.
    std::vector<double> sim(21 * 21, gap_value);
    // The extremes are dereferenced at once, so m must hold its 400 scores.
    const auto [lo_it, hi_it] = std::minmax_element(m.score.begin(), m.score.end());
    const double lo = *lo_it, hi = *hi_it;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c) {
            const double s = m.score[std::size_t(r * 20 + c)];
            double v = 0;
            switch (rule) {
            case similarity_rule::identity: v = r == c ? 1 : 0; break;
            case similarity_rule::positive: v = s > 0 ? 1 : 0; break;
            // With scores from -4 to 11, a score of 4 becomes 8 / 15, about 0.533. Equal extremes
            // would divide zero by zero, hence the fixed 1.
            case similarity_rule::scaled: v = hi > lo ? (s - lo) / (hi - lo) : 1; break;
            case similarity_rule::unknown: break;
            }
            // The target has 21 values per row and the source 20, so the two indices differ from
            // row 1 on.
            sim[std::size_t(r * 21 + c)] = v;
        }
    return sim;
}

std::string matrix_file(const std::vector<double> &sim, const std::string &title1,
                        const std::string &title2) {
    // Titles are cut to 79 bytes before their line breaks are added, so the cut can't swallow a
    // break.
    std::string s = title1.substr(0, 79) + "\n" + title2.substr(0, 79) + "\n";
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c < 21; ++c) {
            if (c) s += ' ';
            s += full_precision(sim[std::size_t(r * 21 + c)]);
        }
        s += '\n';
    }
    // The last row has already ended its line, so the leading break here makes the blank line
    // before the note.
    s += "\nRows and columns in the order ACDEFGHIKLMNPQRSTVWY, then one for a gap or any other\n"
         "character.\n";
    return s;
}
