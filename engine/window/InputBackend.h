#pragma once
// Turns SDL events into the engine's input events (engine/input) and applies the cursor
// lock that game code asks for. Mouse positions become pixels with the origin at the
// bottom left of the window, as game code reads them.
#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

class InputBackend {
public:
    static Key KeyFromScancode(SDL_Scancode code);

    // Feeds one event; `heightPixels` is the window's drawable height.
    void Handle(const SDL_Event& e, Input& input, int widthPixels, int heightPixels, float pixelScale);
    // Makes SDL's relative mouse mode and cursor visibility follow Input's cursor state.
    void ApplyCursor(const Input& input);

private:
    bool locked_ = false;
    bool visible_ = true;
};

}  // namespace engine
