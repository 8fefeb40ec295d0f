// Readers of the alignment formats other programs write (aligned FASTA, Clustal, Stockholm and
// MSF) and the writer of the program's own pair of files, the alignment (".ALI") and the names
// (".SEQ"). Every reader refuses a malformed file with its line; nothing is written then.
#pragma once

#include <string>
#include <vector>

#include "formats/import_text.h"

enum class alignment_format { fasta, clustal, stockholm, msf, unknown };

// One alignment: a name and a row per sequence, all rows of one length, each character a letter
// (kept in its case) or the gap '-' (the formats' other gap characters become '-').
struct imported_alignment {
    std::vector<std::string> names;
    std::vector<std::string> rows;
};

// The format named by a word ("fasta", "clustal", "stockholm", "msf"), unknown for any other.
alignment_format alignment_format_named(const std::string &word);
// The format a file's text shows by its first line ("CLUSTAL", "# STOCKHOLM", '>', or an MSF
// header line holding "MSF:" or "!!AA_MULTIPLE_ALIGNMENT"); unknown when none fits.
alignment_format guess_alignment_format(const std::string &text);

// Reads text (the content of the file named file) in the given format into out. 0, or
// IMPORT_MALFORMED with f saying where and why; out is changed only on success.
int read_alignment(const std::string &file, const std::string &text, alignment_format format,
                   imported_alignment &out, import_fault &f);

// The ".ALI" and ".SEQ" texts of an alignment ("Seq.file %d" header, one row per line; "DE name"
// and "//" per entry). IMPORT_MALFORMED (f.file = file, line 0) when the set does not fit the
// program's data set files: a name longer than the sequence file's lines allow, or files larger
// than their readers take.
int alignment_files(const std::string &file, const imported_alignment &a, std::string &ali,
                    std::string &seq, import_fault &f);
