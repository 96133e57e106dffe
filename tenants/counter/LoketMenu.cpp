/*
 * Draws the state of one rental counter and passes the player's clicks back to it. Show stores the
 * counter, marks the menu active and attaches the listeners; Close detaches them and gives back
 * what Show took. In between, UpdateUI redraws the room and tenant and UpdateKeeperUI the keeper's
 * part, both reading the counter anew. Renting, skin changes and contract renewals run as state
 * actions that name the counter by index, while rejecting, browsing and the keeper's work switch
 * call the counter directly. A day change runs Show again without a Close, so Show has to tolerate
 * being repeated.
 */
#include "tenants/counter/LoketMenu.h"

#include "core/audio/AudioManager.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "core/ui/MenuManager.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/actions/Actions.h"
#include "state/data/GameEvent.h"
#include "state/storage/Inventory.h"
#include "tenants/counter/CounterActions.h"
#include "tenants/counter/Loket.h"
#include "tenants/counter/LoketSkinController.h"
#include "tenants/npc/Tenant.h"
#include "tenants/services/TenantPlaces.h"
#include "world/clock/DayNightSystem.h"

GRIYA_COMPONENT(LoketMenu);

using MoneyText = Solvane::Core::Extensions::InGameCurrencyExtension;
using Solvane::UI::MenuManager;

namespace {

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void LoketMenu::Awake() { Instance::Set(this); }

void LoketMenu::Start() {
    if (auto* mm = MenuManager::Main()) {
        bool listed = false;
        // The menu adds itself to the manager's list only when it is absent, so one that is
        // already listed does not appear twice.
        for (const auto& m : mm->Menus) listed = listed || m.get() == this;
        if (!listed) mm->Menus.emplace_back(this);
    }
    // Attached outside bindings_, so Close, which strips the listeners of one opening, leaves this
    // button working for the next.
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    UpdateUI();
}

void LoketMenu::OnEnable() { UpdateUI(); }

void LoketMenu::Update() {
    // While a tenant waits at the front, the texts are redrawn every frame, and each redraw also
    // has the counter look up its free rooms again.
    if (Active && currentLoket && currentLoket->tenant) UpdateUI();
}

void LoketMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void LoketMenu::Show(Loket* loket, std::function<void()> onClosed) {
    currentLoket = loket;
    if (Menu) Menu->SetActive(true);
    Active = true;
    if (!dayNightSystem && Instance::Has<DayNightSystem>()) dayNightSystem = Instance::Get<DayNightSystem>();
    if (auto* mm = MenuManager::Main()) mm->OnMenuShowed(this);
    disabledUIs.clear();
    for (const auto& o : DisabledUIs) {
        if (!o) continue;
        // The flag is read before the object is switched off; in the other order each entry would
        // hold false and Close would leave the objects hidden.
        disabledUIs.emplace_back(o, o->activeSelf());
        o->SetActive(false);
    }
    OnClosed = std::move(onClosed);
    UpdateUI();
    // An empty list marks a fresh opening. A refresh from OnDayChanged finds it filled and adds
    // nothing, so one click still acts once.
    if (bindings_.empty()) {
        auto bind = [this](const engine::Ref<engine::ui::Button>& b, std::function<void()> fn) {
            if (b) bindings_.push_back({b, b->onClick.AddListener(this, std::move(fn))});
        };
        bind(buttonTerimaTenant, [this] { TerimaTenant(); });
        bind(buttonTolakTenant, [this] { TolakTenant(); });
        bind(buttonNextKamar, [this] {
            if (currentLoket) currentLoket->GetNextKamarKost();
            UpdateUI();
        });
        bind(buttonPreviousKamar, [this] {
            if (currentLoket) currentLoket->GetPreviousKamarKost();
            UpdateUI();
        });
        bind(buttonSkin, [this] { TryChangeLoketSkin(); });
    }
    if (keeperBindings_.empty()) {
        auto bind = [this](const engine::Ref<engine::ui::Button>& b, std::function<void()> fn) {
            if (b) keeperBindings_.push_back({b, b->onClick.AddListener(this, std::move(fn))});
        };
        bind(ContractButton, [this] { TryUpdateContract(); });
        bind(buttonNPCKerja, [this] { ToggleNPCWorkingState(true); });
        bind(buttonNPCIstirahat, [this] { ToggleNPCWorkingState(false); });
    }
    UpdateKeeperUI();
    UpdateSkinPreview();
    // A non-zero id means the listener is already attached. The clock it was attached to is kept
    // as well, because Close must remove the id from that same clock.
    if (!dayListener_ && dayNightSystem) {
        dayListened_ = dayNightSystem;
        dayListener_ = dayNightSystem->OnDayChanged.Add(this, [this](int day) { OnDayChanged(day); });
    }
}

void LoketMenu::UpdateSkinPreview() {
    auto* skins = currentLoket ? currentLoket->gameObject().GetComponent<LoketSkinController>() : nullptr;
    const LoketSkin* skin = skins ? skins->Skin.get() : nullptr;
    if (LoketSkinPreviewIcon) LoketSkinPreviewIcon->sprite = skin ? skin->Icon : std::string();
    if (LoketSkinPreviewName) LoketSkinPreviewName->text = skin ? skin->Name : std::string();
}

void LoketMenu::TryChangeLoketSkin() {
    // The storage answers later through a callback, so the counter is captured now and the skin
    // goes to the one the player started from, even if currentLoket changes meanwhile.
    engine::Ref<Loket> counter = currentLoket;
    Inventory::Show([](const InventoryItem& item) { return dynamic_cast<const LoketSkin*>(&item) != nullptr; },
                    [this, counter](const StorageClickedItemInfo& info) {
                        auto* picked = dynamic_cast<const LoketSkin*>(info.Item);
                        if (picked && counter) {
                            ChangeCounterSkin change;
                            change.Counter = griya::tenants::CounterIndex(*counter);
                            change.Slot = info.SlotIndex;
                            change.Key = picked->Key;
                            if (griya::state::Run(change)) UpdateSkinPreview();
                        }
                        Inventory::Close();
                    });
}

void LoketMenu::Close() {
    if (Menu) Menu->SetActive(false);
    Active = false;
    // Objects that were already hidden before opening have a stored false and stay hidden.
    for (auto& [o, flag] : disabledUIs)
        if (o) o->SetActive(flag);
    disabledUIs.clear();
    if (auto* mm = MenuManager::Main()) mm->OnMenuClosed(this);
    // The callback is moved out and the field cleared before the call, so a callback that closes
    // the menu again does not run a second time.
    auto closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
    for (auto& b : bindings_)
        if (b.button) b.button->onClick.RemoveListener(b.id);
    bindings_.clear();
    for (auto& b : keeperBindings_)
        if (b.button) b.button->onClick.RemoveListener(b.id);
    keeperBindings_.clear();
    if (dayListened_) dayListened_->OnDayChanged.Remove(dayListener_);
    dayListener_ = 0;
    dayListened_ = nullptr;
}

void LoketMenu::OnDayChanged(int) {
    if (!Active || !currentLoket) return;
    // A refresh keeps what the first opening remembered, so closing still gives it back.
    auto remembered = disabledUIs;
    // Show takes the callback by value, so this passes a copy and the field can be overwritten.
    // Show also records the flags anew from objects the menu has already hidden: one remembered as
    // true would now be stored as false, hence the copy put back afterwards.
    Show(currentLoket.get(), OnClosed);
    disabledUIs = remembered;
}

void LoketMenu::UpdateUI() {
    if (!Active || !currentLoket) return;
    Loket& l = *currentLoket;
    // The free rooms are refreshed before the selected one is read. GetKost may give null, which
    // the other branch shows as no free room.
    l.FindAllAvailableKosts();
    TenantRoom* room = l.GetKost();
    if (room) {
        SetText(textNamaKamar, room->Address());
        // A month counts as 30 days: a daily price of 50 becomes 1500 before formatting, and the
        // cast cuts off any fraction.
        SetText(textHargaSewaPerBulan, MoneyText::ToMoney(static_cast<int32_t>(room->DailyRentPrice() * 30)) + "/Bln");
        std::string clean = room->DirtiniesString();
        if (room->IsWaterLeaking()) clean += ", <color=#2D8AFF>Air Bocor</color>";
        SetText(textKebersihanKamar, clean);
        // Dirtiness 0 gives the clean colour, 1 the midpoint and 2 or more the dirty one. With the
        // default colours, 1 gives a red of 0.3 + 0.6 x 0.5 = 0.6.
        if (textKebersihanKamar)
            textKebersihanKamar->color = Lerp(colorKebersihanKamarBersih, colorKebersihanKamarKotor, room->Dirtiness() / 2.0f);
    } else {
        SetText(textNamaKamar, "Tidak Ada Kamar Kosong");
        SetText(textHargaSewaPerBulan, "0");
        SetText(textKebersihanKamar, "-");
        if (textKebersihanKamar) textKebersihanKamar->color = colorKebersihanKamarDefault;
    }
    if (Tenant* t = l.tenant.get()) {
        std::string names = t->tenantData.Name;
        // The partner is read from index 1, so the size and the reference are checked first;
        // without a partner there, only the tenant's own name is shown.
        if (t->isCouple && t->tenantListCouple.size() > 1 && t->tenantListCouple[1])
            names += " dan " + t->tenantListCouple[1]->tenantData.Name;
        SetText(textNamaTenant, names);
        SetText(textWaktuSewa, t->startRentTimeText);
        SetText(textHargaTotal, MoneyText::ToMoney(static_cast<int32_t>(l.CalculateTotalKamarPrice(room, t->startRentTime, t->isCouple))));
        SetText(textJumlahPenyewa, t->isCouple ? "2" : "1");
    } else {
        SetText(textNamaTenant, "Tidak ada yang antri");
        SetText(textWaktuSewa, "");
        SetText(textHargaTotal, "");
        SetText(textJumlahPenyewa, "");
    }
    // Without a free room the accept button disappears; with a room but no tenant it stays visible
    // and cannot be pressed.
    if (buttonTerimaTenant) {
        buttonTerimaTenant->interactable = room && l.tenant;
        buttonTerimaTenant->gameObject().SetActive(room != nullptr);
    }
    if (buttonTolakTenant) buttonTolakTenant->interactable = static_cast<bool>(l.tenant);
}

void LoketMenu::TerimaTenant() {
    AudioManager::Play("Rent_Started_Manual");
    Solvane::Data::GameEvent::Count("Tenant_Accept");
    if (currentLoket) {
        RentOut rent;
        rent.Counter = griya::tenants::CounterIndex(*currentLoket);
        griya::state::Run(rent);
    }
    UpdateUI();
}

void LoketMenu::TolakTenant() {
    Solvane::Data::GameEvent::Count("Tenant_Decline");
    if (currentLoket) currentLoket->TolakNpcSewaKos();
    UpdateUI();
}

// ---------------------------------------------------------------- the keeper

namespace {
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const auto& o : objects)
        if (o) o->SetActive(shown);
}
void ShowOne(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void LoketMenu::UpdateKeeperUI() {
    Loket* l = currentLoket.get();
    if (!l) return;
    LoketKeeper* keeper = l->Satpam.get();
    const bool hired = l->HasNPC();
    const bool working = l->HasNPCWorking();
    const bool robot = keeper && keeper->Robot();
    ShowOne(EmployeeToolbar, hired);
    ShowOne(OccupiedPanel, working);
    ShowOne(UnoccupiedPanel, !working);
    for (const auto& img : CashierImages)
        if (img && keeper) img->sprite = keeper->KeeperIcon();
    ShowAll(NPCNormalObjects, !robot);
    ShowAll(NPCRobotObjects, robot);
    // Working implies HasNPC, which requires Satpam, so keeper cannot be null here. For a robot or
    // a keeper who is not working, only the renewal button is hidden; the text and bar keep their
    // last values.
    if (working && !robot) {
        const int left = keeper->RemainingContractDay();
        SetText(ContractText, "Kontrak berakhir dalam " + std::to_string(left) + " hari");
        // 7 days left fill half the bar; a lapsed contract's negative count is clamped to empty.
        if (ContractBar) ContractBar->fillAmount = std::clamp(static_cast<float>(left) / 14.0f, 0.0f, 1.0f);
        // Renewal is offered from 7 days left downwards.
        if (ContractButton) ContractButton->gameObject().SetActive(left < 8);
    } else if (ContractButton) {
        ContractButton->gameObject().SetActive(false);
    }
    UpdateNPCWorkingStateUI();
}

void LoketMenu::UpdateNPCWorkingStateUI() {
    const bool working = currentLoket && currentLoket->HasNPCWorking();
    ShowAll(NPCWorkingStateObjects, working);
    ShowAll(NPCRestStateObjects, !working);
}

void LoketMenu::ToggleNPCWorkingState(bool Working) {
    if (!currentLoket) return;
    // The redraw asks the counter for the resulting state and does not rely on the argument, so
    // the panels show what really took effect.
    currentLoket->ToggleNPCWorking(Working);
    UpdateKeeperUI();
}

void LoketMenu::TryUpdateContract() {
    LoketKeeper* keeper = currentLoket ? currentLoket->Satpam.get() : nullptr;
    if (!keeper) return;
    // The daily price is a whole-number division: with 5 days left and a contract price of 1500,
    // it is 9 x 107 = 963.
    const int price = RenewalPrice(keeper->RemainingContractDay(), keeper->KeeperContractPrice());
    Solvane::UI::PopupDef ask;
    ask.type = Solvane::UI::PopupMenuType::IconButton;
    ask.title = "Perbarui Kontrak";
    ask.text = "Perpanjang kontrak penjaga loket sampai 14 hari seharga " + MoneyText::ToMoney(price) + "?";
    ask.icon = keeper->KeeperIcon();
    ask.confirmText = "Perbarui";
    ask.cancelText = "Batal";
    // The popup only quotes the price. Confirming checks the counter and keeper again, since
    // either may be gone by then.
    ask.onConfirm = [this] { ConfirmUpdateContract(); };
    ask.onCancel = [] {};
    MenuManager::Popup(ask);
}

bool LoketMenu::ConfirmUpdateContract() {
    if (!currentLoket || !currentLoket->Satpam) return false;
    RenewCounterKeeper renew;
    renew.Counter = griya::tenants::CounterIndex(*currentLoket);
    if (!griya::state::Run(renew)) return false;
    // Reuses the day refresh to redraw the contract text, bar and button; the argument is ignored,
    // and a closed menu stays closed.
    OnDayChanged(0);
    Solvane::UI::PopupDef done;
    done.type = Solvane::UI::PopupMenuType::TextButton;
    done.title = "Berhasil";
    done.text = "Kontrak penjaga loket berhasil diperbarui sampai 14 hari!";
    done.confirmText = "Oke";
    done.cancelText = "Batal";
    done.onConfirm = [] {};
    done.onCancel = [] {};
    MenuManager::Popup(done);
    return true;
}
