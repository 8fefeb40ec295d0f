// SDL keyboard events as PC key codes for the window front end. A key press is turned into a
// PC code by its scan code (the key's place on the keyboard, as the PC BIOS does) when it has no
// text of its own or is held with Ctrl or Alt; plain typing comes from SDL's text events, so the
// keyboard layout and Shift decide the character. The shift state is SDL's modifier state.
#pragma once

#include <SDL.h>

#include "platform/frontend.h"

// The PC code of an SDL key press with modifier state mod. Sets wants_text (and gives code 0)
// when the key types a character that the following text event carries; code 0 without
// wants_text for keys the PC does not have (lone modifiers, media keys).
KeyEvent window_keydown(SDL_Scancode sc, Uint16 mod, bool& wants_text);
// True for the keys that type characters (letters, digits, punctuation, the keypad's digits):
// their text event is not typing when the key press already gave a Ctrl or Alt code.
bool window_is_text_key(SDL_Scancode sc);
// The PC code of a typed character (from a text event) with modifier state mod.
KeyEvent window_text_char(char32_t cp, Uint16 mod);
// BIOS shift-state bits (SHIFT_LEFT, SHIFT_RIGHT, SHIFT_CTRL, SHIFT_ALT, SHIFT_CAPS, SHIFT_NUM,
// SHIFT_SCROLL) of an SDL modifier state.
unsigned window_shift_state(Uint16 mod);
