// Smoke test of the terminal front end: the real tessarin program runs in a detached tmux
// session of 80 x 25; the test reads the pane back, sends keys, and checks that the title screen
// and the menu bar appear with their frame glyphs and colours, that a too small terminal gets the
// enlarge message, and that Left, Enter on the bar quits with "ERROR=0". Skips when tmux or the
// program is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

const std::string program = TESSARIN_BINARY_DIR "/tessarin";

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Output of a shell command (standard error dropped).
std::string run(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// One tmux server of our own; killed whatever happens to the test.
struct TmuxSession {
    std::filesystem::path dir;    // the program's working directory, removed at the end
    std::filesystem::path socket; // the server's socket lives there too

    TmuxSession() {
        dir = std::filesystem::temp_directory_path() /
              ("tessarin-smoke-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        socket = dir / "tmux.sock";
    }
    ~TmuxSession() {
        run(tmux("kill-server"));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string tmux(const std::string& args) const {
        return "tmux -S " + quote(socket.string()) + " -f /dev/null " + args;
    }
    std::string capture(bool escapes = false) const {
        return run(tmux(std::string("capture-pane -p") + (escapes ? " -e" : "") + " -t smoke"));
    }
    void keys(const std::string& k) const { run(tmux("send-keys -t smoke " + k)); }
    // Polls the pane (up to about 10 s) until every text is on it; returns the last capture.
    bool wait_for(std::initializer_list<const char*> texts, std::string& pane) const {
        for (int i = 0; i < 200; ++i) {
            pane = capture();
            bool all = true;
            for (const char* t : texts)
                all = all && pane.find(t) != std::string::npos;
            if (all)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

// The program as the smoke tests run it: in a UTF-8 locale on the terminal front end, with a
// line after it ends.
const std::string ui_term = "env LANG=C.UTF-8 LC_ALL=C.UTF-8 " + quote(program) +
                            " --ui=term; echo; echo SMOKE-END; sleep 30";

// Every smoke test needs tmux and the built program; without them it is skipped.
struct terminal_smoke : ::testing::Test {
    void SetUp() override {
        if (std::system("tmux -V >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        if (access(program.c_str(), X_OK) != 0)
            GTEST_SKIP() << "the tessarin program is not built";
    }
};

// Starts the shell command inner in the session's 80 x 25 window, in its directory.
void start_session(const TmuxSession& t, const std::string& inner) {
    const std::string start = t.tmux("new-session -d -s smoke -x 80 -y 25 -c " +
                                     quote(t.dir.string()) + " " + quote(inner));
    ASSERT_EQ(std::system((start + " >/dev/null 2>&1").c_str()), 0) << start;
}

} // namespace

TEST_F(terminal_smoke, title_screen_menu_bar_resize_and_quit) {
    TmuxSession t;
    ASSERT_NO_FATAL_FAILURE(start_session(t, ui_term));

    std::string pane;
    ASSERT_TRUE(t.wait_for({"QUANTITATIVE STRUCTURE-ACTIVITY", "File", "Options", "Prepr data",
                            "Analysis", "View 3D-st", "Help", "Quit"},
                           pane))
        << pane;
    // The title frame's double lines arrive as their Unicode glyphs (code page 437 201, 205).
    EXPECT_NE(pane.find("\u2554\u2550\u2550"), std::string::npos) << pane;
    // The frame is drawn on blue: PC colour 1 is the terminal's colour 4.
    std::string colours = t.capture(true);
    EXPECT_NE(colours.find("\x1b[44m"), std::string::npos);

    // Too small: the enlarge message; big enough again: the screen comes back.
    run(t.tmux("resize-window -t smoke -x 60 -y 20"));
    EXPECT_TRUE(t.wait_for({"Please enlarge the terminal to 80 x 25"}, pane)) << pane;
    run(t.tmux("resize-window -t smoke -x 80 -y 25"));
    EXPECT_TRUE(t.wait_for({"QUANTITATIVE STRUCTURE-ACTIVITY", "View 3D-st"}, pane)) << pane;

    t.keys("Left");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for({"SMOKE-END"}, pane)) << pane;
    EXPECT_NE(pane.find("ERROR=0"), std::string::npos) << pane;
    // The terminal was given back: the program's screen is gone from the pane.
    EXPECT_EQ(pane.find("QUANTITATIVE"), std::string::npos) << pane;
}

// Terminals that cannot show the screen end the program at once, before anything is drawn, with
// a message naming the two other front ends and exit status 2.
TEST_F(terminal_smoke, unusable_terminals_end_with_a_message) {
    const struct {
        const char* how;    // what is given to the program
        const char* reason; // what the message says about it
    } cases[] = {
        {"env TERM=dumb", "TERM=dumb"},
        {"env TERM=no-such-terminal-kind", "'no-such-terminal-kind' is not known"},
        {"env TERM=xterm-256color sh -c 'exec \"$0\" --ui=term </dev/null' ",
         "standard input is not a terminal"},
    };
    for (const auto& c : cases) {
        TmuxSession t;
        std::string inner = std::string(c.how) + " " + quote(program) +
                            (std::string(c.how).find("sh -c") == std::string::npos ? " --ui=term"
                                                                                  : "") +
                            "; echo STATUS=$?; sleep 30";
        ASSERT_NO_FATAL_FAILURE(start_session(t, inner));
        std::string pane;
        ASSERT_TRUE(t.wait_for({"STATUS="}, pane)) << c.how << "\n" << pane;
        EXPECT_NE(pane.find(c.reason), std::string::npos) << c.how << "\n" << pane;
        EXPECT_NE(pane.find("--ui=window"), std::string::npos) << pane;
        EXPECT_NE(pane.find("--ui=headless"), std::string::npos) << pane;
        EXPECT_NE(pane.find("STATUS=2"), std::string::npos) << pane;
        // Nothing of the program's screen was drawn.
        EXPECT_EQ(pane.find("ERROR="), std::string::npos) << pane;
        EXPECT_EQ(pane.find("QUANTITATIVE"), std::string::npos) << pane;
    }
}

// A command typed in the commander runs on the terminal itself, and its output stays there with
// a hint until a key is pressed; then the program's screen comes back.
TEST_F(terminal_smoke, commander_output_stays_until_a_key) {
    TmuxSession t;
    ASSERT_NO_FATAL_FAILURE(start_session(t, ui_term));
    std::string pane;
    ASSERT_TRUE(t.wait_for({"QUANTITATIVE STRUCTURE-ACTIVITY", "Quit"}, pane)) << pane;
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for({"Commander"}, pane)) << pane;
    t.keys("Up"); // to Import, the last item
    t.keys("Up"); // to Commander
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for({"Prompt DOS commands"}, pane)) << pane;
    t.keys("-l 'echo OUT-$((6*7))'");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for({"OUT-42", "Press any key to return to Tessarin"}, pane)) << pane;
    // It stays: still there a moment later.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pane = t.capture();
    EXPECT_NE(pane.find("OUT-42"), std::string::npos) << pane;
    t.keys("Space");
    ASSERT_TRUE(t.wait_for({"Prompt DOS commands"}, pane)) << pane;
    EXPECT_EQ(pane.find("Press any key to return"), std::string::npos) << pane;
    t.keys("Escape");
    t.keys("Escape");
    t.keys("Left");
    t.keys("Enter");
    EXPECT_TRUE(t.wait_for({"SMOKE-END"}, pane)) << pane;
}

// Mouse reports as a terminal sends them (SGR form: ESC [ < button ; column ; row, M for the
// press and m for the release) choose labels: a click on "File" opens its pull-down, and a
// click on "Quit" while it is open switches there and quits.
TEST_F(terminal_smoke, mouse_clicks_choose_menu_labels) {
    TmuxSession t;
    ASSERT_NO_FATAL_FAILURE(start_session(t, ui_term));
    std::string pane;
    ASSERT_TRUE(t.wait_for({"QUANTITATIVE STRUCTURE-ACTIVITY", "Quit"}, pane)) << pane;
    ASSERT_EQ(pane.find("Prot from 3D"), std::string::npos) << pane;
    // The bytes of a press and a release, sent raw to the program.
    auto click = [&t](int col, int row) {
        std::string hex;
        const std::string report = "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row);
        for (const std::string& r : {report + "M", report + "m"})
            for (unsigned char ch : r) {
                char b[4];
                std::snprintf(b, sizeof b, "%02x ", ch);
                hex += b;
            }
        run(t.tmux("send-keys -t smoke -H " + hex));
    };
    click(6, 1); // "File", columns 2..11 of the bar
    ASSERT_TRUE(t.wait_for({"Prot from 3D", "Import"}, pane)) << pane;
    click(71, 1); // "Quit", columns 68..77
    ASSERT_TRUE(t.wait_for({"SMOKE-END"}, pane)) << pane;
    EXPECT_NE(pane.find("ERROR=0"), std::string::npos) << pane;
}
