#pragma once
// What the application knows of itself and its device.
#include <filesystem>
#include <string>

namespace engine::platform {

struct AppInfo {
    std::string version = "0.0.0";
    std::string deviceId;  // 32 hex digits, kept in the data folder
};

// Reads the device id from `folder`/device-id, making and keeping a new random one when
// there is none (or it is not 32 hex digits). A folder that cannot be written still gives
// an id, valid for this run only.
std::string LoadOrMakeDeviceId(const std::filesystem::path& folder);

}  // namespace engine::platform
