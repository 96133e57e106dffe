#pragma once
// Pictures of models for sprite keys (IconModels): the first time a sprite is drawn its model
// is built, framed from the front and above, drawn off-screen into a texture of its own with
// the scene renderer, and removed again; the texture is kept until the cache goes. A sprite
// with no model shows its authored picture (content/icons/<sprite>.png, see PictureFile) when
// it has one; a key with neither (a typo) gets none, is logged once, and the drawer shows its
// stand-in tile.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "engine/window/GlApi.h"

namespace engine {

class SceneRenderer;

class IconCache {
public:
    static constexpr int kSize = 128;

    IconCache();
    ~IconCache();
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // The picture of a sprite (a GL texture, rows from the bottom), or 0. Needs a current GL
    // context; restores the default framebuffer.
    GLuint Get(const std::string& sprite);
    // Fills `out` with the frame that pictures a prefab (false when it draws nothing).
    // Headless: the window build draws it; tests read it.
    static bool Frame(const std::string& prefabKey, DrawList& out);
    // The authored picture of a sprite: the file under content/icons whose path, without
    // ".png" and with '/' between folders, is the key ("business/penjaga_loket"), matched
    // without regard to case, after the table of keys that share another's picture. Only
    // files inside that folder can match, so no key reaches outside it. Empty when none does.
    // Headless.
    static std::filesystem::path PictureFile(const std::string& sprite);

    int rendered = 0;  // pictures made so far

private:
    GLuint Render(const std::string& prefabKey);
    GLuint Picture(const std::string& sprite);
    std::unique_ptr<SceneRenderer> renderer_;
    bool failed_ = false;
    GLuint fbo_ = 0, depth_ = 0;
    std::unordered_map<std::string, GLuint> pictures_;
    DrawList list_;
};

}  // namespace engine
