/*
 * Routes text to the backend installed for the current run, falling back to a string in memory.
 */
#include "engine/platform/Clipboard.h"

#include "engine/base/PerRun.h"

namespace engine::platform {
namespace {

struct ClipboardState {
    Clipboard::Backend backend;
    std::string memory;
};
ClipboardState& State() {
    static PerRun<ClipboardState> s;  // the window installs its backend for its own run
    return *s;
}

}  // namespace

void Clipboard::SetText(const std::string& text) {
    auto& s = State();
    if (s.backend.set) s.backend.set(text);
    else s.memory = text;
}

std::string Clipboard::GetText() {
    auto& s = State();
    return s.backend.get ? s.backend.get() : s.memory;
}

// An empty Backend makes both calls use memory again, which still holds the last text set while no
// setter was installed.
void Clipboard::SetBackend(Backend backend) { State().backend = std::move(backend); }

}  // namespace engine::platform
