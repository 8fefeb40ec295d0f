// The command-line pieces shared by tessarin and tessarin-help (see frontend_args.h).
#include "platform/frontend_args.h"

#include <unistd.h>

#include <cstdio>

#include "platform/frontend.h"

// On false, both i and value are left as they were; that includes a bare name that is the last
// argument.
bool option_value(int argc, char** argv, int& i, const std::string& name, std::string& value) {
    const std::string a = argv[i];
    if (a.rfind(name + "=", 0) == 0) {
        // For "--ui=term" and name "--ui", substr(5) gives "term"; "--ui=" matches too and gives
        // an empty value.
        value = a.substr(name.size() + 1);
        return true;
    }
    if (a == name && i + 1 < argc) {
        // i stops on the value itself, so a loop's own increment then reaches the next option.
        value = argv[++i];
        return true;
    }
    return false;
}

std::string default_frontend(const std::string& keys_file) {
    return (keys_file.empty() && isatty(STDOUT_FILENO)) ? "term" : "headless";
}

bool start_frontend(const char* program, const std::string& ui, const std::string& keys_file) {
    // Checked here because platform_select_frontend() returns false alike for an unknown name and
    // a failed start.
    if (ui != "term" && ui != "window" && ui != "headless") {
        std::fprintf(stderr, "%s: unknown front end '%s' (term, window or headless)\n", program,
                     ui.c_str());
        return false;
    }
    std::string problem;
    if (platform_select_frontend(ui, keys_file, &problem))
        return true;
    // Only the term factory is handed problem, so a window or headless failure leaves it empty and
    // falls through to the branches below.
    if (!problem.empty())
        std::fprintf(stderr,
                     "%s: %s, so the screen cannot be shown here.\n"
                     "Start it with --ui=window (a window of its own) or --ui=headless (keys from a "
                     "script given with --keys).\n",
                     program, problem.c_str());
    else if (ui == "headless" && !keys_file.empty())
        std::fprintf(stderr, "%s: cannot read the key script '%s'\n", program, keys_file.c_str());
    else
        std::fprintf(stderr, "%s: the %s front end cannot start here\n", program, ui.c_str());
    return false;
}
