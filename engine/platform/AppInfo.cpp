/*
 * Reads the kept device id or, failing that, draws a random one and tries to store it for later
 * runs.
 */
#include "engine/platform/AppInfo.h"

#include <cctype>
#include <random>
#include <system_error>

#include "engine/platform/AtomicFile.h"

namespace engine::platform {

namespace {
bool IsHexId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

std::string LoadOrMakeDeviceId(const std::filesystem::path& folder) {
    auto file = folder / "device-id";
    std::string text;
    if (ReadWholeFile(file, text)) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        // The trailing newline written below has been stripped by now; with it the length would be
        // 33 and the check would fail.
        if (IsHexId(text)) return text;
    }
    // Not from the game's shared generator: a device id must not follow a test's seed.
    std::random_device rd;
    static const char* hex = "0123456789ABCDEF";
    std::string id;
    // Each of the 32 draws picks one of 16 digits, so the stored text passes IsHexId when read
    // back.
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    WriteFileAtomically(file, id + "\n");
    return id;
}

}  // namespace engine::platform
