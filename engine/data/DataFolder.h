#pragma once
// The player's data folder: where the save store lives. `--data DIR` passes an override;
// otherwise $XDG_DATA_HOME/griya when XDG_DATA_HOME is set to an absolute path, else
// ~/.local/share/griya.
#include <filesystem>
#include <optional>

namespace engine::data {

std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& override = std::nullopt);

}  // namespace engine::data
