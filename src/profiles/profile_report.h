// The profile report: the last drawn profile written as plain text and appended to a ".RES"
// file the user chooses. The report names the profile, its fragments, windows, function and
// property or similarity matrix and 3D settings, lists the proteins with their groups, shows
// their aligned residues in blocks of 60 and the profile values in blocks of 10. Leans on the
// file chooser (ui/file_chooser.h), the message box (ui/message_boxes.h) and the factor codes.
#pragma once

#include "data/data_set.h"
#include "data/records.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes the report of profile n_stat over the data set ds to f (codes 1, 4, 5, 80:
// physico-chemical, of the factor ds.fun_vect[0]; 2, 3, 10, 11, 50 to 53, 64, 65: alphabetical, with the matrix titles head1 and
// head2; any other code writes nothing). vect_prof holds one value per alignment column.
// Returns 0, or 1 when an alphabetical report found no fragment columns and stopped after the
// aligned-sequences header.
int prof_report_write(std::FILE* f, const data_set& ds, const double* vect_prof,
                      const std::string& head1, const std::string& head2, int n_stat);

// "Save profile": lets the user choose a ".RES" file in ds.path_res and appends the report of the
// drawn profile (flag_v_prof 1) to it, of the factor list and texts of ds; ds.path_res then names
// the directory the chooser ended in and name_res the chosen file. Returns 0 when there is
// nothing to save, nothing was chosen or the file cannot be opened ("ERROR \n Result was not
// write"); the negative status of the directory change or the chooser; -1 when the current
// directory cannot be read; otherwise the chooser's result.
int sav_prof(data_set& ds, std::uint8_t* bufscr, const double* vect_prof, const std::string& head1,
             const std::string& head2, int n_stat, uchar flag_v_prof, std::string& name_res);
