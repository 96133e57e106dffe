/*
 * Links the placing buttons to the player's item holder, which has the held item and reports
 * changes back through events. Awake hides the panels and wires the buttons; Start finds the
 * holder and subscribes, so presses without a holder do not place or turn anything. Panel
 * visibility follows the holder's events rather than the clicks, and Update turns the ghost while
 * holdRotate is set.
 */
#include "business/sideincome/PlacingObjectMenu.h"

#include "business/sideincome/PlaceableObject.h"
#include "business/sideincome/SideIncomeActions.h"
#include "core/core/Instance.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "state/actions/Actions.h"
#include "state/items/SideIncomeItem.h"
#include "state/storage/Inventory.h"
#include "world/controls/UIVirtualButton.h"
#include "world/probe/PlayerItemHolder.h"

GRIYA_COMPONENT(PlacingObjectMenu);

void PlacingObjectMenu::Awake() {
    if (placingController) placingController->SetActive(false);
    if (uiButtonSideIncomeInventory) uiButtonSideIncomeInventory->SetActive(false);
    if (storageButton) storageButton->onClick.AddListener(this, [this] { OpenInventorySideIncomeItem(); });
    if (placeButton) placeButton->onClick.AddListener(this, [this] { PlaceObject(); });
    if (cancelButton) cancelButton->onClick.AddListener(this, [this] { CancelPlacingObject(); });
    if (snapLeftButton) snapLeftButton->onClick.AddListener(this, [this] { SnapRotate90(-1); });
    if (snapRightButton) snapRightButton->onClick.AddListener(this, [this] { SnapRotate90(1); });
    // Both rotate buttons share this handler: pressing the left one stores -1 and the right one 1,
    // and Update reads that value until the button is released.
    auto hold = [this](UIVirtualButton* b, int direction) {
        if (b)
            b->buttonStateOutputEvent.Add(this, [this, direction](bool down) {
                if (down) StartHoldRotate(direction);
                else StopHold();
            });
    };
    hold(rotateLeftButton.get(), -1);
    hold(rotateRightButton.get(), 1);
}

void PlacingObjectMenu::Start() {
    Player = Instance::Find<PlayerItemHolder>();
    if (!Player) return;
    area_ = Player->OnPlacingAreaSideIncome.Add(this, [this](bool inside) {
        if (uiButtonSideIncomeInventory) uiButtonSideIncomeInventory->SetActive(inside);
    });
    start_ = Player->OnStartPlacing.Add(this, [this] {
        // A hold left over from an earlier item would start turning the new one at once.
        holdRotate = false;
        if (placingController) placingController->SetActive(true);
    });
    finish_ = Player->OnFinishPlacing.Add(this, [this] {
        if (placingController) placingController->SetActive(false);
        // The panel can vanish with a rotate button still pressed, so the hold ends here without
        // waiting for the release.
        holdRotate = false;
    });
}

void PlacingObjectMenu::OnDestroy() {
    if (!Player) return;
    Player->OnPlacingAreaSideIncome.Remove(area_);
    Player->OnStartPlacing.Remove(start_);
    Player->OnFinishPlacing.Remove(finish_);
}

void PlacingObjectMenu::Update() {
    if (holdRotate && Player) Player->RotateVirtualInput(directionRotate, false);
}

void PlacingObjectMenu::OpenInventorySideIncomeItem() {
    Inventory::Show([](const InventoryItem& item) { return dynamic_cast<const SideIncomeItem*>(&item) != nullptr; },
                    [this](const StorageClickedItemInfo& info) {
                        const auto* item = dynamic_cast<const SideIncomeItem*>(info.Item);
                        bool ok = false;
                        if (item && Player) Player->PlacingItem(*item, ok);
                        if (ok) Inventory::Take(info.SlotIndex, 1);
                        // The storage closes whether or not the holder took the item.
                        Inventory::Close();
                    });
}

void PlacingObjectMenu::SnapRotate90(int direction) {
    if (Player) Player->RotateVirtualInput(direction, true);
}

void PlacingObjectMenu::PlaceObject() {
    if (!Player || !Player->currentItemDataHeld) return;
    PlaceSideIncomeObject place;
    // The key is read from the held item itself, so it matches the key test in the action's Query;
    // a missing or invalid preview can still refuse the placing.
    place.Key = Player->currentItemDataHeld->Key;
    griya::state::Run(place);
}

void PlacingObjectMenu::CancelPlacingObject() {
    if (Player) Player->CancelPlacingItem();
    // Cleared here too, so the hold ends even when there is no holder to raise OnFinishPlacing.
    holdRotate = false;
}

void PlacingObjectMenu::DebugAddItem(const std::string& key) {
    // An unknown key adds nothing.
    if (const SideIncomeItem* item = PlaceableObject::FindItem(key)) Inventory::Add(*item, nullptr);
}
