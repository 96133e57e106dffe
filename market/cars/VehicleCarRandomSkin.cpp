/*
 * Replaces what stands under a car's SkinParent with a random body, one frame after Start. The old
 * children go before the draw, so an empty list or a missing body leaves the car with no body at
 * all.
 */
#include "market/cars/VehicleCarRandomSkin.h"

#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Random.h"
#include "engine/base/Task.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/render/MeshRenderer.h"

GRIYA_COMPONENT(VehicleCarRandomSkin);

namespace {
// The token ends the wait when the component is destroyed, so skin is not used after its life.
engine::Task<bool> NextFrameThen(VehicleCarRandomSkin& skin, engine::CancellationToken token) {
    co_await engine::NextFrame(token);
    skin.ChangeSkin();
    co_return true;
}
}  // namespace

void VehicleCarRandomSkin::Start() { NextFrameThen(*this, destroyCancellationToken()).Forget(); }

engine::GameObject* VehicleCarRandomSkin::ChangeSkin() {
    auto* parent = SkinParent.get();
    if (!parent) return nullptr;
    for (auto* child : parent->children()) engine::Destroy(&child->gameObject());
    if (carSkins.empty()) return nullptr;
    // The upper bound is exclusive: 3 bodies give index 0, 1 or 2.
    const auto& body = carSkins[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(carSkins.size())))];
    if (!body) {
        engine::Log::Error("VehicleCarRandomSkin: body \"" + body.key() + "\" not found");
        return nullptr;
    }
    return engine::content::Instantiate(body, parent);
}

// Acts on the renderers present at the call; a body placed later by ChangeSkin is not affected.
void VehicleCarRandomSkin::ToggleVisual(bool ShowVisual) {
    auto* parent = SkinParent.get();
    if (!parent) return;
    for (auto* r : parent->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(ShowVisual);
}
