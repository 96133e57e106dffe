#pragma once
// Where designer content lives. Set explicitly (tools, tests with their own content), else
// the GRIYA_CONTENT_DIR environment variable, else the folder the build was configured with.
#include <filesystem>

namespace engine::content {

const std::filesystem::path& ContentRoot();
// An empty path goes back to the default.
void SetContentRoot(const std::filesystem::path& root);
// `relative` under the content root ("scenes/build.json").
inline std::filesystem::path ContentPath(const std::filesystem::path& relative) { return ContentRoot() / relative; }

}  // namespace engine::content
