// The data set: every record and buffer the main loop owns and hands to the subsystems (protein
// window state, alignment text, names, activities, marks and groups, settings, property scales,
// factor list, result store, motifs, paths, the data-present flags and the screen colours).
// Leans on the records of data/records.h only; the loaded 3D structure stays beside it.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

// One data set, owned by the main loop for the life of the program and passed by reference.
// Subsystems take it whole; their own parameters are only what is not in it.
struct data_set {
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
    std::vector<factor_code> fun_vect; // the factor list
    unsigned num_fun_vect = 0;         // codes in the factor list
    uchar flag_fun_vect = 0;           // the factor list has been defined
    int fun_no_p[8] = {};              // the functions that take no property
    std::vector<uchar> text_3str; // a structure-text slot nothing fills
    uchar flag_3str = 0;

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
};
