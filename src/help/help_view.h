// The help viewer's screen: a topic (or the table of contents) in a full-screen double frame on
// blue, its title in the top row, the text scrolled with the cursor keys, the keys on row 25.
// F1 opens the contents, Enter in the contents opens the chosen topic, Esc goes back a page and
// leaves from the first one.
#pragma once

#include <string>

// Runs the viewer on topic (empty: the overview). An unknown topic shows the contents. Returns 0
// when the user leaves, or the negative status of a failed key wait.
int help_viewer(const std::string &topic);
