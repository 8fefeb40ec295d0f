// Readers and writer of the protein data set files (".ALI", ".SEQ", ".ACT", ".EXP"). Each reader
// loads its file whole (the formats are small), walks it line by line and builds its result in
// fresh buffers that replace the caller's only on success.
#include "data/protein_set_files.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>
#include <string_view>

#include "data/text_files.h"
#include "platform/file_write.h"

namespace {

// Activity and exposure files have no size limit of their own; only their first lines matter.
constexpr std::size_t ACT_READ_BYTES = DATA_FILE_MAX_BYTES;
constexpr std::size_t EXP_READ_BYTES = 1 << 20;
constexpr std::size_t EXP_COPY_MAX = 5000;
constexpr int SEQ_LINE_MAX = 149; // characters of a sequence-file line, line end included

int load(const std::string &path, std::size_t limit, std::string &text, bool prefix = false) {
    return read_text_file(find_companion(path), limit, text, prefix) == 0 ? 0 : DATA_CANNOT_OPEN;
}

// A description line begins an entry of a sequence file.
bool is_description(std::string_view line) {
    return (!line.empty() && line[0] == 'D') || (line.size() >= 2 && line[1] == 'E');
}

bool is_entry_end(std::string_view line) {
    return line.size() >= 2 && line[0] == '/' && line[1] == '/';
}

// The name of an entry: its description line from the third character.
std::string_view entry_name(std::string_view line) {
    return line.size() > 2 ? line.substr(2) : std::string_view{};
}

// The entries of a sequence file, each from its description line to its "//" line.
struct seq_entries {
    text_lines tl;
    bool in_entry = false;
};

// Gives the description line of the next entry; false at the end of the text.
bool next_description(seq_entries &se, std::string_view &line) {
    while (next_line(se.tl, line)) {
        if (se.in_entry) {
            se.in_entry = !is_entry_end(line);
            continue;
        }
        if (is_description(line)) {
            se.in_entry = true;
            return true;
        }
    }
    return false;
}

// The width an alignment header gives from its 9th character; 0 when it is shorter.
long header_width(std::string_view header) {
    return header.size() < 9 ? 0 : text_atoi(header.substr(8));
}

} // namespace

int count_selected(const markbl &mr) {
    int n = 0;
    for (int v : mr.marklin1)
        if (v > 0) ++n;
    return n;
}

int sizali(redtxt1 &s, const markbl &mr, const std::string &path) {
    try {
        std::string text;
        if (load(path, ALI_MAX_BYTES, text) != 0) return DATA_CANNOT_OPEN;
        text_lines tl{text};
        std::string_view header, first;
        if (!next_line(tl, header)) return DATA_CANNOT_OPEN;
        const long width = header_width(header);
        if (width <= 0) return DATA_ALI_MISMATCH;
        if (!next_line(tl, first)) return DATA_CANNOT_OPEN;
        long len = static_cast<long>(first.size()) + 1; // with its line end
        if ((len != width && len != width + 1) || len < 2) return DATA_ALI_MISMATCH;
        s.colf = static_cast<int>(len);
        s.nstrf = count_selected(mr);
        s.size = static_cast<unsigned>(s.nstrf) * static_cast<unsigned>(s.colf);
        return 0;
    } catch (const std::bad_alloc &) {
        return DATA_NO_MEMORY;
    }
}

int readali(const redtxt1 &s, markbl &mr, std::vector<uchar> &text, const std::string &path) {
    if (s.nstrf <= 0) return 0;
    if (s.colf < 2 || static_cast<std::size_t>(s.nstrf) > mr.marklin1.size())
        return DATA_ALI_MISMATCH;
    try {
        std::string file;
        if (load(path, ALI_MAX_BYTES, file) != 0) return DATA_CANNOT_OPEN;
        text_lines tl{file};
        std::string_view line;
        if (!next_line(tl, line)) return DATA_CANNOT_OPEN;
        const std::size_t colf = static_cast<std::size_t>(s.colf);
        std::vector<uchar> out(colf * static_cast<std::size_t>(s.nstrf) + 10, 0);
        std::vector<int> groups(std::max(mr.marklin.size(), static_cast<std::size_t>(s.nstrf)), 0);
        const std::size_t listed = mr.marklin1.size();
        int count = 0;
        for (std::size_t nn = 0; nn < listed && count < s.nstrf && next_line(tl, line); ++nn) {
            if (mr.marklin1[nn] == 0) continue;
            if (line.empty()) break;
            // A line of another length would shift every later column: the file is refused.
            if (line.size() + 1 != colf) return DATA_ALI_MISMATCH;
            uchar *dst = out.data() + static_cast<std::size_t>(count) * colf;
            std::copy(line.begin(), line.end(), dst);
            dst[colf - 1] = '\n';
            groups[count] = mr.marklin1[nn];
            ++count;
        }
        if (count != s.nstrf) return DATA_ALI_MISMATCH;
        text.swap(out);
        mr.marklin.swap(groups);
        return 0;
    } catch (const std::bad_alloc &) {
        return DATA_NO_MEMORY;
    }
}

int sizseq(const markbl &mr, seq_dat &sd, const std::string &path) {
    try {
        std::string file;
        if (load(path, SEQ_MAX_BYTES, file) != 0) return DATA_CANNOT_OPEN;
        text_lines tl{file};
        std::string_view line;
        int colf = 0;
        while (next_line(tl, line)) {
            if (is_description(line)) {
                colf = std::min(static_cast<int>(line.size()) + 1, SEQ_LINE_MAX);
                break;
            }
        }
        sd.colf = colf;
        sd.size = static_cast<unsigned>(colf) * static_cast<unsigned>(count_selected(mr));
        return 0;
    } catch (const std::bad_alloc &) {
        return DATA_NO_MEMORY;
    }
}

int read_seqn(const markbl &mr, const seq_dat &sd, std::vector<uchar> &text,
              const std::string &path) {
    try {
        std::string file;
        if (load(path, SEQ_MAX_BYTES, file) != 0) return DATA_CANNOT_OPEN;
        const std::size_t colf = sd.colf > 0 ? static_cast<std::size_t>(sd.colf) : 0;
        std::vector<uchar> out(static_cast<std::size_t>(sd.size) + 20, 0);
        const std::size_t records = colf ? sd.size / colf : 0;
        seq_entries se{text_lines{file}};
        std::string_view line;
        std::size_t n = 0;
        for (std::size_t nstr = 0; nstr < mr.marklin1.size() && next_description(se, line); ++nstr) {
            if (mr.marklin1[nstr] != 0 && n < records) {
                std::string_view name = entry_name(line).substr(0, colf);
                std::copy(name.begin(), name.end(), out.data() + n * colf);
                ++n;
            }
        }
        text.swap(out);
        return 0;
    } catch (const std::bad_alloc &) {
        return DATA_NO_MEMORY;
    }
}

// The activity walk shared by readact and read_act_vect: up to want values of the selected
// lines, stopping at an empty line, the end of the file or the last protein of the sequence
// file. Returns the count read.
static int read_activities(const markbl &mr, const std::string &file, std::vector<double> &out,
                           int want) {
    text_lines tl{file};
    std::string_view line;
    int count = 0;
    for (std::size_t j = 0; j < mr.marklin1.size() && count < want && next_line(tl, line); ++j) {
        if (line.empty()) break;
        if (mr.marklin1[j] != 0) out[static_cast<std::size_t>(count++)] = text_atof(line);
    }
    return count;
}

int readact(const redtxt1 &s, const markbl &mr, std::vector<double> &action,
            const std::string &path) {
    try {
        std::string file;
        if (load(path, ACT_READ_BYTES, file, true) != 0) return DATA_CANNOT_OPEN;
        int want = std::max(s.nstrf, 0);
        std::vector<double> out(static_cast<std::size_t>(want) + 5, 0.0);
        if (read_activities(mr, file, out, want) < want) return DATA_ACT_SHORT;
        action.swap(out);
        return 0;
    } catch (const std::bad_alloc &) {
        return DATA_NO_MEMORY;
    }
}

int read_act_vect(const markbl &mr, std::vector<double> &vect, const std::string &path,
                  uchar &flag) {
    int want = count_selected(mr);
    if (want == 0) return 0;
    try {
        std::string file;
        if (load(path, ACT_READ_BYTES, file, true) != 0) return DATA_CANNOT_OPEN;
        std::vector<double> out(static_cast<std::size_t>(want) + 1, 0.0);
        read_activities(mr, file, out, want);
        vect.swap(out);
        flag = 1;
        return 0;
    } catch (const std::bad_alloc &) {
        return DATA_NO_MEMORY;
    }
}

int readexp(const redtxt1 &s, std::vector<uchar> &expous, std::vector<uchar> &strct,
            const std::string &path) {
    try {
        const std::size_t colf = s.colf > 0 ? static_cast<std::size_t>(s.colf) : 0;
        std::vector<uchar> e(colf + 10, 0), t(colf + 10, 0);
        std::fill_n(e.begin(), colf, '0');
        std::fill_n(t.begin(), colf, ' ');
        std::string file;
        int status = load(path, EXP_READ_BYTES, file, true);
        std::string_view l1, l2;
        text_lines tl{file};
        if (status == 0 && !(next_line(tl, l1) && next_line(tl, l2))) status = DATA_CANNOT_OPEN;
        if (status == 0) {
            const std::size_t cols = colf ? colf - 1 : 0;
            if (s.flag_exp == 1) std::copy_n(l1.begin(), std::min(l1.size(), cols), e.begin());
            if (s.flag_str == 1) std::copy_n(l2.begin(), std::min(l2.size(), cols), t.begin());
        }
        expous.swap(e);
        strct.swap(t);
        return status;
    } catch (const std::bad_alloc &) {
        return DATA_NO_MEMORY;
    }
}

int readseq(redtxt1 &s, std::vector<uchar> &text, const std::string &path) {
    try {
        std::string file;
        if (load(path, SEQ_MAX_BYTES, file) != 0) return DATA_CANNOT_OPEN;
        std::vector<uchar> out;
        out.reserve(file.size() + 10);
        seq_entries se{text_lines{file}};
        std::string_view line;
        int entries = 0;
        while (next_description(se, line)) {
            std::string_view name = entry_name(line).substr(0, SEQ_LINE_MAX - 3);
            // An empty first name would put its line feed at offset 0, where the list's page
            // table cannot tell it from the start of the text: every row would show the next
            // entry's name. A blank keeps each name on its own row.
            if (name.empty() && out.empty()) name = " ";
            out.insert(out.end(), name.begin(), name.end());
            out.push_back('\n');
            ++entries;
        }
        if (!out.empty()) out.back() = ' ';
        s.size = static_cast<unsigned>(out.size());
        s.nstrf = entries;
        out.resize(out.size() + 10, 0);
        text.swap(out);
        return 0;
    } catch (const std::bad_alloc &) {
        return DATA_NO_MEMORY;
    }
}

// ---- "Save protein" ----

namespace {

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// The kept part of an existing file of a set and its number of records. The readers stop at an
// empty line: blank lines at the end are dropped (records appended after them could never be
// read), a record after a blank line makes the file unusable for appending (ok false). A last
// line without its line end gets one.
struct kept_file {
    std::string text;
    int records = 0;
    bool ok = true;
};

kept_file keep_lines(const std::string &file, std::size_t skip_lines) {
    kept_file k;
    text_lines tl{file};
    std::string_view line;
    std::size_t end_of_records = 0;
    bool after_blank = false;
    std::size_t n = 0;
    while (next_line(tl, line)) {
        if (n++ < skip_lines) {
            end_of_records = tl.pos;
            continue;
        }
        if (blank(line)) {
            after_blank = true;
            continue;
        }
        if (after_blank) k.ok = false;
        ++k.records;
        end_of_records = tl.pos;
    }
    k.text.assign(file, 0, end_of_records);
    if (!k.text.empty() && k.text.back() != '\n') k.text.push_back('\n');
    return k;
}

kept_file keep_entries(const std::string &file) {
    kept_file k;
    seq_entries se{text_lines{file}};
    std::string_view line;
    while (next_description(se, line))
        ++k.records;
    k.text = file;
    if (!k.text.empty() && k.text.back() != '\n') k.text.push_back('\n');
    return k;
}

int read_target(const std::string &path, std::string &text, bool &exists, save_failure *why) {
    std::string reason;
    const int r = file_read_all(path, text, reason);
    exists = r == 0;
    if (r < 0) {
        if (why) *why = {path, reason};
        return DATA_CANNOT_OPEN;
    }
    return 0;
}

} // namespace

int save_ali_files(const data_set& ds, const std::string& name, bool replace, save_failure* why) {
    try {
        const std::string seq_path = companion_for_write(name, ".SEQ");
        const std::string ali_path = companion_for_write(name, ".ALI");
        const std::string act_path = companion_for_write(name, ".ACT");
        const std::string exp_path = companion_for_write(name, ".EXP");
        const int nstrf = std::clamp(ds.v1.nstrf, 0, static_cast<int>(ds.m.marklin.size()));
        const std::size_t colf = ds.v1.colf > 1 ? static_cast<std::size_t>(ds.v1.colf) : 0;
        if (colf == 0) return DATA_ALI_MISMATCH;

        std::string seq_file, ali_file, act_file;
        bool seq_there = false, ali_there = false, act_there = false;
        if (!replace) {
            int r = read_target(seq_path, seq_file, seq_there, why);
            if (r == 0) r = read_target(ali_path, ali_file, ali_there, why);
            if (r == 0) r = read_target(act_path, act_file, act_there, why);
            if (r != 0) return r;
        }

        // The set appended to must be readable afterwards: its alignment of the same width, and
        // as many alignment lines as names and activities.
        kept_file seq_old = keep_entries(seq_file);
        kept_file act_old = keep_lines(act_file, 0);
        kept_file ali_old;
        if (ali_there && !ali_file.empty()) {
            text_lines tl{ali_file};
            std::string_view header;
            next_line(tl, header);
            const long width = header_width(header);
            if (width != static_cast<long>(colf) - 1 && width != static_cast<long>(colf))
                return DATA_ALI_MISMATCH;
            ali_old = keep_lines(ali_file, 1);
        }
        if (!seq_old.ok || !act_old.ok || !ali_old.ok || seq_old.records != ali_old.records ||
            act_old.records != ali_old.records)
            return DATA_SET_DISAGREES;

        auto saved = [&](int i) { return ds.m.marklin[i] != 0; };

        std::vector<file_part> parts(3);
        parts[0].path = seq_path;
        parts[0].content = std::move(seq_old.text);
        const std::size_t ncolf = ds.sd.colf > 0 ? static_cast<std::size_t>(ds.sd.colf) : 0;
        for (int i = 0; i < nstrf; ++i) {
            if (!saved(i)) continue;
            std::string &rec = parts[0].content;
            rec.append("DE");
            for (std::size_t k = 0; k + 1 < ncolf; ++k) {
                std::size_t at = static_cast<std::size_t>(i) * ncolf + k;
                uchar c = at < ds.text_nams.size() ? ds.text_nams[at] : 0;
                rec.push_back(c == 0 ? ' ' : static_cast<char>(c));
            }
            rec.append("\n//\n");
        }

        parts[1].path = ali_path;
        parts[1].content = ali_old.text.empty() ? "Seq.file " + std::to_string(colf - 1) + "\n"
                                                : std::move(ali_old.text);
        for (int i = 0; i < nstrf; ++i) {
            if (!saved(i)) continue;
            std::size_t at = static_cast<std::size_t>(i) * colf;
            std::string rec(colf - 1, '-');
            for (std::size_t k = 0; k + 1 < colf && at + k < ds.text_ali.size(); ++k)
                rec[k] = static_cast<char>(ds.text_ali[at + k]);
            rec.push_back('\n'); // the line end is written whatever the last byte held
            parts[1].content += rec;
        }

        parts[2].path = act_path;
        parts[2].content = std::move(act_old.text);
        for (int i = 0; i < nstrf; ++i) {
            if (!saved(i)) continue;
            double v = static_cast<std::size_t>(i) < ds.vect.size() ? ds.vect[i] : 0.0;
            char buf[400];
            auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, 6);
            *r.ptr++ = '\n';
            parts[2].content.append(buf, static_cast<std::size_t>(r.ptr - buf));
        }

        std::string exp_text;
        const std::string exp_src = find_companion(change_ext(ds.path_ali, ".EXP"));
        if (read_text_file(exp_src, EXP_COPY_MAX, exp_text) == 0 && !exp_text.empty())
            parts.push_back({exp_path, std::move(exp_text)});

        std::string reason, failed;
        if (files_replace(parts, reason, failed) != 0) {
            if (why) *why = {failed, reason};
            return DATA_CANNOT_OPEN;
        }
        return 0;
    } catch (const std::bad_alloc &) {
        return DATA_NO_MEMORY;
    }
}
