// Residue similarity matrices (".MAT", 21 x 21) from substitution matrices in the NCBI/EMBOSS
// layout (comment lines "#", a header of column letters, one row per letter). The score becomes
// a similarity by a stated rule; the gap/other row and column get a stated value.
#pragma once

#include <string>
#include <vector>

#include "formats/import_text.h"

enum class similarity_rule { identity, positive, scaled, unknown };

similarity_rule similarity_rule_named(const std::string &word);

// Scores of the 20 residues against each other, row r and column c in the order
// "ACDEFGHIKLMNPQRSTVWY" at r x 20 + c.
struct substitution_matrix {
    std::vector<double> score;
};

// Reads an NCBI/EMBOSS matrix. Refused: no header line, a letter twice in the header, a row whose
// letter is not in the header or comes twice, a row with another count of values than the
// header, a value that is not a number, any of the 20 residues missing as a row or a column.
// Other letters (B, Z, X, *) are read and left out. 0 or IMPORT_MALFORMED.
int read_substitution_matrix(const std::string &file, const std::string &text,
                             substitution_matrix &m, import_fault &f);

// The 21 x 21 similarities by rule: identity, 1 on the diagonal; positive, 1 where the score is
// above 0; scaled, (score - lowest) / (highest - lowest) over the 20 x 20 scores (all 1 when they
// are equal). Row and column 20 (gap or any other character) are all gap_value.
std::vector<double> similarity_matrix(const substitution_matrix &m, similarity_rule rule,
                                      double gap_value);

// The ".MAT" text: title lines, 21 rows of 21 values with full precision, then a blank line and
// a note of the rule (which the reader does not read).
std::string matrix_file(const std::vector<double> &sim, const std::string &title1,
                        const std::string &title2);
