// The waiting request to end the program (see quit_request.h): a lock-free flag a signal handler
// may set, and the handler the program installed.
#include "platform/quit_request.h"

#include <csignal>
#include <cstdlib>

#include "platform/frontend.h"

namespace {

volatile std::sig_atomic_t pending = 0;
void (*quit_handler)() = nullptr;
bool handling = false;

} // namespace

void quit_request() {
    pending = 1;
}

bool quit_pending() {
    return pending != 0;
}

void quit_set_handler(void (*handler)()) {
    quit_handler = handler;
}

bool quit_poll() {
    if (!pending || handling) return false;
    pending = 0;
    if (!quit_handler) {
        // A program that installed no handler ends at once, as it did on a closed window.
        platform_shutdown();
        std::exit(0);
    }
    handling = true;
    quit_handler();
    handling = false;
    return true;
}
