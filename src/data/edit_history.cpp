// Undo and redo of the protein window's edits (see edit_history.h). Leans on nothing but the
// records' byte type.
#include "data/edit_history.h"

#include <algorithm>
#include <new>

namespace {

// Writes the bytes (or value) of one side of a step; false when they no longer fit.
bool apply(const edit_step& s, bool forward, std::vector<uchar>& text_ali,
           std::vector<uchar>& text_nams, std::vector<double>& vect) {
    if (s.kind == EDIT_ACTIVITY) {
        // A step that points past the activities changes nothing and makes move_step drop the
        // history.
        if (s.at >= vect.size()) return false;
        vect[s.at] = forward ? s.now : s.was;
        return true;
    }
    std::vector<uchar>& buf = s.kind == EDIT_NAMES ? text_nams : text_ali;
    const std::vector<uchar>& bytes = forward ? s.after : s.before;
    // The offset is tested first, so the subtraction cannot wrap. With 10 bytes in buf and at = 8,
    // two bytes fit and three are refused.
    if (s.at > buf.size() || bytes.size() > buf.size() - s.at) return false;
    std::copy(bytes.begin(), bytes.end(), buf.begin() + static_cast<std::ptrdiff_t>(s.at));
    return true;
}

// Undo and redo both run through here with the two lists exchanged: the last step of from is
// applied, then becomes the last of to, so steps come back in reverse order.
int move_step(std::deque<edit_step>& from, std::deque<edit_step>& to, bool forward,
              edit_history& h, std::vector<uchar>& text_ali, std::vector<uchar>& text_nams,
              std::vector<double>& vect) {
    if (from.empty()) return 0;
    // Steps build on one another, so once one does not fit, the older ones cannot be relied on
    // either and both lists go.
    if (!apply(from.back(), forward, text_ali, text_nams, vect)) {
        h.done.clear();
        h.undone.clear();
        return 0;
    }
    try {
        // The data are already changed here. If the step cannot be kept, the remaining steps no
        // longer follow from that state.
        to.push_back(std::move(from.back()));
    } catch (const std::bad_alloc&) {
        h.done.clear();
        h.undone.clear();
        return -2;
    }
    from.pop_back();
    return 1;
}

} // namespace

int edit_record(edit_history& h, edit_step step) {
    // An edit that changed nothing returns before undone is cleared, so redo stays possible.
    if (step.kind == EDIT_ACTIVITY ? step.was == step.now : step.before == step.after) return 0;
    // Only the stretch that changed is kept.
    if (step.kind != EDIT_ACTIVITY && step.before.size() == step.after.size()) {
        // b stops at the first differing byte, e just behind the last: "ABCD" to "AXCD" gives b =
        // 1 and e = 2, so one byte is kept per side and at grows by 1.
        std::size_t b = 0, e = step.before.size();
        while (b < e && step.before[b] == step.after[b])
            ++b;
        while (e > b && step.before[e - 1] == step.after[e - 1])
            --e;
        step.before = std::vector<uchar>(step.before.begin() + static_cast<std::ptrdiff_t>(b),
                                         step.before.begin() + static_cast<std::ptrdiff_t>(e));
        step.after = std::vector<uchar>(step.after.begin() + static_cast<std::ptrdiff_t>(b),
                                        step.after.begin() + static_cast<std::ptrdiff_t>(e));
        step.at += b;
    }
    // Undone steps belong to a text without this edit; redoing them now would write over it.
    h.undone.clear();
    try {
        h.done.push_back(std::move(step));
    } catch (const std::bad_alloc&) {
        // Older steps must not be undone past an unrecorded edit; undone is empty already.
        h.done.clear();
        return -2;
    }
    while (h.done.size() > EDIT_HISTORY_STEPS)
        h.done.pop_front();
    return 0;
}

int edit_undo(edit_history& h, std::vector<uchar>& text_ali, std::vector<uchar>& text_nams,
              std::vector<double>& vect) {
    return move_step(h.done, h.undone, false, h, text_ali, text_nams, vect);
}

int edit_redo(edit_history& h, std::vector<uchar>& text_ali, std::vector<uchar>& text_nams,
              std::vector<double>& vect) {
    return move_step(h.undone, h.done, true, h, text_ali, text_nams, vect);
}
