// Groups given to many proteins in one step by a rule: words looked for in the names, cut-offs
// of the activity, or a groups file naming the proteins. Pure functions over the names text, the
// activities and the file's text; the names editor asks for the rule or file and shows the result.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

// Most groups a rule can give.
constexpr int RULE_GROUPS = 8;

// Groups from words of the names. rule holds up to eight patterns separated by blanks; pattern
// k (1-based) gives group k to every name that has it as one of its blank-separated words ('*'
// any run of characters, '?' any one character, letters compared without regard to case); the
// first pattern that fits wins, and a name that fits none gets 0. names is the names editor's
// text (entries separated by line feeds), n the entries it holds; groups receives n values.
// Returns how many names got a group, or -1 for a rule without a pattern or with more than eight.
int groups_by_words(const std::vector<uchar>& names, int n, const std::string& rule,
                    std::vector<int>& groups);

// Groups from cut-offs of the activity: rule holds up to seven increasing numbers c1 < c2 < ...;
// an activity below c1 gets group 1, from c(k) on and below c(k+1) group k + 1. act holds n
// activities. Returns n, or -1 for a rule that holds no number, something that is not a number,
// numbers that do not increase, or more than seven.
int groups_by_cutoffs(const std::vector<double>& act, int n, const std::string& rule,
                      std::vector<int>& groups);

// What a groups file gives the entries of the names editor.
struct file_groups {
    std::vector<int> groups;   // one per entry: the file's group, or -1 where it names none
    int named = 0;             // entries given a group
    int unknown = 0;           // names of the file that no entry has
    std::string first_unknown; // the first of those
};

// Reads a groups file as the importer writes it: one line per protein, its group 0 to 8, blanks
// and its name (blank lines are skipped). Each name is looked for among the n entries of names
// (as groups_by_words takes them) by the whole name, blanks around it aside, or else by the first
// word of the entries. Returns 0; or the line number (from 1) of the first line that is not of
// that form or repeats a name, with what is wrong in fault (out is then not filled).
long groups_from_file(const std::string& text, const std::vector<uchar>& names, int n,
                      file_groups& out, std::string& fault);
