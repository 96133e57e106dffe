/*
 * Picks the content root anew on each call, so an override takes effect at once and an empty one
 * uncovers the fallback.
 */
#include "engine/content/ContentRoot.h"

#include <cstdlib>

namespace engine::content {

namespace {
std::filesystem::path& Override() {
    static std::filesystem::path p;
    return p;
}
std::filesystem::path Default() {
    if (const char* env = std::getenv("GRIYA_CONTENT_DIR"); env && *env) return env;
#ifdef GRIYA_CONTENT_DIR
    return GRIYA_CONTENT_DIR;
#else
    return "content";
#endif
}
}  // namespace

const std::filesystem::path& ContentRoot() {
    // Worked out once, on the first call; later changes to the environment variable are not seen.
    static const std::filesystem::path fallback = Default();
    return Override().empty() ? fallback : Override();
}

void SetContentRoot(const std::filesystem::path& root) { Override() = root; }

}  // namespace engine::content
