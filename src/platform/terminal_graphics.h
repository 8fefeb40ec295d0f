// The graphics screen inside a terminal: libchafa turns the 640 x 350 framebuffer into the
// escape text of the best picture form the terminal supports (kitty graphics, sixels, or
// coloured Unicode block symbols), chosen from the environment through chafa's terminal table.
#pragma once

#include <string>

struct TermGfx; // chafa's terminal description and the chosen modes

// Detects the terminal (TERM and friends; TESSARIN_GFX=symbols|sixels|kitty overrides the
// picture form). Never fails: a terminal chafa does not know gets block symbols in 16 colours.
TermGfx* term_gfx_open();
void term_gfx_close(TermGfx* g);
// "kitty", "sixels" or "symbols".
const char* term_gfx_mode_name(const TermGfx* g);

// Escape text that draws the RGB image (w x h pixels, 3 bytes each, row by row) into the cells
// of columns 1..cols and rows 1..rows, starting with a cursor move to row 1, column 1. cell_w and
// cell_h are a cell's size in pixels (0 when unknown). Empty when there is no room.
std::string term_gfx_render(TermGfx* g, const unsigned char* rgb, int w, int h, int cols,
                            int rows, int cell_w, int cell_h);
// Escape text that removes pictures the terminal keeps apart from the cells (kitty); may be empty.
std::string term_gfx_clear(const TermGfx* g);

// The box of cols x rows cells (at most max_cols x max_rows) in which a picture of the EGA screen
// (4:3 on a monitor) keeps its shape, for cells of cell_w x cell_h pixels (0: assume 1 x 2).
void term_gfx_fit(int max_cols, int max_rows, int cell_w, int cell_h, int& cols, int& rows);
