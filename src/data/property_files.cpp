// Property scale file readers: the entry walk shared by the name list and the value loader.
#include "data/property_files.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "data/text_files.h"

namespace {

constexpr int SCALE_VALUES = 20;

// One entry of the file; lines counts those of its four lines that the file held.
struct ppt_entry {
    // These views point into the loaded file text, so an entry is usable only while that string is
    // alive and unchanged.
    std::string_view name, free_text, values1, values2;
    int lines = 0;
};

// Reads the next entry; false when no name line is left.
bool next_entry(text_lines &tl, ppt_entry &e) {
    std::string_view line;
    e = {};
    for (;;) {
        if (!next_line(tl, line)) return false;
        if (!line.empty() && line[0] != ' ' && line[0] != '\r') break;
    }
    e.name = line;
    e.lines = 1;
    std::string_view *rest[] = {&e.free_text, &e.values1, &e.values2};
    for (std::string_view *r : rest) {
        // A file that ends inside an entry still yields that entry, with lines below 4: readprt
        // lists its name, while readprtnv refuses to load it.
        if (!next_line(tl, *r)) break;
        ++e.lines;
    }
    return true;
}

// Takes the numbers of one values line into v[count..19]; false on a token that is not a number.
bool take_values(std::string_view line, double *v, int &count) {
    std::size_t i = 0;
    // count carries over from the first values line to the second, so the twenty numbers may be
    // split in any way, such as 12 and 8.
    while (count < SCALE_VALUES) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size()) return true;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (!text_number(line.substr(i, j - i), v[count])) return false;
        ++count;
        i = j;
    }
    return true; // values after the twentieth are ignored
}

int load(const std::string &path, std::string &text) {
    return read_text_file(path, PPT_MAX_BYTES, text) == 0 ? 0 : -1;
}

} // namespace

int readprt(redtxt1 &s, const std::string &path, std::vector<uchar> &text) {
    try {
        std::string file;
        if (load(path, file) != 0) return -1;
        std::vector<uchar> out;
        // Room for every name, its line end and the ten closing zeros, so the resize after s has
        // been set does not need new memory.
        out.reserve(file.size() + 10);
        text_lines tl{file};
        ppt_entry e;
        int entries = 0;
        while (next_entry(tl, e)) {
            std::string_view name = e.name.substr(0, SCALE_NAME_SIZE - 1);
            out.insert(out.end(), name.begin(), name.end());
            out.push_back('\n');
            ++entries;
        }
        // Names "AB" and "C" give "AB", a line end and "C": s.size is 4, s.nstrf is 2 and the
        // buffer holds 14 bytes.
        if (!out.empty()) out.pop_back();
        s.size = static_cast<unsigned>(out.size());
        s.nstrf = entries;
        out.resize(out.size() + 10, 0);
        text.swap(out);
        return 0;
    } catch (const std::bad_alloc &) {
        return -2;
    }
}

int readprtnv(const markbl &mr, proper &ppt, const std::string &path) {
    try {
        std::string file;
        if (load(path, file) != 0) return -1;
        int marked = 0;
        for (int v : mr.marklin1)
            if (v != 0) ++marked;
        std::vector<char> names(static_cast<std::size_t>(marked) * SCALE_NAME_SIZE + 100, 0);
        std::vector<double> values(static_cast<std::size_t>(marked + 5) * SCALE_VALUES, 0.0);
        text_lines tl{file};
        ppt_entry e;
        int stored = 0;
        // j is the entry's place in the file, the same numbering as the rows readprt lists, so
        // unmarked and refused entries must advance it too.
        for (std::size_t j = 0; j < mr.marklin1.size() && stored < marked && next_entry(tl, e);
             ++j) {
            if (mr.marklin1[j] == 0 || e.lines < 4) continue;
            double *v = values.data() + static_cast<std::size_t>(stored) * SCALE_VALUES;
            int count = 0;
            if (!take_values(e.values1, v, count) || !take_values(e.values2, v, count) ||
                count < SCALE_VALUES) {
                // A refused entry may have left some numbers behind. Its slot is cleared and, as
                // stored stays put, reused: with entries 0, 2 and 5 marked and 2 bad, entry 5
                // lands in slot 1 and nsprt becomes 2.
                std::fill_n(v, SCALE_VALUES, 0.0);
                continue;
            }
            char *rec = names.data() + static_cast<std::size_t>(stored) * SCALE_NAME_SIZE;
            std::size_t n = std::min<std::size_t>(e.name.size(), SCALE_NAME_SIZE);
            std::copy_n(e.name.begin(), n, rec);
            // A name of 80 or more characters fills its record with no line end, so a record is
            // bounded by its size, not by a terminator.
            if (n < SCALE_NAME_SIZE) rec[n] = '\n';
            ++stored;
        }
        // The swaps come after every allocation, so running out of memory leaves ppt untouched.
        ppt.nprt.swap(names);
        ppt.vprt.swap(values);
        ppt.nsprt = stored;
        return 0;
    } catch (const std::bad_alloc &) {
        return -2;
    }
}
