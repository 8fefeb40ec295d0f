// The data-set loader of the protein window: the loading steps (into fresh buffers, put in place
// only when every file was read), the exposure lines, and the message box naming a file that
// cannot be used, so that a bad file costs the user nothing already loaded.
#include "data/data_set_loader.h"

#include <new>

#include "data/protein_set_files.h"
#include "data/protein_window.h"
#include "data/text_files.h"
#include "ui/message_boxes.h"

namespace {

std::string file_name_of(const std::string &path) {
    std::string name = base_name(path);
    constexpr std::size_t room = 40; // the box is 50 columns wide
    if (name.size() > room) name = name.substr(0, room - 3) + "...";
    return name;
}

} // namespace

std::string data_error_text(int status, const std::string &path, int marked) {
    std::string what;
    switch (status) {
        case -1: {
            // A file over the size limit is told apart, with both figures.
            const long long size = file_size_of(path);
            if (size > static_cast<long long>(DATA_FILE_MAX_BYTES))
                what = " It holds " + std::to_string(size) + " bytes; a data file may hold\n\r" +
                       " at most " + std::to_string(DATA_FILE_MAX_BYTES) + " bytes.";
            else
                what = " It cannot be opened or read, or is too large.";
            break;
        }
        case -20:
            if (marked > 0)
                what = " " + std::to_string(marked) + " scales are marked; at most 49 can be\n\r" +
                       " loaded at a time.";
            else
                what = " At most 49 scales can be loaded at a time.";
            break;
        case -79:
            what = " The alignment does not match its header\n\r or its number of lines.";
            break;
        case -80:
            what = " It holds fewer activities than proteins.";
            break;
        case -82:
            what = " It holds no protein entry (no \"DE\" line):\n\r it is empty or no sequence file.";
            break;
        case -100:
            what = " It ends before every marked scale was read,\n\r or a scale has not 20 values.";
            break;
        default:
            what = " It cannot be read (error " + std::to_string(status) + ").";
            break;
    }
    // "\n\r": the box writes like the console, a line feed alone keeps the column.
    return "ERROR \n\r File " + file_name_of(path) + "\n\r" + what;
}

int load_ali_set(data_set& ds, std::string* bad_file) {
    if (ds.flag_ali && ds.flag_act && ds.flag_nams) return 0;
    if (ds.flag_ali || ds.flag_act || ds.flag_nams) return -1;
    try {
        // Everything is measured and read into copies; the caller's data change only at the end.
        redtxt1 v = ds.v1;
        markbl mk = ds.m;
        seq_dat s = ds.sd;
        std::vector<uchar> ali(10, 0), nams;
        std::vector<double> act;
        const std::string ali_path = find_companion(change_ext(ds.path_ali, ".ALI"));
        const std::string act_path = find_companion(change_ext(ds.path_ali, ".ACT"));
        const std::string seq_path = find_companion(change_ext(ds.path_ali, ".SEQ"));
        auto fail = [&](int r, const std::string &path) {
            if (bad_file) *bad_file = path;
            return r;
        };
        int r = sizali(v, mk, ali_path);
        if (r == 0) r = readali(v, mk, ali, ali_path);
        if (r != 0) return fail(r, ali_path);
        if ((r = readact(v, mk, act, act_path)) != 0) return fail(r, act_path);
        if ((r = sizseq(mk, s, seq_path)) == 0) r = read_seqn(mk, s, nams, seq_path);
        if (r != 0) return fail(r, seq_path);
        ds.v1 = v;
        ds.m = mk;
        ds.sd = s;
        ds.text_ali.swap(ali);
        ds.action.swap(act);
        ds.text_nams.swap(nams);
        ds.flag_ali = ds.flag_act = ds.flag_nams = 1;
        return 0;
    } catch (const std::bad_alloc &) {
        return -2;
    }
}

int block2(data_set& ds) {
    std::string bad;
    int r = load_ali_set(ds, &bad);
    if (r == -2 || (r == -1 && bad.empty())) return r;
    if (r != 0) {
        // A file that cannot be used is reported; what was loaded before stays.
        return prterr(data_error_text(r, bad)) < 0 ? -2 : 0;
    }

    auto release = [&] {
        std::vector<uchar>().swap(ds.text_ali);
        std::vector<double>().swap(ds.action);
        std::vector<uchar>().swap(ds.text_nams);
        ds.flag_ali = ds.flag_act = ds.flag_nams = 0;
    };
    std::vector<uchar> expous, strct;
    if (readexp(ds.v1, expous, strct, change_ext(ds.path_ali, ".EXP")) == -2) {
        release();
        return -2;
    }
    // One motif count per protein line, however many there are.
    try {
        if (ds.num_motif.size() < static_cast<std::size_t>(ds.v1.nstrf) + 1)
            ds.num_motif.resize(static_cast<std::size_t>(ds.v1.nstrf) + 1, 0);
    } catch (const std::bad_alloc &) {
        release();
        return -2;
    }
    r = redrab2(ds, expous, strct);
    if (r < 0) release();
    return r;
}
