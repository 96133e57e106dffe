/*
 * Declares the tablet screen for one market building, held in Rezar, with a main, a floor, a room
 * and a skin panel. The panels share currentFloor and currentRoom: the navigation and move helpers
 * act on whatever those two hold, and OpenFloorPanel serves both to go to a floor and to redraw
 * the same one after a change. Work that waits for the player keeps its state in the members after
 * Visit and reports back through stored callbacks. Widget references and the two cinema addresses
 * pass through Visit by name, while that running state does not.
 */
#pragma once
// The tablet app that runs the market: totals, floors and their kiosk slots, buying kiosks
// and the cinema area, a rented kiosk's terms, ending a rent early, moving a brand, and
// placing a brand whose rent was agreed (the app locks itself until the player picks a free,
// clean kiosk). The skin panels dress the market from the storage.
//
// A kiosk or the cinema is paid only when the building will open it. A move carries the rent
// terms as they were when the player picked the brand; a rent that runs out meanwhile
// cancels the move.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "market/data/PasarKiosData.h"
#include "market/tablet/TabletApp.h"
#include "state/storage/StorageClickedItemInfo.h"

// Forward declarations are enough here because the header uses these types only through pointers,
// references and Ref. A source that looks inside one must include its full header, as the skins
// source does for PasarBuilding.
class PasarBuilding;
class Kios;
class KiosInfo;
class InventoryItem;

// A floor and slot pair, compared and visited as one value. The default {0, 0} looks like any
// other address, so it can't serve as a "no slot" mark.
struct PasarSlotAddress {
    int x = 0;  // floor
    int y = 0;  // slot number (RoomID)
    template <class V>
    void Visit(V& v) {
        // The fields are passed as lvalues, so a visitor taking references can write them as well
        // as read them.
        v("x", x);
        v("y", y);
    }
    // Equal only when both fields match: {4, 8} and {4, 6} share a floor but are different
    // addresses.
    friend bool operator==(const PasarSlotAddress&, const PasarSlotAddress&) = default;
};

class PasarManagerApp : public TabletApp {
public:
    // A compile-time constant that stays out of Visit, so changing the price means rebuilding.
    static constexpr int kBioskopPrice = 1000;

    // This reference and the widget references below may be empty. The skin panel code tests get()
    // before each use and skips the missing part, so keep that test in new code.
    engine::Ref<PasarBuilding> Rezar;
    engine::Ref<engine::GameObject> MainPanel, FloorPanel, RoomPanel, SkinPanel;
    engine::Ref<engine::GameObject> UpgradePasarBtn;
    engine::Ref<engine::ui::Text> UnlockedFloorCountText, UnlockedKiosCountText, OccupiedKiosCountText;
    engine::Ref<engine::Transform> PasarIconParent;
    engine::Ref<engine::GameObject> FloorPanel_MainFloorPanel, FloorPanel_FloorSkinPanel;
    engine::Ref<engine::ui::Button> FloorPanel_UpperFloorBtn, FloorPanel_LowerFloorBtn;
    engine::Ref<engine::GameObject> FloorPanel_UnlockNewRoomBtn, FloorPanel_BackButton, FloorPanel_FloorInfoPanel;
    engine::Ref<engine::ui::Text> FloorPanel_UnlockedKiosCountText, FloorPanel_OccupiedKiosCountText;
    std::vector<engine::Ref<engine::ui::Text>> FloorPanel_FloorTexts;
    std::vector<engine::Ref<engine::GameObject>> FloorPanel_GateIcons;
    engine::Ref<engine::GameObject> FloorPanel_SlotLayout;  // laid out again when a placement starts
    // An index into this vector is a position on the panel, not a slot number; go through
    // SlotNumbers() to get from one to the other.
    std::vector<engine::Ref<engine::ui::Button>> RoomSlots;
    std::vector<engine::Ref<engine::ui::Button>> TopFloorDisabledSlots;
    engine::Ref<engine::ui::Button> BioskopSlot;
    engine::Ref<engine::ui::Image> RoomPanel_RoomIcon;
    engine::Ref<engine::ui::Text> RoomPanel_RoomName, RoomPanel_Title, RoomPanel_TotalRent, RoomPanel_RemainingRent,
        RoomPanel_RentPrice, RoomPanel_SellTax, RoomPanel_AccumulatedTax;
    std::vector<engine::Ref<engine::GameObject>> AssignTenantObjects;
    // Skin panels.
    engine::Ref<engine::ui::Image> MainSkinPanel_PasarSkinIcon, MainSkinPanel_PasarLogoIcon;
    engine::Ref<engine::ui::InputField> MainSkinPanel_PasarNameInput;
    engine::Ref<engine::ui::Text> MainSkinpanel_PasarLevelText;
    engine::Ref<engine::ui::Button> MainSkinPanel_ChangeNameInput;
    // The picture of a skin slot is not on the slot object itself but three levels down, following
    // the first child each time. A layout that breaks that chain leaves the picture unchanged
    // without an error.
    engine::Ref<engine::GameObject> FloorPanel_WallpaperSkinSlot, FloorPanel_CarpetSkinSlot, FloorPanel_PillarSkinSlot,
        FloorPanel_EscallatorSkinSlot, FloorPanel_HangingDecorationSkinSlot;
    engine::Ref<engine::GameObject> FloorPanel_RemoveHangingDecorationSkinButton;
    // Sprite name drawn at half opacity in the hanging decoration slot while the shown floor has
    // no such decoration.
    std::string FloorPanel_HangingDecorationDefaultIcon;
    // Both addresses lie on floor index 4, which FloorName shows as "Lantai 5", and differ only in
    // the slot number, 8 against 6. They are not interchangeable, and since both are visited,
    // these values are only the defaults.
    PasarSlotAddress BioskopSlotID{4, 8};
    PasarSlotAddress BioskopRealID{4, 6};

    template <class V>
    void Visit(V& v) {
        // The base class goes first, so its fields are visited before the ones added here. A new
        // member that must be set from outside needs its own line below; without one it just keeps
        // its initializer.
        TabletApp::Visit(v);
        v("Rezar", Rezar);
        v("MainPanel", MainPanel);
        v("FloorPanel", FloorPanel);
        v("RoomPanel", RoomPanel);
        v("SkinPanel", SkinPanel);
        v("UpgradePasarBtn", UpgradePasarBtn);
        v("UnlockedFloorCountText", UnlockedFloorCountText);
        v("UnlockedKiosCountText", UnlockedKiosCountText);
        v("OccupiedKiosCountText", OccupiedKiosCountText);
        v("PasarIconParent", PasarIconParent);
        v("FloorPanel_MainFloorPanel", FloorPanel_MainFloorPanel);
        v("FloorPanel_FloorSkinPanel", FloorPanel_FloorSkinPanel);
        v("FloorPanel_UpperFloorBtn", FloorPanel_UpperFloorBtn);
        v("FloorPanel_LowerFloorBtn", FloorPanel_LowerFloorBtn);
        v("FloorPanel_UnlockNewRoomBtn", FloorPanel_UnlockNewRoomBtn);
        v("FloorPanel_BackButton", FloorPanel_BackButton);
        v("FloorPanel_FloorInfoPanel", FloorPanel_FloorInfoPanel);
        v("FloorPanel_UnlockedKiosCountText", FloorPanel_UnlockedKiosCountText);
        v("FloorPanel_OccupiedKiosCountText", FloorPanel_OccupiedKiosCountText);
        v("FloorPanel_FloorTexts", FloorPanel_FloorTexts);
        v("FloorPanel_GateIcons", FloorPanel_GateIcons);
        v("FloorPanel_SlotLayout", FloorPanel_SlotLayout);
        v("RoomSlots", RoomSlots);
        v("TopFloorDisabledSlots", TopFloorDisabledSlots);
        v("BioskopSlot", BioskopSlot);
        v("RoomPanel_RoomIcon", RoomPanel_RoomIcon);
        v("RoomPanel_RoomName", RoomPanel_RoomName);
        v("RoomPanel_Title", RoomPanel_Title);
        v("RoomPanel_TotalRent", RoomPanel_TotalRent);
        v("RoomPanel_RemainingRent", RoomPanel_RemainingRent);
        v("RoomPanel_RentPrice", RoomPanel_RentPrice);
        v("RoomPanel_SellTax", RoomPanel_SellTax);
        v("RoomPanel_AccumulatedTax", RoomPanel_AccumulatedTax);
        v("AssignTenantObjects", AssignTenantObjects);
        v("MainSkinPanel_PasarSkinIcon", MainSkinPanel_PasarSkinIcon);
        v("MainSkinPanel_PasarLogoIcon", MainSkinPanel_PasarLogoIcon);
        v("MainSkinPanel_PasarNameInput", MainSkinPanel_PasarNameInput);
        // The lowercase "panel" differs from the neighbouring keys but matches the member's
        // spelling. The key is a plain string, so the compiler won't notice if only one of the two
        // is renamed.
        v("MainSkinpanel_PasarLevelText", MainSkinpanel_PasarLevelText);
        v("MainSkinPanel_ChangeNameInput", MainSkinPanel_ChangeNameInput);
        v("FloorPanel_WallpaperSkinSlot", FloorPanel_WallpaperSkinSlot);
        v("FloorPanel_CarpetSkinSlot", FloorPanel_CarpetSkinSlot);
        v("FloorPanel_PillarSkinSlot", FloorPanel_PillarSkinSlot);
        v("FloorPanel_EscallatorSkinSlot", FloorPanel_EscallatorSkinSlot);
        v("FloorPanel_HangingDecorationSkinSlot", FloorPanel_HangingDecorationSkinSlot);
        v("FloorPanel_RemoveHangingDecorationSkinButton", FloorPanel_RemoveHangingDecorationSkinButton);
        v("FloorPanel_HangingDecorationDefaultIcon", FloorPanel_HangingDecorationDefaultIcon);
        v("BioskopSlotID", BioskopSlotID);
        v("BioskopRealID", BioskopRealID);
    }

    // Zero-based floor index, with -1 before a floor is chosen. The floor skin methods do nothing
    // for a negative value, and they also check the upper end before indexing FloorSkins.
    int currentFloor = -1;
    // Forms a pair with currentFloor: MoveCurrentKios passes both on as they are, so they must
    // describe the same kiosk when it is called.
    int currentRoom = -1;
    bool MovingKios = false;
    bool AssigningKios = false;
    bool AssigningBioskop = false;
    PasarSlotAddress MovableKiosAddress{0, 0};
    // Held by value and empty until set, so it does not follow later changes in the object it was
    // copied from. Test it before reading.
    std::optional<PasarKiosRentData> CurrentOpenedKiosRentData;
    engine::Ref<Kios> CurrentOpenedKios;
    // Both callbacks start empty, and calling an empty std::function throws
    // std::bad_function_call, so test them first.
    std::function<void(int, int)> onAssignKiosSelected;
    std::function<void()> onAssignKiosCancelled;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnAppOpen() override;
    void OnAppClose() override;

    void OpenMainPanel();
    void RefreshValueInfos();
    void RefreshPasarIcon();
    void TryUpgradePasar();
    void OpenFloorPanel(int floorIdx);
    // The neighbouring index is passed on unclamped: from floor 2 this asks for 3, and from floor
    // 0 LowerFloor asks for -1.
    void UpperFloor() { OpenFloorPanel(currentFloor + 1); }
    void LowerFloor() { OpenFloorPanel(currentFloor - 1); }
    // Reopening the current floor is the way to redraw it; BackToLastFloorMenu makes the same
    // call, relying on currentFloor keeping its value while another panel is up.
    void RefreshFloorPanel() { OpenFloorPanel(currentFloor); }
    void BackToLastFloorMenu() { OpenFloorPanel(currentFloor); }
    void UnlockAnyKiosOnCurrentFloor();
    void TryUnlockRoom(int floorIdx, int roomIdx);
    void TryUnlockBioskop(int floorIdx, int roomIdx);
    void OnRoomSlotClicked(int floorIdx, int roomIdx);
    void EndCurrentKiosRent();
    void MoveCurrentKios() { MoveKios(currentFloor, currentRoom); }
    void MoveKios(int kiosStartingFloorIdx, int kiosStartingRoomIdx);
    // The two references are only sure to live for the duration of this call, while the player
    // picks a slot later. Whatever the placement still needs by then has to be copied.
    void TryAssignKios(const KiosInfo& kiosInfo, const PasarKiosRentData& rentData, std::function<void(bool)> onFinished);
    void OnAssignKiosConfirmed(int floorIdx, int roomIdx);
    void OnKiosEnded(Kios* kios);
    void OnCurrentKiosRentEnded();
    void OnCurrentKiosDirtiness();
    void OnCurrentKiosAccumulatedTaxChanged(int amount);

    // Skin panels.
    void OpenMainSkinPanel();
    void SetPasarNameDirty();
    void ChangePasarName();
    void ChangePasarSkin();
    void ChangePasarLogo();
    void OpenFloorSkinPanel();
    void CloseFloorSkinPanel();
    void RefreshFloorSkinPanel();
    void ChangeFloorWallpaperSkin();
    void ChangeFloorCarpetSkin();
    void ChangeFloorPillarSkin();
    void ChangeFloorEscallatorSkin();
    void ChangeFloorHangingDecorationSkin();
    void RemoveFloorHangingDecorationSkin();

    // The slot view's numbering: slot number of each RoomSlots entry, -1 for a hidden one.
    std::vector<int> SlotNumbers() const;
    // Turns the zero-based index into the number players see: 0 gives "Lantai 1" and 4 gives
    // "Lantai 5".
    static std::string FloorName(int floorIdx) { return "Lantai " + std::to_string(floorIdx + 1); }

private:
    void SetupSlot(engine::ui::Button& slot, int floorIdx, int roomIdx);
    void StopListeningKios();
    void ShowAssignObjects(bool shown);
    bool FloorSkinViewShown() const;
    using FloorSkinPick = std::function<void(const StorageClickedItemInfo&)>;
    // The predicate decides which items the storage offers, and the callback receives the clicked
    // one. The storage closes after the callback returns, whether or not the pick was used.
    void FilterInventory(const std::function<bool(const InventoryItem&)>& isKind, FloorSkinPick onPicked);
    void SwapBuildingSkin(bool logo);
    engine::ListenerId rentEndedId_ = 0, dirtyId_ = 0, taxId_ = 0, buildingEndedId_ = 0;
    bool listeningBuilding_ = false;
    // Bumped when a move's source rent ends: the pending move is then cancelled.
    int moveGeneration_ = 0;
};
