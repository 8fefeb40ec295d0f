// The keyboard layer: reads keys through the front end, keeps the shift state of the last key
// read and the Insert toggle, which the PC keyboard flips on every Ins and the field editors
// consult to choose between inserting and overwriting.
#include "platform/keyboard.h"

#include "platform/frontend.h"
#include "platform/quit_request.h"

namespace {

constexpr std::uint16_t KEY_INS = 0x5200;

// The field editors insert by default, so the toggle starts on.
bool insert_on = true;
unsigned last_shift = 0;
int click_col = 0, click_row = 0;

} // namespace

std::uint16_t kbd_getkey() {
    Frontend& fe = platform_frontend();
    KeyEvent ev;
    // A request to end the program (the window closed, an interrupt) is answered here, where
    // the program waits for a key anyway; the front ends give code 0 for it.
    do {
        quit_poll();
        fe.present();
        ev = fe.wait_key();
    } while (ev.code == 0 && quit_pending());
    last_shift = ev.shift & ~SHIFT_INSERT;
    click_col = ev.code == KEY_CODE_CLICK ? ev.col : 0;
    click_row = ev.code == KEY_CODE_CLICK ? ev.row : 0;
    if (ev.code == KEY_INS)
        insert_on = !insert_on;
    return ev.code;
}

bool kbd_hit() { return platform_frontend().key_waiting(); }

bool kbd_wait_until(std::int64_t deadline_ms) {
    Frontend& fe = platform_frontend();
    fe.present();
    return fe.wait_key_until(deadline_ms);
}

unsigned kbd_shift_state() { return last_shift | (insert_on ? SHIFT_INSERT : 0u); }

bool kbd_click_cell(int& col, int& row) {
    col = click_col;
    row = click_row;
    return click_col > 0 && click_row > 0;
}

void kbd_set_insert(bool on) { insert_on = on; }
