#include "world/skins/PlayerSkinChangeMenu.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "world/skins/PlayerSkin.h"
#include "world/skins/PlayerSkinController.h"
#include "world/skins/SkinSlotList.h"

GRIYA_COMPONENT(PlayerSkinChangeMenu);

PlayerSkinChangeMenu* PlayerSkinChangeMenu::Main() {
    return Instance::Has<PlayerSkinChangeMenu>() ? Instance::Get<PlayerSkinChangeMenu>() : nullptr;
}

void PlayerSkinChangeMenu::Awake() { Instance::Set(this); }

void PlayerSkinChangeMenu::Start() {
    const engine::Ref<PlayerSkinChangeMenu> self(this);
    if (OpenButton) OpenButton->onClick.AddListener([self] {
        if (self) self->Show();
    });
    if (CloseButton) CloseButton->onClick.AddListener([self] {
        if (self) self->Close();
    });
    SkinSlotList::Bind(SkinSlotTemplate.get(), SkinPreviewPanel.get(), [self] {
        if (self) self->UseCurrentSkin();
    });
}

void PlayerSkinChangeMenu::Show() {
    if (!player) player = PlayerSkinController::Main();
    if (player) player->SyncOwnedSkins();
    ShowMenu(Menu.get());
    GenerateSkinSlot();
}

void PlayerSkinChangeMenu::Close() { HideMenu(Menu.get()); }

void PlayerSkinChangeMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void PlayerSkinChangeMenu::GenerateSkinSlot() {
    CurrentSelectedSkin = nullptr;
    static const std::vector<const PlayerSkin*> none;
    SkinSlotList::Generate(SkinSlotContainer.get(), SkinSlotTemplate.get(), SkinPreviewPanel.get(),
                           player ? player->CurrentSkin : nullptr, player ? player->OwnedSkins : none,
                           [self = engine::Ref<PlayerSkinChangeMenu>(this)](const PlayerSkin& skin) {
                               if (self) self->Select(skin);
                           });
}

void PlayerSkinChangeMenu::Select(const PlayerSkin& skin) {
    CurrentSelectedSkin = &skin;
    SkinSlotList::Preview(SkinPreviewPanel.get(), &skin);
    if (auto* use = SkinSlotList::UseButton(SkinPreviewPanel.get())) use->SetActive(!player || player->CurrentSkin != &skin);
}

void PlayerSkinChangeMenu::UseCurrentSkin() {
    if (!player || !CurrentSelectedSkin) return;
    if (auto* use = SkinSlotList::UseButton(SkinPreviewPanel.get())) use->SetActive(false);
    player->SetSkin(*CurrentSelectedSkin);
    GenerateSkinSlot();
}
