// The graphics screen: a 640 x 350, 16-colour framebuffer standing in for EGA, its drawing
// operations and the PNG picture of it. One process-wide screen, like the adapter it replaces;
// entering and leaving graphics mode tells the front end, which shows the framebuffer meanwhile.
#include "platform/graphics.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/frontend.h"
#include "platform/graphics_font.h"
#include "platform/graphics_text.h"

const unsigned char gfx_ega_rgb[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

struct Viewport {
    int left = 0, top = 0, right = GFX_WIDTH - 1, bottom = GFX_HEIGHT - 1;
    int clip = 1;
};

// Line patterns, bit 15 first along the line.
constexpr unsigned line_patterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

unsigned char fb[GFX_WIDTH * GFX_HEIGHT];
std::uint64_t generation = 1;
bool active = false;
int result = grOk;

Viewport vp;
int bk_color = 0;
int draw_color = 15;
unsigned line_pattern = 0xFFFF;
int line_thick = NORM_WIDTH;
int fill_pattern = SOLID_FILL;
int fill_color = 15;
int text_dir = HORIZ_DIR;
int text_size = 1;
int cp_x = 0, cp_y = 0; // current position, viewport-relative
int rd_x = 0, rd_y = 0; // read-back position, absolute

int norm_color(int c) {
    if (c >= 56 && c <= 63) return c - 48;
    return ((c % 16) + 16) % 16;
}

void reset_state() {
    vp = Viewport{};
    bk_color = 0;
    draw_color = 15;
    line_pattern = 0xFFFF;
    line_thick = NORM_WIDTH;
    fill_pattern = SOLID_FILL;
    fill_color = 15;
    text_dir = HORIZ_DIR;
    text_size = 1;
    cp_x = cp_y = 0;
    rd_x = rd_y = 0;
}

// Positions are carried as 64-bit numbers inside the drawing code, so that any int coordinate,
// offset by a viewport, a line thickness or a radius, stays exact.
using coord = long long;

bool on_screen(coord x, coord y) {
    return x >= 0 && y >= 0 && x < GFX_WIDTH && y < GFX_HEIGHT;
}

// Sets one pixel given in viewport coordinates, clipped to the viewport (when clipping) and to
// the screen.
void plot(coord x, coord y, int c) {
    if (vp.clip && (x < 0 || y < 0 || x > vp.right - vp.left || y > vp.bottom - vp.top)) return;
    x += vp.left;
    y += vp.top;
    if (!on_screen(x, y)) return;
    unsigned char& p = fb[y * GFX_WIDTH + x];
    if (p != c) {
        p = static_cast<unsigned char>(c);
        ++generation;
    }
}

// Lines and circles within this distance of the origin are drawn exactly, step by step. The old
// adapter's coordinates were 16-bit, so a drawing never needs more; anything reaching farther
// (a perspective view close to the eye) is cut down first, so that it costs no more than the
// screen.
constexpr coord far_limit = 32768;

bool near(coord x, coord y) {
    return x >= -far_limit && x < far_limit && y >= -far_limit && y < far_limit;
}

// Cuts the line to the square of far_limit (Liang-Barsky); false when nothing of it is left.
// skipped: the steps cut from the start, to keep the line pattern in phase.
bool cut_line(coord& x1, coord& y1, coord& x2, coord& y2, coord& skipped) {
    const double lo = double(-far_limit), hi = double(far_limit - 1);
    const double ax = double(x1), ay = double(y1);
    const double dx = double(x2) - ax, dy = double(y2) - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - lo, hi - ax, ay - lo, hi - ay};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    auto at = [&](double a, double d, double t) {
        return std::clamp(std::llround(a + t * d), -far_limit, far_limit - 1);
    };
    const coord nx1 = at(ax, dx, t0), ny1 = at(ay, dy, t0);
    const coord nx2 = at(ax, dx, t1), ny2 = at(ay, dy, t1);
    skipped = std::max(std::llabs(nx1 - x1), std::llabs(ny1 - y1));
    x1 = nx1, y1 = ny1, x2 = nx2, y2 = ny2;
    return true;
}

// One pixel-wide line with the line pattern, counted from the first end point.
void thin_line(coord x1, coord y1, coord x2, coord y2) {
    coord skipped = 0;
    if ((!near(x1, y1) || !near(x2, y2)) && !cut_line(x1, y1, x2, y2, skipped)) return;
    coord dx = std::llabs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    coord dy = -std::llabs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    coord err = dx + dy;
    coord x = x1, y = y1;
    for (unsigned k = unsigned(skipped % 16);; ++k) {
        if (line_pattern & (0x8000u >> (k % 16))) plot(x, y, draw_color);
        if (x == x2 && y == y2) break;
        coord e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A circle far bigger than the screen: each screen column and each screen row gets the points
// of the circle on it, rounded; the same outline as step by step to within a pixel, at the cost
// of the screen.
void big_circle(coord xc, coord yc, coord r, coord l, coord t, coord rt, coord b) {
    const double rr = double(r) * double(r);
    for (coord x = l; x <= rt; ++x) {
        const double d = rr - double(x - xc) * double(x - xc);
        if (d < 0) continue;
        const coord h = std::llround(std::sqrt(d));
        plot(x, yc - h, draw_color);
        plot(x, yc + h, draw_color);
    }
    for (coord y = t; y <= b; ++y) {
        const double d = rr - double(y - yc) * double(y - yc);
        if (d < 0) continue;
        const coord h = std::llround(std::sqrt(d));
        plot(xc - h, y, draw_color);
        plot(xc + h, y, draw_color);
    }
}

void circle_pixels(coord xc, coord yc, coord r) {
    if (r < 0) return;
    // The screen in viewport coordinates: a circle that misses it, or holds all of it inside,
    // draws nothing there.
    const coord l = -vp.left, t = -vp.top, rt = GFX_WIDTH - 1 - vp.left,
                b = GFX_HEIGHT - 1 - vp.top;
    if (xc + r < l || xc - r > rt || yc + r < t || yc - r > b) return;
    const double fx = double(std::max(std::llabs(xc - l), std::llabs(xc - rt)));
    const double fy = double(std::max(std::llabs(yc - t), std::llabs(yc - b)));
    if (r > 1 && fx * fx + fy * fy < (double(r) - 1) * (double(r) - 1)) return;
    if (r >= far_limit) {
        big_circle(xc, yc, r, l, t, rt, b);
        return;
    }
    if (r == 0) {
        plot(xc, yc, draw_color);
        return;
    }
    coord x = 0, y = r, d = 1 - r;
    while (x <= y) {
        const coord px[8] = {x, -x, x, -x, y, -y, y, -y};
        const coord py[8] = {y, y, -y, -y, x, x, -x, -x};
        for (int i = 0; i < 8; ++i)
            plot(xc + px[i], yc + py[i], draw_color);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

void put16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

unsigned get16(const unsigned char* p) {
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

} // namespace

void detectgraph(int* driver, int* mode) {
    if (driver) *driver = EGA;
    if (mode) *mode = EGAHI;
}

void initgraph(int* driver, int* mode, const char*) {
    int d = driver ? *driver : DETECT;
    if (d != DETECT && d != EGA && d != VGA) {
        result = grNotDetected;
        if (driver) *driver = grNotDetected;
        return;
    }
    detectgraph(driver, mode);
    reset_state();
    std::memset(fb, 0, sizeof fb);
    gfx_text_forget();
    ++generation;
    result = grOk;
    bool was_active = active;
    active = true;
    if (!was_active) platform_frontend().enter_graphics();
}

int graphresult() {
    int r = result;
    result = grOk;
    return r;
}

void closegraph() {
    if (!active) return;
    active = false;
    ++generation;
    platform_frontend().leave_graphics();
}

int getmaxx() {
    return GFX_WIDTH - 1;
}
int getmaxy() {
    return GFX_HEIGHT - 1;
}
int getmaxcolor() {
    return 15;
}

void setviewport(int left, int top, int right, int bottom, int clip) {
    left = std::clamp(left, 0, GFX_WIDTH - 1);
    top = std::clamp(top, 0, GFX_HEIGHT - 1);
    right = std::clamp(right, left, GFX_WIDTH - 1);
    bottom = std::clamp(bottom, top, GFX_HEIGHT - 1);
    vp = Viewport{left, top, right, bottom, clip};
    cp_x = cp_y = 0;
}

void getviewport(int* left, int* top, int* right, int* bottom, int* clip) {
    if (left) *left = vp.left;
    if (top) *top = vp.top;
    if (right) *right = vp.right;
    if (bottom) *bottom = vp.bottom;
    if (clip) *clip = vp.clip;
}

void clearviewport() {
    for (int y = vp.top; y <= vp.bottom; ++y)
        std::memset(fb + y * GFX_WIDTH + vp.left, 0, std::size_t(vp.right - vp.left + 1));
    ++generation;
    cp_x = cp_y = 0;
}

void cleardevice() {
    vp = Viewport{};
    clearviewport();
    gfx_text_forget();
}

void setbkcolor(int color) {
    bk_color = norm_color(color);
    ++generation;
}

int getbkcolor() {
    return bk_color;
}
void setcolor(int color) {
    draw_color = norm_color(color);
}
int getcolor() {
    return draw_color;
}

void setlinestyle(int style, unsigned pattern, int thickness) {
    if (style >= SOLID_LINE && style <= DASHED_LINE) {
        line_pattern = line_patterns[style];
    } else if (style == USERBIT_LINE) {
        line_pattern = pattern & 0xFFFF;
    }
    line_thick = thickness == THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH;
}

void setfillstyle(int pattern, int color) {
    fill_pattern = pattern;
    fill_color = norm_color(color);
}

void putpixel(int x, int y, int color) {
    plot(x, y, norm_color(color));
}

int getpixel(int x, int y) {
    const coord ax = coord(x) + vp.left, ay = coord(y) + vp.top;
    return on_screen(ax, ay) ? fb[ay * GFX_WIDTH + ax] : 0;
}

void moveto(int x, int y) {
    cp_x = x;
    cp_y = y;
}

void lineto(int x, int y) {
    line(cp_x, cp_y, x, y);
    moveto(x, y);
}

int getx() {
    return cp_x;
}
int gety() {
    return cp_y;
}

void line(int x1, int y1, int x2, int y2) {
    thin_line(x1, y1, x2, y2);
    if (line_thick != THICK_WIDTH) return;
    // Mostly horizontal lines thicken up and down, mostly vertical ones left and right.
    if (std::llabs(coord(x2) - x1) >= std::llabs(coord(y2) - y1)) {
        thin_line(x1, coord(y1) - 1, x2, coord(y2) - 1);
        thin_line(x1, coord(y1) + 1, x2, coord(y2) + 1);
    } else {
        thin_line(coord(x1) - 1, y1, coord(x2) - 1, y2);
        thin_line(coord(x1) + 1, y1, coord(x2) + 1, y2);
    }
}

void rectangle(int left, int top, int right, int bottom) {
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

void circle(int x, int y, int r) {
    circle_pixels(x, y, r);
    if (line_thick == THICK_WIDTH) {
        circle_pixels(x, y, coord(r) - 1);
        circle_pixels(x, y, coord(r) + 1);
    }
}

void bar(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    int c = fill_pattern == EMPTY_FILL ? 0 : fill_color;
    // Clip first so that a huge bar costs no more than the screen.
    int l = std::max(left, -vp.left), r = std::min(right, GFX_WIDTH - 1 - vp.left);
    int t = std::max(top, -vp.top), b = std::min(bottom, GFX_HEIGHT - 1 - vp.top);
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            plot(x, y, c);
}

void settextstyle(int, int direction, int charsize) {
    text_dir = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
    text_size = std::clamp(charsize, 1, 10);
}

void gettextstyle(int* font, int* direction, int* charsize) {
    if (font) *font = DEFAULT_FONT;
    if (direction) *direction = text_dir;
    if (charsize) *charsize = text_size;
}

void outtextxy(int x, int y, const char* text) {
    if (!text) return;
    const int s = text_size, cell = 8 * s;
    const int n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* g = gfont_glyph(static_cast<unsigned char>(text[i]));
        // Top left corner of this character's cell.
        const coord cx = text_dir == HORIZ_DIR ? coord(x) + coord(i) * cell : x;
        const coord cy = text_dir == HORIZ_DIR ? y : coord(y) + coord(n - 1 - i) * cell;
        const coord ax = cx + vp.left, ay = cy + vp.top;
        if (ax > -cell && ay > -cell && ax < GFX_WIDTH && ay < GFX_HEIGHT)
            gfx_text_note(int(ax), int(ay), text_dir, s, draw_color,
                          static_cast<unsigned char>(text[i]));
        for (int gy = 0; gy < 8; ++gy) {
            for (int gx = 0; gx < 8; ++gx) {
                if (!(g[gy] & (0x80 >> gx))) continue;
                // A quarter turn counter-clockwise: glyph rows become columns from the left,
                // glyph columns become rows from the bottom.
                int px = text_dir == HORIZ_DIR ? gx : gy;
                int py = text_dir == HORIZ_DIR ? gy : 7 - gx;
                for (int a = 0; a < s; ++a)
                    for (int b = 0; b < s; ++b)
                        plot(cx + px * s + b, cy + py * s + a, draw_color);
            }
        }
    }
}

void outtextxy(int x, int y, const std::string& text) {
    outtextxy(x, y, text.c_str());
}

int textwidth(const char* text) {
    return text ? 8 * text_size * static_cast<int>(std::strlen(text)) : 0;
}

int textheight(const char*) {
    return 8 * text_size;
}

// The sides of a saved image; false when one is longer than its 16-bit field can hold.
static bool image_sides(int left, int top, int right, int bottom, long long& w, long long& h) {
    w = std::llabs(static_cast<long long>(right) - left) + 1;
    h = std::llabs(static_cast<long long>(bottom) - top) + 1;
    return w <= 0xFFFF && h <= 0xFFFF;
}

unsigned imagesize(int left, int top, int right, int bottom) {
    long long w, h;
    if (!image_sides(left, top, right, bottom, w, h)) return 0;
    return unsigned(4 + w * h);
}

void getimage(int left, int top, int right, int bottom, void* buf) {
    long long w, h;
    if (!image_sides(left, top, right, bottom, w, h)) return;
    const long long l = std::min(left, right) + static_cast<long long>(vp.left);
    const long long t = std::min(top, bottom) + static_cast<long long>(vp.top);
    auto* out = static_cast<unsigned char*>(buf);
    put16(out, unsigned(w));
    put16(out + 2, unsigned(h));
    out += 4;
    for (long long y = t; y < t + h; ++y)
        for (long long x = l; x < l + w; ++x)
            *out++ = on_screen(x, y) ? fb[y * GFX_WIDTH + x] : 0;
}

void putimage(int left, int top, const void* buf, int op) {
    const auto* in = static_cast<const unsigned char*>(buf);
    int w = int(get16(in)), h = int(get16(in + 2));
    in += 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int src = *in++ & 15;
            const coord ax = coord(left) + x + vp.left, ay = coord(top) + y + vp.top;
            int dst = on_screen(ax, ay) ? fb[ay * GFX_WIDTH + ax] : 0;
            int c = src;
            switch (op) {
                case XOR_PUT:
                    c = dst ^ src;
                    break;
                case OR_PUT:
                    c = dst | src;
                    break;
                case AND_PUT:
                    c = dst & src;
                    break;
                case NOT_PUT:
                    c = ~src & 15;
                    break;
                default:
                    break;
            }
            plot(coord(left) + x, coord(top) + y, c);
        }
    }
}

void moveab(int x, int y) {
    rd_x = x;
    rd_y = y;
}

void rdpblk(int w, int h, std::uint16_t* buf) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const coord ax = coord(rd_x) + x, ay = coord(rd_y) + y;
            *buf++ = on_screen(ax, ay) ? fb[ay * GFX_WIDTH + ax] : 0;
        }
}

const unsigned char* gfx_pixels() {
    return fb;
}
std::uint64_t gfx_generation() {
    return generation;
}
bool gfx_active() {
    return active;
}

void gfx_palette_rgb(int index, unsigned char rgb[3]) {
    int c = index == 0 ? bk_color : (index & 15);
    std::memcpy(rgb, gfx_ega_rgb[c], 3);
}

void gfx_reset() {
    reset_state();
    std::memset(fb, 0, sizeof fb);
    gfx_text_forget();
    active = false;
    result = grOk;
    ++generation;
}

// libpng reports errors by longjmp; nothing with a destructor lives in this function's frame
// between setjmp and the end.
static int write_png_file(std::FILE* f) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return -1;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return -1;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return -1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, GFX_WIDTH, GFX_HEIGHT, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        unsigned char rgb[3];
        gfx_palette_rgb(i, rgb);
        palette[i].red = rgb[0];
        palette[i].green = rgb[1];
        palette[i].blue = rgb[2];
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < GFX_HEIGHT; ++y)
        png_write_row(png, fb + y * GFX_WIDTH);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 0;
}

int gfx_write_png(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return -1;
    int rc = write_png_file(f);
    if (std::fclose(f) != 0) rc = -1;
    if (rc != 0) std::remove(path.c_str());
    return rc;
}
