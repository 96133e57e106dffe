#pragma once
// A loaded game (development run over a memory store) with the shipped market prefab, a
// storage over the shipped catalogue, the deferred-call service, a tablet hosting the market
// and parking apps, and the rent price slider, made in one batch as a scene load makes them.
// The scene's popups are made under a popup parent of a menu manager; a test reads the last
// one shown and presses its buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "core/ui/PopupMenu.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Prefab.h"
#include "engine/content/PrefabLibrary.h"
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
#include "state/currency/Money.h"
#include "state/menus/GameMenuManager.h"
#include "state/storage/Inventory.h"
#include "tests/state/StateFixture.h"

namespace griya::test {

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
        auto* canvas = engine::NewGameObject("Canvas");
        popupParent = &engine::NewGameObject("Popups", &canvas->transform())->transform();
        auto& menus = canvas->AddComponent<Solvane::UI::GameMenuManager>();
        auto& prefabs = engine::content::PrefabLibrary::Shared();
        menus.PopupController.Popup_TextOnly_Button = prefabs.Get("Popup_TextOnly_Button");
        menus.PopupController.Popup_Icon_Button = prefabs.Get("Popup_Icon_Button");
        menus.PopupController.PopupParent = popupParent;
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
    // What the player was shown: the popups made since the last ClearShown, oldest first (a
    // closed one stays listed as it was shown).
    struct Shown {
        std::string kind;  // its template: "Popup_TextOnly_Button" or "Popup_Icon_Button"
        std::string title, text, icon, confirmText, cancelText;
        bool hasConfirm = false, hasCancel = false;
        engine::Ref<PopupMenu> popup;
    };
    const std::vector<Shown>& ShownPopups() {
        std::vector<PopupMenu*> now;
        for (int i = 0; i < popupParent->childCount(); ++i)
            if (auto* p = popupParent->GetChild(i)->gameObject().GetComponent<PopupMenu>()) now.push_back(p);
        for (PopupMenu* p : now) {
            bool known = false;
            for (const auto& r : seen_) known = known || r.get() == p;
            if (known) continue;
            seen_.emplace_back(p);
            shown_.push_back(Read(*p));
        }
        return shown_;
    }
    void ClearShown() {
        ShownPopups();
        shown_.clear();
    }
    const Shown* Last() {
        const auto& s = ShownPopups();
        return s.empty() ? nullptr : &s.back();
    }
    // Presses the last popup's confirm (or cancel) button; false when it has none.
    bool Press(bool confirm = true) {
        const Shown* p = Last();
        if (!p || !p->popup) return false;
        engine::ui::Button* b = confirm ? p->popup->Button1.get() : p->popup->Button2.get();
        if (!b || !b->gameObject().activeSelf()) return false;
        b->onClick.Invoke();
        return true;
    }
    std::string LastText() {
        const Shown* p = Last();
        return p ? p->text : std::string("(none)");
    }
    std::string LastTitle() {
        const Shown* p = Last();
        return p ? p->title : std::string("(none)");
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
    engine::Transform* popupParent = nullptr;

private:
    static std::string Label(const engine::Ref<engine::ui::Button>& b) {
        if (!b || b->transform().childCount() == 0) return {};
        auto* t = b->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>();
        return t ? t->text : std::string();
    }
    static Shown Read(PopupMenu& p) {
        Shown s;
        s.kind = p.gameObject().name.substr(0, p.gameObject().name.find("(Clone)"));
        s.title = p.TitleText ? p.TitleText->text : std::string();
        s.text = p.InfoText ? p.InfoText->text : std::string();
        s.icon = p.Icon ? p.Icon->sprite : std::string();
        s.confirmText = Label(p.Button1);
        s.cancelText = Label(p.Button2);
        s.hasConfirm = p.Button1 && p.Button1->gameObject().activeSelf();
        s.hasCancel = p.Button2 && p.Button2->gameObject().activeSelf();
        s.popup = &p;
        return s;
    }
    std::vector<Shown> shown_;
    std::vector<engine::Ref<PopupMenu>> seen_;
};

}  // namespace griya::test
