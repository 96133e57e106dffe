#pragma once
// Draws one primitive shape with its materials at its object's transform. Headless runs keep
// the data only; the window build reads every enabled renderer each frame.
//
// A renderer has one or more material slots (slot 0 is `material`, further slots follow in
// `extraMaterials`). Per-slot overrides (base texture, its scale and offset) change what one
// renderer shows without copying a material; the mesh and the whole material list can be
// swapped for another renderer's. A slot whose texture is a picture (TextureLibrary) samples
// it; one whose override names no picture draws as that key's colour: a "#rrggbb" key is
// that colour, any other key a stable colour of its own.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

// What one material slot of one renderer shows in place of its material's own values.
struct MaterialPropertyBlock {
    std::string texture;  // base texture (content key), empty: the material's own
    Vec2 textureScale{1.0f, 1.0f};
    Vec2 textureOffset{0.0f, 0.0f};
    friend bool operator==(const MaterialPropertyBlock&, const MaterialPropertyBlock&) = default;
};

class MeshRenderer : public Behaviour {
public:
    PrimitiveType primitive = PrimitiveType::Box;
    Material material;
    std::vector<Material> extraMaterials;  // slots 1, 2, ...
    bool castShadows = true;

    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type, Color color = Color::White()) : primitive(type) {
        material.color = color;
    }

    template <class V>
    void Visit(V& v) {
        v("primitive", primitive);
        v("material", material);
        v("extraMaterials", extraMaterials);
        v("castShadows", castShadows);
    }

    int materialCount() const { return 1 + static_cast<int>(extraMaterials.size()); }
    // The material of a slot; null for a slot the renderer does not have.
    const Material* sharedMaterial(int index) const;
    std::vector<Material> sharedMaterials() const;
    // Replaces every slot (an empty list leaves one default slot).
    void SetSharedMaterials(const std::vector<Material>& materials);
    // Takes another renderer's mesh and material list (shared values, not overrides).
    void SetMesh(PrimitiveType mesh) { primitive = mesh; }

    // The slot's override as it stands, or one made from the slot's material when it has none
    // (texture, scale 1, offset 0). False for a slot the renderer does not have.
    bool GetPropertyBlock(MaterialPropertyBlock& block, int index) const;
    // Sets the slot's override; ignored for a slot the renderer does not have.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int index);
    bool HasPropertyBlock(int index) const { return blocks_.count(index) > 0; }
    void ClearPropertyBlocks() { blocks_.clear(); }

    // The texture a slot shows (its override's, else its material's).
    std::string EffectiveTexture(int index) const;
    // The colour the window build draws for a slot.
    Color DrawColor(int index = 0) const;
    // What the slot samples: (texture layer, repeats per metre across, up, 0); layer 0 for
    // none. Looks the key up without copying it (the draw list calls this every frame).
    Vec4 DrawTexture(int index = 0) const;
    // The stand-in colour of a texture key.
    static Color TextureColor(const std::string& key);

private:
    std::map<int, MaterialPropertyBlock> blocks_;
};

}  // namespace engine
