// The batch command: a small settings file names a data set, its proteins and groups, the scales,
// the fragments, the factor list and the calculation settings; the search runs with no screen
// and writes the report of the stored list, as "Save last result" writes it, and a JSON of it.
// Leans on the data readers (data/), the enumeration (factors/enumeration.h) and the result store.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct batch_settings {
    std::string dir;    // directory of the settings file; other paths are relative to it
    std::string data;   // the data set: NAME.ALI and NAME.ACT
    std::string scales; // the ".PPT" file
    std::vector<int> scale_numbers;     // 1-based entries of the scale file
    std::pair<int, int> proteins{0, 0}; // 1-based range of the data set, 0 0 all
    std::vector<std::pair<std::pair<int, int>, int>> groups; // protein range, group
    std::vector<std::pair<int, int>> fragments;              // 1-based alignment columns
    std::vector<unsigned> factors;                           // factor codes
    int analysis = 1;                                        // 1 regression, 50 discriminant
    int min_fr = 1, max_fr = 5, min_n = 1, max_n = 1;
    int gaps = 1, fragm = 1, amount = 25, threads = 0;
    std::string report, json, csv; // outputs (empty: not written)
    int yrandom = 0; // y-randomisation: shuffled searches after the search (0: none)
    unsigned long long yrandom_seed = 1;
};

// Reads the settings file at path into s. Returns 0, or 2 with error "path:line: what" (or
// "path: cannot be read") for a file it cannot take.
int batch_read_settings(const std::string& path, batch_settings& s, std::string& error);

// Runs the search of s and writes its outputs; progress goes to stderr when progress is set.
// Returns 0, 1 with error set when a data file or an output cannot be used, or the negative
// status of the search other than an interruption.
int batch_run(const batch_settings& s, bool progress, std::string& error);

// Runs share shard of shards of the regression search of s and writes the hypotheses it kept to
// the offers file at out instead of the report. Returns as batch_run.
int batch_shard(const batch_settings& s, int shard, int shards, const std::string& out,
                bool progress, std::string& error);

// Merges the offers files of the shards of one search into the store and writes the report and
// JSON of s, as batch_run would have written them for the whole search. Returns 0, or 1 with
// error set ("path: line N: what" for a file it cannot read).
int batch_merge(const batch_settings& s, const std::vector<std::string>& files, std::string& error);

// The meeting of the processes of a shared search, made once by every process (ok false for one
// that failed): each hands over the offers text of its share; the merging process (share 0)
// gets every process's text in all, in share order. Returns 0, or 1 with error set.
using batch_exchange = std::function<int(bool ok, const std::string& offers,
                                         std::vector<std::string>& all, std::string& error)>;

// Runs share shard of shards of the search of s in one of several processes started together;
// exchange carries the kept hypotheses to share 0, which merges them and writes the outputs (and
// the y-randomisation) exactly as batch_run does; the others write nothing. A search other than
// the regression search runs whole in share 0. Returns as batch_run.
int batch_run_shared(const batch_settings& s, int shard, int shards, const batch_exchange& exchange,
                     bool progress, std::string& error);
