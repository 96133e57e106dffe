#pragma once
// The room menu: one room's address, monthly price, tenants, stay, remaining time, rent and
// condition; steps to the neighbouring built rooms, upgrades the room for money, turns the
// tenants out, and swaps the twelve furniture pieces, the wallpaper and the exterior with
// items from the storage (the picked item is taken, the replaced one given back).
//
// While it shows a room it listens to that room's rent-ended and rubbish events and refills
// itself. The closed callback belongs to the current showing: it survives steps between
// rooms and refreshes, runs once at Close and is then gone.
#include <functional>
#include <string>
#include <vector>

#include "core/ui/MenuController.h"
#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "state/items/FurnitureItem.h"
#include "state/storage/Inventory.h"

class KamarKost;

class KostMenu : public Solvane::UI::MenuController {
public:
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::ui::Text> RoomAddressText;
    engine::Ref<engine::ui::Text> RoomPriceText;
    engine::Ref<engine::ui::Text> RoomTenantText;
    engine::Ref<engine::ui::Text> RoomRentTimeText;
    engine::Ref<engine::ui::Text> RoomRemainingRentTimeText;
    engine::Ref<engine::ui::Text> RoomRentPriceText;
    engine::Ref<engine::ui::Text> RoomDirtinessText;
    // Colour keys spread evenly over 0..1; the condition text takes the colour at Dirtiness.
    std::vector<engine::Color> RoomDirtinessColor;
    engine::Ref<engine::ui::Button> CloseButton;
    engine::Ref<engine::ui::Button> NextKostButton;
    engine::Ref<engine::ui::Button> PreviousKostButton;
    engine::Ref<engine::ui::Button> UpgradeButton;
    engine::Ref<engine::ui::Button> KickButton;
    engine::Ref<engine::ui::Button> BedButton, CarpetButton, CouchButton, CupboardButton, DeskButton, FanButton,
        FridgeButton, HangerButton, KitchenButton, ShowerButton, TrashCanButton, TVButton, WallpaperButton,
        ExteriorButton;
    std::string BedIcon, CarpetIcon, CouchIcon, CupboardIcon, DeskIcon, FanIcon, FridgeIcon, HangerIcon, KitchenIcon,
        ShowerIcon, TrashCanIcon, TVIcon, WallpaperIcon, ExteriorIcon;
    engine::Color EmptyFurnitureIconColor{1.0f, 1.0f, 1.0f, 0.35f};
    std::string HouseIcon;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("RoomAddressText", RoomAddressText);
        v("RoomPriceText", RoomPriceText);
        v("RoomTenantText", RoomTenantText);
        v("RoomRentTimeText", RoomRentTimeText);
        v("RoomRemainingRentTimeText", RoomRemainingRentTimeText);
        v("RoomRentPriceText", RoomRentPriceText);
        v("RoomDirtinessText", RoomDirtinessText);
        v("RoomDirtinessColor", RoomDirtinessColor);
        v("CloseButton", CloseButton);
        v("NextKostButton", NextKostButton);
        v("PreviousKostButton", PreviousKostButton);
        v("UpgradeButton", UpgradeButton);
        v("KickButton", KickButton);
        v("BedButton", BedButton);
        v("CarpetButton", CarpetButton);
        v("CouchButton", CouchButton);
        v("CupboardButton", CupboardButton);
        v("DeskButton", DeskButton);
        v("FanButton", FanButton);
        v("FridgeButton", FridgeButton);
        v("HangerButton", HangerButton);
        v("KitchenButton", KitchenButton);
        v("ShowerButton", ShowerButton);
        v("TrashCanButton", TrashCanButton);
        v("TVButton", TVButton);
        v("WallpaperButton", WallpaperButton);
        v("ExteriorButton", ExteriorButton);
        v("BedIcon", BedIcon);
        v("CarpetIcon", CarpetIcon);
        v("CouchIcon", CouchIcon);
        v("CupboardIcon", CupboardIcon);
        v("DeskIcon", DeskIcon);
        v("FanIcon", FanIcon);
        v("FridgeIcon", FridgeIcon);
        v("HangerIcon", HangerIcon);
        v("KitchenIcon", KitchenIcon);
        v("ShowerIcon", ShowerIcon);
        v("TrashCanIcon", TrashCanIcon);
        v("TVIcon", TVIcon);
        v("WallpaperIcon", WallpaperIcon);
        v("ExteriorIcon", ExteriorIcon);
        v("EmptyFurnitureIconColor", EmptyFurnitureIconColor);
        v("HouseIcon", HouseIcon);
    }

    engine::Ref<KamarKost> currentKost;
    std::function<void()> OnClosed;
    float FurnitureScaleAnimTime = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBackgroundClosed(Solvane::UI::Menu& panel) override;

    void Show(KamarKost* kost) { Show(kost, nullptr); }
    void Show(KamarKost* kost, std::function<void()> onClosed);
    void Close();
    void NextKost();
    void PreviousKost();
    void Upgrade();
    void Kick();
    void ChangeBed() { Change<BedItem>(); }
    void ChangeCarpet() { Change<CarpetItem>(); }
    void ChangeCouch() { Change<CouchItem>(); }
    void ChangeCupboard() { Change<CupboardItem>(); }
    void ChangeDesk() { Change<DeskItem>(); }
    void ChangeFan() { Change<FanItem>(); }
    void ChangeFridge();
    void ChangeHanger() { Change<HangerItem>(); }
    void ChangeKitchen();
    void ChangeShower();
    void ChangeTrashCan() { Change<TrashCanItem>(); }
    void ChangeTV() { Change<TVItem>(); }
    void ChangeWallpaper();
    void ChangeExterior();
    void UpdateFurnitureSlots();
    void OnKostRentChanged() { Reshow(); }
    void OnKostDirtinessUpdated() { Reshow(); }

    // The storage swap of one slot: the storage lists only items of kind T; the picked item
    // is fitted in the shown room (FitFurniture), handed to OnFitted, and the storage closes.
    template <class T>
    void ChangeFurniture(std::function<void(const T*)> OnFitted) {
        ChangeFurnitureOf([](const InventoryItem& item) { return dynamic_cast<const T*>(&item) != nullptr; },
                          [OnFitted](const FurnitureItem* item) {
                              if (OnFitted) OnFitted(dynamic_cast<const T*>(item));
                          });
    }

private:
    template <class T>
    void Change();
    const FurnitureItem* Fitted(const std::type_info& kind) const;
    void ChangeFurnitureOf(Inventory::ShowCondition filter, std::function<void(const FurnitureItem*)> onFitted);
    void Reshow();
    void Detach();
    void BindButtons();

    engine::ListenerId rentListener_ = 0;
    engine::ListenerId trashListener_ = 0;
    engine::Ref<KamarKost> listened_;
};
