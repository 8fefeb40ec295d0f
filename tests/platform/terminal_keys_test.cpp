// Tests of the terminal key decoder: byte sequences as xterm, tmux, the Linux console, rxvt and
// terminals speaking modifyOtherKeys or the kitty protocol send them, against the PC BIOS key
// codes (scan code x 256 + character) and shift state a PC keyboard gives for the same keys.
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>

#include "platform/keyboard.h"

namespace {

constexpr unsigned S = SHIFT_LEFT, C = SHIFT_CTRL, A = SHIFT_ALT;

struct Case {
    const char* bytes;
    std::uint16_t code;
    unsigned shift;
    const char* what;
    std::size_t length = 0; // bytes of a sequence holding NUL; 0: up to the first NUL
};

std::string hex(const std::string& s) {
    std::ostringstream o;
    for (unsigned char c : s)
        o << std::hex << std::setw(2) << std::setfill('0') << unsigned(c) << ' ';
    return o.str();
}

TermDecoded decode(const std::string& s, bool at_timeout = false,
                   const std::vector<TermSeq>& extra = {}) {
    return term_decode(reinterpret_cast<const unsigned char*>(s.data()), s.size(), at_timeout,
                       extra);
}

// Each sequence is complete: it decodes to one key and is consumed whole.
void check_table(const Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        std::string s(c.bytes, c.length != 0 ? c.length : std::strlen(c.bytes));
        TermDecoded d = decode(s);
        SCOPED_TRACE(std::string(c.what) + " [" + hex(s) + "]");
        EXPECT_EQ(d.consumed, s.size());
        EXPECT_TRUE(d.has_key);
        EXPECT_EQ(d.key.code, c.code) << std::hex << d.key.code;
        EXPECT_EQ(d.key.shift, c.shift);
    }
}

} // namespace

TEST(terminal_keys, plain_and_control_characters) {
    static const Case cases[] = {
        {"a", 0x1E61, 0, "a"},
        {"A", 0x1E41, S, "A (shifted)"},
        {"q", 0x1071, 0, "q"},
        {"y", 0x1579, 0, "y"},
        {"z", 0x2C7A, 0, "z"},
        {"x", 0x2D78, 0, "x"},
        {"1", 0x0231, 0, "1"},
        {"0", 0x0B30, 0, "0"},
        {"!", 0x0221, S, "!"},
        {"-", 0x0C2D, 0, "-"},
        {".", 0x342E, 0, "."},
        {" ", 0x3920, 0, "space"},
        {"\r", 0x1C0D, 0, "Enter"},
        {"\t", 0x0F09, 0, "Tab"},
        {"\x7f", 0x0E08, 0, "Backspace (DEL)"},
        {"\x08", 0x0E08, 0, "Backspace (BS)"},
        {"\x19", 0x1519, C, "Ctrl+Y"},
        {"\x1a", 0x2C1A, C, "Ctrl+Z"},
        {"\x18", 0x2D18, C, "Ctrl+X"},
        {"\x01", 0x1E01, C, "Ctrl+A"},
        {"\x0a", 0x240A, C, "Ctrl+J (line feed)"},
        {"\x1c", 0x2B1C, C, "Ctrl+\\"},
        {"\x1e", 0x071E, C, "Ctrl+^"},
        {"\xc3\xa9", 0x0082, 0, "e acute, code page 437 byte 130"},
        {"\xc3\xbc", 0x0081, 0, "u umlaut, code page 437 byte 129"},
        {"\0", 0x0300, C, "the NUL that Ctrl+2 and Ctrl+Space type is Ctrl+2", 1},
    };
    check_table(cases, std::size(cases));
}

TEST(terminal_keys, alt_keys_as_esc_prefix) {
    static const Case cases[] = {
        {"\x1b" "e", 0x1200, A, "Alt+E"},
        {"\x1b" "E", 0x1200, A | S, "Alt+Shift+E"},
        {"\x1b" "s", 0x1F00, A, "Alt+S"},
        {"\x1b" "d", 0x2000, A, "Alt+D"},
        {"\x1b" "c", 0x2E00, A, "Alt+C"},
        {"\x1b" "b", 0x3000, A, "Alt+B"},
        {"\x1b" "n", 0x3100, A, "Alt+N"},
        {"\x1b" "i", 0x1700, A, "Alt+I"},
        {"\x1b" "1", 0x7800, A, "Alt+1"},
        {"\x1b" "8", 0x7F00, A, "Alt+8"},
        {"\x1b" "0", 0x8100, A, "Alt+0"},
        {"\x1b" "-", 0x8200, A, "Alt+-"},
        {"\x1b" "=", 0x8300, A, "Alt+="},
        {"\x1b" ",", 0x3300, A, "Alt+,"},
        {"\x1b\r", 0x1C00, A, "Alt+Enter"},
        {"\x1b\x7f", 0x0E00, A, "Alt+Backspace"},
        // Ctrl+Alt+letter: ESC + control character; the PC gives the Alt code.
        {"\x1b\x03", 0x2E00, A | C, "Ctrl+Alt+C"},
        {"\x1b\x09", 0x1700, A | C, "Ctrl+Alt+I (ESC TAB)"},
        {"\x1b\x19", 0x1500, A | C, "Ctrl+Alt+Y"},
        // Ctrl+digit as terminals type it (0x1C.. for 4..7), with the Alt prefix.
        {"\x1b\x1c", 0x7B00, A | C, "Ctrl+Alt+4"},
        {"\x1b\x1f", 0x7E00, A | C, "Ctrl+Alt+7"},
        {"\x1b\0", 0x7900, A | C, "Ctrl+Alt+2 (ESC NUL)", 2},
    };
    check_table(cases, std::size(cases));
}

TEST(terminal_keys, cursor_and_function_keys_of_xterm_and_tmux) {
    static const Case cases[] = {
        {"\x1b[A", 0x4800, 0, "Up"},
        {"\x1b[B", 0x5000, 0, "Down"},
        {"\x1b[C", 0x4D00, 0, "Right"},
        {"\x1b[D", 0x4B00, 0, "Left"},
        {"\x1bOA", 0x4800, 0, "Up (application mode)"},
        {"\x1bOD", 0x4B00, 0, "Left (application mode)"},
        {"\x1b[H", 0x4700, 0, "Home (xterm)"},
        {"\x1b[F", 0x4F00, 0, "End (xterm)"},
        {"\x1bOH", 0x4700, 0, "Home (application mode)"},
        {"\x1b[1~", 0x4700, 0, "Home (tmux, vt220)"},
        {"\x1b[4~", 0x4F00, 0, "End (tmux, vt220)"},
        {"\x1b[7~", 0x4700, 0, "Home (rxvt)"},
        {"\x1b[8~", 0x4F00, 0, "End (rxvt)"},
        {"\x1b[5~", 0x4900, 0, "PgUp"},
        {"\x1b[6~", 0x5100, 0, "PgDn"},
        {"\x1b[2~", 0x5200, 0, "Ins"},
        {"\x1b[3~", 0x5300, 0, "Del"},
        {"\x1bOP", 0x3B00, 0, "F1"},
        {"\x1bOQ", 0x3C00, 0, "F2"},
        {"\x1bOR", 0x3D00, 0, "F3"},
        {"\x1bOS", 0x3E00, 0, "F4"},
        {"\x1b[15~", 0x3F00, 0, "F5"},
        {"\x1b[17~", 0x4000, 0, "F6"},
        {"\x1b[18~", 0x4100, 0, "F7"},
        {"\x1b[19~", 0x4200, 0, "F8"},
        {"\x1b[20~", 0x4300, 0, "F9"},
        {"\x1b[21~", 0x4400, 0, "F10"},
        {"\x1b[23~", 0x8500, 0, "F11"},
        {"\x1b[24~", 0x8600, 0, "F12"},
        {"\x1b[11~", 0x3B00, 0, "F1 (vt220, rxvt)"},
        {"\x1b[[A", 0x3B00, 0, "F1 (Linux console)"},
        {"\x1b[[E", 0x3F00, 0, "F5 (Linux console)"},
        // Modifiers: CSI 1;mod X and CSI n;mod ~.
        {"\x1b[1;5H", 0x7700, C, "Ctrl+Home"},
        {"\x1b[1;5F", 0x7500, C, "Ctrl+End"},
        {"\x1b[5;5~", 0x8400, C, "Ctrl+PgUp"},
        {"\x1b[6;5~", 0x7600, C, "Ctrl+PgDn"},
        {"\x1b[1;5D", 0x7300, C, "Ctrl+Left"},
        {"\x1b[1;5C", 0x7400, C, "Ctrl+Right"},
        {"\x1b[1;3A", 0x9800, A, "Alt+Up"},
        {"\x1b[1;2B", 0x5000, S, "Shift+Down"},
        {"\x1b[1;2P", 0x5400, S, "Shift+F1"},
        {"\x1b[1;5P", 0x5E00, C, "Ctrl+F1"},
        {"\x1b[1;3P", 0x6800, A, "Alt+F1"},
        {"\x1b[15;2~", 0x5800, S, "Shift+F5"},
        {"\x1b[21;3~", 0x7100, A, "Alt+F10"},
        {"\x1b[3;5~", 0x9300, C, "Ctrl+Del"},
        {"\x1b[1;9A", 0x9800, A, "Meta+Up counts as Alt"},
        {"\x1b[1;7H", 0x9700, A | C, "Ctrl+Alt+Home"},
        {"\x1b[Z", 0x0F00, S, "Shift+Tab"},
        // rxvt's modifier finals and its Ctrl/Shift cursor keys.
        {"\x1b[5^", 0x8400, C, "Ctrl+PgUp (rxvt)"},
        {"\x1b[7^", 0x7700, C, "Ctrl+Home (rxvt)"},
        {"\x1b[8^", 0x7500, C, "Ctrl+End (rxvt)"},
        {"\x1bOd", 0x7300, C, "Ctrl+Left (rxvt)"},
        {"\x1b[a", 0x4800, S, "Shift+Up (rxvt)"},
        // The grey keypad keys in application keypad mode.
        {"\x1bOk", 0x4E2B, 0, "Grey +"},
        {"\x1bOm", 0x4A2D, 0, "Grey -"},
        {"\x1bOj", 0x372A, 0, "Grey *"},
        {"\x1bOM", 0x1C0D, 0, "keypad Enter"},
        {"\x1bOq", 0x0231, 0, "keypad 1"},
    };
    check_table(cases, std::size(cases));
}

TEST(terminal_keys, extended_reports_modify_other_keys_and_kitty) {
    static const Case cases[] = {
        // xterm modifyOtherKeys=2 (tmux with extended-keys sends the same): CSI 27;mod;code~
        {"\x1b[27;7;49~", 0x7800, A | C, "Ctrl+Alt+1"},
        {"\x1b[27;7;56~", 0x7F00, A | C, "Ctrl+Alt+8"},
        {"\x1b[27;7;105~", 0x1700, A | C, "Ctrl+Alt+I"},
        {"\x1b[27;7;99~", 0x2E00, A | C, "Ctrl+Alt+C"},
        {"\x1b[27;5;121~", 0x1519, C, "Ctrl+Y"},
        {"\x1b[27;3;101~", 0x1200, A, "Alt+E"},
        {"\x1b[27;2;65~", 0x1E41, S, "Shift+A"},
        {"\x1b[27;2;97~", 0x1E41, S, "Shift+a reported unshifted"},
        {"\x1b[27;5;13~", 0x1C0A, C, "Ctrl+Enter"},
        {"\x1b[27;5;9~", 0x9400, C, "Ctrl+Tab"},
        {"\x1b[27;3;27~", 0x0100, A, "Alt+Esc"},
        // kitty keyboard protocol (disambiguate): CSI code;mod u
        {"\x1b[49;7u", 0x7800, A | C, "Ctrl+Alt+1"},
        {"\x1b[51;7u", 0x7A00, A | C, "Ctrl+Alt+3"},
        {"\x1b[105;7u", 0x1700, A | C, "Ctrl+Alt+I"},
        {"\x1b[99;7u", 0x2E00, A | C, "Ctrl+Alt+C"},
        {"\x1b[99;3u", 0x2E00, A, "Alt+C"},
        {"\x1b[50;3u", 0x7900, A, "Alt+2"},
        {"\x1b[121;5u", 0x1519, C, "Ctrl+Y"},
        {"\x1b[122;5u", 0x2C1A, C, "Ctrl+Z"},
        {"\x1b[50;5u", 0x0300, C, "Ctrl+2"},
        {"\x1b[27u", 0x011B, 0, "Esc"},
        {"\x1b[13;5u", 0x1C0A, C, "Ctrl+Enter"},
        {"\x1b[127;3u", 0x0E00, A, "Alt+Backspace"},
        {"\x1b[99;71u", 0x2E00, A | C, "Ctrl+Alt+C with Caps Lock reported"},
        {"\x1b[99;39u", 0x2E00, A | C, "Ctrl+Meta+C"},
        {"\x1b[97:65;6u", 0x1E01, C | S, "Ctrl+Shift+A with alternate key"},
        {"\x1b[57413u", 0x4E2B, 0, "kitty keypad +"},
        {"\x1b[57412u", 0x4A2D, 0, "kitty keypad -"},
        {"\x1b[57414u", 0x1C0D, 0, "kitty keypad Enter"},
        {"\x1b[57423;5u", 0x7700, C, "kitty keypad Ctrl+Home"},
        {"\x1b[57399u", 0x0B30, 0, "kitty keypad 0"},
        {"\x1b[13~", 0x3D00, 0, "F3 (kitty)"},
        {"\x1b[1;5Q", 0x5F00, C, "Ctrl+F2 (kitty)"},
        {"\x1b[P", 0x3B00, 0, "F1 (CSI P)"},
    };
    check_table(cases, std::size(cases));
}

TEST(terminal_keys, reports_and_unknown_sequences_are_consumed_without_a_key) {
    static const char* const cases[] = {
        "\x1b[?1u",       // kitty flags report
        "\x1b[?62;22c",   // device attributes
        "\x1b[>1;2;3c",   // secondary device attributes
        "\x1b[12;40R",    // cursor position report
        "\x1b[200~",      // bracketed paste start
        "\x1b[99~",       // no such key
        "\x1b[57441u",    // kitty: left Shift pressed alone
        "\x1b[57358u",    // kitty: Caps Lock
        "\x1b[1 q",       // an intermediate byte: not a key
        "\x1bOz",         // unknown SS3 final
        "\x1b[27;5;1~",   // modifyOtherKeys with a control code point
        "\xe2\x82\xac",   // the euro sign: no code page 437 byte
        "\x1b[49;5u",     // Ctrl+1 gives no PC code (Ctrl+2 does, see the kitty table)
    };
    for (const char* c : cases) {
        std::string s(c);
        TermDecoded d = decode(s);
        SCOPED_TRACE(hex(s));
        EXPECT_EQ(d.consumed, s.size());
        EXPECT_FALSE(d.has_key);
    }
}

TEST(terminal_keys, incomplete_sequences_wait_until_the_timeout) {
    struct Wait {
        const char* bytes;
        std::size_t consumed_at_timeout;
        std::uint16_t code_at_timeout; // 0: no key
        unsigned shift;
    } cases[] = {
        {"\x1b", 1, 0x011B, 0},          // a lone Esc
        {"\x1b[", 2, 0x1A00, A},         // Alt+[
        {"\x1bO", 2, 0x1800, A | S},     // Alt+Shift+O
        {"\x1b[1;5", 5, 0, 0},           // a cut sequence is dropped
        {"\x1b[[", 2, 0x1A00, A},        // Alt+[, the second [ comes next
        {"\x1b[27;7;4", 8, 0, 0},
        {"\xc3", 1, 0, 0},               // half a UTF-8 character
        {"\xe2\x94", 2, 0, 0},
        {"\x1b\xc3", 2, 0, 0},           // Alt + half a character
    };
    for (const Wait& w : cases) {
        std::string s(w.bytes);
        SCOPED_TRACE(hex(s));
        EXPECT_EQ(decode(s).consumed, 0u);
        TermDecoded d = decode(s, true);
        EXPECT_EQ(d.consumed, w.consumed_at_timeout);
        EXPECT_EQ(d.has_key, w.code_at_timeout != 0);
        EXPECT_EQ(d.key.code, w.code_at_timeout);
        EXPECT_EQ(d.key.shift, w.shift);
    }
    EXPECT_EQ(decode("").consumed, 0u);
    EXPECT_EQ(decode("", true).consumed, 0u);
}

TEST(terminal_keys, one_key_at_a_time_from_a_burst) {
    std::string s = "\x1b[A\x1b\x1b[5;5~q\x1b\x1bx\xc3\xa9";
    struct Want {
        std::size_t len;
        std::uint16_t code;
        unsigned shift;
    } want[] = {{3, 0x4800, 0}, {1, 0x011B, 0}, {6, 0x8400, C}, {1, 0x1071, 0},
                {1, 0x011B, 0}, {2, 0x2D00, A}, {2, 0x0082, 0}};
    std::size_t pos = 0;
    for (const Want& w : want) {
        TermDecoded d = term_decode(reinterpret_cast<const unsigned char*>(s.data()) + pos,
                                    s.size() - pos, false, {});
        SCOPED_TRACE(pos);
        EXPECT_EQ(d.consumed, w.len);
        EXPECT_EQ(d.key.code, w.code);
        EXPECT_EQ(d.key.shift, w.shift);
        pos += d.consumed ? d.consumed : 1;
    }
    EXPECT_EQ(pos, s.size());
    // Broken bytes: an invalid UTF-8 lead, a control byte inside a CSI sequence.
    EXPECT_EQ(decode("\xff" "a").consumed, 1u);
    EXPECT_FALSE(decode("\xff").has_key);
    TermDecoded d = decode("\x1b[1\x03");
    EXPECT_EQ(d.consumed, 3u);
    EXPECT_FALSE(d.has_key);
    EXPECT_EQ(decode("\xc3" "a").consumed, 1u);
}

TEST(terminal_keys, terminfo_sequences_come_first_and_may_wait) {
    std::vector<TermSeq> extra = {{"\x1b[[[Q", TK_F1 + 9, 0}, {"\x1b[Z", TK_TAB, S},
                                  {"\x1bOw", TK_F1 + 8, C}};
    TermDecoded d = decode("\x1b[[[Q", false, extra);
    EXPECT_EQ(d.consumed, 5u);
    EXPECT_EQ(d.key.code, 0x4400); // F10
    EXPECT_EQ(decode("\x1b[[[", false, extra).consumed, 0u) << "a prefix of a terminfo key waits";
    d = decode("\x1bOw", false, extra);
    EXPECT_EQ(d.key.code, 0x6600); // Ctrl+F9 instead of keypad 7
    EXPECT_EQ(d.key.shift, C);
    d = decode("\x1b[A", false, extra);
    EXPECT_EQ(d.key.code, 0x4800) << "the built-in forms still apply";
}

TEST(terminal_keys, pc_tables_for_named_keys_and_characters) {
    struct Named {
        int key;
        unsigned mods;
        std::uint16_t code;
    } named[] = {
        {TK_F1, 0, 0x3B00},         {TK_F1 + 9, 0, 0x4400},   {TK_F1 + 9, S, 0x5D00},
        {TK_F1 + 9, C, 0x6700},     {TK_F1 + 9, A, 0x7100},   {TK_HOME, C, 0x7700},
        {TK_END, C, 0x7500},        {TK_PGUP, C, 0x8400},     {TK_PGDN, C, 0x7600},
        {TK_ESC, 0, 0x011B},        {TK_ENTER, 0, 0x1C0D},    {TK_TAB, S, 0x0F00},
        {TK_BACKSPACE, 0, 0x0E08},  {TK_INS, 0, 0x5200},      {TK_DEL, 0, 0x5300},
        {TK_KP_PLUS, 0, 0x4E2B},    {TK_KP_MINUS, 0, 0x4A2D}, {TK_LEFT, A | C, 0x9B00},
        {TK_NONE, 0, 0},
    };
    for (const Named& n : named) {
        KeyEvent ev = pc_key_named(n.key, n.mods);
        EXPECT_EQ(ev.code, n.code) << n.key << " " << n.mods;
        EXPECT_EQ(ev.shift, n.code ? n.mods : 0u);
    }
    struct Char {
        char32_t cp;
        unsigned mods;
        std::uint16_t code;
        unsigned shift;
    } chars[] = {
        {U'y', 0, 0x1579, 0},       {U'y', C, 0x1519, C},     {U'Y', C, 0x1519, C},
        {U'i', A | C, 0x1700, A | C}, {U'1', A | C, 0x7800, A | C}, {U'8', A, 0x7F00, A},
        {U'!', A, 0x7800, A | S},       {U'a', S, 0x1E41, S},     {U'\u2502', 0, 0x00B3, 0},
        {U'\u00e9', A, 0, 0},       {U'1', C, 0, 0},          {U'\u4e2d', 0, 0, 0},
    };
    for (const Char& c : chars) {
        KeyEvent ev = pc_key_char(c.cp, c.mods);
        EXPECT_EQ(ev.code, c.code) << std::hex << unsigned(c.cp) << " " << c.mods;
        EXPECT_EQ(ev.shift, c.shift) << std::hex << unsigned(c.cp);
    }
}

// SGR mouse reports: a left press is a click on its cell; the wheel is Up / Down; releases,
// other buttons, motion and places off the 80 x 25 screen are consumed without a key.
TEST(terminal_keys, sgr_mouse_reports) {
    struct MouseCase {
        const char* bytes;
        bool has_key;
        std::uint16_t code;
        int col, row;
    };
    const MouseCase cases[] = {
        {"\x1b[<0;12;3M", true, KEY_CODE_CLICK, 12, 3},
        {"\x1b[<0;80;25M", true, KEY_CODE_CLICK, 80, 25},
        {"\x1b[<4;1;1M", true, KEY_CODE_CLICK, 1, 1},   // Shift held with the press
        {"\x1b[<64;5;5M", true, 0x4800, 0, 0},           // wheel up: Up
        {"\x1b[<65;5;5M", true, 0x5000, 0, 0},           // wheel down: Down
        {"\x1b[<0;12;3m", false, 0, 0, 0},               // the release
        {"\x1b[<2;12;3M", false, 0, 0, 0},               // right button
        {"\x1b[<32;12;3M", false, 0, 0, 0},              // motion with the button held
        {"\x1b[<0;81;3M", false, 0, 0, 0},               // off the screen
        {"\x1b[<0;0;3M", false, 0, 0, 0},
        {"\x1b[<0;12M", false, 0, 0, 0},                 // a field missing
    };
    for (const MouseCase& c : cases) {
        std::string s(c.bytes);
        SCOPED_TRACE(hex(s));
        TermDecoded d = decode(s);
        EXPECT_EQ(d.consumed, s.size());
        ASSERT_EQ(d.has_key, c.has_key);
        if (!c.has_key)
            continue;
        EXPECT_EQ(d.key.code, c.code) << std::hex << d.key.code;
        EXPECT_EQ(d.key.col, c.col);
        EXPECT_EQ(d.key.row, c.row);
    }
    // Cut short, a report waits for the rest; a key right after it is read next.
    EXPECT_EQ(decode("\x1b[<0;12").consumed, 0u);
    TermDecoded d = decode("\x1b[<0;2;2Mx");
    EXPECT_EQ(d.consumed, 9u);
    EXPECT_EQ(d.key.code, KEY_CODE_CLICK);
}
