// SDL scan codes and text to PC key codes, on the tables of terminal_keys.
#include "platform/window_keys.h"

#include "platform/keyboard.h"
#include "platform/terminal_keys.h"

namespace {

// The US-layout character of a character key, by its place (SDL scan code); 0 for other keys.
char32_t us_char(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return char32_t('a' + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return char32_t('1' + (sc - SDL_SCANCODE_1));
    switch (sc) {
    case SDL_SCANCODE_0: return U'0';
    case SDL_SCANCODE_SPACE: return U' ';
    case SDL_SCANCODE_MINUS: return U'-';
    case SDL_SCANCODE_EQUALS: return U'=';
    case SDL_SCANCODE_LEFTBRACKET: return U'[';
    case SDL_SCANCODE_RIGHTBRACKET: return U']';
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSBACKSLASH: return U'\\';
    case SDL_SCANCODE_NONUSHASH: return U'\\';
    case SDL_SCANCODE_SEMICOLON: return U';';
    case SDL_SCANCODE_APOSTROPHE: return U'\'';
    case SDL_SCANCODE_GRAVE: return U'`';
    case SDL_SCANCODE_COMMA: return U',';
    case SDL_SCANCODE_PERIOD: return U'.';
    case SDL_SCANCODE_SLASH: return U'/';
    default: return 0;
    }
}

// The named key of a key without text; the keypad's digit keys count as cursor keys when
// Num Lock is off (num false).
int named_key(SDL_Scancode sc, bool num) {
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return TK_F1 + (sc - SDL_SCANCODE_F1);
    switch (sc) {
    case SDL_SCANCODE_ESCAPE: return TK_ESC;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2: return TK_ENTER;
    case SDL_SCANCODE_TAB: return TK_TAB;
    case SDL_SCANCODE_BACKSPACE: return TK_BACKSPACE;
    case SDL_SCANCODE_INSERT: return TK_INS;
    case SDL_SCANCODE_DELETE: return TK_DEL;
    case SDL_SCANCODE_HOME: return TK_HOME;
    case SDL_SCANCODE_END: return TK_END;
    case SDL_SCANCODE_PAGEUP: return TK_PGUP;
    case SDL_SCANCODE_PAGEDOWN: return TK_PGDN;
    case SDL_SCANCODE_UP: return TK_UP;
    case SDL_SCANCODE_DOWN: return TK_DOWN;
    case SDL_SCANCODE_LEFT: return TK_LEFT;
    case SDL_SCANCODE_RIGHT: return TK_RIGHT;
    case SDL_SCANCODE_KP_PLUS: return TK_KP_PLUS;
    case SDL_SCANCODE_KP_MINUS: return TK_KP_MINUS;
    case SDL_SCANCODE_KP_MULTIPLY: return TK_KP_STAR;
    case SDL_SCANCODE_KP_DIVIDE: return TK_KP_SLASH;
    case SDL_SCANCODE_KP_ENTER: return TK_KP_ENTER;
    default: break;
    }
    if (num)
        return TK_NONE;
    switch (sc) {
    case SDL_SCANCODE_KP_7: return TK_HOME;
    case SDL_SCANCODE_KP_8: return TK_UP;
    case SDL_SCANCODE_KP_9: return TK_PGUP;
    case SDL_SCANCODE_KP_4: return TK_LEFT;
    case SDL_SCANCODE_KP_6: return TK_RIGHT;
    case SDL_SCANCODE_KP_1: return TK_END;
    case SDL_SCANCODE_KP_2: return TK_DOWN;
    case SDL_SCANCODE_KP_3: return TK_PGDN;
    case SDL_SCANCODE_KP_0: return TK_INS;
    case SDL_SCANCODE_KP_PERIOD: return TK_DEL;
    default: return TK_NONE;
    }
}

// The keypad's character keys with Num Lock on.
char32_t keypad_char(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return char32_t('1' + (sc - SDL_SCANCODE_KP_1));
    if (sc == SDL_SCANCODE_KP_0)
        return U'0';
    if (sc == SDL_SCANCODE_KP_PERIOD)
        return U'.';
    return 0;
}

// Modifiers as the PC code tables take them. Right Alt alone is AltGr, which types characters
// on many layouts, so only left Alt makes Alt codes of character keys (named keys take both).
unsigned pc_mods(Uint16 mod, bool for_char) {
    unsigned m = 0;
    if (mod & KMOD_SHIFT)
        m |= SHIFT_LEFT;
    if (mod & KMOD_CTRL)
        m |= SHIFT_CTRL;
    if ((mod & KMOD_LALT) || (!for_char && (mod & KMOD_RALT)))
        m |= SHIFT_ALT;
    return m;
}

} // namespace

bool window_is_text_key(SDL_Scancode sc) { return us_char(sc) != 0 || keypad_char(sc) != 0; }

unsigned window_shift_state(Uint16 mod) {
    unsigned s = 0;
    if (mod & KMOD_LSHIFT)
        s |= SHIFT_LEFT;
    if (mod & KMOD_RSHIFT)
        s |= SHIFT_RIGHT;
    if (mod & KMOD_CTRL)
        s |= SHIFT_CTRL;
    if (mod & KMOD_ALT)
        s |= SHIFT_ALT;
    if (mod & KMOD_CAPS)
        s |= SHIFT_CAPS;
    if (mod & KMOD_NUM)
        s |= SHIFT_NUM;
    if (mod & KMOD_SCROLL)
        s |= SHIFT_SCROLL;
    return s;
}

KeyEvent window_keydown(SDL_Scancode sc, Uint16 mod, bool& wants_text) {
    wants_text = false;
    KeyEvent ev;
    int key = named_key(sc, (mod & KMOD_NUM) != 0);
    if (key != TK_NONE) {
        ev = pc_key_named(key, pc_mods(mod, false));
    } else {
        char32_t c = us_char(sc);
        if (c == 0)
            c = keypad_char(sc);
        if (c == 0)
            return KeyEvent{};
        unsigned m = pc_mods(mod, true);
        if (!(m & (SHIFT_CTRL | SHIFT_ALT))) {
            wants_text = true;
            return KeyEvent{};
        }
        ev = pc_key_char(c, m);
    }
    if (ev.code)
        ev.shift = window_shift_state(mod);
    return ev;
}

KeyEvent window_text_char(char32_t cp, Uint16 mod) {
    KeyEvent ev = pc_key_char(cp, 0);
    if (ev.code)
        ev.shift = window_shift_state(mod) & ~unsigned(SHIFT_CTRL | SHIFT_ALT);
    return ev;
}
