// Whether the terminal this process runs in can show the text screen, asked before the terminal
// front end takes it. Leans on the terminfo database only.
#pragma once

#include <string>

// Why the screen cannot be drawn on this terminal, or empty when it can: the keys must come
// from a terminal on standard input, and the terminal (TERM, looked up with output to out_fd)
// must be known and able to move its cursor. Writes nothing to the terminal.
std::string terminal_problem(int out_fd);
