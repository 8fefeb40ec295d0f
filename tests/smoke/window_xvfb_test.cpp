// Smoke test of the window front end: the real tessarin program runs with --ui=window on a
// virtual X server of its own (Xvfb). The test reads the window's pixels back with xwd and checks,
// glyph by glyph in the PC colours, that it shows the title screen with the menu bar; it sends
// Enter with xdotool and checks the File menu (its hint line has cells with bit 7 of the attribute,
// a bright background), Esc and the title screen again, Left and "Quit" highlighted (the keys
// reached the program), Enter and that the program ends with "ERROR=0" and status 0. The screens
// expected are the ones the same program writes in a headless run with the same keys. Every wait
// is bounded; the X server and the program are killed whatever happens. Skips when Xvfb, xdotool or
// xwd is missing or no X server can be started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_program.h"
#include "platform/cp437.h"
#include "platform/psf_font.h"

namespace {

const std::string program = TESSARIN_BINARY_DIR "/tessarin";

constexpr int COLS = 80, ROWS = 25, CELL_W = 8, CELL_H = 14;

// The sixteen colours of the PC text screen (CGA/EGA palette), 0xRRGGBB.
constexpr std::uint32_t PC_RGB[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

bool on_path(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string d;
    while (std::getline(dirs, d, ':'))
        if (!d.empty() && access((d + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

// Output of a shell command (standard error dropped) and its exit status.
std::string shell(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int st = pclose(p);
    if (status != nullptr) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// A child process, killed and reaped when the object goes unless it has ended by then.
struct child {
    pid_t pid = -1;
    int status = -1; // exit status once ended, -1 while running or when killed by a signal
    child() = default;
    child(const child&) = delete;
    child& operator=(const child&) = delete;
    ~child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    // True once the process has ended (within timeout_ms).
    bool wait_exit(int timeout_ms) {
        for (int waited = 0; pid > 0; waited += 20) {
            int ws = 0;
            const pid_t r = waitpid(pid, &ws, WNOHANG);
            if (r == pid) {
                status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
                pid = -1;
                return true;
            }
            if (r < 0 && errno != EINTR) return false;
            if (waited >= timeout_ms) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return pid <= 0;
    }
};

// Starts argv (no shell) in dir with the extra environment entries, standard input from
// /dev/null, standard output and error into the files; keep_fd stays open in the child.
void spawn(child& c, const std::vector<std::string>& argv, const std::vector<std::string>& env,
           const std::string& dir, const std::string& out, const std::string& err,
           int keep_fd = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0) _exit(126);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keep_fd) close(fd);
        for (const std::string& kv : env)
            putenv(const_cast<char*>(kv.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    c.pid = pid;
}

// Xvfb on a display number it picks itself (-displayfd); empty display when it cannot start.
struct xserver {
    child proc;
    std::string display; // ":N"

    explicit xserver(const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        spawn(proc,
              {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24",
               "-nolisten", "tcp", "-noreset"},
              {}, "", log, log, fds[1]);
        close(fds[1]);
        std::string number;
        // The server writes its display number once it accepts clients: up to 10 s.
        for (int waited = 0; waited < 10000 && proc.pid > 0;) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buf[32];
                const ssize_t n = read(fds[0], buf, sizeof buf);
                if (n <= 0) break;
                number.append(buf, static_cast<std::size_t>(n));
                if (number.find('\n') != std::string::npos) break;
            } else {
                waited += 100;
                if (proc.wait_exit(0)) break; // it gave up
            }
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
            number.pop_back();
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            display = ":" + number;
    }
};

// A picture read back from the X server: width x height pixels 0xRRGGBB.
struct picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
};

std::uint32_t be32(const std::string& d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3]));
}

int shift_of(std::uint32_t mask) {
    int s = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Parses an XWD file of a true-colour ZPixmap (what xwd writes for a 24-bit screen).
bool parse_xwd(const std::string& d, picture& pic) {
    if (d.size() < 100) return false;
    const std::uint32_t header_size = be32(d, 0), format = be32(d, 8), width = be32(d, 16),
                        height = be32(d, 20), byte_order = be32(d, 28), bpp = be32(d, 44),
                        bytes_per_line = be32(d, 48), red = be32(d, 56), green = be32(d, 60),
                        blue = be32(d, 64), ncolors = be32(d, 76);
    if (format != 2 || (bpp != 32 && bpp != 24) || width == 0 || height == 0 || width > 10000 ||
        height > 10000)
        return false;
    const std::size_t data = header_size + static_cast<std::size_t>(ncolors) * 12;
    if (d.size() < data + static_cast<std::size_t>(bytes_per_line) * height) return false;
    pic.width = static_cast<int>(width);
    pic.height = static_cast<int>(height);
    pic.px.assign(static_cast<std::size_t>(width) * height, 0);
    const std::size_t bytes = bpp / 8;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = data + static_cast<std::size_t>(y) * bytes_per_line + x * bytes;
            std::uint32_t v = 0;
            for (std::size_t k = 0; k < bytes; ++k) {
                const std::uint32_t b = static_cast<unsigned char>(d[at + k]);
                v |= byte_order == 0 ? b << (8 * k) : b << (8 * (bytes - 1 - k));
            }
            const std::uint32_t r = (v & red) >> shift_of(red), g = (v & green) >> shift_of(green),
                                bl = (v & blue) >> shift_of(blue);
            pic.px[static_cast<std::size_t>(y) * width + x] = r << 16 | g << 8 | bl;
        }
    return true;
}

// One text screen: code page 437 bytes and attributes, [row][col].
struct text_screen {
    std::vector<std::vector<int>> ch, attr;
};

// The screen a headless dump:/attrs: pair wrote.
bool read_screen(const e2e::scratch& s, const std::string& dump, const std::string& attrs,
                 text_screen& out) {
    out.attr = s.attrs(attrs);
    out.ch.clear();
    for (const std::string& line : s.screen(dump)) {
        std::vector<int> row;
        for (std::size_t i = 0; i < line.size();) {
            const unsigned char b = static_cast<unsigned char>(line[i]);
            const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
            for (int k = 1; k < n && i + k < line.size(); ++k)
                cp = cp << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3F);
            i += static_cast<std::size_t>(n);
            row.push_back(unicode_to_cp437(cp));
        }
        out.ch.push_back(row);
    }
    if (out.ch.size() != ROWS || out.attr.size() != ROWS) return false;
    for (int r = 0; r < ROWS; ++r)
        if (out.ch[r].size() != COLS || out.attr[r].size() != COLS) return false;
    return true;
}

// The 8 x 14 console font the window draws with, when it can be found.
bool load_font(PsfFont& font) {
    std::vector<std::string> paths;
    if (const char* f = std::getenv("TESSARIN_FONT")) paths.push_back(f);
    for (const char* p :
         {"/usr/share/consolefonts/Uni2-VGA14.psf.gz", "/usr/share/consolefonts/Uni2-VGA14.psf",
          "/usr/share/kbd/consolefonts/Uni2-VGA14.psf.gz"})
        paths.push_back(p);
    for (const std::string& p : paths) {
        PsfFont f;
        if (psf_load(p, f) && f.width == CELL_W && f.height == CELL_H) {
            font = std::move(f);
            return true;
        }
    }
    return false;
}

// Compares the window's picture with the text screen cell by cell: every pixel of a cell must be
// its foreground colour where the glyph has a dot and its background colour elsewhere (without
// the font, either colour). Bit 7 of the attribute is a bright background (background + 8) and
// text never blinks; the two bottom scan lines may show the blinking cursor (foreground). Empty
// when they agree, else the first difference.
std::string compare(const picture& pic, const text_screen& scr, const PsfFont* font) {
    const int scale = std::min(pic.width / (COLS * CELL_W), pic.height / (ROWS * CELL_H));
    if (scale < 1)
        return "window of " + std::to_string(pic.width) + "x" + std::to_string(pic.height) +
               " pixels is smaller than the screen";
    // The picture is centred when the window is larger than a whole multiple of the screen.
    const int ox = (pic.width - COLS * CELL_W * scale) / 2;
    const int oy = (pic.height - ROWS * CELL_H * scale) / 2;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLS; ++c) {
            const int a = scr.attr[r][c];
            const int ch = scr.ch[r][c];
            const std::uint32_t fg = PC_RGB[a & 15], bg = PC_RGB[(a >> 4) & 15];
            const int glyph =
                font != nullptr
                    ? psf_glyph(*font,
                                ch <= 0 ? U' ' : cp437_to_unicode(static_cast<unsigned char>(ch)))
                    : 0;
            for (int y = 0; y < CELL_H; ++y)
                for (int x = 0; x < CELL_W; ++x) {
                    const int px = ox + (c * CELL_W + x) * scale + scale / 2;
                    const int py = oy + (r * CELL_H + y) * scale + scale / 2;
                    const std::uint32_t got = pic.px[static_cast<std::size_t>(py) * pic.width + px];
                    bool ok;
                    if (font == nullptr) {
                        ok = got == fg || got == bg;
                    } else {
                        const bool dot = psf_pixel(*font, glyph, x, y);
                        ok = got == (dot ? fg : bg) || (y >= CELL_H - 2 && got == fg);
                    }
                    if (!ok) {
                        char msg[160];
                        std::snprintf(msg, sizeof msg,
                                      "cell column %d row %d (char %d, attr %02x): pixel %d,%d is "
                                      "%06x",
                                      c + 1, r + 1, ch, a, x, y, static_cast<unsigned>(got));
                        return msg;
                    }
                }
        }
    return {};
}

struct window_run {
    std::string display;
    std::string dir;
    std::string window; // X window id

    std::string x(const std::string& args) const { return "DISPLAY=" + display + " " + args; }
    // Polls the window's picture (up to about 30 s, the whole suite may be running beside it) until
    // it shows the screen; the last difference otherwise.
    std::string wait_for(const text_screen& scr, const PsfFont* font) const {
        std::string why = "no picture of the window could be read";
        const std::string file = dir + "/window.xwd";
        for (int i = 0; i < 300; ++i) {
            int st = -1;
            shell(x("xwd -silent -id " + window + " -out '" + file + "'"), &st);
            picture pic;
            if (st == 0 && parse_xwd(e2e::slurp(file), pic)) {
                why = compare(pic, scr, font);
                if (why.empty()) return why;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return why;
    }
};

} // namespace

TEST(window_smoke, title_screen_under_xvfb_and_keys_reach_the_program) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!on_path(tool))
            GTEST_SKIP() << tool << " is not installed (scripts/setup-deps installs it)";
    if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "the tessarin program is not built";

    // The screens the window must show: the same program, headless, with the same keys.
    e2e::scratch s;
    const e2e::run_result headless =
        s.run(program, {},
              "dump:title.txt attrs:title.attrs Enter dump:file.txt attrs:file.attrs Esc Left "
              "dump:quit.txt attrs:quit.attrs Enter");
    ASSERT_EQ(headless.status, 0) << headless.err;
    text_screen title, file, quit;
    ASSERT_TRUE(read_screen(s, "title.txt", "title.attrs", title));
    ASSERT_TRUE(read_screen(s, "file.txt", "file.attrs", file));
    ASSERT_TRUE(read_screen(s, "quit.txt", "quit.attrs", quit));
    // The File menu's hint line starts with blanks in white on white (0xFF): bit 7 set.
    ASSERT_EQ(file.attr[24][0], 0xFF);
    // Left moved the highlight from "File" to "Quit": the two pictures differ there.
    ASSERT_EQ(title.attr[0][1], 0x0F);
    ASSERT_EQ(quit.attr[0][67], 0x0F);

    xserver xs(s.file("xvfb.log").string());
    if (xs.display.empty())
        GTEST_SKIP() << "no X server could be started here (Xvfb: "
                     << e2e::slurp(s.file("xvfb.log")) << ")";

    // The software renderer draws the same pixels everywhere; the sanitizer's leak check is off
    // for this run only, because the X and D-Bus libraries that SDL loads and unloads keep a few
    // blocks that no suppression can name (their modules are gone at exit).
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_opts = std::string("ASAN_OPTIONS=") +
                                  (asan != nullptr && *asan ? std::string(asan) + ":" : "") +
                                  "detect_leaks=0";
    child prog;
    spawn(prog, {program, "--ui=window"},
          {"DISPLAY=" + xs.display, "SDL_RENDER_DRIVER=software", asan_opts}, s.dir.string(),
          s.file("window.out").string(), s.file("window.err").string());
    ASSERT_GT(prog.pid, 0);

    window_run w{xs.display, s.dir.string(), ""};
    for (int i = 0; i < 300 && w.window.empty(); ++i) {
        std::istringstream ids(shell(w.x("xdotool search --name '^Tessarin$'")));
        std::string id;
        if (ids >> id)
            w.window = id;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (prog.wait_exit(0)) break;
    }
    ASSERT_FALSE(w.window.empty())
        << "no Tessarin window appeared; the program said: " << e2e::slurp(s.file("window.err"));

    PsfFont font;
    const PsfFont* f = load_font(font) ? &font : nullptr;
    const std::string title_diff = w.wait_for(title, f);
    ASSERT_EQ(title_diff, "") << "the window does not show the title screen";

    // The keys go to the window through the X server's test extension, as typed.
    shell(w.x("xdotool windowfocus --sync " + w.window));
    shell(w.x("xdotool key --clearmodifiers Return"));
    const std::string file_diff = w.wait_for(file, f);
    ASSERT_EQ(file_diff, "") << "Enter did not open the File menu";
    shell(w.x("xdotool key --clearmodifiers Escape"));
    const std::string back_diff = w.wait_for(title, f);
    ASSERT_EQ(back_diff, "") << "Esc did not close the File menu";
    shell(w.x("xdotool key --clearmodifiers Left"));
    const std::string quit_diff = w.wait_for(quit, f);
    ASSERT_EQ(quit_diff, "") << "Left did not move the highlight to \"Quit\"";

    shell(w.x("xdotool key --clearmodifiers Return"));
    ASSERT_TRUE(prog.wait_exit(30000)) << "the program did not end after Enter on \"Quit\"";
    EXPECT_EQ(prog.status, 0);
    EXPECT_EQ(e2e::slurp(s.file("window.out")), "\n ERROR=0");
}
