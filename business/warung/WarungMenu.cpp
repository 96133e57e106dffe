/*
 * Runs the food-stall menu and its recipe rows. Show binds the menu to a stall, hides the listed
 * scene objects, builds one CookingUi per stock entry and adds the button listeners; Close undoes
 * this and then calls the caller's callback. Rows and menu do not call the stall to cook or serve:
 * a row raises a BrokerWarung event and compares the stall's counters before and after to learn
 * whether the request took effect. The same events tell the rows and the close button when cooking
 * starts, ends or is cancelled, while each row polls stock and timer every frame.
 */
#include "business/warung/WarungMenu.h"

#include <cmath>

#include "business/warung/BrokerWarung.h"
#include "business/warung/PenjagaWarung.h"
#include "business/warung/Warung.h"
#include "business/warung/WarungActions.h"
#include "business/warung/WarungSkinController.h"
#include "core/audio/AudioManager.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "core/ui/MenuManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "site/kost/KostClock.h"
#include "site/menus/SitePopups.h"
#include "state/actions/Actions.h"
#include "state/data/GameEvent.h"
#include "state/storage/Inventory.h"
#include "world/clock/DayNightSystem.h"

GRIYA_COMPONENT(CookingUi);
GRIYA_COMPONENT(WarungMenu);

using Solvane::UI::MenuManager;
using MoneyText = Solvane::Core::Extensions::InGameCurrencyExtension;

namespace {

// Whole values print without decimals and others lose their trailing zeros: 3.0 gives "3", while
// 2.5 becomes "2.500000" and is cut to "2.5". Testing for whole values first keeps a plain 3 from
// ending up as "3.".
std::string PlainNumber(float v) {
    if (std::floor(v) == v) return std::to_string(static_cast<int>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

}  // namespace

// ---- row ----

void CookingUi::Awake() {
    if (buttonMasak) buttonMasak->onClick.AddListener(this, [this] { MasakMakanan(); });
    if (buttonBeriMasakan) buttonBeriMasakan->onClick.AddListener(this, [this] { BeriMasakanKeTenant(); });
}

void CookingUi::OnEnable() {
    // A row can be enabled before BuildRows has given it a stall and recipe; SetUiVariable then
    // returns without touching the texts, and BuildRows calls it again once both are set.
    SetUiVariable();
    // The row subscribes once, on its first enable, and stays subscribed while disabled. Without
    // the flag, each reopening would add another set of listeners and overwrite the ids that
    // OnDestroy needs.
    if (!initialized) {
        subs_[0] = BrokerWarung::OnSelesaiMasakMakanan.Add(this, [this] {
            SetUiVariable();
            SetWarungtidakMemasak();
        });
        subs_[1] = BrokerWarung::OnMasakMakananNp.Add(this, [this] { SetWarungSedangMemasak(); });
        subs_[2] = BrokerWarung::OnUpdateMasakUI.Add(this, [this] { SetUiVariable(); });
        subs_[3] = BrokerWarung::OnMasakMakananBatal.Add(this, [this] {
            SetUiVariable();
            SetWarungtidakMemasak();
        });
        initialized = true;
    }
    // SetUiVariable has just written the full cook time into the timer text, so this replaces it
    // with the remaining time and sets both buttons without waiting for the next frame.
    Update();
}

void CookingUi::OnDestroy() {
    // The ids must go back to the events they came from, in the order OnEnable stored them.
    BrokerWarung::OnSelesaiMasakMakanan.Remove(subs_[0]);
    BrokerWarung::OnMasakMakananNp.Remove(subs_[1]);
    BrokerWarung::OnUpdateMasakUI.Remove(subs_[2]);
    BrokerWarung::OnMasakMakananBatal.Remove(subs_[3]);
}

// A missing stall counts as no stock, which keeps the serve button off.
int CookingUi::Stock() const { return warung ? warung->StockOf(recipe) : 0; }

float CookingUi::CurrentCookTime() const {
    const RecipeStock* s = warung ? warung->FindStock(recipe) : nullptr;
    return s ? s->currentCookTime() : 0.0f;
}

std::string CookingUi::TimerText() const {
    const float t = CurrentCookTime();
    // Rounds down, so 2.9 seconds left shows "2" and the last part of a second already shows "0",
    // although slotSedangMasak stays visible until the time really reaches zero.
    return t <= 0.0f ? "0" : std::to_string(static_cast<int>(std::floor(t)));
}

void CookingUi::SetUiVariable() {
    const RecipeStock* s = warung ? warung->FindStock(recipe) : nullptr;
    // Without a stock entry or a loaded recipe the row keeps the texts it had.
    if (!s || !s->recipe) return;
    const Recipe& r = *s->recipe.get();
    SetText(textNamaMasakan, r.foodName);
    SetText(textHarga, std::to_string(r.sellPrice));
    SetText(textDurasiMemasak, PlainNumber(r.cookTime));
    SetText(textCurrentDurasiTimer, PlainNumber(r.cookTime));
    if (slotSedangMasak) slotSedangMasak->SetActive(s->currentCookTime() > 0.0f);
    SetText(textMakananTersedia, std::to_string(s->Stock));
}

void CookingUi::InitVariable() {
    // Starts a new row with its cooking marker hidden, even if SetUiVariable then returns early
    // for lack of a recipe.
    if (slotSedangMasak) slotSedangMasak->SetActive(false);
}

void CookingUi::Update() {
    const float t = CurrentCookTime();
    if (slotSedangMasak) slotSedangMasak->SetActive(t > 0.0f);
    SetText(textCurrentDurasiTimer, TimerText());
    // Recomputed every frame because stock, the current order and the cooking flag can change
    // without an event reaching this row.
    if (buttonMasak) buttonMasak->interactable = IsButtonMasakCanInteract();
    if (buttonBeriMasakan) buttonBeriMasakan->interactable = IsButtonHidangkanInteractable();
}

// The cooking flag is set on every subscribed row by the shared event, so one running cook blocks
// them all. The stock limit is five: at 4 another portion may be cooked, at 5 the button goes off,
// matching IsAvailableFoodIsFull.
bool CookingUi::IsButtonMasakCanInteract() const { return !isWarungSedangMemasak && Stock() < 5; }

bool CookingUi::IsButtonHidangkanInteractable() const {
    // The current order must be for this recipe and a portion must be in stock. The empty check
    // keeps a row without a recipe from matching an empty current order.
    return !recipe.empty() && RecipeRuntimeVariable::Current().recipe == recipe && Stock() != 0;
}

bool CookingUi::IsAvailableFoodIsFull() const { return Stock() > 4; }

void CookingUi::MasakMakanan() {
    const RecipeStock* s = warung ? warung->FindStock(recipe) : nullptr;
    if (!s || !s->recipe) return;
    const Recipe& r = *s->recipe.get();
    const double now = engine::Time::realtimeSinceStartup;
    // The sound time is shared by the rows, so quick clicks on different recipes within 3 seconds
    // give one sound. Only the sound is limited; the cook request below still goes out.
    if (now - *FoodCookSoundTime > 3.0) {
        AudioManager::Play(r.isDrink ? "Drink_Prepare" : "Food_Prepare");
        FoodCookSoundTime = now;
    }
    // The request returns no result, so the stall's counter is noted here and compared afterwards;
    // a changed count means that cooking started.
    const int before = warung->cooksStarted;
    // The callback holds an engine reference to the row and tests it before use, since the row may
    // have been destroyed by the time it is called.
    BrokerWarung::InvokeOnMasakMakanan(recipe, [self = engine::Ref<CookingUi>(this)] {
        if (self) self->onNoMoneyTriggered.Invoke();
    });
    // Raised after the request because the menu's listener asks the stall whether anything is
    // cooking before it turns the close button off. The cancel event below must come later still,
    // as it undoes the flags set here.
    BrokerWarung::InvokeOnMasakMakananNp();
    const bool cooked = warung && warung->cooksStarted != before;
    // A request that started nothing must not leave the buttons and the close button off.
    if (!cooked) BrokerWarung::InvokeOnMasakMakananBatal();
    // Only a cook that really started is counted, once in total and once under the food's name.
    if (cooked) {
        Solvane::Data::GameEvent::Count("Food_Cook");
        Solvane::Data::GameEvent::Count("Food_Cook_" + r.foodName);
    }
}

void CookingUi::BeriMasakanKeTenant() {
    const RecipeStock* s = warung ? warung->FindStock(recipe) : nullptr;
    if (!s || !s->recipe) return;
    const Recipe r = *s->recipe.get();
    const double now = engine::Time::realtimeSinceStartup;
    if (now - *DrikPrepareSoundTime > 2.0) {
        // Picks one of two serve sounds: a draw above 0.6 takes variant "2", about 40 percent of
        // the time, and the rest take variant "1". For a drink and a draw of 0.7 the name is
        // "Drink_Serve2".
        const bool second = engine::Random::Range(0.0f, 1.0f) > 0.6f;
        AudioManager::Play(std::string(r.isDrink ? "Drink_Serve" : "Food_Serve") + (second ? "2" : "1"));
        DrikPrepareSoundTime = now;
    }
    // Same method as in MasakMakanan: the serve is counted only if servesDone changed during the
    // event.
    const int before = warung->servesDone;
    BrokerWarung::InvokeOnBeriMasakan(recipe);
    if (warung && warung->servesDone != before) {
        Solvane::Data::GameEvent::Count("Food_Serve");
        Solvane::Data::GameEvent::Count("Food_Serve_" + r.foodName);
    }
}

// ---- menu ----

void WarungMenu::Awake() { Instance::Set(this); }

void WarungMenu::Start() {
    griya::site::ListWithMenuManager(this);
    if (CloseButton) CloseButton->onClick.AddListener(this, [this] { Close(); });
    // These listeners last from Start to OnDestroy, unlike the button listeners, which last for
    // one opening. The start event is also raised for requests that started nothing, hence the
    // AnyCooking test.
    hub_[0] = BrokerWarung::OnMasakMakananNp.Add(this, [this] {
        if (currentWarung && currentWarung->AnyCooking()) SetCloseInteractable(false);
    });
    hub_[1] = BrokerWarung::OnSelesaiMasakMakanan.Add(this, [this] { SetCloseInteractable(true); });
    hub_[2] = BrokerWarung::OnMasakMakananBatal.Add(this, [this] { SetCloseInteractable(true); });
    // Show may already have run before Start; hiding the panel then would close a menu that is in
    // use.
    if (Menu && !Active) Menu->SetActive(false);
}

void WarungMenu::OnDestroy() {
    BrokerWarung::OnMasakMakananNp.Remove(hub_[0]);
    BrokerWarung::OnSelesaiMasakMakanan.Remove(hub_[1]);
    BrokerWarung::OnMasakMakananBatal.Remove(hub_[2]);
    // The day listener is normally removed by Close; this covers a menu destroyed while still
    // open.
    if (dayListened_) dayListened_->OnDayChanged.Remove(dayListener_);
}

void WarungMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void WarungMenu::SetCloseInteractable(bool on) {
    // The flag is kept even when no close button is assigned, so the state can still be read.
    closeInteractable = on;
    if (CloseButton) CloseButton->interactable = on;
}

void WarungMenu::Show(Warung* warung, std::function<void()> onClosed) {
    // Must be read before Active is set below, as it separates a first opening from a refresh.
    const bool refresh = Active;
    currentWarung = warung;
    if (Menu) Menu->SetActive(true);
    Active = true;
    *CookingUi::FoodCookSoundTime = 0.0;
    *CookingUi::DrikPrepareSoundTime = 0.0;
    if (auto* mm = MenuManager::Main()) mm->OnMenuShowed(this);
    // The flags are recorded only on a first opening. During a refresh these objects are already
    // hidden, so recording again would store false for them and Close would leave them off.
    if (!refresh) {
        disabledUIs.clear();
        for (const auto& o : DisabledUIs) {
            if (!o) continue;
            disabledUIs.emplace_back(o, o->activeSelf());
            o->SetActive(false);
        }
    } else {
        for (const auto& o : DisabledUIs)
            if (o) o->SetActive(false);
    }
    // A null callback, as passed by OnDayChanged, keeps the one from the first opening.
    if (onClosed) OnClosed = std::move(onClosed);
    BuildRows();
    // Taken from the shown stall's present state, because the menu may open on a stall that is
    // already cooking and whose start event has passed.
    SetCloseInteractable(!(warung && warung->AnyCooking()));
    // Listeners are added only when none are held, so a refresh does not make one click act twice.
    // They read currentWarung when clicked and therefore follow the menu to another stall.
    if (bindings_.empty()) {
        auto bind = [this](const engine::Ref<engine::ui::Button>& b, std::function<void()> fn) {
            if (b) bindings_.push_back({b, b->onClick.AddListener(this, std::move(fn))});
        };
        bind(buttonBuka, [this] {
            if (currentWarung) currentWarung->ToggleOpen(true);
            UpdateUI();
        });
        bind(buttonTutup, [this] {
            if (currentWarung) currentWarung->ToggleOpen(false);
            UpdateUI();
        });
        bind(buttonPerpanjang, [this] { TryUpdateContract(); });
        bind(buttonSkin, [this] { TryChangeSkin(); });
        bind(buttonNPCKerja, [this] { ToggleNPCWorkingState(true); });
        bind(buttonNPCIstirahat, [this] { ToggleNPCWorkingState(false); });
    }
    // An id of 0 means not subscribed. The clock is remembered with the id so that removal goes to
    // the same object.
    if (!dayListener_ && Instance::Has<DayNightSystem>())
        if (auto* clock = Instance::Get<DayNightSystem>()) {
            dayListened_ = clock;
            dayListener_ = clock->OnDayChanged.Add(this, [this](int day) { OnDayChanged(day); });
        }
    UpdateUI();
    UpdateSkinPreview();
}

void WarungMenu::UpdateSkinPreview() {
    auto* skins = currentWarung ? currentWarung->gameObject().GetComponent<WarungSkinController>() : nullptr;
    const WarungSkin* skin = skins ? skins->Skin : nullptr;
    if (SkinPreviewIcon) SkinPreviewIcon->sprite = skin ? skin->Icon : std::string();
    if (SkinPreviewName) SkinPreviewName->text = skin ? skin->Name : std::string();
}

void WarungMenu::TryChangeSkin() {
    // The stall is captured now, so the picked skin goes to the stall that was shown when the
    // storage opened, even if the menu has since moved to another.
    engine::Ref<Warung> stall = currentWarung;
    Inventory::Show([](const InventoryItem& item) { return dynamic_cast<const WarungSkin*>(&item) != nullptr; },
                    [this, stall](const StorageClickedItemInfo& info) {
                        if (stall) {
                            SwapStallSkin swap;
                            swap.Stall = stall->warungId;
                            swap.Slot = info.SlotIndex;
                            swap.stall = stall.get();
                            if (griya::state::Run(swap)) UpdateSkinPreview();
                        }
                        // The storage closes after a pick whether or not the swap succeeded.
                        Inventory::Close();
                    });
}

void WarungMenu::BuildRows() {
    if (!currentWarung) return;
    // Reopening on the same stall with an unchanged number of stocks keeps the rows and only
    // refreshes their texts. Close leaves currentWarung and rowsFor_ set, which makes this reuse
    // possible.
    if (rowsFor_.get() == currentWarung.get() && listCookingUi.size() == currentWarung->Stocks.size()) {
        for (auto& row : listCookingUi)
            if (row) row->SetUiVariable();
        return;
    }
    for (auto& row : listCookingUi)
        if (row) engine::Destroy(&row->gameObject());
    listCookingUi.clear();
    rowsFor_ = currentWarung;
    for (const auto& s : currentWarung->Stocks) {
        engine::GameObject* go = nullptr;
        if (cookingUiTemplate.valid()) go = engine::content::Instantiate(cookingUiTemplate, listCookingUiParent.get());
        // Without a usable template the row becomes a bare object, and the component is added
        // below if it is absent.
        if (!go) go = engine::Runtime::Current().CreateGameObject("CookingUi", listCookingUiParent.get());
        CookingUi* row = go->GetComponent<CookingUi>();
        if (!row) row = &go->AddComponent<CookingUi>();
        // The list size is the number of rows already placed, as this row is added last. With a
        // spacing of 110 the first row keeps its position and the third sits 220 lower.
        if (auto* rect = go->GetComponent<engine::ui::RectTransform>())
            rect->anchoredPosition.y -= RowSpacing * static_cast<float>(listCookingUi.size());
        // Stall and recipe must be set before SetUiVariable, which looks the stock up by both.
        row->warung = currentWarung;
        row->recipe = s.recipe.key();
        row->InitVariable();
        row->SetUiVariable();
        listCookingUi.emplace_back(row);
    }
}

void WarungMenu::Close() {
    if (Menu) Menu->SetActive(false);
    Active = false;
    for (auto& [o, flag] : disabledUIs)
        if (o) o->SetActive(flag);
    disabledUIs.clear();
    if (auto* mm = MenuManager::Main()) mm->OnMenuClosed(this);
    for (auto& b : bindings_)
        if (b.button) b.button->onClick.RemoveListener(b.id);
    bindings_.clear();
    if (dayListened_) dayListened_->OnDayChanged.Remove(dayListener_);
    dayListener_ = 0;
    dayListened_ = nullptr;
    bubbleRecipe.clear();
    if (requestBubble) requestBubble->SetActive(false);
    // The callback is taken out and cleared before it runs, after all other cleanup. It can thus
    // open the menu again with a new callback without losing it, and a second Close does not call
    // it twice.
    auto closed = std::move(OnClosed);
    OnClosed = nullptr;
    if (closed) closed();
}

void WarungMenu::OnDayChanged(int) {
    // An open menu refreshes itself through Show, which brings the contract days and the renewal
    // price up to date.
    if (Active && currentWarung) Show(currentWarung.get(), nullptr);
}

void WarungMenu::UpdateUI() {
    Warung* w = currentWarung.get();
    if (!w) return;
    // A stall without a data record is shown as closed, so the open button is the visible one.
    const bool open = w->Data && w->Data->Opened;
    if (buttonBuka) buttonBuka->gameObject().SetActive(!open);
    if (buttonTutup) buttonTutup->gameObject().SetActive(open);
    PenjagaWarungNpc* keeper = w->PenjagaWarung.get();
    // Renewal is offered only for an unlocked keeper that is not marked as a robot.
    const bool hired = keeper && w->Data && w->Data->PenjagaWarungUnlocked && !w->Data->IsRobotNPC;
    const int left = keeper ? keeper->RemainingContractDays() : 0;
    if (buttonPerpanjang) buttonPerpanjang->gameObject().SetActive(hired && CanRenew(left));
    SetText(textKontrak, std::to_string(left) + " Hari");
    SetText(textHargaPerpanjang, std::to_string(RenewalPrice(left, ContractPrice)));
    UpdateNPCWorkingStateUI();
}

// With a contract price of 1000000 the daily share is cut to 71428, so 3 days left cost 11 x 71428
// = 785708, and 0 days left cost 999992, not the full million.
int WarungMenu::RenewalPrice(int daysLeft, int contractPrice) { return (14 - daysLeft) * (contractPrice / 14); }

void WarungMenu::TryUpdateContract() {
    Warung* w = currentWarung.get();
    PenjagaWarungNpc* keeper = w ? w->PenjagaWarung.get() : nullptr;
    if (!keeper) return;
    RenewStallKeeper renew;
    renew.Stall = w->warungId;
    renew.stall = w;
    Solvane::UI::PopupDef ask;
    ask.type = Solvane::UI::PopupMenuType::IconButton;
    ask.title = "Perbarui Kontrak";
    // The quoted price comes from the same action type that ConfirmUpdateContract runs.
    ask.text = "Perpanjang kontrak penjaga warung sampai 14 hari seharga " + MoneyText::ToMoney(renew.Price()) + "?";
    ask.icon = keeper->CharacterIcon();
    ask.confirmText = "Perbarui";
    ask.cancelText = "Batal";
    ask.onConfirm = [this] { ConfirmUpdateContract(); };
    ask.onCancel = [] {};
    MenuManager::Popup(ask);
}

bool WarungMenu::ConfirmUpdateContract() {
    Warung* w = currentWarung.get();
    // Stall and keeper are looked up again, since either may have gone while the popup was open.
    if (!w || !w->PenjagaWarung) return false;
    RenewStallKeeper renew;
    renew.Stall = w->warungId;
    renew.stall = w;
    if (!griya::state::Run(renew, {.afterTopUp = [this] { Close(); }})) return false;
    UpdateUI();
    Solvane::UI::PopupDef done;
    done.type = Solvane::UI::PopupMenuType::TextButton;
    done.title = "Berhasil";
    done.text = "Kontrak penjaga warung berhasil diperbarui sampai 14 hari!";
    done.confirmText = "Oke";
    done.cancelText = "Batal";
    done.onConfirm = [] {};
    done.onCancel = [] {};
    MenuManager::Popup(done);
    return true;
}

void WarungMenu::ToggleNPCWorkingState(bool Working) {
    if (Warung* w = currentWarung.get()) w->ToggleNPCWorking(Working);
    UpdateNPCWorkingStateUI();
}

void WarungMenu::UpdateNPCWorkingStateUI() {
    Warung* w = currentWarung.get();
    const bool working = w && w->HasNPCWorking();
    for (const auto& o : NPCWorkingStateObjects)
        if (o) o->SetActive(working);
    for (const auto& o : NPCRestStateObjects)
        if (o) o->SetActive(!working);
    // Without a stall or a keeper the whole panel is hidden, whatever the two object lists show.
    if (NPCStateTogglePanel) NPCStateTogglePanel->SetActive(w && w->HasNPC());
}

void WarungMenu::UpdateRequestBubbleUI(Warung* warung, const std::string& recipe, float fill) {
    if (warung != currentWarung.get()) return;
    bubbleRecipe = recipe;
    bubbleFill = fill;
    if (requestBubble) requestBubble->SetActive(!recipe.empty());
    // An empty recipe hides the bubble and clears its text, so no asset is looked up for it.
    const Recipe* r = recipe.empty() ? nullptr : engine::content::Asset<Recipe>(recipe).get();
    SetText(textPesanan, r ? r->foodName : std::string());
}

void WarungMenu::AnimateRequestBubbleUI(Warung* warung) {
    if (warung != currentWarung.get()) return;
    ++bubbleAnimations;
    if (requestBubble) requestBubble->SetActive(true);
}
