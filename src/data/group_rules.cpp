// Groups by rule (see group_rules.h): word patterns matched against the blank-separated words of
// each name, activity cut-offs, and groups files. Leans on nothing but the standard library.
#include "data/group_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

namespace {

// The stream skips whole runs of whitespace, so doubled or outer blanks give no empty words and a
// blank string gives an empty list.
std::vector<std::string> words_of(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    for (std::string t; in >> t;)
        w.push_back(t);
    return w;
}

bool same_letter(char a, char b) {
    // The casts keep characters with a negative char value out of tolower, where they would be
    // undefined.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// '*' any run, '?' any one character; iterative, with one point to come back to.
bool fits(const std::string& pat, const std::string& word) {
    // star is the place of the last '*', mark where its run ends in word. On a mismatch the run
    // grows by one character and matching resumes behind the star. "a*c" on "abcc" first matches
    // the third character, finds one left over, and lets the run take it.
    std::size_t p = 0, w = 0, star = std::string::npos, mark = 0;
    while (w < word.size()) {
        if (p < pat.size() && (pat[p] == '?' || (pat[p] != '*' && same_letter(pat[p], word[w])))) {
            ++p;
            ++w;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = w;
        } else if (star != std::string::npos) {
            p = star + 1;
            w = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "ab*" fits "ab".
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The n entries of the names text (the zero bytes the editor's buffer ends in left out), each
// without the blanks around it.
std::vector<std::string> entry_names(const std::vector<uchar>& names, int n) {
    std::vector<std::string> out;
    std::size_t end = names.size();
    while (end > 0 && names[end - 1] == 0)
        --end;
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        std::string name;
        while (pos < end && names[pos] != '\n')
            name += static_cast<char>(names[pos++]);
        // Steps over the line feed. Past the last entry the names come out empty, so out holds n
        // of them even when the text has fewer.
        ++pos;
        out.push_back(trimmed(name));
    }
    return out;
}

} // namespace

int groups_by_words(const std::vector<uchar>& names, int n, const std::string& rule,
                    std::vector<int>& groups) {
    const std::vector<std::string> pats = words_of(rule);
    // Refused before groups is touched, so a bad rule leaves the caller's values alone.
    if (pats.empty() || static_cast<int>(pats.size()) > RULE_GROUPS) return -1;
    groups.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0);
    int got = 0;
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        std::string name;
        while (pos < names.size() && names[pos] != '\n') {
            if (names[pos] != '\r') name += static_cast<char>(names[pos]);
            ++pos;
        }
        if (pos < names.size()) ++pos;
        const std::vector<std::string> ws = words_of(name);
        // Patterns form the outer loop, so their order decides and not that of the words: "b* a*"
        // gives the name "abc bcd" group 1.
        for (std::size_t k = 0; k < pats.size() && groups[std::size_t(i)] == 0; ++k)
            for (const std::string& w : ws)
                if (fits(pats[k], w)) {
                    groups[std::size_t(i)] = static_cast<int>(k) + 1;
                    ++got;
                    break;
                }
    }
    return got;
}

int groups_by_cutoffs(const std::vector<double>& act, int n, const std::string& rule,
                      std::vector<int>& groups) {
    std::vector<double> cut;
    for (const std::string& w : words_of(rule)) {
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        // Refuses a word without a number, one with a tail such as "5x", and infinities or NaN,
        // which strtod accepts.
        if (end == w.c_str() || *end != '\0' || !std::isfinite(v)) return -1;
        if (!cut.empty() && !(v > cut.back())) return -1;
        cut.push_back(v);
    }
    // k cut-offs make k + 1 groups, hence one fewer than RULE_GROUPS.
    if (cut.empty() || static_cast<int>(cut.size()) > RULE_GROUPS - 1) return -1;
    if (n < 0) n = 0;
    // No more activities are grouped than act holds; the returned count is this reduced n.
    if (static_cast<std::size_t>(n) > act.size()) n = static_cast<int>(act.size());
    groups.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        int g = 1;
        // An activity equal to a cut-off goes to the upper group: with cut-offs 5 and 7, 4.9 gets
        // 1, 5 gets 2 and 7 gets 3.
        while (g <= static_cast<int>(cut.size()) && act[std::size_t(i)] >= cut[std::size_t(g - 1)])
            ++g;
        groups[std::size_t(i)] = g;
    }
    return n;
}

long groups_from_file(const std::string& text, const std::vector<uchar>& names, int n,
                      file_groups& out, std::string& fault) {
    const std::vector<std::string> entries = entry_names(names, n > 0 ? n : 0);
    // Several entries may share a name or a first word; one line of the file then sets them all.
    std::multimap<std::string, int> whole, first;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        whole.emplace(entries[i], int(i));
        const std::vector<std::string> w = words_of(entries[i]);
        if (!w.empty()) first.emplace(w[0], int(i));
    }
    // The result is built aside and moved to out only after the last line, so a faulty line leaves
    // out as it was.
    file_groups r;
    r.groups.assign(entries.size(), -1);
    std::map<std::string, long> seen;
    long line_no = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A last line without a line feed makes find return npos, which min turns into the end of
        // the text.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        // Blank lines are counted before they are skipped, so a reported number matches the file.
        ++line_no;
        if (line.empty()) continue;
        std::size_t d = 0;
        while (d < line.size() && std::isdigit(static_cast<unsigned char>(line[d])))
            ++d;
        if (d == 0 || (d < line.size() && !blank(line[d]))) {
            fault = "does not start with a group number";
            return line_no;
        }
        // One digit is allowed, so "12" and "01" are refused by length and 9 by value.
        if (d > 1 || line[0] > '0' + RULE_GROUPS) {
            fault = "the group " + line.substr(0, d) + " is not 0 to " + std::to_string(RULE_GROUPS);
            return line_no;
        }
        const std::string name = trimmed(line.substr(d));
        if (name.empty()) {
            fault = "holds a group but no name";
            return line_no;
        }
        const auto again = seen.emplace(name, line_no);
        if (!again.second) {
            fault = "names '" + name + "' again (first on line " +
                    std::to_string(again.first->second) + ")";
            return line_no;
        }
        // The first word counts only when no entry has the whole name: "P1" sets the entry "P1"
        // and not "P1 mutant" beside it. Case matters here, unlike in the word rules.
        auto [b, e] = whole.equal_range(name);
        if (b == e) std::tie(b, e) = first.equal_range(name);
        if (b == e) {
            // An unknown name is no fault; it is counted and reading goes on.
            if (r.unknown++ == 0) r.first_unknown = name;
            continue;
        }
        for (auto it = b; it != e; ++it)
            r.groups[std::size_t(it->second)] = line[0] - '0';
    }
    // Counting at the end takes each entry once, and group 0 counts as named.
    for (int g : r.groups)
        r.named += g >= 0 ? 1 : 0;
    out = std::move(r);
    return 0;
}
