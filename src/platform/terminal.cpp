// The terminal front end: ncursesw shows the 80 x 25 text screen at the top left of the terminal
// (code page 437 drawn as Unicode, the 16 PC colours on the terminal's colours), keys are read as
// raw bytes from the terminal and decoded by terminal_keys, and the graphics screen is drawn
// through libchafa (terminal_graphics). The terminal is put back on every way out: the
// destructor, atexit, fatal signals, and while another program runs.
#include "platform/frontends.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <vector>

#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/graphics_text.h"
#include "platform/keyboard.h"
#include "platform/quit_request.h"
#include "platform/screen.h"
#include "platform/terminal_colors.h"
#include "platform/terminal_graphics.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_check.h"

namespace {

constexpr const char* too_small_text = "Please enlarge the terminal to 80 x 25";
// Extended key reporting: the kitty protocol (push "disambiguate") and xterm's modifyOtherKeys
// level 2; terminals that know neither ignore both.
// Key reporting, and mouse reporting of presses and the wheel in the SGR form.
constexpr const char* keys_on = "\x1b[>1u\x1b[>4;2m\x1b[?1000h\x1b[?1006h";
constexpr const char* keys_off = "\x1b[<u\x1b[>4m\x1b[?1006l\x1b[?1000l";

const int fatal_signals[] = {SIGSEGV, SIGABRT, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGBUS, SIGFPE,
                             SIGILL};
constexpr int n_fatal = int(sizeof fatal_signals / sizeof fatal_signals[0]);

// What a signal handler needs to give the terminal back, prepared beforehand so that the
// handler only calls write() and tcsetattr().
struct TtyRestore {
    volatile sig_atomic_t active = 0;
    int fd = -1;
    termios orig{};
    char seq[512] = {};
    std::size_t seq_len = 0;
};

TtyRestore g_restore;
int g_winch_pipe[2] = {-1, -1};
struct sigaction g_old_fatal[n_fatal];
struct sigaction g_old_winch;

void write_all(int fd, const char* s, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        s += w;
        n -= std::size_t(w);
    }
}

void on_fatal_signal(int sig) {
    if (g_restore.active) {
        g_restore.active = 0;
        write_all(g_restore.fd, g_restore.seq, g_restore.seq_len);
        tcsetattr(g_restore.fd, TCSANOW, &g_restore.orig);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void on_winch(int) {
    int saved = errno;
    char c = 1;
    if (g_winch_pipe[1] >= 0)
        (void)!::write(g_winch_pipe[1], &c, 1);
    errno = saved;
}

std::int64_t steady_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Terminfo string capability, or empty.
std::string tistr(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1))
        return {};
    return s;
}

// The line-drawing character of the terminal's alternate set for a code page 437 byte, for
// terminals whose locale is not UTF-8; 0 when there is none.
chtype acs_for(unsigned char ch) {
    switch (ch) {
    case 179: case 186: return ACS_VLINE;
    case 196: case 205: return ACS_HLINE;
    case 218: case 201: case 213: case 214: return ACS_ULCORNER;
    case 191: case 187: case 184: case 183: return ACS_URCORNER;
    case 192: case 200: case 212: case 211: return ACS_LLCORNER;
    case 217: case 188: case 190: case 189: return ACS_LRCORNER;
    case 195: case 204: case 198: case 199: return ACS_LTEE;
    case 180: case 185: case 181: case 182: return ACS_RTEE;
    case 194: case 203: case 209: case 210: return ACS_TTEE;
    case 193: case 202: case 207: case 208: return ACS_BTEE;
    case 197: case 206: case 215: case 216: return ACS_PLUS;
    case 176: case 177: case 178: return ACS_CKBOARD;
    case 219: case 220: case 221: case 222: case 223: return ACS_BLOCK;
    case 24: case 30: return ACS_UARROW;
    case 25: case 31: return ACS_DARROW;
    case 26: case 16: return ACS_RARROW;
    case 27: case 17: return ACS_LARROW;
    case 7: case 249: case 250: return ACS_BULLET;
    case 248: return ACS_DEGREE;
    case 241: return ACS_PLMINUS;
    default: return 0;
    }
}

class TermFrontend;
TermFrontend* g_term = nullptr;

class TermFrontend final : public Frontend {
  public:
    // Takes the terminal; false when there is none or curses cannot start on it (with the reason
    // in *problem when one is known).
    bool start(std::string* problem);
    // Gives the terminal back for good; safe to call more than once.
    void stop();
    ~TermFrontend() override { stop(); }

    void present() override;
    KeyEvent wait_key() override;
    bool key_waiting() override;
    bool wait_key_until(std::int64_t deadline_ms) override;
    std::int64_t now_ms() override;
    void delay_ms(int ms) override;
    void bell() override;
    int run_shell(const std::string& line) override;
    int run_program(const std::vector<std::string>& argv) override;
    int run_shell_shown(const std::string& line, std::string& output, bool& on_terminal) override;
    void enter_graphics() override;
    void leave_graphics() override;

  private:
    void suspend();
    void resume();
    int run_child(const std::vector<std::string>& argv, bool pause_after = false);
    void wait_any_key_suspended();
    void write_raw(const std::string& s);
    void handle_resize();
    void wait_input(int timeout_ms);
    void decode_pending(bool at_timeout);
    bool poll_keys();
    void draw_cell(int row, int col, Cell c);
    short pair_for(short fg, short bg);
    void present_graphics();
    // Escape text that writes the graphics screen's texts over a picture of pic_cols x pic_rows.
    std::string graph_text_escapes(int pic_cols, int pic_rows);
    void invalidate();

    SCREEN* screen_ = nullptr;
    FILE* tty_file_ = nullptr; // /dev/tty when standard input or output is not the terminal
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    int in_fd_ = -1;
    int out_fd_ = -1;
    bool active_ = false;
    bool suspended_ = false;
    bool utf8_ = false;
    bool colors16_ = false;
    bool has_colors_ = false;
    int esc_ms_ = 60;
    std::vector<TermSeq> extra_;
    std::vector<unsigned char> inbuf_;
    std::int64_t last_input_ms_ = 0;
    std::int64_t last_poll_ms_ = 0;
    std::int64_t last_present_ms_ = 0;
    std::deque<KeyEvent> queue_;

    std::array<Cell, SCREEN_COLS * SCREEN_ROWS> shadow_{};
    bool shadow_valid_ = false;
    std::uint64_t shadow_gen_ = 0;
    int cursor_row_ = -1, cursor_col_ = -1, cursor_vis_ = -1;
    bool too_small_shown_ = false;
    std::array<wchar_t, 256> glyph_{};
    short pairs_[16][16] = {}; // [fg][bg], terminal colour numbers
    short next_pair_ = 1;

    bool graphics_ = false;
    TermGfx* gfx_ = nullptr;
    std::uint64_t gfx_gen_ = 0;
    bool gfx_valid_ = false;
    std::vector<unsigned char> rgb_;
};

void term_atexit() {
    if (g_term)
        g_term->stop();
}

bool TermFrontend::start(std::string* problem) {
    if (g_term)
        return false; // one terminal per process
    {
        std::string why = terminal_problem(isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO);
        if (!why.empty()) {
            if (problem)
                *problem = why;
            return false;
        }
    }
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        in_ = stdin;
        out_ = stdout;
    } else {
        tty_file_ = std::fopen("/dev/tty", "r+e");
        if (!tty_file_)
            return false;
        in_ = out_ = tty_file_;
    }
    in_fd_ = fileno(in_);
    out_fd_ = fileno(out_);
    if (tcgetattr(in_fd_, &g_restore.orig) != 0) {
        stop();
        return false;
    }
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);

    // Our own handlers first: curses then leaves SIGWINCH, SIGINT and SIGTERM to us.
    if (pipe2(g_winch_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        stop();
        return false;
    }
    struct sigaction sa {};
    sa.sa_handler = on_winch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, &g_old_winch);
    struct sigaction fa {};
    fa.sa_handler = on_fatal_signal;
    sigemptyset(&fa.sa_mask);
    for (int i = 0; i < n_fatal; ++i)
        sigaction(fatal_signals[i], &fa, &g_old_fatal[i]);
    g_term = this;

    screen_ = newterm(nullptr, out_, in_);
    if (!screen_) {
        stop();
        return false;
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    typeahead(-1); // we read the input ourselves; curses must not look at it
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    has_colors_ = has_colors();
    if (has_colors_) {
        start_color();
        colors16_ = COLORS >= 16;
    }
    for (int b = 0; b < 256; ++b) {
        char32_t u = cp437_to_unicode(static_cast<unsigned char>(b));
        wchar_t w = static_cast<wchar_t>(u);
        if (u < 0x20 || wcwidth(w) != 1)
            w = L' ';
        glyph_[std::size_t(b)] = w;
    }
    if (const char* d = std::getenv("ESCDELAY")) {
        int v = std::atoi(d);
        if (v > 0 && v < 2000)
            esc_ms_ = v;
    }
    // The terminal's own names for its keys, for sequences the built-in forms do not know.
    static const struct {
        const char* cap;
        int key;
        unsigned mods;
    } caps[] = {{"kf1", TK_F1, 0},       {"kf2", TK_F1 + 1, 0},  {"kf3", TK_F1 + 2, 0},
                {"kf4", TK_F1 + 3, 0},   {"kf5", TK_F1 + 4, 0},  {"kf6", TK_F1 + 5, 0},
                {"kf7", TK_F1 + 6, 0},   {"kf8", TK_F1 + 7, 0},  {"kf9", TK_F1 + 8, 0},
                {"kf10", TK_F1 + 9, 0},  {"kf11", TK_F1 + 10, 0}, {"kf12", TK_F12, 0},
                {"khome", TK_HOME, 0},   {"kend", TK_END, 0},    {"kpp", TK_PGUP, 0},
                {"knp", TK_PGDN, 0},     {"kich1", TK_INS, 0},   {"kdch1", TK_DEL, 0},
                {"kcuu1", TK_UP, 0},     {"kcud1", TK_DOWN, 0},  {"kcub1", TK_LEFT, 0},
                {"kcuf1", TK_RIGHT, 0},  {"kcbt", TK_TAB, SHIFT_LEFT}};
    for (const auto& c : caps) {
        std::string s = tistr(c.cap);
        if (s.size() >= 2 && s[0] == '\x1b')
            extra_.push_back({s, c.key, c.mods});
    }
    // The bytes that undo everything, for the signal handler.
    std::string restore = std::string(keys_off) + tistr("sgr0") + tistr("cnorm") + tistr("rmcup");
    if (restore.size() < sizeof g_restore.seq) {
        std::memcpy(g_restore.seq, restore.data(), restore.size());
        g_restore.seq_len = restore.size();
    }
    g_restore.fd = out_fd_;
    g_restore.active = 1;
    active_ = true;
    static bool atexit_done = false;
    if (!atexit_done) {
        std::atexit(term_atexit);
        atexit_done = true;
    }
    erase();
    refresh();
    write_raw(keys_on);
    last_poll_ms_ = steady_ms();
    return true;
}

void TermFrontend::stop() {
    if (active_) {
        if (graphics_ && gfx_)
            write_raw(term_gfx_clear(gfx_));
        if (suspended_) {
            suspended_ = false;
        } else {
            write_raw(keys_off);
            endwin();
        }
        g_restore.active = 0;
        active_ = false;
    }
    if (screen_) {
        delscreen(screen_);
        screen_ = nullptr;
    }
    if (gfx_) {
        term_gfx_close(gfx_);
        gfx_ = nullptr;
    }
    if (g_term == this) {
        for (int i = 0; i < n_fatal; ++i)
            sigaction(fatal_signals[i], &g_old_fatal[i], nullptr);
        sigaction(SIGWINCH, &g_old_winch, nullptr);
        for (int& fd : g_winch_pipe) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
        g_term = nullptr;
    }
    if (tty_file_) {
        std::fclose(tty_file_);
        tty_file_ = nullptr;
    }
}

void TermFrontend::write_raw(const std::string& s) {
    if (s.empty() || out_fd_ < 0)
        return;
    std::fflush(out_);
    write_all(out_fd_, s.data(), s.size());
}

void TermFrontend::invalidate() {
    shadow_valid_ = false;
    gfx_valid_ = false;
    cursor_row_ = cursor_col_ = cursor_vis_ = -1;
    if (active_ && !suspended_)
        clearok(curscr, TRUE);
}

void TermFrontend::handle_resize() {
    char buf[64];
    while (g_winch_pipe[0] >= 0 && ::read(g_winch_pipe[0], buf, sizeof buf) > 0) {
    }
    if (!active_ || suspended_)
        return;
    winsize ws{};
    if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    invalidate();
}

short TermFrontend::pair_for(short fg, short bg) {
    short& p = pairs_[fg][bg];
    if (p == 0) {
        if (next_pair_ >= COLOR_PAIRS)
            return 0; // out of pairs: the terminal's default colours
        init_pair(next_pair_, fg, bg);
        p = next_pair_++;
    }
    return p;
}

void TermFrontend::draw_cell(int row, int col, Cell c) {
    attr_t a = A_NORMAL;
    short pair = 0;
    if (has_colors_) {
        TermColor tc = term_color(c.attr, colors16_);
        if (tc.bold)
            a |= A_BOLD;
        pair = pair_for(tc.fg, tc.bg);
    } else {
        // No colours: a background other than black (bit 7 makes black dark grey) shows
        // reversed, a bright foreground bold. Nothing blinks.
        if (c.attr & 0xF0)
            a |= A_REVERSE;
        if (c.attr & 0x08)
            a |= A_BOLD;
    }
    if (!utf8_) {
        chtype ch = c.ch >= 0x20 && c.ch < 0x7F ? chtype(c.ch) : acs_for(c.ch);
        if (ch == 0)
            ch = c.ch == 0 ? ' ' : '?';
        mvaddch(row, col, ch | a | COLOR_PAIR(pair));
        return;
    }
    wchar_t wc[2] = {glyph_[c.ch], 0};
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvadd_wch(row, col, &cc);
}

void TermFrontend::present() {
    if (!active_ || suspended_)
        return;
    char b;
    if (g_winch_pipe[0] >= 0 && ::read(g_winch_pipe[0], &b, 1) > 0)
        handle_resize();
    if (LINES < SCREEN_ROWS || COLS < SCREEN_COLS) {
        if (!too_small_shown_) {
            attrset(A_NORMAL);
            erase();
            mvaddnstr(0, 0, too_small_text, COLS);
            curs_set(0);
            refresh();
            too_small_shown_ = true;
        }
        shadow_valid_ = false;
        gfx_valid_ = false;
        return;
    }
    if (too_small_shown_) {
        too_small_shown_ = false;
        invalidate();
    }
    if (graphics_) {
        present_graphics();
        return;
    }
    last_present_ms_ = steady_ms();
    const Cell* cells = scr_cells();
    std::uint64_t gen = scr_generation();
    bool full = !shadow_valid_;
    int vis = scr_cursor_is_visible() ? 1 : 0;
    int row = scr_cursor_row() - 1, col = scr_cursor_col() - 1;
    if (row < 0 || row >= SCREEN_ROWS)
        row = SCREEN_ROWS - 1;
    if (col < 0 || col >= SCREEN_COLS)
        col = SCREEN_COLS - 1;
    if (!full && gen == shadow_gen_ && vis == cursor_vis_ && row == cursor_row_ &&
        col == cursor_col_)
        return; // nothing changed since the last time
    if (full) {
        attrset(A_NORMAL);
        erase();
    }
    if (full || gen != shadow_gen_) {
        for (int r = 0; r < SCREEN_ROWS; ++r)
            for (int c = 0; c < SCREEN_COLS; ++c) {
                std::size_t i = std::size_t(r * SCREEN_COLS + c);
                if (full || cells[i].ch != shadow_[i].ch || cells[i].attr != shadow_[i].attr) {
                    draw_cell(r, c, cells[i]);
                    shadow_[i] = cells[i];
                }
            }
        shadow_gen_ = gen;
        shadow_valid_ = true;
    }
    if (vis != cursor_vis_) {
        curs_set(vis);
        cursor_vis_ = vis;
    }
    move(row, col);
    cursor_row_ = row;
    cursor_col_ = col;
    refresh();
}

void TermFrontend::present_graphics() {
    last_present_ms_ = steady_ms();
    std::uint64_t gen = gfx_generation();
    if (gfx_valid_ && gen == gfx_gen_)
        return;
    if (!gfx_)
        gfx_ = term_gfx_open();
    // Palette lookup once per drawing: 16 colours, 224,000 pixels.
    unsigned char pal[16][3];
    for (int i = 0; i < 16; ++i)
        gfx_palette_rgb(i, pal[i]);
    const unsigned char* px = gfx_pixels();
    std::size_t n = std::size_t(GFX_WIDTH) * GFX_HEIGHT;
    rgb_.resize(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* c = pal[px[i] & 15];
        rgb_[3 * i] = c[0];
        rgb_[3 * i + 1] = c[1];
        rgb_[3 * i + 2] = c[2];
    }
    winsize ws{};
    int cw = 0, ch = 0;
    if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
        ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
        cw = ws.ws_xpixel / ws.ws_col;
        ch = ws.ws_ypixel / ws.ws_row;
    }
    // One row is kept free so that drawing the last row never scrolls the terminal.
    int cols, rows;
    term_gfx_fit(COLS, LINES - 1, cw, ch, cols, rows);
    if (!gfx_valid_) {
        write_raw(term_gfx_clear(gfx_));
        attrset(A_NORMAL);
        erase();
        curs_set(0);
        cursor_vis_ = 0;
        refresh();
    }
    write_raw(term_gfx_render(gfx_, rgb_.data(), GFX_WIDTH, GFX_HEIGHT, cols, rows, cw, ch));
    // Block symbols cannot draw the 8 x 8 font legibly: the texts go over the picture as text.
    if (std::strcmp(term_gfx_mode_name(gfx_), "symbols") == 0)
        write_raw(graph_text_escapes(cols, rows));
    // curses no longer knows what the terminal shows; the next text drawing repaints all.
    clearok(curscr, TRUE);
    shadow_valid_ = false;
    gfx_gen_ = gen;
    gfx_valid_ = true;
}

std::string TermFrontend::graph_text_escapes(int pic_cols, int pic_rows) {
    const int grid_cols = COLS, grid_rows = LINES - 1;
    const std::vector<GraphTextCell> grid = gfx_text_grid(pic_cols, pic_rows, grid_cols, grid_rows);
    std::string out;
    for (int r = 0; r < grid_rows; ++r) {
        int last = -2, last_fg = -1, last_bg = -1;
        for (int c = 0; c < grid_cols; ++c) {
            const GraphTextCell& g = grid[std::size_t(r) * std::size_t(grid_cols) + std::size_t(c)];
            if (g.ch == 0)
                continue;
            if (c != last + 1)
                out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
            if (has_colors_ && (g.fg != last_fg || g.bg != last_bg)) {
                // Colours as the text screen gives them: fg + 16 x bg, bit 7 the bright background.
                const int attr = (g.fg & 15) | ((g.bg & 7) << 4) | ((g.bg & 8) ? 0x80 : 0);
                const TermColor tc = term_color(std::uint8_t(attr), colors16_);
                out += "\x1b[0";
                out += tc.bold ? ";1" : "";
                out += ";" + std::to_string(tc.fg < 8 ? 30 + tc.fg : 90 + tc.fg - 8);
                out += ";" + std::to_string(tc.bg < 8 ? 40 + tc.bg : 100 + tc.bg - 8) + "m";
                last_fg = g.fg;
                last_bg = g.bg;
            }
            if (utf8_)
                append_utf8(out, cp437_to_unicode(g.ch));
            else
                out += g.ch >= 0x20 && g.ch < 0x7F ? char(g.ch) : '?';
            last = c;
        }
    }
    if (!out.empty())
        out += "\x1b[0m";
    return out;
}

void TermFrontend::wait_input(int timeout_ms) {
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {g_winch_pipe[0], POLLIN, 0}};
    int r = poll(fds, 2, timeout_ms);
    if (r <= 0)
        return;
    if (fds[1].revents & POLLIN) {
        handle_resize();
        present();
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        unsigned char buf[512];
        ssize_t n = ::read(in_fd_, buf, sizeof buf);
        if (n > 0) {
            inbuf_.insert(inbuf_.end(), buf, buf + n);
            last_input_ms_ = steady_ms();
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The terminal is gone: nobody can answer any more, so end as a hang-up would.
            stop();
            std::fputs("tessarin: the terminal was closed\n", stderr);
            std::exit(1);
        }
    }
}

void TermFrontend::decode_pending(bool at_timeout) {
    std::size_t pos = 0;
    while (pos < inbuf_.size()) {
        TermDecoded d = term_decode(inbuf_.data() + pos, inbuf_.size() - pos, at_timeout, extra_);
        if (d.consumed == 0) {
            if (!at_timeout)
                break;
            d.consumed = 1;
        }
        pos += d.consumed;
        if (d.has_key)
            queue_.push_back(d.key);
    }
    inbuf_.erase(inbuf_.begin(), inbuf_.begin() + std::ptrdiff_t(pos));
}

// Reads what has arrived without waiting; true when a whole key is queued.
bool TermFrontend::poll_keys() {
    wait_input(0);
    decode_pending(false);
    if (!inbuf_.empty() && steady_ms() - last_input_ms_ >= esc_ms_)
        decode_pending(true);
    return !queue_.empty();
}

KeyEvent TermFrontend::wait_key() {
    present();
    for (;;) {
        decode_pending(false);
        if (!queue_.empty()) {
            KeyEvent ev = queue_.front();
            queue_.pop_front();
            return ev;
        }
        int timeout = -1;
        if (!inbuf_.empty()) {
            std::int64_t waited = steady_ms() - last_input_ms_;
            if (waited >= esc_ms_) {
                decode_pending(true);
                continue;
            }
            timeout = int(esc_ms_ - waited);
        }
        // An interrupt that asks to end the program breaks the wait (poll returns early).
        if (quit_pending())
            return KeyEvent{};
        wait_input(timeout);
    }
}

bool TermFrontend::key_waiting() {
    if (!queue_.empty())
        return true;
    // Long computations ask once per step; looking at the terminal a hundred times a second is
    // enough to notice Esc and keeps the system calls out of the inner loops.
    std::int64_t now = steady_ms();
    if (inbuf_.empty() && now - last_poll_ms_ < 10)
        return false;
    last_poll_ms_ = now;
    // The PC showed screen writes at once; here a computation that only polls the keyboard
    // (behind a wait box) gets its screen shown ten times a second.
    if (now - last_present_ms_ >= 100)
        present();
    return poll_keys();
}

bool TermFrontend::wait_key_until(std::int64_t deadline_ms) {
    present();
    for (;;) {
        if (poll_keys())
            return true;
        std::int64_t left = deadline_ms - now_ms();
        if (left <= 0)
            return false;
        if (!inbuf_.empty())
            left = std::min<std::int64_t>(left, esc_ms_);
        wait_input(int(std::min<std::int64_t>(left, 60000)));
    }
}

std::int64_t TermFrontend::now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void TermFrontend::delay_ms(int ms) {
    present();
    std::int64_t end = steady_ms() + (ms > 0 ? ms : 0);
    for (;;) {
        std::int64_t left = end - steady_ms();
        if (left <= 0)
            return;
        // Sleep on the resize pipe only: keys stay in the terminal until they are asked for.
        pollfd fd = {g_winch_pipe[0], POLLIN, 0};
        if (poll(&fd, 1, int(left)) > 0) {
            handle_resize();
            present();
        }
    }
}

void TermFrontend::bell() {
    if (active_ && !suspended_)
        beep();
}

void TermFrontend::suspend() {
    if (!active_ || suspended_)
        return;
    if (graphics_ && gfx_)
        write_raw(term_gfx_clear(gfx_));
    write_raw(keys_off);
    def_prog_mode();
    endwin();
    suspended_ = true;
    g_restore.active = 0;
}

void TermFrontend::resume() {
    if (!active_ || !suspended_)
        return;
    reset_prog_mode();
    suspended_ = false;
    g_restore.active = 1;
    write_raw(keys_on);
    handle_resize(); // the size may have changed while the other program ran
    invalidate();
    present();
}

// While the terminal is handed back: asks for a key on a line of its own and reads it (with
// the rest of its escape sequence) in raw mode, so that the output above stays to be read.
void TermFrontend::wait_any_key_suspended() {
    static const char prompt[] = "\r\n\x1b[7m Press any key to return to Tessarin \x1b[0m";
    write_all(out_fd_, prompt, sizeof prompt - 1);
    termios cooked{};
    if (tcgetattr(in_fd_, &cooked) != 0)
        return;
    termios raw = cooked;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in_fd_, TCSANOW, &raw);
    unsigned char b[64];
    for (;;) {
        pollfd fd = {in_fd_, POLLIN, 0};
        const int r = poll(&fd, 1, -1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || ::read(in_fd_, b, sizeof b) <= 0)
            break;
        // The rest of a key's sequence arrives with it or right after.
        while (poll(&fd, 1, 30) > 0 && ::read(in_fd_, b, sizeof b) > 0) {
        }
        break;
    }
    tcsetattr(in_fd_, TCSANOW, &cooked);
    write_all(out_fd_, "\r\n", 2);
}

int TermFrontend::run_child(const std::vector<std::string>& argv, bool pause_after) {
    if (argv.empty())
        return -1;
    std::vector<char*> args = exec_args(argv);
    suspend();
    // As system() does: the program gets the keyboard's interrupts, we do not.
    struct sigaction ign {}, old_int, old_quit;
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGINT, &ign, &old_int);
    sigaction(SIGQUIT, &ign, &old_quit);
    int status = -1;
    pid_t pid = fork();
    if (pid == 0) {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        for (int s : fatal_signals)
            sigaction(s, &dfl, nullptr);
        sigaction(SIGWINCH, &dfl, nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (pid > 0) {
        int st = 0;
        pid_t r;
        while ((r = waitpid(pid, &st, 0)) < 0 && errno == EINTR) {
        }
        if (r == pid) // a failed wait (SIGCHLD ignored, say) leaves -1, not success
            status = child_exit_status(st);
    }
    if (pause_after && suspended_)
        wait_any_key_suspended();
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    resume();
    return status;
}

int TermFrontend::run_shell(const std::string& line) { return run_child({"/bin/sh", "-c", line}); }

int TermFrontend::run_program(const std::vector<std::string>& argv) { return run_child(argv); }

int TermFrontend::run_shell_shown(const std::string& line, std::string& output,
                                  bool& on_terminal) {
    output.clear();
    on_terminal = true;
    return run_child({"/bin/sh", "-c", line}, true);
}

void TermFrontend::enter_graphics() {
    graphics_ = true;
    gfx_valid_ = false;
}

void TermFrontend::leave_graphics() {
    if (!graphics_)
        return;
    graphics_ = false;
    if (gfx_)
        write_raw(term_gfx_clear(gfx_));
    invalidate();
    present();
}

} // namespace

std::unique_ptr<Frontend> make_term_frontend(std::string* problem) {
    auto fe = std::make_unique<TermFrontend>();
    if (!fe->start(problem))
        return nullptr;
    return fe;
}
