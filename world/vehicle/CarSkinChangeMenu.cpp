#include "world/vehicle/CarSkinChangeMenu.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/UserData.h"
#include "world/skins/SkinSlotList.h"
#include "world/vehicle/CarControlManager.h"
#include "world/vehicle/CarSkin.h"

GRIYA_COMPONENT(CarSkinChangeMenu);

CarSkinChangeMenu* CarSkinChangeMenu::Main() {
    return Instance::Has<CarSkinChangeMenu>() ? Instance::Get<CarSkinChangeMenu>() : nullptr;
}

void CarSkinChangeMenu::Awake() { Instance::Set(this); }

void CarSkinChangeMenu::Start() {
    const engine::Ref<CarSkinChangeMenu> self(this);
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

void CarSkinChangeMenu::GenerateSkinSlot() {
    CurrentSelectedSkin = nullptr;
    static const std::vector<const CarSkin*> none;
    SkinSlotList::Generate(SkinSlotContainer.get(), SkinSlotTemplate.get(), SkinPreviewPanel.get(),
                           Car ? Car->CurrentSkin : nullptr, Car ? Car->OwnedSkins : none,
                           [self = engine::Ref<CarSkinChangeMenu>(this)](const CarSkin& skin) {
                               if (self) self->Select(skin);
                           });
}

void CarSkinChangeMenu::Select(const CarSkin& skin) {
    CurrentSelectedSkin = &skin;
    SkinSlotList::Preview(SkinPreviewPanel.get(), &skin);
    if (auto* apply = SkinSlotList::UseButton(SkinPreviewPanel.get())) apply->SetActive(!Car || Car->CurrentSkin != &skin);
}

void CarSkinChangeMenu::UseCurrentSkin() {
    if (!Car || !CurrentSelectedSkin) return;
    const CarSkin& skin = *CurrentSelectedSkin;
    if (auto* user = Instance::Find<Solvane::Data::UserData>()) {
        user->CurrentCar = skin.Key;
        user->Save();
    }
    if (auto* apply = SkinSlotList::UseButton(SkinPreviewPanel.get())) apply->SetActive(false);
    Car->ChangeSkin(skin);
    GenerateSkinSlot();
}
