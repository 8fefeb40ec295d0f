// The F5/F6 number entry of the validation screens through the headless front end: what is
// typed after the key, and whether the count or the seed is taken.
#include "analysis/validation_number_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/headless.h"
#include "support/screen_assert.h"
#include "ui/keys.h"

namespace {

constexpr count_entry FOLDS{2, "0123456789 ", " Folds:", 2, 400, "Folds: out of range"};
constexpr count_entry PERMUTATIONS{23, "0123456789", " Permutations:", 1, 100000,
                                   "Permutations: out of range"};

struct entry_case {
    const char* what;
    const count_entry* entry;
    int key;
    const char* keys; // typed after the key; the first character replaces the shown value
    bool taken;
    int count;          // afterwards, from 5
    std::uint64_t seed; // afterwards, from 1
};

TEST(validation_number_entry, counts_and_seeds_taken_or_left) {
    const entry_case cases[] = {
        {"a count in range", &FOLDS, KEY_F5, "\"7\" Enter", true, 7, 1},
        {"the top of the range", &PERMUTATIONS, KEY_F5, "\"100000\" Enter", true, 100000, 1},
        {"below the range, after its message", &FOLDS, KEY_F5, "\"1\" Enter Enter", false, 5, 1},
        {"above the range", &PERMUTATIONS, KEY_F5, "\"100001\" Enter Enter", false, 5, 1},
        {"a letter", &FOLDS, KEY_F5, "\"7x\" Enter", false, 5, 1},
        {"a blank where blanks are not allowed", &PERMUTATIONS, KEY_F5, "\"7 \" Enter", false, 5,
         1},
        {"blanks round a count where they are", &FOLDS, KEY_F5, "\" 9 \" Enter", true, 9, 1},
        {"blanks alone", &FOLDS, KEY_F5, "\"  \" Enter", false, 5, 1},
        {"Esc", &FOLDS, KEY_F5, "\"8\" Esc", false, 5, 1},
        {"a seed", &PERMUTATIONS, KEY_F6, "\"12345678901\" Enter", true, 5, 12345678901ULL},
        // 2^64 - 1 is the largest seed; one more does not read as a number.
        {"the largest seed", &FOLDS, KEY_F6, "\"18446744073709551615\" Enter", true, 5,
         18446744073709551615ULL},
        {"a seed too large", &FOLDS, KEY_F6, "\"18446744073709551616\" Enter", false, 5, 1},
        {"another key", &FOLDS, KEY_F2, "", false, 5, 1},
    };
    headless_set_throw_on_out_of_keys(true);
    for (const entry_case& c : cases) {
        headless_start(c.keys);
        int count = 5;
        std::uint64_t seed = 1;
        EXPECT_EQ(enter_count_or_seed(c.key, *c.entry, count, seed), c.taken) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        EXPECT_EQ(seed, c.seed) << c.what;
    }
    headless_set_throw_on_out_of_keys(false);
}

TEST(validation_number_entry, asks_on_the_row_of_its_screen) {
    headless_set_throw_on_out_of_keys(true);
    int count = 5;
    std::uint64_t seed = 1;
    headless_start("Esc");
    enter_count_or_seed(KEY_F5, PERMUTATIONS, count, seed);
    EXPECT_EQ(row_text(23).substr(0, 17), " Permutations: 5 ");
    headless_start("Esc");
    enter_count_or_seed(KEY_F6, FOLDS, count, seed);
    EXPECT_EQ(row_text(2).substr(0, 10), " Seed: 1  ");
    headless_set_throw_on_out_of_keys(false);
}

} // namespace
