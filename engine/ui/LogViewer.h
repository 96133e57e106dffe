#pragma once
// The in-game log viewer: the developer log's lines of this run (the newest 500), shown over
// the game when asked. The window build draws it as an ImGui window with a close button;
// headless it is only its lines and its shown flag. It collects from its first use on.
#include <deque>

#include "engine/base/Event.h"
#include "engine/base/LogEvents.h"
#include "engine/base/Runtime.h"

namespace engine::ui {

class LogViewer : public RuntimeService {
public:
    static constexpr size_t kMaxLines = 500;

    LogViewer();
    ~LogViewer() override;

    // This run's viewer, made (and collecting) on first use.
    static LogViewer& Current();

    void Show() { shown_ = true; }
    void Hide() { shown_ = false; }
    bool IsShown() const { return shown_; }
    const std::deque<LogMessage>& Lines() const { return lines_; }

private:
    std::deque<LogMessage> lines_;
    bool shown_ = false;
    ListenerId listener_ = 0;
};

}  // namespace engine::ui
