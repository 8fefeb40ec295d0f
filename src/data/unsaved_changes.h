// What the session holds that is not saved yet: edited proteins (residues, names, activities),
// a result list of a search or of the motif search, and a drawn profile. The editors and
// computations mark it, the writers clear it, and the paths that would lose it (Quit, another
// data set) ask first while anything is marked. The question box comes from ui/message_boxes.
#pragma once

#include <string>
#include <string_view>

constexpr int UNSAVED_PROTEINS = 1;
constexpr int UNSAVED_RESULTS = 2;
constexpr int UNSAVED_PROFILE = 4;

// Marks what (a sum of the kinds above) as changed since it was last saved.
void mark_unsaved(int what);
// Clears what after a successful save (or when it is thrown away).
void mark_saved(int what);
// The kinds marked now (0: nothing unsaved).
int unsaved_now();

// The lines naming the kinds in what, for a box: "edited proteins.", "edited proteins and\n\r
// the result list.", and so on; empty for 0.
std::string unsaved_text(int what);
// Before the work of the kinds in what is given up: with any of them marked, asks " Not saved
// yet:" with what is unsaved and the question line, with the buttons "   Stay" and go. True to
// go on (also when none of them is marked), false for Stay, Esc or a box that cannot be shown.
bool give_up_confirmed(int what, std::string_view question, std::string_view go);
