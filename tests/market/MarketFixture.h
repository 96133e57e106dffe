#pragma once
// A loaded game (development run over a memory store) with the shipped market prefab, a
// storage over the shipped catalogue, the deferred-call service, a tablet hosting the market
// and parking apps, and the rent price slider, made in one batch as a scene load makes them.
// Popups are read from MarketPopup::Shown and pressed by calling their actions.
#include <gtest/gtest.h>

#include <string>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Slider.h"
#include "market/app/PasarManagerApp.h"
#include "market/building/PasarBuilding.h"
#include "market/parking/ParkingBuilding.h"
#include "market/parking/ParkingManagerApp.h"
#include "market/renter/KiosRenterSpawner.h"
#include "market/renter/KostRenter.h"
#include "market/renter/PasarKiosRentPriceMenu.h"
#include "market/skins/PasarSkinController.h"
#include "market/tablet/Tablet.h"
#include "market/ui/MarketPopup.h"
#include "state/currency/Money.h"
#include "state/storage/Inventory.h"
#include "tests/state/StateFixture.h"

namespace griya::test {

using griya::market::MarketPopup;

class MarketFixture {
public:
    // `before` runs after the records are loaded and before the scene is made (to change the
    // record the way a saved game would have it).
    // `store`: the key-value store of an earlier run, to continue that saved game.
    explicit MarketFixture(const std::function<void(PasarData&)>& before = nullptr, uint64_t seed = 1234,
                           std::shared_ptr<engine::data::MemoryStore> store = nullptr) {
        engine::Random::InitState(seed);
        if (store) GameInit::Store() = f.store = store;
        engine::content::SetContentRoot(GRIYA_CONTENT_DIR);
        engine::Log::StartCapture();
        f.Boot();
        f.h.Step(1);
        data = Instance::Get<PasarData>();
        if (before) before(*data);
        data->OnDataSaved([this] { ++saves; });
        Build();
    }

    void Build() {
        auto& rt = engine::Runtime::Current();
        rt.BeginBatch();
        auto* services = engine::NewGameObject("Services");
        services->AddComponent<Delay>();
        storage = &services->AddComponent<Inventory>();
        pasarObject = engine::content::Instantiate(engine::content::Prefab::Find("Pasar"));
        building = pasarObject ? pasarObject->GetComponent<PasarBuilding>() : nullptr;
        auto* tabletObject = engine::NewGameObject("Tablet");
        tablet = &tabletObject->AddComponent<Tablet>();
        auto* appObject = engine::NewGameObject("PasarApp", &tabletObject->transform());
        app = &appObject->AddComponent<PasarManagerApp>();
        auto* parkingObject = engine::NewGameObject("ParkingApp", &tabletObject->transform());
        parkingApp = &parkingObject->AddComponent<ParkingManagerApp>();
        tablet->Apps = {engine::Ref<TabletApp>(app), engine::Ref<TabletApp>(parkingApp)};
        auto* menuObject = engine::NewGameObject("RentPrice");
        slider = &menuObject->AddComponent<engine::ui::Slider>();
        slider->minValue = 1500000;
        slider->maxValue = 10000000;
        priceMenu = &menuObject->AddComponent<PasarKiosRentPriceMenu>();
        priceMenu->PriceSlider = engine::Ref<engine::ui::Slider>(slider);
        rt.EndBatch();
        f.h.Step(1);
        saves = 0;
    }

    Kios& K(int floor, int room) { return *building->SceneKios(floor, room); }
    KiosRenterSpawner& Spawner() { return *pasarObject->transform().Find("Renters")->gameObject().GetComponent<KiosRenterSpawner>(); }
    const KiosInfo& Brand(const std::string& key) { return *building->FindKiosInfo(key); }
    // Presses the last popup's confirm (or cancel) button; false when there is none.
    bool Press(bool confirm = true) {
        const MarketPopup* p = MarketPopup::Last();
        if (!p) return false;
        auto action = confirm ? p->OnConfirm : p->OnCancel;
        if (!action) return false;
        action();
        return true;
    }
    std::string LastText() const {
        const MarketPopup* p = MarketPopup::Last();
        return p ? p->Text : std::string("(none)");
    }
    std::string LastTitle() const {
        const MarketPopup* p = MarketPopup::Last();
        return p ? p->Title : std::string("(none)");
    }
    // A running rent for a brand on kiosk (floor, room), as the app's placement leaves it.
    void Rent(int floor, int room, const std::string& brand, float days, int price, float tax = 10.0f) {
        PasarKiosRentData rent;
        rent.TotalRentTime = rent.RemainingRentTime = days;
        rent.RentPrice = price;
        rent.SellTax = tax;
        K(floor, room).AssignKiosInfo(Brand(brand));
        K(floor, room).AssignKiosRentData(rent);
    }

    StateFixture f;
    PasarData* data = nullptr;
    engine::GameObject* pasarObject = nullptr;
    PasarBuilding* building = nullptr;
    Inventory* storage = nullptr;
    Tablet* tablet = nullptr;
    PasarManagerApp* app = nullptr;
    ParkingManagerApp* parkingApp = nullptr;
    PasarKiosRentPriceMenu* priceMenu = nullptr;
    engine::ui::Slider* slider = nullptr;
    int saves = 0;
};

}  // namespace griya::test
