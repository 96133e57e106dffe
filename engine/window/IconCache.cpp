/*
 * Gives each UI sprite name a GL texture, made at the first request and kept until the cache is
 * destroyed. Get asks IconModels for a model first: Frame turns that prefab into a draw list and
 * Render draws it into a new texture. If this yields nothing, PictureFile looks for a PNG under
 * the content's icons folder and Picture uploads it. The outcome is stored even when it is 0, so a
 * sprite without a picture costs one search. The cache owns its textures, and a GL context must be
 * current for drawing, loading and destruction.
 */
#include "engine/window/IconCache.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <system_error>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiate.h"
#include "engine/render/CharacterModel.h"
#include "engine/render/IconModels.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/TextureLibrary.h"
#include "engine/window/SceneRenderer.h"

namespace engine {

namespace {

// Keys that mean what another key's picture already shows. Matched without regard to case.
struct Alias {
    const char* key;
    // A path under the icons folder without ".png"; it may name a subfolder.
    const char* picture;
};
constexpr Alias kAliases[] = {
    {"NoAds", "Icon_NoAds"},                     // the store's product and the redeem menu's sign
    {"Robot", "business/penjaga_warung_robot"},  // the store's robot is the stall's robot keeper
    {"Icon_TrashCan", "Icon_Trash"},             // the room's bin slot
    {"Icon_Slot_TrashCan", "Icon_Trash"},        // the garden's bin slot
};

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

IconCache::IconCache() = default;

// Names that had no picture are stored as 0 and skipped. The GL context must still be current
// here.
IconCache::~IconCache() {
    for (auto& [key, tex] : pictures_)
        if (tex) glDeleteTextures(1, &tex);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// Builds a temporary copy of the prefab, records its drawable parts in out, then aims a camera at
// their bounds. Returns false for an unknown prefab, without a current runtime, or when nothing in
// the copy can be drawn.
bool IconCache::Frame(const std::string& prefabKey, DrawList& out) {
    out.Clear();
    content::Prefab prefab = content::Prefab::Find(prefabKey);
    if (!prefab.valid() || !Runtime::HasCurrent()) return false;
    GameObject* copy = content::Instantiate(prefab, nullptr);
    if (!copy) return false;
    copy->SetActive(false);  // never part of the game's own frame
    // Starts inside out, so the first corner sets both limits.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    auto add = [&](PrimitiveType primitive, const Mat4& model, Color c, Vec4 texture) {
        // The inverse transpose keeps normals perpendicular to their surfaces when the model is
        // scaled unevenly.
        DrawInstance inst{model, glm::inverseTranspose(glm::mat3(model)), Vec4(c.r, c.g, c.b, c.a), texture};
        out.opaque[DrawList::GroupOf(primitive, 0)].push_back(inst);
        const MeshData& mesh = PrimitiveMesh::Get(primitive, 0);
        // The three bits of corner pick max or min for x, y and z: corner 5 is max x, min y, max
        // z. All eight are transformed, since after a rotation any of them may be the outermost.
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 p((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                   (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                   (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
            Vec3 w = Vec3(model * Vec4(p, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    };
    // The copy was just switched off, so true is passed to reach components on inactive objects.
    for (MeshRenderer* r : copy->GetComponentsInChildren<MeshRenderer>(true))
        if (r->enabled()) add(r->primitive, r->transform().localToWorldMatrix(), r->DrawColor(0), r->DrawTexture(0));
    // A person (a player skin's body) is pictured standing in its resting pose.
    for (CharacterModel* m : copy->GetComponentsInChildren<CharacterModel>(true)) {
        if (!m->enabled()) continue;
        const Mat4 world = m->transform().localToWorldMatrix();
        for (const CharacterPart& p : m->Parts())
            add(p.primitive, world * p.local, p.color, Vec4(0.0f, 1.0f, 1.0f, 0.0f));
    }
    // The draw list holds its own matrices and colours, so the copy can go before anything is
    // drawn.
    Runtime::Current().DestroyImmediate(copy);
    // Without instances lo and hi still hold their starting extremes, and no camera could be
    // derived from them.
    if (out.InstanceCount() == 0) return false;

    // Three-quarter view from the front (-Z) and above, orthographic so every model fills
    // its tile the same way whatever its size.
    Vec3 centre = (lo + hi) * 0.5f;
    // Half the diagonal is the radius of a sphere round the bounds, so nothing is cut off from any
    // direction. A 2 by 2 by 1 box gives 1.5: the camera stands 4.5 away and the depth range ends
    // at 9, beyond the sphere's far side at 6. The minimum keeps the projection from collapsing
    // for a model without extent.
    float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
    // The negative y makes the camera look down.
    Vec3 dir = math::Normalized(Vec3(0.55f, -0.5f, 1.0f));
    DrawView& v = out.view;
    v.position = centre - dir * radius * 3.0f;
    v.rotation = math::LookRotation(dir);
    v.view = glm::lookAtLH(v.position, centre, math::Up());
    v.projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.01f, radius * 6.0f);
    v.viewProjection = v.projection * v.view;
    v.clearToSolid = true;
    v.background = {0.86f, 0.89f, 0.93f, 1.0f};
    out.hasSun = true;
    out.sunDirection = math::Normalized(Vec3(0.4f, -1.0f, 0.6f));
    out.sunColor = {1.0f, 0.97f, 0.92f, 1.0f};
    out.sunIntensity = 0.8f;
    out.shadowStrength = 0.0f;
    out.settings = RenderSettings{};
    out.settings.ambientLight = {0.5f, 0.52f, 0.56f, 1.0f};
    out.settings.fog = false;
    return true;
}

// Draws the prefab into a texture of kSize by kSize that passes to the caller; 0 when there is
// nothing to draw or the renderer could not start.
GLuint IconCache::Render(const std::string& prefabKey) {
    if (!Frame(prefabKey, list_)) return 0;
    // The renderer is created for the first icon that needs it. failed_ remembers a failed Init,
    // so it is not tried again for each later icon.
    if (!renderer_ && !failed_) {
        renderer_ = std::make_unique<SceneRenderer>();
        renderer_->shadowMapSize = 16;  // icons draw without shadows
        std::string error;
        if (!renderer_->Init(&error)) {
            renderer_.reset();
            failed_ = true;
        }
        // One framebuffer and one depth buffer serve every icon; only the colour texture attached
        // below changes.
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
    }
    if (!renderer_) return 0;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Null data reserves storage only; the renderer fills it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        renderer_->Render(list_, kSize, kSize, fbo_);
        ++rendered;
    }
    // Leaves the default framebuffer bound, not the one that was bound before the call, so a
    // caller drawing elsewhere must bind its target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

// Finds the PNG for a sprite name by comparing lowercased relative paths, so content may spell
// names in any case even where the file system is case-sensitive. Returns an empty path when
// nothing matches.
std::filesystem::path IconCache::PictureFile(const std::string& sprite) {
    if (sprite.empty()) return {};
    std::string key = Lower(sprite);
    // Rows are tried in order against the key as replaced so far, so a picture equal to a later
    // row's key would be replaced again.
    for (const Alias& a : kAliases)
        if (key == Lower(a.key)) key = Lower(a.picture);
    const std::string wanted = key + ".png";
    const std::filesystem::path dir = content::ContentRoot() / "icons";
    // The folder's own files are the only candidates; of two that differ only in case the
    // first in name order wins, whatever order the directory lists them in.
    std::filesystem::path found;
    // With an error code, a missing or unreadable folder ends the search instead of throwing.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // generic_string uses forward slashes on every platform, so a name such as
        // "business/penjaga_warung_robot" matches a file in a subfolder.
        if (Lower(it->path().lexically_relative(dir).generic_string()) != wanted) continue;
        if (found.empty() || it->path() < found) found = it->path();
    }
    return found;
}

GLuint IconCache::Picture(const std::string& sprite) {
    const std::filesystem::path file = PictureFile(sprite);
    if (file.empty()) return 0;
    std::vector<uint8_t> px = TextureLibrary::Decode(file);
    if (px.empty()) return 0;
    // The file's rows run from the top, a texture's from the bottom.
    const size_t row = static_cast<size_t>(TextureLibrary::kSize) * 4;
    // Swaps rows in pairs from the outside in, relying on Decode giving kSize rows of kSize pixels
    // at 4 bytes each.
    for (size_t top = 0, bottom = static_cast<size_t>(TextureLibrary::kSize) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(top * row),
                         px.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TextureLibrary::kSize, TextureLibrary::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return tex;
}

// The returned texture stays owned by the cache and must not be deleted by the caller; 0 means
// there is no picture.
GLuint IconCache::Get(const std::string& sprite) {
    if (sprite.empty()) return 0;
    // A stored 0 is returned as well, without another search or warning.
    if (auto it = pictures_.find(sprite); it != pictures_.end()) return it->second;
    std::string model = IconModels::ModelOf(sprite);
    GLuint tex = model.empty() ? 0 : Render(model);
    // The fallback also covers a model that could not be drawn, not just a sprite without one.
    if (!tex) tex = Picture(sprite);
    // Asked once per key (the answer is kept), so a typo in content is named once.
    if (!tex) Log::Warning("UI: no picture for the sprite \"" + sprite + "\"; it shows a lettered tile");
    // The key is the name exactly as given, so two spellings that differ in case get a texture
    // each.
    pictures_.emplace(sprite, tex);
    return tex;
}

}  // namespace engine
