// The graphics screen: a 640 x 350, 16-colour framebuffer standing in for EGA.
#pragma once

#include <string>

// Writes the graphics screen as a PNG file. Returns 0, or -1 when the file cannot be written.
int gfx_write_png(const std::string& path);
