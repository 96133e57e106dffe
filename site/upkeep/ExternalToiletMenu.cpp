/*
 * Shows one toilet's skin and lets the player pick another from the storage. Show remembers the
 * toilet in currentToilet, which the preview and the swap both read. TryChangeSkin opens the
 * inventory filtered to toilet skins, and the click there builds a ChangeToiletSkin action, so the
 * swap itself is done by griya::state::Run and not by this menu.
 */
#include "site/upkeep/ExternalToiletMenu.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "site/actions/SiteActions.h"
#include "site/menus/SitePopups.h"
#include "site/upkeep/ExternalToilet.h"
#include "state/actions/Actions.h"
#include "state/storage/Inventory.h"

GRIYA_COMPONENT(ExternalToiletMenu);

ExternalToiletMenu* ExternalToiletMenu::Main() { return Instance::Find<ExternalToiletMenu>(); }

void ExternalToiletMenu::Awake() { Instance::Set(this); }

void ExternalToiletMenu::Start() {
    griya::site::ListWithMenuManager(this);
    if (ChangeButton) ChangeButton->onClick.AddListener(this, [this] { TryChangeSkin(); });
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
}

void ExternalToiletMenu::ShowPreview() {
    const ExternalToiletSkin* skin = currentToilet ? currentToilet->Skin : nullptr;
    if (PreviewIcon) PreviewIcon->sprite = skin ? skin->Icon : std::string();
    if (PreviewName) PreviewName->SetText(skin ? skin->Name : std::string("-"));
}

void ExternalToiletMenu::Show(ExternalToilet* toilet) {
    // Set before ShowPreview, which reads the skin from it.
    currentToilet = engine::Ref<ExternalToilet>(toilet);
    ShowPreview();
    ShowMenu(Menu.get());
}

void ExternalToiletMenu::Close() { HideMenu(Menu.get()); }

void ExternalToiletMenu::TryChangeSkin() {
    if (!currentToilet || !Inventory::Main()) return;
    engine::Ref<ExternalToiletMenu> self(this);
    Inventory::Show([](const InventoryItem& item) { return dynamic_cast<const ExternalToiletSkin*>(&item) != nullptr; },
                    [self](StorageClickedItemInfo info) {
                        const auto* picked = dynamic_cast<const ExternalToiletSkin*>(info.Item);
                        // The click comes after TryChangeSkin has set up the inventory, so the
                        // menu and the toilet are checked again. A pick that is no toilet skin
                        // leaves the inventory open.
                        if (!picked || !self || !self->currentToilet) return;
                        ChangeToiletSkin change;
                        change.Toilet = griya::site::IndexInScene(*self->currentToilet);
                        change.Slot = info.SlotIndex;
                        change.Key = picked->Key;
                        // The preview is refreshed only if the action succeeded and the menu still
                        // exists; the inventory closes either way.
                        if (griya::state::Run(change) && self) self->ShowPreview();
                        Inventory::Close();
                    });
}
