#pragma once
// The gate's look: a gate skin's model holds, in order, the main gate (its first child's first
// child carries the name label), the collision shape, the long and the short side gate. A
// skin change puts a copy of parts 0, 2 and 3 under their anchors, points the gate's name
// sign at the new label, gives the gate collider the collision part's box and raises OnSkinChanged, on
// which the site stores every gate's skin key and saves.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "state/items/VisualItem.h"

class Gerbang;

class GerbangSkinController : public engine::Behaviour {
public:
    engine::Ref<Gerbang> Gerbang_;
    engine::Ref<engine::Transform> MainGate;
    engine::Ref<engine::Transform> LongGate;
    engine::Ref<engine::Transform> ShortGate;
    engine::Ref<engine::BoxCollider> GateCollider;

    template <class V>
    void Visit(V& v) {
        v("Gerbang", Gerbang_);
        v("MainGate", MainGate);
        v("LongGate", LongGate);
        v("ShortGate", ShortGate);
        v("GateCollider", GateCollider);
    }

    // The skin the gate wears; null until one is applied.
    const GerbangSkin* Skin = nullptr;
    engine::Event<> OnSkinChanged;

    // Applies a skin (null: nothing changes).
    void ChangeSkin(const GerbangSkin* skin);
    // The renderer of the first direct child of `root` whose name's last "_" word is subName
    // (either case); null when none matches.
    static engine::MeshRenderer* GetMesh(engine::Transform* root, const std::string& subName);
};
