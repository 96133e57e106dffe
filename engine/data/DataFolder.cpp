#include "engine/data/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine::data {

namespace {
std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service account, a bare container): ask the user database.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return std::filesystem::current_path();
}
}  // namespace

std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& override) {
    if (override && !override->empty()) return *override;
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "griya";
    return HomeFolder() / ".local" / "share" / "griya";
}

}  // namespace engine::data
