/*
 * Lets a menu trade a skin item in the storage for the one in use. OnBaseSkinShow fills the list,
 * a slot press leads to Select, and the use button bound in Start leads to UseCurrentSkin. The
 * pick is applied in the swap's callback.
 */
#include "world/skins/SkinnedMultiPanelMenu.h"

#include "engine/base/Log.h"
#include "state/items/InventoryItem.h"
#include "state/storage/Inventory.h"
#include "state/storage/StorageSwap.h"
#include "world/skins/SkinSlotList.h"

void SkinnedMultiPanelMenu::Start() {
    const engine::Ref<SkinnedMultiPanelMenu> self(this);
    SkinSlotList::Bind(SkinSlotTemplate.get(), SkinPreviewPanel.get(), [self] {
        if (self) self->UseCurrentSkin();
    });
}

void SkinnedMultiPanelMenu::OnBaseSkinShow() {
    if (!inventory) inventory = Inventory::Main();
    GenerateSkinSlot();
}

void SkinnedMultiPanelMenu::OnBaseSkinClose() {}

void SkinnedMultiPanelMenu::GenerateSkinSlot() {
    CurrentSelectedSkin = nullptr;
    // The slots keep the item pointers, not the vector GetSkins returns, so the items must outlive
    // the slots.
    SkinSlotList::Generate(SkinSlotContainer.get(), SkinSlotTemplate.get(), SkinPreviewPanel.get(), UsedSkin(),
                           GetSkins(), [self = engine::Ref<SkinnedMultiPanelMenu>(this)](const InventoryItem& skin) {
                               if (self) self->Select(skin);
                           });
}

void SkinnedMultiPanelMenu::Select(const InventoryItem& skin) {
    CurrentSelectedSkin = &skin;
    SkinSlotList::Preview(SkinPreviewPanel.get(), &skin);
    if (auto* use = SkinSlotList::UseButton(SkinPreviewPanel.get())) use->SetActive(true);
}

void SkinnedMultiPanelMenu::UseCurrentSkin() {
    if (auto* use = SkinSlotList::UseButton(SkinPreviewPanel.get())) use->SetActive(false);
    // Read before the swap, since this is the skin to give back; null when none is in use.
    const InventoryItem* used = UsedSkin();
    engine::Log::Info(used ? used->Name : std::string());
    if (!CurrentSelectedSkin || !Inventory::Main()) return;
    // Kept in a local so the callback applies this pick even if the selection has changed by then.
    const InventoryItem* picked = CurrentSelectedSkin;
    StorageSwap::Swap(picked->Key, used, [self = engine::Ref<SkinnedMultiPanelMenu>(this), picked] {
        if (!self) return;
        self->OnSkinSelected(*picked);
        self->GenerateSkinSlot();
    });
}
