// The window front end's picture, for tests: what the window shows now.
#pragma once

#include <cstdint>

// The 640 x 350 ARGB pixels (row by row) of the last picture the window front end drew, or
// nullptr when no window front end is running.
const std::uint32_t* window_frame();
