// The program's spine: the data set the main loop owns (records, buffers, flags, paths, colours,
// menu bar state), the start-up that fills it, the menu-bar loop that hands it to the subsystem
// behind each bar item, and the release at the end. main() selects the front end and then runs
// tessarin4(); every subsystem gets the data set (or the pieces it needs) by reference.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/data_set.h"

// Everything the main loop owns for the life of the program: the data set, the saved screen and
// the menu bar state.
struct main_state : data_set {
    std::vector<std::uint8_t> bufscr; // one saved text screen (BUFSCR_SIZE bytes)

    // Menu bar state.
    int nwhite = 1; // 1-based item highlighted when the bar is shown next
    int nkey = 0;   // 0-based item chosen last
    char men_status[7] = {1, 1, 1, 1, 1, 1, 1};
};

// The seven bar labels, 10 characters each, one after another.
extern const char MAIN_BAR_LABELS[];

// Start-up: directories and paths (arg_path, when not null, is the alignment named on the command
// line; a relative path is taken from the start directory), buffers, defaults, function names,
// result store and the title screen. Returns 0, -1 (no current directory or no result store) or
// -2 (no memory).
int tessarin_start(main_state &s, const std::string *arg_path);
// The menu-bar loop; returns the program's exit code (0 after Quit, else a negative status).
int tessarin_loop(main_state &s);
// Makes the start directory current and releases the data set and the loaded structure.
void tessarin_end(main_state &s);
// The whole run: start-up, loop, release. Returns the exit code to report as "ERROR=".
int tessarin4(const std::string *arg_path);
