// The unsaved-work question on leaving (see quit_question.h). Leans on the record of unsaved
// work and its question (data/unsaved_changes.h) and the platform's quit requests.
#include "shell/quit_question.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "data/unsaved_changes.h"
#include "platform/frontend.h"
#include "platform/quit_request.h"

namespace {

struct sigaction old_interrupt {};

// SIGINT: with nothing unsaved the program ends as it did before (through the front end's own
// handler, which gives the terminal back); otherwise the request waits for the question.
void on_interrupt(int sig) {
    if (unsaved_now() != 0) {
        quit_request();
        return;
    }
    if (old_interrupt.sa_handler == SIG_IGN) return;
    if (old_interrupt.sa_handler != SIG_DFL && !(old_interrupt.sa_flags & SA_SIGINFO)) {
        old_interrupt.sa_handler(sig);
        return;
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// A closed window or an interrupt, at a wait for a key.
void on_quit_request() {
    if (!leave_confirmed()) return;
    platform_shutdown();
    std::printf("\n ERROR=%d", 0);
    std::fflush(stdout);
    std::exit(0);
}

} // namespace

bool leave_confirmed() {
    return give_up_confirmed(UNSAVED_PROTEINS | UNSAVED_RESULTS | UNSAVED_PROFILE,
                             " Leave without saving?", "   Leave");
}

void install_quit_handling() {
    quit_set_handler(on_quit_request);
    struct sigaction sa {};
    sa.sa_handler = on_interrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // a wait for input is broken off, so that the question comes at once
    sigaction(SIGINT, &sa, &old_interrupt);
}
