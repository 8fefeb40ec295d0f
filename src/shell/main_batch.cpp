// tessarin-batch: runs the search a settings file describes with no screen (see
// shell/batch_run.h); progress on standard error.
//   tessarin-batch SETTINGS                  the whole search, its report and JSON
//   tessarin-batch --shard I/N SETTINGS OUT  share I of N, its kept hypotheses to OUT
//   tessarin-batch --merge SETTINGS FILES... the shares merged, the report and JSON
#include "platform/headless.h"
#include "shell/batch_run.h"
#include "platform/program_version.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

static int usage() {
    std::fputs("usage: tessarin-batch SETTINGS\n"
               "       tessarin-batch --shard I/N SETTINGS OUT\n"
               "       tessarin-batch --merge SETTINGS FILES...\n",
               stderr);
    return 2;
}

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs("usage: tessarin-batch SETTINGS\n"
                   "       tessarin-batch --shard I/N SETTINGS OUT\n"
                   "       tessarin-batch --merge SETTINGS FILES...\n"
                   "Runs the search a settings file describes, with no screen, and writes its\n"
                   "report, JSON and CSV as the file names (see tessarin-batch(1)); --shard runs\n"
                   "share I of N and writes what it kept to OUT, --merge merges the shares.\n"
                   "--help shows this text; --version the version.\n",
                   stdout);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("tessarin-batch %s\n", TESSARIN_VERSION);
        return 0;
    }
    if (argc < 2) return usage();
    const bool shard = std::strcmp(argv[1], "--shard") == 0;
    const bool merge = std::strcmp(argv[1], "--merge") == 0;
    int i = 0, n = 1;
    if (shard) {
        char extra = 0;
        if (argc != 5 || std::sscanf(argv[2], "%d/%d%c", &i, &n, &extra) != 2 || n < 1 || i < 0 ||
            i >= n)
            return usage();
    }
    if ((merge && argc < 4) || (!shard && !merge && argc != 2)) return usage();
    const char* settings = shard ? argv[3] : merge ? argv[2] : argv[1];
    batch_settings s;
    std::string error;
    if (batch_read_settings(settings, s, error) != 0) {
        std::fprintf(stderr, "tessarin-batch: %s\n", error.c_str());
        return 2;
    }
    headless_start(""); // no keys: nothing interrupts the search
    int st;
    if (shard)
        st = batch_shard(s, i, n, argv[4], true, error);
    else if (merge)
        st = batch_merge(s, std::vector<std::string>(argv + 3, argv + argc), error);
    else
        st = batch_run(s, true, error);
    if (st != 0) {
        std::fprintf(stderr, "tessarin-batch: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
