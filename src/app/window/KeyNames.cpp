/*
 * Maps an SDL keycode to a fixed text name: letters and digits by their offset into constant
 * tables, the other named keys by a switch, with string literals returned so that the pointer
 * stays valid for the whole run.
 */
#include "app/window/KeyNames.h"

#include <array>

namespace app::window {

namespace {

constexpr std::array<const char*, 26> kLetters{"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                               "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                               "s", "t", "u", "v", "w", "x", "y", "z"};
constexpr std::array<const char*, 10> kDigits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

} // namespace

const char* KeyName(SDL_Keycode key) {
    // Letter and digit keycodes are their lower-case ASCII characters.
    if (key >= SDLK_a && key <= SDLK_z) {
        // The range check keeps the offset within 0..25; SDLK_c gives 2, which picks "c".
        return kLetters.at(static_cast<std::size_t>(key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return kDigits.at(static_cast<std::size_t>(key - SDLK_0));
    }
    switch (key) {
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_SPACE:
        return "space";
    case SDLK_ESCAPE:
        return "escape";
    // The keypad's Enter shares the main key's name, so callers cannot tell the two apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "return";
    default:
        return nullptr;
    }
}

} // namespace app::window
