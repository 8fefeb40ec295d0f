// The command behind `tessarin-import`: parses its arguments, runs one importer and writes its
// files, or refuses with a message. Kept apart from main so that the tests and the File menu's
// "Import" item run the same code.
#pragma once

#include <string>
#include <vector>

// Runs `tessarin-import ARGS...` (args without the program name). Reports go to out, refusals
// and usage errors to err. Returns the exit status: 0 done, 1 refused (nothing written), 2 a
// usage error.
int run_import(const std::vector<std::string> &args, std::string &out, std::string &err);

// The usage text of `tessarin-import --help`.
std::string import_usage();

// The words of a typed command line: split at blanks, a pair of double quotes keeping blanks in.
std::vector<std::string> import_words(const std::string &line);

// The text of the box that shows an import's outcome: "O'K Boss !" and the files written, or
// "ERROR" and the refusal, in at most 6 lines of at most 46 characters (long lines broken at
// blanks), each after a "\n\r" break of the message box.
std::string import_box_text(int status, const std::string &out, const std::string &err);
