// Terminal key decoding: turns the bytes a terminal sends (plain characters, control characters,
// ESC-prefixed Alt keys, CSI and SS3 sequences of xterm, tmux, the Linux console and rxvt, the
// modifyOtherKeys form CSI 27;mod;code~ and the kitty form CSI code;mod u) into the PC's 16-bit
// key codes and shift state. Pure functions over bytes, so the terminal front end has a single
// source of truth and the table is tested without a terminal. The window front end reuses the
// PC code tables (pc_key_named, pc_key_char).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/frontend.h"

// Keys without a character of their own, independent of how any terminal encodes them.
enum TermKeyId : int {
    TK_NONE = 0,
    TK_F1 = 1, // TK_F1 + n - 1 is Fn, up to F12
    TK_F12 = 12,
    TK_HOME,
    TK_END,
    TK_PGUP,
    TK_PGDN,
    TK_INS,
    TK_DEL,
    TK_UP,
    TK_DOWN,
    TK_LEFT,
    TK_RIGHT,
    TK_ESC,
    TK_ENTER,
    TK_TAB,
    TK_BACKSPACE,
    TK_KP_PLUS, // the grey keys of the numeric keypad
    TK_KP_MINUS,
    TK_KP_STAR,
    TK_KP_SLASH,
    TK_KP_ENTER,
};

// The PC code of a named key held with modifiers (SHIFT_LEFT, SHIFT_CTRL, SHIFT_ALT; Alt wins
// over Ctrl, Ctrl over Shift, as on the PC). The event's shift is the modifiers given.
KeyEvent pc_key_named(int key, unsigned mods);

// The PC code of a character (a Unicode code point) typed with modifiers: letters, digits and
// punctuation get the scan code of their US-layout key; Alt gives the Alt code (Alt+1 0x7800),
// Ctrl a control character (Ctrl+Y 0x1519); a shifted character without reported modifiers gets
// SHIFT_LEFT; other characters are code page 437 bytes. Code 0 when the PC has no such key.
KeyEvent pc_key_char(char32_t cp, unsigned mods);

// An extra sequence the terminal's description names (terminfo kf1, khome, ...).
struct TermSeq {
    std::string bytes;
    int key = TK_NONE;  // a TermKeyId
    unsigned mods = 0;
};

struct TermDecoded {
    std::size_t consumed = 0; // 0: the bytes are the start of a longer sequence, wait for more
    bool has_key = false;     // false: the bytes were consumed but mean no PC key (ignored)
    KeyEvent key;
};

// Decodes the first key of the n bytes at p. With at_timeout false, a lone ESC or an unfinished
// sequence gives consumed 0; once the ESC timeout has passed the caller asks again with
// at_timeout true, and the bytes are taken as they are (a lone ESC is the Esc key, ESC [ is
// Alt+[). The extra sequences are tried first, longest match. n 0 gives consumed 0.
TermDecoded term_decode(const unsigned char* p, std::size_t n, bool at_timeout,
                        const std::vector<TermSeq>& extra);
