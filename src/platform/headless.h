// The headless front end: keys from a script, screens written to files, a clock of its own.
// Tests install it with a script text and then drive the system's screens through it.
#pragma once

#include <string>
#include <vector>

// Thrown instead of exiting when the script is used up while the program waits for a key and
// headless_set_throw_on_out_of_keys(true) is in force (tests).
struct HeadlessOutOfKeys {};
// Thrown instead of exiting with status 2 for a script that cannot be read (an unknown key name,
// an unterminated text), in the same test mode. message is the line written to stderr otherwise.
struct HeadlessScriptError {
    std::string message;
};

// Installs a headless front end reading the script text (the format of the --keys file), and
// puts the text screen and the Insert toggle back to their power-on state, as on a fresh start.
// A faulty script is reported as "headless: <name>:<line>:<column>: <what>" on stderr and the
// program stops with status 2.
void headless_start(const std::string& script_text);
// Only reads the script: true when it is valid, else false with problem as "<line>:<column>:
// <what>". Starts nothing.
bool headless_script_valid(const std::string& script_text, std::string& problem);
// Reads the script from a file; returns false when it cannot be read.
bool headless_start_file(const std::string& path);
// Default false: print "headless: out of keys" on stderr and exit with status 3.
void headless_set_throw_on_out_of_keys(bool on);
// The command lines the program asked to run since headless_start: the interactive programs
// (help viewer, pager, editor), which are only logged as "headless: run: <line>" on stderr, and
// the commander's shell commands, which do run (stdin from /dev/null, stdout to stderr).
const std::vector<std::string>& headless_commands();
// The text screen as 25 UTF-8 lines of 80 characters, and the attributes as 25 lines of 80
// two-digit lower-case hex numbers separated by blanks, exactly as the dump: and attrs: items
// write them; every line ends with '\n'.
std::string headless_dump_text();
std::string headless_dump_attrs();
// The texts of the graphics screen as a terminal of 80 x 25 that shows the picture in block
// symbols writes them over it (the gtext: item): 24 UTF-8 lines of 80 characters, blanks where
// no text falls.
std::string headless_dump_graph_text();
