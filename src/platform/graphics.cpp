// The graphics screen: a 640 x 350, 16-colour framebuffer standing in for EGA.
#include "platform/graphics.h"

int gfx_write_png(const std::string&) { return -1; }
