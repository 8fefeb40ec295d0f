// The one interface a front end implements (terminal, window, headless). The platform layer
// calls it to show the screens, read keys, keep time and start other programs; the choice of
// front end is made once, at start, by platform_select_frontend().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct KeyEvent {
    std::uint16_t code = 0;
    unsigned shift = 0; // SHIFT_* bits held with the key (Alt, Ctrl, Shift); not the Insert toggle
    int col = 0;        // a mouse click (code KEY_CODE_CLICK): its cell, 1..80 and 1..25
    int row = 0;
};

// The code of a left mouse click; the wheel arrives as Up and Down keys.
constexpr std::uint16_t KEY_CODE_CLICK = 0xFD00;

class Frontend {
  public:
    virtual ~Frontend() = default;
    // Shows the text screen (or the graphics screen while in graphics mode) as it is now.
    virtual void present() = 0;
    virtual KeyEvent wait_key() = 0;
    virtual bool key_waiting() = 0;
    // Waits until a key is waiting (not read) or now_ms() reaches deadline_ms; true for a key.
    // The screen saver waits this way. The default polls key_waiting() between short delays.
    virtual bool wait_key_until(std::int64_t deadline_ms);
    virtual std::int64_t now_ms() = 0;
    virtual void delay_ms(int ms) = 0;
    virtual void bell() = 0;
    // A command line through /bin/sh with the terminal handed back; returns its exit status.
    virtual int run_shell(const std::string& line) = 0;
    // An interactive program (help viewer, pager, editor) started with these arguments, no shell.
    virtual int run_program(const std::vector<std::string>& argv) = 0;
    // A command line the user typed, run so that its output can be read. A front end on a
    // terminal runs it there and waits for a key before it takes the terminal back (on_terminal
    // true, output empty); the default collects its standard output and error into output, with
    // standard input closed, for the caller to show.
    virtual int run_shell_shown(const std::string& line, std::string& output, bool& on_terminal);
    virtual void enter_graphics() = 0;
    virtual void leave_graphics() = 0;
};

Frontend& platform_frontend();
// Installs a front end (takes ownership); the previous one is shut down.
void platform_set_frontend(std::unique_ptr<Frontend> fe);
// Picks the front end by name ("term", "window", "headless"); returns false for an unknown name or
// one that cannot start. keys_file is the headless key script; problem, when given, receives why
// the front end cannot start (empty when there is nothing more to say).
bool platform_select_frontend(const std::string& name, const std::string& keys_file,
                              std::string* problem = nullptr);
// Restores the terminal or closes the window; safe to call more than once.
void platform_shutdown();
