// Terminal key decoding into PC key codes. The PC tables follow the BIOS keyboard service: a
// code is scan code x 256 + character, Alt and the keys without a character give character 0.
#include "platform/terminal_keys.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace {

constexpr unsigned MODS = SHIFT_LEFT | SHIFT_CTRL | SHIFT_ALT;
constexpr unsigned char ESC = 0x1B;

// Scan code of the US-layout key that types each printable ASCII character (0x20..0x7E).
constexpr unsigned char ascii_scan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};

bool us_shifted(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c < 0x80 && std::strchr("~!@#$%^&*()_+{}|:\"<>?", int(c)) &&
                                      c != 0);
}

struct NamedCodes {
    std::uint16_t plain, shift, ctrl, alt;
};

NamedCodes named_codes(int key) {
    if (key >= TK_F1 && key <= TK_F1 + 9) {
        std::uint16_t i = std::uint16_t((key - TK_F1) << 8);
        return {std::uint16_t(0x3B00 + i), std::uint16_t(0x5400 + i), std::uint16_t(0x5E00 + i),
                std::uint16_t(0x6800 + i)};
    }
    switch (key) {
    case TK_F1 + 10: return {0x8500, 0x8700, 0x8900, 0x8B00};
    case TK_F12: return {0x8600, 0x8800, 0x8A00, 0x8C00};
    case TK_HOME: return {0x4700, 0x4700, 0x7700, 0x9700};
    case TK_UP: return {0x4800, 0x4800, 0x8D00, 0x9800};
    case TK_PGUP: return {0x4900, 0x4900, 0x8400, 0x9900};
    case TK_LEFT: return {0x4B00, 0x4B00, 0x7300, 0x9B00};
    case TK_RIGHT: return {0x4D00, 0x4D00, 0x7400, 0x9D00};
    case TK_END: return {0x4F00, 0x4F00, 0x7500, 0x9F00};
    case TK_DOWN: return {0x5000, 0x5000, 0x9100, 0xA000};
    case TK_PGDN: return {0x5100, 0x5100, 0x7600, 0xA100};
    case TK_INS: return {0x5200, 0x5200, 0x9200, 0xA200};
    case TK_DEL: return {0x5300, 0x5300, 0x9300, 0xA300};
    case TK_ESC: return {0x011B, 0x011B, 0x011B, 0x0100};
    case TK_ENTER: return {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00};
    case TK_TAB: return {0x0F09, 0x0F00, 0x9400, 0xA500};
    case TK_BACKSPACE: return {0x0E08, 0x0E08, 0x0E7F, 0x0E00};
    case TK_KP_PLUS: return {0x4E2B, 0x4E2B, 0x9000, 0x4E00};
    case TK_KP_MINUS: return {0x4A2D, 0x4A2D, 0x8E00, 0x4A00};
    case TK_KP_STAR: return {0x372A, 0x372A, 0x9600, 0x3700};
    case TK_KP_SLASH: return {0x352F, 0x352F, 0x9500, 0xA400};
    case TK_KP_ENTER: return {0x1C0D, 0x1C0D, 0x1C0A, 0xA600};
    default: return {0, 0, 0, 0};
    }
}

TermDecoded key_result(std::size_t consumed, KeyEvent ev) {
    TermDecoded d;
    d.consumed = consumed;
    d.has_key = ev.code != 0;
    if (d.has_key)
        d.key = ev;
    return d;
}

TermDecoded no_key(std::size_t consumed) {
    TermDecoded d;
    d.consumed = consumed;
    return d;
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); Meta counts as Alt.
unsigned xterm_mods(long m) {
    if (m < 2)
        return 0;
    unsigned b = unsigned(m - 1), r = 0;
    if (b & 1)
        r |= SHIFT_LEFT;
    if (b & (2 | 8))
        r |= SHIFT_ALT;
    if (b & 4)
        r |= SHIFT_CTRL;
    return r;
}

// The kitty protocol's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Super, 16 Hyper,
// 32 Meta, 64 CapsLock, 128 NumLock); Meta counts as Alt, the rest is not a PC modifier.
unsigned kitty_mods(long m) {
    if (m < 2)
        return 0;
    unsigned b = unsigned(m - 1), r = 0;
    if (b & 1)
        r |= SHIFT_LEFT;
    if (b & (2 | 32))
        r |= SHIFT_ALT;
    if (b & 4)
        r |= SHIFT_CTRL;
    return r;
}

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot start one.
std::size_t utf8_length(unsigned char c) {
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return 2;
    if (c >= 0xE0 && c <= 0xEF)
        return 3;
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    return 0;
}

// Decodes a complete UTF-8 sequence of length len; false when malformed.
bool utf8_value(const unsigned char* p, std::size_t len, char32_t& cp) {
    static const unsigned char lead_mask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    cp = p[0] & lead_mask[len];
    for (std::size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return false;
        cp = cp << 6 | (p[i] & 0x3F);
    }
    static const char32_t min_value[5] = {0, 0, 0x80, 0x800, 0x10000};
    return cp >= min_value[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// A control character 0x00..0x1F or 0x7F as the key that types it, with extra modifiers.
KeyEvent control_key(unsigned char c, unsigned extra) {
    switch (c) {
    case 0x0D: return pc_key_named(TK_ENTER, extra);
    case 0x09: return pc_key_named(TK_TAB, extra);
    case 0x08:
    case 0x7F: return pc_key_named(TK_BACKSPACE, extra);
    case 0x1B: return pc_key_named(TK_ESC, extra);
    case 0x00: return pc_key_char(U'2', extra | SHIFT_CTRL);
    default:
        if (c >= 0x01 && c <= 0x1A)
            return pc_key_char(char32_t('a' + c - 1), extra | SHIFT_CTRL);
        // 0x1C..0x1F: Ctrl with \ ] ^ _
        return pc_key_char(char32_t("\\]^_"[c - 0x1C]), extra | SHIFT_CTRL);
    }
}

// A code point reported by modifyOtherKeys or the kitty protocol, with its modifiers.
KeyEvent reported_key(long code, unsigned mods) {
    switch (code) {
    case 13: return pc_key_named(TK_ENTER, mods);
    case 9: return pc_key_named(TK_TAB, mods);
    case 27: return pc_key_named(TK_ESC, mods);
    case 8:
    case 127: return pc_key_named(TK_BACKSPACE, mods);
    default: break;
    }
    // The kitty protocol's keypad and other functional keys live in the private use area.
    if (code >= 57399 && code <= 57408)
        return pc_key_char(char32_t('0' + code - 57399), mods);
    switch (code) {
    case 57409: return pc_key_char(U'.', mods);
    case 57410: return pc_key_named(TK_KP_SLASH, mods);
    case 57411: return pc_key_named(TK_KP_STAR, mods);
    case 57412: return pc_key_named(TK_KP_MINUS, mods);
    case 57413: return pc_key_named(TK_KP_PLUS, mods);
    case 57414: return pc_key_named(TK_KP_ENTER, mods);
    case 57415: return pc_key_char(U'=', mods);
    case 57416: return pc_key_char(U',', mods);
    case 57417: return pc_key_named(TK_LEFT, mods);
    case 57418: return pc_key_named(TK_RIGHT, mods);
    case 57419: return pc_key_named(TK_UP, mods);
    case 57420: return pc_key_named(TK_DOWN, mods);
    case 57421: return pc_key_named(TK_PGUP, mods);
    case 57422: return pc_key_named(TK_PGDN, mods);
    case 57423: return pc_key_named(TK_HOME, mods);
    case 57424: return pc_key_named(TK_END, mods);
    case 57425: return pc_key_named(TK_INS, mods);
    case 57426: return pc_key_named(TK_DEL, mods);
    default: break;
    }
    if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code > 0x10FFFF ||
        (code >= 0xE000 && code <= 0xF8FF))
        return KeyEvent{};
    return pc_key_char(char32_t(code), mods);
}

// The key number of the vt220 form CSI n ~ (also rxvt's CSI n ^ / $ / @).
int tilde_key(long n) {
    switch (n) {
    case 1:
    case 7: return TK_HOME;
    case 2: return TK_INS;
    case 3: return TK_DEL;
    case 4:
    case 8: return TK_END;
    case 5: return TK_PGUP;
    case 6: return TK_PGDN;
    case 11: case 12: case 13: case 14: case 15: return int(TK_F1 + (n - 11));
    case 17: case 18: case 19: case 20: case 21: return int(TK_F1 + 5 + (n - 17));
    case 23: return TK_F1 + 10;
    case 24: return TK_F12;
    default: return TK_NONE;
    }
}

// The key of a cursor-style final byte (CSI or SS3 A..D, H, F, P..S).
int letter_key(unsigned char f) {
    switch (f) {
    case 'A': return TK_UP;
    case 'B': return TK_DOWN;
    case 'C': return TK_RIGHT;
    case 'D': return TK_LEFT;
    case 'H': return TK_HOME;
    case 'F': return TK_END;
    case 'P': return TK_F1;
    case 'Q': return TK_F1 + 1;
    case 'R': return TK_F1 + 2;
    case 'S': return TK_F1 + 3;
    default: return TK_NONE;
    }
}

constexpr int max_params = 4;

struct Params {
    long v[max_params] = {-1, -1, -1, -1}; // -1: not given
    int count = 0;
    bool priv = false; // started with one of < = > ? (terminal reports, not keys)
};

// Parses the parameter bytes [b, e) of a CSI sequence: numbers separated by ';', sub-fields
// after ':' ignored.
Params parse_params(const unsigned char* b, const unsigned char* e) {
    Params ps;
    if (b < e && *b >= 0x3C && *b <= 0x3F) {
        ps.priv = true;
        return ps;
    }
    int idx = 0;
    bool sub = false;
    ps.count = b < e ? 1 : 0;
    for (const unsigned char* q = b; q < e; ++q) {
        if (*q == ';') {
            ++idx;
            sub = false;
            if (idx < max_params)
                ps.count = idx + 1;
        } else if (*q == ':') {
            sub = true;
        } else if (*q >= '0' && *q <= '9' && !sub && idx < max_params) {
            long& v = ps.v[idx];
            if (v < 0)
                v = 0;
            if (v < 100000000)
                v = v * 10 + (*q - '0');
        }
    }
    return ps;
}

// Decodes a complete CSI sequence (ESC [ params intermediates final).
KeyEvent csi_key(const Params& ps, bool intermediates, unsigned char f) {
    if (ps.priv || intermediates)
        return KeyEvent{};
    long p0 = ps.v[0], p1 = ps.v[1];
    if (f == '~') {
        if (p0 == 27)
            return reported_key(ps.v[2], xterm_mods(p1));
        int k = tilde_key(p0);
        return k ? pc_key_named(k, xterm_mods(p1)) : KeyEvent{};
    }
    if (f == '^' || f == '$' || f == '@') { // rxvt: Ctrl, Shift, Ctrl+Shift
        int k = tilde_key(p0);
        unsigned m = f == '^' ? SHIFT_CTRL : f == '$' ? SHIFT_LEFT : SHIFT_CTRL | SHIFT_LEFT;
        return k ? pc_key_named(k, m) : KeyEvent{};
    }
    if (f == 'u')
        return p0 >= 0 ? reported_key(p0, kitty_mods(p1)) : KeyEvent{};
    if (f == 'Z')
        return pc_key_named(TK_TAB, SHIFT_LEFT | xterm_mods(p1));
    if (f >= 'a' && f <= 'd') // rxvt: Shift + cursor key
        return pc_key_named(letter_key(std::uint8_t(f - 'a' + 'A')), SHIFT_LEFT);
    int k = letter_key(f);
    if (!k)
        return KeyEvent{};
    // P..S with a first parameter other than 1 would be a report (cursor position), not a key.
    if (f >= 'P' && f <= 'S' && p0 > 1)
        return KeyEvent{};
    return pc_key_named(k, xterm_mods(p1));
}

// Decodes a complete SS3 sequence (ESC O [digits ;] final).
KeyEvent ss3_key(const Params& ps, unsigned char f) {
    long m = ps.count >= 2 ? ps.v[1] : ps.v[0];
    unsigned mods = xterm_mods(m);
    if (f >= 'a' && f <= 'd') // rxvt: Ctrl + cursor key
        return pc_key_named(letter_key(std::uint8_t(f - 'a' + 'A')), SHIFT_CTRL);
    if (f >= 'p' && f <= 'y')
        return pc_key_char(char32_t('0' + (f - 'p')), mods);
    switch (f) {
    case 'j': return pc_key_named(TK_KP_STAR, mods);
    case 'k': return pc_key_named(TK_KP_PLUS, mods);
    case 'm': return pc_key_named(TK_KP_MINUS, mods);
    case 'o': return pc_key_named(TK_KP_SLASH, mods);
    case 'M': return pc_key_named(TK_KP_ENTER, mods);
    case 'n': return pc_key_char(U'.', mods);
    case 'X': return pc_key_char(U'=', mods);
    case 'l': return pc_key_char(U',', mods);
    default: break;
    }
    int k = letter_key(f);
    return k ? pc_key_named(k, mods) : KeyEvent{};
}

constexpr std::size_t max_sequence = 64;

// An SGR mouse report ESC [ < button ; column ; row M (press) or m (release): a left press is
// a click on its cell, the wheel (buttons 64 and 65) is Up and Down; anything else is dropped.
TermDecoded mouse_report(const unsigned char* b, const unsigned char* e, unsigned char f,
                         std::size_t consumed) {
    Params ps = parse_params(b, e);
    if (ps.priv || ps.count != 3 || f != 'M')
        return no_key(consumed);
    long button = ps.v[0], col = ps.v[1], row = ps.v[2];
    if (button < 0 || col < 1 || row < 1)
        return no_key(consumed);
    button &= ~long(4 | 8 | 16); // Shift, Alt and Ctrl held with the button
    if (button == 64)
        return key_result(consumed, pc_key_named(TK_UP, 0));
    if (button == 65)
        return key_result(consumed, pc_key_named(TK_DOWN, 0));
    if (button != 0 || col > 80 || row > 25)
        return no_key(consumed);
    KeyEvent ev;
    ev.code = KEY_CODE_CLICK;
    ev.col = int(col);
    ev.row = int(row);
    return key_result(consumed, ev);
}

// Bytes after ESC [ : returns the decode of the CSI sequence starting at p (p[0] ESC, p[1] '[').
TermDecoded decode_csi(const unsigned char* p, std::size_t n, bool at_timeout) {
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (n >= 3 && p[2] == '[') {
        if (n == 3)
            return at_timeout ? key_result(2, pc_key_char(U'[', SHIFT_ALT)) : no_key(0);
        if (p[3] >= 'A' && p[3] <= 'E')
            return key_result(4, pc_key_named(TK_F1 + (p[3] - 'A'), 0));
        return no_key(4);
    }
    std::size_t i = 2;
    while (i < n && p[i] >= 0x30 && p[i] <= 0x3F)
        ++i;
    std::size_t params_end = i;
    while (i < n && p[i] >= 0x20 && p[i] <= 0x2F)
        ++i;
    bool intermediates = i > params_end;
    if (i >= n) {
        if (i > max_sequence)
            return no_key(i);
        if (!at_timeout)
            return no_key(0);
        if (n == 2) // ESC [ alone: Alt+[
            return key_result(2, pc_key_char(U'[', SHIFT_ALT));
        return no_key(n);
    }
    unsigned char f = p[i];
    if (f < 0x40 || f > 0x7E) // broken sequence: drop what was read, keep the odd byte
        return no_key(i);
    if (p[2] == '<' && !intermediates && (f == 'M' || f == 'm'))
        return mouse_report(p + 3, p + params_end, f, i + 1);
    Params ps = parse_params(p + 2, p + params_end);
    return key_result(i + 1, csi_key(ps, intermediates, f));
}

TermDecoded decode_ss3(const unsigned char* p, std::size_t n, bool at_timeout) {
    std::size_t i = 2;
    while (i < n && ((p[i] >= '0' && p[i] <= '9') || p[i] == ';'))
        ++i;
    if (i >= n) {
        if (!at_timeout)
            return no_key(0);
        if (n == 2) // ESC O alone: Alt+O
            return key_result(2, pc_key_char(U'O', SHIFT_ALT));
        return no_key(n);
    }
    unsigned char f = p[i];
    if (f < 0x40 || f > 0x7E)
        return no_key(i);
    Params ps = parse_params(p + 2, p + i);
    return key_result(i + 1, ss3_key(ps, f));
}

// A UTF-8 character starting at p; extra modifiers apply (Alt after an ESC prefix).
TermDecoded decode_char(const unsigned char* p, std::size_t n, bool at_timeout, std::size_t skip,
                        unsigned mods) {
    std::size_t len = utf8_length(p[0]);
    if (len == 0)
        return no_key(skip + 1);
    if (n < len) {
        for (std::size_t i = 1; i < n; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return no_key(skip + i);
        return at_timeout ? no_key(skip + n) : no_key(0);
    }
    char32_t cp;
    if (!utf8_value(p, len, cp))
        return no_key(skip + 1);
    return key_result(skip + len, pc_key_char(cp, mods));
}

// Longest extra sequence that matches; sets wait when a longer one could still match.
const TermSeq* match_extra(const unsigned char* p, std::size_t n,
                           const std::vector<TermSeq>& extra, bool& wait) {
    const TermSeq* best = nullptr;
    wait = false;
    for (const TermSeq& s : extra) {
        std::size_t len = s.bytes.size();
        if (len == 0)
            continue;
        if (n >= len) {
            if (std::memcmp(p, s.bytes.data(), len) == 0 && (!best || len > best->bytes.size()))
                best = &s;
        } else if (std::memcmp(p, s.bytes.data(), n) == 0) {
            wait = true;
        }
    }
    return best;
}

} // namespace

KeyEvent pc_key_named(int key, unsigned mods) {
    mods &= MODS;
    NamedCodes c = named_codes(key);
    KeyEvent ev;
    ev.code = (mods & SHIFT_ALT) ? c.alt : (mods & SHIFT_CTRL) ? c.ctrl
              : (mods & SHIFT_LEFT) ? c.shift : c.plain;
    ev.shift = ev.code ? mods : 0;
    return ev;
}

KeyEvent pc_key_char(char32_t cp, unsigned mods) {
    mods &= MODS;
    KeyEvent ev;
    if (cp >= 0x20 && cp <= 0x7E) {
        unsigned scan = ascii_scan[cp - 0x20];
        bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
        if (mods & SHIFT_ALT) {
            if (cp == ' ')
                ev.code = 0x3920;
            else if (scan >= 0x02 && scan <= 0x0D) // the digit row: Alt+1 0x7800 .. Alt+= 0x8300
                ev.code = std::uint16_t((scan + 0x76) << 8);
            else
                ev.code = std::uint16_t(scan << 8);
            if (us_shifted(cp))
                mods |= SHIFT_LEFT;
        } else if (mods & SHIFT_CTRL) {
            if (letter)
                ev.code = std::uint16_t(scan << 8 | (cp & 0x1F));
            else if (cp == '2' || cp == '@')
                ev.code = 0x0300;
            else if (cp == '6' || cp == '^')
                ev.code = 0x071E;
            else if (cp == '-' || cp == '_')
                ev.code = 0x0C1F;
            else if (cp == '[' || cp == '{')
                ev.code = 0x1A1B;
            else if (cp == ']' || cp == '}')
                ev.code = 0x1B1D;
            else if (cp == '\\' || cp == '|')
                ev.code = 0x2B1C;
            else if (cp == ' ')
                ev.code = 0x3920;
        } else {
            char32_t ch = cp;
            if ((mods & SHIFT_LEFT) && cp >= 'a' && cp <= 'z')
                ch = cp - 32;
            ev.code = std::uint16_t(scan << 8 | ch);
            if (us_shifted(ch))
                mods |= SHIFT_LEFT;
        }
    } else if (cp >= 0x80 && !(mods & (SHIFT_ALT | SHIFT_CTRL))) {
        int b = unicode_to_cp437(cp);
        if (b >= 0x80)
            ev.code = std::uint16_t(b);
    }
    ev.shift = ev.code ? mods : 0;
    return ev;
}

TermDecoded term_decode(const unsigned char* p, std::size_t n, bool at_timeout,
                        const std::vector<TermSeq>& extra) {
    if (n == 0)
        return no_key(0);
    if (p[0] == ESC && !extra.empty()) {
        bool wait;
        const TermSeq* s = match_extra(p, n, extra, wait);
        if (wait && !at_timeout)
            return no_key(0);
        if (s)
            return key_result(s->bytes.size(), pc_key_named(s->key, s->mods));
    }
    unsigned char c = p[0];
    if (c != ESC) {
        if (c < 0x20 || c == 0x7F)
            return key_result(1, control_key(c, 0));
        return decode_char(p, n, at_timeout, 0, 0);
    }
    if (n == 1)
        return at_timeout ? key_result(1, pc_key_named(TK_ESC, 0)) : no_key(0);
    unsigned char c1 = p[1];
    if (c1 == '[')
        return decode_csi(p, n, at_timeout);
    if (c1 == 'O')
        return decode_ss3(p, n, at_timeout);
    if (c1 == ESC) // two Esc presses; the second one starts the next key
        return key_result(1, pc_key_named(TK_ESC, 0));
    if (c1 < 0x20 || c1 == 0x7F) {
        // ESC + a control character: Alt+Enter, Alt+Backspace; otherwise Ctrl+Alt+letter
        // (Ctrl+Alt+I arrives as ESC TAB).
        if (c1 == 0x0D || c1 == 0x08 || c1 == 0x7F)
            return key_result(2, control_key(c1, SHIFT_ALT));
        if (c1 == 0x09)
            return key_result(2, pc_key_char(U'i', SHIFT_ALT | SHIFT_CTRL));
        // Terminals type Ctrl+4 .. Ctrl+7 as 0x1C .. 0x1F (and Ctrl+2 as 0x00, which the
        // control table already reads as the digit), so with Alt these are Ctrl+Alt+digit.
        if (c1 >= 0x1C && c1 <= 0x1F)
            return key_result(2, pc_key_char(char32_t('4' + (c1 - 0x1C)), SHIFT_ALT | SHIFT_CTRL));
        return key_result(2, control_key(c1, SHIFT_ALT));
    }
    return decode_char(p + 1, n - 1, at_timeout, 1, SHIFT_ALT);
}
