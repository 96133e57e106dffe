#pragma once
// Reading JSON content files: the text of a file, parsed, with failures as messages that
// name the file.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Status.h"
#include "engine/data/Json.h"

namespace engine::content {

// The parsed file, or a status naming it ("<file>: invalid JSON: ...").
Result<data::Json> ReadJsonFile(const std::filesystem::path& file);
// The same, into `out`; false with `error` filled otherwise.
bool ReadJsonFile(const std::filesystem::path& file, data::Json& out, std::string& error);
// Every file below `folder` (or the file itself) whose name ends with `suffix`, sorted.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, std::string_view suffix);
// The path as content messages show it: relative to the content root when inside it.
std::string DisplayPath(const std::filesystem::path& file);

}  // namespace engine::content
