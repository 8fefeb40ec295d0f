// The command-line pieces shared by tessarin and tessarin-help (see frontend_args.h).
#include "platform/frontend_args.h"

#include <unistd.h>

bool option_value(int argc, char** argv, int& i, const std::string& name, std::string& value) {
    const std::string a = argv[i];
    if (a.rfind(name + "=", 0) == 0) {
        value = a.substr(name.size() + 1);
        return true;
    }
    if (a == name && i + 1 < argc) {
        value = argv[++i];
        return true;
    }
    return false;
}

std::string default_frontend(const std::string& keys_file) {
    return (keys_file.empty() && isatty(STDOUT_FILENO)) ? "term" : "headless";
}
