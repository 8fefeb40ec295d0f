// What the front ends share when they start another program: the argument vector execvp takes,
// and the one exit status they all report for it.
#pragma once

#include <string>
#include <vector>

// Pointers to the strings of argv followed by a null pointer; valid while argv lives unchanged.
std::vector<char*> exec_args(const std::vector<std::string>& argv);

// The exit code of a program that exited, 128 + the signal's number for one a signal ended, else
// -1; wait_status is what waitpid gave.
int child_exit_status(int wait_status);

// Runs a command line through /bin/sh with standard input closed and collects what it writes to
// its standard output and error into output (the last 64 KiB of it when it writes more).
// Returns its exit status as child_exit_status gives it, or 127 when it cannot start.
int run_shell_collect(const std::string& line, std::string& output);
