#pragma once
// Crash-safe file replacement: the new content goes to a temporary file beside the target,
// is flushed to the disk, and is renamed over the target, so a reader (or the next run after
// a kill) sees either the whole old file or the whole new one, never a mix.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::platform {

// False (with `error` filled) when the file could not be written; the old file is then
// untouched.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

// The whole file; false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out);

}  // namespace engine::platform
