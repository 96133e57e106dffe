/*
 * Connects the shared skin menu to PlayerSkinController, which supplies the worn and owned skins
 * and puts the pick on.
 */
#include "world/skins/PlayerSkinChangeMenu.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "world/skins/PlayerSkinController.h"

GRIYA_COMPONENT(PlayerSkinChangeMenu);

PlayerSkinChangeMenu* PlayerSkinChangeMenu::Main() {
    return Instance::Has<PlayerSkinChangeMenu>() ? Instance::Get<PlayerSkinChangeMenu>() : nullptr;
}

void PlayerSkinChangeMenu::Awake() { Instance::Set(this); }

void PlayerSkinChangeMenu::Show() {
    if (!player) player = PlayerSkinController::Main();
    // Must come before the listing, which reads this same OwnedSkins vector.
    if (player) player->SyncOwnedSkins();
    ShowMenu(Menu.get());
    GenerateSkinSlot();
}

const PlayerSkin* PlayerSkinChangeMenu::WornSkin() const { return player ? player->CurrentSkin : nullptr; }

const std::vector<const PlayerSkin*>* PlayerSkinChangeMenu::OwnedSkins() const {
    return player ? &player->OwnedSkins : nullptr;
}

void PlayerSkinChangeMenu::UseCurrentSkin() {
    if (!player || !CurrentSelectedSkin) return;
    HideUseButton();
    player->SetSkin(*CurrentSelectedSkin);
    // Listing again drops the selection and shows the newly worn skin in the preview.
    GenerateSkinSlot();
}
