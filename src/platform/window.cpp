// The window front end: an SDL2 window of 640 x 350 pixels (or an integer multiple) shows the
// text screen in the 8 x 14 console font (80 x 25 cells) or, in graphics mode, the framebuffer.
// Keys come from SDL's key and text events (window_keys). Other programs run on the terminal the
// program was started from, while the window waits.
#include "platform/frontends.h"

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/graphics_font.h"
#include "platform/graphics.h"
#include "platform/psf_font.h"
#include "platform/quit_request.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "platform/terminal_keys.h"
#include "platform/window_keys.h"

namespace {

// psf_glyph bitmaps are drawn pixel for pixel, so start() accepts a PSF font only when its size is
// exactly this cell.
constexpr int CELL_W = 8;
constexpr int CELL_H = 14;
constexpr int WIN_W = SCREEN_COLS * CELL_W; // 640, the EGA width
constexpr int WIN_H = SCREEN_ROWS * CELL_H; // 350, the EGA height
static_assert(WIN_W == GFX_WIDTH && WIN_H == GFX_HEIGHT, "text and graphics share the window");
constexpr int BLINK_MS = 266; // the cursor's half period (text does not blink)

const char* const font_paths[] = {"/usr/share/consolefonts/Uni2-VGA14.psf.gz",
                                  "/usr/share/consolefonts/Uni2-VGA14.psf",
                                  "/usr/share/kbd/consolefonts/Uni2-VGA14.psf.gz"};

// The PC's sixteen text colours (CGA/EGA palette), as ARGB.
const Uint32 text_rgb[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA,
                             0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
                             0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                             0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

// A monotonic clock for blink phases, delays and throttles, so setting the system time cannot
// stretch or cut them; now_ms() is the wall clock and the two must not be mixed.
std::int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Decodes the UTF-8 text of a text event into code points.
std::vector<char32_t> utf8_chars(const char* s) {
    std::vector<char32_t> out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        unsigned c = *p;
        // n counts the continuation bytes that the lead byte announces; a stray continuation byte
        // or a lead of 0xF8 and above gives -1 and is skipped.
        int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0) {
            ++p;
            continue;
        }
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        ++p;
        bool ok = true;
        for (int i = 0; i < n; ++i, ++p) {
            // The terminating NUL fails this test too, so a truncated sequence cannot run past the
            // end of the string. p stays on the offending byte, which is then tried as a new lead
            // byte.
            if ((*p & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 |
            // 0x29 = 0xE9.
            cp = cp << 6 | (*p & 0x3F);
        }
        if (ok)
            out.push_back(cp);
    }
    return out;
}

class WindowFrontend;
// The window whose start() succeeded, or null; it enforces the limit of one window and serves
// window_frame().
WindowFrontend* g_window = nullptr;

// Input runs from SDL events through pump() and handle() into queue_, from which wait_key() takes
// keys. Output runs from the text cells or the graphics pixels into pixels_, and present() uploads
// those to the texture. All waiting goes through pump() in short slices, so the cursor keeps
// blinking and the window is repainted meanwhile.
class WindowFrontend final : public Frontend {
  public:
    const std::uint32_t* frame() const { return pixels_.data(); }
    bool start();
    void stop();
    ~WindowFrontend() override { stop(); }

    void present() override;
    KeyEvent wait_key() override;
    bool key_waiting() override;
    bool wait_key_until(std::int64_t deadline_ms) override;
    std::int64_t now_ms() override;
    void delay_ms(int ms) override;
    void bell() override {}
    int run_shell(const std::string& line) override;
    int run_program(const std::vector<std::string>& argv) override;
    void enter_graphics() override;
    void leave_graphics() override;

  private:
    void handle(const SDL_Event& e);
    void pump(int timeout_ms);
    void render_text(bool cursor_on);
    void render_graphics();
    int next_blink_ms() const;
    int run_child(const std::vector<std::string>& argv);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool sdl_up_ = false;
    PsfFont font_;
    bool have_font_ = false;
    std::array<int, 256> glyph_{}; // code page 437 byte -> glyph of font_
    // The size is fixed at construction, so the pointer handed out by frame() stays good for the
    // object's lifetime.
    std::vector<Uint32> pixels_ = std::vector<Uint32>(std::size_t(WIN_W) * WIN_H);
    std::deque<KeyEvent> queue_;
    // Recomputed at each key press, then consulted by the text events that follow it.
    bool drop_text_ = false; // the text event of a character key taken as a Ctrl/Alt code
    bool graphics_ = false;
    // Forces the next present() to render and upload even if no generation counter has moved.
    bool dirty_ = true;
    // These fields record what the last rendering showed; present() compares them with the current
    // state to skip needless work.
    std::uint64_t drawn_gen_ = 0;
    std::uint64_t drawn_gfx_gen_ = 0;
    int drawn_phase_ = -1;
    int drawn_cursor_ = -1;
    std::int64_t start_ms_ = 0;
    std::int64_t last_pump_ms_ = 0;
    std::int64_t last_present_ms_ = 0;
};

bool WindowFrontend::start() {
    // A refused second object leaves the first alone: its sdl_up_ is still false and g_window is
    // not itself, so its stop() shuts nothing down.
    if (g_window)
        return false; // one window per process
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tessarin: no window: %s\n", SDL_GetError());
        return false;
    }
    // Set before anything else can fail, so that stop() on the error paths below also ends SDL.
    sdl_up_ = true;
    int scale = 2;
    SDL_DisplayMode dm;
    // A 1920 x 1080 desktop gives min(1728 / 640, 864 / 350) = 2; a 3840 x 2160 one gives min(5,
    // 4) = 4. A desktop too small for one full copy still gets scale 1, and if the query fails the
    // 2 above stands.
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
        // The largest integer scale that leaves room for the desktop's panels.
        scale = std::max(1, std::min(dm.w * 9 / 10 / WIN_W, dm.h * 8 / 10 / WIN_H));
        scale = std::min(scale, 4);
    }
    window_ = SDL_CreateWindow("Tessarin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               WIN_W * scale, WIN_H * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        std::fprintf(stderr, "tessarin: no window: %s\n", SDL_GetError());
        stop();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        std::fprintf(stderr, "tessarin: no window: %s\n", SDL_GetError());
        stop();
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to precede SDL_CreateTexture;
    // nearest sampling keeps the enlarged pixels sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(renderer_, WIN_W, WIN_H);
    // Resizing the window changes the scale in whole steps, and the space left over becomes a
    // border.
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    // The ARGB8888 format matches the Uint32 layout of text_rgb and pixels_, so present() can
    // upload without conversion.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 WIN_W, WIN_H);
    if (!texture_) {
        std::fprintf(stderr, "tessarin: no window: %s\n", SDL_GetError());
        stop();
        return false;
    }
    std::vector<std::string> paths;
    if (const char* f = std::getenv("TESSARIN_FONT"))
        paths.push_back(f);
    // The user's font goes first because the first file that loads with the right cell size wins.
    paths.insert(paths.end(), std::begin(font_paths), std::end(font_paths));
    for (const std::string& p : paths) {
        PsfFont f;
        if (psf_load(p, f) && f.width == CELL_W && f.height == CELL_H) {
            font_ = std::move(f);
            have_font_ = true;
            break;
        }
        // Only the user's own choice deserves a warning; it is recognised by being the first
        // element. The standard paths may be missing without a message.
        if (&p == &paths.front() && std::getenv("TESSARIN_FONT"))
            std::fprintf(stderr,
                         "tessarin: TESSARIN_FONT %s is not a readable %dx%d PSF font file; "
                         "another font is used\n",
                         p.c_str(), CELL_W, CELL_H);
    }
    // Byte 0 is drawn as a space. Without a font the table stays unused, as render_text() then
    // draws from the graphics font.
    if (have_font_)
        for (int b = 0; b < 256; ++b)
            glyph_[std::size_t(b)] =
                b == 0 ? psf_glyph(font_, U' ') : psf_glyph(font_, cp437_to_unicode(std::uint8_t(b)));
    SDL_StartTextInput();
    start_ms_ = last_pump_ms_ = steady_ms();
    // Registered last, so window_frame() does not expose a window that is only partly set up.
    g_window = this;
    return true;
}

// Can run repeatedly: start() calls it on failure and the destructor calls it again, and the
// cleared pointers and sdl_up_ turn the second pass into nothing.
void WindowFrontend::stop() {
    if (g_window == this)
        g_window = nullptr;
    // The texture belongs to the renderer and the renderer to the window, so they are destroyed in
    // that order, before SDL_Quit().
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdl_up_) {
        SDL_StopTextInput();
        SDL_Quit();
        sdl_up_ = false;
    }
}

void WindowFrontend::render_text(bool cursor_on) {
    const Cell* cells = scr_cells();
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) {
            // The low four bits of attr pick the foreground and the high four the background: 0x1F
            // is white (15) on blue (1).
            Cell cell = cells[r * SCREEN_COLS + c];
            // Bit 7 is a bright background (the PC's intensity-background mode), not blinking.
            Uint32 fg = text_rgb[cell.attr & 15], bg = text_rgb[(cell.attr >> 4) & 15];
            // The cell's top left pixel: row 2, column 3 (from 0) starts at 28 * 640 + 24 = 17944.
            Uint32* row0 = &pixels_[std::size_t(r * CELL_H) * WIN_W + std::size_t(c * CELL_W)];
            if (have_font_) {
                int g = glyph_[cell.ch];
                for (int y = 0; y < CELL_H; ++y)
                    for (int x = 0; x < CELL_W; ++x)
                        row0[y * WIN_W + x] = psf_pixel(font_, g, x, y) ? fg : bg;
            } else {
                // No 8 x 14 console font: the 8 x 8 font of the graphics screen, centred.
                const std::uint8_t* g = gfont_glyph(cell.ch);
                for (int y = 0; y < CELL_H; ++y)
                    for (int x = 0; x < CELL_W; ++x) {
                        // Eight glyph lines in a cell of 14 leave three blank lines above and
                        // three below. The range test comes before g[gy] so that the glyph is not
                        // read outside its eight bytes; bit 7 is the leftmost pixel.
                        int gy = y - 3;
                        bool on = gy >= 0 && gy < 8 && ((g[gy] >> (7 - x)) & 1);
                        row0[y * WIN_W + x] = on ? fg : bg;
                    }
            }
        }
    if (cursor_on && scr_cursor_is_visible()) {
        // The PC's underline cursor: the cell's two bottom scan lines in its foreground colour.
        int c = scr_cursor_col() - 1, r = scr_cursor_row() - 1;
        // The cursor position counts from 1, hence the subtraction above; a position off the
        // screen draws no cursor instead of writing outside pixels_.
        if (c >= 0 && c < SCREEN_COLS && r >= 0 && r < SCREEN_ROWS) {
            Uint32 fg = text_rgb[cells[r * SCREEN_COLS + c].attr & 15];
            for (int y = CELL_H - 2; y < CELL_H; ++y)
                for (int x = 0; x < CELL_W; ++x)
                    pixels_[std::size_t(r * CELL_H + y) * WIN_W + std::size_t(c * CELL_W + x)] = fg;
        }
    }
}

void WindowFrontend::render_graphics() {
    // The palette is converted once per frame, so the loop below is a plain table lookup for each
    // pixel.
    Uint32 pal[16];
    for (int i = 0; i < 16; ++i) {
        unsigned char rgb[3];
        gfx_palette_rgb(i, rgb);
        pal[i] = 0xFF000000u | Uint32(rgb[0]) << 16 | Uint32(rgb[1]) << 8 | rgb[2];
    }
    // One byte per pixel in the same row order as pixels_, so the buffer must hold at least 640 x
    // 350 bytes; the mask keeps each index within pal.
    const unsigned char* px = gfx_pixels();
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        pixels_[i] = pal[px[i] & 15];
}

void WindowFrontend::present() {
    if (!renderer_)
        return;
    // Noted even when nothing turns out to need drawing, because key_waiting() measures the time
    // since the last check of the screen.
    last_present_ms_ = steady_ms();
    // Only the cursor blinks: a hidden cursor needs no redraw when the phase changes.
    int phase = scr_cursor_is_visible() ? int((steady_ms() - start_ms_) / BLINK_MS % 2) : 0;
    // Row and column fold into one number for comparison: row 5, column 12 is 512. Columns stay
    // below 100, so two places on the screen cannot collide, and -1 stands for hidden.
    int cursor = scr_cursor_is_visible() ? scr_cursor_row() * 100 + scr_cursor_col() : -1;
    bool changed = dirty_;
    if (graphics_) {
        // Blink phase and cursor play no part in graphics mode; a new generation or dirty_
        // triggers the drawing.
        if (gfx_generation() != drawn_gfx_gen_ || changed) {
            render_graphics();
            drawn_gfx_gen_ = gfx_generation();
            changed = true;
        }
    } else if (changed || scr_generation() != drawn_gen_ || phase != drawn_phase_ ||
               cursor != drawn_cursor_) {
        // Phase 0 is the lit half: the cursor shows for the first 266 ms after start(), is dark
        // for the next 266, and so on.
        render_text(phase == 0);
        drawn_gen_ = scr_generation();
        drawn_phase_ = phase;
        drawn_cursor_ = cursor;
        changed = true;
    }
    if (!changed)
        return;
    dirty_ = false;
    // The pitch is in bytes: 640 * 4 = 2560 per row.
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), WIN_W * int(sizeof(Uint32)));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing paints the border around the scaled picture black before the texture covers the
    // middle.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void WindowFrontend::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        // Closing the window is a request to end the program, answered at the next wait for
        // a key (the program may ask first about unsaved work).
        quit_request();
        break;
    case SDL_KEYDOWN: {
        bool wants_text = false;
        KeyEvent ev = window_keydown(e.key.keysym.scancode, e.key.keysym.mod, wants_text);
        // A key that already yielded a code here would arrive a second time as text, so its text
        // event is marked for dropping. A key with code 0 queues nothing and leaves its character
        // to SDL_TEXTINPUT.
        drop_text_ = ev.code != 0 && window_is_text_key(e.key.keysym.scancode);
        if (ev.code)
            queue_.push_back(ev);
        break;
    }
    case SDL_TEXTINPUT:
        if (drop_text_)
            break;
        // One text event can carry several characters, and each becomes a key event of its own.
        for (char32_t cp : utf8_chars(e.text.text)) {
            KeyEvent ev = window_text_char(cp, SDL_GetModState());
            if (ev.code)
                queue_.push_back(ev);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The renderer's logical size makes the place one of the 640 x 350 screen.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.x >= 0 && e.button.y >= 0) {
            KeyEvent ev;
            ev.code = KEY_CODE_CLICK;
            // Pixels become cells counted from 1: x 639 gives column 80 and y 349 gives row 25.
            // Clicks beyond those are ignored.
            ev.col = e.button.x / CELL_W + 1;
            ev.row = e.button.y / CELL_H + 1;
            if (ev.col <= SCREEN_COLS && ev.row <= 25)
                queue_.push_back(ev);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.y != 0) {
            KeyEvent ev = pc_key_named(e.wheel.y > 0 ? TK_UP : TK_DOWN, 0);
            // Each wheel event counts as three arrow key presses, whatever distance it reports.
            for (int n = 0; n < 3; ++n)
                queue_.push_back(ev);
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
            dirty_ = true;
        break;
    default: break;
    }
}

// Waits at most timeout_ms for a first event, then drains all that are pending without waiting; 0
// just polls. Keys end up in queue_, so callers look there afterwards.
void WindowFrontend::pump(int timeout_ms) {
    SDL_Event e;
    bool got = timeout_ms > 0 ? SDL_WaitEventTimeout(&e, timeout_ms) != 0 : SDL_PollEvent(&e) != 0;
    while (got) {
        handle(e);
        got = SDL_PollEvent(&e) != 0;
    }
    last_pump_ms_ = steady_ms();
    // An exposed or resized window is repainted at once, even if the caller does not call
    // present() itself.
    if (dirty_)
        present();
}

// Time until the cursor's blink phase changes.
int WindowFrontend::next_blink_ms() const {
    // After 300 ms the result is 266 - 300 % 266 = 232. It lies between 1 and 266, never 0, so a
    // pump() given this value really waits and the loops do not spin.
    return int(BLINK_MS - (steady_ms() - start_ms_) % BLINK_MS);
}

KeyEvent WindowFrontend::wait_key() {
    present();
    while (queue_.empty()) {
        // Tested only while the queue is empty: keys typed before the quit request are delivered
        // first, then the caller gets a default KeyEvent.
        if (quit_pending())
            return KeyEvent{};
        pump(next_blink_ms());
        present();
    }
    KeyEvent ev = queue_.front();
    queue_.pop_front();
    return ev;
}

// Meant to be cheap inside a long computation: a queued key answers at once, and SDL is polled
// only if the last pump was at least 10 ms ago. The key stays queued for wait_key().
bool WindowFrontend::key_waiting() {
    if (!queue_.empty())
        return true;
    // Once per 10 ms is enough to notice Esc during long computations.
    if (steady_ms() - last_pump_ms_ < 10)
        return false;
    pump(0);
    // A computation that only polls the keyboard (behind a wait box) gets its screen shown.
    if (steady_ms() - last_present_ms_ >= 100)
        present();
    return !queue_.empty();
}

// deadline_ms is a time on the now_ms() clock, not a duration. True means a key is queued, and it
// is left there for wait_key().
bool WindowFrontend::wait_key_until(std::int64_t deadline_ms) {
    present();
    for (;;) {
        if (!queue_.empty())
            return true;
        std::int64_t left = deadline_ms - now_ms();
        if (left <= 0) {
            // A deadline already past still gets one poll, so a key that has just arrived is
            // reported.
            pump(0);
            return !queue_.empty();
        }
        // Waking at the next blink change lets present() redraw the cursor; the minimum is at most
        // 266, so the narrowing to int loses nothing.
        pump(int(std::min<std::int64_t>(left, next_blink_ms())));
        present();
    }
}

std::int64_t WindowFrontend::now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WindowFrontend::delay_ms(int ms) {
    present();
    // A negative delay counts as zero. Keys pressed meanwhile do not shorten the wait.
    std::int64_t end = steady_ms() + std::max(ms, 0);
    for (;;) {
        std::int64_t left = end - steady_ms();
        if (left <= 0)
            return;
        // Events keep coming (keys are queued for later, the window is redrawn when exposed).
        pump(int(std::min<std::int64_t>(left, next_blink_ms())));
        present();
    }
}

int WindowFrontend::run_child(const std::vector<std::string>& argv) {
    if (argv.empty())
        return -1;
    // Built before fork(), so the child has nothing left to do but exec.
    std::vector<char*> args = exec_args(argv);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execvp(args[0], args.data());
        // Reached only if execvp() failed; 127 is the shell's code for a command not found.
        // _exit() skips the exit handlers and stdio buffers inherited from the parent.
        _exit(127);
    }
    // The window stays alive (redrawn, not answering keys) while the program runs.
    int st = 0;
    bool reaped = false; // a failed wait (SIGCHLD ignored, say) reports -1, not success
    for (;;) {
        // WNOHANG returns 0 while the child runs, which falls through to the event loop below; an
        // interrupted call is simply tried again on the next round.
        pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == pid) {
            reaped = true;
            break;
        }
        if (r < 0 && errno != EINTR)
            break;
        SDL_Event e;
        // Events must be drained to keep the window responsive, but all except window events are
        // discarded, so typing does not pile up for the program.
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT)
                handle(e);
        }
        if (dirty_)
            present();
        // Paces the polling; the child's end is noticed at most about 20 ms late.
        SDL_Delay(20);
    }
    // Removes the keys and text that arrived after the last drain, so they are not taken as input
    // once the program resumes.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    dirty_ = true;
    present();
    return reaped ? child_exit_status(st) : -1;
}

int WindowFrontend::run_shell(const std::string& line) {
    // The shell interprets line, with its quoting, pipes and variables; run_program() instead
    // passes its arguments on unchanged.
    return run_child({"/bin/sh", "-c", line});
}

int WindowFrontend::run_program(const std::vector<std::string>& argv) { return run_child(argv); }

void WindowFrontend::enter_graphics() {
    // Nothing is drawn yet: the framebuffer appears at the next present(), whereas
    // leave_graphics() shows the text screen at once.
    graphics_ = true;
    dirty_ = true;
}

void WindowFrontend::leave_graphics() {
    graphics_ = false;
    dirty_ = true;
    present();
}

} // namespace

// The pixels belong to the window, so the pointer must not be used after it is destroyed. They
// hold the last rendered frame, 640 x 350 ARGB values row by row, without window scaling.
const std::uint32_t* window_frame() { return g_window ? g_window->frame() : nullptr; }

std::unique_ptr<Frontend> make_window_frontend() {
    auto fe = std::make_unique<WindowFrontend>();
    // On failure start() has already printed SDL's message where SDL was the cause, and the caller
    // gets null.
    if (!fe->start())
        return nullptr;
    return fe;
}
