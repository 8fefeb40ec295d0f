// Tests of the SDL key mapping: scan codes and modifier states against the PC BIOS codes and
// shift state a PC keyboard gives for the same keys.
#include "platform/window_keys.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace {
// Short names keep the table rows on one line. Shift has a separate bit for each side, while Ctrl
// and Alt have one bit each: the rows with KMOD_LCTRL and with KMOD_RCTRL both expect C.
constexpr unsigned S = SHIFT_LEFT, R = SHIFT_RIGHT, C = SHIFT_CTRL, A = SHIFT_ALT;
}

TEST(window_keys, key_presses_by_scan_code) {
    struct Case {
        SDL_Scancode sc;
        Uint16 mod;
        // Scan code in the high byte, character in the low byte: Enter is 0x1C0D, key 0x1C with
        // carriage return 0x0D. Keys without a character have a low byte of 0, as F1 does with
        // 0x3B00. A code of 0 means that the press gives no key event.
        std::uint16_t code;
        unsigned shift;
        // True where the key is left to a later text event; code and shift are then both 0, even
        // with Shift or Num Lock on. The reverse does not hold: Shift alone and the media key give
        // neither a code nor text.
        bool wants_text;
        const char* what;
    } cases[] = {
        {SDL_SCANCODE_F1, 0, 0x3B00, 0, false, "F1"},
        {SDL_SCANCODE_F10, 0, 0x4400, 0, false, "F10"},
        {SDL_SCANCODE_F3, KMOD_LSHIFT, 0x5600, S, false, "Shift+F3"},
        {SDL_SCANCODE_ESCAPE, 0, 0x011B, 0, false, "Esc"},
        {SDL_SCANCODE_RETURN, 0, 0x1C0D, 0, false, "Enter"},
        {SDL_SCANCODE_KP_ENTER, 0, 0x1C0D, 0, false, "keypad Enter"},
        {SDL_SCANCODE_BACKSPACE, 0, 0x0E08, 0, false, "Backspace"},
        {SDL_SCANCODE_TAB, 0, 0x0F09, 0, false, "Tab"},
        {SDL_SCANCODE_TAB, KMOD_RSHIFT, 0x0F00, R, false, "right Shift+Tab"},
        {SDL_SCANCODE_HOME, KMOD_LCTRL, 0x7700, C, false, "Ctrl+Home"},
        {SDL_SCANCODE_END, KMOD_RCTRL, 0x7500, C, false, "Ctrl+End"},
        {SDL_SCANCODE_PAGEUP, KMOD_LCTRL, 0x8400, C, false, "Ctrl+PgUp"},
        {SDL_SCANCODE_INSERT, 0, 0x5200, 0, false, "Ins"},
        {SDL_SCANCODE_DELETE, KMOD_NUM, 0x5300, SHIFT_NUM, false, "Del with Num Lock"},
        {SDL_SCANCODE_LEFT, 0, 0x4B00, 0, false, "Left"},
        {SDL_SCANCODE_KP_PLUS, 0, 0x4E2B, 0, false, "grey +"},
        {SDL_SCANCODE_KP_MINUS, 0, 0x4A2D, 0, false, "grey -"},
        {SDL_SCANCODE_KP_7, 0, 0x4700, 0, false, "keypad 7 as Home"},
        {SDL_SCANCODE_KP_7, KMOD_NUM, 0, 0, true, "keypad 7 types a digit"},
        {SDL_SCANCODE_KP_7, KMOD_NUM | KMOD_LALT, 0x7E00, A | SHIFT_NUM, false, "Alt+keypad 7"},
        // Character keys: text events carry plain typing; Ctrl and Alt make codes by position.
        {SDL_SCANCODE_A, 0, 0, 0, true, "a"},
        {SDL_SCANCODE_A, KMOD_LSHIFT, 0, 0, true, "A"},
        {SDL_SCANCODE_Y, KMOD_LCTRL, 0x1519, C, false, "Ctrl+Y"},
        {SDL_SCANCODE_Z, KMOD_RCTRL, 0x2C1A, C, false, "Ctrl+Z"},
        {SDL_SCANCODE_E, KMOD_LALT, 0x1200, A, false, "Alt+E"},
        {SDL_SCANCODE_I, KMOD_LALT | KMOD_LCTRL, 0x1700, A | C, false, "Ctrl+Alt+I"},
        {SDL_SCANCODE_C, KMOD_LALT | KMOD_RCTRL, 0x2E00, A | C, false, "Ctrl+Alt+C"},
        {SDL_SCANCODE_1, KMOD_LALT, 0x7800, A, false, "Alt+1"},
        {SDL_SCANCODE_8, KMOD_LALT | KMOD_LCTRL, 0x7F00, A | C, false, "Ctrl+Alt+8"},
        {SDL_SCANCODE_1, KMOD_LALT | KMOD_LSHIFT, 0x7800, A | S, false, "Alt+Shift+1"},
        {SDL_SCANCODE_Q, KMOD_RALT, 0, 0, true, "AltGr+Q types text"},
        {SDL_SCANCODE_Q, KMOD_RALT | KMOD_LCTRL, 0x1011, A | C, false, "Ctrl+AltGr+Q"},
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0, 0, false, "Shift alone"},
        {SDL_SCANCODE_AUDIOPLAY, 0, 0, 0, false, "media key"},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a row passes only if window_keydown
        // sets the flag itself, to false as well as to true.
        bool wants = !c.wants_text;
        KeyEvent ev = window_keydown(c.sc, c.mod, wants);
        EXPECT_EQ(ev.code, c.code) << c.what << std::hex << " " << ev.code;
        EXPECT_EQ(ev.shift, c.shift) << c.what;
        EXPECT_EQ(wants, c.wants_text) << c.what;
    }
}

TEST(window_keys, typed_characters_and_shift_state) {
    struct Case {
        char32_t cp;
        // The character arrives with Shift or Caps Lock already applied, so the three U'A' rows
        // share the code 0x1E41 and differ only in the shift state.
        Uint16 mod;
        // A letter gets the scan code of its key back: 'a' is 0x1E61, key 0x1E with character
        // 0x61. A character with no such key keeps a high byte of 0, as U+00E9 does with its code
        // page 437 byte 0x82.
        std::uint16_t code;
        unsigned shift;
    } cases[] = {
        {U'a', 0, 0x1E61, 0},
        {U'A', KMOD_LSHIFT, 0x1E41, S},
        {U'A', KMOD_RSHIFT, 0x1E41, R},
        {U'A', KMOD_CAPS, 0x1E41, SHIFT_CAPS},
        {U'y', 0, 0x1579, 0},
        {U'@', KMOD_RALT, 0x0340, 0}, // AltGr typing is not Alt
        {U'\u00e9', 0, 0x0082, 0},
        {U'\u20ac', 0, 0, 0},         // no code page 437 byte
    };
    for (const Case& c : cases) {
        KeyEvent ev = window_text_char(c.cp, c.mod);
        // The cast makes a failure print the code point as a hex number.
        EXPECT_EQ(ev.code, c.code) << std::hex << unsigned(c.cp);
        EXPECT_EQ(ev.shift, c.shift) << std::hex << unsigned(c.cp);
    }
    // The answer depends on the scan code alone, so keypad 5 counts as a text key whatever Num
    // Lock says.
    EXPECT_TRUE(window_is_text_key(SDL_SCANCODE_Q));
    EXPECT_TRUE(window_is_text_key(SDL_SCANCODE_KP_5));
    EXPECT_TRUE(window_is_text_key(SDL_SCANCODE_SPACE));
    EXPECT_FALSE(window_is_text_key(SDL_SCANCODE_PAGEUP));
    EXPECT_FALSE(window_is_text_key(SDL_SCANCODE_LCTRL));
    // All seven bits at once, so a missing or an extra bit fails. Right Alt counts as Alt here,
    // although window_text_char reports 0 for the same modifier.
    EXPECT_EQ(window_shift_state(KMOD_LSHIFT | KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT | KMOD_CAPS |
                                 KMOD_NUM | KMOD_SCROLL),
              S | R | C | A | SHIFT_CAPS | SHIFT_NUM | SHIFT_SCROLL);
}
