// The keyboard: 16-bit key codes (scan code x 256 + character) and the BIOS shift state as it
// was when the last key was read. The layer keeps the Insert toggle and flips it on each Ins.
#pragma once

#include <cstdint>

// BIOS shift-state bits.
constexpr unsigned SHIFT_RIGHT = 0x01;
constexpr unsigned SHIFT_LEFT = 0x02;
constexpr unsigned SHIFT_CTRL = 0x04;
constexpr unsigned SHIFT_ALT = 0x08;
constexpr unsigned SHIFT_SCROLL = 0x10;
constexpr unsigned SHIFT_NUM = 0x20;
constexpr unsigned SHIFT_CAPS = 0x40;
constexpr unsigned SHIFT_INSERT = 0x80;

// Waits for a key (the front end presents the screen first) and returns its code.
std::uint16_t kbd_getkey();
// True when a key is waiting; does not consume it. A computation polls this for Esc.
bool kbd_hit();
// Waits (presenting the screen first) until a key is waiting or plat_time_ms() reaches
// deadline_ms; true when a key is waiting, which the next kbd_getkey() returns. Waits for a key
// that must end after a while (the screen saver) use this instead of polling kbd_hit().
bool kbd_wait_until(std::int64_t deadline_ms);
// Shift state of the last key read, with the Insert toggle in SHIFT_INSERT.
unsigned kbd_shift_state();
// The cell (1-based column and row) of the last mouse click read; false when the last key
// read was not a click.
bool kbd_click_cell(int& col, int& row);
// Sets the Insert toggle (front ends and tests).
void kbd_set_insert(bool on);
