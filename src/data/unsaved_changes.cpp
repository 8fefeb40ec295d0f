// The session's record of unsaved work and the question before it is given up (see
// unsaved_changes.h). A plain flag word: the program has one session, and the signal handlers
// only read it.
#include "data/unsaved_changes.h"

#include <atomic>

#include "ui/message_boxes.h"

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

std::string unsaved_text(int what) {
    const bool p = (what & UNSAVED_PROTEINS) != 0, r = (what & UNSAVED_RESULTS) != 0,
               f = (what & UNSAVED_PROFILE) != 0;
    // Each line fits the 31 columns of the question box.
    if (p && r && f) return "edited proteins, the results\n\r and the profile.";
    const char* first = p ? "edited proteins" : r ? "the result list" : f ? "the profile" : nullptr;
    if (first == nullptr) return std::string();
    const char* second = p && r ? "the result list" : (p || r) && f ? "the profile" : nullptr;
    if (second == nullptr) return std::string(first) + ".";
    return std::string(first) + " and\n\r " + second + ".";
}

bool give_up_confirmed(int what, std::string_view question, std::string_view go) {
    const int marked = unsaved_now() & what;
    if (marked == 0) return true;
    const std::string text =
        " Not saved yet:\n\r " + unsaved_text(marked) + "\n\r" + std::string(question);
    return prterr_1(text, "   Stay", go) == 2;
}
