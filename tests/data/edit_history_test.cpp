// The undo history on its own: only the changed stretch is kept, steps past the cap drop the
// oldest, a step that no longer fits the buffers empties the history instead of writing
// outside them, and a new edit forgets what was undone.
#include "data/edit_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uchar> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

edit_step change(std::size_t at, const std::string& was, const std::string& now) {
    edit_step s;
    s.kind = EDIT_ALIGNMENT;
    s.at = at;
    s.before = bytes(was);
    s.after = bytes(now);
    return s;
}

} // namespace

TEST(edit_history, keeps_the_changed_stretch_and_walks_both_ways) {
    edit_history h;
    std::vector<uchar> ali = bytes("ACDEFGHIKL"), nams = bytes("AlphaBeta"), unused;
    std::vector<double> vect = {1.0, 2.0};
    // The whole row recorded, only columns 3..4 changed.
    ali = bytes("ACdeFGHIKL");
    ASSERT_EQ(edit_record(h, change(0, "ACDEFGHIKL", "ACdeFGHIKL")), 0);
    ASSERT_EQ(h.done.size(), 1u);
    EXPECT_EQ(h.done.back().at, 2u);
    EXPECT_EQ(h.done.back().before, bytes("DE"));
    // No change: nothing recorded.
    EXPECT_EQ(edit_record(h, change(0, "AC", "AC")), 0);
    EXPECT_EQ(h.done.size(), 1u);
    edit_step act;
    act.kind = EDIT_ACTIVITY;
    act.at = 1;
    act.was = 2.0;
    act.now = 5.0;
    vect[1] = 5.0;
    ASSERT_EQ(edit_record(h, act), 0);

    EXPECT_EQ(edit_undo(h, ali, nams, vect), 1);
    EXPECT_DOUBLE_EQ(vect[1], 2.0);
    EXPECT_EQ(edit_undo(h, ali, nams, vect), 1);
    EXPECT_EQ(ali, bytes("ACDEFGHIKL"));
    EXPECT_EQ(edit_undo(h, ali, nams, vect), 0);
    EXPECT_EQ(edit_redo(h, ali, nams, vect), 1);
    EXPECT_EQ(ali, bytes("ACdeFGHIKL"));
    // A new edit: the undone activity step is gone.
    ASSERT_EQ(edit_record(h, change(0, "A", "W")), 0);
    EXPECT_EQ(edit_redo(h, ali, nams, vect), 0);
    EXPECT_DOUBLE_EQ(vect[1], 2.0);
}

TEST(edit_history, cap_and_buffers_that_changed) {
    edit_history h;
    std::vector<uchar> ali = bytes("AAAA"), nams;
    std::vector<double> vect;
    for (std::size_t i = 0; i < EDIT_HISTORY_STEPS + 5; ++i)
        ASSERT_EQ(edit_record(h, change(i % 4, "A", "C")), 0);
    EXPECT_EQ(h.done.size(), EDIT_HISTORY_STEPS);
    // The alignment was replaced by a shorter one: the step at column 4 does not fit.
    ASSERT_EQ(edit_record(h, change(3, "A", "G")), 0);
    ali = bytes("AA");
    EXPECT_EQ(edit_undo(h, ali, nams, vect), 0);
    EXPECT_TRUE(h.done.empty());
    EXPECT_TRUE(h.undone.empty());
    EXPECT_EQ(ali, bytes("AA"));
}
