// The headless front end: the key script (names, modifiers, text, raw codes, typeahead,
// comments, errors), the screen dumps, its clock and the commands it logs or runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/frontend.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/os_services.h"
#include "platform/screen.h"

namespace {

// Feeds short key scripts to the headless front end and checks what comes back through the
// keyboard, clock, screen, dump and command calls. The front end's state is shared by the whole
// process: each headless_start replaces the script, and the fixture ends with an empty one so no
// keys reach the next test. The fixture also makes script errors and running out of keys arrive as
// exceptions, while the death tests switch that off and expect an exit status. Script items run
// only when the program asks for a key, so the order of the calls matters throughout.
class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { headless_set_throw_on_out_of_keys(true); }
    void TearDown() override { headless_start(""); }
};

// Binary mode keeps the bytes as written, which the exact comparisons with the dump functions rely
// on. A file that cannot be opened gives an empty string.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A final newline ends the last line and adds no empty one: "a\nb\n" gives two lines, "a\n\nb"
// gives three with an empty one in the middle.
std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t nl = s.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(s.substr(start));
            break;
        }
        lines.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// Counts characters by skipping continuation bytes, those of the form 10xxxxxx. U+2502 is E2 94
// 82: E2 is counted, 94 and 82 are not, so it counts as one.
std::size_t utf8_length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Leaves out SHIFT_INSERT, which is a toggle and already on after a start; comparing the full
// state would fail for items that hold no key.
constexpr unsigned HELD = SHIFT_ALT | SHIFT_CTRL | SHIFT_LEFT | SHIFT_RIGHT;

// Expected codes: the IBM PC keyboard BIOS (scan code x 256 + character), US layout.
TEST_F(HeadlessTest, key_names_give_the_pc_code_and_shift_state) {
    struct Case {
        const char* item;
        // Ctrl with a letter keeps the letter's scan code and takes 0x40 off the capital: Y is
        // 0x59, so Ctrl+Y is 0x15 and 0x19. A bare number is the whole code, so 283 is 0x011B, the
        // same as Esc.
        std::uint16_t code;
        // A character that needs Shift on a US keyboard reports SHIFT_LEFT even when the item does
        // not name it, as with "Q" and "+".
        unsigned shift;
    };
    const Case cases[] = {
        {"Esc", 0x011B, 0},
        {"Enter", 0x1C0D, 0},
        {"Tab", 0x0F09, 0},
        {"Shift+Tab", 0x0F00, SHIFT_LEFT},
        {"Backspace", 0x0E08, 0},
        {"Ins", 0x5200, 0},
        {"Del", 0x5300, 0},
        {"Home", 0x4700, 0},
        {"End", 0x4F00, 0},
        {"PgUp", 0x4900, 0},
        {"PgDn", 0x5100, 0},
        {"Up", 0x4800, 0},
        {"Down", 0x5000, 0},
        {"Left", 0x4B00, 0},
        {"Right", 0x4D00, 0},
        {"F1", 0x3B00, 0},
        {"F10", 0x4400, 0},
        {"Shift+F1", 0x5400, SHIFT_LEFT},
        {"Ctrl+F1", 0x5E00, SHIFT_CTRL},
        {"Alt+F1", 0x6800, SHIFT_ALT},
        {"Alt+F10", 0x7100, SHIFT_ALT},
        {"GreyPlus", 0x4E2B, 0},
        {"GreyMinus", 0x4A2D, 0},
        {"Ctrl+Home", 0x7700, SHIFT_CTRL},
        {"Ctrl+End", 0x7500, SHIFT_CTRL},
        {"Ctrl+PgUp", 0x8400, SHIFT_CTRL},
        {"Ctrl+PgDn", 0x7600, SHIFT_CTRL},
        {"Ctrl+Left", 0x7300, SHIFT_CTRL},
        {"Ctrl+Right", 0x7400, SHIFT_CTRL},
        {"q", 0x1071, 0},
        {"y", 0x1579, 0},
        {"z", 0x2C7A, 0},
        {"x", 0x2D78, 0},
        {"Q", 0x1051, SHIFT_LEFT},
        {"Shift+q", 0x1051, SHIFT_LEFT},
        {"Shift+1", 0x0221, SHIFT_LEFT},
        {"1", 0x0231, 0},
        {"0", 0x0B30, 0},
        {"7", 0x0837, 0},
        {"-", 0x0C2D, 0},
        {"+", 0x0D2B, SHIFT_LEFT},
        {"Space", 0x3920, 0},
        {"Ctrl+Y", 0x1519, SHIFT_CTRL},
        {"Ctrl+y", 0x1519, SHIFT_CTRL},
        {"Ctrl+Z", 0x2C1A, SHIFT_CTRL},
        {"Ctrl+X", 0x2D18, SHIFT_CTRL},
        {"Ctrl+A", 0x1E01, SHIFT_CTRL},
        {"Alt+B", 0x3000, SHIFT_ALT},
        {"Alt+b", 0x3000, SHIFT_ALT},
        {"Alt+E", 0x1200, SHIFT_ALT},
        {"Alt+I", 0x1700, SHIFT_ALT},
        {"Alt+S", 0x1F00, SHIFT_ALT},
        {"Alt+D", 0x2000, SHIFT_ALT},
        {"Alt+C", 0x2E00, SHIFT_ALT},
        {"Alt+N", 0x3100, SHIFT_ALT},
        {"Alt+1", 0x7800, SHIFT_ALT},
        {"Alt+8", 0x7F00, SHIFT_ALT},
        {"Alt+0", 0x8100, SHIFT_ALT},
        {"Ctrl+Alt+1", 0x7800, SHIFT_ALT | SHIFT_CTRL},
        {"Alt+Ctrl+8", 0x7F00, SHIFT_ALT | SHIFT_CTRL},
        {"Ctrl+Alt+I", 0x1700, SHIFT_ALT | SHIFT_CTRL},
        {"Ctrl+Alt+C", 0x2E00, SHIFT_ALT | SHIFT_CTRL},
        {"Alt+Esc", 0x0100, SHIFT_ALT},
        {"esc", 0x011B, 0},
        {"283", 0x011B, 0},
        {"0x3B00", 0x3B00, 0},
        {"0X4d00", 0x4D00, 0},
    };
    // All items form one script, so the cases also show that a modifier held for one key is gone
    // at the next.
    std::string script;
    for (const Case& c : cases)
        script += std::string(c.item) + "\n";
    headless_start(script);
    for (const Case& c : cases) {
        std::uint16_t code = kbd_getkey();
        EXPECT_EQ(code, c.code) << c.item;
        // The state belongs to the key read last, so it must be asked for after kbd_getkey and
        // before the next read.
        EXPECT_EQ(kbd_shift_state() & HELD, c.shift) << c.item;
    }
    EXPECT_THROW(kbd_getkey(), HeadlessOutOfKeys);
}

TEST_F(HeadlessTest, text_types_its_characters_and_comments_are_skipped) {
    // After C++ unescaping the first text is "Ab 1\"", where the backslash makes the quote part of
    // the text. A # outside quotes drops the rest of its line, including the quoted x and Esc,
    // while the quoted # on the second line is typed as 0x0423.
    headless_start("\"Ab 1\\\"\" # a comment \"x\" Esc\n"
                   "  F2 \"#\"  # another\n");
    const std::uint16_t expected[] = {0x1E41, 0x3062, 0x3920, 0x0231, 0x2822, 0x3C00, 0x0423};
    for (std::uint16_t e : expected)
        EXPECT_EQ(kbd_getkey(), e);
    EXPECT_THROW(kbd_getkey(), HeadlessOutOfKeys);
}

TEST_F(HeadlessTest, insert_toggle_starts_on_and_flips_on_ins) {
    // Switched off beforehand, so the next check proves that the start itself turns insert on.
    kbd_set_insert(false);
    headless_start("a Ins b Ins c");
    EXPECT_EQ(kbd_shift_state() & SHIFT_INSERT, SHIFT_INSERT) << "a fresh start has insert on";
    kbd_getkey();
    EXPECT_TRUE(kbd_shift_state() & SHIFT_INSERT);
    EXPECT_EQ(kbd_getkey(), 0x5200);
    // The toggle flips when Ins is read, not when the script is loaded, and the program still
    // receives Ins as a key.
    EXPECT_FALSE(kbd_shift_state() & SHIFT_INSERT);
    kbd_getkey();
    EXPECT_FALSE(kbd_shift_state() & SHIFT_INSERT);
    kbd_getkey();
    EXPECT_TRUE(kbd_shift_state() & SHIFT_INSERT);
}

TEST_F(HeadlessTest, only_keys_typed_ahead_are_waiting) {
    // The tilde marks a key as typed ahead, which makes it visible to kbd_hit; an unmarked key
    // stays hidden until a blocking read takes it.
    headless_start("~Esc a ~Ctrl+Alt+1");
    EXPECT_TRUE(kbd_hit());
    EXPECT_TRUE(kbd_hit()) << "asking does not take the key";
    EXPECT_EQ(kbd_getkey(), 283);
    EXPECT_FALSE(kbd_hit()) << "a plain key item is given only to a read";
    EXPECT_EQ(kbd_getkey(), 0x1E61);
    EXPECT_TRUE(kbd_hit());
    EXPECT_EQ(kbd_getkey(), 0x7800);
    EXPECT_EQ(kbd_shift_state() & HELD, SHIFT_ALT | SHIFT_CTRL);
    EXPECT_FALSE(kbd_hit()) << "an empty script answers no, it does not stop";
    EXPECT_THROW(kbd_getkey(), HeadlessOutOfKeys);
}

TEST_F(HeadlessTest, clock_moves_only_by_sleep_items_and_delays) {
    headless_start("sleep:1000 a sleep:0x10");
    std::int64_t t0 = plat_time_ms();
    std::int64_t real = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // The two clocks are read at different moments, so a minute of difference is allowed.
    EXPECT_LE(std::llabs(real - t0), 60000) << "starts at the real time";
    plat_delay(250);
    EXPECT_EQ(plat_time_ms(), t0 + 250);
    EXPECT_FALSE(kbd_hit()); // carries out the sleep before the key
    EXPECT_EQ(plat_time_ms(), t0 + 1250);
    kbd_getkey();
    EXPECT_EQ(plat_time_ms(), t0 + 1250);
    EXPECT_THROW(kbd_getkey(), HeadlessOutOfKeys);
    // The sum is 250 from the delay, 1000 from the first sleep and 16 from sleep:0x10, which is
    // read as hexadecimal.
    EXPECT_EQ(plat_time_ms(), t0 + 1266) << "the trailing sleep ran before the stop";
}

TEST_F(HeadlessTest, timed_wait_times_out_after_a_sleep_and_sees_the_next_key) {
    // The screen saver's wait: three minutes pass, the first Esc ends the saver, the second is
    // the key the program gets.
    headless_start("sleep:200000 Esc Enter");
    std::int64_t start = plat_time_ms();
    // The sleep of 200000 ms passes the deadline at 180000, so the wait answers false and Esc
    // stays in the script.
    EXPECT_FALSE(kbd_wait_until(start + 180000));
    // Unlike kbd_hit, a timed wait does see an unmarked key. It does not take it, so the read that
    // follows still gets Esc.
    EXPECT_TRUE(kbd_wait_until(plat_time_ms() + 300));
    EXPECT_EQ(kbd_getkey(), 283);
    EXPECT_TRUE(kbd_wait_until(plat_time_ms() + 180000));
    EXPECT_EQ(kbd_getkey(), 0x1C0D);
    // With the script used up the wait throws instead of timing out, so a program that loops on
    // timed waits still comes to an end.
    EXPECT_THROW(kbd_wait_until(plat_time_ms() + 180000), HeadlessOutOfKeys);

    headless_start("sleep:5000 ~a");
    EXPECT_TRUE(kbd_wait_until(plat_time_ms() + 1000)) << "a key typed ahead is always waiting";
}

TEST_F(HeadlessTest, dump_and_attrs_files_have_the_fixed_format) {
    // The process id keeps test runs going on at the same time out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tessarin_headless_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string text_path = (dir / "screen.txt").string();
    std::string attr_path = (dir / "attrs.txt").string();
    headless_start("dump:" + text_path + " attrs:" + attr_path + " a");
    scr_set_cell(1, 1, 179, 0x1E);
    // Cells are addressed by column and row counted from 1, so this is the last cell of the last
    // line.
    scr_set_cell(80, 25, 'Z', 0xF0);
    scr_set_cell(2, 1, 0, 0x07);
    // This call carries out the dump and attrs items standing before the key, so the cells have to
    // be set first. It answers false because the key is not typed ahead.
    EXPECT_FALSE(kbd_hit());

    std::string text = read_file(text_path);
    EXPECT_EQ(text, headless_dump_text());
    std::vector<std::string> lines = split_lines(text);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(text.back(), '\n');
    for (const std::string& l : lines)
        EXPECT_EQ(utf8_length(l), 80u);
    EXPECT_EQ(lines[0].substr(0, 4), "\xE2\x94\x82 "); // U+2502, then NUL shown as a blank
    EXPECT_EQ(lines[24], std::string(79, ' ') + "Z");

    std::string attrs = read_file(attr_path);
    EXPECT_EQ(attrs, headless_dump_attrs());
    std::vector<std::string> alines = split_lines(attrs);
    ASSERT_EQ(alines.size(), 25u);
    for (const std::string& l : alines)
        EXPECT_EQ(l.size(), 80u * 3 - 1);
    EXPECT_EQ(alines[0].substr(0, 9), "1e 07 07 ");
    EXPECT_EQ(alines[24].substr(alines[24].size() - 5), "07 f0");
    std::filesystem::remove_all(dir);
}

TEST_F(HeadlessTest, script_errors_name_their_position) {
    struct Case {
        const char* script;
        // Line and column count from 1 and point at the start of the faulty item: in the first
        // case Escq follows a newline and two blanks, hence 2:3. For an unclosed text it is the
        // opening quote.
        const char* message;
    };
    const Case cases[] = {
        {"Esc\n  Escq Enter", "headless: <keys>:2:3: unknown key name \"Escq\""},
        {"a Ctrl+1", "headless: <keys>:1:3: no PC key code for \"Ctrl+1\""},
        {"Hyper+A", "headless: <keys>:1:1: unknown key name \"Hyper+A\""},
        {"a \"abc", "headless: <keys>:1:3: text without its closing quote"},
        {"sleep:x", "headless: <keys>:1:1: \"sleep:x\" needs a number of milliseconds"},
        {"dump:", "headless: <keys>:1:1: \"dump:\" needs a file name"},
        {"0x10000", "headless: <keys>:1:1: key code out of range \"0x10000\""},
        {"~dump:x", "headless: <keys>:1:1: only keys can be typed ahead"},
        {"a click:81,1", "headless: <keys>:1:3: \"click:81,1\" needs a cell COLUMN,ROW within 80 x 25"},
        {"click:3", "headless: <keys>:1:1: \"click:3\" needs a cell COLUMN,ROW within 80 x 25"},
        {"click:0,4", "headless: <keys>:1:1: \"click:0,4\" needs a cell COLUMN,ROW within 80 x 25"},
        {"wheel:left", "headless: <keys>:1:1: unknown key name \"wheel:left\""},
    };
    for (const Case& c : cases) {
        try {
            headless_start(c.script);
            // Reached only when the start did not throw; the failure is recorded and the loop goes
            // on to the next case.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const HeadlessScriptError& e) {
            EXPECT_EQ(e.message, c.message) << c.script;
        }
    }
}

TEST(HeadlessDeathTest, script_error_stops_with_status_2) {
    // The fixture leaves throwing switched on, so it must be turned off here; otherwise the error
    // would be thrown and the process would not exit with a status.
    headless_set_throw_on_out_of_keys(false);
    EXPECT_EXIT(headless_start("Esc Ecs"), ::testing::ExitedWithCode(2),
                "headless: <keys>:1:5: unknown key name \"Ecs\"");
}

TEST(HeadlessDeathTest, out_of_keys_stops_with_status_3) {
    headless_set_throw_on_out_of_keys(false);
    // The block runs in a child process, so the exit does not end the test run. The first read
    // takes "a" and the second finds nothing left.
    EXPECT_EXIT(
        {
            headless_start("a");
            kbd_getkey();
            kbd_getkey();
        },
        ::testing::ExitedWithCode(3), "headless: out of keys");
}

TEST_F(HeadlessTest, interactive_programs_are_logged_and_shell_commands_run) {
    headless_start("");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(plat_run_program({"tessarin-help", "901"}), 0);
    EXPECT_EQ(plat_run_program({"less", "my file.ali"}), 0);
    // The shell command really runs: its exit status comes back, its read fails at once because no
    // input is attached, and its standard output lands in the captured stderr.
    EXPECT_EQ(plat_run_command("echo out; read x || echo stdin-closed; exit 7"), 7);
    std::string err = ::testing::internal::GetCapturedStderr();
    // Programs are only reported, with an argument containing a blank put in quotes, while the
    // shell command prints no line of its own and shows just its output.
    EXPECT_EQ(err, "headless: run: tessarin-help 901\n"
                   "headless: run: less 'my file.ali'\n"
                   "out\nstdin-closed\n");
    // Both kinds of call are recorded, in call order; a new start empties the list.
    ASSERT_EQ(headless_commands().size(), 3u);
    EXPECT_EQ(headless_commands()[0], "tessarin-help 901");
    EXPECT_EQ(headless_commands()[2], "echo out; read x || echo stdin-closed; exit 7");
    headless_start("");
    EXPECT_TRUE(headless_commands().empty());
}

TEST_F(HeadlessTest, start_from_a_file) {
    std::filesystem::path p = std::filesystem::temp_directory_path() /
                              ("tessarin_keys_" + std::to_string(::getpid()));
    {
        // The enclosing block closes the stream, so the text is on disk before the script is read.
        std::ofstream f(p);
        f << "F1 Bogus\n";
    }
    try {
        headless_start_file(p.string());
        ADD_FAILURE() << "accepted a bad script";
    } catch (const HeadlessScriptError& e) {
        EXPECT_EQ(e.message, "headless: " + p.string() + ":1:4: unknown key name \"Bogus\"");
    }
    {
        std::ofstream f(p);
        f << "F1 Esc\n";
    }
    ASSERT_TRUE(headless_start_file(p.string()));
    EXPECT_EQ(kbd_getkey(), 0x3B00);
    std::filesystem::remove(p);
    // A file that cannot be read gives false, not an exception, which is kept for faults in the
    // script.
    EXPECT_FALSE(headless_start_file(p.string()));
}

} // namespace

TEST(headless_script, read_without_starting) {
    struct script_case {
        const char* text;
        bool valid;
        // Holds position and reason without the "headless: <keys>:" prefix that a start puts in
        // front, and is empty for a valid script.
        const char* problem;
    };
    const script_case cases[] = {
        {"Enter \"ab\" Alt+B ~Esc dump:a.txt sleep:5 close # end", true, ""},
        {"Enter\n  \"open", false, "2:3: text without its closing quote"},
        {"sleep:x", false, "1:1: \"sleep:x\" needs a number of milliseconds"},
        {"~close", false, "1:1: only keys can be typed ahead"},
    };
    for (const script_case& c : cases) {
        std::string problem;
        EXPECT_EQ(headless_script_valid(c.text, problem), c.valid) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

TEST_F(HeadlessTest, clicks_carry_their_cell_and_the_wheel_gives_arrow_keys) {
    headless_start("click:7,9 wheel:up wheel:down ~click:80,25 a");
    // Cells count from 1, so -1 can never be mistaken for a reported column or row.
    int col = -1, row = -1;
    EXPECT_EQ(kbd_getkey(), KEY_CODE_CLICK);
    // The key code says only that there was a click; the cell is fetched separately and must be
    // asked for before the next key is read.
    ASSERT_TRUE(kbd_click_cell(col, row));
    EXPECT_EQ(col, 7);
    EXPECT_EQ(row, 9);
    EXPECT_EQ(kbd_getkey(), 0x4800);
    EXPECT_FALSE(kbd_click_cell(col, row)); // the last key read is no click
    EXPECT_EQ(kbd_getkey(), 0x5000);
    EXPECT_TRUE(kbd_hit()); // a click typed ahead is waiting like a key
    EXPECT_EQ(kbd_getkey(), KEY_CODE_CLICK);
    ASSERT_TRUE(kbd_click_cell(col, row));
    EXPECT_EQ(col, 80);
    EXPECT_EQ(row, 25);
    EXPECT_EQ(kbd_getkey(), 0x1E61);
}
