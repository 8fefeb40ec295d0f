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
