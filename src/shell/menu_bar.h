// The program's spine: the data set the main loop owns (records, buffers, flags, paths, colours,
// menu bar state), the start-up that fills it, the menu-bar loop that hands it to the subsystem
// behind each bar item, and the release at the end. main() selects the front end and then runs
// tessarin4(); every subsystem gets the pieces it needs by reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"

// Everything the main loop owns for the life of the program.
struct main_state {
    redtxt1 v1;
    seq_dat sd;
    markbl m;
    calc clc;
    proper ppt;
    res_1 res;

    std::vector<uchar> text_ali;  // nstrf lines of colf bytes, plus a terminating 0
    std::vector<uchar> text_nams; // one name record of sd.colf bytes per loaded protein
    std::vector<double> action;   // activity per alignment line
    std::vector<double> vect;     // activity per selected protein
    std::vector<uchar> motifs;    // MOTIFS_SIZE bytes
    std::vector<int> num_motif;   // NUM_MOTIF_SIZE counts
    std::vector<uchar> nam_fun;   // NAM_FUN_SIZE bytes: the function names
    std::vector<factor_code> fun_vect;
    int num_fun_vect = 0;
    uchar flag_fun_vect = 0;
    int fun_no_p[8] = {};
    std::vector<uchar> text_3str; // a structure-text slot nothing fills
    uchar flag_3str = 0;
    std::vector<std::uint8_t> bufscr; // one saved text screen (BUFSCR_SIZE bytes)

    // Data-present flags.
    uchar flag_ali = 0, flag_act = 0, flag_seq = 0, flag_nams = 0, flag_vect = 0;
    uchar flag_argc = 0; // an alignment path was given on the command line

    // Paths: full paths (drive, which is empty on Linux, and directory included). No length limit.
    std::string path_prog; // start directory, ends with '/'
    std::string path_ali;
    std::string path_res;
    std::string path_3str;
    std::string path_ppt;
    std::string path_rab;

    int color[6] = {0, 7, 15, 0, 8, 7}; // menu label colours: normal, highlight, disabled
    int color_sn[4] = {0, 7, 15, 0};    // analysis screens: normal and highlight

    // Menu bar state.
    int nwhite = 1; // 1-based item highlighted when the bar is shown next
    int nkey = 0;   // 0-based item chosen last
    char men_status[7] = {1, 1, 1, 1, 1, 1, 1};
};

// The seven bar labels, 10 characters each, one after another.
extern const char MAIN_BAR_LABELS[];

// Start-up: directories and paths (arg_path, when not null, is the alignment named on the command
// line; a relative path is taken from the start directory), buffers, defaults, function names,
// result store and the title screen. Returns 0, -1 (no current directory or no result store) or
// -2 (no memory).
int tessarin_start(main_state &s, const std::string *arg_path);
// The menu-bar loop; returns the program's exit code (0 after Quit, else a negative status).
int tessarin_loop(main_state &s);
// Makes the start directory current and releases the data set and the loaded structure.
void tessarin_end(main_state &s);
// The whole run: start-up, loop, release. Returns the exit code to report as "ERROR=".
int tessarin4(const std::string *arg_path);
