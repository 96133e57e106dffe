#pragma once
// The vehicle skin menu of the driving controls: a slot per owned vehicle skin (re-read from
// the save on every open), a preview of the picked one and an apply button that shows only
// while the picked skin is not the one in use. Applying saves UserData.CurrentCar, swaps the
// model and lists the skins again with nothing picked.
#include "world/skins/SkinChangeMenu.h"
#include "world/vehicle/CarSkin.h"

class CarControlManager;

class CarSkinChangeMenu : public SkinChangeMenu<CarSkin> {
public:
    engine::Ref<CarControlManager> Car;

    template <class V>
    void Visit(V& v) {
        SkinChangeMenu::Visit(v);
        v("Car", Car);
    }

    static CarSkinChangeMenu* Main();
    void Awake() override;

    void Show() override;
    void Show(CarControlManager& car);
    void UseCurrentSkin() override;

protected:
    const CarSkin* WornSkin() const override;
    const std::vector<const CarSkin*>* OwnedSkins() const override;
};
