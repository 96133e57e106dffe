/*
 * Runs the market app's screens: a main panel with totals, a floor panel with one button per kiosk
 * slot, and a room panel with the rent of one kiosk. currentFloor and currentRoom say which is
 * showing, with -1 meaning none. A slot click leads to a purchase popup, the room panel or, while
 * AssigningKios is set, the choice of a kiosk for a brand. That choice is held in two callbacks,
 * selected and cancelled, and either one ends it. Changes are made through market actions or the
 * kiosk itself, and OpenFloorPanel then rebuilds the view from the building's data.
 */
#include "market/app/PasarManagerApp.h"

#include <cstdio>

#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "core/ui/PopupMenuType.h"
#include "engine/base/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "market/app/MarketActions.h"
#include "market/building/PasarBuilding.h"
#include "market/kios/Kios.h"
#include "market/tablet/Tablet.h"
#include "market/ui/MarketPopups.h"
#include "state/actions/Actions.h"

GRIYA_COMPONENT(PasarManagerApp);

using Solvane::UI::MenuManager;
using Solvane::UI::PopupMenuType;

namespace {
// An unset reference is skipped, so a layout may leave out optional objects.
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (auto* go = o.get()) go->SetActive(shown);
}
// Rounds to the given number of digits: 3.14159 with 1 gives "3.1". The largest float has 39
// digits before the point, so the buffer holds any value at the one or two decimals used here.
std::string Decimals(float value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(value));
    return buf;
}
std::string MoneyText(int amount) { return Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int32_t>(amount)); }
// Null past the last child. Only the upper end is tested, so `i` must not be negative.
engine::GameObject* Child(engine::GameObject& go, int i) {
    auto& t = go.transform();
    return i < t.childCount() ? &t.GetChild(i)->gameObject() : nullptr;
}
}  // namespace

// Uses a building on the same object if none was assigned; Start looks further.
void PasarManagerApp::Awake() {
    if (!Rezar.get()) Rezar = engine::Ref<PasarBuilding>(GetComponent<PasarBuilding>());
}

void PasarManagerApp::Start() {
    // The app and the building may live in different documents; they find each other here.
    if (!Rezar.get() && Instance::Has<PasarBuilding>()) Rezar = engine::Ref<PasarBuilding>(Instance::Get<PasarBuilding>());
    if (auto* b = Rezar.get(); b && !b->App.get()) b->App = engine::Ref<PasarManagerApp>(this);
    // OnEnable does nothing while the building is unknown, so it is repeated once the link is
    // made. listeningBuilding_ keeps a second call from subscribing twice.
    OnEnable();
}

void PasarManagerApp::OnEnable() {
    if (auto* b = Rezar.get(); b && !listeningBuilding_) {
        buildingEndedId_ = b->OnKiosRentEnded.Add(this, [this](Kios* k) { OnKiosEnded(k); });
        listeningBuilding_ = true;
    }
}

// Clearing the flag lets the next OnEnable subscribe again.
void PasarManagerApp::OnDisable() {
    if (auto* b = Rezar.get(); b && listeningBuilding_) b->OnKiosRentEnded.Remove(buildingEndedId_);
    listeningBuilding_ = false;
}

// The remaining time is read every frame while a room is showing; the kiosk events this app
// subscribes to cover the rent's end, dirt and tax, not the passing time.
void PasarManagerApp::Update() {
    if (!IsOpened || currentFloor < 0 || currentRoom < 0) return;
    if (auto* k = CurrentOpenedKios.get(); k && k->Data)
        SetText(RoomPanel_RemainingRent, Decimals(k->Data->RentData.RemainingRentTime, 2));
}

void PasarManagerApp::OnAppOpen() {
    OpenMainPanel();
    RefreshPasarIcon();
    RefreshValueInfos();
    CloseFloorSkinPanel();
}

void PasarManagerApp::OnAppClose() {
    if (onAssignKiosCancelled) {
        // The callback clears onAssignKiosCancelled while it runs, which would destroy the
        // function being executed. Calling a copy keeps its captured values alive to the end.
        auto cancel = onAssignKiosCancelled;
        cancel();
    }
    StopListeningKios();
    CurrentOpenedKios = nullptr;
}

void PasarManagerApp::ShowAssignObjects(bool shown) {
    for (auto& o : AssignTenantObjects) SetShown(o, shown);
}

void PasarManagerApp::OpenMainPanel() {
    // While a brand is waiting for a kiosk the player stays on the floor view, so the choice must
    // be finished or cancelled first.
    if (AssigningKios) return;
    SetShown(FloorPanel, false);
    SetShown(RoomPanel, false);
    SetShown(MainPanel, true);
    currentFloor = currentRoom = -1;
    MovingKios = AssigningKios = AssigningBioskop = false;
    CurrentOpenedKiosRentData.reset();
    SetShown(SkinPanel, false);
    ShowAssignObjects(false);
    RefreshValueInfos();
}

// Each kiosk entry in the saved floors is an opened kiosk, and one with a brand key is occupied.
// Two floors with 3 and 1 entries, two of them with a key, show 4 opened and 2 occupied.
void PasarManagerApp::RefreshValueInfos() {
    auto* b = Rezar.get();
    if (!b || !b->Data) return;
    int opened = 0, occupied = 0;
    for (const auto& f : b->Data->Floors)
        for (const auto& k : f.Kios) {
            ++opened;
            if (!k.AssignedKiosKey.empty()) ++occupied;
        }
    SetText(UnlockedFloorCountText, std::to_string(b->UnlockedFloor));
    SetText(UnlockedKiosCountText, std::to_string(opened));
    SetText(OccupiedKiosCountText, std::to_string(occupied));
    // The upgrade button disappears once five floors are unlocked.
    SetShown(UpgradePasarBtn, b->UnlockedFloor < 5);
}

void PasarManagerApp::RefreshPasarIcon() {
    auto* parent = PasarIconParent.get();
    auto* b = Rezar.get();
    if (!parent || !b) return;
    // One icon part per floor: with UnlockedFloor at 2, children 0 and 1 show and 2 to 4 are
    // hidden. A parent with fewer children is allowed.
    for (int i = 0; i < 5 && i < parent->childCount(); ++i) parent->GetChild(i)->gameObject().SetActive(i < b->UnlockedFloor);
}

void PasarManagerApp::TryUpgradePasar() {
    MenuManager::Popup(griya::market::InfoPopup("Versi Beta", "Lantai 2 akan segera hadir di versi yang akan datang"));
}

// Removes the subscriptions from the kiosk in CurrentOpenedKios, so it must run before that
// reference is changed or cleared. Otherwise the old kiosk would keep calling this app.
void PasarManagerApp::StopListeningKios() {
    if (auto* k = CurrentOpenedKios.get()) {
        k->OnRentEnded.Remove(rentEndedId_);
        k->OnDirtinessChanged.Remove(dirtyId_);
        k->OnAccumulatedTaxChanged.Remove(taxId_);
    }
    rentEndedId_ = dirtyId_ = taxId_ = 0;
}

bool PasarManagerApp::FloorSkinViewShown() const {
    auto* v = FloorPanel_FloorSkinPanel.get();
    return v && v->activeSelf();
}

// Gives the room number behind each slot button, counting active slots only: active, hidden,
// active gives 0, -1, 1. OpenFloorPanel numbers the active slots in the same way, and the two must
// stay in step.
std::vector<int> PasarManagerApp::SlotNumbers() const {
    std::vector<int> out;
    int counter = 0;
    for (const auto& s : RoomSlots) {
        auto* slot = s.get();
        if (slot && slot->gameObject().activeSelf()) out.push_back(counter++);
        else out.push_back(-1);
    }
    return out;
}

// Shows a floor and rebuilds its slots from the building's data. It is also the general refresh
// after a purchase, a move or the end of a rent, so it can be called for the floor already
// showing. It leaves any room view, dropping that kiosk's subscriptions.
void PasarManagerApp::OpenFloorPanel(int floorIdx) {
    auto* b = Rezar.get();
    if (!b) return;
    currentFloor = floorIdx;
    SetShown(FloorPanel, true);
    SetShown(MainPanel, false);
    SetShown(RoomPanel, false);
    // Floor indexes start at 0, so with 3 floors unlocked the button works on floors 0 and 1 and
    // not on 2. The other limit keeps the highest index at 4.
    if (auto* up = FloorPanel_UpperFloorBtn.get()) up->interactable = currentFloor <= 3 && floorIdx < b->UnlockedFloor - 1;
    if (auto* down = FloorPanel_LowerFloorBtn.get()) down->interactable = currentFloor > 0;
    for (auto& t : FloorPanel_FloorTexts) SetText(t, FloorName(floorIdx));
    currentRoom = -1;
    CurrentOpenedKiosRentData.reset();
    // Before the next line, because the subscriptions are removed through CurrentOpenedKios.
    StopListeningKios();
    CurrentOpenedKios = nullptr;
    const PasarFloorData* floor = b->FloorData(floorIdx);
    SetShown(FloorPanel_BackButton, !AssigningKios);
    if (!floor) {
        engine::Log::Error("Market app: floor " + std::to_string(floorIdx) + " is not opened");
        return;
    }
    // With the skin view up, only that view is refreshed and the slots stay as they were.
    if (FloorSkinViewShown()) {
        RefreshFloorSkinPanel();
        return;
    }
    for (auto& g : FloorPanel_GateIcons) SetShown(g, currentFloor == 0);
    // Offered while the scene has more kiosks on this floor than the data has opened.
    SetShown(FloorPanel_UnlockNewRoomBtn, static_cast<int>(floor->Kios.size()) < b->SceneKiosCount(floorIdx));
    int occupied = 0;
    for (const auto& k : floor->Kios)
        if (!k.AssignedKiosKey.empty()) ++occupied;
    SetText(FloorPanel_OccupiedKiosCountText, std::to_string(occupied));
    SetText(FloorPanel_UnlockedKiosCountText, std::to_string(floor->Kios.size()));
    ShowAssignObjects(AssigningKios);
    SetShown(FloorPanel_FloorInfoPanel, !AssigningKios);
    const int floors = static_cast<int>(b->FloorInfos.size());
    // The top floor swaps some ordinary slots for the cinema slot: with 3 floors, index 2 hides
    // the former and shows the latter. This must come before the loop below, which numbers slots
    // by whether they are active.
    for (auto& s : TopFloorDisabledSlots)
        if (auto* slot = s.get()) slot->gameObject().SetActive(floorIdx < floors - 1);
    if (auto* bs = BioskopSlot.get()) bs->gameObject().SetActive(floorIdx >= floors - 1);
    int counter = 0;
    for (auto& s : RoomSlots) {
        auto* slot = s.get();
        if (!slot) continue;
        // A slot takes the count before it is raised. A hidden slot does not use a number up, so
        // active, hidden, active are set up as 0, 1 and 1.
        const int number = counter;
        if (slot->gameObject().activeSelf()) ++counter;
        SetupSlot(*slot, floorIdx, number);
    }
}

// Sets one button's marker, brand icon, click action and dimming for room `r` of floor `f`. The
// building must be set, which OpenFloorPanel has checked.
void PasarManagerApp::SetupSlot(engine::ui::Button& slot, int f, int r) {
    auto* b = Rezar.get();
    // The same buttons serve every floor, so without this a click would also run the actions of
    // floors shown earlier.
    slot.onClick.RemoveAllListeners();
    const PasarFloorData* floor = b->FloorData(f);
    const PasarKiosData* entry = nullptr;
    if (floor)
        for (const auto& k : floor->Kios)
            if (k.RoomID == r) {
                entry = &k;
                break;
            }
    int marker = 0;  // 0 locked, 1 brand, 2 free, 3 dirty
    // A brand outranks dirt: a let kiosk shows 1 even with trash in it. A kiosk without a brand
    // shows 2 when it has no trash and 3 when it has some. The number is also the index of the
    // marker's child object.
    if (entry) marker = !entry->AssignedKiosKey.empty() ? 1 : entry->Trashes.empty() ? 2 : 3;
    for (int i = 0; i < 4; ++i)
        if (auto* m = Child(slot.gameObject(), i)) m->SetActive(i == marker);
    if (marker == 1)
        if (auto* brandMarker = Child(slot.gameObject(), 1))
            if (auto* iconObj = Child(*brandMarker, 0))
                if (auto* img = iconObj->GetComponent<engine::ui::Image>()) {
                    const KiosInfo* info = b->FindKiosInfo(entry->AssignedKiosKey);
                    // A key the building does not know clears the sprite, or the icon of the last
                    // brand shown in this slot would remain.
                    img->sprite = info ? info->Icon : std::string{};
                }
    if (!entry) {
        // BioskopSlotID is the cinema's place among the buttons; the purchase itself uses
        // BioskopRealID.
        if (PasarSlotAddress{f, r} == BioskopSlotID) slot.onClick.AddListener(this, [this, f, r] { TryUnlockBioskop(f, r); });
        else slot.onClick.AddListener(this, [this, f, r] { TryUnlockRoom(f, r); });
    } else {
        slot.onClick.AddListener(this, [this, f, r] { OnRoomSlotClicked(f, r); });
    }
    // The kiosk being moved cannot be its own destination, so its slot is faded and takes no
    // clicks.
    const bool dimmed = MovingKios && PasarSlotAddress{f, r} == MovableKiosAddress;
    if (auto* group = slot.gameObject().GetComponent<engine::ui::CanvasGroup>()) {
        group->interactable = !dimmed;
        group->alpha = dimmed ? 0.2f : 1.0f;
    }
}

// Picks the lowest room without an entry: with rooms 0, 1 and 3 open out of 5, it asks about room
// 2.
void PasarManagerApp::UnlockAnyKiosOnCurrentFloor() {
    auto* b = Rezar.get();
    if (!b || currentFloor == -1) return;
    const PasarFloorData* floor = b->FloorData(currentFloor);
    if (!floor) return;
    const int count = b->SceneKiosCount(currentFloor);
    if (static_cast<int>(floor->Kios.size()) >= count) return;
    for (int r = 0; r < count; ++r) {
        bool taken = false;
        for (const auto& k : floor->Kios) taken = taken || k.RoomID == r;
        if (!taken) {
            TryUnlockRoom(currentFloor, r);
            return;
        }
    }
}

// Only asks the player; the purchase happens in the confirm callback. Nothing can be bought while
// a brand is waiting for a kiosk.
void PasarManagerApp::TryUnlockRoom(int floorIdx, int roomIdx) {
    auto* b = Rezar.get();
    if (AssigningKios || !b) return;
    if (!b->CanUnlockKios(floorIdx, roomIdx)) {
        engine::Log::Error("Cant unlock kios " + std::to_string(floorIdx) + " , " + std::to_string(roomIdx) +
                           ": it is open already or not in the scene");
        return;
    }
    const int n = b->UnlockedKiosCount();
    engine::Log::Info("Got " + std::to_string(n) + " unlocked kios");
    OpenKiosk open;
    open.Floor = floorIdx;
    open.Room = roomIdx;
    open.building = b;
    Solvane::UI::PopupDef p = griya::market::AskPopup(
        "Buka Kios", "Buka kios baru di lantai " + std::to_string(floorIdx + 1) + " seharga " + MoneyText(open.Price()),
        "Buka");
    p.onCancel = [] {};
    p.onConfirm = [this, open]() mutable {
        // Looked up again because the popup may stay open for a while, and the pointer taken when
        // it was made may no longer hold.
        open.building = Rezar.get();
        // A kiosk opened meanwhile has nothing left to pay for.
        if (!open.building || !open.building->CanUnlockKios(open.Floor, open.Room)) return;
        // The panel is rebuilt only after a purchase that went through, so its slot changes from
        // locked to free.
        if (griya::state::Run(open)) OpenFloorPanel(open.Floor);
    };
    MenuManager::Popup(p);
}

// The clicked address is ignored, since the cinema's button and its kiosk have different
// addresses.
void PasarManagerApp::TryUnlockBioskop(int, int) {
    auto* b = Rezar.get();
    if (AssigningKios || !b) return;
    if (!b->CanUnlockKios(BioskopRealID.x, BioskopRealID.y)) {
        engine::Log::Error("Cant unlock the bioskop: its floor is not opened or it is open already");
        return;
    }
    Solvane::UI::PopupDef p =
        griya::market::AskPopup("Buka Bioskop", "Buka area bioskop seharga " + MoneyText(kBioskopPrice), "Buka");
    p.onCancel = [] {};
    p.onConfirm = [this] {
        OpenCinema open;
        open.building = Rezar.get();
        if (!open.building || !open.building->CanUnlockKios(BioskopRealID.x, BioskopRealID.y)) return;
        // The last floor is the one with the cinema slot: with 3 floors, index 2.
        if (griya::state::Run(open)) OpenFloorPanel(static_cast<int>(open.building->FloorInfos.size()) - 1);
    };
    MenuManager::Popup(p);
}

// Decides what a click on an opened kiosk means. Dirt is tested first, so a dirty kiosk can be
// neither chosen for a brand nor looked at; then comes a pending assignment, and last the room
// panel.
void PasarManagerApp::OnRoomSlotClicked(int floorIdx, int roomIdx) {
    auto* b = Rezar.get();
    if (!b) return;
    PasarFloorData* floor = b->FloorData(floorIdx);
    if (!floor) return;
    PasarKiosData* entry = nullptr;
    for (auto& k : floor->Kios)
        if (k.RoomID == roomIdx) {
            entry = &k;
            break;
        }
    if (!entry) return;
    if (!entry->Trashes.empty()) {
        MenuManager::Popup(griya::market::InfoPopup(
            "Kotor", "Kios ini kotor, bersihkan kios terlebih dahulu untuk memulai sewa selanjutnya."));
        return;
    }
    if (AssigningKios) {
        if (AssigningBioskop) {
            engine::Log::Info(PasarSlotAddress{floorIdx, roomIdx} == BioskopSlotID ? "Assigning Bioskop Kios"
                                                                                    : "Could not assign bioskop on a normal kios");
            return;
        }
        if (entry->AssignedKiosKey.empty() && onAssignKiosSelected) {
            // Copied because the callback clears onAssignKiosSelected while it is running.
            auto select = onAssignKiosSelected;
            select(floorIdx, roomIdx);
        }
        return;
    }
    // A free kiosk has no rent to show, so outside an assignment the click does nothing.
    if (entry->AssignedKiosKey.empty()) return;
    Kios* kios = b->SceneKios(floorIdx, roomIdx);
    if (!kios) return;
    SetShown(FloorPanel, false);
    SetShown(MainPanel, false);
    SetShown(RoomPanel, true);
    const KiosInfo* info = b->FindKiosInfo(entry->AssignedKiosKey);
    if (auto* icon = RoomPanel_RoomIcon.get()) icon->sprite = info ? info->Icon : std::string{};
    SetText(RoomPanel_RoomName, info ? info->Name : std::string{});
    SetText(RoomPanel_Title, kios->Address);
    const auto& rent = entry->RentData;
    SetText(RoomPanel_TotalRent, Decimals(rent.TotalRentTime, 1));
    SetText(RoomPanel_RemainingRent, Decimals(rent.RemainingRentTime, 1));
    SetText(RoomPanel_RentPrice, MoneyText(rent.RentPrice));
    SetText(RoomPanel_SellTax, Decimals(rent.SellTax, 2) + "%");
    SetText(RoomPanel_AccumulatedTax, MoneyText(rent.AccumulatedTax));
    // The previous kiosk's subscriptions go before CurrentOpenedKios is replaced below, or their
    // ids would be removed from the wrong kiosk.
    StopListeningKios();
    CurrentOpenedKiosRentData = rent;
    CurrentOpenedKios = engine::Ref<Kios>(kios);
    rentEndedId_ = kios->OnRentEnded.Add(this, [this] { OnCurrentKiosRentEnded(); });
    dirtyId_ = kios->OnDirtinessChanged.Add(this, [this] { OnCurrentKiosDirtiness(); });
    taxId_ = kios->OnAccumulatedTaxChanged.Add(this, [this](int a) { OnCurrentKiosAccumulatedTaxChanged(a); });
    MovingKios = AssigningKios = AssigningBioskop = false;
    // Set last; from here Update refreshes the remaining time, and OnKiosEnded leaves this view to
    // the kiosk's own events.
    currentRoom = roomIdx;
}

// Returns to the floor view, which also ends the subscriptions to this kiosk.
void PasarManagerApp::OnCurrentKiosRentEnded() { OpenFloorPanel(currentFloor); }
void PasarManagerApp::OnCurrentKiosDirtiness() { OpenFloorPanel(currentFloor); }
void PasarManagerApp::OnCurrentKiosAccumulatedTaxChanged(int amount) { SetText(RoomPanel_AccumulatedTax, MoneyText(amount)); }

// Hears of every kiosk of the building whose rent ends, not just the one on screen.
void PasarManagerApp::OnKiosEnded(Kios* kios) {
    auto* b = Rezar.get();
    // A brand on its way to another kiosk whose rent runs out has nothing left to move.
    if (MovingKios && b && kios && kios == b->SceneKios(MovableKiosAddress.x, MovableKiosAddress.y) && onAssignKiosCancelled) {
        engine::Log::Info("The moving brand's rent ended; the move is cancelled");
        // A copy, as in OnAppClose. The cancel callback restores the flags but does not redraw the
        // slots, so the floor is reopened after it.
        auto cancel = onAssignKiosCancelled;
        cancel();
        if (IsOpened && currentFloor >= 0) OpenFloorPanel(currentFloor);
        return;
    }
    // Refreshes the floor view only; an open room has its own handler, OnCurrentKiosRentEnded.
    if (IsOpened && currentFloor >= 0 && currentRoom < 0) OpenFloorPanel(currentFloor);
}

// Ends the shown kiosk's rent after two confirmations, the second opened by the first. Cancelling
// either one changes nothing.
void PasarManagerApp::EndCurrentKiosRent() {
    auto* b = Rezar.get();
    if (!b || currentFloor < 0 || currentFloor >= b->UnlockedFloor) return;
    Kios* kios = b->SceneKios(currentFloor, currentRoom);
    if (!kios || !kios->Unlocked()) return;
    const KiosInfo* info = kios->GetKiosInfo();
    Solvane::UI::PopupDef first = griya::market::AskPopup(
        "Hentikan Sewa", "Apakah kamu yakin ingin menghentikan sewa kios ini? Kamu tidak akan mendapatkan biaya sewa.",
        "Hentikan");
    first.type = PopupMenuType::IconButton;
    first.icon = info ? info->Icon : std::string{};
    first.onCancel = [] {};
    // The callbacks run later, so they hold a reference and test it when pressed instead of
    // keeping a raw pointer.
    engine::Ref<Kios> ref(kios);
    first.onConfirm = [this, ref] {
        Solvane::UI::PopupDef second = griya::market::AskPopup("Konfirmasi", "Hentikan sewa kios ini?", "Hentikan");
        second.onCancel = [] {};
        second.onConfirm = [this, ref] {
            if (auto* k = ref.get()) k->EndRent();
            OpenFloorPanel(currentFloor);
        };
        MenuManager::Popup(second);
    };
    MenuManager::Popup(first);
}

// Starts moving a brand to another kiosk. The source keeps its brand and rent until the target has
// been let, so a cancelled or refused move leaves it as it was.
void PasarManagerApp::MoveKios(int f, int r) {
    auto* b = Rezar.get();
    if (!b || f < 0 || f >= b->UnlockedFloor) return;
    Kios* kios = b->SceneKios(f, r);
    if (!kios || !kios->Unlocked()) return;
    // Without a free kiosk there is nowhere to go, so this is tested before any moving state is
    // set.
    if (!b->AbleToAssignNewKios()) {
        MenuManager::Popup(griya::market::InfoPopup("Pindah", "Tidak bisa memindahkan kios, semua kios sudah penuh!"));
        return;
    }
    const KiosInfo* info = kios->GetKiosInfo();
    if (!info) return;
    MovableKiosAddress = {f, r};
    // Set before OpenFloorPanel so that SetupSlot dims the source slot, and before TryAssignKios,
    // which reads it to tell a move from a new rent.
    MovingKios = true;
    OpenFloorPanel(f);
    engine::Ref<Kios> source(kios);
    // Called with true once the target holds the brand, and with false on a cancel or refusal.
    // Only true empties the source kiosk.
    TryAssignKios(*info, kios->Data->RentData, [this, source](bool completed) {
        MovingKios = false;
        if (!completed) return;
        if (auto* old = source.get()) {
            old->RemoveKiosInfo();
            old->RemoveKiosRentInfo();
        }
        OpenFloorPanel(currentFloor);
    });
}

// Puts the app into choosing mode for a brand and returns at once. A later slot click or a cancel
// reports the result through onFinished, which may be empty; with no building or no free kiosk it
// gets false immediately. The brand is kept by pointer, so `kiosInfo` must outlive the choice.
void PasarManagerApp::TryAssignKios(const KiosInfo& kiosInfo, const PasarKiosRentData& rentData,
                                    std::function<void(bool)> onFinished) {
    auto* b = Rezar.get();
    if (!b || !b->AbleToAssignNewKios()) {
        if (onFinished) onFinished(false);
        return;
    }
    Locked = true;
    auto* tablet = TabletHost;
    // The tablet is opened before AssigningKios is set, because OpenMainPanel refuses to run while
    // it is. The floor panel then replaces whatever view the app opened with.
    if (tablet && !tablet->Active) {
        tablet->Open();
        tablet->OpenApp(this);
        OpenFloorPanel(0);
    }
    if (auto* layout = FloorPanel_SlotLayout.get()) {
        layout->SetActive(false);
        layout->SetActive(true);
    }
    const KiosInfo* brand = &kiosInfo;
    // A move reads the source kiosk's terms when the player picks, so the days that ran
    // while the player browsed are not given back.
    const bool moving = MovingKios;
    // Kept by value with the choice, so the callback does not depend on what the member holds
    // later.
    const PasarSlotAddress source = MovableKiosAddress;
    // Both callbacks need the same onFinished and only one will call it, so they share a single
    // copy.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(onFinished));
    onAssignKiosSelected = [this, brand, rentData, moving, source, shared](int f, int r) {
        Locked = false;
        // Both callbacks are cleared first, so the choice can end only once even if onFinished
        // leads back into this app.
        onAssignKiosCancelled = nullptr;
        onAssignKiosSelected = nullptr;
        auto* building = Rezar.get();
        Kios* target = building ? building->SceneKios(f, r) : nullptr;
        PasarKiosRentData terms = rentData;
        // If 7 days were left when the move began and 2.5 passed during the choice, the target
        // gets the 4.5 still on the source kiosk.
        if (moving && building)
            if (Kios* from = building->SceneKios(source.x, source.y); from && from->Data) terms = from->Data->RentData;
        RentOutKiosk rent;
        rent.Floor = f;
        rent.Room = r;
        rent.Brand = brand->Key;
        rent.Terms = terms;
        rent.building = building;
        rent.brand = brand;
        // False when the slot has no kiosk in the scene or the action is refused; onFinished then
        // hears that nothing was placed.
        const bool placed = target && griya::state::Try(rent).ok();
        // Cleared before onFinished and OpenFloorPanel, which would otherwise still draw the floor
        // in choosing mode.
        AssigningKios = AssigningBioskop = false;
        // Comes before the floor is rebuilt, so after a move the source slot is already drawn as
        // empty.
        if (*shared) (*shared)(placed);
        OpenFloorPanel(f);
        ShowAssignObjects(false);
        SetShown(FloorPanel_FloorInfoPanel, true);
    };
    // Undoes the choosing mode and reports false. It opens no panel, because the app may be
    // closing.
    onAssignKiosCancelled = [this, shared] {
        Locked = false;
        onAssignKiosCancelled = nullptr;
        onAssignKiosSelected = nullptr;
        AssigningKios = AssigningBioskop = false;
        if (*shared) (*shared)(false);
        ShowAssignObjects(false);
        SetShown(FloorPanel_FloorInfoPanel, true);
    };
    ShowAssignObjects(true);
    SetShown(FloorPanel_BackButton, false);
    SetShown(FloorPanel_FloorInfoPanel, false);
    // From here slot clicks go to the choice instead of the room panel, and purchases and the main
    // panel are blocked until a callback clears it.
    AssigningKios = true;
    AssigningBioskop = kiosInfo.IsBioskop();
}

// Does nothing when no choice is pending. The copy is needed because the callback clears the
// member it was called from.
void PasarManagerApp::OnAssignKiosConfirmed(int floorIdx, int roomIdx) {
    if (onAssignKiosSelected) {
        auto select = onAssignKiosSelected;
        select(floorIdx, roomIdx);
    }
}
