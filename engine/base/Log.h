#pragma once
// The developer log. Lines go to standard error (unless muted) and, while capture is on,
// into a list that tests read. Error lines are also raised on OnErrorLogged, which the
// in-game error console listens to.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are not printed (they are still captured). Default: Info.
    static void SetPrintLevel(LogLevel level);
    static void SetMuted(bool muted);

    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogEntry>& Captured();
    static void ClearCaptured();
    static bool Contains(std::string_view fragment);
    static size_t Count(std::string_view fragment);

    static Event<const LogEntry&>& OnErrorLogged();
};

}  // namespace engine
