/*
 * Throws away a stack in steps: Interact opens the storage with a click callback, AskThrow builds
 * the confirmation, and only its confirm action takes the items out.
 */
#include "world/pickables/TrashCan.h"

#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"
#include "state/items/QuestItem.h"
#include "state/storage/Inventory.h"

GRIYA_COMPONENT(TrashCan);

using Solvane::UI::MenuManager;
using Solvane::UI::PopupDef;
using Solvane::UI::PopupMenuType;

void TrashCan::Interact() {
    Inventory::Show([](StorageClickedItemInfo clicked) { AskThrow(clicked); });
}

void TrashCan::AskThrow(const StorageClickedItemInfo& clicked) {
    // A click that carries no item opens no confirmation.
    if (!clicked.Item) return;
    const InventoryItem* item = clicked.Item;
    PopupDef d;
    d.type = PopupMenuType::IconButton;
    d.title = kTitle;
    d.text = "Buang " + std::to_string(clicked.Count) + " " + item->Name + "?";
    d.icon = item->Icon;
    d.confirmText = "Buang";
    d.cancelText = "Batal";
    // The confirm action runs after this call, when the referenced click data may no longer exist,
    // so it carries its own copies of the slot, count, kind and icon.
    const int slot = clicked.SlotIndex;
    const int count = clicked.Count;
    const bool quest = dynamic_cast<const QuestItem*>(item) != nullptr;
    const std::string icon = item->Icon;
    d.onConfirm = [slot, count, quest, icon] {
        Inventory::Take(slot, count);
        Inventory::Refresh();
        if (quest) MenuManager::Popup(PopupMenuType::Icon, kWarningTitle, kWarningText, icon);
    };
    d.onCancel = [] {};
    MenuManager::Popup(d);
}
