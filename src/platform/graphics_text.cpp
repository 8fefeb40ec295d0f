// The text layer of the graphics screen: every character outtextxy draws is noted with its
// place and colour; when a front end asks, the characters whose pixels are still on the screen
// are gathered into lines and laid out on a grid of terminal cells. Leans on graphics.h (the
// framebuffer, the background colour) and graphics_font.h (the glyphs, to check what is still shown).
#include "platform/graphics_text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/graphics_font.h"
#include "platform/graphics.h"

namespace {

struct Place {
    int y, x, dir, size;
    bool operator<(const Place& o) const {
        return std::tie(dir, size, y, x) < std::tie(o.dir, o.size, o.y, o.x);
    }
};

struct Drawn {
    unsigned char ch = 0;
    int color = 0;
    unsigned long long seq = 0;
};

std::map<Place, Drawn> drawn;
unsigned long long next_seq = 0;
constexpr std::size_t prune_at = 8192;

int shown_color(int index) {
    return index == 0 ? getbkcolor() : (index & 15);
}

// Whether the character's pixels are still those outtextxy drew; bg gets the colour most of the
// rest of its cell shows.
bool still_shown(const Place& p, const Drawn& d, int* bg) {
    const unsigned char* fb = gfx_pixels();
    const std::uint8_t* g = gfont_glyph(d.ch);
    int on = 0, on_match = 0, off_other = 0;
    int count[16] = {};
    for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx) {
            const bool set = g[gy] & (0x80 >> gx);
            const int px = p.dir == HORIZ_DIR ? gx : gy;
            const int py = p.dir == HORIZ_DIR ? gy : 7 - gx;
            for (int a = 0; a < p.size; ++a)
                for (int b = 0; b < p.size; ++b) {
                    const long long x = (long long)p.x + px * p.size + b;
                    const long long y = (long long)p.y + py * p.size + a;
                    if (x < 0 || y < 0 || x >= GFX_WIDTH || y >= GFX_HEIGHT)
                        continue;
                    const int c = fb[y * GFX_WIDTH + x] & 15;
                    if (set) {
                        ++on;
                        on_match += c == d.color;
                    } else {
                        off_other += c != d.color;
                        ++count[c];
                    }
                }
        }
    // Nearly all of its pixels (a line drawn across it later is forgiven), and it must stand out
    // from what surrounds it.
    if (on == 0 || on_match * 10 < on * 9 || off_other == 0)
        return false;
    if (bg) {
        int best = 0;
        for (int c = 1; c < 16; ++c)
            if (count[c] > count[best])
                best = c;
        *bg = best;
    }
    return true;
}

struct Visible {
    Place p;
    Drawn d;
    int bg;
};

// A line of characters to be written: cells in reading order (ch 0 for a blank between pieces).
struct Line {
    std::vector<GraphTextCell> cells;
    double cx = 0, cy = 0; // middle of the line in pixels
    bool vertical = false;
    unsigned long long seq = 0;
};

void add_line(std::vector<Line>& lines, const std::vector<Visible>& run) {
    if (run.empty())
        return;
    const Place& first = run.front().p;
    const int cell = 8 * first.size;
    Line l;
    l.vertical = first.dir == VERT_DIR;
    l.seq = run.front().d.seq;
    // Positions step by one cell along the line; vertical text reads from the bottom up.
    const int span = (l.vertical ? run.front().p.y - run.back().p.y : run.back().p.x - first.x);
    const int n = span / cell + 1;
    l.cells.assign(std::size_t(n), GraphTextCell{});
    int bg_count[16] = {};
    for (const Visible& v : run) {
        const int i = l.vertical ? (first.y - v.p.y) / cell : (v.p.x - first.x) / cell;
        GraphTextCell& c = l.cells[std::size_t(i)];
        c.ch = v.d.ch;
        c.fg = static_cast<unsigned char>(shown_color(v.d.color));
        ++bg_count[v.bg];
        l.seq = std::min(l.seq, v.d.seq);
    }
    int bg = 0;
    for (int c = 1; c < 16; ++c)
        if (bg_count[c] > bg_count[bg])
            bg = c;
    for (GraphTextCell& c : l.cells) {
        c.bg = static_cast<unsigned char>(shown_color(bg));
        if (c.ch == 0) {
            c.ch = ' ';
            c.fg = c.bg;
        }
    }
    if (l.vertical) {
        l.cx = first.x + cell / 2.0;
        l.cy = run.back().p.y + n * cell / 2.0;
    } else {
        l.cx = first.x + n * cell / 2.0;
        l.cy = first.y + cell / 2.0;
    }
    lines.push_back(std::move(l));
}

} // namespace

void gfx_text_forget() {
    drawn.clear();
}

void gfx_text_note(int x, int y, int dir, int size, int color, unsigned char ch) {
    if (ch == ' ' || ch == 0 || color == 0)
        return; // blanks show nothing; text in the background colour wipes, it does not write
    if (drawn.size() >= prune_at) {
        for (auto it = drawn.begin(); it != drawn.end();)
            it = still_shown(it->first, it->second, nullptr) ? std::next(it) : drawn.erase(it);
        if (drawn.size() >= prune_at)
            drawn.clear();
    }
    drawn[Place{y, x, dir, size}] = Drawn{ch, color & 15, next_seq++};
}

std::vector<GraphTextCell> gfx_text_grid(int pic_cols, int pic_rows, int grid_cols, int grid_rows) {
    std::vector<GraphTextCell> grid;
    if (pic_cols <= 0 || pic_rows <= 0 || grid_cols <= 0 || grid_rows <= 0)
        return grid;
    grid.assign(std::size_t(grid_cols) * std::size_t(grid_rows), GraphTextCell{});

    // The characters still shown, gathered into lines: along a line they follow each other at
    // whole cells with at most four blank cells between them.
    std::vector<Line> lines;
    std::vector<Visible> run;
    for (const auto& [p, d] : drawn) {
        int bg = 0;
        if (!still_shown(p, d, &bg))
            continue;
        if (!run.empty()) {
            const Place& q = run.back().p;
            const int cell = 8 * p.size;
            bool joins = p.dir == q.dir && p.size == q.size;
            if (joins && p.dir == HORIZ_DIR) {
                const int step = p.x - q.x;
                joins = p.y == q.y && step > 0 && step % cell == 0 && step <= 5 * cell;
            } else if (joins) {
                // Vertical characters of one line share x and come upwards in the map's order
                // of increasing y only when read backwards; lines are gathered per column below.
                joins = false;
            }
            if (!joins) {
                if (run.front().p.dir == HORIZ_DIR)
                    add_line(lines, run);
                run.clear();
            }
        }
        if (p.dir == HORIZ_DIR)
            run.push_back({p, d, bg});
    }
    if (!run.empty())
        add_line(lines, run);

    // Vertical text: per column, from the bottom up.
    std::map<std::tuple<int, int>, std::vector<Visible>> columns;
    for (const auto& [p, d] : drawn) {
        if (p.dir != VERT_DIR)
            continue;
        int bg = 0;
        if (still_shown(p, d, &bg))
            columns[{p.size, p.x}].push_back({p, d, bg});
    }
    for (auto& [key, vs] : columns) {
        std::sort(vs.begin(), vs.end(), [](const Visible& a, const Visible& b) {
            return a.p.y > b.p.y;
        });
        std::vector<Visible> piece;
        for (const Visible& v : vs) {
            if (!piece.empty()) {
                const int step = piece.back().p.y - v.p.y, cell = 8 * v.p.size;
                if (!(step > 0 && step % cell == 0 && step <= 5 * cell)) {
                    add_line(lines, piece);
                    piece.clear();
                }
            }
            piece.push_back(v);
        }
        add_line(lines, piece);
    }

    // Earlier lines first: titles and axes are drawn before what goes over them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.seq < b.seq; });
    std::vector<unsigned char> taken(grid.size(), 0);
    auto at = [&](int r, int c) { return std::size_t(r) * std::size_t(grid_cols) + std::size_t(c); };
    for (Line& l : lines) {
        const int n = static_cast<int>(l.cells.size());
        const double col_mid = l.cx * pic_cols / GFX_WIDTH;
        const double row_mid = l.cy * pic_rows / GFX_HEIGHT;
        int r0, c0, dr, dc, limit; // first cell, step along the line, last possible start
        if (l.vertical) {
            if (n > grid_rows)
                continue;
            c0 = std::clamp(int(std::floor(col_mid)), 0, grid_cols - 1);
            r0 = std::clamp(int(std::lround(row_mid - n / 2.0)), 0, grid_rows - n);
            dr = 1;
            dc = 0;
            limit = grid_rows - n;
        } else {
            if (n > grid_cols)
                l.cells.resize(std::size_t(grid_cols));
            const int m = static_cast<int>(l.cells.size());
            r0 = std::clamp(int(std::floor(row_mid)), 0, grid_rows - 1);
            c0 = std::clamp(int(std::lround(col_mid - m / 2.0)), 0, grid_cols - m);
            dr = 0;
            dc = 1;
            limit = grid_cols - m;
        }
        const int m = static_cast<int>(l.cells.size());
        // Free cells for the whole line and a blank cell before and after it along the line;
        // beside a vertical line too, so that it does not run into the texts next to it.
        auto free_at = [&](int rr, int cc) {
            return rr < 0 || cc < 0 || rr >= grid_rows || cc >= grid_cols || !taken[at(rr, cc)];
        };
        auto fits = [&](int r, int c) {
            for (int i = -1; i <= m; ++i) {
                const int rr = r + i * dr, cc = c + i * dc;
                if (!free_at(rr, cc))
                    return false;
                if (l.vertical && i >= 0 && i < m && !(free_at(rr, cc - 1) && free_at(rr, cc + 1)))
                    return false;
            }
            if (!l.vertical) // nor next to a vertical line's letters
                for (int cc : {c - 1, c + m})
                    if (!free_at(r, cc))
                        return false;
            return true;
        };
        // Where it falls first; then a cell or two aside, then the neighbouring row (or
        // column) nearer to its middle, then farther aside.
        const double frac = l.vertical ? col_mid - std::floor(col_mid) : row_mid - std::floor(row_mid);
        const int across0 = l.vertical ? c0 : r0;
        const int across_max = l.vertical ? grid_cols - 1 : grid_rows - 1;
        const int near_side = frac >= 0.5 ? 1 : -1;
        const int along0 = l.vertical ? r0 : c0;
        std::vector<std::pair<int, int>> tries; // (across, along)
        for (int k : {0, 1, -1, 2, -2})
            tries.push_back({across0, along0 + k});
        for (int side : {near_side, -near_side}) {
            const int a = across0 + side;
            if (a >= 0 && a <= across_max)
                for (int k : {0, 1, -1, 2, -2})
                    tries.push_back({a, along0 + k});
        }
        for (int k = 3; k <= m + 2; ++k) {
            tries.push_back({across0, along0 + k});
            tries.push_back({across0, along0 - k});
        }
        int start = -1, across = across0;
        for (const auto& [a, s] : tries) {
            if (s < 0 || s > limit)
                continue;
            if (l.vertical ? fits(s, a) : fits(a, s)) {
                start = s;
                across = a;
                break;
            }
        }
        if (start < 0)
            continue;
        for (int i = 0; i < m; ++i) {
            const int rr = l.vertical ? start + i : across, cc = l.vertical ? across : start + i;
            // Vertical text reads from the bottom up on the screen; down the column it is
            // written in reading order, first character at the top.
            grid[at(rr, cc)] = l.cells[std::size_t(i)];
            taken[at(rr, cc)] = 1;
        }
    }
    return grid;
}
