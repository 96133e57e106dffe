/*
 * Connects the scene's buttons and input fields to the market's menus once, in Start. That step
 * first adds the menus to the MenuManager, then links the market app with its building, and last
 * attaches the listeners. The listeners look up their target at the press, so a target that is
 * gone makes the button do nothing. PasarShopCounter is separate: it finds its shop through
 * Instance when the player interacts.
 */
#include "market/ui/MarketUiBindings.h"

#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/content/ComponentRegistry.h"
#include "market/app/PasarManagerApp.h"
#include "market/building/PasarBuilding.h"
#include "market/parking/ParkingManagerApp.h"
#include "market/renter/PasarKiosRentPriceMenu.h"
#include "market/shops/PasarShopMenu.h"
#include "market/tablet/Tablet.h"

GRIYA_COMPONENT(MarketUiBindings);
GRIYA_COMPONENT(PasarShopCounter);

namespace {
// Attaches a listener under the given owner and skips a button that is not assigned, so a scene
// may leave buttons out without a check at each call.
template <class F>
void Bind(const engine::Ref<engine::ui::Button>& button, const engine::Object* owner, F fn) {
    if (auto* b = button.get()) b->onClick.AddListener(owner, std::move(fn));
}
}  // namespace

// Appends without looking for duplicates, so a second call would list each menu twice.
void MarketUiBindings::RegisterMenus() {
    // The market's menus count among the scene's menus, so showing one frees the cursor and
    // stops the player's controls.
    auto* mm = Solvane::UI::MenuManager::Main();
    if (!mm) return;
    auto add = [mm](Solvane::UI::MenuController* menu) {
        // An unassigned menu is skipped so that no null entry gets into the manager's list.
        if (menu) mm->Menus.emplace_back(menu);
    };
    add(TabletMenu.get());
    add(PriceMenu.get());
    add(DecorationShop.get());
    add(SideIncomeShop.get());
}

void MarketUiBindings::Start() {
    RegisterMenus();
    // The tablet starts hidden, so its market app's own Start waits for the first opening,
    // while the building needs its app from the start: a renter's agreed rent opens it.
    if (auto* a = App.get()) {
        // Both links are filled only where they are empty, so a building or an app already
        // assigned stays as it is.
        if (!a->Rezar.get() && Instance::Has<PasarBuilding>())
            a->Rezar = engine::Ref<PasarBuilding>(Instance::Get<PasarBuilding>());
        if (auto* b = a->Rezar.get(); b && !b->App.get()) b->App = engine::Ref<PasarManagerApp>(a);
    }
    // These small lookups are copied into the listeners, so each press resolves the reference anew
    // instead of keeping a pointer taken at Start.
    auto tablet = [this] { return TabletMenu.get(); };
    auto app = [this] { return App.get(); };
    auto parking = [this] { return ParkingApp.get(); };
    Bind(OpenTabletButton, this, [tablet] {
        if (auto* t = tablet()) t->Open();
    });
    Bind(CloseTabletButton, this, [tablet] {
        if (auto* t = tablet()) t->Close();
    });
    for (size_t i = 0; i < AppCloseButtons.size(); ++i)
        Bind(AppCloseButtons[i], this, [this, i] {
            // Position decides the app: button 0 closes the market app, and button 1 or any later
            // one the parking app. The casts give both branches the one type the conditional
            // needs.
            TabletApp* a = i == 0 ? static_cast<TabletApp*>(App.get()) : static_cast<TabletApp*>(ParkingApp.get());
            if (a) a->Close();
        });
// Binds a button to one call on the market app, with a null check at the press. The call is pasted
// in as text, so its arguments are evaluated at the press; the macro is undefined after its last
// use.
#define GRIYA_APP_BUTTON(Button, Call)     \
    Bind(Button, this, [app] {             \
        if (auto* a = app()) a->Call;      \
    })
    GRIYA_APP_BUTTON(FloorsButton, OpenFloorPanel(0));
    GRIYA_APP_BUTTON(UpgradeButton, TryUpgradePasar());
    GRIYA_APP_BUTTON(SkinButton, OpenMainSkinPanel());
    GRIYA_APP_BUTTON(SkinCloseButton, OpenMainPanel());
    GRIYA_APP_BUTTON(UpperButton, UpperFloor());
    GRIYA_APP_BUTTON(LowerButton, LowerFloor());
    GRIYA_APP_BUTTON(BackButton, OpenMainPanel());
    GRIYA_APP_BUTTON(UnlockRoomButton, UnlockAnyKiosOnCurrentFloor());
    GRIYA_APP_BUTTON(FloorSkinButton, OpenFloorSkinPanel());
    GRIYA_APP_BUTTON(RoomBackButton, BackToLastFloorMenu());
    GRIYA_APP_BUTTON(MoveButton, MoveCurrentKios());
    GRIYA_APP_BUTTON(EndRentButton, EndCurrentKiosRent());
    GRIYA_APP_BUTTON(ChangeNameButton, ChangePasarName());
    GRIYA_APP_BUTTON(ChangeSkinButton, ChangePasarSkin());
    GRIYA_APP_BUTTON(ChangeLogoButton, ChangePasarLogo());
    GRIYA_APP_BUTTON(WallpaperButton, ChangeFloorWallpaperSkin());
    GRIYA_APP_BUTTON(CarpetButton, ChangeFloorCarpetSkin());
    GRIYA_APP_BUTTON(PillarButton, ChangeFloorPillarSkin());
    GRIYA_APP_BUTTON(EscallatorButton, ChangeFloorEscallatorSkin());
    GRIYA_APP_BUTTON(HangingDecorationButton, ChangeFloorHangingDecorationSkin());
    GRIYA_APP_BUTTON(RemoveHangingDecorationButton, RemoveFloorHangingDecorationSkin());
#undef GRIYA_APP_BUTTON
    // Written out because it needs two calls: the skin panel closes first, then the floor panel is
    // refreshed.
    Bind(FloorSkinBackButton, this, [app] {
        if (auto* a = app()) {
            a->CloseFloorSkinPanel();
            a->RefreshFloorPanel();
        }
    });
    // Unlike the buttons, this field is reached through the app, so it is wired only if the app
    // and its input resolve at Start.
    if (auto* a = App.get())
        if (auto* input = a->MainSkinPanel_PasarNameInput.get())
            input->onValueChanged.AddListener(this, [app](const std::string&) {
                if (auto* x = app()) x->SetPasarNameDirty();
            });
    // Unlock and upgrade share one operation; TryUpgrade gets no hint of which button was pressed.
    Bind(ParkingUnlockButton, this, [parking] {
        if (auto* p = parking()) p->TryUpgrade();
    });
    Bind(ParkingUpgradeButton, this, [parking] {
        if (auto* p = parking()) p->TryUpgrade();
    });
    Bind(ParkingTakeButton, this, [parking] {
        if (auto* p = parking()) p->TakeAllIncome();
    });
    // The price is passed on when editing ends, not at each keystroke, and as raw text for
    // ChangeParkingPrice to read.
    if (auto* p = ParkingApp.get())
        if (auto* field = p->PriceField.get())
            field->onEndEdit.AddListener(this, [parking](const std::string& text) {
                if (auto* x = parking()) x->ChangeParkingPrice(text);
            });
    Bind(PriceConfirmButton, this, [this] {
        if (auto* m = PriceMenu.get()) m->Confirm();
    });
    Bind(PriceCancelButton, this, [this] {
        if (auto* m = PriceMenu.get()) m->Cancel();
    });
    for (size_t i = 0; i < DecorationCategoryButtons.size(); ++i)
        Bind(DecorationCategoryButtons[i], this, [this, i] {
            auto* shop = DecorationShop.get();
            if (!shop) return;
            // The toolbar is told of the pressed button before the list is shown, and the button
            // is read again from the vector by its index.
            shop->SelectToolbarButton(DecorationCategoryButtons[i].get());
            // The order of DecorationCategoryButtons is the contract here: index 2, for example,
            // shows wallpapers. Index 6 and anything beyond falls to the hanging decorations, so a
            // new category needs its own case before the default.
            switch (i) {
                case 0: shop->ShowPasarSkins(); break;
                case 1: shop->ShowPasarLogos(); break;
                case 2: shop->ShowWallpaperSkins(); break;
                case 3: shop->ShowCarpetSkins(); break;
                case 4: shop->ShowPillarSkins(); break;
                case 5: shop->ShowEscallatorSkins(); break;
                default: shop->ShowHangingDecorationSkins(); break;
            }
        });
    Bind(DecorationCloseButton, this, [this] {
        if (auto* s = DecorationShop.get()) s->Hide();
    });
    Bind(SideIncomeCloseButton, this, [this] {
        if (auto* s = SideIncomeShop.get()) s->Hide();
    });
}

void PasarShopCounter::Interact() {
    // Stays null when the wanted shop is not registered, and the interaction then does nothing.
    // The two shops are told apart only by SideIncome.
    PasarShopMenu* shop = nullptr;
    if (SideIncome) {
        if (Instance::Has<PasarSideIncomeObjectMarketMenu>()) shop = Instance::Get<PasarSideIncomeObjectMarketMenu>();
    } else if (Instance::Has<PasarDecorationMarketMenu>()) {
        shop = Instance::Get<PasarDecorationMarketMenu>();
    }
    if (shop) shop->Show();
}
