#include "world/skins/PlayerSkinChangeMenu.h"

#include "core/core/Instance.h"
#include "core/core/SolvaneTransformExtension.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "world/skins/PlayerSkin.h"
#include "world/skins/PlayerSkinController.h"

GRIYA_COMPONENT(PlayerSkinChangeMenu);

namespace {
engine::Transform* Child(engine::Transform* t, int i) { return t && i < t->childCount() ? t->GetChild(i) : nullptr; }
}  // namespace

PlayerSkinChangeMenu* PlayerSkinChangeMenu::Main() {
    return Instance::Has<PlayerSkinChangeMenu>() ? Instance::Get<PlayerSkinChangeMenu>() : nullptr;
}

void PlayerSkinChangeMenu::Awake() { Instance::Set(this); }

void PlayerSkinChangeMenu::Start() {
    if (SkinSlotTemplate) SkinSlotTemplate->gameObject().SetActive(false);
    const engine::Ref<PlayerSkinChangeMenu> self(this);
    if (OpenButton) OpenButton->onClick.AddListener([self] {
        if (self) self->Show();
    });
    if (CloseButton) CloseButton->onClick.AddListener([self] {
        if (self) self->Close();
    });
    if (auto* use = UseButton())
        if (auto* button = use->GetComponent<engine::ui::Button>()) button->onClick.AddListener([self] {
            if (self) self->UseCurrentSkin();
        });
}

engine::GameObject* PlayerSkinChangeMenu::UseButton() const {
    engine::Transform* t = Child(SkinPreviewPanel.get(), 2);
    return t ? &t->gameObject() : nullptr;
}

void PlayerSkinChangeMenu::Show() {
    if (!player) player = PlayerSkinController::Main();
    if (player) player->SyncOwnedSkins();
    ShowMenu(Menu.get());
    GenerateSkinSlot();
}

void PlayerSkinChangeMenu::Close() { HideMenu(Menu.get()); }

void PlayerSkinChangeMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void PlayerSkinChangeMenu::Preview(const PlayerSkin* skin) {
    if (auto* name = Child(SkinPreviewPanel.get(), 0))
        if (auto* text = name->gameObject().GetComponent<engine::ui::Text>()) text->text = skin ? skin->Name : "";
    if (auto* icon = Child(SkinPreviewPanel.get(), 1))
        if (auto* image = icon->gameObject().GetComponent<engine::ui::Image>()) image->sprite = skin ? skin->Icon : "";
}

void PlayerSkinChangeMenu::GenerateSkinSlot() {
    Preview(player ? player->CurrentSkin : nullptr);
    CurrentSelectedSkin = nullptr;
    if (SkinSlotContainer) SolvaneTransformExtension::ClearChild(*SkinSlotContainer);
    if (auto* use = UseButton()) use->SetActive(false);
    if (!player || !SkinSlotContainer || !SkinSlotTemplate) return;
    for (const PlayerSkin* skin : player->OwnedSkins) {
        engine::GameObject* slot = engine::content::Instantiate(SkinSlotTemplate->gameObject(), SkinSlotContainer.get());
        if (!slot) continue;
        slot->name = "Slot_" + skin->Key;
        slot->SetActive(true);
        if (auto* icon = Child(&slot->transform(), 0))
            if (auto* image = icon->gameObject().GetComponent<engine::ui::Image>()) image->sprite = skin->Icon;
        if (auto* button = slot->GetComponent<engine::ui::Button>())
            button->onClick.AddListener([self = engine::Ref<PlayerSkinChangeMenu>(this), skin] {
                if (self) self->Select(*skin);
            });
    }
}

void PlayerSkinChangeMenu::Select(const PlayerSkin& skin) {
    CurrentSelectedSkin = &skin;
    Preview(&skin);
    if (auto* use = UseButton()) use->SetActive(!player || player->CurrentSkin != &skin);
}

void PlayerSkinChangeMenu::UseCurrentSkin() {
    if (!player || !CurrentSelectedSkin) return;
    if (auto* use = UseButton()) use->SetActive(false);
    player->SetSkin(*CurrentSelectedSkin);
    GenerateSkinSlot();
}
