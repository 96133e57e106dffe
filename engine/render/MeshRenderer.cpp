/*
 * Resolves what each material slot shows. sharedMaterial maps slot 0 to `material` and slot i to
 * extraMaterials[i - 1], and its null result tells callers that the slot does not exist. Overrides
 * are kept in blocks_ by slot number, and one with an empty texture falls back to the material's.
 */
#include "engine/render/MeshRenderer.h"

#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/TextureLibrary.h"

namespace engine {
GRIYA_COMPONENT(MeshRenderer);

const Material* MeshRenderer::sharedMaterial(int index) const {
    if (index == 0) return &material;
    if (index < 0 || index >= materialCount()) return nullptr;
    return &extraMaterials[static_cast<size_t>(index - 1)];
}

std::vector<Material> MeshRenderer::sharedMaterials() const {
    std::vector<Material> out{material};
    out.insert(out.end(), extraMaterials.begin(), extraMaterials.end());
    return out;
}

void MeshRenderer::SetSharedMaterials(const std::vector<Material>& materials) {
    material = materials.empty() ? Material{} : materials.front();
    // With fewer than two materials the range is empty, which avoids stepping past the end of an
    // empty list.
    extraMaterials.assign(materials.size() > 1 ? materials.begin() + 1 : materials.end(), materials.end());
    // Overrides of slots that no longer exist would never show again.
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        // erase returns the next entry, because an erased iterator cannot be advanced. Going from
        // three slots to one drops overrides 1 and 2 and keeps 0.
        if (it->first >= materialCount()) it = blocks_.erase(it);
        else ++it;
    }
}

bool MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& block, int index) const {
    const Material* m = sharedMaterial(index);
    if (!m) return false;
    if (auto it = blocks_.find(index); it != blocks_.end()) {
        block = it->second;
    } else {
        block = MaterialPropertyBlock{};
        // Tiling is not copied, since textureScale multiplies it when drawing.
        block.texture = m->texture;
    }
    return true;
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, int index) {
    if (!sharedMaterial(index)) return;
    blocks_[index] = block;
}

std::string MeshRenderer::EffectiveTexture(int index) const {
    if (auto it = blocks_.find(index); it != blocks_.end() && !it->second.texture.empty()) return it->second.texture;
    const Material* m = sharedMaterial(index);
    return m ? m->texture : std::string{};
}

Color MeshRenderer::DrawColor(int index) const {
    const Material* m = sharedMaterial(index);
    if (!m) return Color::White();
    auto it = blocks_.find(index);
    if (it == blocks_.end() || it->second.texture.empty()) return m->color;
    if (TextureLibrary::Shared().Layer(it->second.texture) > 0) return m->color;  // sampled, not a stand-in
    Color t = TextureColor(it->second.texture);
    return {m->color.r * t.r, m->color.g * t.g, m->color.b * t.b, m->color.a * t.a};
}

Vec4 MeshRenderer::DrawTexture(int index) const {
    const Material* m = sharedMaterial(index);
    if (!m) return Vec4(0.0f);
    Vec2 tiling = m->tiling;
    const std::string* key = &m->texture;
    if (auto it = blocks_.find(index); it != blocks_.end()) {
        if (!it->second.texture.empty()) key = &it->second.texture;
        // Tiling 2 with an override scale of 3 repeats 6 times per metre.
        tiling *= it->second.textureScale;
    }
    int layer = TextureLibrary::Shared().Layer(*key);
    return {static_cast<float>(layer), tiling.x, tiling.y, 0.0f};
}

Color MeshRenderer::TextureColor(const std::string& key) {
    if (auto c = Color::FromHex(key)) return *c;
    size_t h = std::hash<std::string>{}(key);
    // Maps one byte of the hash to 0.35..0.95, so no channel gets close to black. The colour is
    // stable within a run, but std::hash may differ between standard libraries.
    auto channel = [&](int shift) { return 0.35f + 0.6f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
    return {channel(0), channel(8), channel(16), 1.0f};
}

}  // namespace engine
