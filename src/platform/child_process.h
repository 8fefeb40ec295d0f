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
