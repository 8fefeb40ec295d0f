// Fallback factories for front ends that are not built into this program: they answer "cannot
// start". They are weak, and this file's name sorts after every other file of the folder on
// purpose: the platform library is a static archive, and the linker takes a symbol from the
// first archive member that defines it, so the real term and window factories must come first.
#include "platform/frontends.h"

__attribute__((weak)) std::unique_ptr<Frontend> make_term_frontend(std::string*) { return nullptr; }
__attribute__((weak)) std::unique_ptr<Frontend> make_window_frontend() { return nullptr; }
