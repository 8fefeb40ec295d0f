// tessarin-batch SETTINGS: runs the search a settings file describes with no screen and writes
// its report and JSON (see shell/batch_run.h); progress on standard error.
#include "platform/headless.h"
#include "shell/batch_run.h"
#include "shell/program_version.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs("usage: tessarin-batch SETTINGS\n"
                   "Runs the search a settings file describes, with no screen, and writes its\n"
                   "report, JSON and CSV as the file names (see tessarin-batch(1)).\n"
                   "--help shows this text; --version the version.\n",
                   stdout);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("tessarin-batch %s\n", TESSARIN_VERSION);
        return 0;
    }
    if (argc != 2) {
        std::fputs("usage: tessarin-batch SETTINGS\n", stderr);
        return 2;
    }
    batch_settings s;
    std::string error;
    if (batch_read_settings(argv[1], s, error) != 0) {
        std::fprintf(stderr, "tessarin-batch: %s\n", error.c_str());
        return 2;
    }
    headless_start(""); // no keys: nothing interrupts the search
    if (batch_run(s, true, error) != 0) {
        std::fprintf(stderr, "tessarin-batch: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
