// What the session holds that is not saved yet: edited proteins (residues, names, activities)
// and a result list of a search. The editors and searches mark it, the writers clear it, and the
// quit paths ask before leaving while anything is marked.
#pragma once

constexpr int UNSAVED_PROTEINS = 1;
constexpr int UNSAVED_RESULTS = 2;

// Marks what (a sum of the kinds above) as changed since it was last saved.
void mark_unsaved(int what);
// Clears what after a successful save (or when it is thrown away).
void mark_saved(int what);
// The kinds marked now (0: nothing unsaved).
int unsaved_now();
