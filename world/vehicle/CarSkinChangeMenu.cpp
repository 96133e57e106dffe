/*
 * Connects the shared skin menu to the vehicle manager, which supplies the owned skins and the
 * worn one. Opening the menu refreshes the owned list before the slots are built from it. Applying
 * a pick saves its key, swaps the model and builds the slots again.
 */
#include "world/vehicle/CarSkinChangeMenu.h"

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/UserData.h"
#include "world/vehicle/CarControlManager.h"

GRIYA_COMPONENT(CarSkinChangeMenu);

CarSkinChangeMenu* CarSkinChangeMenu::Main() {
    return Instance::Has<CarSkinChangeMenu>() ? Instance::Get<CarSkinChangeMenu>() : nullptr;
}

void CarSkinChangeMenu::Awake() { Instance::Set(this); }

void CarSkinChangeMenu::Show() {
    // A manager already set is kept; the lookup only fills a gap.
    if (!Car) Car = CarControlManager::Main();
    if (Car) Show(*Car);
}

void CarSkinChangeMenu::Show(CarControlManager& car) {
    Car = &car;
    car.SyncOwnedSkins();
    ShowMenu(Menu.get());
    GenerateSkinSlot();
}

const CarSkin* CarSkinChangeMenu::WornSkin() const { return Car ? Car->CurrentSkin : nullptr; }

const std::vector<const CarSkin*>* CarSkinChangeMenu::OwnedSkins() const { return Car ? &Car->OwnedSkins : nullptr; }

void CarSkinChangeMenu::UseCurrentSkin() {
    if (!Car || !CurrentSelectedSkin) return;
    const CarSkin& skin = *CurrentSelectedSkin;
    // Without user data the skin still changes, but the choice is not saved.
    if (auto* user = Instance::Find<Solvane::Data::UserData>()) {
        user->CurrentCar = skin.Key;
        user->Save();
    }
    HideUseButton();
    Car->ChangeSkin(skin);
    GenerateSkinSlot();
}
