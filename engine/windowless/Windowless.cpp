// The window back end of a build without one (-DGRIYA_WINDOW=OFF): there is never a display,
// so the game runs headless; a run that needs the window (a screenshot) fails with a message.
#include "engine/base/Log.h"
#include "engine/window/WindowApp.h"

namespace engine {

bool DisplayAvailable() { return false; }

int RunWindowed(Runtime&, const WindowOptions&) {
    Log::Error("this griya was built without a window (GRIYA_WINDOW=OFF)");
    return kWindowFailed;
}

}  // namespace engine
