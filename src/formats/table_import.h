// Activities and groups from a table (CSV or TSV with a header line): a named column of values,
// rows matched by name to the proteins of a data set's ".SEQ" file, written as ".ACT" (one value
// per protein) or as a groups file (one group number per protein). Leans on the data readers'
// sequence-entry walk.
#pragma once

#include <string>
#include <vector>

#include "formats/import_text.h"

// A table: the header cells and the rows of cells, each row with the line it starts on.
struct imported_table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<long> lines;
};

// Reads CSV (comma, or semicolon when the header holds no comma) or TSV (a tab in the header
// line): quoted cells with doubled quotes and line ends inside, blank lines skipped. Refused:
// an empty file, a quote left open, a row with another number of cells than the header, an
// empty or repeated header cell. 0 or IMPORT_MALFORMED.
int read_table(const std::string &file, const std::string &text, imported_table &t,
               import_fault &f);

// The protein names of a ".SEQ" text in file order, each as the system shows it (the
// description line from its third character), without the blanks around it.
std::vector<std::string> sequence_names(const std::string &seq_text);

// How a table row is found for a protein: its name cell equals the protein's whole name or the
// name's first word.
struct matched_column {
    std::vector<double> values;       // one per protein (0 where unmatched)
    std::vector<bool> found;          // one per protein
    std::vector<std::string> unused;  // names of table rows that match no protein
};

// Takes column `column` (by its header text) for each protein of names, matching on the name
// column (empty: the first column). A matched cell that is not a number (NA, empty) is refused
// with its line; so is a name that two rows carry, a missing column, and, with log10 set, a value
// that is not positive. 0 or IMPORT_MALFORMED.
int match_column(const std::string &file, const imported_table &t, const std::string &name_column,
                 const std::string &column, bool log10, const std::vector<std::string> &names,
                 matched_column &out, import_fault &f);

// The ".ACT" text: one value per line, with full precision.
std::string activity_file(const std::vector<double> &values);

// Group of each value by ascending cut-offs: below cuts[0] group 1, from cuts[0] below cuts[1]
// group 2, and so on (at most 7 cut-offs, 8 groups).
std::vector<int> groups_by_cutoffs(const std::vector<double> &values,
                                   const std::vector<double> &cuts);

// The groups file: one line per protein, its group number (0 for none), a blank and its name.
std::string groups_file(const std::vector<int> &groups, const std::vector<std::string> &names);
