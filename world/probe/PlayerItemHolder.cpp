/*
 * Runs one placement at a time, from picking an item to setting it down or giving it back.
 * PlacingItem opens it by building the preview and storing the item, Update moves the preview with
 * the camera, and TryPlaceItem or CancelPlacingItem closes it. Both endings go through DropPreview
 * and then raise OnFinishPlacing. A set currentItemDataHeld means a placement is open, and it
 * guards against opening a second one or closing one twice.
 */
#include "world/probe/PlayerItemHolder.h"

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "state/data/GameEvent.h"
#include "state/items/SideIncomeItem.h"
#include "state/session/TransitionUI.h"
#include "state/storage/Inventory.h"
#include "world/probe/IPlaceableObject.h"

GRIYA_COMPONENT(PlayerItemHolder);

namespace {

// The preview named by the placeable template's own document ("previewModel" of one of its
// root components), so the preview is made without building the template.
engine::content::Prefab PreviewModelOf(const engine::content::Prefab& placeable) {
    // A template without a document or a components list yields an empty prefab, which PlacingItem
    // reports as a missing preview.
    const engine::content::PrefabDocument* doc = placeable.document();
    if (!doc) return {};
    auto comps = doc->root.find("components");
    if (comps == doc->root.end() || !comps->is_array()) return {};
    for (const auto& c : *comps) {
        auto p = c.find("previewModel");
        if (p == c.end() || !p->is_object()) continue;
        auto key = p->find("prefab");
        // The first component with a text key decides; entries lacking one are passed over.
        if (key != p->end() && key->is_string()) return engine::content::Prefab::Find(key->get<std::string>());
    }
    return {};
}

}  // namespace

void PlayerItemHolder::Awake() { Instance::Set(this); }

void PlayerItemHolder::PlacingItem(const SideIncomeItem& item, bool& ok) {
    // Cleared first, so each early return below reports failure and the caller knows not to take a
    // unit.
    ok = false;
    if (currentItemDataHeld || !isAbleToHoldItem) return;
    engine::content::Prefab model = PreviewModelOf(item.SideIncomeObject);
    engine::GameObject* obj = model ? engine::content::Instantiate(model) : nullptr;
    PlacementPreview* preview = obj ? obj->GetComponent<PlacementPreview>() : nullptr;
    if (!preview) {
        engine::Log::Error("PlayerItemHolder: no placing preview for " + item.Key);
        // The model was built but carries no PlacementPreview, so the stray clone is removed.
        if (obj) engine::Destroy(obj);
        return;
    }
    // Init switches the preview's colliders off and collects its renderers, so it comes before
    // Update first positions it.
    preview->Init();
    placementPreview = preview;
    // Keeps a pointer, not a copy: the item must outlive the placement.
    currentItemDataHeld = &item;
    ok = true;
    OnStartPlacing.Invoke();
}

void PlayerItemHolder::Update() {
    if (!placementPreview) return;
    // A scene change is starting: the held unit goes back before the scene is torn down.
    if (Instance::Has<TransitionUI>())
        if (auto* t = Instance::Get<TransitionUI>(); t && t->LoadingMap) {
            CancelPlacingItem();
            return;
        }
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Transform& ct = cam->transform();
    engine::RaycastHit hit;
    // The preview's own colliders are off, so the ray cannot land on the preview itself.
    if (engine::Physics::Raycast(ct.position(), glm::normalize(ct.forward()), hit, kAimDistance, placingLayer.value,
                                 engine::QueryTriggerInteraction::Ignore)) {
        placementPreview->ShowPreview(true);
        placementPreview->SetPositionBasedOnRaycast(hit.point);
    } else {
        placementPreview->ShowPreview(false);
    }
}

void PlayerItemHolder::RotateVirtualInput(int direction, bool is90Degree) {
    if (!placementPreview) return;
    // A direction of -1 turns back by 90 degrees here; in the free branch it turns back by
    // scrollRotationSpeed, 10 degrees by default.
    if (is90Degree) placementPreview->SnapRotateBy(static_cast<float>(direction) * 90.0f);
    else placementPreview->RotateBy(scrollRotationSpeed * static_cast<float>(direction));
}

// Clears the preview and the held item together, since the other methods read them as one state.
// It raises no event and returns no unit; that is left to the callers.
void PlayerItemHolder::DropPreview() {
    if (placementPreview) engine::Destroy(&placementPreview->gameObject());
    placementPreview.reset();
    currentItemDataHeld = nullptr;
}

void PlayerItemHolder::TryPlaceItem() {
    if (!currentItemDataHeld || !placementPreview || !placementPreview->isValid) return;
    // This refers to the preview's own transform, so the preview has to last until the object has
    // been created from it.
    const engine::Transform& at = placementPreview->transform();
    engine::GameObject* placed =
        engine::content::Instantiate(currentItemDataHeld->SideIncomeObject, at.position(), at.rotation());
    if (placed)
        for (auto* p : placed->GetComponentsInChildren<IPlaceableObject>(true)) p->Placed();
    // The held item is cleared before the event, so a listener that disables this holder or calls
    // CancelPlacingItem does not get the placed unit back as well.
    DropPreview();
    OnFinishPlacing.Invoke();
    Solvane::Data::GameEvent::Register("Placed_SideIncomeObject");
    using Solvane::Gameplay::Missions::MissionManager;
    if (Instance::Has<MissionManager>())
        if (auto* m = Instance::Get<MissionManager>()) m->RegisterEvent("Placed_SideIncomeObject");
}

void PlayerItemHolder::CancelPlacingItem() {
    // Makes repeated calls harmless: being disabled and then destroyed returns the unit once, and
    // after a finished placement nothing is returned.
    if (!currentItemDataHeld) return;
    const SideIncomeItem* item = currentItemDataHeld;
    Inventory* storage = Instance::Has<Inventory>() ? Instance::Get<Inventory>() : nullptr;
    if (storage) Inventory::Add(*item, nullptr);
    else engine::Log::Error("PlayerItemHolder: no storage to give " + item->Key + " back to");
    // Runs even when no storage was found, so the placement still closes and listeners are told.
    DropPreview();
    OnFinishPlacing.Invoke();
}

void PlayerItemHolder::OnDisable() { CancelPlacingItem(); }
void PlayerItemHolder::OnDestroy() { CancelPlacingItem(); }
