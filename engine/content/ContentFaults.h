#pragma once
// Faults in the designer data that show only while the game runs, after its scenes were
// built: a definition folder that does not load when first used (the tenants' timers), a
// prefab that cannot be built when it is instantiated. Each is logged as an error naming the
// file and field; the first of a run is kept, and the executable ends a run that met one
// with a failing status, as it does a run whose scene cannot be built.
#include <string>

namespace engine {
template <class T>
class PerRun;
}

namespace engine::content {

class ContentFaults {
public:
    // Logs the fault; the first of the current run is kept (only logged with no run).
    static void Report(const std::string& message);
    // The first fault of the current run, or empty.
    static const std::string& First();

private:
    static PerRun<std::string> first_;
};

}  // namespace engine::content
