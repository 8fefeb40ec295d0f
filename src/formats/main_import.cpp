// `tessarin-import`: the command-line importer of other programs' files (see import_command.h).
#include <cstdio>

#include "formats/import_command.h"

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string out, err;
    const int r = run_import(args, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return r;
}
