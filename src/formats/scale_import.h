// Property scales from the AAindex1 database: entries chosen by accession number or by a word of
// their description, written as ".PPT" entries (name line, source line, 10 + 10 values in the
// residue order "ACDEFGHIKLMNPQRSTVWY"). Leans on the data readers' line walker.
#pragma once

#include <string>
#include <vector>

#include "formats/import_text.h"

// One AAindex1 entry as read: accession (H), description (D), authors (A), the 20 values as
// written (order A R N D C Q E G H I L K M F P S T W Y V) and the line of its I record.
struct aaindex_entry {
    std::string accession, description, authors;
    std::vector<std::string> values;
    long line = 0;
    bool has_missing = false; // some value is "NA"
};

// Reads every entry of an AAindex1 file. Refused: a record before an H line, an entry without
// its I record or "//", an I record without two lines of ten values, a value that is not a
// number (NA is taken and flagged). 0 or IMPORT_MALFORMED.
int read_aaindex(const std::string &file, const std::string &text, std::vector<aaindex_entry> &out,
                 import_fault &f);

// The entries named by keys, in the order of the keys: a key equal to an accession takes that
// entry, any other key every entry whose description holds it as a word (case ignored). A key
// that finds nothing, or a chosen entry with missing values, is refused (line: the entry's I
// record). 0 or IMPORT_MALFORMED.
int choose_entries(const std::string &file, const std::vector<aaindex_entry> &all,
                   const std::vector<std::string> &keys, std::vector<aaindex_entry> &chosen,
                   import_fault &f);

// The ".PPT" text of the entries: "ACCESSION description" and "AAindex1 ACCESSION; authors"
// (each cut at 80 characters), then the values in the order ACDEFGHIKLMNPQRSTVWY, ten per line,
// as the database writes them.
std::string scale_file(const std::vector<aaindex_entry> &entries);
