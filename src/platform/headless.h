// The headless front end: keys from a script, screens written to files, a clock of its own.
// Tests install it with a script text and then drive the system's screens through it.
#pragma once

#include <string>
#include <vector>

// Thrown instead of exiting when the script is used up while the program waits for a key and
// headless_set_throw_on_out_of_keys(true) is in force (tests).
struct HeadlessOutOfKeys {};

// Installs a headless front end reading the script text (the format of the --keys file).
void headless_start(const std::string& script_text);
// Reads the script from a file; returns false when it cannot be read.
bool headless_start_file(const std::string& path);
// Default false: print "headless: out of keys" on stderr and exit with status 3.
void headless_set_throw_on_out_of_keys(bool on);
// The command lines the program asked to run since headless_start (help viewer, pager, ...).
const std::vector<std::string>& headless_commands();
// The text screen as 25 UTF-8 lines of 80 characters, and the attributes as 25 lines of 80
// two-digit hex numbers separated by blanks, exactly as the dump: and attrs: items write them.
std::string headless_dump_text();
std::string headless_dump_attrs();
