// Finding, reading and listing the help topic files.
#include "help/help_topics.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

#include "platform/cp437.h"
#include "platform/os_services.h"

namespace {

bool is_dir(const std::string &path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string with_slash(std::string d) {
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

// One code page 437 byte for a Unicode character: the code page's own where it has one, the
// typographic marks a topic writer may type by habit as their plain form, anything else '?'.
char screen_char(char32_t c) {
    switch (c) {
        case 0x2018:
        case 0x2019:
            return '\'';
        case 0x201C:
        case 0x201D:
            return '"';
        case 0x2013:
        case 0x2014:
            return '-';
        case 0x2026:
            return '.';
        default:
            break;
    }
    const int b = unicode_to_cp437(c);
    return b < 0 ? '?' : static_cast<char>(b);
}

// A file line (UTF-8, maybe with a CR and tabs) as screen characters.
std::string screen_text(const std::string &raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        const unsigned char b = static_cast<unsigned char>(raw[i]);
        char32_t c = b;
        int len = 1;
        if (b >= 0xF0 && b < 0xF8) {
            c = b & 0x07;
            len = 4;
        } else if (b >= 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if (b >= 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if (b >= 0x80) {
            c = 0xFFFD; // a stray continuation byte
        }
        for (int k = 1; k < len; ++k) {
            if (i + k >= raw.size() || (static_cast<unsigned char>(raw[i + k]) & 0xC0) != 0x80) {
                c = 0xFFFD;
                len = k;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(raw[i + k]) & 0x3F);
        }
        i += static_cast<std::size_t>(len);
        if (c == '\r') continue;
        if (c == '\t') {
            do
                out += ' ';
            while (out.size() % 8 != 0);
            continue;
        }
        if (c < 0x20) continue; // other control characters would draw as symbols
        out += screen_char(c);
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

bool all_digits(const std::string &s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string help_topic_dir() {
    if (const char *env = std::getenv("TESSARIN_HELP_DIR"); env != nullptr && is_dir(env))
        return with_slash(env);
    const std::string prog = plat_program_dir();
    if (!prog.empty()) {
        if (is_dir(prog + "help")) return prog + "help/";
        if (is_dir(prog + "../share/tessarin/help")) return prog + "../share/tessarin/help/";
    }
#ifdef TESSARIN_HELP_DIR
    if (is_dir(TESSARIN_HELP_DIR)) return with_slash(TESSARIN_HELP_DIR);
#endif
    return std::string();
}

bool help_valid_name(const std::string &name) {
    if (name.empty() || name.size() > 40) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '_' || c == '-';
    });
}

std::vector<std::string> help_wrap(const std::string &line, int width) {
    std::vector<std::string> out;
    const std::size_t w = static_cast<std::size_t>(width);
    std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) return {std::string()};
    if (indent > w / 2) indent = 0; // a deep indent would leave no room for the continuation lines
    std::string rest = line;
    while (rest.size() > w) {
        // Break at the last blank that fits, past the indent; a word longer than the line is cut.
        std::size_t cut = rest.rfind(' ', w);
        if (cut == std::string::npos || cut <= indent) cut = w;
        std::string head = rest.substr(0, cut);
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        out.push_back(head);
        std::size_t next = rest.find_first_not_of(' ', cut);
        if (next == std::string::npos) next = rest.size();
        rest = std::string(indent, ' ') + rest.substr(next);
        if (rest.size() <= indent) return out;
    }
    out.push_back(rest);
    return out;
}

int help_read_topic(const std::string &dir, const std::string &name, help_topic &t) {
    if (!help_valid_name(name) || dir.empty()) return -1;
    std::ifstream in(dir + name + ".txt", std::ios::binary);
    if (!in) return -1;
    t = help_topic{};
    t.name = name;
    std::string raw;
    bool have_title = false;
    while (std::getline(in, raw)) {
        const std::string text = screen_text(raw);
        if (!have_title) {
            t.title = text.substr(0, HELP_TEXT_WIDTH);
            have_title = true;
            continue;
        }
        for (std::string &l : help_wrap(text, HELP_TEXT_WIDTH))
            t.lines.push_back(std::move(l));
    }
    while (!t.lines.empty() && t.lines.back().empty())
        t.lines.pop_back();
    if (!have_title) t.title = name;
    return 0;
}

std::vector<std::string> help_list_topics(const std::string &dir) {
    std::vector<std::string> words, numbers;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            const std::string f = e->d_name;
            if (f.size() <= 4 || f.compare(f.size() - 4, 4, ".txt") != 0) continue;
            const std::string name = f.substr(0, f.size() - 4);
            if (!help_valid_name(name) || name == "contents") continue;
            (all_digits(name) ? numbers : words).push_back(name);
        }
        closedir(d);
    }
    std::sort(words.begin(), words.end());
    std::sort(numbers.begin(), numbers.end(), [](const std::string &a, const std::string &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    words.insert(words.end(), numbers.begin(), numbers.end());
    return words;
}
