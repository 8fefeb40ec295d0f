// Graphics screen through libchafa: one canvas per drawing, sized to the terminal.
#include "platform/terminal_graphics.h"

#include <chafa.h>

#include <cstdlib>
#include <cstring>

// Picks a picture form and colour depth once when opened, then turns RGB frames into terminal
// escape text with libchafa. term_gfx_open stores the terminal description and both modes in a
// TermGfx, which render, clear and the mode name read and term_gfx_close frees. term_gfx_fit needs
// no TermGfx: it works out a cell box whose result can be passed to term_gfx_render as cols and
// rows.
struct TermGfx {
    ChafaTermInfo* info = nullptr;
    ChafaPixelMode pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
    ChafaCanvasMode canvas_mode = CHAFA_CANVAS_MODE_INDEXED_16;
};

TermGfx* term_gfx_open() {
    TermGfx* g = new TermGfx;
    gchar** envp = g_get_environ();
    g->info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
    g_strfreev(envp);
    // Kitty graphics win over sixels when both are available; with neither, the struct's default
    // of symbols stands.
    if (chafa_term_info_have_seq(g->info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
        g->pixel_mode = CHAFA_PIXEL_MODE_KITTY;
    else if (chafa_term_info_have_seq(g->info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
        g->pixel_mode = CHAFA_PIXEL_MODE_SIXELS;
    // Applied after detection so that it overrides it; an unrecognised value leaves the detected
    // form in place.
    if (const char* want = std::getenv("TESSARIN_GFX")) {
        if (std::strcmp(want, "symbols") == 0)
            g->pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
        else if (std::strcmp(want, "sixels") == 0)
            g->pixel_mode = CHAFA_PIXEL_MODE_SIXELS;
        else if (std::strcmp(want, "kitty") == 0)
            g->pixel_mode = CHAFA_PIXEL_MODE_KITTY;
    }
    // Colour depth is chosen apart from the picture form, so the override above does not change
    // it.
    if (chafa_term_info_have_seq(g->info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        g->canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR;
    else if (chafa_term_info_have_seq(g->info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
        g->canvas_mode = CHAFA_CANVAS_MODE_INDEXED_256;
    return g;
}

void term_gfx_close(TermGfx* g) {
    if (!g)
        return;
    if (g->info)
        chafa_term_info_unref(g->info);
    delete g;
}

const char* term_gfx_mode_name(const TermGfx* g) {
    switch (g->pixel_mode) {
    case CHAFA_PIXEL_MODE_KITTY: return "kitty";
    case CHAFA_PIXEL_MODE_SIXELS: return "sixels";
    default: return "symbols";
    }
}

void term_gfx_fit(int max_cols, int max_rows, int cell_w, int cell_h, int& cols, int& rows) {
    // Both sizes are replaced together, since the shape depends only on their ratio.
    if (cell_w <= 0 || cell_h <= 0) {
        cell_w = 1;
        cell_h = 2;
    }
    cols = rows = 0;
    if (max_cols <= 0 || max_rows <= 0)
        return;
    // Widest box with width / height = 4 / 3 in pixels: cols * cell_w * 3 = rows * cell_h * 4.
    cols = max_cols;
    // Adding half the divisor rounds to the nearest row. For 80 x 25 cells of 8 x 16 pixels this
    // gives 1952 / 64 = 30 rows, too many, so the branch below takes 25 rows and 1612 / 24 = 67
    // columns.
    rows = (cols * cell_w * 3 + cell_h * 2) / (cell_h * 4);
    if (rows > max_rows) {
        rows = max_rows;
        cols = (rows * cell_h * 4 + cell_w * 3 / 2) / (cell_w * 3);
        if (cols > max_cols)
            cols = max_cols;
    }
    // Rounding can reach 0 in a tiny window: one column of 1 x 2 cells gives 7 / 8 = 0 rows.
    if (rows < 1)
        rows = 1;
    if (cols < 1)
        cols = 1;
}

std::string term_gfx_render(TermGfx* g, const unsigned char* rgb, int w, int h, int cols,
                            int rows, int cell_w, int cell_h) {
    if (cols <= 0 || rows <= 0 || w <= 0 || h <= 0)
        return {};
    ChafaCanvasConfig* cfg = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(cfg, cols, rows);
    chafa_canvas_config_set_pixel_mode(cfg, g->pixel_mode);
    chafa_canvas_config_set_canvas_mode(cfg, g->canvas_mode);
    if (cell_w > 0 && cell_h > 0)
        chafa_canvas_config_set_cell_geometry(cfg, cell_w, cell_h);
    ChafaSymbolMap* map = nullptr;
    if (g->pixel_mode == CHAFA_PIXEL_MODE_SYMBOLS) {
        // Block elements and box-drawing lines: thin graph lines keep their shape, and the
        // fonts of terminals have these glyphs.
        map = chafa_symbol_map_new();
        chafa_symbol_map_add_by_tags(map, ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK |
                                                          CHAFA_SYMBOL_TAG_BORDER |
                                                          CHAFA_SYMBOL_TAG_SPACE));
        chafa_canvas_config_set_symbol_map(cfg, map);
    }
    ChafaCanvas* canvas = chafa_canvas_new(cfg);
    // The last argument is the row stride in bytes: rows are packed without padding.
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb, w, h, w * 3);
    GString* gs = chafa_canvas_print(canvas, g->info);
    std::string out = "\x1b[H";
    // Leaves some room for the carriage returns added below.
    out.reserve(gs->len + gs->len / 16 + 16);
    // Rows are separated by line feeds; the terminal does not add carriage returns in raw mode.
    for (gsize i = 0; i < gs->len; ++i) {
        if (gs->str[i] == '\n')
            out += '\r';
        out += gs->str[i];
    }
    // TRUE frees the character data too; out already holds its own copy.
    g_string_free(gs, TRUE);
    chafa_canvas_unref(canvas);
    if (map)
        chafa_symbol_map_unref(map);
    chafa_canvas_config_unref(cfg);
    return out;
}

std::string term_gfx_clear(const TermGfx* g) {
    if (g->pixel_mode == CHAFA_PIXEL_MODE_KITTY)
        return "\x1b_Ga=d\x1b\\";
    return {};
}
