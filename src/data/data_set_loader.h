// The data-set loader behind "Prepr data": reads the alignment, activities and names of the
// proteins chosen in the names editor, then the exposure and structure lines, and opens the
// protein window on them. Also the one-box wording of a data file that cannot be used, shared
// by the screens that load data files.
#pragma once

#include <string>
#include <vector>

#include "data/data_set.h"


// The loading kernel (no screen): when none of ds.flag_ali, flag_act, flag_nams is set, reads
// the set named by ds.path_ali (its ".ALI", ".ACT" and ".SEQ" files) into fresh buffers and,
// only when all three were read, puts them (text_ali, action, text_nams), the measured v1 (colf,
// nstrf, size), sd (colf, size) and m.marklin in place and sets the three flags. 0 also when all
// three flags were set already; -1 when only some are. On failure nothing is changed; bad_file
// (when given) names the file that failed. Statuses: -1, -2, -79, -80 as the readers give them.
int load_ali_set(data_set &ds, std::string *bad_file = nullptr);

// "Prepr data": load_ali_set, then the exposure and structure lines (".EXP", defaults when it is
// missing) and the protein window. A data file that cannot be used is named in a message box and
// 0 is returned with the data as before; -2 (no memory) and -1 (flags only partly set) end the
// program as the main loop does with any negative result. A negative result of the window
// releases the loaded set and clears the three flags.
// The set is named by ds.path_ali; the window looks for its matrices in ds.path_prog.
int block2(data_set &ds);

// The message box text for a data file that could not be used: "ERROR", the file's name
// (shortened to fit the box) and what is wrong with it by the reader's status (-1, -20, -79,
// -80, -100). marked: for -20, the number of scales that were marked (0: not given).
std::string data_error_text(int status, const std::string &path, int marked = 0);
