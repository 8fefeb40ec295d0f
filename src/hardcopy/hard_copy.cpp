// Screen hard copy. The picture is read back from the graphics screen one band (8 rows, dot
// matrix) or one row (laser) at a time and sent to the printer port as raw printer language.
// Messages are written at (W/3, H-16) on a cleared patch of the screen that is saved first and
// put back after.
#include "hardcopy/hard_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/printer.h"

namespace {

constexpr int key_y_lower = 0x1579;
constexpr int key_y_upper = 0x1559;
constexpr int key_y_old = 0x1574; // the code the key question always accepted
constexpr int key_n_lower = 0x316E;
constexpr int key_n_upper = 0x314E;

// PCL strings (split where a hex escape would swallow the next letter).
const char laser_header[] = "\x1b"
                            "E\x1b&l0L\x1b&l1H\x1b&l26A\x1b&l0O\x1b&l4D\x1b&l2E"
                            "\x1b*t300R\x1b*p50Y\x1b*p150X\x1b*r1A";
const char laser_footer[] = "\x1b*rB\x0c\x1b"
                            "E";

void beep(int ms) {
    plat_bell();
    plat_delay(ms);
}

bool display_ok() {
    int driver = 0, mode = 0;
    detectgraph(&driver, &mode);
    return driver == EGA || driver == EGA64 || driver == EGAMONO || driver == VGA;
}

[[noreturn]] void fatal(const char* text) {
    std::fputs(text, stderr);
    std::fputs("\n", stderr);
    kbd_getkey();
    platform_shutdown();
    std::exit(1);
}

// Drawing settings that print_sc changes for its messages and puts back.
struct DrawState {
    int vl, vt, vr, vb, clip;
    int color;
    int font, dir, size;
};

DrawState save_state() {
    DrawState s{};
    getviewport(&s.vl, &s.vt, &s.vr, &s.vb, &s.clip);
    s.color = getcolor();
    gettextstyle(&s.font, &s.dir, &s.size);
    return s;
}

void restore_state(const DrawState& s) {
    setviewport(s.vl, s.vt, s.vr, s.vb, s.clip);
    setcolor(s.color);
    settextstyle(s.font, s.dir, s.size);
}

// A message shown over a saved patch of the screen.
struct Message {
    int x = 0, y = 0;
    std::vector<unsigned char> under;
};

Message show(const char* text) {
    Message m;
    m.x = (getmaxx() + 1) / 3;
    m.y = (getmaxy() + 1) - 16;
    std::vector<unsigned char> blank;
    try {
        m.under.resize(imagesize(m.x, m.y, m.x + textwidth(text), m.y + textheight(text)));
        blank.resize(m.under.size());
    } catch (const std::bad_alloc&) {
        fatal("No space for error_image");
    }
    getimage(m.x, m.y, m.x + textwidth(text), m.y + textheight(text), m.under.data());
    // Text is transparent and the message line runs through the graphs' key bar: the patch is
    // cleared first so that the message reads on its own. The saved patch comes back after.
    std::copy(m.under.begin(), m.under.begin() + 4, blank.begin());
    putimage(m.x, m.y, blank.data(), COPY_PUT);
    outtextxy(m.x, m.y, text);
    return m;
}

void hide(const Message& m) {
    putimage(m.x, m.y, m.under.data(), COPY_PUT);
}

void show_for(const char* text, int ms) {
    Message m = show(text);
    plat_delay(ms);
    hide(m);
}

// Esc typed during printing stops the copy; any other key waiting is read and dropped.
bool esc_typed() {
    return kbd_hit() && (kbd_getkey() >> 8) == 1;
}

// Saves the screen as a picture beside the printer output; returns its file name (without the
// directory) or the empty text when it cannot be written.
std::string save_picture() {
    std::string path = prn_picture_path();
    if (gfx_write_png(path) != 0) return "";
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int prn_scr() {
    if (!display_ok()) return 8;
    const int W = getmaxx() + 1, H = getmaxy() + 1;
    const unsigned char spacing[5] = {0x1B, '3', 24, '\r', '\n'};
    prn_write(spacing, sizeof spacing);
    std::vector<std::uint16_t> pix;
    std::vector<unsigned char> cols;
    try {
        pix.resize(std::size_t(8) * std::size_t(W));
        cols.resize(std::size_t(W));
    } catch (const std::bad_alloc&) {
        fatal("prn_ega: not enough memory");
    }
    const int bk = getbkcolor();
    const unsigned char header[5] = {0x1B, '*', 4, static_cast<unsigned char>(W & 0xFF),
                                     static_cast<unsigned char>((W >> 8) & 0xFF)};
    const unsigned char crlf[2] = {'\r', '\n'};
    for (int k = 0; k < H; k += 8) {
        moveab(0, k);
        rdpblk(W, 8, pix.data());
        for (int c = 0; c < W; ++c) {
            unsigned char b = 0;
            // Rows below the screen (the last band) print blank.
            for (int i = 0; i < 8 && k + i < H; ++i)
                if ((pix[std::size_t(i) * W + c] & 0xFF) != bk)
                    b |= static_cast<unsigned char>(0x80 >> i);
            cols[std::size_t(c)] = b;
        }
        prn_write(header, sizeof header);
        prn_write(cols.data(), cols.size());
        prn_write(crlf, sizeof crlf);
        if (esc_typed()) break;
    }
    beep(300);
    prn_close();
    return 0;
}

int prn_scr_laser() {
    if (!display_ok()) return 8;
    const int W = getmaxx() + 1, H = getmaxy() + 1;
    prn_write(laser_header, sizeof laser_header - 1);
    const int X = (W + 7) / 8 * 3;
    std::vector<char> cmd;
    std::vector<unsigned char> row;
    std::vector<std::uint16_t> pix;
    try {
        cmd.resize(14);
        row.resize(std::size_t(X));
        pix.resize(std::size_t(W));
    } catch (const std::bad_alloc&) {
        prn_close();
        return 4;
    }
    const int cmd_len = std::snprintf(cmd.data(), cmd.size(), "\x1b*b%dW", X);
    const int bk = getbkcolor();
    for (int k = 0; k < H; ++k) {
        moveab(0, k);
        rdpblk(W, 1, pix.data());
        for (int b = 0; b < X; ++b) {
            unsigned char v = 0;
            for (int i = 0; i < 8; ++i) {
                int src = (8 * b + i) / 3;
                // Beyond the right edge of the screen prints blank.
                if (src < W && (pix[std::size_t(src)] & 0xFF) != bk)
                    v |= static_cast<unsigned char>(0x80 >> i);
            }
            row[std::size_t(b)] = v;
        }
        for (int rep = 0; rep < 3; ++rep) {
            prn_write(cmd.data(), std::size_t(cmd_len));
            prn_write(row.data(), row.size());
        }
        if (esc_typed()) break;
    }
    beep(300);
    prn_write(laser_footer, sizeof laser_footer - 1);
    prn_close();
    return 0;
}

int print_sc() {
    const DrawState saved = save_state();
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    setcolor(15);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);

    if (test_lpt(0) != 0) {
        beep(300);
        show_for("Printer is off-line", 2000);
        restore_state(saved);
        return 0;
    }
    const int status = prn_status(0);
    if (status == 0x08 || status == 0x80) {
        beep(300);
        show_for("I/O error", 2000);
        restore_state(saved);
        return 0;
    }

    Message ask = show("To laser printer? Y/N");
    beep(200);
    const int key = kbd_getkey();
    hide(ask);
    const bool laser = key == key_y_lower || key == key_y_upper || key == key_y_old;
    const bool dots = key == key_n_lower || key == key_n_upper;
    if (laser || dots) {
        // The picture is taken first, while the screen shows no message.
        std::string picture = save_picture();
        // Both copies compare pixels with index 0, the background on this screen, whatever
        // colour the background shows as.
        const int bk = getbkcolor();
        setbkcolor(0);
        if (laser)
            prn_scr_laser();
        else
            prn_scr();
        setbkcolor(bk);
        std::string why;
        if (prn_last_close(why) != 0) {
            beep(300);
            const std::string failed = "Not printed: " + why;
            show_for(failed.c_str(), 3000);
        }
        std::string text =
            picture.empty() ? std::string("Picture not saved") : "Picture: " + picture;
        show_for(text.c_str(), 2000);
    }
    restore_state(saved);
    return 0;
}
