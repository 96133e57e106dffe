/*
 * Fills the room menu from one room and turns the player's choices into changes to that room.
 * Stepping, refreshing after a change and the room's own events all end in Show, which moves the
 * event listeners to the room and then refills the texts, buttons and slots. Furniture and skin
 * changes open the storage with a type filter and run a state action from its callback once an
 * item is picked. Popup and storage callbacks can run after the menu has changed, so they hold a
 * Ref to it and test that before use.
 */
#include "site/menus/KostMenu.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "core/audio/AudioManager.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "site/actions/SiteActions.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/KamarKost.h"
#include "site/kost/KamarKostFurnitureController.h"
#include "site/kost/KamarKostSkinController.h"
#include "site/menus/SitePopups.h"
#include "state/actions/Actions.h"

GRIYA_COMPONENT(KostMenu);

namespace {

using Solvane::UI::MenuManager;
using Solvane::UI::PopupMenuType;

// Blends linearly between evenly spaced colour keys, with t clamped to 0..1. With three keys, t =
// 0.75 scales to 1.5, so i = 1 and f = 0.5, halfway between the second and third key. The cap at
// size - 2 keeps i + 1 in range: t = 1 gives 2.0, i is held at 1 and f = 1 yields the last key. No
// keys give white, and a single key is returned as it is, which the cap relies on.
engine::Color Evaluate(const std::vector<engine::Color>& keys, float t) {
    if (keys.empty()) return engine::Color::White();
    if (keys.size() == 1) return keys.front();
    t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    const size_t i = std::min(static_cast<size_t>(t), keys.size() - 2);
    const float f = t - static_cast<float>(i);
    const engine::Color& a = keys[i];
    const engine::Color& b = keys[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// The icon image of a slot button: its first child.
engine::ui::Image* IconOf(const engine::Ref<engine::ui::Button>& button) {
    if (!button || button->transform().childCount() == 0) return nullptr;
    return button->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Image>();
}

// A null item means an empty slot, which gets the default icon in the empty tint. A fitted item
// resets the colour to white, or the tint of an earlier empty state would stay on its icon.
void FillSlot(const engine::Ref<engine::ui::Button>& button, const InventoryItem* item, const std::string& defaultIcon,
              engine::Color emptyTint) {
    engine::ui::Image* icon = IconOf(button);
    if (!icon) return;
    if (item) {
        icon->sprite = item->Icon;
        icon->color = engine::Color::White();
    } else {
        icon->sprite = defaultIcon;
        icon->color = emptyTint;
    }
}

}  // namespace

void KostMenu::Awake() { Instance::Set(this); }

void KostMenu::Start() {
    griya::site::ListWithMenuManager(this);
    BindButtons();
}

void KostMenu::BindButtons() {
    auto bind = [this](engine::Ref<engine::ui::Button>& b, void (KostMenu::*fn)()) {
        if (b) b->onClick.AddListener(this, [this, fn] { (this->*fn)(); });
    };
    bind(CloseButton, &KostMenu::Close);
    bind(NextKostButton, &KostMenu::NextKost);
    bind(PreviousKostButton, &KostMenu::PreviousKost);
    bind(UpgradeButton, &KostMenu::Upgrade);
    bind(KickButton, &KostMenu::Kick);
    bind(BedButton, &KostMenu::ChangeBed);
    bind(CarpetButton, &KostMenu::ChangeCarpet);
    bind(CouchButton, &KostMenu::ChangeCouch);
    bind(CupboardButton, &KostMenu::ChangeCupboard);
    bind(DeskButton, &KostMenu::ChangeDesk);
    bind(FanButton, &KostMenu::ChangeFan);
    bind(FridgeButton, &KostMenu::ChangeFridge);
    bind(HangerButton, &KostMenu::ChangeHanger);
    bind(KitchenButton, &KostMenu::ChangeKitchen);
    bind(ShowerButton, &KostMenu::ChangeShower);
    bind(TrashCanButton, &KostMenu::ChangeTrashCan);
    bind(TVButton, &KostMenu::ChangeTV);
    bind(WallpaperButton, &KostMenu::ChangeWallpaper);
    bind(ExteriorButton, &KostMenu::ChangeExterior);
}

// Removes both listeners from the room they were added to, which is why that room is kept in
// listened_ apart from currentKost. Show must call this before it overwrites listened_ and the two
// ids, or the old room would go on refreshing the menu.
void KostMenu::Detach() {
    if (KamarKost* old = listened_.get()) {
        old->OnRentEnded.Remove(rentListener_);
        old->OnTrashUpdated.Remove(trashListener_);
    }
    listened_ = nullptr;
}

// A null room leaves the current showing untouched. Otherwise onClosed replaces the stored
// callback, so a caller that wants to keep it has to pass OnClosed back in; the one-argument
// overload passes null and so clears it.
void KostMenu::Show(KamarKost* kost, std::function<void()> onClosed) {
    if (!kost) return;
    Detach();
    listened_ = kost;
    rentListener_ = kost->OnRentEnded.Add(this, [this](RentData&) { OnKostRentChanged(); });
    trashListener_ = kost->OnTrashUpdated.Add(this, [this] { OnKostDirtinessUpdated(); });

    Active = true;
    if (Menu) Menu->SetActive(true);
    if (auto* mm = MenuManager::Main()) mm->OnMenuShowed(this);
    currentKost = kost;
    OnClosed = std::move(onClosed);

    SetText(RoomAddressText, "Kamar " + kost->Address);
    // The rent is kept per day and a month counts as 30 days: 20000 a day is shown as 600000
    // before the /BLN suffix.
    SetText(RoomPriceText, Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int32_t>(kost->DailyRentPrice() * 30)) + "/BLN");
    SetText(RoomTenantText, kost->Tenants.empty() ? "Kosong" : std::to_string(kost->Tenants.size()) + " Orang");
    if (kost->Occupied) {
        SetText(RoomRentTimeText, KamarKost::FormatTime(kost->TotalRentTime()));
        SetText(RoomRemainingRentTimeText, KamarKost::FormatTime(kost->RemainingRentTime()));
        SetText(RoomRentPriceText, Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(static_cast<int32_t>(kost->CurrentRentPrice())));
    } else {
        SetText(RoomRentTimeText, "-");
        SetText(RoomRemainingRentTimeText, "-");
        SetText(RoomRentPriceText, "-");
    }
    if (RoomDirtinessText) {
        std::string condition = kost->DirtiniesString();
        // The leak is added as coloured markup inside the same text, so it keeps its blue while
        // the rest takes the dirtiness colour set below.
        if (kost->IsWaterLeaking()) condition += ", <color=#2D8AFF>Air Bocor</color>";
        RoomDirtinessText->text = condition;
        RoomDirtinessText->color = Evaluate(RoomDirtinessColor, kost->Dirtiness());
    }

    // The step buttons are greyed when the neighbour is absent or not built yet. NextKost and
    // PreviousKost test only that a neighbour exists, so the built check rests on these two lines.
    if (NextKostButton) NextKostButton->interactable = kost->NextKost && kost->NextKost->Unlocked;
    if (PreviousKostButton) PreviousKostButton->interactable = kost->PreviousKost && kost->PreviousKost->Unlocked;
    if (UpgradeButton) {
        // The upgrade button is hidden, not greyed, unless the room is below level 2 and its
        // plot's manager allows upgrades. A room without a plot or manager gets no button.
        const KavlingManager* manager = kost->Kavling ? kost->Kavling->Manager.get() : nullptr;
        UpgradeButton->gameObject().SetActive(kost->Level < 2 && manager && manager->CanUpgradeKost);
    }
    if (KickButton) KickButton->interactable = kost->Occupied;
    UpdateFurnitureSlots();
}

// OnClosed is copied into Show's by-value parameter before Show moves it back into the member, so
// a refresh does not lose the callback.
void KostMenu::Reshow() {
    if (currentKost) Show(currentKost.get(), OnClosed);
}

void KostMenu::Close() {
    Active = false;
    if (Menu) Menu->SetActive(false);
    if (auto* mm = MenuManager::Main()) mm->OnMenuClosed(this);
    if (OnClosed) {
        // The callback is moved out and the member cleared before the call, so a Close reached
        // from inside the callback cannot run it a second time.
        auto closed = std::move(OnClosed);
        OnClosed = nullptr;
        closed();
    }
    Detach();
}

void KostMenu::OnBackgroundClosed(Solvane::UI::Menu&) { Close(); }

void KostMenu::Update() {
    if (!Active) return;
    FurnitureScaleAnimTime += engine::Time::deltaTime;
    if (FurnitureScaleAnimTime >= 5.0f) FurnitureScaleAnimTime = 0.0f;
    // Time left runs down without an event from the room, so this one text is rewritten each
    // frame; for an empty room the dash set by Show stays.
    if (currentKost && currentKost->Occupied)
        SetText(RoomRemainingRentTimeText, KamarKost::FormatTime(currentKost->RemainingRentTime()));
}

void KostMenu::NextKost() {
    if (currentKost && currentKost->NextKost) Show(currentKost->NextKost.get(), OnClosed);
}

void KostMenu::PreviousKost() {
    if (currentKost && currentKost->PreviousKost) Show(currentKost->PreviousKost.get(), OnClosed);
}

void KostMenu::Upgrade() {
    KamarKost* kost = currentKost.get();
    if (!kost || !kost->Kavling) return;
    if (!kost->HasPriceEntry()) return;
    engine::Ref<KostMenu> self(this);
    Solvane::UI::PopupDef ask;
    ask.type = PopupMenuType::IconButton;
    ask.title = "Tingkatkan Kosan";
    ask.text = "Tingkatkan Ruangan Kosan Ini Seharga " +
               Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(kost->UpgradePrice()) + "?";
    ask.icon = HouseIcon;
    ask.confirmText = "Tingkatkan";
    ask.cancelText = "Batal";
    // The room is captured as block and index when the question is asked, so a confirmed upgrade
    // goes to the room the popup named, even if the menu has since moved to another one. The
    // refresh afterwards is of whatever room is current by then.
    ask.onConfirm = [self, block = kost->Kavling->Block, index = kost->KostIdx] {
        if (!self) return;
        UpgradeRoom upgrade;
        upgrade.Block = block;
        upgrade.Room = index;
        // When the action does not succeed the room is not refreshed and no sound plays. The
        // action is also handed a callback that closes this menu.
        if (!griya::state::Run(upgrade, {.afterTopUp = [self] {
                                   if (self) self->Close();
                               }}))
            return;
        self->Reshow();
        AudioManager::Play("Kost_Upgrade");
    };
    ask.onCancel = [] {};
    MenuManager::Popup(ask);
}

void KostMenu::Kick() {
    engine::Ref<KostMenu> self(this);
    // Holds the room that was current when the popup opened, so stepping to another room cannot
    // change whose tenants are turned out.
    engine::Ref<KamarKost> room(currentKost);
    MenuManager::Popup(PopupMenuType::TextButton, "Usir Penyewa",
                       "Usir penyewa dari ruangan ini? kamu akan kehilangan biaya sewanya.", "", "Usir", "Batal",
                       [self, room] {
                           if (!room) return;
                           room->KickTenants();
                           if (self) self->Reshow();
                       },
                       [] {});
}

const FurnitureItem* KostMenu::Fitted(const std::type_info& kind) const {
    if (!currentKost || !currentKost->FurnitureController) return nullptr;
    const KostFurnitureInfo& i = currentKost->FurnitureController->FurnitureInfo;
    if (kind == typeid(BedItem)) return i.Bed;
    if (kind == typeid(CarpetItem)) return i.Carpet;
    if (kind == typeid(CouchItem)) return i.Couch;
    if (kind == typeid(CupboardItem)) return i.Cupboard;
    if (kind == typeid(DeskItem)) return i.Desk;
    if (kind == typeid(FanItem)) return i.Fan;
    if (kind == typeid(FridgeItem)) return i.Fridge;
    if (kind == typeid(HangerItem)) return i.Hanger;
    if (kind == typeid(KitchenItem)) return i.Kitchen;
    if (kind == typeid(ShowerItem)) return i.Shower;
    if (kind == typeid(TrashCanItem)) return i.TrashCan;
    if (kind == typeid(TVItem)) return i.TV;
    return nullptr;
}

// The fitted item itself is ignored: a full refresh reads the slots again from the room's
// furniture controller, along with every other value on show.
template <class T>
void KostMenu::Change() {
    engine::Ref<KostMenu> self(this);
    ChangeFurniture<T>([self](const T*) {
        if (self && self->currentKost) self->Reshow();
    });
}

// Fridge, kitchen and shower need a room above level 1. The test is repeated here and in the two
// methods below, so a direct call obeys the same rule as the buttons greyed by
// UpdateFurnitureSlots.
void KostMenu::ChangeFridge() {
    if (currentKost && currentKost->Level > 1) Change<FridgeItem>();
}
void KostMenu::ChangeKitchen() {
    if (currentKost && currentKost->Level > 1) Change<KitchenItem>();
}
void KostMenu::ChangeShower() {
    if (currentKost && currentKost->Level > 1) Change<ShowerItem>();
}

// Does nothing without an inventory, a current room or its plot. Block and index are copied when
// the storage opens, so the pick goes to the room shown at that moment. A pick that is not
// furniture leaves the storage open; after any other pick it closes, but onFitted and the sound
// follow only if the state action succeeded.
void KostMenu::ChangeFurnitureOf(Inventory::ShowCondition filter, std::function<void(const FurnitureItem*)> onFitted) {
    if (!Inventory::Main() || !currentKost || !currentKost->Kavling) return;
    Inventory::Show(std::move(filter), [block = currentKost->Kavling->Block, index = currentKost->KostIdx,
                                        onFitted](StorageClickedItemInfo info) {
        const auto* picked = dynamic_cast<const FurnitureItem*>(info.Item);
        if (!picked) return;
        FitFurniture fit;
        fit.Block = block;
        fit.Room = index;
        fit.Key = picked->Key;
        if (griya::state::Run(fit)) {
            onFitted(picked);
            AudioManager::Play("Furniture_Place");
        }
        Inventory::Close();
    });
}

// The skin counterpart of ChangeFurnitureOf. It reads the room from the menu when the item is
// picked, not when the storage opens, so the checks on currentKost and its plot belong inside the
// callback. As a free function it cannot reach the private Reshow, so it calls Show with the
// stored OnClosed to keep the callback.
template <class T>
static void SwapSkin(KostMenu& menu) {
    engine::Ref<KostMenu> self(&menu);
    Inventory::Show([](const InventoryItem& item) { return dynamic_cast<const T*>(&item) != nullptr; },
                    [self](StorageClickedItemInfo info) {
                        const T* picked = dynamic_cast<const T*>(info.Item);
                        if (!picked || !self || !self->currentKost || !self->currentKost->Kavling) return;
                        ChangeRoomSkin change;
                        change.Block = self->currentKost->Kavling->Block;
                        change.Room = self->currentKost->KostIdx;
                        change.Key = picked->Key;
                        griya::state::Run(change);
                        Inventory::Close();
                        self->Show(self->currentKost.get(), self->OnClosed);
                        AudioManager::Play("Furniture_Place");
                    });
}

void KostMenu::ChangeWallpaper() {
    if (!currentKost || !currentKost->SkinController || !Inventory::Main()) return;
    SwapSkin<WallpaperItem>(*this);
}

void KostMenu::ChangeExterior() {
    if (!currentKost || !currentKost->SkinController || !Inventory::Main()) return;
    SwapSkin<ExteriorItem>(*this);
}

void KostMenu::UpdateFurnitureSlots() {
    KamarKost* kost = currentKost.get();
    if (!kost) return;
    const bool level2 = kost->Level > 1;
    // Each of these buttons has two looks: child 0, the icon that FillSlot also writes to, for
    // level 2, and child 1 for a lower level. The child counts are tested first, so a button with
    // fewer children still gets its interactable state.
    for (auto* b : {&FridgeButton, &KitchenButton, &ShowerButton}) {
        if (!*b) continue;
        (*b)->interactable = level2;
        engine::Transform& t = (*b)->transform();
        if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(level2);
        if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(!level2);
    }
    // Used when the room has no furniture controller. It must be a named local, since the
    // reference below may bind to it for the rest of the method.
    KostFurnitureInfo none;
    const KostFurnitureInfo& i = kost->FurnitureController ? kost->FurnitureController->FurnitureInfo : none;
    const engine::Color tint = EmptyFurnitureIconColor;
    FillSlot(BedButton, i.Bed, BedIcon, tint);
    FillSlot(CarpetButton, i.Carpet, CarpetIcon, tint);
    FillSlot(CouchButton, i.Couch, CouchIcon, tint);
    FillSlot(CupboardButton, i.Cupboard, CupboardIcon, tint);
    FillSlot(DeskButton, i.Desk, DeskIcon, tint);
    FillSlot(FanButton, i.Fan, FanIcon, tint);
    FillSlot(FridgeButton, i.Fridge, FridgeIcon, tint);
    FillSlot(HangerButton, i.Hanger, HangerIcon, tint);
    FillSlot(KitchenButton, i.Kitchen, KitchenIcon, tint);
    FillSlot(ShowerButton, i.Shower, ShowerIcon, tint);
    FillSlot(TrashCanButton, i.TrashCan, TrashCanIcon, tint);
    FillSlot(TVButton, i.TV, TVIcon, tint);
    const KamarKostSkinController* skins = kost->SkinController.get();
    // Without a skin controller both skin slots are drawn as empty.
    FillSlot(WallpaperButton, skins ? skins->CurrentWallpaperSkin : nullptr, WallpaperIcon, tint);
    FillSlot(ExteriorButton, skins ? skins->CurrentExteriorSkin : nullptr, ExteriorIcon, tint);
}
