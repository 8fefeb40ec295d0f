// The one front end of the process: installed at start by name, shut down once at exit. With
// none installed, a headless front end with an empty key script stands in, so code that runs
// without a chosen front end (tests, tools) never dereferences nothing.
#include "platform/frontend.h"

#include <algorithm>

#include "platform/child_process.h"
#include "platform/frontends.h"
#include "platform/headless.h"

namespace {

std::unique_ptr<Frontend> current;

} // namespace

bool Frontend::wait_key_until(std::int64_t deadline_ms) {
    for (;;) {
        if (key_waiting())
            return true;
        std::int64_t left = deadline_ms - now_ms();
        if (left <= 0)
            return false;
        delay_ms(static_cast<int>(std::min<std::int64_t>(left, 10)));
    }
}

int Frontend::run_shell_shown(const std::string& line, std::string& output, bool& on_terminal) {
    on_terminal = false;
    return run_shell_collect(line, output);
}

Frontend& platform_frontend() {
    if (!current)
        current = make_headless_frontend("", "");
    return *current;
}

void platform_set_frontend(std::unique_ptr<Frontend> fe) {
    // The old front end gives the terminal back before the new one takes it.
    current.reset();
    current = std::move(fe);
}

bool platform_select_frontend(const std::string& name, const std::string& keys_file,
                              std::string* problem) {
    if (name == "headless") {
        if (keys_file.empty()) {
            headless_start("");
            return true;
        }
        return headless_start_file(keys_file);
    }
    std::unique_ptr<Frontend> fe;
    if (name == "term")
        fe = make_term_frontend(problem);
    else if (name == "window")
        fe = make_window_frontend();
    if (!fe)
        return false;
    platform_set_frontend(std::move(fe));
    return true;
}

void platform_shutdown() { current.reset(); }
