// Groups given to many proteins in one step by a rule: words looked for in the names, or
// cut-offs of the activity. Pure functions over the names text and the activities; the names
// editor asks for the rule and shows the result.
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
