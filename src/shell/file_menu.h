// The File pull-down, where data enter the system: property scales, the protein data set (the
// names editor chooses its proteins and groups, then their activities are read), a 3D structure,
// the result report's name, a one-protein set made from the structure, "Save protein" and the
// file commander. Each item opens the file chooser in the directory last used for its kind of
// file and hands the chosen file to the reader that owns its format.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

// Help topic of the File pull-down.
constexpr int HELP_TOPIC_FILE_MENU = 904;

// The File pull-down over the main loop's data set. With flag_argc set it first takes the
// alignment named by path_ali (the command line) straight to the names editor, and clears the
// flag. Returns 0 when left with Esc, 0x4B00 / 0x4D00 when left with Left / Right, any other key
// that ended the menu (F3), or a negative status that ends the program: -1 the current directory
// cannot be read, -2 no memory. A data file that cannot be used is named in a message box and
// everything loaded before stays as it was. The screen is restored before every return.
int men_file(redtxt1& v1, markbl& m, proper& ppt, seq_dat& sd, calc& clc,
             std::vector<uchar>& text_ali, std::vector<double>& action,
             std::vector<uchar>& text_nams, std::vector<double>& vect,
             std::vector<uchar>& text_3str, std::string& path_ali, std::string& path_ppt,
             std::string& path_res, std::string& path_rab, const std::string& path_prog,
             std::string& path_3str, const int* color_sn, const int* color, uchar& flag_ali,
             uchar& flag_act, uchar& flag_nams, uchar& flag_vect, uchar& flag_seq, uchar& flag_3str,
             uchar& flag_argc);
