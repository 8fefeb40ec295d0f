// PC attribute bytes to terminal colour numbers.
#include "platform/terminal_colors.h"

TermColor term_color(std::uint8_t attr, bool colors16) {
    // PC colour i is ANSI colour pc_to_ansi[i]: blue 1 -> 4, cyan 3 -> 6, red 4 -> 1, brown 6 -> 3.
    static const short pc_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
    TermColor c;
    c.fg = pc_to_ansi[fg & 7];
    c.bg = pc_to_ansi[bg & 7];
    if (fg & 8) {
        if (colors16)
            c.fg = short(c.fg + 8);
        else
            c.bold = true;
    }
    if ((bg & 8) && colors16)
        c.bg = short(c.bg + 8);
    return c;
}
