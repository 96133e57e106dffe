#pragma once
// The 32 named object layers. Layer names are a project setting shared by every run; which
// layers collide with which is per physics world (PhysicsWorld::IgnoreLayerCollision).
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    int value = 0;

    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value & (1 << layer)) != 0; }

    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Renames a layer (project set-up); out-of-range layers are ignored.
    static void SetLayerName(int layer, std::string name);

    template <class V>
    void Visit(V& v) {
        v("value", value);
    }
};

}  // namespace engine
