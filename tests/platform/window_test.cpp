// Tests of the window front end on SDL's dummy video driver (no display needed): the text
// screen drawn in the 8 x 14 console font and the PC colours (bit 7 a bright background), the
// graphics screen, and key events pushed into SDL's queue read back as PC codes.
#include "platform/window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/frontends.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/psf_font.h"
#include "platform/screen.h"

namespace {

const char* const font_path = "/usr/share/consolefonts/Uni2-VGA14.psf.gz";

// Starts the window front end on the dummy driver; null when SDL cannot start it here.
bool start_window() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto fe = make_window_frontend();
    if (!fe)
        return false;
    platform_set_frontend(std::move(fe));
    return true;
}

void push_key(SDL_Scancode sc, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

struct WindowRun {
    bool ok;
    WindowRun() : ok(start_window()) {}
    ~WindowRun() {
        gfx_reset();
        scr_reset();
        platform_shutdown();
        unsetenv("SDL_VIDEODRIVER");
    }
};

} // namespace

TEST(window, draws_cells_in_the_console_font_and_pc_colours) {
    WindowRun run;
    if (!run.ok)
        GTEST_SKIP() << "SDL cannot open a window here";
    if (!std::filesystem::exists(font_path))
        GTEST_SKIP() << "console font not installed";
    PsfFont font;
    ASSERT_TRUE(psf_load(font_path, font));
    scr_reset();
    scr_cursor_visible(false);
    scr_set_cell(1, 1, 'A', 0x1F);  // white on blue
    scr_set_cell(80, 25, 219, 0x04); // full block, red
    scr_set_cell(40, 12, 201, 0x7E); // double frame corner, yellow on light grey
    // Bit 7 is a bright background, not blinking: black on white (0 on 15, the message boxes),
    // yellow on dark grey.
    scr_set_cell(3, 1, 'M', 0xF0);
    scr_set_cell(4, 1, 'x', 0x8E);
    platform_frontend().present();
    const std::uint32_t* px = window_frame();
    ASSERT_NE(px, nullptr);
    struct Check {
        int col, row;
        char32_t glyph;
        std::uint32_t fg, bg;
    } checks[] = {{1, 1, U'A', 0xFFFFFFFF, 0xFF0000AA},
                  {80, 25, U'\u2588', 0xFFAA0000, 0xFF000000},
                  {40, 12, U'\u2554', 0xFFFFFF55, 0xFFAAAAAA},
                  {2, 1, U' ', 0xFFAAAAAA, 0xFF000000},
                  {3, 1, U'M', 0xFF000000, 0xFFFFFFFF},
                  {4, 1, U'x', 0xFFFFFF55, 0xFF555555}};
    for (const Check& c : checks) {
        int g = psf_glyph(font, c.glyph);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x) {
                std::uint32_t want = psf_pixel(font, g, x, y) ? c.fg : c.bg;
                std::uint32_t got = px[((c.row - 1) * 14 + y) * 640 + (c.col - 1) * 8 + x];
                ASSERT_EQ(got, want) << "cell " << c.col << "," << c.row << " pixel " << x << ","
                                     << y;
            }
    }
}

TEST(window, shows_the_graphics_screen_and_returns_to_text) {
    WindowRun run;
    if (!run.ok)
        GTEST_SKIP() << "SDL cannot open a window here";
    scr_reset();
    scr_set_cell(1, 1, 219, 0x0F);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    putpixel(10, 20, 14);
    putpixel(639, 349, 4);
    platform_frontend().present();
    const std::uint32_t* px = window_frame();
    ASSERT_NE(px, nullptr);
    unsigned char rgb[3];
    gfx_palette_rgb(14, rgb);
    std::uint32_t yellow = 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
    EXPECT_EQ(px[20 * 640 + 10], yellow);
    gfx_palette_rgb(0, rgb);
    EXPECT_EQ(px[0], 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    closegraph();
    platform_frontend().present();
    EXPECT_EQ(px[0], 0xFFFFFFFFu) << "the white block of cell 1,1 is back";
}

TEST(window, key_events_become_pc_codes) {
    WindowRun run;
    if (!run.ok)
        GTEST_SKIP() << "SDL cannot open a window here";
    push_key(SDL_SCANCODE_F1, 0);
    push_key(SDL_SCANCODE_A, 0);
    push_text("a");
    push_key(SDL_SCANCODE_1, KMOD_LCTRL | KMOD_LALT);
    push_text("1"); // a text event after a Ctrl+Alt key is not typing
    push_key(SDL_SCANCODE_PAGEUP, KMOD_LCTRL);
    push_text("\xc3\xa9");
    Frontend& fe = platform_frontend();
    struct Want {
        std::uint16_t code;
        unsigned shift;
    } want[] = {{0x3B00, 0}, {0x1E61, 0}, {0x7800, SHIFT_CTRL | SHIFT_ALT},
                {0x8400, SHIFT_CTRL}, {0x0082, 0}};
    for (const Want& w : want) {
        // Bounded: a lost event fails the test instead of waiting for ever.
        ASSERT_TRUE(fe.wait_key_until(fe.now_ms() + 5000)) << std::hex << w.code;
        KeyEvent ev = fe.wait_key();
        EXPECT_EQ(ev.code, w.code) << std::hex << ev.code;
        EXPECT_EQ(ev.shift & (SHIFT_CTRL | SHIFT_ALT | SHIFT_LEFT), w.shift) << std::hex << w.code;
    }
}

TEST(window, reports_the_exit_status_of_a_program_and_minus_one_when_it_cannot_be_waited_for) {
    WindowRun run;
    if (!run.ok)
        GTEST_SKIP() << "SDL cannot open a window here";
    Frontend& fe = platform_frontend();
    EXPECT_EQ(fe.run_program({"/bin/sh", "-c", "exit 3"}), 3);
    EXPECT_EQ(fe.run_program({"/nonexistent/program"}), 127);
    // With SIGCHLD ignored the child is reaped by the system and waitpid fails: no status known.
    struct sigaction ign {}, old;
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGCHLD, &ign, &old);
    const int st = fe.run_program({"/bin/sh", "-c", "exit 0"});
    sigaction(SIGCHLD, &old, nullptr);
    EXPECT_EQ(st, -1);
}
