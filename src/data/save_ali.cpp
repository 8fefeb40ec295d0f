// "Save protein": the message box around the data-set writer of ali_files.cpp.
#include "data/ali_files.h"
#include "ui/block4.h"

// Passes the loaded set to save_ali_files and turns the result code into one message box. Any code
// without its own branch gets the file-not-found text. The return is 0 even after a failure, so
// callers cannot detect one.
int Save_Ali(const markbl &m, const redtxt1 &v1, const seq_dat &sd, const std::string &name,
             const std::string &path_ali, const std::vector<uchar> &text_ali,
             const std::vector<uchar> &text_nams, const std::vector<double> &vect) {
    int r = save_ali_files(m, v1, sd, name, path_ali, text_ali, text_nams, vect);
    if (r == 0)
        prterr("O'K Boss !\n  Result is saved.");
    else if (r == DATA_ALI_MISMATCH)
        prterr("ERROR \n\r The alignment there has another width:\n\r nothing was saved.");
    else if (r == DATA_NO_MEMORY)
        prterr("ERROR \n\r Not enough memory to save.");
    else
        prterr("ERROR \n File was not found");
    return 0;
}
