// The session's record of unsaved work (see unsaved_changes.h). A plain flag word: the program
// has one session, and the signal handlers only read it.
#include "data/unsaved_changes.h"

#include <atomic>

namespace {
std::atomic<int> unsaved{0};
}

void mark_unsaved(int what) {
    unsaved.fetch_or(what);
}

void mark_saved(int what) {
    unsaved.fetch_and(~what);
}

int unsaved_now() {
    return unsaved.load();
}
