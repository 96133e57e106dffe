#pragma once
// Reading JSON content files: the text of a file, parsed, with failures as messages that
// name the file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Status.h"
#include "engine/data/Json.h"

namespace engine::content {

// The largest content file read (a scene or a table; far above any the game ships).
inline constexpr std::uintmax_t kMaxContentFileBytes = 64ull * 1024 * 1024;

// Reads the whole text of a content file. Only a regular file up to kMaxContentFileBytes is
// read: a device, a FIFO or a folder under a content name is refused with a message that
// names it, rather than blocking the start or reading without end.
bool ReadContentText(const std::filesystem::path& file, std::string& text, std::string& error);
// The parsed file, or a status naming it ("<file>: invalid JSON: ...").
Result<data::Json> ReadJsonFile(const std::filesystem::path& file);
// The same, into `out`; false with `error` filled otherwise.
bool ReadJsonFile(const std::filesystem::path& file, data::Json& out, std::string& error);
// Every file below `folder` (or the file itself) whose name ends with `suffix`, sorted.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, std::string_view suffix);
// The path as content messages show it: relative to the content root when inside it.
std::string DisplayPath(const std::filesystem::path& file);

}  // namespace engine::content
