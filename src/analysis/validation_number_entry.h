// The F5/F6 number entry of the validation screens (cross-validation, y-randomisation): F5 sets
// the screen's count within its range, F6 the seed of its random numbers. Leans on the field
// editor (ui/field_editors.h) and the message boxes.
#pragma once

#include <cstdint>

// The count a screen sets with F5, and where and how its entry is asked.
struct count_entry {
    int row;                   // screen row of the prompt line
    const char* digits;        // the characters the typed text may hold
    const char* prompt;        // the prompt of F5, e.g. " Folds:"
    long lo, hi;               // the range of the count
    const char* range_message; // shown when the count typed is outside lo..hi
};

// F5 asks for the count and F6 for the seed (" Seed:"), on row e.row with the current value to
// edit. A count outside e.lo..e.hi shows e.range_message. Esc, an empty text, a text with other
// characters than e.digits or one that does not read as a number change nothing. Returns true
// when the count (or the seed) was set, false for any other key or when nothing changed.
bool enter_count_or_seed(int key, const count_entry& e, int& count, std::uint64_t& seed);
