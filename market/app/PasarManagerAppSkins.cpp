// The market app's skin panels: the market's name, exterior skin and logo, and the shown
// floor's five skins. A replaced skin goes back into the storage first; a swap happens only
// when the storage took the old skin back, so no skin is ever lost.
#include "core/ui/MenuManager.h"
#include "core/ui/PopupMenuType.h"
#include "engine/base/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "market/app/PasarManagerApp.h"
#include "market/building/PasarBuilding.h"
#include "market/skins/PasarSkinController.h"
#include "market/ui/MarketPopups.h"
#include "state/storage/Inventory.h"

using griya::market::CountEvent;

namespace {
// Folds two checks into one: the result is null both without a building and with a building that
// has no skin controller, so callers test only this pointer.
PasarSkinController* Skins(PasarBuilding* b) { return b ? b->SkinController.get() : nullptr; }
// A null item still writes the sprite, which clears the picture of a skin that is no longer set;
// only a missing image is skipped.
void SetIcon(const engine::Ref<engine::ui::Image>& image, const InventoryItem* item) {
    if (auto* i = image.get()) i->sprite = item ? item->Icon : std::string{};
}
// The slot's picture: first child of the first child of the slot's first child.
engine::ui::Image* SlotImage(const engine::Ref<engine::GameObject>& slot) {
    engine::Transform* t = slot.get() ? &slot->transform() : nullptr;
    // Three steps down, one per pass. An object without children turns t into null, which ends the
    // loop early and makes the function return null instead of asking for a child that isn't
    // there.
    for (int depth = 0; depth < 3 && t; ++depth) t = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    return t ? t->gameObject().GetComponent<engine::ui::Image>() : nullptr;
}
}  // namespace

// Serves as the redraw too: a finished building skin or logo swap calls it again to show the new
// icons.
void PasarManagerApp::OpenMainSkinPanel() {
    if (auto* p = SkinPanel.get()) p->SetActive(true);
    auto* b = Rezar.get();
    auto* skins = Skins(b);
    SetIcon(MainSkinPanel_PasarSkinIcon, skins ? skins->CurrentSkin : nullptr);
    SetIcon(MainSkinPanel_PasarLogoIcon, skins ? skins->CurrentLogo : nullptr);
    // Filling the field without notifying keeps the stored name from counting as a player's edit.
    // The button goes off right after, so it comes on only through SetPasarNameDirty.
    if (auto* input = MainSkinPanel_PasarNameInput.get(); input && b && b->Data) input->SetTextWithoutNotify(b->Data->PasarName);
    if (auto* button = MainSkinPanel_ChangeNameInput.get()) button->interactable = false;
    // Shows UnlockedFloor as it stands, without the + 1 that FloorName adds to a floor index.
    if (auto* t = MainSkinpanel_PasarLevelText.get(); t && b) t->SetText(std::to_string(b->UnlockedFloor));
}

void PasarManagerApp::SetPasarNameDirty() {
    if (auto* button = MainSkinPanel_ChangeNameInput.get()) button->interactable = true;
}

void PasarManagerApp::ChangePasarName() {
    // The name is read once, before the popup opens, and captured by value. What the player
    // confirms is therefore exactly what the question showed, even if the field changes meanwhile.
    const std::string name = MainSkinPanel_PasarNameInput.get() ? MainSkinPanel_PasarNameInput->text() : std::string{};
    Solvane::UI::PopupDef p = griya::market::AskPopup(
        "Ganti Nama", "Ganti nama pasar menjadi " + name + "? Kamu bisa mengubahnya lagi kapan saja.", "Ganti");
    // Cancelling changes nothing: the typed text stays in the field and the button stays on for
    // another try.
    p.onCancel = [] {};
    p.onConfirm = [this, name] {
        if (auto* skins = Skins(Rezar.get())) skins->SetName(name, true);
        // The typed name is now the current one, so the button waits for the next edit.
        if (auto* button = MainSkinPanel_ChangeNameInput.get()) button->interactable = false;
    };
    Solvane::UI::MenuManager::Popup(p);
}

// One path for both building items; logo selects the item class, the current item and the setter
// together, so the three can't get out of step.
void PasarManagerApp::SwapBuildingSkin(bool logo) {
    auto isKind = [logo](const InventoryItem& item) {
        return logo ? dynamic_cast<const PasarLogo*>(&item) != nullptr : dynamic_cast<const PasarSkin*>(&item) != nullptr;
    };
    Inventory::Show(isKind, [this, logo](StorageClickedItemInfo pick) {
        // Looked up at the time of the pick, not when the storage opened, because the building
        // reference may have changed in between. An early return here leaves the storage open.
        auto* skins = Skins(Rezar.get());
        if (!skins || !pick.Item) return;
        const InventoryItem* picked = pick.Item;
        const int slot = pick.SlotIndex;
        // Everything the swap needs is captured by value, since Inventory::Add may hold on to this
        // callback after the surrounding lambda has returned. picked is still used after Take, so
        // it must point to an item object that outlives its place in the storage.
        auto apply = [this, skins, picked, slot, logo] {
            Inventory::Take(slot, 1);
            if (logo) skins->SetLogo(dynamic_cast<const PasarLogo*>(picked), true);
            else skins->SetSkin(dynamic_cast<const PasarSkin*>(picked), true);
            OpenMainSkinPanel();
            Inventory::Close();
        };
        // PasarLogo and PasarSkin pointers have no common type for the conditional operator;
        // casting one branch to the base lets the other convert to it.
        const InventoryItem* current = logo ? static_cast<const InventoryItem*>(skins->CurrentLogo) : skins->CurrentSkin;
        // Replacing skin A with B adds A to the storage, and the callback then takes one B, sets
        // it, redraws and closes the storage. With nothing set there is nothing to give back, so
        // the swap runs at once.
        if (current) Inventory::Add(*current, 1, apply);
        else apply();
    });
}

void PasarManagerApp::ChangePasarSkin() { SwapBuildingSkin(false); }
void PasarManagerApp::ChangePasarLogo() { SwapBuildingSkin(true); }

// Differs from SwapBuildingSkin in who closes the storage: here it closes right after the
// callback, even if the pick was refused or the swap still waits for Inventory::Add.
void PasarManagerApp::FilterInventory(const std::function<bool(const InventoryItem&)>& isKind, FloorSkinPick onPicked) {
    Inventory::Show(isKind, [onPicked = std::move(onPicked)](StorageClickedItemInfo pick) {
        if (onPicked) onPicked(pick);
        Inventory::Close();
    });
}


// Generates one floor skin method. Op is its name, T the item class offered, Field and Setter the
// members of the floor's skin entry, and Line the log prefix. A macro is used because member names
// vary, not just types. The floor index is copied before the old skin is handed back, so with
// floor 2 shown the swap still lands on floor 2 if currentFloor changes before the callback. The
// entry is looked up again inside the callback, so no reference to it is kept across the wait.
#define GRIYA_FLOOR_SKIN_SWAP(Op, T, Field, Setter, Line)                                                         \
    void PasarManagerApp::Op() {                                                                                   \
        FilterInventory([](const InventoryItem& item) { return dynamic_cast<const T*>(&item) != nullptr; },       \
                        [this](const StorageClickedItemInfo& pick) {                                               \
                            auto* skins = Skins(Rezar.get());                                                      \
                            const T* picked = dynamic_cast<const T*>(pick.Item);                                   \
                            if (!skins || !picked || currentFloor < 0 ||                                           \
                                currentFloor >= static_cast<int>(skins->FloorSkins.size()))                        \
                                return;                                                                            \
                            const int floor = currentFloor;                                                        \
                            const int slot = pick.SlotIndex;                                                       \
                            auto swap = [this, skins, picked, floor, slot] {                                       \
                                auto& F = skins->FloorSkins[static_cast<size_t>(floor)];                           \
                                F.Setter(picked, true);                                                            \
                                Inventory::Take(slot, 1);                                                          \
                                OpenFloorPanel(floor);                                                             \
                                CountEvent("Change_Decoration_Lantai");                                            \
                                engine::Log::Info(std::string(Line) + picked->Name);                               \
                            };                                                                                     \
                            const T* old = skins->FloorSkins[static_cast<size_t>(floor)].Field;                    \
                            if (old) Inventory::Add(*old, 1, swap);                                                \
                            else swap();                                                                           \
                        });                                                                                        \
    }

// Expands to a method that offers only WallpaperSkin items, returns CurrentWallpaperSkin to the
// storage if there is one, and calls SetWallpaperSkin(picked, true). The four uses below follow
// the same pattern.
GRIYA_FLOOR_SKIN_SWAP(ChangeFloorWallpaperSkin, WallpaperSkin, CurrentWallpaperSkin, SetWallpaperSkin,
                      "Change Floor Wallpaper Skin: ")
GRIYA_FLOOR_SKIN_SWAP(ChangeFloorCarpetSkin, CarpetSkin, CurrentCarpetSkin, SetCarpetSkin, "Change Floor Carpet Skin: ")
GRIYA_FLOOR_SKIN_SWAP(ChangeFloorPillarSkin, PillarSkin, CurrentPillarSkin, SetPillarSkin, "Change Floor Pillar Skin: ")
GRIYA_FLOOR_SKIN_SWAP(ChangeFloorEscallatorSkin, EscallatorSkin, CurrentEscallatorSkin, SetEscallatorSkin,
                      "Change Floor Escallator Skin: ")
GRIYA_FLOOR_SKIN_SWAP(ChangeFloorHangingDecorationSkin, HangingDecorationSkin, CurrentHangingDecorationSkin,
                      SetHangingDecorationSkin, "Change Floor Hanging Decoration Skin: ")

#undef GRIYA_FLOOR_SKIN_SWAP

void PasarManagerApp::RemoveFloorHangingDecorationSkin() {
    auto* skins = Skins(Rezar.get());
    if (!skins || currentFloor < 0 || currentFloor >= static_cast<int>(skins->FloorSkins.size())) return;
    const HangingDecorationSkin* deco = skins->FloorSkins[static_cast<size_t>(currentFloor)].CurrentHangingDecorationSkin;
    // Without a decoration there is nothing to hand back, so no question is asked.
    if (!deco) return;
    // Copied because the answer comes later. The question and the removal then concern the same
    // floor, whichever one is shown by that time; index 2 appears in the text as 3.
    const int floor = currentFloor;
    Solvane::UI::PopupDef p =
        griya::market::AskPopup("Hapus Gantungan",
                                "Hapus dekorasi gantungan kios di lantai " + std::to_string(floor + 1) +
                                    "? Kamu dapat menggunakannya kembali nanti.",
                                "Hapus");
    p.type = Solvane::UI::PopupMenuType::IconButton;
    p.icon = deco->Icon;
    p.onCancel = [] {};
    p.onConfirm = [this, skins, deco, floor] {
        // The decoration is added to the storage first and cleared from the floor only in the
        // callback. Clearing it earlier would lose the item if the callback never came.
        Inventory::Add(*deco, 1, [this, skins, floor] {
            skins->FloorSkins[static_cast<size_t>(floor)].SetHangingDecorationSkin(nullptr, true);
            OpenFloorPanel(floor);
        });
    };
    Solvane::UI::MenuManager::Popup(p);
}

void PasarManagerApp::OpenFloorSkinPanel() {
    // The panels are switched before the redraw, so OpenFloorPanel already finds the skin view
    // active when it runs.
    if (auto* v = FloorPanel_FloorSkinPanel.get()) v->SetActive(true);
    if (auto* v = FloorPanel_MainFloorPanel.get()) v->SetActive(false);
    if (currentFloor >= 0) OpenFloorPanel(currentFloor);
}

void PasarManagerApp::CloseFloorSkinPanel() {
    if (auto* v = FloorPanel_FloorSkinPanel.get()) v->SetActive(false);
    if (auto* v = FloorPanel_MainFloorPanel.get()) v->SetActive(true);
}

// Fills the skin view from the entry of the current floor. Every widget is set in both directions,
// on or off, because the same widgets are reused for the next floor.
void PasarManagerApp::RefreshFloorSkinPanel() {
    auto* skins = Skins(Rezar.get());
    if (!skins || currentFloor < 0 || currentFloor >= static_cast<int>(skins->FloorSkins.size())) return;
    const auto& F = skins->FloorSkins[static_cast<size_t>(currentFloor)];
    if (auto* slot = FloorPanel_EscallatorSkinSlot.get())
        if (auto* group = slot->GetComponent<engine::ui::CanvasGroup>()) group->interactable = currentFloor < 4;
    // The remove button appears only when RemoveFloorHangingDecorationSkin would have something to
    // remove.
    if (auto* remove = FloorPanel_RemoveHangingDecorationSkinButton.get())
        remove->SetActive(F.CurrentHangingDecorationSkin != nullptr);
    // Writes the sprite even for a null item; skipping it would leave the previous floor's picture
    // in the slot.
    auto show = [](const engine::Ref<engine::GameObject>& slot, const InventoryItem* item) {
        if (auto* img = SlotImage(slot)) img->sprite = item ? item->Icon : std::string{};
    };
    show(FloorPanel_WallpaperSkinSlot, F.CurrentWallpaperSkin);
    show(FloorPanel_CarpetSkinSlot, F.CurrentCarpetSkin);
    show(FloorPanel_PillarSkinSlot, F.CurrentPillarSkin);
    show(FloorPanel_EscallatorSkinSlot, F.CurrentEscallatorSkin);
    // Handled apart from the other four because an empty slot shows a default icon, faded to half
    // opacity. Alpha is written in both cases, so a floor with a decoration gets back to 1.0 after
    // one without.
    if (auto* img = SlotImage(FloorPanel_HangingDecorationSkinSlot)) {
        const bool has = F.CurrentHangingDecorationSkin != nullptr;
        img->sprite = has ? F.CurrentHangingDecorationSkin->Icon : FloorPanel_HangingDecorationDefaultIcon;
        img->color.a = has ? 1.0f : 0.5f;
    }
}
