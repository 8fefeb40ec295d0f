// The shift state of the last key and the key wait with its screen saver, driven through the
// headless front end (scripted keys and pauses, the screen read back).
#include "ui/key_wait.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/screen_assert.h"
#include "ui/keys.h"

namespace {

void start(const std::string &script) {
    headless_set_throw_on_out_of_keys(true);
    headless_start(script);
}

} // namespace

TEST(key_wait, shbskey_reports_the_shift_state_of_the_last_key) {
    struct Case {
        const char *key;
        bool insert;
        int bits[8];
    };
    const Case cases[] = {
        {"a", true, {1, 0, 0, 0, 0, 0, 0, 0}},          {"a", false, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"Alt+x", false, {0, 0, 0, 0, 1, 0, 0, 0}},     {"Ctrl+a", false, {0, 0, 0, 0, 0, 1, 0, 0}},
        {"Ctrl+Alt+1", true, {1, 0, 0, 0, 1, 1, 0, 0}},
    };
    for (const Case &c : cases) {
        start(c.key);
        kbd_set_insert(c.insert);
        kbd_getkey();
        int b[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(shbskey(b), 0);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(b[i], c.bits[i]) << c.key << " bit " << i;
    }
}

TEST(key_wait, blackskr_returns_the_key) {
    start("a Alt+B");
    EXPECT_EQ(blackskr(), 0x1E61);
    EXPECT_EQ(blackskr(), KEY_ALT_B);
}

TEST(key_wait, blackskr_saver_drops_the_waking_key_and_restores_the_screen) {
    start("sleep:180000 x Esc");
    fill_pattern();
    scr_textattr(0x4E);
    const auto before = whole_screen();
    EXPECT_EQ(blackskr(), KEY_ESC); // x only ended the saver
    EXPECT_TRUE(same_screen(before, whole_screen()));
    EXPECT_EQ(scr_get_textattr(), 0x4E);
}

TEST(key_wait, blackskr_no_saver_before_three_minutes) {
    // Under two minutes of idling the whole-minute count cannot reach 3, whatever the second.
    start("sleep:119000 x");
    fill_pattern();
    EXPECT_EQ(blackskr(), 0x2D78);
}

TEST(key_wait, blck_scr_blanks_the_screen_and_leaves_the_key_pending) {
    start("x");
    fill_pattern();
    EXPECT_EQ(blck_scr(), 0);
    int faces = 0;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int col = 1; col <= SCREEN_COLS; ++col) {
            EXPECT_EQ(attr_at(col, row), 0x07);
            if (char_at(col, row) == 2)
                ++faces;
            else
                EXPECT_EQ(char_at(col, row), ' ');
        }
    EXPECT_EQ(faces, 1);
    EXPECT_NE(char_at(80, 25), 2);
    EXPECT_EQ(kbd_getkey(), 0x2D78);
}

TEST(key_wait, rtime_counts_minutes_of_the_day) {
    start("");
    const int t = rtime();
    EXPECT_GE(t, 0);
    EXPECT_LT(t, 1440);
}
