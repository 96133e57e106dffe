#pragma once
// The on-screen placing controls: the storage button shows exactly while the player is in a
// placing area and opens the storage on side-income items (a chosen item is handed to the
// item holder and one unit taken from its slot only when the holder takes it); the panel of
// rotate, snap, place and cancel buttons shows while an item is held. A held rotate button
// turns the ghost one step per frame.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"

namespace engine::ui {
class Button;
}
class PlayerItemHolder;
class UIVirtualButton;

class PlacingObjectMenu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> uiButtonSideIncomeInventory;
    engine::Ref<engine::GameObject> placingController;
    engine::Ref<engine::ui::Button> storageButton, placeButton, cancelButton, snapLeftButton, snapRightButton;
    engine::Ref<UIVirtualButton> rotateLeftButton, rotateRightButton;

    template <class V>
    void Visit(V& v) {
        v("uiButtonSideIncomeInventory", uiButtonSideIncomeInventory);
        v("placingController", placingController);
        v("storageButton", storageButton);
        v("placeButton", placeButton);
        v("cancelButton", cancelButton);
        v("snapLeftButton", snapLeftButton);
        v("snapRightButton", snapRightButton);
        v("rotateLeftButton", rotateLeftButton);
        v("rotateRightButton", rotateRightButton);
    }

    engine::Ref<PlayerItemHolder> Player;
    bool holdRotate = false;
    int directionRotate = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OpenInventorySideIncomeItem();
    void StartHoldRotate(int direction) {
        holdRotate = true;
        directionRotate = direction;
    }
    void StopHold() { holdRotate = false; }
    void SnapRotate90(int direction);
    void PlaceObject();
    void CancelPlacingObject();
    void DebugAddItem(const std::string& key);

private:
    engine::ListenerId area_ = 0, start_ = 0, finish_ = 0;
};
