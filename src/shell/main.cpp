// The tessarin program: reads the command line, starts the chosen front end, runs the main loop
// and reports the exit code. Usage:
//   tessarin [--ui=term|window|headless] [--keys FILE] [ALIGNMENT.ALI]
// The front end defaults to term when standard output is a terminal, else headless; --keys (a
// headless key script) implies headless when --ui is not given. The alignment path may be of
// any length. The chosen front end is passed on to the programs it starts in TESSARIN_UI.
// Every end restores the terminal first and then prints "\n ERROR=<code>".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/frontend.h"
#include "platform/frontend_args.h"
#include "platform/program_version.h"
#include "shell/menu_bar.h"

namespace {

void usage(std::FILE *to) {
    std::fputs("usage: tessarin [--ui=term|window|headless] [--keys FILE] [ALIGNMENT.ALI]\n", to);
}

void long_usage() {
    usage(stdout);
    std::fputs("Structure-activity analysis of aligned proteins in an 80 x 25 text screen.\n"
               "\n"
               "  --ui=term      the screen in this terminal (the default on a terminal)\n"
               "  --ui=window    an SDL2 window\n"
               "  --ui=headless  no screen; keys from --keys (the default otherwise)\n"
               "  --keys FILE    read the keys from a script\n"
               "  --help         show this text;  --version  show the version\n"
               "\n"
               "With ALIGNMENT.ALI the File menu opens on that data set. See tessarin(1).\n",
               stdout);
}

} // namespace

int main(int argc, char **argv) {
    std::string ui, keys, path;
    bool have_path = false;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!options_done && a == "--") {
            options_done = true;
        } else if (!options_done && (a == "--help" || a == "-h")) {
            long_usage();
            return 0;
        } else if (!options_done && a == "--version") {
            std::printf("tessarin %s\n", TESSARIN_VERSION);
            return 0;
        } else if (!options_done && option_value(argc, argv, i, "--ui", ui)) {
        } else if (!options_done && option_value(argc, argv, i, "--keys", keys)) {
        } else if (!options_done && a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "tessarin: unknown option '%s'\n", a.c_str());
            usage(stderr);
            return 2;
        } else if (have_path) {
            std::fprintf(stderr, "tessarin: only one alignment file can be given\n");
            usage(stderr);
            return 2;
        } else {
            path = a;
            have_path = true;
        }
    }
    if (ui.empty()) ui = default_frontend(keys);
    if (!start_frontend("tessarin", ui, keys))
        return 2;

    // The help viewer started from here shows itself the same way (a window beside a window).
    setenv("TESSARIN_UI", ui.c_str(), 1);

    const int code = tessarin4(have_path ? &path : nullptr);
    platform_shutdown();
    std::printf("\n ERROR=%d", code);
    std::fflush(stdout);
    return 0;
}
