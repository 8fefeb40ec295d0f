// The headless front end: no output device. Keys come from a script of whitespace-separated
// items (key names with Alt+/Ctrl+/Shift+, "text", raw codes, dump:/attrs:/png:/gtext: files,
// sleep: moves of its own clock,
// click:COL,ROW a mouse click, wheel:up / wheel:down, close as the window being closed, ~ for keys typed ahead, #
// comments). Interactive programs are only logged; the commander's shell commands run with stdin
// from /dev/null and stdout on stderr.
#include "platform/headless.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/child_process.h"
#include "platform/cp437.h"
#include "platform/frontends.h"
#include "platform/graphics.h"
#include "platform/graphics_text.h"
#include "platform/terminal_graphics.h"
#include "platform/keyboard.h"
#include "platform/quit_request.h"
#include "platform/screen.h"
#include "platform/terminal_keys.h"

// Feeds a program scripted input and lets its screen be written to files. parse_script turns the
// whole script into a list of items, or gives the position and text of the first error;
// make_headless_frontend puts that list into one shared state, and the front end's waiting calls
// then hand out its keys in order. Items that are not keys are carried out inside those waiting
// calls, so a dump shows the screen as the program left it when it asked for input. Starting
// another script replaces the items, the clock and the command log together.
extern char** environ;

namespace {

enum class ItemKind { Key, Dump, Attrs, Png, GraphText, Sleep, Close };

// One step of the script. key and ahead matter only for Key items, which clicks and wheel notches
// are too; path serves the four kinds that write a file, ms only Sleep.
struct Item {
    ItemKind kind = ItemKind::Key;
    KeyEvent key;
    bool ahead = false; // a key typed ahead with '~'
    std::string path;
    std::int64_t ms = 0;
};

struct HeadlessState {
    std::vector<Item> items;
    // Index of the first item not yet carried out or handed over; it only grows until another
    // script is installed.
    std::size_t next = 0;
    // Starts at the real time, then moves only by sleep items and delay_ms, so how fast the
    // program really runs does not decide whether a wait times out.
    std::int64_t clock_ms = 0;
    std::vector<std::string> commands;
};

// Shared by every HeadlessFrontend, which has no fields of its own: making a second one also
// replaces the script of the first.
HeadlessState state;
// When set, script errors and running out of keys throw instead of ending the process. It is kept
// outside the state, so a new script does not reset it.
bool throw_mode = false;

// ---- key names -------------------------------------------------------------------------------

// Names of the keys without a character of their own; the PC codes come from the tables the
// terminal and window front ends decode into.
struct KeyName {
    const char* name;
    int key; // a TermKeyId
};

constexpr KeyName KEY_NAMES[] = {
    {"Esc", TK_ESC},       {"Escape", TK_ESC},       {"Enter", TK_ENTER},
    {"Return", TK_ENTER},  {"Tab", TK_TAB},          {"Backspace", TK_BACKSPACE},
    {"Ins", TK_INS},       {"Insert", TK_INS},       {"Del", TK_DEL},
    {"Delete", TK_DEL},    {"Home", TK_HOME},        {"End", TK_END},
    {"PgUp", TK_PGUP},     {"PageUp", TK_PGUP},      {"PgDn", TK_PGDN},
    {"PageDown", TK_PGDN}, {"Up", TK_UP},            {"Down", TK_DOWN},
    {"Left", TK_LEFT},     {"Right", TK_RIGHT},      {"GreyPlus", TK_KP_PLUS},
    {"GreyMinus", TK_KP_MINUS}, {"GreyStar", TK_KP_STAR},
};

// Modifier bits as the script parser collects them; shift_bits translates them to the SHIFT_ flags
// that a KeyEvent carries.
constexpr unsigned MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4;

unsigned shift_bits(unsigned mods) {
    unsigned s = 0;
    if (mods & MOD_SHIFT)
        s |= SHIFT_LEFT;
    if (mods & MOD_CTRL)
        s |= SHIFT_CTRL;
    if (mods & MOD_ALT)
        s |= SHIFT_ALT;
    return s;
}

// Compares without regard to case. Both strings must end together, so "Es" does not match "Esc".
bool iequals(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == 0;
}

// Declared ahead because named_key passes "Space" on to it.
bool char_key(unsigned char c, unsigned mods, KeyEvent& ev);

// A named key with modifiers; false for an unknown name or a combination the PC gives no code.
bool named_key(const std::string& name, unsigned mods, KeyEvent& ev) {
    if (iequals(name, "Space"))
        return char_key(' ', mods, ev);
    int key = TK_NONE;
    // F1 to F12: the digits must reach the end of the name, so "F1x" and "F13" leave key at
    // TK_NONE and are then looked up, in vain, in the name table. Adding n - 1 to TK_F1 relies on
    // the function key ids being consecutive.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f') &&
        std::isdigit(static_cast<unsigned char>(name[1]))) {
        char* end = nullptr;
        long n = std::strtol(name.c_str() + 1, &end, 10);
        if (*end == 0 && n >= 1 && n <= 12)
            key = static_cast<int>(TK_F1 + n - 1);
    }
    for (const KeyName& k : KEY_NAMES)
        if (key == TK_NONE && iequals(name, k.name))
            key = k.key;
    if (key == TK_NONE)
        return false;
    KeyEvent named = pc_key_named(key, shift_bits(mods));
    // Code 0 means that the combination has no PC code; ev is left as it was then, as it is for an
    // unknown name.
    if (named.code == 0)
        return false;
    ev = named;
    return true;
}

// Scan codes of the US PC keyboard for the printable ASCII characters.
struct CharKey {
    // 0 marks a character that no key of the table types; char_key refuses those.
    std::uint8_t scan = 0;
    bool shifted = false;
    char other = 0; // the character of the same key with the other Shift state
};

struct CharTable {
    CharKey keys[128];
};

// Within a row the scan codes run on without a gap, so a character's place gives its scan: 'e' is
// the third of the row starting at 0x10, hence 0x12. The lower and upper strings must stay equally
// long and in the same key order, since one index reads both.
CharTable build_char_table() {
    CharTable t{};
    struct Row {
        std::uint8_t first_scan;
        const char* lower;
        const char* upper;
    };
    const Row rows[] = {
        {0x02, "1234567890-=", "!@#$%^&*()_+"},
        {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
        {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
        {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    };
    for (const Row& r : rows)
        for (int i = 0; r.lower[i]; ++i) {
            std::uint8_t scan = static_cast<std::uint8_t>(r.first_scan + i);
            unsigned char lo = static_cast<unsigned char>(r.lower[i]);
            unsigned char up = static_cast<unsigned char>(r.upper[i]);
            t.keys[lo] = CharKey{scan, false, r.upper[i]};
            t.keys[up] = CharKey{scan, true, r.lower[i]};
        }
    // Space is the same with and without Shift, so it names itself as its other character.
    t.keys[static_cast<unsigned char>(' ')] = CharKey{0x39, false, ' '};
    return t;
}

const CharTable CHARS = build_char_table();

// Ctrl with a key that is not a letter gives a character only on these keys.
int ctrl_char_of_scan(std::uint8_t scan) {
    // -1 rather than 0 stands for "no character", because 0 is a real result: Ctrl+2 gives code
    // 0x0300.
    switch (scan) {
    case 0x03: return 0x00; // Ctrl+2
    case 0x07: return 0x1E; // Ctrl+6
    case 0x0C: return 0x1F; // Ctrl+-
    case 0x1A: return 0x1B; // Ctrl+[
    case 0x1B: return 0x1D; // Ctrl+]
    case 0x2B: return 0x1C; // Ctrl+backslash
    case 0x39: return 0x20; // Ctrl+Space
    default: return -1;
    }
}

// Builds the code from the scan code in the high byte and the character in the low byte. Alt is
// looked at first and leaves the low byte 0 except for Space, then Ctrl, then plain or shifted
// typing. Alt+a gives 0x1E00, Ctrl+a 0x1E01, a 0x1E61 and A 0x1E41. On false ev is unchanged.
bool char_key(unsigned char c, unsigned mods, KeyEvent& ev) {
    if (c >= 128 || CHARS.keys[c].scan == 0)
        return false;
    const CharKey& k = CHARS.keys[c];
    unsigned s = shift_bits(mods);
    if (mods & MOD_ALT) {
        if (k.scan == 0x39)
            ev.code = 0x3920;
        else if (k.scan >= 0x02 && k.scan <= 0x0D) // Alt+1 .. Alt+= are 0x7800 .. 0x8300
            ev.code = static_cast<std::uint16_t>((k.scan + 0x76) << 8);
        else
            ev.code = static_cast<std::uint16_t>(k.scan << 8);
    } else if (mods & MOD_CTRL) {
        int ch;
        // Letters count from 1 whatever their case: Ctrl+C is 'c' - 'a' + 1 = 3, with scan 0x2E
        // the code 0x2E03.
        if (std::isalpha(c))
            ch = std::tolower(c) - 'a' + 1;
        else
            ch = ctrl_char_of_scan(k.scan);
        if (ch < 0)
            return false;
        ev.code = static_cast<std::uint16_t>((k.scan << 8) | ch);
    } else {
        unsigned char out = c;
        // Shift+1 becomes '!' (0x0221). A character that already needs Shift stays as it is, so
        // Shift+A and A give the same event.
        if ((mods & MOD_SHIFT) && !k.shifted)
            out = static_cast<unsigned char>(k.other);
        // A shifted character given alone also reports Shift as held, as it would be when typed on
        // a real keyboard.
        if (k.shifted || (mods & MOD_SHIFT))
            s |= SHIFT_LEFT;
        ev.code = static_cast<std::uint16_t>((k.scan << 8) | out);
    }
    ev.shift = s;
    return true;
}

// Decodes one UTF-8 character from text at i (advancing i); returns false for bad UTF-8.
bool next_utf8(const std::string& text, std::size_t& i, char32_t& ch) {
    // The caller must make sure that i is inside the text. On failure i stays where it was.
    unsigned char b = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte tell how many bytes follow: 110 one, 1110 two, 11110 three. A
    // continuation byte in first place gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size())
        return false;
    ch = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c >> 6) != 2)
            return false;
        // Each further byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives 0xE9.
        ch = (ch << 6) | (c & 0x3F);
    }
    i += extra + 1;
    return true;
}

// One character typed as part of a "text" item or given as a one-character key name.
bool typed_char(char32_t ch, KeyEvent& ev) {
    // Keys of the US layout come first, so that plain ASCII gets its scan code. The control
    // characters below have no entry in that table and fall through.
    if (ch < 128 && char_key(static_cast<unsigned char>(ch), 0, ev))
        return true;
    if (ch == '\t' || ch == '\n' || ch == '\r' || ch == 27) {
        // Tab and Esc have codes of their own; line feed and carriage return both become Enter.
        ev.code = ch == '\t' ? 0x0F09 : ch == 27 ? 0x011B : 0x1C0D;
        ev.shift = 0;
        return true;
    }
    int b = unicode_to_cp437(ch);
    if (b < 0)
        return false;
    // Characters without a key of their own come, as from Alt+keypad digits, without a scan code.
    ev.code = static_cast<std::uint16_t>(b);
    ev.shift = 0;
    return true;
}

// Takes decimal digits, or hexadecimal ones after 0x, and no sign. A bare "0x" is too short for
// the prefix test and fails at the x.
bool parse_number(const std::string& s, long long& v) {
    if (s.empty())
        return false;
    std::size_t i = 0;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        i = 2;
    }
    v = 0;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            d = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        else
            return false;
        v = v * base + d;
        // Checked after every digit, so v never grows far enough to overflow however long the
        // digit string is.
        if (v > 0xFFFFFFFFLL)
            return false;
    }
    return true;
}

// A key item: modifiers, then a key name, one character or (without modifiers) a raw code.
bool key_item(const std::string& tok, KeyEvent& ev, std::string& why) {
    std::string rest = tok;
    unsigned mods = 0;
    for (;;) {
        std::size_t plus = rest.find('+');
        // A plus at the very start or end is the key itself, not a separator: "Ctrl++" takes off
        // "Ctrl+" and leaves "+", while "Alt+" is not split and ends as an unknown name.
        if (plus == std::string::npos || plus == 0 || plus + 1 >= rest.size())
            break;
        std::string m = rest.substr(0, plus);
        if (iequals(m, "Alt"))
            mods |= MOD_ALT;
        else if (iequals(m, "Ctrl"))
            mods |= MOD_CTRL;
        else if (iequals(m, "Shift"))
            mods |= MOD_SHIFT;
        else
            break;
        rest = rest.substr(plus + 1);
    }
    // A single character is always that key, before names and raw codes are tried: "5" types the
    // digit five, and the raw code 5 has to be written "05" or "0x5".
    if (rest.size() == 1) {
        unsigned char c = static_cast<unsigned char>(rest[0]);
        if (mods == 0 ? typed_char(c, ev) : char_key(c, mods, ev))
            return true;
        why = "no PC key code for \"" + tok + "\"";
        return false;
    }
    if (named_key(rest, mods, ev))
        return true;
    long long v = 0;
    // Modifiers are not accepted with a raw code, since the number is already the finished code
    // and its shift state is set to 0.
    if (mods == 0 && std::isdigit(static_cast<unsigned char>(rest[0])) && parse_number(rest, v)) {
        if (v > 0xFFFF) {
            why = "key code out of range \"" + tok + "\"";
            return false;
        }
        ev.code = static_cast<std::uint16_t>(v);
        ev.shift = 0;
        return true;
    }
    // A character of several UTF-8 bytes is longer than one byte and so misses the test above; it
    // must make up the whole item.
    if (mods == 0) {
        std::size_t i = 0;
        char32_t ch = 0;
        if (next_utf8(rest, i, ch) && i == rest.size() && typed_char(ch, ev))
            return true;
    }
    // Tries the name again without modifiers, only to choose the message: a known name means that
    // the combination is at fault, not the spelling.
    if (mods != 0 && named_key(rest, 0, ev))
        why = "no PC key code for \"" + tok + "\"";
    else
        why = "unknown key name \"" + tok + "\"";
    return false;
}

// ---- script parsing ----------------------------------------------------------------------------

struct ParseError {
    // Both count from 1; the column counts bytes, so a character of two UTF-8 bytes moves it by
    // two.
    int line, col;
    std::string what;
};

bool starts_with(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Reads items from left to right and stops at the first error. On false, out may already hold the
// items before it; the callers keep their list local and drop it.
bool parse_script(const std::string& text, std::vector<Item>& out, ParseError& err) {
    std::size_t i = 0;
    int line = 1;
    std::size_t line_start = 0;
    // Fills in err and returns false, so that an error can be reported in one return statement. No
    // item spans lines, so line and line_start still belong to the item that failed.
    auto fail = [&](std::size_t at, const std::string& what) {
        err = ParseError{line, static_cast<int>(at - line_start) + 1, what};
        return false;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++i;
            ++line;
            line_start = i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // Starts a comment only where an item could begin; inside an item, as in "dump:a#b", it is
        // an ordinary character. The newline is left for the outer loop, which counts it.
        if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        std::size_t start = i;
        bool ahead = false;
        // A ~ before a blank or at the end of the script is not a prefix but the character itself,
        // and "~~" is that character typed ahead.
        if (c == '~' && i + 1 < text.size() && !std::isspace(static_cast<unsigned char>(text[i + 1]))) {
            ahead = true;
            ++i;
        }
        if (text[i] == '"') {
            // "text": the characters one by one; \" and \\ stand for a quote and a backslash.
            ++i;
            std::string chars;
            bool closed = false;
            while (i < text.size()) {
                char t = text[i];
                if (t == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Other backslashes stay as they are: \n in a text is a backslash and an n, not a
                // line end.
                if (t == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    chars += text[i + 1];
                    i += 2;
                    continue;
                }
                // A text has to close on its own line; stopping here leaves closed false, which is
                // reported at the opening quote.
                if (t == '\n')
                    break;
                chars += t;
                ++i;
            }
            if (!closed)
                return fail(start, "text without its closing quote");
            std::size_t k = 0;
            // Every character becomes an item of its own, and ~ before the text marks all of them
            // as typed ahead.
            while (k < chars.size()) {
                char32_t ch = 0;
                Item it;
                it.ahead = ahead;
                if (!next_utf8(chars, k, ch))
                    return fail(start, "text that is not UTF-8");
                if (!typed_char(ch, it.key))
                    return fail(start, "a character of the text has no PC key code");
                out.push_back(it);
            }
            continue;
        }
        // An item ends only at white space, so file names in the script cannot contain blanks.
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string tok = text.substr(ahead ? start + 1 : start, i - (ahead ? start + 1 : start));
        Item it;
        if (starts_with(tok, "dump:") || starts_with(tok, "attrs:") || starts_with(tok, "png:") ||
            starts_with(tok, "gtext:")) {
            std::size_t colon = tok.find(':');
            // The prefixes tested above differ in their first letter, so that letter is enough to
            // tell them apart. A new prefix has to keep this true.
            it.kind = tok[0] == 'd'   ? ItemKind::Dump
                      : tok[0] == 'a' ? ItemKind::Attrs
                      : tok[0] == 'g' ? ItemKind::GraphText
                                      : ItemKind::Png;
            it.path = tok.substr(colon + 1);
            if (it.path.empty())
                return fail(start, "\"" + tok + "\" needs a file name");
            if (ahead)
                return fail(start, "only keys can be typed ahead");
            out.push_back(it);
            continue;
        }
        if (tok == "close") {
            if (ahead)
                return fail(start, "only keys can be typed ahead");
            it.kind = ItemKind::Close;
            out.push_back(it);
            continue;
        }
        if (starts_with(tok, "sleep:")) {
            long long v = 0;
            std::string num = tok.substr(6);
            if (!std::isdigit(static_cast<unsigned char>(num.empty() ? 'x' : num[0])) ||
                !parse_number(num, v))
                return fail(start, "\"" + tok + "\" needs a number of milliseconds");
            if (ahead)
                return fail(start, "only keys can be typed ahead");
            it.kind = ItemKind::Sleep;
            it.ms = v;
            out.push_back(it);
            continue;
        }
        if (starts_with(tok, "click:")) {
            // click:COL,ROW a left click on that cell of the 80 x 25 screen.
            std::string at = tok.substr(6);
            std::size_t comma = at.find(',');
            long long col = 0, row = 0;
            // The order matters: the comma is known to have something on both sides before the
            // characters there are read. "click:10,5" has its comma at index 2 and gives column
            // 10, row 5; both count from 1.
            if (comma == std::string::npos || comma == 0 || comma + 1 >= at.size() ||
                !std::isdigit(static_cast<unsigned char>(at[0])) ||
                !std::isdigit(static_cast<unsigned char>(at[comma + 1])) ||
                !parse_number(at.substr(0, comma), col) ||
                !parse_number(at.substr(comma + 1), row) || col < 1 || col > 80 || row < 1 ||
                row > 25)
                return fail(start, "\"" + tok + "\" needs a cell COLUMN,ROW within 80 x 25");
            it.key.code = KEY_CODE_CLICK;
            it.key.col = int(col);
            it.key.row = int(row);
            it.ahead = ahead;
            out.push_back(it);
            continue;
        }
        if (tok == "wheel:up" || tok == "wheel:down") {
            // One notch of the wheel, as the front ends deliver it: an Up or Down key.
            it.key = pc_key_named(tok == "wheel:up" ? TK_UP : TK_DOWN, 0);
            it.ahead = ahead;
            out.push_back(it);
            continue;
        }
        std::string why;
        // Whatever no earlier branch took must be a key, so a misspelt item word is reported as an
        // unknown key name.
        if (!key_item(tok, it.key, why))
            return fail(start, why);
        it.ahead = ahead;
        out.push_back(it);
    }
    return true;
}

// ---- running the script ------------------------------------------------------------------------

std::int64_t real_time_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool write_file(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        return false;
    f << data;
    return static_cast<bool>(f);
}

// A file that cannot be written is only reported on stderr; the script goes on.
void run_item(const Item& it) {
    switch (it.kind) {
    case ItemKind::Sleep:
        state.clock_ms += it.ms;
        break;
    case ItemKind::Dump:
        if (!write_file(it.path, headless_dump_text()))
            std::fprintf(stderr, "headless: cannot write %s\n", it.path.c_str());
        break;
    case ItemKind::Attrs:
        if (!write_file(it.path, headless_dump_attrs()))
            std::fprintf(stderr, "headless: cannot write %s\n", it.path.c_str());
        break;
    case ItemKind::GraphText:
        if (!write_file(it.path, headless_dump_graph_text()))
            std::fprintf(stderr, "headless: cannot write %s\n", it.path.c_str());
        break;
    case ItemKind::Png:
        if (gfx_write_png(it.path) != 0)
            std::fprintf(stderr, "headless: cannot write %s\n", it.path.c_str());
        break;
    case ItemKind::Close:
        quit_request();
        break;
    // run_pending stops before a key, so keys do not come here; the case completes the switch.
    case ItemKind::Key:
        break;
    }
}

// Carries out the items before the next key (or to the end of the script).
// A "close" stops there, so that the program answers it before the items after it are run.
void run_pending() {
    while (state.next < state.items.size() && state.items[state.next].kind != ItemKind::Key) {
        // next moves on before the item runs, so each item is carried out once even when several
        // waiting calls come before the next key.
        const Item& it = state.items[state.next++];
        run_item(it);
        if (it.kind == ItemKind::Close)
            break;
    }
}

// Called when the program wants a key and the script has none left. Exit status 3 tells this apart
// from a script error, which exits with 2.
[[noreturn]] void out_of_keys() {
    if (throw_mode)
        throw HeadlessOutOfKeys{};
    std::fflush(stdout);
    std::fputs("headless: out of keys\n", stderr);
    std::fflush(stderr);
    std::exit(3);
}

// A command line for the log: arguments joined by blanks, quoted where a blank or quote is in them.
std::string join_argv(const std::vector<std::string>& argv) {
    std::string line;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        if (i)
            line += ' ';
        const std::string& a = argv[i];
        // An empty argument is quoted too, or it would vanish from the line.
        bool plain = !a.empty() && a.find_first_of(" \t\n'\"\\$`;&|<>()*?") == std::string::npos;
        if (plain) {
            line += a;
        } else {
            line += '\'';
            // A quote inside single quotes has to close them, add an escaped quote and open them
            // again: it's becomes 'it'\''s'.
            for (char c : a)
                line += c == '\'' ? std::string("'\\''") : std::string(1, c);
            line += '\'';
        }
    }
    return line;
}

class HeadlessFrontend final : public Frontend {
  public:
    void present() override {}

    KeyEvent wait_key() override {
        // Runs first, so dumps at the end of the script are still written before out_of_keys ends
        // the run.
        run_pending();
        if (quit_pending()) return KeyEvent{}; // a "close" item: the key stays for later
        if (state.next >= state.items.size())
            out_of_keys();
        return state.items[state.next++].key;
    }

    // Only a key marked with ~ counts as waiting; a plain key comes when the program really waits
    // for one. Asking is not free of effects: the sleeps and dumps before the next key are carried
    // out here.
    bool key_waiting() override {
        run_pending();
        return state.next < state.items.size() && state.items[state.next].ahead;
    }

    bool wait_key_until(std::int64_t deadline_ms) override {
        run_pending();
        // A key typed ahead is waiting whatever the time; a plain key item comes only if the
        // sleeps before it have not used up the wait.
        if (state.next < state.items.size() && state.items[state.next].ahead)
            return true;
        // With the clock at 1000 and a deadline of 1500, "sleep:600" brings it to 1600 and the
        // wait times out, keeping the key for a later call; "sleep:300" brings it to 1300 and the
        // key arrives in time. This comes before the check for the end of the script, so a wait
        // whose time is up still ends normally there.
        if (state.clock_ms >= deadline_ms)
            return false;
        if (state.next >= state.items.size())
            out_of_keys();
        // The key is only announced, not taken; wait_key hands it over.
        return true;
    }

    std::int64_t now_ms() override { return state.clock_ms; }

    // Returns at once: the pause exists only on the script's clock.
    void delay_ms(int ms) override {
        if (ms > 0)
            state.clock_ms += ms;
    }

    void bell() override {}

    int run_shell(const std::string& line) override {
        state.commands.push_back(line);
        // Written out before the child starts, so that the program's own earlier output comes
        // before the command's.
        std::fflush(stdout);
        std::fflush(stderr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        // The child's stdout becomes a copy of its stderr, which keeps command output out of
        // whatever the program itself writes to stdout.
        posix_spawn_file_actions_adddup2(&fa, 2, 1);
        const char* args[] = {"/bin/sh", "-c", line.c_str(), nullptr};
        pid_t pid = 0;
        int rc = posix_spawn(&pid, "/bin/sh", &fa, nullptr, const_cast<char* const*>(args), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0)
            return 127;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0)
            if (errno != EINTR)
                return 127;
        return child_exit_status(status);
    }

    int run_shell_shown(const std::string& line, std::string& output, bool& on_terminal) override {
        state.commands.push_back(line);
        // There is no terminal to show the output on, so it is always collected into output for
        // the caller.
        on_terminal = false;
        return run_shell_collect(line, output);
    }

    // Nothing is started: the command line goes to the log and to stderr, and the program is told
    // that it succeeded.
    int run_program(const std::vector<std::string>& argv) override {
        std::string line = join_argv(argv);
        state.commands.push_back(line);
        std::fflush(stdout);
        std::fprintf(stderr, "headless: run: %s\n", line.c_str());
        return 0;
    }

    void enter_graphics() override {}
    void leave_graphics() override {}
};

} // namespace

std::unique_ptr<Frontend> make_headless_frontend(const std::string& script_text,
                                                 const std::string& script_name) {
    // Parsed into a local list first, so a script error that throws leaves the running script and
    // its log untouched.
    std::vector<Item> items;
    ParseError err{};
    if (!parse_script(script_text, items, err)) {
        std::ostringstream msg;
        msg << "headless: " << (script_name.empty() ? "<keys>" : script_name) << ':' << err.line
            << ':' << err.col << ": " << err.what;
        if (throw_mode)
            throw HeadlessScriptError{msg.str()};
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", msg.str().c_str());
        std::exit(2);
    }
    state.items = std::move(items);
    state.next = 0;
    state.clock_ms = real_time_ms();
    state.commands.clear();
    return std::make_unique<HeadlessFrontend>();
}

// A fresh start: the power-on screen and Insert toggle, then the new front end.
static void install(std::unique_ptr<Frontend> fe) {
    scr_reset();
    kbd_set_insert(true);
    platform_set_frontend(std::move(fe));
}

// Only parses: nothing is run or installed, and errors come back as line:column: text whatever the
// throw setting. problem is written only on false.
bool headless_script_valid(const std::string& script_text, std::string& problem) {
    std::vector<Item> items;
    ParseError err{0, 0, ""};
    if (parse_script(script_text, items, err)) return true;
    problem = std::to_string(err.line) + ":" + std::to_string(err.col) + ": " + err.what;
    return false;
}

void headless_start(const std::string& script_text) {
    install(make_headless_frontend(script_text, ""));
}

// False means that the file could not be opened or read. An error in the script itself takes the
// path of make_headless_frontend, a throw or an exit. An empty file is a valid script without
// keys.
bool headless_start_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    if (f.bad())
        return false;
    install(make_headless_frontend(ss.str(), path));
    return true;
}

void headless_set_throw_on_out_of_keys(bool on) { throw_mode = on; }

// Refers to the live log: later commands appear in it, and the next script empties it.
const std::vector<std::string>& headless_commands() { return state.commands; }

std::string headless_dump_text() {
    std::string out;
    // Room for three UTF-8 bytes per cell, the most a code page 437 character needs, and a newline
    // per row.
    out.reserve(SCREEN_ROWS * (SCREEN_COLS * 3 + 1));
    const Cell* cells = scr_cells();
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int col = 0; col < SCREEN_COLS; ++col)
            append_utf8(out, cp437_to_unicode(cells[row * SCREEN_COLS + col].ch));
        out += '\n';
    }
    return out;
}

std::string headless_dump_graph_text() {
    // The picture box of an 80 x 25 terminal of unknown cell size, one row kept free.
    constexpr int cols = SCREEN_COLS, rows = SCREEN_ROWS - 1;
    int pic_cols = 0, pic_rows = 0;
    term_gfx_fit(cols, rows, 0, 0, pic_cols, pic_rows);
    const std::vector<GraphTextCell> grid = gfx_text_grid(pic_cols, pic_rows, cols, rows);
    std::string out;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const unsigned char ch = grid[std::size_t(row * cols + col)].ch;
            // Cells without text become blanks, so every row has the same number of characters and
            // columns line up.
            append_utf8(out, ch ? cp437_to_unicode(ch) : U' ');
        }
        out += '\n';
    }
    return out;
}

std::string headless_dump_attrs() {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    // Two digits per cell, a blank between cells and a newline make exactly three bytes per
    // column.
    out.reserve(SCREEN_ROWS * SCREEN_COLS * 3);
    const Cell* cells = scr_cells();
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int col = 0; col < SCREEN_COLS; ++col) {
            std::uint8_t a = cells[row * SCREEN_COLS + col].attr;
            if (col)
                out += ' ';
            // The high four bits come first, so attribute 0x1F is written as "1f".
            out += HEX[a >> 4];
            out += HEX[a & 0x0F];
        }
        out += '\n';
    }
    return out;
}
