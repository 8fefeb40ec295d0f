// Clock, delays, bell, the current directory and starting other programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::int64_t plat_time_ms(); // milliseconds since the epoch, by the front end's clock
void plat_delay(int ms);
void plat_bell();

// The current "drive" (always the empty text on Linux) and directory, an absolute path that starts
// and ends with '/'. Returns 0, or -1 when the directory cannot be read.
int getdrivdir(std::string& drive, std::string& dir);
// Makes the directory of path current. Accepts POSIX paths, absolute or relative, '/' or '\'
// separators, and drops a leading "X:" typed by habit. Returns 0, or -1 (nothing changed).
int setdrivdir(const std::string& path);
// Turns a path the user typed into a native one (separators, drive letter dropped).
std::string plat_native_path(const std::string& typed);

// Runs a command line through /bin/sh (running it is the job). Returns the exit status.
int plat_run_command(const std::string& line);
// Runs a command line the user typed so that its output can be read afterwards: on a terminal
// it runs there and a key is awaited before the screen comes back (*on_terminal true); elsewhere
// its output is collected into output for the caller to show. Returns the exit status.
int plat_run_command_shown(const std::string& line, std::string& output, bool& on_terminal);
// Starts an interactive program with its arguments, no shell. Returns the exit status.
int plat_run_program(const std::vector<std::string>& argv);
// Directory of the running tessarin executable, ending with '/'.
std::string plat_program_dir();
