// Groups by rule (see group_rules.h): word patterns matched against the blank-separated words of
// each name, and activity cut-offs. Leans on nothing but the standard library.
#include "data/group_rules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

std::vector<std::string> words_of(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    for (std::string t; in >> t;)
        w.push_back(t);
    return w;
}

bool same_letter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// '*' any run, '?' any one character; iterative, with one point to come back to.
bool fits(const std::string& pat, const std::string& word) {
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
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

} // namespace

int groups_by_words(const std::vector<uchar>& names, int n, const std::string& rule,
                    std::vector<int>& groups) {
    const std::vector<std::string> pats = words_of(rule);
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
        if (end == w.c_str() || *end != '\0' || !std::isfinite(v)) return -1;
        if (!cut.empty() && !(v > cut.back())) return -1;
        cut.push_back(v);
    }
    if (cut.empty() || static_cast<int>(cut.size()) > RULE_GROUPS - 1) return -1;
    if (n < 0) n = 0;
    if (static_cast<std::size_t>(n) > act.size()) n = static_cast<int>(act.size());
    groups.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        int g = 1;
        while (g <= static_cast<int>(cut.size()) && act[std::size_t(i)] >= cut[std::size_t(g - 1)])
            ++g;
        groups[std::size_t(i)] = g;
    }
    return n;
}
