#pragma once
// A baked navmesh kept on disk by its content key, so a game started again over the same
// scene loads the bake instead of running Recast. The file is a short header (marker, format,
// Detour's data version, the key, the size and a checksum of the data) and the data. Reading
// trusts nothing: a file with another marker, format, version or key, a size that disagrees
// with the file, or a checksum that does not match is refused, and the caller bakes again.
// Writing goes to a temporary file beside the target, then renames it over, so a reader never
// sees half a file and several processes baking the same scene at once do no harm.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::nav {

// Where bakes are kept: GRIYA_CACHE_DIR when set, else $XDG_CACHE_HOME/griya, else
// ~/.cache/griya; bakes go in its "navmesh" folder. Empty when none of these is known.
std::filesystem::path DefaultBakeFolder();

// The file of the bake with this key in `folder`.
std::filesystem::path BakeFilePath(const std::filesystem::path& folder, uint64_t key);

// The data of the bake with this key from `file`; false (with the reason) when the file is
// missing or is not a sound copy of that bake.
bool ReadBakeFile(const std::filesystem::path& file, uint64_t key, std::vector<unsigned char>& data,
                  std::string* why = nullptr);

// Writes the bake atomically; false (with the reason) when it could not be written.
bool WriteBakeFile(const std::filesystem::path& file, uint64_t key, const std::vector<unsigned char>& data,
                   std::string* why = nullptr);

}  // namespace engine::nav
