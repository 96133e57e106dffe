#pragma once
// The system clipboard. The window build puts texts on the desktop's clipboard (SDL); a
// headless run keeps the last text in memory, so tests read what would have been copied.
#include <functional>
#include <string>

namespace engine::platform {

class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();

    // Installed by the window for its run; none goes back to the memory clipboard.
    struct Backend {
        std::function<void(const std::string&)> set;
        std::function<std::string()> get;
    };
    static void SetBackend(Backend backend);
};

}  // namespace engine::platform
