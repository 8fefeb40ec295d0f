// The interrupt poll and the steps the analysis layer hands the enumeration (see search_step.h).
// The poll asks its question through the message boxes of ui/.
#include "factors/search_step.h"

#include "platform/keyboard.h"
#include "ui/keys.h"
#include "ui/message_boxes.h"

// Constant-initialised, so it holds nullptr before any start-up code sets it.
static constinit search_steps s_steps{};

int stat_poll_interrupt() {
    if (!kbd_hit()) return 0;
    int key = kbd_getkey();
    if (key != KEY_ESC) return 0; // any other key typed during a search is dropped
    int ans = prterr_1(" Interrupt ?", "  YES", "   NO");
    // "   NO" (2) and Esc (283) go on; "  YES" (1) or a box that could not be shown stops.
    return ans == 1 || ans < 0 ? 1 : 0;
}

void set_search_steps(const search_steps& steps) {
    s_steps = steps;
}

const search_steps& current_search_steps() {
    return s_steps;
}
