// The File pull-down, where data enter the system: property scales, the protein data set (the
// names editor chooses its proteins and groups, then their activities are read), a 3D structure,
// the result report's name, a one-protein set made from the structure, "Save protein" and the
// file commander. Each item opens the file chooser in the directory last used for its kind of
// file and hands the chosen file to the reader that owns its format.
#pragma once

#include <string>
#include <vector>

#include "data/data_set.h"

// Help topic of the File pull-down.
constexpr int HELP_TOPIC_FILE_MENU = 904;

// The File pull-down over the main loop's data set. With flag_argc set it first takes the
// alignment named by path_ali (the command line) straight to the names editor, and clears the
// flag. Returns 0 when left with Esc, 0x4B00 / 0x4D00 when left with Left / Right, any other key
// that ended the menu (F3), or a negative status that ends the program: -1 the current directory
// cannot be read, -2 no memory. A data file that cannot be used is named in a message box and
// everything loaded before stays as it was. The screen is restored before every return.
int men_file(data_set& ds);
