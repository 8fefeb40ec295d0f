// The test of a terminal before the terminal front end starts on it: a dumb terminal, one
// terminfo does not know, one without cursor addressing, or no terminal at all is refused with a
// reason. Leans on terminfo (setupterm) alone; kept apart from the front end because terminfo's
// header defines capability names as macros.
#include "platform/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

std::string terminal_problem(int out_fd) {
    if (!isatty(STDIN_FILENO))
        return "standard input is not a terminal";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        return "TERM is not set";
    if (std::strcmp(term, "dumb") == 0)
        return "the terminal is dumb (TERM=dumb)";
    int err = 0;
    TERMINAL* before = cur_term;
    if (setupterm(term, out_fd, &err) != OK)
        return std::string("the terminal type '") + term + "' is not known here";
    char* cup = tigetstr(const_cast<char*>("cup"));
    const bool can_move = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
    TERMINAL* mine = set_curterm(before);
    if (mine != nullptr && mine != before)
        del_curterm(mine);
    if (!can_move)
        return std::string("the terminal '") + term + "' cannot move its cursor";
    return {};
}
