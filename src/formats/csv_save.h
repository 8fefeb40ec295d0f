// Saving a CSV text from a screen: the file chooser picks the ".CSV" file (in the directory of
// the report files), the text replaces it whole, and a box says how it went, naming the file.
// Leans on the file chooser, the message boxes and the checked file writes.
#pragma once

#include <string>

// Lets the user choose a ".CSV" file and writes text into it (replacing it). Returns 0 when
// written or when nothing was chosen, -1 after a box naming the file when it cannot be written,
// or the chooser's negative status. The screen is restored before it returns.
int csv_save(const std::string &text, std::string &path_res, const int *color_sn);
