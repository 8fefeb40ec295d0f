// The ".RES" report file the analyses append their reports to: choosing it with the file
// chooser, collecting the report in memory and appending it whole, the part every analysis's F2
// shares.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Saves the screen into `screen` (80 x 25 cells of character and attribute, 4010 bytes), lets
// the user choose a ".RES" file from the current directory with the chooser, restores the
// screen and checks that drive + directory + the chosen name (its extension replaced by ".RES")
// can be appended to. Returns a negative status with f null (the chooser's, or -1 when the
// current directory cannot be read), or 0: f open and path_res its full name, or f null when
// nothing was chosen or the file cannot be written (after "ERROR \n File was not found").
// f collects the report in memory; report_close puts it into the file.
int report_open(std::uint8_t* screen, std::string& path_res, const int* color_sn, std::FILE*& f);
// Closes f from report_open and appends what was written to it to path_res as a whole. Returns
// 0, or -1 after a box naming the file and the reason (the file then stays as it was).
int report_close(std::FILE* f, const std::string& path_res);
// Closes f from report_open and drops what was written to it.
void report_drop(std::FILE* f);
