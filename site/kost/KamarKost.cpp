/*
 * Runs a rentable room from binding to payout. Init takes over a saved record and unlocks the
 * room, and the tenants of a running rent are made again once both Init and Start have run.
 * StartRent prices a stay and stores one rent object in both the room and its record. Update
 * counts that rent down through CountRent, which calls Payout when time runs out, and Payout ends
 * in EndRent. The neighbouring rooms' unlock events lead back to UpdateVisual, and the front
 * door's event shows or hides the furniture.
 */
#include "site/kost/KamarKost.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "core/missions/MissionManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/IWaterPump.h"
#include "site/kost/KamarKostFurnitureController.h"
#include "site/kost/KamarKostSkinController.h"
#include "site/kost/KostClock.h"
#include "site/kost/KostRating.h"
#include "state/currency/Income.h"
#include "state/currency/Money.h"
#include "state/data/GameEvent.h"
#include "world/player/PlayerController.h"

GRIYA_COMPONENT(KamarKost);

namespace {

// Some of the scene objects may be absent, so an empty reference is simply skipped.
void ShowObject(const engine::Ref<engine::Transform>& t, bool shown) {
    if (t) t->gameObject().SetActive(shown);
}

void ReportMission(const std::string& key) {
    using Solvane::Gameplay::Missions::MissionManager;
    if (!Instance::Has<MissionManager>()) return;
    if (auto* m = Instance::Get<MissionManager>()) m->RegisterEvent(key);
}

}  // namespace

// ---------------------------------------------------------------- binding

void KamarKost::Init(KostData& data) {
    // The room keeps a plain pointer into the record, so the record must stay in place or be
    // handed over again through RebindData.
    Data = &data;
    Occupied = data.Occupied;
    Level = data.Level;
    // A rent left in a record that is marked vacant is not taken into the room.
    Rent = data.Occupied ? data.Rent : Solvane::Data::SharedRecord<RentData>(nullptr);
    if (Rent) Rent->Kost = this;
    // On the first Init this raises OnUnlocked, so Level and Rent are set before it. The furniture
    // and skin are loaded only afterwards, and listeners must not count on them yet.
    Unlock();
    if (FurnitureController) FurnitureController->Init(data.Furnitures);
    if (SkinController) SkinController->Init(data);
    if (InnerAreaCol) {
        AreaBounds = InnerAreaCol->bounds();
        // The margin lets a player standing just outside the inner collider count as inside when
        // the door opens.
        AreaBounds.Expand(4.0f);
    }
    // A repeated Init first drops the listener from the door it was put on, which may not be the
    // present PintuDepan. Without this, one door change would be handled twice.
    if (PintuKost* door = listenedDoor_.get()) door->OnStateChanged.Remove(doorListener_);
    listenedDoor_ = PintuDepan;
    if (PintuDepan)
        doorListener_ = PintuDepan->OnStateChanged.Add(this, [this](bool opened) { OnDoorStateChanged(opened); });
    if (NomorKostText) NomorKostText->text = Address;
    // The saved rubbish list is read through and nothing is restored from it.
    if (started_ && Occupied) RestoreTenants();
}

// The furniture and skin controllers hold pointers into the same record, so all three must be
// moved together. Unlike Init, this raises no event and rebuilds nothing.
void KamarKost::RebindData(KostData& data) {
    Data = &data;
    if (FurnitureController) FurnitureController->Data = &data.Furnitures;
    if (SkinController) SkinController->Data = &data;
}

// Relies on the order of the children: the first is shown while the room is built, the second
// while it is locked.
void KamarKost::ToggleLock(bool locked) {
    engine::Transform& t = transform();
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(!locked);
    if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(locked);
    Unlocked = !locked;
}

// OnUnlocked is raised only on the change from locked to unlocked, but the listeners on the
// neighbours are renewed on each call. Removing the old listener first keeps a repeated call from
// stacking a second one.
void KamarKost::Unlock() {
    const bool wasUnlocked = Unlocked;
    ToggleLock(false);
    if (!wasUnlocked) OnUnlocked.Invoke();
    if (UpperKost) {
        UpperKost->OnUnlocked.Remove(upperListener_);
        upperListener_ = UpperKost->OnUnlocked.Add(this, [this] { OnUpperKostUnlocked(); });
    }
    if (NextKost) {
        NextKost->OnUnlocked.Remove(nextListener_);
        nextListener_ = NextKost->OnUnlocked.Add(this, [this] { OnNextKostUnlocked(); });
    }
    UpdateVisual();
}

// Init may run before or after Start. Whichever comes second restores the tenants, so they are not
// spawned before the scene has started.
void KamarKost::Start() {
    started_ = true;
    if (Occupied) RestoreTenants();
}

// One flag of the rent picks the template for all its tenants. A tenant that cannot be spawned is
// left out, so Tenants may be shorter than the saved list; the rent still runs and pays.
void KamarKost::RestoreTenants() {
    if (!Rent || !SpawnSavedTenant) return;
    Tenants.clear();
    const engine::content::Prefab& templ = Rent->IsTenantSpecial ? TenantSpecialTemplate : TenantTemplate;
    for (const TenantData& record : Rent->Tenants)
        if (IKostTenant* t = SpawnSavedTenant(*this, templ, record)) Tenants.emplace_back(t);
}

// ---------------------------------------------------------------- prices

int KamarKost::DailyRentPriceWithoutRating(int furnitureShare, int level, const KostUpgradePrice& prices) {
    // Both monthly amounts are cut to whole days before the sum. With a furniture share of 50, a
    // monthly rent of 1000 and a supplement of 200 at level 2: 50 + 33 + 6 = 89, times 0.7 is
    // 62.3, giving 62.
    const int base = prices.MonthlyRentPrice / 30;
    const int supplement = level == 1 ? 0 : prices.MonthlyUpgradedRentAdditionalPrice / 30;
    return static_cast<int>(static_cast<float>(furnitureShare + base + supplement) * 0.7f);
}

int KamarKost::DailyRentPrice(int withoutRating, float ratingFloat) {
    // The factor is 0.5 up to a rating of 1 and grows by 0.1 per star, so 5 stars give 0.9 and the
    // full price needs 6. A price of 62 at rating 3 is 62 * 0.7 = 43.4, rounded up to 44.
    const float factor = 0.5f + 0.5f * std::clamp((ratingFloat - 1.0f) / 5.0f, 0.0f, 1.0f);
    return static_cast<int>(std::ceil(static_cast<float>(withoutRating) * factor));
}

int KamarKost::StayPrice(int dailyPrice, float rentTime) {
    // Part days are charged in proportion and the total is rounded up: 44 a day for 1.3 days is
    // 57.2, giving 58.
    return static_cast<int>(std::ceil(static_cast<float>(dailyPrice) * rentTime));
}

int KamarKost::DailyRentPriceWithoutRating() const {
    // Without a settings asset the default-built price table is used, so a room can still be
    // priced.
    static const KostUpgradePrice defaults;
    const KostUpgradePrice* prices = PriceSettings.get();
    const int share = FurnitureController ? FurnitureController->GetRentPrice() : 0;
    return DailyRentPriceWithoutRating(share, Level, prices ? *prices : defaults);
}

int KamarKost::DailyRentPrice() const { return DailyRentPrice(DailyRentPriceWithoutRating(), KostRating::RatingFloat); }

bool KamarKost::HasPriceEntry() const {
    const KostUpgradePrice* prices = PriceSettings.get();
    return prices && KostIdx >= 0 && KostIdx < static_cast<int>(prices->Prices.size());
}

// A missing entry also gives 0, so ask HasPriceEntry first where that must be told apart from a
// real price of 0.
int KamarKost::UnlockPrice() const {
    if (!HasPriceEntry()) {
        engine::Log::Warning("Error Handling: room " + Address + " has no price entry at index " +
                             std::to_string(KostIdx));
        return 0;
    }
    return PriceSettings->Prices[KostIdx].UnlockPrice;
}

int KamarKost::UpgradePrice() const {
    if (!HasPriceEntry()) {
        engine::Log::Warning("Error Handling: room " + Address + " has no price entry at index " +
                             std::to_string(KostIdx));
        return 0;
    }
    return PriceSettings->Prices[KostIdx].UpgradePrice;
}

// ---------------------------------------------------------------- rent

float KamarKost::GetTotalRentTime() const { return Data && Data->Rent ? Data->Rent->TotalRentTime : 0.0f; }
float KamarKost::GetRentTimeRemaining() const { return Data && Data->Rent ? Data->Rent->RemainingRentTime : 0.0f; }
int KamarKost::CurrentRentPrice() const { return Data && Data->Rent ? Data->Rent->RentPrice : 0; }

// Every refusal comes before the first change, so a refused call leaves the room and its record as
// they were.
Solvane::Data::SharedRecord<RentData> KamarKost::StartRent(const KostTenants& tenants, float rentTime,
                                                           int surchargePercent) {
    auto refuse = [this](const std::string& why) {
        engine::Log::Warning("StartRent " + Address + " refused: " + why);
        return Solvane::Data::SharedRecord<RentData>(nullptr);
    };
    if (!Data || !Unlocked) return refuse("the room is not built");
    if (Occupied) return refuse("the room is already rented");
    if (tenants.empty() || !tenants.front()) return refuse("no tenant");
    // The finite check is needed beside the comparison: NaN is not <= 0 and would pass it, and an
    // endless stay would never pay out.
    if (!std::isfinite(rentTime) || rentTime <= 0.0f) return refuse("a stay of " + std::to_string(rentTime) + " days");

    auto rent = std::make_shared<RentData>();
    rent->TotalRentTime = rentTime;
    rent->RemainingRentTime = rentTime;
    // The rent stores copies of the tenants' data, so it can be saved and restored without the
    // tenant objects.
    for (const auto& t : tenants)
        if (t) rent->Tenants.push_back(t->RentTenantData().GetCopy());
    const int stay = StayPrice(DailyRentPrice(), rentTime);
    // Multiplying before dividing keeps the percentage from being cut to 0. A stay of 58 with a
    // surcharge of 25 gives 58 + 1450 / 100 = 58 + 14 = 72. The first tenant's own extra is then
    // worked out on that sum.
    const int price = stay + stay * surchargePercent / 100;
    rent->RentPrice = tenants.front()->ExtraRentPrice(price);
    rent->Kost = this;
    rent->IsTenantSpecial = tenants.front()->IsTenantSpecial();

    // Room and record share one rent object, so the countdown made through Rent is also what the
    // record holds. The events come last, when both sides already agree.
    Data->Occupied = true;
    Data->Rent = Solvane::Data::SharedRecord<RentData>(rent);
    Occupied = true;
    Rent = Data->Rent;
    Tenants = tenants;
    OnRentStarted.Invoke(*rent);
    OnRentStateChanged.Invoke(true);
    return Rent;
}

void KamarKost::Update() { CountRent(engine::Time::deltaTime); }

void KamarKost::CountRent(float seconds) {
    if (!Occupied || !Rent || !KostClock::Active()) return;
    const float speed = KostClock::Speed();
    // A speed of zero would divide by zero and a negative one would lengthen the stay. The
    // countdown pauses instead, and the flag limits the warning to one per room rather than one
    // per frame.
    if (!std::isfinite(speed) || speed <= 0.0f) {
        if (!warnedSpeed_) engine::Log::Warning("KamarKost " + Address + ": the clock's hourly speed is not positive");
        warnedSpeed_ = true;
        return;
    }
    // The speed is the number of seconds in a game hour. At 60, a step of 30 seconds is half an
    // hour, or about 0.021 days.
    Rent->RemainingRentTime -= seconds / speed / 24.0f;
    // A remainder of exactly 0 does not pay yet; the next counted step takes it below zero.
    if (Rent->RemainingRentTime < 0.0f) Payout();
}

void KamarKost::Payout() {
    // The money and the ended rent are one save: a stop between them must not pay twice.
    Solvane::Data::GameData::SaveGroup group;
    // Read before EndRent, which clears the rent.
    const int price = Rent ? Rent->RentPrice : 0;
    griya::state::EarnMoney(price);
    OnIncomeRegistered.Invoke(price);
    if (CashFX) CashFX->Play();
    AudioManager::Play("Rent_Ended");
    EndRent();
}

// Ends a stay without paying; Payout earns the money first and then comes here, while KickTenants
// comes here directly. On a vacant room it does nothing and raises no event.
void KamarKost::EndRent() {
    if (!Occupied && !Rent) return;
    // This handle keeps the rent alive for the OnRentEnded listeners after the room and the record
    // have let go of it. An occupied room without a rent passes an empty one.
    std::shared_ptr<RentData> ended = Rent ? Rent.shared() : std::make_shared<RentData>();
    if (Data) {
        Data->Rent = nullptr;
        Data->Occupied = false;
    }
    Occupied = false;
    Rent = nullptr;
    // The list is taken out of the room before the tenants are told to leave. If ExitRent calls
    // back into the room, it finds it vacant, and a nested EndRent returns at once.
    KostTenants leaving = std::move(Tenants);
    Tenants.clear();
    for (auto& t : leaving)
        if (t) t->ExitRent();
    OnRentEnded.Invoke(*ended);
    OnRentStateChanged.Invoke(false);
}

std::vector<engine::GameObject*> KamarKost::TenantObjects() const {
    std::vector<engine::GameObject*> out;
    if (!Occupied) return out;
    for (const auto& t : Tenants) {
        IKostTenant* tenant = t.get();
        if (!tenant) continue;
        // A tenant may name either a component or a game object as its scene object; both are
        // brought to the game object. The interface hands out const references, hence the casts.
        if (auto* c = dynamic_cast<const engine::Component*>(&tenant->TenantObject()))
            out.push_back(&const_cast<engine::Component*>(c)->gameObject());
        else if (auto* go = dynamic_cast<const engine::GameObject*>(&tenant->TenantObject()))
            out.push_back(const_cast<engine::GameObject*>(go));
    }
    return out;
}

// ---------------------------------------------------------------- level, furniture

void KamarKost::Upgrade() {
    if (Level >= 2) {
        engine::Log::Warning("KamarKost " + Address + " is already at level " + std::to_string(Level));
        return;
    }
    Level += 1;
    if (Data) Data->Level = Level;
    // The upgrade brings a starting shower only if none is fitted, so a shower already chosen is
    // kept. Slot and saved key are set together so that it is found again on loading.
    if (FurnitureController && !FurnitureController->FurnitureInfo.Shower && InitialShower) {
        FurnitureController->FurnitureInfo.Shower = InitialShower.get();
        if (Data) Data->Furnitures.Shower = InitialShower->Key;
        FurnitureController->UpdateShowerVisual();
    }
    UpdateVisual();
    OnUpgraded.Invoke(Level);
    Solvane::Data::GameEvent::Register("Room_Upgrade");
    Solvane::Data::GameEvent::Register("Room_Upgrade_" + Address);
    ReportMission("Room_Upgrade_" + Address);
}

// The item is fitted before the player check, which runs last. With no item the event is still
// raised, but nothing is fitted and nobody is moved.
void KamarKost::ChangeFurniture(const FurnitureItem* furniture) {
    if (furniture && FurnitureController) FurnitureController->Fit(*furniture);
    OnFurnitureChanged.Invoke(furniture);
    CheckPlayerNearFurnitureArea(furniture);
}

// The hook takes precedence, then the player rig, then the object tagged as the player; the result
// may be null.
engine::Transform* KamarKost::Player() const {
    if (FindPlayer) return FindPlayer();
    if (PlayerController* rig = PlayerController::Main()) return &rig->transform();
    if (auto* go = engine::GameObject::FindWithTag("Player")) return &go->transform();
    return nullptr;
}

void KamarKost::CheckPlayerNearFurnitureArea(const FurnitureItem* furniture) {
    if (!furniture || !FurnitureController) return;
    // Carpets, fans and kitchens do not push the player away.
    if (dynamic_cast<const CarpetItem*>(furniture) || dynamic_cast<const FanItem*>(furniture) ||
        dynamic_cast<const KitchenItem*>(furniture))
        return;
    engine::Transform* anchor = FurnitureController->AnchorFor(*furniture);
    if (!anchor) return;
    // The test uses the box collider on the anchor, not the fitted model, so an anchor without one
    // never moves the player.
    auto* box = anchor->gameObject().GetComponent<engine::BoxCollider>();
    if (!box) return;
    furnitureBound = box->bounds();
    furnitureBound.Expand(0.5f);
    engine::Transform* player = Player();
    if (!player || !PlayerSafePosition || !furnitureBound.Contains(player->position())) return;
    if (SnapPlayerTo) SnapPlayerTo(*PlayerSafePosition);
    else if (PlayerController* rig = PlayerController::Main()) rig->SnapTo(*PlayerSafePosition);
    else player->SetPosition(PlayerSafePosition->position());
}

// Works everything out afresh from the neighbours' state, so it can be called at any time and in
// any order. A built room above replaces the roof and the first-floor bathroom with the stair.
void KamarKost::UpdateVisual() {
    if (UpperKost) {
        const bool upperBuilt = UpperKost->Unlocked;
        ShowObject(Roof, !upperBuilt);
        ShowObject(Stair, upperBuilt);
        ShowObject(FirstFloorBathroom, !upperBuilt);
    } else {
        ShowObject(Roof, true);
        ShowObject(Stair, false);
        ShowObject(FirstFloorBathroom, true);
    }
    if (SideFence) {
        if (NextKost) {
            // With a next room, the ground floor has no side fence, and a higher floor has one
            // until that room is built. Index 14 on a higher floor keeps its fence even then.
            if (FloorLevel <= 0) ShowObject(SideFence, false);
            else ShowObject(SideFence, !NextKost->Unlocked || KostIdx == 14);
        } else {
            ShowObject(SideFence, FloorLevel > 0);
        }
    }
    ShowObject(BathroomBlock, Level < 2);
}

bool KamarKost::IsPlayerCarInArea() const {
    if (!AreaCol || !Kavling || !Kavling->Manager || !Kavling->Manager->PlayerCar) return false;
    return AreaCol->bounds().Contains(Kavling->Manager->PlayerCar->position());
}

engine::Routine KamarKost::IHideFurniture() {
    co_yield engine::WaitSeconds(1.0f);
    if (FurnitureController) FurnitureController->gameObject().SetActive(false);
}

// Opening cancels a pending hide only when the player is within the widened area; otherwise the
// timer runs on. Closing restarts the timer, so at most one hide is pending.
void KamarKost::OnDoorStateChanged(bool opened) {
    if (opened) {
        engine::Transform* player = Player();
        if (!player || !AreaBounds.Contains(player->position())) return;
        StopCoroutine(hideFurnitureRoutine_);
        if (FurnitureController) FurnitureController->gameObject().SetActive(true);
    } else {
        StopCoroutine(hideFurnitureRoutine_);
        hideFurnitureRoutine_ = StartCoroutine(IHideFurniture());
    }
}

// ---------------------------------------------------------------- condition

bool KamarKost::IsWaterLeaking() const {
    // An unset pump, or a component that is no water pump, gives null and counts as not leaking.
    IWaterPump* pump = IWaterPump::Of(WaterPump.get());
    return pump && pump->IsBocor();
}

bool KamarKost::CanSpawnTrash() const { return Kavling && Kavling->Manager && Kavling->Manager->CanSpawnTrash(); }

// 1.5 days give "1 Hari 12 Jam" and 0.5 gives "12 Jam". A positive time that rounds to 0 hours,
// such as 0.01 days (0.24 h), gives an empty text, just as an ended stay does.
std::string KamarKost::FormatTime(float timeInDays) {
    if (!std::isfinite(timeInDays) || timeInDays <= 0.0f) return "";
    int days = static_cast<int>(std::floor(timeInDays));
    const float hoursExact = (timeInDays - static_cast<float>(days)) * 24.0f;
    int hours = static_cast<int>(std::nearbyint(hoursExact));  // halves to the even neighbour
    // 23.5 h and more round up to a whole day: "2 Hari", never "1 Hari 24 Jam".
    if (hours >= 24) {
        days += 1;
        hours -= 24;
    }
    std::string text;
    if (days > 0) text = std::to_string(days) + " Hari";
    if (hours > 0) {
        if (!text.empty()) text += " ";
        text += std::to_string(hours) + " Jam";
    }
    return text;
}
