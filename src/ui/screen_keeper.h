// A saved copy of the whole text screen that puts itself back when it goes out of scope, for
// windows that must leave the screen as they found it on every way out. Leans on the platform
// screen's cell reads and writes.
#pragma once

#include "platform/screen.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Takes the screen on construction and restores it on destruction; without memory for the copy
// (ok false) it does neither.
struct screen_keeper {
    std::vector<std::uint8_t> cells;
    bool ok = false;
    screen_keeper() {
        try {
            cells.assign(static_cast<std::size_t>(SCREEN_COLS) * SCREEN_ROWS * 2, 0);
            ok = true;
        } catch (const std::bad_alloc&) {
            return;
        }
        scr_gettext(1, 1, SCREEN_COLS, SCREEN_ROWS, cells.data());
    }
    ~screen_keeper() {
        if (ok) scr_puttext(1, 1, SCREEN_COLS, SCREEN_ROWS, cells.data());
    }
    screen_keeper(const screen_keeper&) = delete;
    screen_keeper& operator=(const screen_keeper&) = delete;
};
