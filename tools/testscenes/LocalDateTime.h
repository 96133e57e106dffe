#pragma once
// The local date and time as the test scenes write it into a saved game's description.
#include <ctime>
#include <string>

namespace griya::tools {

inline std::string LocalDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    return text;
}

}  // namespace griya::tools
