/*
 * Sends each log line through one function, Write, which prints it, captures it, raises it to
 * message listeners and then, for errors, to error listeners. Settings, captured lines and both
 * events sit in one shared state. Assertions and exceptions travel as error lines, with their
 * finer type passed alongside in a thread-local.
 */
#include "engine/base/Log.h"

#include <cstdio>

#include "engine/base/LogEvents.h"
#include "engine/base/StackTrace.h"

namespace engine {

namespace {
struct LogState {
    LogLevel printLevel = LogLevel::Info;
    bool muted = false;
    bool capturing = false;
    std::vector<LogEntry> captured;
    Event<const LogEntry&> onError;
    Event<const LogMessage&> onMessage;
};
// The type an error line is raised with (LogEvents::Assert and Exception write error lines).
thread_local LogType g_errorType = LogType::Error;
// Built on first use, so a line logged during another file's static start-up finds it ready.
LogState& S() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = S();
    LogEntry entry{level, std::string(text)};
    if (!s.muted && level >= s.printLevel) {
        // The precision argument is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    // Muting and the print level do not apply here, so tests can capture lines that were not
    // printed.
    if (s.capturing) s.captured.push_back(entry);
    // A listener that itself logs must not call itself without end.
    static bool inLine = false;
    // A line logged from inside a listener is still printed and captured, but not raised here
    // again. With no listeners, the message and its stack trace are not built at all.
    if (!inLine && !s.onMessage.Empty()) {
        inLine = true;
        LogMessage message;
        message.condition = entry.text;
        message.type = level == LogLevel::Info      ? LogType::Log
                       : level == LogLevel::Warning ? LogType::Warning
                                                    : g_errorType;
        if (level == LogLevel::Error) message.stackTrace = CurrentStackTrace();
        try {
            s.onMessage.Invoke(message);
        } catch (...) {
            // Without this reset, one throwing listener would leave the flag set and silence
            // onMessage for good.
            inLine = false;
            throw;
        }
        inLine = false;
    }
    // Separate from inLine, so an error logged by a message listener still reaches the error
    // listeners.
    static bool raising = false;
    if (level == LogLevel::Error && !raising) {
        raising = true;
        try {
            s.onError.Invoke(entry);
        } catch (...) {
            raising = false;
            throw;
        }
        raising = false;
    }
}

void Log::SetPrintLevel(LogLevel level) { S().printLevel = level; }
void Log::SetMuted(bool muted) { S().muted = muted; }
void Log::StartCapture() {
    S().capturing = true;
    S().captured.clear();
}
// The captured lines stay readable after this; StartCapture or ClearCaptured empties them.
void Log::StopCapture() { S().capturing = false; }
const std::vector<LogEntry>& Log::Captured() { return S().captured; }
void Log::ClearCaptured() { S().captured.clear(); }
bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }
// Counts lines, not occurrences: a line holding the fragment twice adds 1. An empty fragment
// matches every line.
size_t Log::Count(std::string_view fragment) {
    size_t n = 0;
    for (const auto& e : S().captured)
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}
Event<const LogEntry&>& Log::OnErrorLogged() { return S().onError; }

namespace LogEvents {

Event<const LogMessage&>& MessageReceived() { return S().onMessage; }

namespace {
// Log::Error takes no type, so Write picks it up from g_errorType. Both ways out restore Error, or
// later plain errors would carry this type.
void WriteAs(LogType type, std::string_view text) {
    g_errorType = type;
    try {
        Log::Error(text);
    } catch (...) {
        g_errorType = LogType::Error;
        throw;
    }
    g_errorType = LogType::Error;
}
}  // namespace

void Assert(std::string_view text) { WriteAs(LogType::Assert, text); }
void Exception(std::string_view text) { WriteAs(LogType::Exception, text); }
bool Check(bool condition, std::string_view text) {
    if (!condition) WriteAs(LogType::Assert, text);
    return condition;
}

}  // namespace LogEvents

}  // namespace engine
