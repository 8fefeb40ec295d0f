// Y-randomisation of a search: the same search (the current factor list, marks and settings)
// run again with the activities (regression) or the group numbers (discriminant analysis)
// shuffled among the grouped proteins, each shuffle drawn from a seed, so that a run can be
// repeated. The best hypothesis of every shuffled search is compared with the best of the real
// one: the share of shuffles at least as good is a p-value for the whole search. The searches
// go through calc_var_fact (factors/enumeration.h) and so use every core the search engine uses.
// Also the screen of it, reached from the result list with Alt+Y.
#pragma once

#include "data/data_set.h"

#include <cstdint>
#include <string>
#include <vector>

// Help topic of the y-randomisation screen.
constexpr int HELP_TOPIC_Y_RANDOMISATION = 927;
// The key of the result list that opens the screen.
constexpr int KEY_ALT_Y = 0x1500;

// The permutations and the seed, kept for the session (defaults 100 and 1).
struct yrand_settings {
    int permutations = 100;
    std::uint64_t seed = 1;
};
yrand_settings& yrand_setup();

struct yrand_result {
    int n_stat = 0;
    int requested = 0, done = 0;   // permutations asked for, and run to their end
    std::uint64_t seed = 0;
    double real = 0;               // the real search's best: upper tail of F, or Wilks lambda
    std::vector<double> best;      // each shuffled search's best, same measure (1 when nothing
                                   // could be stored)
    int as_good = 0;               // shuffles whose best is at least as good as the real one
    double share = 0;              // as_good / done
    double lo = 0, hi = 1;         // its 95% confidence interval (Clopper-Pearson)
};

// The 95% Clopper-Pearson interval of a share of c successes in n trials. Returns 0, or 1 when
// n < 1 or c is outside 0..n.
int binom_interval(int c, int n, double* lo, double* hi);

// The permutation of the grouped proteins for shuffle i of seed: perm holds the protein that
// gives its activity (or group) to each grouped protein, listed in grouped, in protein order.
void yrand_shuffle(const std::vector<int>& grouped, std::uint64_t seed, int i,
                   std::vector<int>& perm);

// Runs the search of analysis n_stat (1 or 50) over the data set's activities, marks and
// settings and the factor list fun_vect[0..num_fun_vect-1] once, unshuffled, in a store of one
// entry (the set's own store, marks and settings are not touched), and sets *best to its best
// (upper tail of F, or Wilks lambda; 1 when nothing was stored). Returns 0, 1 for another
// n_stat, -2 no memory, or the search's negative status (-1000 interrupted).
int yrand_search_best(data_set& ds, const factor_code* fun_vect, unsigned num_fun_vect, int n_stat,
                      double* best);

// Runs `permutations` shuffled searches of analysis n_stat (1 or 50) over the factor list with
// the data set's activities, settings and marks, comparing with `real` (the best of the real
// search); the set's own store, marks and settings are not touched. A search interrupted by the
// user (Esc, then yes) ends the run: out.done counts the finished ones. Returns 0, 1 when n_stat
// is not 1 or 50, -2 no memory, or a negative status of a search other than the interruption.
int y_randomise(data_set& ds, const factor_code* fun_vect, unsigned num_fun_vect, int n_stat,
                double real, int permutations, std::uint64_t seed, yrand_result& out);

// The report section of a run: heading, the result lines of the screen and every shuffled best.
std::string yrand_report_text(const yrand_result& r);

// The screen: runs the store's search once as it is (its best is the real best) and then
// y_randomise with the session settings, and shows the result; F5 asks for the number of permutations, F6 for the seed (run again), F3 draws the
// distribution on the graphics screen with the real best marked, F2 appends the result to a
// ".RES" file, F1 help, Esc or Enter back. Returns 0 or a negative status.
// The store is the data set's; the searches run over fun_vect[0..num_fun_vect-1].
int yrand_screen(data_set& ds, const factor_code* fun_vect, unsigned num_fun_vect);

