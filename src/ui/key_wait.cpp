// The shift state, the time of day and the key wait with its screen saver. Keys come only through
// kbd_getkey()/kbd_wait_until() and time only through plat_time_ms(), so scripted headless runs
// drive all of it (sleep: items move the clock past the saver's deadline).
#include "ui/key_wait.h"

#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/screen.h"
#include "ui/screen_primitives.h"

#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

int shbskey(int b[8]) {
    const unsigned s = kbd_shift_state();
    for (int i = 0; i < 8; ++i)
        b[i] = (s >> (7 - i)) & 1u;
    return 0;
}

int rtime() {
    const std::time_t t = static_cast<std::time_t>(plat_time_ms() / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 60 + tm.tm_min;
}

// The moment the idle count of the saver reaches `minutes`: the start of the minute of the time
// of day `minutes` after the current one (the count is kept in whole minutes, hour x 60 + minute).
// Working in milliseconds makes the count run on across midnight.
static std::int64_t idle_deadline(int minutes) {
    const std::int64_t now = plat_time_ms();
    const std::time_t t = static_cast<std::time_t>(now / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    const std::int64_t minute_start = now - (tm.tm_sec * 1000 + now % 1000);
    return minute_start + static_cast<std::int64_t>(minutes) * 60000;
}

int blackskr() {
    constexpr int idle_minutes = 3;
    for (;;) {
        if (kbd_wait_until(idle_deadline(idle_minutes))) return kbd_getkey();
        std::vector<std::uint8_t> save;
        if (!save_area(1, 1, SCREEN_COLS, SCREEN_ROWS, save)) return -2;
        const int attr = scr_get_textattr();
        blck_scr();
        kbd_getkey(); // the key that ends the saver only wakes the screen
        scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, save.data());
        scr_textattr(attr);
    }
}

// A random cell: column 80 of row 25 is avoided (writing there would scroll a real console).
static void random_cell(std::minstd_rand &rng, int &col, int &row) {
    col = static_cast<int>(rng() % 80) + 1;
    row = static_cast<int>(rng() % 25) + 1;
    if (col == 80 && row == 25) {
        col = 1;
        row = 1;
    }
}

int blck_scr() {
    fulwind(1, 1, SCREEN_COLS, SCREEN_ROWS, ' ', 7, 0);
    std::minstd_rand rng(static_cast<std::uint32_t>(plat_time_ms()));
    constexpr int trail = 10;
    int cols[trail] = {};
    int rows[trail] = {};
    const int attr = color_attr(7, 0);
    bool full = false; // all ten placed: each new one blanks the oldest first
    for (int slot = 0;; slot = (slot + 1) % trail) {
        if (full) put_cell(cols[slot], rows[slot], ' ', attr);
        if (slot == trail - 1) full = true;
        random_cell(rng, cols[slot], rows[slot]);
        put_cell(cols[slot], rows[slot], 2, attr);
        if (kbd_wait_until(plat_time_ms() + 300)) return 0;
    }
}
