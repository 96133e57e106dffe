#pragma once
// The scene's wiring of the market's screens: which button calls which operation of the
// tablet, the market app, the parking app, the rent price slider and the shops. The
// operations themselves live on those classes; this only connects the designer's buttons.
#include <vector>

#include "engine/base/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "state/interaction/IInteractable.h"

class Tablet;
class PasarManagerApp;
class ParkingManagerApp;
class PasarKiosRentPriceMenu;
class PasarShopMenu;
class PasarDecorationMarketMenu;

class MarketUiBindings : public engine::Behaviour {
public:
    engine::Ref<Tablet> TabletMenu;
    engine::Ref<PasarManagerApp> App;
    engine::Ref<ParkingManagerApp> ParkingApp;
    engine::Ref<PasarKiosRentPriceMenu> PriceMenu;
    engine::Ref<PasarDecorationMarketMenu> DecorationShop;
    engine::Ref<PasarShopMenu> SideIncomeShop;
    // Tablet
    engine::Ref<engine::ui::Button> OpenTabletButton, CloseTabletButton;
    std::vector<engine::Ref<engine::ui::Button>> AppCloseButtons;  // each closes its app (App, then ParkingApp)
    // Market app
    engine::Ref<engine::ui::Button> FloorsButton, UpgradeButton, SkinButton, SkinCloseButton, UpperButton, LowerButton,
        BackButton, UnlockRoomButton, FloorSkinButton, FloorSkinBackButton, RoomBackButton, MoveButton, EndRentButton,
        ChangeNameButton, ChangeSkinButton, ChangeLogoButton, WallpaperButton, CarpetButton, PillarButton,
        EscallatorButton, HangingDecorationButton, RemoveHangingDecorationButton;
    // Parking app
    engine::Ref<engine::ui::Button> ParkingUnlockButton, ParkingUpgradeButton, ParkingTakeButton;
    // Price slider
    engine::Ref<engine::ui::Button> PriceConfirmButton, PriceCancelButton;
    // Shops: the toolbar buttons in category order, and the close buttons
    std::vector<engine::Ref<engine::ui::Button>> DecorationCategoryButtons;
    engine::Ref<engine::ui::Button> DecorationCloseButton, SideIncomeCloseButton;

    template <class V>
    void Visit(V& v) {
        v("TabletMenu", TabletMenu);
        v("App", App);
        v("ParkingApp", ParkingApp);
        v("PriceMenu", PriceMenu);
        v("DecorationShop", DecorationShop);
        v("SideIncomeShop", SideIncomeShop);
        v("OpenTabletButton", OpenTabletButton);
        v("CloseTabletButton", CloseTabletButton);
        v("AppCloseButtons", AppCloseButtons);
        v("FloorsButton", FloorsButton);
        v("UpgradeButton", UpgradeButton);
        v("SkinButton", SkinButton);
        v("SkinCloseButton", SkinCloseButton);
        v("UpperButton", UpperButton);
        v("LowerButton", LowerButton);
        v("BackButton", BackButton);
        v("UnlockRoomButton", UnlockRoomButton);
        v("FloorSkinButton", FloorSkinButton);
        v("FloorSkinBackButton", FloorSkinBackButton);
        v("RoomBackButton", RoomBackButton);
        v("MoveButton", MoveButton);
        v("EndRentButton", EndRentButton);
        v("ChangeNameButton", ChangeNameButton);
        v("ChangeSkinButton", ChangeSkinButton);
        v("ChangeLogoButton", ChangeLogoButton);
        v("WallpaperButton", WallpaperButton);
        v("CarpetButton", CarpetButton);
        v("PillarButton", PillarButton);
        v("EscallatorButton", EscallatorButton);
        v("HangingDecorationButton", HangingDecorationButton);
        v("RemoveHangingDecorationButton", RemoveHangingDecorationButton);
        v("ParkingUnlockButton", ParkingUnlockButton);
        v("ParkingUpgradeButton", ParkingUpgradeButton);
        v("ParkingTakeButton", ParkingTakeButton);
        v("PriceConfirmButton", PriceConfirmButton);
        v("PriceCancelButton", PriceCancelButton);
        v("DecorationCategoryButtons", DecorationCategoryButtons);
        v("DecorationCloseButton", DecorationCloseButton);
        v("SideIncomeCloseButton", SideIncomeCloseButton);
    }

    void Start() override;

private:
    void RegisterMenus();
};

// A shop counter in the world: the interact button opens one of the market's shops.
class PasarShopCounter : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    std::string Lable = "Belanja";
    bool SideIncome = false;  // false: the decoration shop
    template <class V>
    void Visit(V& v) {
        v("Lable", Lable);
        v("SideIncome", SideIncome);
    }
    std::string InteractLabel() const override { return Lable; }
    void Interact() override;
};
