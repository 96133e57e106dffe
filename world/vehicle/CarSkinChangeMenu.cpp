#include "world/vehicle/CarSkinChangeMenu.h"

#include "core/core/Instance.h"
#include "core/core/SolvaneTransformExtension.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/data/UserData.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarSkin.h"

GRIYA_COMPONENT(CarSkinChangeMenu);

namespace {
engine::Transform* Child(engine::Transform* t, int i) {
    return t && i < t->childCount() ? t->GetChild(i) : nullptr;
}
}  // namespace

CarSkinChangeMenu* CarSkinChangeMenu::Main() {
    return Instance::Has<CarSkinChangeMenu>() ? Instance::Get<CarSkinChangeMenu>() : nullptr;
}

void CarSkinChangeMenu::Awake() { Instance::Set(this); }

void CarSkinChangeMenu::Start() {
    if (SkinSlotTemplate) SkinSlotTemplate->gameObject().SetActive(false);
    const engine::Ref<CarSkinChangeMenu> self(this);
    if (OpenButton) OpenButton->onClick.AddListener([self] {
        if (self) self->Show();
    });
    if (CloseButton) CloseButton->onClick.AddListener([self] {
        if (self) self->Close();
    });
    if (auto* apply = ApplyButton())
        if (auto* button = apply->GetComponent<engine::ui::Button>()) button->onClick.AddListener([self] {
            if (self) self->UseCurrentSkin();
        });
}

engine::GameObject* CarSkinChangeMenu::ApplyButton() const {
    engine::Transform* t = Child(SkinPreviewPanel.get(), 2);
    return t ? &t->gameObject() : nullptr;
}

void CarSkinChangeMenu::Show() {
    if (!Car) Car = CarControlManager::Main();
    if (Car) Show(*Car);
}

void CarSkinChangeMenu::Show(CarControlManager& car) {
    Car = &car;
    car.SyncOwnedSkins();
    ShowMenu(Menu.get());
    GenerateSkinSlot();
}

void CarSkinChangeMenu::Close() { HideMenu(Menu.get()); }

void CarSkinChangeMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void CarSkinChangeMenu::Preview(const CarSkin* skin) {
    if (auto* name = Child(SkinPreviewPanel.get(), 0))
        if (auto* text = name->gameObject().GetComponent<engine::ui::Text>()) text->text = skin ? skin->Name : "";
    if (auto* icon = Child(SkinPreviewPanel.get(), 1))
        if (auto* image = icon->gameObject().GetComponent<engine::ui::Image>()) image->sprite = skin ? skin->Icon : "";
}

void CarSkinChangeMenu::GenerateSkinSlot() {
    Preview(Car ? Car->CurrentSkin : nullptr);
    CurrentSelectedSkin = nullptr;
    if (SkinSlotContainer) SolvaneTransformExtension::ClearChild(*SkinSlotContainer);
    if (auto* apply = ApplyButton()) apply->SetActive(false);
    if (!Car || !SkinSlotContainer || !SkinSlotTemplate) return;
    for (const CarSkin* skin : Car->OwnedSkins) {
        engine::GameObject* slot = engine::content::Instantiate(SkinSlotTemplate->gameObject(), SkinSlotContainer.get());
        if (!slot) continue;
        slot->name = "Slot_" + skin->Key;
        slot->SetActive(true);
        if (auto* icon = Child(&slot->transform(), 0))
            if (auto* image = icon->gameObject().GetComponent<engine::ui::Image>()) image->sprite = skin->Icon;
        if (auto* button = slot->GetComponent<engine::ui::Button>())
            button->onClick.AddListener([self = engine::Ref<CarSkinChangeMenu>(this), skin] {
                if (self) self->Select(*skin);
            });
    }
}

void CarSkinChangeMenu::Select(const CarSkin& skin) {
    CurrentSelectedSkin = &skin;
    Preview(&skin);
    if (auto* apply = ApplyButton()) apply->SetActive(!Car || Car->CurrentSkin != &skin);
}

void CarSkinChangeMenu::UseCurrentSkin() {
    if (!Car || !CurrentSelectedSkin) return;
    const CarSkin& skin = *CurrentSelectedSkin;
    if (auto* user = Instance::Find<Solvane::Data::UserData>()) {
        user->CurrentCar = skin.Key;
        user->Save();
    }
    if (auto* apply = ApplyButton()) apply->SetActive(false);
    Car->ChangeSkin(skin);
    GenerateSkinSlot();
}
