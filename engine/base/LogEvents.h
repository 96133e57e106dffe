#pragma once
// The developer log as the error console and the in-game log viewer hear it: every line with
// its type and, for errors, failed assertions and caught exceptions, the stack trace of the
// call that logged it (engine/base/StackTrace.h; taken only while someone listens). Failed
// assertions and caught exceptions are written to the log as error lines.
#include <string>
#include <string_view>

#include "engine/base/Event.h"

namespace engine {

enum class LogType { Log = 0, Warning = 1, Error = 2, Assert = 3, Exception = 4 };

struct LogMessage {
    std::string condition;   // the line's text
    std::string stackTrace;  // Error, Assert and Exception only
    LogType type = LogType::Log;
};

namespace LogEvents {

// Raised on the thread that logged, for every line of the developer log.
Event<const LogMessage&>& MessageReceived();

// A check that failed: what was expected.
void Assert(std::string_view text);
// An exception caught where it cannot go further; the trace is of the catching code.
void Exception(std::string_view text);
// False logs `text` as a failed assertion; the condition is returned.
bool Check(bool condition, std::string_view text);

}  // namespace LogEvents
}  // namespace engine
