/*
 * Collects log messages from construction to destruction and drops the oldest once kMaxLines is
 * passed.
 */
#include "engine/ui/LogViewer.h"

namespace engine::ui {

LogViewer::LogViewer() {
    listener_ = LogEvents::MessageReceived().Add([this](const LogMessage& e) {
        lines_.push_back(e);
        if (lines_.size() > kMaxLines) lines_.pop_front();
    });
}

// The listener captures this, so it must not outlive the viewer.
LogViewer::~LogViewer() { LogEvents::MessageReceived().Remove(listener_); }

LogViewer& LogViewer::Current() { return Runtime::Current().Get<LogViewer>(); }

}  // namespace engine::ui
