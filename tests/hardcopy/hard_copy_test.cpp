// Hard copy: the exact printer byte streams for small known screens, built here from the printer
// languages (ESC/P bit-image bands, PCL raster rows), the question's keys, Esc while printing and
// the picture saved beside the copy.
#include "hardcopy/hard_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics_font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/printer.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string esc = "\x1b";
const std::string crlf = "\r\n";

// ESC/P: line spacing 24/216 inch, then per band ESC * 4 with n = 640 (0x80 0x02) and 640 column
// bytes, CR LF.
std::string dots_start() {
    return esc + "3" + std::string(1, char(24)) + crlf;
}
std::string dots_band(const std::string& cols) {
    return esc + "*" + std::string(1, char(4)) + std::string(1, char(0x80)) +
           std::string(1, char(0x02)) + cols + crlf;
}

// PCL: reset, perforation skip off, main tray, A4, portrait, 4 lpi, top margin 2, 300 dpi,
// cursor to (150, 50) dots, start raster at the cursor; rows of 240 bytes sent three times each;
// end raster, form feed, reset.
std::string laser_header() {
    return esc + "E" + esc + "&l0L" + esc + "&l1H" + esc + "&l26A" + esc + "&l0O" + esc + "&l4D" +
           esc + "&l2E" + esc + "*t300R" + esc + "*p50Y" + esc + "*p150X" + esc + "*r1A";
}
std::string laser_row(const std::string& bytes) {
    std::string one = esc + "*b240W" + bytes;
    return one + one + one;
}
std::string laser_footer() {
    return esc + "*rB\x0c" + esc + "E";
}

class HardcopyTest : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path sink;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tessarin-hardcopy-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        sink = dir / "copy.prn";
        setenv("TESSARIN_PRINTER", sink.string().c_str(), 1);
        prn_set_start_dir(dir.string() + "/");
        gfont_use_builtin(true);
    }
    void TearDown() override {
        closegraph();
        gfx_reset();
        gfont_use_builtin(false);
        unsetenv("TESSARIN_PRINTER");
        headless_set_throw_on_out_of_keys(false);
        headless_start("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void start(const std::string& script) {
        headless_start(script);
        headless_set_throw_on_out_of_keys(true);
        int d = DETECT, m = 0;
        initgraph(&d, &m, "");
    }
    std::vector<unsigned char> screen() {
        return std::vector<unsigned char>(gfx_pixels(), gfx_pixels() + GFX_WIDTH * GFX_HEIGHT);
    }
};

} // namespace

TEST_F(HardcopyTest, black_screen_gives_44_empty_bands) {
    start("n");
    EXPECT_EQ(print_sc(), 0);
    std::string want = dots_start();
    for (int band = 0; band < 44; ++band)
        want += dots_band(std::string(640, '\0'));
    EXPECT_EQ(slurp(sink), want);
}

TEST_F(HardcopyTest, black_screen_gives_350_laser_rows_of_zero_bytes) {
    start("Y");
    EXPECT_EQ(print_sc(), 0);
    std::string want = laser_header();
    for (int row = 0; row < 350; ++row)
        want += laser_row(std::string(240, '\0'));
    want += laser_footer();
    EXPECT_EQ(slurp(sink), want);
}

TEST_F(HardcopyTest, known_pixels_land_on_their_bits) {
    // (0,0): band 0, column 0, top row -> bit 7. (5,7): band 0, column 5, row 7 -> bit 0.
    // (639,349): band 43 (rows 344..351), row 5 -> bit 2 of column 639. A 0x0A data byte
    // (rows 4 and 6) passes unchanged.
    start("n y");
    putpixel(0, 0, 15);
    putpixel(5, 7, 1);
    putpixel(639, 349, 8);
    putpixel(9, 4, 2);
    putpixel(9, 6, 2);
    print_sc();
    std::string band0(640, '\0'), band43(640, '\0');
    band0[0] = char(0x80);
    band0[5] = char(0x01);
    band0[9] = char(0x0A);
    band43[639] = char(0x04);
    std::string want = dots_start() + dots_band(band0);
    for (int band = 1; band < 43; ++band)
        want += dots_band(std::string(640, '\0'));
    want += dots_band(band43);
    std::string got = slurp(sink);
    EXPECT_EQ(got, want);

    // Laser: pixel p covers output bits 3p .. 3p + 2 of the row, counted from bit 7 of byte 0.
    // (0,0) -> bits 0..2 -> byte 0 = 0xE0. (5,7) -> bits 15..17 -> byte 1 = 0x01, byte 2 = 0xC0.
    // (639,349) -> bits 1917..1919 -> byte 239 = 0x07. (9,4) -> bits 27..29 -> byte 3 = 0x1C.
    fs::remove(sink);
    print_sc();
    std::string want_l = laser_header();
    for (int row = 0; row < 350; ++row) {
        std::string bytes(240, '\0');
        if (row == 0) bytes[0] = char(0xE0);
        if (row == 7) {
            bytes[1] = char(0x01);
            bytes[2] = char(0xC0);
        }
        if (row == 4 || row == 6) bytes[3] = char(0x1C);
        if (row == 349) bytes[239] = char(0x07);
        want_l += laser_row(bytes);
    }
    want_l += laser_footer();
    EXPECT_EQ(slurp(sink), want_l);
}

TEST_F(HardcopyTest, rows_below_the_screen_print_blank) {
    // Against background colour 2 every pixel of this black screen differs, so each band is
    // full, except the last, whose rows 350 and 351 are not on the screen.
    start("");
    setbkcolor(2);
    EXPECT_EQ(prn_scr(), 0);
    std::string got = slurp(sink);
    std::string last = dots_band(std::string(640, char(0xFC)));
    ASSERT_GE(got.size(), last.size());
    EXPECT_EQ(got.substr(got.size() - last.size()), last);
    EXPECT_EQ(got.size(), dots_start().size() + 44 * last.size());
    EXPECT_EQ(got.substr(dots_start().size(), last.size()),
              dots_band(std::string(640, char(0xFF))));
}

TEST_F(HardcopyTest, esc_after_the_first_row_still_closes_the_laser_page) {
    start("y ~Esc");
    putpixel(0, 0, 15);
    print_sc();
    std::string first(240, '\0');
    first[0] = char(0xE0);
    EXPECT_EQ(slurp(sink), laser_header() + laser_row(first) + laser_footer());
}

TEST_F(HardcopyTest, esc_after_the_first_band_stops_the_dot_matrix_copy) {
    start("N ~a ~Esc");
    print_sc();
    // The first key waiting (a) is read and dropped after band 0; Esc stops after band 1.
    std::string want =
        dots_start() + dots_band(std::string(640, '\0')) + dots_band(std::string(640, '\0'));
    EXPECT_EQ(slurp(sink), want);
}

TEST_F(HardcopyTest, another_key_prints_nothing_and_leaves_the_screen) {
    start("x");
    setcolor(3);
    line(0, 340, 639, 340);
    auto before = screen();
    EXPECT_EQ(print_sc(), 0);
    EXPECT_FALSE(fs::exists(sink));
    EXPECT_FALSE(fs::exists(dir / "copy-001.png"));
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(getcolor(), 3) << "the drawing colour is left as it was";
}

TEST_F(HardcopyTest, question_shows_on_the_message_line_and_goes_away) {
    const fs::path shot = dir / "question.png";
    start("png:" + shot.string() + " Esc");
    auto before = screen();
    print_sc();
    EXPECT_EQ(screen(), before);
    // While the question waited, its text stood at (640/3, 350-16) = (213, 334).
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, shot.string().c_str()));
    img.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> g(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, g.data(), 0, nullptr));
    int inside = 0, outside = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            bool in = x >= 213 && x < 213 + 21 * 8 && y >= 334 && y < 342;
            (in ? inside : outside) += g[std::size_t(y) * 640 + std::size_t(x)] != 0;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(HardcopyTest, question_is_readable_over_the_key_bar) {
    // The key bar of the analysis graphs ends in "F3-CHANGE" at (40 + 23 x 8, 336) = (224, 336),
    // inside the question's patch (213, 334)-(213 + 168, 334 + 8). While the question waits the
    // patch shows the question alone, as it shows on a clear screen.
    const fs::path shot = dir / "question.png";
    start("png:" + shot.string() + " Esc");
    setcolor(15);
    outtextxy(224, 336, "F3-CHANGE");
    auto before = screen();
    print_sc();
    EXPECT_EQ(screen(), before) << "the key bar comes back";

    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, shot.string().c_str()));
    img.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> g(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, g.data(), 0, nullptr));
    cleardevice();
    outtextxy(213, 334, "To laser printer? Y/N");
    auto alone = screen();
    for (int y = 334; y <= 342; ++y)
        for (int x = 213; x <= 381; ++x) {
            const std::size_t at = std::size_t(y) * 640 + std::size_t(x);
            ASSERT_EQ(g[at] != 0, alone[at] != 0) << "at (" << x << "," << y << ")";
        }
}

TEST_F(HardcopyTest, picture_is_saved_beside_the_copy) {
    start("n n");
    putpixel(10, 10, 12);
    print_sc();
    print_sc();
    ASSERT_TRUE(fs::exists(dir / "copy-001.png"));
    ASSERT_TRUE(fs::exists(dir / "copy-002.png"));
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, (dir / "copy-001.png").string().c_str()));
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(rgb[(10 * 640 + 10) * 3], 0xFF); // light red
    // No message in the picture: the message line is black.
    int lit = 0;
    for (int y = 334; y < 342; ++y)
        for (int x = 200; x < 500; ++x)
            lit += rgb[(std::size_t(y) * 640 + std::size_t(x)) * 3 + 1] != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(HardcopyTest, command_sink_and_off_line_printer) {
    const fs::path out = dir / "piped.prn";
    setenv("TESSARIN_PRINTER", ("|cat > '" + out.string() + "'").c_str(), 1);
    start("n");
    print_sc();
    EXPECT_EQ(slurp(out).size(), dots_start().size() + 44 * dots_band(std::string(640, 0)).size());
    EXPECT_TRUE(fs::exists(dir / "tessarin-001.png"))
        << "a command's picture goes to the start directory";

    // A sink in a directory that does not exist is off line: no question, nothing written.
    const fs::path nowhere = dir / "missing" / "lpt.prn";
    setenv("TESSARIN_PRINTER", nowhere.string().c_str(), 1);
    EXPECT_EQ(test_lpt(0), 1);
    EXPECT_EQ(prn_status(0), 0x08);
    auto before = screen();
    EXPECT_EQ(print_sc(), 0); // reads no key: the script is used up and would throw
    EXPECT_EQ(screen(), before);
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(HardcopyTest, failed_copy_is_reported_as_failed) {
    // A copy that cannot reach the printer (a full device, a command that fails at once) is
    // reported with its reason, not taken for a printed copy.
    struct sink_case {
        const char* setting;
        const char* reason;
    };
    const sink_case cases[] = {
        {"/dev/full", "No space left on device"},
        {"|exit 3", "The printer command failed"},
        {"|cat >/dev/null; exit 1", "The printer command failed"},
    };
    for (const sink_case& c : cases) {
        if (c.setting[0] == '/' && !fs::exists(c.setting)) continue;
        setenv("TESSARIN_PRINTER", c.setting, 1);
        for (const char* key : {"n", "y"}) {
            start(key);
            EXPECT_EQ(print_sc(), 0);
            std::string why;
            EXPECT_EQ(prn_last_close(why), -1) << c.setting << " " << key;
            if (std::string(c.setting) != "|exit 3") { // that one may also end in a broken pipe
                EXPECT_EQ(why, c.reason) << c.setting << " " << key;
            }
            closegraph();
        }
    }
    // A working copy afterwards is reported as done.
    setenv("TESSARIN_PRINTER", sink.string().c_str(), 1);
    start("n");
    print_sc();
    std::string why = "unset";
    EXPECT_EQ(prn_last_close(why), 0);
    EXPECT_EQ(why, "");
}

TEST_F(HardcopyTest, named_pipe_is_off_line) {
    // A named pipe could hold the copy for ever (nobody reads it, or its reader stops), so it is
    // never taken as the printer, with or without a reader.
    const fs::path fifo = dir / "lpt.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    setenv("TESSARIN_PRINTER", fifo.string().c_str(), 1);
    EXPECT_EQ(test_lpt(0), 1);
    start(""); // print_sc reads no key: the script is used up and would throw
    EXPECT_EQ(print_sc(), 0);

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(test_lpt(0), 1) << "a reader does not make the pipe a printer";
    EXPECT_EQ(prn_puts("x"), -1);
    prn_close();
    ::close(reader);
}

TEST_F(HardcopyTest, laser_copy_on_a_coloured_background_prints_only_the_drawing) {
    // The 3D view can show its background in a colour (index 0 shows as blue here); both kinds
    // of copy compare with index 0, so only the drawn pixel prints, and the colour comes back.
    start("y");
    setbkcolor(1);
    putpixel(8, 2, 14);
    print_sc();
    std::string want = laser_header();
    for (int row = 0; row < 350; ++row) {
        std::string bytes(240, '\0');
        if (row == 2) bytes[3] = char(0xE0); // pixel 8 -> bits 24..26 -> byte 3, bits 7..5
        want += laser_row(bytes);
    }
    want += laser_footer();
    EXPECT_EQ(slurp(sink), want);
    EXPECT_EQ(getbkcolor(), 1);
}

TEST_F(HardcopyTest, relative_printer_path_is_taken_from_the_start_directory) {
    // The file chooser moves the current directory about; a printer file named without a
    // directory stays where the program started.
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path cwd = fs::current_path();
    setenv("TESSARIN_PRINTER", "rel.prn", 1);
    fs::current_path(elsewhere);
    start("n");
    print_sc();
    fs::current_path(cwd);
    EXPECT_TRUE(fs::exists(dir / "rel.prn"));
    EXPECT_TRUE(fs::exists(dir / "rel-001.png"));
    EXPECT_FALSE(fs::exists(elsewhere / "rel.prn"));
    EXPECT_FALSE(fs::exists(elsewhere / "rel-001.png"));
}
