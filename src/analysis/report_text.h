// The ".RES" report file the analyses append their reports to: choosing it with the file
// chooser and opening it, the part every analysis's F2 shares.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Saves the screen into `screen` (80 x 25 cells of character and attribute, 4010 bytes), lets
// the user choose a ".RES" file from the current directory with the chooser, restores the
// screen and opens drive + directory + the chosen name (its extension replaced by ".RES") for
// appending. Returns a negative status with f null (the chooser's, or -1 when the current
// directory cannot be read), or 0: f open and path_res its full name, or f null when nothing
// was chosen or the file cannot be opened (after "ERROR \n File was not found").
int report_open(std::uint8_t* screen, std::string& path_res, const int* color_sn, std::FILE*& f);
