/*
 * Keeps a laundry's washing machines and open state in step with a LaundryData record, and runs
 * the menu that manages them. MesinCuci raises events when it is unlocked or given another item;
 * Laundry listens and writes the keys into the record, where position i stands for machine slot i.
 * LaundryMenu works on the laundry last passed to Show: it follows the front tenant's request,
 * checks counts for the cashier, reserves machines and offers slots for sale or swap. Purchases
 * and swaps go out as action objects through griya::state::Try or Run.
 */
#include "business/laundry/Laundry.h"

#include <algorithm>

#include "business/laundry/LaundryActions.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "site/menus/SitePopups.h"
#include "state/actions/Actions.h"
#include "state/items/ItemReference.h"
#include "state/storage/Inventory.h"
#include "tenants/npc/Tenant.h"
#include "tenants/queue/TenantNgantriManager.h"
#include "world/player/PlayerController.h"

GRIYA_COMPONENT(MesinCuciModelTransform);
GRIYA_COMPONENT(MesinCuci);
GRIYA_COMPONENT(Laundry);
GRIYA_COMPONENT(LaundryMenu);

using Solvane::UI::MenuManager;

// ---- machine ----

const MesinCuciItem* MesinCuci::Item(const std::string& key) {
    // The cast gives null for an unknown key and also for an item that is not a washing machine,
    // so callers test one result for both cases.
    return dynamic_cast<const MesinCuciItem*>(ItemReference::Shared().Find(key));
}

bool MesinCuci::BodyShown() const {
    return transform().childCount() > 0 && transform().GetChild(0)->gameObject().activeSelf();
}

// The first child is taken as the machine's body; the machine's own game object keeps its active
// state.
void MesinCuci::ToggleVisual(bool visible) {
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(visible);
}

// The event carries the requested key even when it is unknown, so the record keeps that key while
// the default machine's model and duration are used. If the default is missing too, the wash lasts
// 60 and no model is spawned.
void MesinCuci::ChangeMachineItem(const std::string& itemKey) {
    CurrentMachineItem = itemKey;
    OnMachineChanged.Invoke(itemKey);
    const MesinCuciItem* item = Item(itemKey);
    if (!item) {
        engine::Log::Warning("MesinCuci: unknown machine " + itemKey + ", shown as " + kDefaultMachineKey);
        item = Item(kDefaultMachineKey);
    }
    durasiMencuci = item ? item->LaundryDuration : 60;
    SpawnModel(item);
}

void MesinCuci::SpawnModel(const MesinCuciItem* item) {
    if (!parentModelMesinCuci) return;
    // Counting down keeps the remaining indexes valid whether or not Destroy detaches a child at
    // once.
    for (int i = parentModelMesinCuci->childCount() - 1; i >= 0; --i)
        engine::Destroy(&parentModelMesinCuci->GetChild(i)->gameObject());
    // Both refs point into the model just destroyed, so they are cleared before the early returns
    // below; a machine without a valid visual then simply has none.
    modelMesinCuci = nullptr;
    putaranMesin = nullptr;
    if (!item || !item->Visual.valid()) return;
    engine::GameObject* go = engine::content::Instantiate(item->Visual, parentModelMesinCuci.get());
    if (!go) return;
    modelMesinCuci = &go->transform();
    if (auto* marker = go->GetComponent<MesinCuciModelTransform>()) putaranMesin = marker->putaranMesin;
}

// OnUnlocked comes first because the laundry answers it by appending a record entry for this slot.
// ChangeMachineItem then raises OnMachineChanged, which can write only to an entry that already
// exists.
void MesinCuci::Unlock() {
    gameObject().SetActive(true);
    OnUnlocked.Invoke();
    Unlocked = true;
    ToggleVisual(true);
    ChangeMachineItem(CurrentMachineItem);
}

bool MesinCuci::Buy() {
    BuyLaundryMachine buy;
    if (!Where(buy.Laundry, buy.Slot)) return false;
    return griya::state::Try(buy).ok();
}

// Finds the machine by identity, since it holds no link back to its laundry. The slot returned is
// its index in mesinCuciList; a machine in no list gives false, and Buy and TryUnlock then do
// nothing.
bool MesinCuci::Where(std::string& laundryKey, int& slot) const {
    for (::Laundry* l : engine::Runtime::Current().FindObjectsOfType<::Laundry>(true))
        for (size_t i = 0; i < l->mesinCuciList.size(); ++i)
            if (l->mesinCuciList[i].get() == this) {
                laundryKey = l->Key;
                slot = static_cast<int>(i);
                return true;
            }
    return false;
}

void MesinCuci::TryUnlock(std::function<void()> onCompleted, std::function<void()> onNotEnoughMoney) {
    using Solvane::Core::Extensions::InGameCurrencyExtension;
    const MesinCuciItem* item = Item(CurrentMachineItem);
    BuyLaundryMachine buy;
    if (!Where(buy.Laundry, buy.Slot)) return;
    Solvane::UI::PopupDef ask;
    ask.type = Solvane::UI::PopupMenuType::IconButton;
    ask.title = "Mesin Cuci";
    ask.text = "Beli mesin cuci baru seharga " + InGameCurrencyExtension::ToMoney(UnlockPrice) + "?";
    ask.icon = item ? item->Icon : "";
    ask.confirmText = "Beli";
    ask.cancelText = "Batal";
    // The popup may be answered after this function has returned, so the lambda holds its own
    // copies of the action and callbacks. onCompleted runs only if the purchase went through,
    // while onNotEnoughMoney is handed to Run as its afterTopUp option.
    ask.onConfirm = [buy, onCompleted, onNotEnoughMoney]() mutable {
        if (griya::state::Run(buy, {.afterTopUp = onNotEnoughMoney}) && onCompleted) onCompleted();
    };
    ask.onCancel = [] {};
    MenuManager::Popup(ask);
}

void MesinCuci::RunFxMesincuci() {
    // A new wash replaces the running one's bar and its pending stop.
    ++washesStarted;
    isUpdateBar = true;
    currentBarDurasi = static_cast<float>(durasiMencuci);
    stopAnimationIn = static_cast<float>(durasiMencuci);
    if (parentBarUi) parentBarUi->SetActive(true);
    if (vfxBubble) vfxBubble->SetActive(true);
    if (vfxBubbleStart) vfxBubbleStart->SetActive(true);
}

// Counts the bar and the effects down together and switches both off at the end. It leaves isInUse
// alone, so a finished bar does not by itself free the machine.
void MesinCuci::Update() {
    if (!isUpdateBar) return;
    const float dt = engine::Time::deltaTime;
    currentBarDurasi -= dt;
    // The fill is the share of time left: 45 of 60 seconds gives 0.75. The tests keep it from
    // going below 0 and from dividing by a zero duration.
    if (barDuurasi) barDuurasi->fillAmount = durasiMencuci > 0 ? std::max(0.0f, currentBarDurasi) / durasiMencuci : 0.0f;
    stopAnimationIn -= dt;
    if (stopAnimationIn > 0.0f) return;
    stopAnimationIn = 0.0f;
    isUpdateBar = false;
    if (vfxBubble) vfxBubble->SetActive(false);
    if (vfxBubbleStart) vfxBubbleStart->SetActive(false);
    if (parentBarUi) parentBarUi->SetActive(false);
}

// ---- laundry ----

int Laundry::OwnedCount() const {
    int n = 0;
    for (const auto& m : mesinCuciList) n += m && m->Unlocked ? 1 : 0;
    return n;
}

// Keeps a pointer to the caller's record, not a copy, so the record has to outlive its use here.
// Null detaches the laundry, and the listeners below then ignore machine events.
void Laundry::Init(LaundryData* data) {
    Data = data;
    if (!data) return;
    for (size_t i = 0; i < mesinCuciList.size(); ++i) {
        MesinCuci* m = mesinCuciList[i].get();
        if (!m) continue;
        // Owned slots are the first ones in the list: with two recorded machines and four slots,
        // slots 0 and 1 are owned.
        const bool owned = i < data->Machines.size();
        m->ToggleVisual(owned);
        if (owned) {
            m->ChangeMachineItem(data->Machines[i]);
            m->Unlocked = true;
        }
    }
    // Listeners are added once, as a second set would append each new machine twice. On the first
    // Init this comes after the loop above, so loading the recorded machines does not report them
    // as changes.
    if (!listening_) {
        listening_ = true;
        for (size_t i = 0; i < mesinCuciList.size(); ++i) {
            MesinCuci* m = mesinCuciList[i].get();
            if (!m) continue;
            m->OnMachineChanged.Add(this, [this, i](const std::string& key) {
                if (!Data) return;
                if (i < Data->Machines.size()) Data->Machines[i] = key;
                OnMachineChanged.Invoke();
            });
            m->OnUnlocked.Add(this, [this, i] {
                if (!Data) return;
                // The key is appended, so it lands at index i only if slots are unlocked in order.
                // LaundryMenu::SlotState keeps to that by offering a slot only after the one
                // before it is owned.
                Data->Machines.push_back(mesinCuciList[i]->CurrentMachineItem);
                OnMachineUnlocked.Invoke();
            });
        }
    }
    if (data->Opened) OnOpened.Invoke();
    else OnClosed.Invoke();
}

void Laundry::Unlock() {
    if (Data) return;  // already unlocked: a second call must not replace the record
    // The record lives inside this component, so the pointer Init stores stays valid as long as
    // the laundry does.
    ownRecord = LaundryData{};
    ownRecord.Key = Key;
    Init(&ownRecord);
    OnUnlocked.Invoke(*Data);
    OnOpened.Invoke();
    gameObject().SetActive(true);
}

// Gives slot 0 its machine, and does nothing once a machine is owned or recorded. The record entry
// is set directly and MesinCuci::Unlock is avoided, because its OnUnlocked event would append a
// second entry for the same machine.
void Laundry::AddFirstMachine() {
    if (OwnedCount() > 0 || (Data && !Data->Machines.empty())) return;
    if (Data) Data->Machines = {kDefaultMachineKey};
    if (mesinCuciList.empty() || !mesinCuciList[0]) return;
    MesinCuci& first = *mesinCuciList[0];
    first.ChangeMachineItem(kDefaultMachineKey);
    first.ToggleVisual(true);
    first.Unlocked = true;
}

// The events fire even without a record. While the menu is attached to this laundry, its OnClosed
// listener sends the waiting tenants back.
void Laundry::ToggleOpenState(bool open) {
    if (Data) Data->Opened = open;
    if (open) OnOpened.Invoke();
    else OnClosed.Invoke();
}

void Laundry::Interact() {
    if (!player && Instance::Has<PlayerController>()) player = Instance::Get<PlayerController>();
    if (!laundryMenu && Instance::Has<LaundryMenu>()) laundryMenu = Instance::Get<LaundryMenu>();
    // The menu keeps this callback until it closes, so it holds a Ref and checks it in case the
    // laundry is gone by then.
    if (laundryMenu) laundryMenu->Show(this, [self = engine::Ref<Laundry>(this)] {
        if (self) self->Exit();
    });
    if (laundryCamera) laundryCamera->SetActive(true);
    if (player) player->ToggleVisual(false);
}

void Laundry::Exit() {
    if (laundryCamera) laundryCamera->SetActive(false);
    if (player) player->ToggleVisual(true);
}

// ---- menu ----

namespace {
void SetShown(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// Registers the menu as the shared instance that Cashier::Menu and Laundry::Interact fall back on
// when no menu is wired.
void LaundryMenu::Awake() { Instance::Set(this); }

void LaundryMenu::Start() {
    griya::site::ListWithMenuManager(this);
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    if (buttonBuka) buttonBuka->onClick.AddListener(this, [this] { ToggleOpenState(true); });
    if (buttonTutup) buttonTutup->onClick.AddListener(this, [this] { ToggleOpenState(false); });
    if (buttonMesin) buttonMesin->onClick.AddListener(this, [this] { ShowMachineMenu(); });
    if (buttonStatus) buttonStatus->onClick.AddListener(this, [this] { ShowStateMenu(); });
    // Child 1 of a slot is the object UpdateMachineSlots shows for a buyable slot, so this wires
    // the buy button.
    for (size_t i = 0; i < MachineSlots.size(); ++i)
        if (engine::Transform* w = MachineSlots[i].get(); w && w->childCount() > 1)
            if (auto* buy = w->GetChild(1)->gameObject().GetComponent<engine::ui::Button>())
                buy->onClick.AddListener(this, [this, i] { ClickMachineSlot(static_cast<int>(i)); });
    // Show may have run before Start; Active then keeps the menu from being hidden again.
    if (Menu && !Active) Menu->SetActive(false);
}

void LaundryMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

// A queue wired in the scene wins over the shown laundry's own. Without either the result is null,
// as before the first Show.
TenantNgantriManager* LaundryMenu::Line() const {
    if (ngantriManager) return ngantriManager.get();
    return currentLaundry ? currentLaundry->NgantriManager() : nullptr;
}

Tenant* LaundryMenu::GetTenantAntrianPertama() const {
    TenantNgantriManager* line = Line();
    return line ? line->GetTenantAntrianPertama() : nullptr;
}

void LaundryMenu::Update() {
    GetCurrentTenantData();
    SetCountTexts();
}

// The request is copied only once the front tenant has reached his place; until then the old copy
// stays. An empty queue clears currentTenant but not the request or hasRequest, so a matching
// count alone does not prove that someone is waiting.
void LaundryMenu::GetCurrentTenantData() {
    TenantNgantriManager* line = Line();
    Tenant* front = line ? line->GetTenantAntrianPertama() : nullptr;
    if (!front) {
        currentTenant = nullptr;
        return;
    }
    if (line->isAntrianSudahDiPosisiAntri) {
        currentTenant = front;
        currentTenantPakaianData = front->pakaianData;
        hasRequest = true;
    }
}

void LaundryMenu::SetCountTexts() {
    TenantNgantriManager* line = Line();
    const bool arrived = line && line->IsAntrianPertamaSudahSampai();
    SetShown(parentRequestBubble, arrived);
    if (!arrived) return;
    // This order is shared with CheckLaundryItems and the cashier's count indexes; changing it in
    // one place would compare the wrong pieces.
    const int counts[4] = {currentTenantPakaianData.baju, currentTenantPakaianData.celana,
                           currentTenantPakaianData.selimut, currentTenantPakaianData.sepatu};
    for (size_t i = 0; i < countTexts.size() && i < 4; ++i) SetText(countTexts[i], std::to_string(counts[i]));
}

// All four counts must match exactly: for a request of 2, 1, 0, 1 the counts 2, 1, 1, 1 fail.
// Entries after the fourth are ignored.
bool LaundryMenu::CheckLaundryItems(const std::vector<int>& c) const {
    if (!hasRequest || c.size() < 4) return false;
    const PakaianData& r = currentTenantPakaianData;
    return c[0] == r.baju && c[1] == r.celana && c[2] == r.selimut && c[3] == r.sepatu;
}

bool LaundryMenu::CheckIsMesinAvailable() const {
    if (!currentLaundry) return false;
    for (const auto& m : currentLaundry->mesinCuciList)
        if (m && m->Unlocked && !m->isInUse) return true;
    return false;
}

// Unlike CheckIsMesinAvailable this reserves the machine it returns, so a call whose result is
// dropped leaves that machine marked as in use.
MesinCuci* LaundryMenu::GetAvailableMesinCuci() {
    if (!currentLaundry) return nullptr;
    std::vector<MesinCuci*> free;
    for (const auto& m : currentLaundry->mesinCuciList)
        if (m && m->Unlocked && !m->isInUse) free.push_back(m.get());
    if (free.empty()) return nullptr;
    // The index has to stay below free.size(), so this relies on Range leaving out its upper
    // bound: three free machines give 0, 1 or 2.
    MesinCuci* pick = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    pick->isInUse = true;
    return pick;
}

// Both conditions are tested before anything changes, so false means nothing was touched. The
// front tenant is held in a local pointer, so the machine goes to him even if accepting him moves
// the queue.
bool LaundryMenu::AcceptTenant() {
    Tenant* front = GetTenantAntrianPertama();
    if (!front || !CheckIsMesinAvailable()) return false;
    currentTenant = front;
    currentTenantPakaianData = front->pakaianData;
    hasRequest = true;
    front->DiTerimaLaundry();
    front->currentMesinCuci = GetAvailableMesinCuci();
    return true;
}

// Returns 0 for locked, 1 for buyable and 2 for owned. With slots 0 and 1 owned out of four the
// states are 2, 2, 1, 0. Slot 0 is never buyable; Laundry::AddFirstMachine fills it.
int LaundryMenu::SlotState(int i) const {
    if (!currentLaundry || i < 0 || i >= static_cast<int>(currentLaundry->mesinCuciList.size())) return 0;
    const auto& list = currentLaundry->mesinCuciList;
    if (list[i] && list[i]->Unlocked) return 2;
    const bool buyable = i > 0 && list[i - 1] && list[i - 1]->Unlocked;
    return buyable ? 1 : 0;
}

void LaundryMenu::UpdateMachineSlots() {
    for (size_t i = 0; i < MachineSlots.size(); ++i) {
        engine::Transform* w = MachineSlots[i].get();
        if (!w) continue;
        const int state = SlotState(static_cast<int>(i));
        // The children are ordered by state, so the child whose index equals the state is the one
        // shown.
        for (int c = 0; c < 3 && c < w->childCount(); ++c) w->GetChild(c)->gameObject().SetActive(c == state);
        if (w->childCount() > 2 && currentLaundry && i < currentLaundry->mesinCuciList.size())
            if (engine::Transform* owned = w->GetChild(2); owned->childCount() > 0)
                if (auto* img = owned->GetChild(0)->gameObject().GetComponent<engine::ui::Image>())
                    if (const MesinCuciItem* item = MesinCuci::Item(currentLaundry->mesinCuciList[i]->CurrentMachineItem))
                        img->sprite = item->Icon;
    }
}

void LaundryMenu::ClickMachineSlot(int i) {
    const int state = SlotState(i);
    if (state == 2) {
        // An owned slot: the storage lists its washing machines and the one picked replaces
        // the slot's model.
        if (!Inventory::Main()) return;
        // The storage calls back later, when this menu may be gone, so the callback holds a
        // checked Ref instead of this.
        engine::Ref<LaundryMenu> self(this);
        Inventory::Show([](const InventoryItem& item) { return dynamic_cast<const MesinCuciItem*>(&item) != nullptr; },
                        [self, i](StorageClickedItemInfo info) {
                            if (!self || !self->currentLaundry || !info.Item) return;
                            SwapLaundryMachine swap;
                            swap.Laundry = self->currentLaundry->Key;
                            swap.Slot = i;
                            swap.StorageSlot = info.SlotIndex;
                            swap.Key = info.Item->Key;
                            const bool swapped = griya::state::Run(swap);
                            Inventory::Close();
                            if (swapped && self) self->UpdateMachineSlots();
                        });
        return;
    }
    if (state != 1) return;  // locked slots do nothing
    // A purchase turns this slot to owned and can make the next one buyable, so the whole list is
    // refreshed.
    currentLaundry->mesinCuciList[i]->TryUnlock(
        [this] {
            UpdateMachineSlots();
            if (auto* mm = MenuManager::Main()) mm->OnMenuShowed(this);
        },
        [this] { Close(); });
}

// Takes the first storage slot that holds the key with a count above zero. If the swap is refused
// there, later slots with the same key are not tried.
bool LaundryMenu::SwapMachine(int i, const std::string& itemKey) {
    if (SlotState(i) != 2 || !Inventory::Main()) return false;
    const auto& slots = Inventory::Main()->Items;
    for (size_t s = 0; s < slots.size(); ++s) {
        if (slots[s].Key != itemKey || slots[s].Count <= 0) continue;
        SwapLaundryMachine swap;
        swap.Laundry = currentLaundry->Key;
        swap.Slot = i;
        swap.StorageSlot = static_cast<int>(s);
        swap.Key = itemKey;
        if (!griya::state::Try(swap).ok()) return false;
        UpdateMachineSlots();
        return true;
    }
    return false;
}

void LaundryMenu::Show(Laundry* laundry, std::function<void()> onClosed) {
    currentLaundry = laundry;
    Active = true;
    SetShown(Menu, true);
    if (auto* mm = MenuManager::Main()) mm->OnMenuShowed(this);
    OnClosed = std::move(onClosed);
    disabledUIs.clear();
    for (const auto& o : DisabledUIs) {
        if (!o) continue;
        // The previous state is stored with each object, so Close brings back what was visible and
        // leaves hidden what was already hidden.
        disabledUIs.emplace_back(o, o->activeSelf());
        o->SetActive(false);
    }
    const bool open = laundry && laundry->IsOpen();
    for (auto& o : OpenObjects) SetShown(o, open);
    for (auto& o : ClosedObjects) SetShown(o, !open);
    UpdateMachineSlots();
    // The listener from an earlier Show is removed first; otherwise showing the same laundry twice
    // would send the queue home twice.
    if (sendHomeOn_) sendHomeOn_->OnClosed.Remove(sendHome_);
    sendHomeOn_ = laundry;
    if (laundry)
        sendHome_ = laundry->OnClosed.Add(this, [this] {
            if (TenantNgantriManager* line = Line()) line->AllNpcBalikKeKamar();
        });
}

// currentLaundry is kept, so the menu goes on following that laundry's queue and the cashier can
// still check counts and machines after the menu is closed.
void LaundryMenu::Close() {
    Active = false;
    SetShown(Menu, false);
    if (auto* mm = MenuManager::Main()) mm->OnMenuClosed(this);
    for (auto& [o, flag] : disabledUIs)
        if (o) o->SetActive(flag);
    disabledUIs.clear();
    CloseFloatingPanel();
    if (sendHomeOn_) sendHomeOn_->OnClosed.Remove(sendHome_);
    sendHomeOn_ = nullptr;
    sendHome_ = 0;
    // The callback is moved out and cleared before it runs, so it fires once even if it calls
    // Close again, and a new one set by Show from inside it is not lost.
    auto closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
}

void LaundryMenu::ShowMachineMenu() {
    SetShown(FloatingMenu, true);
    SetShown(MachinePanel, true);
    SetShown(StatePanel, false);
}

void LaundryMenu::ShowStateMenu() {
    SetShown(FloatingMenu, true);
    SetShown(MachinePanel, false);
    SetShown(StatePanel, true);
}

// Puts the panels back to the machine view, whichever one was open.
void LaundryMenu::CloseFloatingPanel() {
    SetShown(FloatingMenu, false);
    SetShown(MachinePanel, true);
    SetShown(StatePanel, false);
}

void LaundryMenu::ToggleOpenState(bool open) {
    if (currentLaundry) currentLaundry->ToggleOpenState(open);
    for (auto& o : OpenObjects) SetShown(o, open);
    for (auto& o : ClosedObjects) SetShown(o, !open);
}

// ---- unlock sign ----

GRIYA_COMPONENT(LaundryUnlockSign);

void LaundryUnlockSign::Update() {
    // The sign stands only while there is a laundry to buy.
    if (Laundry && Laundry->Data && transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(false);
}

// Sends the purchase straight away and reports whether it succeeded, while Interact asks the
// player first.
bool LaundryUnlockSign::Buy() {
    if (!Laundry) return false;
    OpenLaundry open;
    open.Laundry = Laundry->Key;
    return griya::state::Try(open).ok();
}

void LaundryUnlockSign::Interact() {
    using Solvane::Core::Extensions::InGameCurrencyExtension;
    if (!Laundry) return;
    OpenLaundry open;
    open.Laundry = Laundry->Key;
    Solvane::UI::PopupDef ask;
    ask.type = Solvane::UI::PopupMenuType::TextButton;
    ask.title = "Laundry";
    ask.text = "Buka laundry seharga " + InGameCurrencyExtension::ToMoney(Price) + "?";
    ask.confirmText = "Buka";
    ask.cancelText = "Batal";
    // The action is captured by value because the popup can be confirmed after Interact has
    // returned. It is given the laundry's key; Price is used here for the question's text.
    ask.onConfirm = [open]() mutable { griya::state::Run(open); };
    ask.onCancel = [] {};
    MenuManager::Popup(ask);
}
