// The texts drawn on the graphics screen, kept beside the pixels so that a front end that shows
// the picture coarsely (a terminal's block symbols) can write them as real text in the cells
// where they fall. Leans on the framebuffer and the 8 x 8 font of graphics.h.
#pragma once

#include <vector>

// One character cell of the text layer: ch is a code page 437 byte (0: no text in this cell);
// fg and bg are the colours 0..15 it shows in (the text's colour and what lies under it).
struct GraphTextCell {
    unsigned char ch = 0;
    unsigned char fg = 7;
    unsigned char bg = 0;
};

// Called by outtextxy for each character it drew: top left corner of its cell in absolute
// pixels, direction, size and framebuffer colour index.
void gfx_text_note(int x, int y, int dir, int size, int color, unsigned char ch);
// Forgets every text (the screen was cleared or graphics mode entered).
void gfx_text_forget();

// The texts still visible on the screen (each character's pixels still there in its colour),
// laid out over a picture of pic_cols x pic_rows cells at the top left of a grid of grid_cols x
// grid_rows cells, row by row. Characters drawn side by side on one line (blanks between them
// included) stay together and are centred where the line's middle falls; a line that would run
// over another one moves aside or, without room, is left out. Vertical text is written down a
// column when it fits.
std::vector<GraphTextCell> gfx_text_grid(int pic_cols, int pic_rows, int grid_cols, int grid_rows);
