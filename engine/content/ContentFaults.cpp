/*
 * Logs each fault and latches the first message of the current run, with an empty string meaning
 * none yet; outside a run, faults are only logged.
 */
#include "engine/content/ContentFaults.h"

#include "engine/base/Log.h"
#include "engine/base/PerRun.h"

namespace engine::content {

PerRun<std::string> ContentFaults::first_;

void ContentFaults::Report(const std::string& message) {
    Log::Error(message);
    if (!Runtime::HasCurrent()) return;
    std::string& first = first_.Get();
    if (first.empty()) first = message;
}

const std::string& ContentFaults::First() {
    static const std::string none;
    return Runtime::HasCurrent() ? first_.Get() : none;
}

}  // namespace engine::content
