/*
 * Translates SDL key and mouse button numbers into the engine's codes, giving None for whatever
 * has no counterpart. Keys go through the shared ASCII range first, then the runs that can be
 * shifted by an offset, then a switch for the rest.
 */
#include "engine/input/sdl_keymap.h"

#include <SDL2/SDL_mouse.h>

#include "engine/input/key_codes.h"

namespace yoink::key {

int fromSdlKey(SDL_Keycode k) {
    // Printable keys and the control characters share their ASCII numbers with SDL.
    if (k >= 0 && k < 128) return isKnown(int(k)) ? int(k) : None;
    if (k >= SDLK_F1 && k <= SDLK_F12) return F1 + int(k - SDLK_F1);
    // SDL numbers F13 to F15 apart from F1 to F12, so they need their own offset: F13 becomes 282
    // + 12 = 294.
    if (k >= SDLK_F13 && k <= SDLK_F15) return F1 + 12 + int(k - SDLK_F13);
    // SDL places keypad 0 after 9, so this run starts at 1 and the switch handles 0. Keypad 5
    // becomes 256 + 1 + 4 = 261.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Keypad0 + 1 + int(k - SDLK_KP_1);
    // The plain numbers below lie in the ranges of the key table, so the recorder scans them too.
    switch (k) {
        case SDLK_KP_0: return Keypad0;
        case SDLK_KP_PERIOD: return 266;
        case SDLK_KP_DIVIDE: return 267;
        case SDLK_KP_MULTIPLY: return 268;
        case SDLK_KP_MINUS: return 269;
        case SDLK_KP_PLUS: return 270;
        case SDLK_KP_ENTER: return KeypadEnter;
        case SDLK_KP_EQUALS: return 272;
        case SDLK_UP: return UpArrow;
        case SDLK_DOWN: return DownArrow;
        case SDLK_RIGHT: return RightArrow;
        case SDLK_LEFT: return LeftArrow;
        case SDLK_INSERT: return Insert;
        case SDLK_HOME: return Home;
        case SDLK_END: return End;
        case SDLK_PAGEUP: return PageUp;
        case SDLK_PAGEDOWN: return PageDown;
        case SDLK_NUMLOCKCLEAR: return 300;
        case SDLK_CAPSLOCK: return CapsLock;
        case SDLK_SCROLLLOCK: return 302;
        case SDLK_RSHIFT: return RightShift;
        case SDLK_LSHIFT: return LeftShift;
        case SDLK_RCTRL: return RightControl;
        case SDLK_LCTRL: return LeftControl;
        case SDLK_RALT: return RightAlt;
        case SDLK_LALT: return LeftAlt;
        case SDLK_RGUI: return 309;
        case SDLK_LGUI: return 310;
        case SDLK_MODE: return 313;
        case SDLK_HELP: return 315;
        case SDLK_PRINTSCREEN: return 316;
        case SDLK_SYSREQ: return 317;
        case SDLK_PAUSE: return Pause;
        case SDLK_MENU: return 319;
        // Escape is bound to "Cancel" by default, so the back key triggers that button as well.
        case SDLK_AC_BACK: return Escape;  // the phone's back key
        default: return None;
    }
}

// SDL counts left, middle, right, while the engine puts right at 1 and middle at 2, so subtracting
// one would swap those two.
int fromSdlMouseButton(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return mouse(0);
        case SDL_BUTTON_RIGHT: return mouse(1);
        case SDL_BUTTON_MIDDLE: return mouse(2);
        case SDL_BUTTON_X1: return mouse(3);
        case SDL_BUTTON_X2: return mouse(4);
        default: return None;
    }
}

}  // namespace yoink::key
