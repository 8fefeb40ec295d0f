// The tessarin-help program: the help viewer the main program starts on F1 and from its Help
// item. Usage:
//   tessarin-help [--ui=term|window|headless] [--keys FILE] [TOPIC]
// TOPIC is a topic number such as 900 or a topic name; without one the overview is shown, and an
// unknown one shows the table of contents. The front end is chosen as in tessarin, except that
// without --ui and --keys the one named in TESSARIN_UI (set by tessarin for the programs it
// starts) is used when it is term or window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "help/help_view.h"
#include "platform/frontend.h"
#include "platform/frontend_args.h"
#include "platform/program_version.h"

namespace {

void usage(std::FILE *to) {
    std::fputs("usage: tessarin-help [--ui=term|window|headless] [--keys FILE] [TOPIC]\n", to);
}

} // namespace

int main(int argc, char **argv) {
    std::string ui, keys, topic;
    bool have_topic = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(stdout);
            std::fputs("Shows a help topic of Tessarin (a number such as 925), or the overview.\n"
                       "--ui and --keys as for tessarin; --version shows the version.\n",
                       stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("tessarin-help %s\n", TESSARIN_VERSION);
            return 0;
        } else if (option_value(argc, argv, i, "--ui", ui)) {
        } else if (option_value(argc, argv, i, "--keys", keys)) {
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "tessarin-help: unknown option '%s'\n", a.c_str());
            usage(stderr);
            return 2;
        } else if (have_topic) {
            std::fprintf(stderr, "tessarin-help: only one topic can be given\n");
            return 2;
        } else {
            topic = a;
            have_topic = true;
        }
    }
    if (ui.empty() && keys.empty()) {
        const char *parent = std::getenv("TESSARIN_UI");
        const std::string p = parent != nullptr ? parent : "";
        if (p == "term" || p == "window") ui = p;
    }
    if (ui.empty()) ui = default_frontend(keys);
    if (!start_frontend("tessarin-help", ui, keys))
        return 2;
    const int r = help_viewer(topic);
    platform_shutdown();
    return r < 0 ? 1 : 0;
}
