#pragma once
// SDL key and mouse-button codes to the engine's key codes (engine/input/key_codes.h).
// Used by the window host only; keeps SDL out of the rest of the input module.
#include <SDL2/SDL_keycode.h>

namespace yoink::key {

// The engine code of an SDL key, or key::None for keys the engine does not know.
int fromSdlKey(SDL_Keycode key);
// The engine code of an SDL mouse button (SDL_BUTTON_LEFT ...), or key::None.
int fromSdlMouseButton(int button);

}  // namespace yoink::key
