// The graphics screen: a 640 x 350, 16-colour framebuffer standing in for the EGA adapter, with
// the drawing calls the graphs, the 3D viewer and the hard copy use (old-style names so that the
// drawing code reads as it always has). Pure memory, exact and deterministic: the same calls give
// the same pixels. A front end shows gfx_pixels() through gfx_palette_rgb() while gfx_active().
//
// Coordinates are pixels; drawing calls take them relative to the current viewport and clip to
// it when its clip flag is set, and always to the screen. The framebuffer holds colour indices
// 0..15; index 0 is the background and shows as the colour chosen by setbkcolor (as on EGA,
// where the background is palette register 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int GFX_WIDTH = 640;
constexpr int GFX_HEIGHT = 350;

// Graphics drivers and modes as detection reports them.
constexpr int DETECT = 0;
constexpr int EGA = 3;
constexpr int EGA64 = 4;
constexpr int EGAMONO = 5;
constexpr int VGA = 9;
constexpr int EGAHI = 1;
constexpr int grOk = 0;
constexpr int grNotDetected = -2;

// Line styles and widths.
constexpr int SOLID_LINE = 0;
constexpr int DOTTED_LINE = 1;
constexpr int CENTER_LINE = 2;
constexpr int DASHED_LINE = 3;
constexpr int USERBIT_LINE = 4;
constexpr int NORM_WIDTH = 1;
constexpr int THICK_WIDTH = 3;

// Fill patterns: only the empty (background) and solid fills are drawn as such; any other
// pattern number fills solid.
constexpr int EMPTY_FILL = 0;
constexpr int SOLID_FILL = 1;

// Text: the one bitmap font, two directions.
constexpr int DEFAULT_FONT = 0;
constexpr int HORIZ_DIR = 0;
constexpr int VERT_DIR = 1;

// putimage operations.
constexpr int COPY_PUT = 0;
constexpr int XOR_PUT = 1;
constexpr int OR_PUT = 2;
constexpr int AND_PUT = 3;
constexpr int NOT_PUT = 4;

// Reports what adapter is present: always EGA, high-resolution mode.
void detectgraph(int* driver, int* mode);
// Enters graphics mode (the front end shows the framebuffer): clears the screen to index 0 and
// resets viewport, colours, styles and position. driver DETECT or EGA; path is ignored. Sets
// *driver/*mode to EGA/EGAHI. Calling it while active just resets the state.
void initgraph(int* driver, int* mode, const char* path);
// grOk after a successful initgraph, grNotDetected for a driver other than DETECT/EGA/VGA.
int graphresult();
// Leaves graphics mode; the text screen shows again as it was. Harmless when not active.
void closegraph();

int getmaxx();     // 639
int getmaxy();     // 349
int getmaxcolor(); // 15

// Viewport (absolute, inclusive corners); later drawing is relative to (left, top).
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewport(int* left, int* top, int* right, int* bottom, int* clip);
// Fills the viewport with index 0 (the background) and moves the position to (0, 0).
void clearviewport();
// Clears the whole screen and resets the viewport to the full screen.
void cleardevice();

// Colours: 0..15, or the EGA codes 56..63 meaning 8..15. Other values are reduced modulo 16.
void setbkcolor(int color);
int getbkcolor();
void setcolor(int color);
int getcolor();

// style: SOLID_LINE, DOTTED_LINE, CENTER_LINE, DASHED_LINE, or USERBIT_LINE with pattern (bit 15
// is the first pixel); thickness NORM_WIDTH or THICK_WIDTH (anything else counts as normal).
void setlinestyle(int style, unsigned pattern, int thickness);
void setfillstyle(int pattern, int color);

void putpixel(int x, int y, int color);
int getpixel(int x, int y); // 0 outside the screen
void moveto(int x, int y);
void lineto(int x, int y);
int getx();
int gety();
// A straight line with both end points, in the drawing colour, line style and thickness.
// A thick line is three parallel lines, offset across its main direction. Any int coordinates
// are taken; a line reaching beyond +-32768 is first cut to that square, so it costs no more
// than the screen (exact pixels within the square).
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
// A circle of radius r (midpoint rule, one pixel per octant step, no aspect correction) in the
// drawing colour; a thick circle adds the radii r - 1 and r + 1. Line style patterns do not apply.
// A circle that misses the screen or holds all of it costs nothing; one of radius 32768 or more
// is drawn column by column and row by row (each gets its rounded points of the circle).
void circle(int x, int y, int r);
// Fills the rectangle (inclusive corners, in either order) with the fill pattern and colour; no
// border.
void bar(int left, int top, int right, int bottom);

// Text in the 8 x 8 font, drawn transparently in the drawing colour. Horizontal text has its top
// left corner at (x, y). Vertical text reads from bottom to top (turned a quarter counter-
// clockwise) and (x, y) is the top left corner of its box, textheight wide and textwidth high.
// charsize multiplies every font pixel (1..10; 0 counts as 1).
void settextstyle(int font, int direction, int charsize);
void gettextstyle(int* font, int* direction, int* charsize);
void outtextxy(int x, int y, const char* text);
void outtextxy(int x, int y, const std::string& text);
int textwidth(const char* text);  // 8 x characters x size, whatever the direction
int textheight(const char* text); // 8 x size

// Saved images: a buffer holds the width and the height (16-bit little-endian each) and then one
// colour index byte per pixel, row by row. imagesize gives the bytes getimage writes for the
// rectangle (inclusive corners); for a side longer than 65535 pixels it gives 0 and getimage
// writes nothing. Pixels outside the screen are saved as 0 and not put back.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* buf);
void putimage(int left, int top, const void* buf, int op);

// Pixel read-back for the hard copy: moveab sets the absolute current position; rdpblk reads the
// w x h block whose top left corner is that position into buf, one 16-bit word per pixel with
// the colour index in the low byte, row by row. Pixels outside the screen read as 0.
void moveab(int x, int y);
void rdpblk(int w, int h, std::uint16_t* buf);

// For front ends and tests.
const unsigned char* gfx_pixels(); // GFX_WIDTH * GFX_HEIGHT colour indices, row by row
std::uint64_t gfx_generation();    // changes whenever a pixel or the palette changes
bool gfx_active();                 // between initgraph and closegraph
// RGB of the sixteen EGA colours as they are by default, 3 bytes each.
extern const unsigned char gfx_ega_rgb[16][3];
// RGB of framebuffer index i as it shows now (index 0 shows the background colour).
void gfx_palette_rgb(int index, unsigned char rgb[3]);
// Clears the framebuffer and every setting back to the power-on state, graphics mode off,
// without calling the front end (tests).
void gfx_reset();

// Writes the graphics screen (as it shows now) as a PNG file. Returns 0, or -1 when the file
// cannot be written.
int gfx_write_png(const std::string& path);
