// "Save protein": the question about an existing set and the message box around the data-set
// writer of protein_set_files.cpp.
#include <unistd.h>

#include "data/protein_set_files.h"
#include "data/text_files.h"
#include "data/unsaved_changes.h"
#include "platform/file_write.h"
#include "ui/message_boxes.h"

namespace {

// Saves the data set under a name, asking whether to append or replace when one is already there;
// the writer's result code then picks the message. One of the three files is enough to count as an
// existing set.
bool set_exists(const std::string &name) {
    for (const char *ext : {".ALI", ".SEQ", ".ACT"})
        if (::access(companion_for_write(name, ext).c_str(), F_OK) == 0) return true;
    return false;
}

} // namespace

int Save_Ali(const data_set &ds, const std::string &name) {
    bool replace = false;
    if (set_exists(name)) {
        const int k = prterr_1(" The data set exists.\n\r Append the proteins to it\n\r or replace it?",
                               "  Append  ", "  Replace  ");
        if (k != 1 && k != 2) return 0; // Esc: nothing is saved
        replace = k == 2;
    }
    // Consulted only after the specific codes are ruled out: a non-empty path gives a message with
    // file and reason.
    save_failure why;
    int r = save_ali_files(ds, name, replace, &why);
    if (r == 0) {
        // Reached only on result 0, so a cancelled or failed save does not mark the proteins as
        // saved.
        mark_saved(UNSAVED_PROTEINS);
        prterr("O'K Boss !\n  Result is saved.");
    }
    else if (r == DATA_ALI_MISMATCH)
        prterr("ERROR \n\r The alignment there has another width:\n\r nothing was saved.");
    else if (r == DATA_SET_DISAGREES)
        prterr("ERROR \n\r The files of that set do not agree:\n\r names, alignment lines and\n\r "
               "activities differ. Nothing was saved.");
    else if (r == DATA_NO_MEMORY)
        prterr("ERROR \n\r Not enough memory to save.");
    else if (!why.path.empty())
        prterr(write_failure_text(why.path, why.reason));
    else
        prterr("ERROR \n File was not found");
    // Cancel, success and failure all return 0.
    return 0;
}
