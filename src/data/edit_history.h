// The undo and redo history of the protein window: each step holds the bytes of the alignment
// or of the names (or an activity) as they were before an edit and as it left them, so that
// undo and redo put them back exactly. Plain data and free functions; the window keeps one.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "data/records.h"

// What a step changed.
constexpr int EDIT_ALIGNMENT = 0; // bytes of text_ali from offset at
constexpr int EDIT_NAMES = 1;     // bytes of text_nams from offset at
constexpr int EDIT_ACTIVITY = 2;  // the activity vect[at]

struct edit_step {
    int kind = EDIT_ALIGNMENT;
    std::size_t at = 0;
    std::vector<uchar> before, after; // EDIT_ALIGNMENT and EDIT_NAMES
    double was = 0, now = 0;          // EDIT_ACTIVITY
};

struct edit_history {
    std::deque<edit_step> done;   // oldest first; undo takes the last
    std::deque<edit_step> undone; // redo takes the last
};

// Steps kept; the oldest go first.
constexpr std::size_t EDIT_HISTORY_STEPS = 200;

// Records an edit that has been made (nothing when before and after are the same); a new edit
// forgets what was undone. Returns 0, or -2 when memory runs out (the history is then emptied).
int edit_record(edit_history& h, edit_step step);
// Undoes the last edit (redo puts it back): the bytes or the value it changed are given their
// old contents. Returns 1 when a step was undone, 0 when there was none or it no longer fits the
// buffers (the history is then emptied), -2 when memory runs out.
int edit_undo(edit_history& h, std::vector<uchar>& text_ali, std::vector<uchar>& text_nams,
              std::vector<double>& vect);
int edit_redo(edit_history& h, std::vector<uchar>& text_ali, std::vector<uchar>& text_nams,
              std::vector<double>& vect);
