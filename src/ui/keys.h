// Key codes of the PC keyboard as the system reads them: 16-bit values of scan code x 256 +
// character code (0 for keys without a character). Every screen compares the codes that
// kbd_getkey() returns against these names.
#pragma once

#include <cstdint>

constexpr int KEY_ESC = 0x011B;       // 283: leave the current screen
constexpr int KEY_BACKSPACE = 0x0E08; // 3592
constexpr int KEY_TAB = 0x0F09;       // 3849
constexpr int KEY_ENTER = 0x1C0D;     // 7181: choose, confirm
constexpr int KEY_Q = 0x1071;         // 4209: the letter q (file chooser left with F10)

constexpr int KEY_ALT_E = 0x1200;  // 4608
constexpr int KEY_CTRL_Y = 0x1519; // 5401
constexpr int KEY_Y = 0x1579;      // 5497
constexpr int KEY_ALT_I = 0x1700;  // 5888
constexpr int KEY_ALT_S = 0x1F00;  // 7936
constexpr int KEY_ALT_D = 0x2000;  // 8192
constexpr int KEY_CTRL_Z = 0x2C1A; // 11290
constexpr int KEY_Z = 0x2C7A;      // 11386
constexpr int KEY_CTRL_X = 0x2D18; // 11544
constexpr int KEY_X = 0x2D78;      // 11640
constexpr int KEY_ALT_C = 0x2E00;  // 11776
constexpr int KEY_ALT_B = 0x3000;  // 12288
constexpr int KEY_ALT_N = 0x3100;  // 12544

constexpr int KEY_F1 = 0x3B00;  // 15104: help for the current screen
constexpr int KEY_F2 = 0x3C00;  // 15360
constexpr int KEY_F3 = 0x3D00;  // 15616
constexpr int KEY_F4 = 0x3E00;  // 15872
constexpr int KEY_F5 = 0x3F00;  // 16128
constexpr int KEY_F6 = 0x4000;  // 16384
constexpr int KEY_F7 = 0x4100;  // 16640
constexpr int KEY_F8 = 0x4200;  // 16896
constexpr int KEY_F9 = 0x4300;  // 17152
constexpr int KEY_F10 = 0x4400; // 17408

constexpr int KEY_HOME = 0x4700;  // 18176
constexpr int KEY_UP = 0x4800;    // 18432
constexpr int KEY_PGUP = 0x4900;  // 18688
constexpr int KEY_LEFT = 0x4B00;  // 19200: also leaves a pull-down to the left
constexpr int KEY_RIGHT = 0x4D00; // 19712: also leaves a pull-down to the right
constexpr int KEY_END = 0x4F00;   // 20224
constexpr int KEY_DOWN = 0x5000;  // 20480
constexpr int KEY_PGDN = 0x5100;  // 20736
constexpr int KEY_INS = 0x5200;   // 20992
constexpr int KEY_DEL = 0x5300;   // 21248

constexpr int KEY_CTRL_END = 0x7500;  // 29952
constexpr int KEY_CTRL_HOME = 0x7700; // 30464
constexpr int KEY_CTRL_PGUP = 0x8400; // 33792
constexpr int KEY_CTRL_PGDN = 0x7600; // 30208

// Alt+1 .. Alt+8 (current group 1 to 8, or fragment 1 to 8 in the protein window).
constexpr int KEY_ALT_1 = 0x7800; // 30720
constexpr int KEY_ALT_2 = 0x7900;
constexpr int KEY_ALT_3 = 0x7A00;
constexpr int KEY_ALT_4 = 0x7B00;
constexpr int KEY_ALT_5 = 0x7C00;
constexpr int KEY_ALT_6 = 0x7D00;
constexpr int KEY_ALT_7 = 0x7E00;
constexpr int KEY_ALT_8 = 0x7F00; // 32512

// The code of Alt+digit d (1..8).
constexpr int key_alt_digit(int d) {
    return KEY_ALT_1 + (d - 1) * 0x100;
}
// Scan code (high byte) and character (low byte) of a key code.
constexpr int key_scan(int code) {
    return (code >> 8) & 0xFF;
}
constexpr int key_char(int code) {
    return code & 0xFF;
}
