#pragma once
// Holds one side-income item while the player places it. Filed in Instance. The caller takes
// one unit out of the storage after PlacingItem succeeds; placing consumes it and a cancel
// gives it back. The preview follows the main camera's aim (a 10 m ray against placingLayer)
// and hides without a hit. A placement still open when the holder is disabled or destroyed,
// or when a scene change starts, is cancelled so the unit goes back to the storage.
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/physics/LayerMask.h"
#include "world/probe/PlacementPreview.h"

class SideIncomeItem;

class PlayerItemHolder : public engine::Behaviour {
public:
    static constexpr float kAimDistance = 10.0f;

    bool isAbleToHoldItem = true;
    engine::LayerMask placingLayer;
    float scrollRotationSpeed = 10.0f;

    template <class V>
    void Visit(V& v) {
        v("isAbleToHoldItem", isAbleToHoldItem);
        v("placingLayer", placingLayer);
        v("scrollRotationSpeed", scrollRotationSpeed);
    }

    const SideIncomeItem* currentItemDataHeld = nullptr;
    engine::Ref<PlacementPreview> placementPreview;
    engine::Event<bool> OnPlacingAreaSideIncome;
    engine::Event<> OnStartPlacing;
    engine::Event<> OnFinishPlacing;

    void PlacingItem(const SideIncomeItem& item, bool& ok);
    void TryPlaceItem();
    void CancelPlacingItem();
    void RotateVirtualInput(int direction, bool is90Degree);
    void OnEnterSideIncomeArea() { OnPlacingAreaSideIncome.Invoke(true); }
    void OnExitSideIncomeArea() {
        OnPlacingAreaSideIncome.Invoke(false);
        CancelPlacingItem();
    }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DropPreview();
};
