// Readers and the writer of a protein data set: the alignment (".ALI"), the protein names
// (".SEQ"), the activities (".ACT") and the exposure and secondary-structure lines (".EXP"),
// four text files that share one name. The readers are kernels (no screen): they read only the
// proteins selected in markbl::marklin1 (file order), return 0 or a negative status, and change
// their output buffers only when they succeed. Carriage returns before line ends are ignored.
#pragma once

#include <string>
#include <vector>

#include "data/text_files.h"
#include "data/data_set.h"
#include "data/records.h"

// Statuses of the readers (besides 0).
constexpr int DATA_CANNOT_OPEN = -1; // missing, unreadable, too large, or a required line absent
constexpr int DATA_NO_MEMORY = -2;
constexpr int DATA_ALI_MISMATCH = -79; // alignment does not match its header or line count
constexpr int DATA_ACT_SHORT = -80;    // fewer activities than selected proteins
constexpr int DATA_SET_DISAGREES = -81; // the files of a set hold different numbers of proteins
constexpr int DATA_NO_ENTRIES = -82;    // a sequence file without a single entry

constexpr std::size_t ALI_MAX_BYTES = DATA_FILE_MAX_BYTES;
constexpr std::size_t SEQ_MAX_BYTES = DATA_FILE_MAX_BYTES;

// Number of selected proteins: entries of marklin1 greater than 0.
int count_selected(const markbl &mr);

// Measures the alignment at path: s.colf = length of the first protein line with its line end,
// s.nstrf = selected proteins, s.size = nstrf x colf. -1 when the file cannot be opened, is
// larger than ALI_MAX_BYTES or has no protein line; -79 when the header is shorter than 9
// characters, its width (from the 9th character) is not positive, or the first protein line is
// neither width nor width + 1 characters long with its line end.
int sizali(redtxt1 &s, const markbl &mr, const std::string &path);

// Reads the selected protein lines (s.colf bytes each, as measured by sizali) into text
// (s.size + 10 bytes, zero after the lines) and sets mr.marklin[0..] from marklin1 (0 beyond).
// 0 at once when nothing is selected. -79 when a selected line is missing, empty or not colf
// bytes long; -1 or -2 as sizali.
int readali(const redtxt1 &s, markbl &mr, std::vector<uchar> &text, const std::string &path);

// sd.colf = length with its line end of the first description line (at most 149), sd.size =
// colf x selected proteins; both 0 when the file has no description line. -1 cannot open or
// larger than SEQ_MAX_BYTES.
int sizseq(const markbl &mr, seq_dat &sd, const std::string &path);

// Fills text (sd.size + 20 bytes) with one name record of sd.colf bytes per selected protein:
// the description line from its third character, cut at sd.colf, padded with 0. -1 or -2.
int read_seqn(const markbl &mr, const seq_dat &sd, std::vector<uchar> &text,
              const std::string &path);

// Reads the activities of the selected proteins into action (s.nstrf + 5 values, 0 beyond the
// read ones). Lines are read until an empty line, the end of the file or the last protein of the
// sequence file. -80 when fewer than s.nstrf values were found; -1 or -2.
int readact(const redtxt1 &s, const markbl &mr, std::vector<double> &action,
            const std::string &path);

// Replaces vect by the activities of the selected proteins (count + 1 values, 0 where the file
// has none) and sets flag. 0 without reading when nothing is selected. -1 or -2 with vect and
// flag unchanged.
int read_act_vect(const markbl &mr, std::vector<double> &vect, const std::string &path,
                  uchar &flag);

// Sets expous to s.colf characters '0' and strct to s.colf blanks (both s.colf + 10 bytes, 0
// after them); then, when the file has both lines, copies line 1 into expous (if s.flag_exp) and
// line 2 into strct (if s.flag_str), each up to its end or s.colf - 1 characters. -1 when the
// file or one of its lines is missing (the defaults stay); -2.
int readexp(const redtxt1 &s, std::vector<uchar> &expous, std::vector<uchar> &strct,
            const std::string &path);

// Reads the names of all entries of a sequence file for the names editor: each description line
// from its third character (an empty first name as one blank), with its line end, one after
// another (the last line end becomes a blank); text gets s.size + 10 bytes. s.size = characters,
// s.nstrf = entries. -1 cannot open or larger than 60,000 bytes; -2.
int readseq(redtxt1 &s, std::vector<uchar> &text, const std::string &path);

// Where and why a write of "Save protein" failed.
struct save_failure {
    std::string path;
    std::string reason;
};

// The writer behind "Save protein": appends the proteins whose marklin[i] is not 0 (i < nstrf) to
// the data set named name (its extension replaced by ".SEQ", ".ALI", ".ACT"; the ".ALI" header is
// written when the file is new or empty), or with replace makes them the whole set, and copies
// the loaded set's ".EXP" (beside path_ali, 1 to 5,000 bytes) over the target's. All files are
// written beside the old ones and renamed into place together: on any failure the old set stays
// as it was. A last line without its line end gets one; blank lines at the ends are dropped.
// Returns 0; -1 when a file cannot be read or written (why, when given, names it); -79 when the
// target alignment has another width; -81 when the target's files disagree (a record after a
// blank line, or not as many names and activities as alignment lines); -2 no memory.
int save_ali_files(const data_set &ds, const std::string &name, bool replace = false,
                   save_failure *why = nullptr);

// "Save protein": save_ali_files, then a message box with the outcome. Always returns 0 (a
// message box that cannot be shown is not an error here).
int Save_Ali(const data_set &ds, const std::string &name);
