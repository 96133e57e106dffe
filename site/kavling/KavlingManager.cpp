/*
 * Binds the saved site record to the plots of the scene and keeps it up to date afterwards. Awake
 * finds the record, Bind repairs it and hands each plot its entry, and SubscribePlot turns later
 * change events into SaveData calls, which a SaveBatch can hold back and merge. Update counts down
 * the periodic save and the trash and leak timers. Plots keep raw pointers into the record's plot
 * list, so code that appends to that list must point them at their entries again before they are
 * used.
 */
#include "site/kavling/KavlingManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/core/Delay.h"
#include "core/core/InGameCurrencyExtension.h"
#include "core/core/Instance.h"
#include "core/data/GameData.h"
#include "core/missions/MissionData.h"
#include "core/ui/GameNotif.h"
#include "core/ui/MenuManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "site/actions/SiteActions.h"
#include "site/kavling/Kavling.h"
#include "site/kavling/KavlingDataRepair.h"
#include "site/kavling/StallKeeperActions.h"
#include "site/kost/KamarKost.h"
#include "site/kost/KostClock.h"
#include "site/menus/SitePopups.h"
#include "site/rubbish/RubbishManager.h"
#include "state/actions/Actions.h"
#include "state/currency/Money.h"
#include "state/data/GameEvent.h"
#include "state/startup/StartupHooks.h"

GRIYA_COMPONENT(KavlingManager);

namespace {

using Solvane::UI::MenuManager;
using Solvane::UI::PopupMenuType;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Runs one binding step or handler body; a failure is logged and the caller carries on.
template <class F>
void Guarded(F&& f) {
    // Catches only exceptions derived from std::exception. A return inside the body ends that step
    // alone, which Bind relies on for its early exits.
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Error Handling ") + e.what());
    }
}

// "A12" -> ('a', 12); false when the rest is not a whole decimal number.
bool ParseAddress(const std::string& address, char& letter, int& number) {
    if (address.size() < 2) return false;
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(address[0])));
    number = 0;
    for (size_t i = 1; i < address.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(address[i]))) return false;
        // For "A12" the number goes 0, 1, 12.
        number = number * 10 + (address[i] - '0');
        // Stops long before an int could overflow. Zero still passes, so GetKost checks the lower
        // bound itself.
        if (number > 100000) return false;
    }
    return true;
}

constexpr const char* kLaterPlotMission = "Mission_KavlingCUnlock9_LahanBaru";

}  // namespace

KavlingManager* KavlingManager::Main() {
    return Instance::Has<KavlingManager>() ? Instance::Get<KavlingManager>() : nullptr;
}

void KavlingManager::Awake() {
    // Registered before Bind, because the startup hooks that Bind runs look the manager up through
    // Main().
    Instance::Set(this);
    UpdateTime = UpdateRate;
    // A missing entry and a null one both count as no record. Data then stays null and both spawn
    // timers stay at zero, so Update neither saves nor spawns.
    if (!Instance::Has<KavlingData>() || !Instance::Get<KavlingData>()) {
        engine::Log::Info("KavlingManager: no site record; the site stays unbound");
        return;
    }
    Data = Instance::Get<KavlingData>();
    Bind();
}

void KavlingManager::Bind() {
    bool changed = false;
    // Runs first because the search for "B" below and the matching of plots to records compare
    // letters exactly: a record saved as "b" would not bind to plot "B".
    Guarded([&] { changed |= griya::site::NormaliseBlocks(*Data); });

    // An older build wrote the third plot as a second "B"; once the player has the mission
    // that opens plot "C", the "B" record with fewer rooms becomes a fresh "C".
    Guarded([&] {
        std::vector<KavlingDataInfo*> bs;
        for (auto& plot : Data->Kavlings)
            if (plot.Block == "B") bs.push_back(&plot);
        if (bs.size() < 2) return;
        KavlingDataInfo* fewest = bs.front();
        // The strict comparison keeps the earlier record on a tie: with 3, 1 and 1 rooms the
        // second one is taken.
        for (auto* p : bs)
            if (p->Kosts.size() < fewest->Kosts.size()) fewest = p;
        if (!Instance::Has<Solvane::Data::MissionData>()) return;
        auto* missions = Instance::Get<Solvane::Data::MissionData>();
        if (!missions) return;
        const auto& claimed = missions->ClaimedMissions;
        if (std::find(claimed.begin(), claimed.end(), kLaterPlotMission) == claimed.end()) return;
        fewest->Block = "C";
        // The old rooms are dropped and the plot starts again with one default room.
        fewest->Kosts = std::vector<KostData>(1);
        changed = true;
    });
    Guarded([&] {
        // Counted after the move to "C", so a record that has just changed its letter is not
        // reported as a second "B".
        griya::site::CountDuplicateBlocks(*Data);
        changed |= griya::site::RepairRooms(*Data);
    });

    // Plots by block letter; every plot (and every room of it) is bound before any of its
    // events is listened to, so the binding itself saves nothing.
    for (auto& ref : Kavlings) {
        Kavling* plot = ref.get();
        if (!plot) continue;
        Guarded([&] {
            plot->Manager = this;
            KavlingDataInfo* record = nullptr;
            for (auto& r : Data->Kavlings)
                if (r.Block == plot->Block) {
                    // The first match wins, which leaves a later duplicate unbound. Without a
                    // match the pointer stays null and Init treats the plot as not bought.
                    record = &r;
                    break;
                }
            plot->Init(record);
        });
        // Called after the plot's own Init, so events raised while its saved state is applied
        // reach no save handler of this plot. It stands outside Guarded, so a plot whose Init
        // threw is subscribed as well.
        SubscribePlot(*plot);
    }

    // Cleared right before the hooks so that it tells only what they changed; the result is then
    // merged with that of the repairs.
    bindChanged_ = false;
    for (const auto& hook : griya::state::StartupHooks::Instance().All())
        if (hook.phase == griya::state::StartupPhase::SiteBinding) Guarded(hook.run);
    changed |= bindChanged_;

    trashSpawnTime = Draw(RandomTrashSpawnTime);
    waterLeakSpawnTime = Draw(RandomWaterLeakTime);
    if (changed) SaveData();
}

// Each handler ends in SaveData or passes through it, so a SaveBatch around an action merges all
// the saves its events ask for.
void KavlingManager::SubscribePlot(Kavling& plot) {
    plot.OnNewKostUnlocked.Add(this, [this](KamarKost&) { SaveData(); });
    plot.OnWaterLeaking.Add(this, [this] { SaveData(); });
    plot.OnWaterLeakingFixed.Add(this, [this] { SaveData(); });
    for (auto& ref : plot.Kost) {
        KamarKost* room = ref.get();
        if (!room) continue;
        // Guarded room by room, so a failure in one does not keep the others from being
        // subscribed.
        Guarded([&] {
            room->OnUnlocked.Add(this, [this] { SaveData(); });
            room->OnIncomeRegistered.Add(this, [this](int amount) {
                // Zero and negative amounts are not added, which also keeps a negative int from
                // turning into a huge unsigned number. The save happens either way.
                if (amount > 0) Data->TotalIncome += static_cast<uint64_t>(amount);
                SaveData();
            });
            room->OnUpgraded.Add(this, [this](int) { SaveData(); });
            room->OnFurnitureChanged.Add(this, [this](const FurnitureItem*) { SaveData(); });
            room->OnSkinChanged.Add(this, [this] { SaveData(); });
            room->OnTrashUpdated.Add(this, [this] { SaveData(); });
            room->OnRentStarted.Add(this, [this](RentData&) {
                // Saved before the event is passed on, so listeners find the record already
                // written unless a SaveBatch is holding saves back.
                SaveData();
                OnKostRentStarted.Invoke();
            });
            room->OnRentEnded.Add(this, [this](RentData&) {
                SaveData();
                OnKostRentEnded.Invoke();
            });
        });
    }
}

float KavlingManager::Draw(engine::Vec2 range) const { return engine::Random::Range(range.x, range.y); }

void KavlingManager::Update() {
    const float dt = engine::Time::deltaTime;
    UpdateTime -= dt;
    if (UpdateTime <= 0.0f) {
        // The full interval is set again instead of being added, so one long frame causes one save
        // and not several.
        UpdateTime = UpdateRate;
        Save();
    }
    // A timer at zero or below is idle, which is its state until Bind makes the first draw. It is
    // drawn again before the spawn, and a range that yields zero would leave it idle from then on.
    if (trashSpawnTime > 0.0f) {
        trashSpawnTime -= dt;
        if (trashSpawnTime <= 0.0f) {
            trashSpawnTime = Draw(RandomTrashSpawnTime);
            SpawnTrash();
        }
    }
    if (waterLeakSpawnTime > 0.0f) {
        waterLeakSpawnTime -= dt;
        if (waterLeakSpawnTime <= 0.0f) {
            waterLeakSpawnTime = Draw(RandomWaterLeakTime);
            SpawnWaterLeak();
        }
    }
}

void KavlingManager::Save() {
    if (!Data) return;
    for (auto& plot : Kavlings) {
        if (!plot) continue;
        for (auto& room : plot->Kost)
            if (room && room->Occupied) {
                // One occupied room is enough, since a save covers the whole site record; the
                // return prevents a second save for the next one.
                Guarded([&] { SaveData(); });
                return;
            }
    }
}

void KavlingManager::SaveData() {
    if (!Data) return;
    // While a batch is open only a flag is kept, so ten calls inside it lead to one write at its
    // end.
    if (heldSaves_ > 0) {
        pendingSave_ = true;
        return;
    }
    Data->Save();
}

KavlingManager::SaveBatch::SaveBatch(KavlingManager* manager) : manager_(manager) {
    // Batches nest by counting: with two open the count is 2, and only the destructor that brings
    // it back to 0 may save.
    if (manager) ++manager->heldSaves_;
}

KavlingManager::SaveBatch::~SaveBatch() {
    KavlingManager* m = manager_.get();
    // The decrement comes before the pending test, so the count drops even when no save was asked
    // for. A batch made with a null manager does nothing.
    if (!m || --m->heldSaves_ > 0 || !m->pendingSave_) return;
    // The count is 0 by now, so SaveData writes the record instead of setting this flag again.
    m->pendingSave_ = false;
    m->SaveData();
}

KamarKost* KavlingManager::GetKost(const std::string& Address) const {
    char letter = 0;
    int number = 0;
    if (!ParseAddress(Address, letter, number)) {
        engine::Log::Warning("GetKost: \"" + Address + "\" is not a room address");
        return nullptr;
    }
    for (const auto& plot : Kavlings) {
        if (!plot || Lower(plot->Block) != std::string(1, letter)) continue;
        // Room numbers start at 1, so "B3" is index 2. A number outside the plot's list ends the
        // search and falls through to the log line below.
        if (number < 1 || number > static_cast<int>(plot->Kost.size())) break;
        return plot->Kost[number - 1].get();
    }
    engine::Log::Warning("GetKost: no room \"" + Address + "\"");
    return nullptr;
}

std::vector<KamarKost*> KavlingManager::GetFreeKosts() const {
    std::vector<KamarKost*> out;
    for (const auto& plot : Kavlings) {
        if (!plot) continue;
        for (const auto& room : plot->Kost)
            if (room && room->Unlocked && !room->Occupied) out.push_back(room.get());
    }
    return out;
}

int KavlingManager::BuiltRoomCount() const {
    int n = 0;
    for (const auto& plot : Kavlings) {
        if (!plot) continue;
        for (const auto& room : plot->Kost)
            if (room && room->Unlocked) ++n;
    }
    return n;
}

// ---------------------------------------------------------------- plot purchase

int KavlingManager::KavlingPrice(const Kavling& kavling) const {
    // Finds the plot by identity, and its place in Kavlings is its place in the price list. With
    // prices {0} and two plots, the second gets -1.
    for (size_t i = 0; i < Kavlings.size(); ++i)
        if (Kavlings[i].get() == &kavling)
            return i < KavlingUnlockPrices.size() ? KavlingUnlockPrices[i] : -1;
    return -1;
}

KavlingManager::UnlockRefusal KavlingManager::QueryUnlockKavling(const Kavling* kavling) const {
    if (!kavling || !Data) return UnlockRefusal::NoPlot;
    if (kavling->Data) return UnlockRefusal::AlreadyBought;
    // A record may exist that the plot is not bound to, for instance when its binding failed;
    // buying again would append a second one.
    for (const auto& r : Data->Kavlings)
        if (r.Block == kavling->Block) return UnlockRefusal::AlreadyBought;
    const int price = KavlingPrice(*kavling);
    // Has to come before the money test, because a price of -1 would count as affordable.
    if (price < 0) return UnlockRefusal::NoPrice;
    if (!Money::HasMain() || !(Money::Main() >= price)) return UnlockRefusal::NotEnoughMoney;
    return UnlockRefusal::None;
}

KavlingManager::UnlockRefusal KavlingManager::ExecuteUnlockKavling(Kavling* kavling) {
    const UnlockRefusal refusal = QueryUnlockKavling(kavling);
    if (refusal != UnlockRefusal::None) return refusal;
    BuyPlot buy;
    buy.Block = kavling->Block;
    // The other reasons were returned above, so a refusal by the action at this point is reported
    // as lack of money.
    return griya::state::Try(buy) ? UnlockRefusal::None : UnlockRefusal::NotEnoughMoney;
}

void KavlingManager::AddPlotRecord(Kavling* kavling) {
    // Holds the save below, and those that Init may cause, until the method returns, so the record
    // is written once with the plot already bound.
    SaveBatch once(this);
    KavlingDataInfo record;
    record.Block = kavling->Block;
    Data->Kavlings.push_back(std::move(record));
    // The plot list may have moved: every bound plot follows its record.
    for (auto& plot : Kavlings)
        if (plot && plot->Data)
            for (auto& r : Data->Kavlings)
                if (r.Block == plot->Block) {
                    // The old pointer is only tested for null and never followed, since the append
                    // may have left it dangling.
                    plot->Data = &r;
                    break;
                }
    SaveData();
    kavling->Init(&Data->Kavlings.back());
}

void KavlingManager::UnlockKavling(const std::string& blockID) {
    // Matches the letter exactly, so "b" does not find plot "B".
    Kavling* plot = FirstPlot(blockID, false);
    if (!plot) {
        engine::Log::Warning("UnlockKavling: no plot \"" + blockID + "\"");
        return;
    }
    UnlockKavling(plot);
}

void KavlingManager::UnlockKavling(Kavling* kavling) {
    const UnlockRefusal refusal = QueryUnlockKavling(kavling);
    // Lack of money is not among these, so a plot the player cannot afford yet still gets the
    // question with its price.
    if (refusal == UnlockRefusal::NoPlot || refusal == UnlockRefusal::AlreadyBought ||
        refusal == UnlockRefusal::NoPrice) {
        engine::Log::Warning("UnlockKavling: refused (" + std::to_string(static_cast<int>(refusal)) + ")");
        return;
    }
    Solvane::UI::PopupDef ask;
    ask.type = PopupMenuType::TextButton;
    ask.title = "Kavling Baru";
    ask.text = "Buka kavling " + kavling->Block + " seharga " +
               Solvane::Core::Extensions::InGameCurrencyExtension::ToMoney(KavlingPrice(*kavling)) + "?";
    ask.confirmText = "Buka";
    ask.cancelText = "Batal";
    // The letter is copied into the handler, because the answer comes after this call has
    // returned.
    ask.onConfirm = [block = kavling->Block] {
        BuyPlot buy;
        buy.Block = block;
        griya::state::Run(buy);
    };
    ask.onCancel = [] {};
    MenuManager::Popup(ask);
}

void KavlingManager::UnlockNewKavling() {
    // Takes the first plot in list order with neither rooms nor a record, so plots are offered in
    // the order of the price list. With none left nothing happens.
    for (auto& plot : Kavlings)
        if (plot && plot->UnlockedCount == 0 && !plot->Data) {
            UnlockKavling(plot.get());
            return;
        }
}

Kavling* KavlingManager::FirstPlot(const std::string& block, bool ignoreCase) const {
    for (const auto& plot : Kavlings)
        if (plot && (ignoreCase ? Lower(plot->Block) == Lower(block) : plot->Block == block)) return plot.get();
    return nullptr;
}

// ---------------------------------------------------------------- keepers

namespace {
void UnlockStallKeeperAt(int index) {
    UnlockStallKeeper unlock;
    unlock.Stall = index;
    auto answer = griya::state::Try(unlock);
    // Tells the refusals apart by the start of their text, so the wording in UnlockStallKeeper's
    // Query and this prefix must change together. A keeper who is hired already is passed over
    // without a log line.
    if (!answer && answer.text().rfind("no stall record", 0) == 0)
        engine::Log::Warning("UnlockPenjagaWarung: " + answer.text());
}
}  // namespace

void KavlingManager::UnlockPenjagaWarung1() { UnlockStallKeeperAt(0); }
void KavlingManager::UnlockPenjagaWarung2() { UnlockStallKeeperAt(1); }

void KavlingManager::HireWarungKeeper(int index, bool toast) {
    // Repeats the checks of UnlockStallKeeper's Query, since this method is public and can be
    // called without the action.
    if (!Data || index < 0 || index >= static_cast<int>(Data->Warung.size())) {
        engine::Log::Warning("UnlockPenjagaWarung: no stall record " + std::to_string(index));
        return;
    }
    WarungData& stall = Data->Warung[index];
    // A second hire would otherwise move the end of the contract and raise OnKeeperHired again.
    if (stall.PenjagaWarungUnlocked) return;
    stall.PenjagaWarungUnlocked = true;
    // Hired on day 3, the keeper has a contract that ends on day 17.
    stall.PenjagaWarungEndOfContractDay = KostClock::Day() + 14;
    SaveData();
    OnKeeperHired.Invoke(true, index);
    Solvane::Data::GameEvent::Count("Keeper_Hire");
    if (toast) Delay::Wait([] { Solvane::UI::GameNotif::Push("Fitur terbuka : Lempar Batu"); }, 3.0f, this);
}

void KavlingManager::UnlockPenjagaLoket1() {
    if (!Data || Data->Loket.empty()) {
        engine::Log::Warning("UnlockPenjagaLoket1: no counter record");
        return;
    }
    LoketData& counter = Data->Loket[0];
    if (counter.PenjagaLoketUnlocked) return;
    counter.PenjagaLoketUnlocked = true;
    counter.PenjagaLoketEndOfContractDay = KostClock::Day() + 14;
    SaveData();
    // The false tells listeners that this is a counter keeper and not a stall keeper; 0 is the
    // counter's index.
    OnKeeperHired.Invoke(false, 0);
    Solvane::Data::GameEvent::Count("Keeper_Hire");
}

// ---------------------------------------------------------------- timers, developer

void KavlingManager::SpawnTrash() {
    // The timer in Update keeps running while trash is switched off, so only this one spawn is
    // skipped.
    if (!canSpawnTrash) return;
    if (RubbishManager* rubbish = RubbishManager::Main()) rubbish->RandomSpawn();
}

void KavlingManager::SpawnWaterLeak() {
    std::vector<Kavling*> candidates;
    // A plot needs at least one room and fewer than two leaks to be picked; one with 2 is passed
    // over until a leak is fixed.
    for (auto& plot : Kavlings)
        if (plot && plot->UnlockedCount >= 1 && plot->LeakingWaters() < 2) candidates.push_back(plot.get());
    // Without this an index would be drawn for an empty list.
    if (candidates.empty()) return;
    candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))]->SpawnLeakingWater();
}

void KavlingManager::ForceUnlockKavling(const std::string& kavlingBlock) {
    if (!Data) return;
    // Looks at the records and not at the plots, so an entry that no plot is bound to also blocks
    // the unlock.
    for (const auto& r : Data->Kavlings)
        if (Lower(r.Block) == Lower(kavlingBlock)) {
            engine::Log::Error("Failed to unlock kavling" + kavlingBlock + ", The kavling is already been unlocked!");
            return;
        }
    Kavling* plot = FirstPlot(kavlingBlock, true);
    if (!plot) {
        engine::Log::Error("Failed to unlock kavling" + kavlingBlock + ", no such plot");
        return;
    }
    KavlingDataInfo record;
    std::string upper = kavlingBlock;
    // Stored in upper case because Bind and the loop below compare exactly: "b" is written as "B".
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    record.Block = upper;
    record.Kosts.clear();
    Data->Kavlings.push_back(std::move(record));
    // The append may have moved the list, so bound plots are pointed at their entries again, as in
    // AddPlotRecord.
    for (auto& p : Kavlings)
        if (p && p->Data)
            for (auto& r : Data->Kavlings)
                if (r.Block == p->Block) {
                    p->Data = &r;
                    break;
                }
    SaveData();
    plot->Init(&Data->Kavlings.back());
}

void KavlingManager::ForceUnlockRoom(const std::string& roomAddress) {
    if (!Data) return;
    char letter = 0;
    int number = 0;
    if (!ParseAddress(roomAddress, letter, number)) {
        engine::Log::Error("Failed to unlock " + roomAddress + ", not a room address");
        return;
    }
    bool bought = false;
    // ParseAddress returns the letter in lower case, so the block is lowered too: "B1" and "b1"
    // both match record "B".
    for (const auto& r : Data->Kavlings)
        if (Lower(r.Block) == std::string(1, letter)) bought = true;
    if (!bought) {
        engine::Log::Error("Failed to unlock " + roomAddress + ", The kavling is not unlocked!");
        return;
    }
    Kavling* plot = FirstPlot(std::string(1, letter), true);
    // Rooms are built strictly in order, one for each call: with two built, asking for "B5" builds
    // the third.
    if (plot && plot->UnlockedCount < number && plot->HasRoomToBuild()) plot->UnlockNewRoom();
    else engine::Log::Error("Failed to unlock " + roomAddress + ", The room is already been unlocked!");
}
