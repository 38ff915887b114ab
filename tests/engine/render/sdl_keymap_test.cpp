/*
 * Checks the translation of SDL key and mouse button codes into the engine's own numbers.
 */
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>
#include <gtest/gtest.h>

#include "engine/input/key_codes.h"
#include "engine/input/sdl_keymap.h"

namespace yoink {
namespace {

TEST(SdlKeymap, MapsToTheEnginesKeyCodes) {
    // Printable keys keep their ASCII values, F1 to F15 run from 282 to 296, and the Back key
    // shares 27 with Escape.
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_RETURN, 13},  {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},   {SDLK_a, 97},       {SDLK_q, 113},
        {SDLK_z, 122},      {SDLK_0, 48},      {SDLK_9, 57},       {SDLK_F1, 282},     {SDLK_F15, 296},
        {SDLK_UP, 273},     {SDLK_LEFT, 276},  {SDLK_KP_0, 256},   {SDLK_KP_9, 265},   {SDLK_KP_ENTER, 271},
        {SDLK_LSHIFT, 304}, {SDLK_RALT, 307},  {SDLK_AC_BACK, 27}, {SDLK_VOLUMEUP, 0}, {SDLK_DELETE, 127},
    };
    for (auto [sdl, engine] : cases) {
        EXPECT_EQ(key::fromSdlKey(sdl), engine) << SDL_GetKeyName(sdl);
        // Zero means that the engine has no code for the key, as with volume up.
        if (engine) {
            EXPECT_TRUE(key::isKnown(engine));
        }
    }
    EXPECT_EQ(key::fromSdlMouseButton(SDL_BUTTON_LEFT), key::Mouse0);
    // The order differs: SDL numbers the middle button before the right one, the engine the right
    // one first.
    EXPECT_EQ(key::fromSdlMouseButton(SDL_BUTTON_RIGHT), key::mouse(1));
    EXPECT_EQ(key::fromSdlMouseButton(SDL_BUTTON_MIDDLE), key::mouse(2));
}

}  // namespace
}  // namespace yoink
