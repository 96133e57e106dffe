/*
 * Turns request statuses into fixed text and checks snapshot names against a small ASCII alphabet.
 */
#include "engine/platform/SavedGames.h"

namespace engine::platform {

const char* ToString(RequestStatus status) {
    switch (status) {
        case RequestStatus::Success: return "Success";
        case RequestStatus::NotAuthenticated: return "NotAuthenticated";
        case RequestStatus::NotFound: return "NotFound";
        case RequestStatus::InvalidName: return "InvalidName";
        case RequestStatus::Conflict: return "Conflict";
        case RequestStatus::IoError: return "IoError";
        case RequestStatus::Timeout: return "Timeout";
        case RequestStatus::InternalError: return "InternalError";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

// Dots and slashes fail the test, so an accepted name cannot carry a path or a file extension.
// "slot_1" passes; "a.b" and an empty name do not.
bool IsValidSnapshotName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine::platform
