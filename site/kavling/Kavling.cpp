/*
 * Runs one plot: ties its saved record to the rooms in the scene, builds further rooms and handles
 * leaking pumps. Init sets Data and UnlockedCount, on which the other steps depend; the first
 * UnlockedCount rooms are the built ones, each bound to the record at the same index.
 * UnlockNewRoom keeps the record list, the count and those bindings in step before it raises its
 * events. Leaks are counted from the pumps and copied to the record when one starts or the last is
 * repaired.
 */
#include "site/kavling/Kavling.h"

#include <algorithm>
#include <map>

#include "core/core/Instance.h"
#include "core/missions/MissionManager.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "site/kavling/KavlingManager.h"
#include "site/kost/IWaterPump.h"
#include "site/kost/KamarKost.h"
#include "site/menus/KavlingMenu.h"
#include "state/data/GameEvent.h"

GRIYA_COMPONENT(Kavling);
GRIYA_COMPONENT(KavlingInteractable);

// Counted afresh from the pumps on each call, so the record's WaterLeakingCount is a copy and
// never the source.
int Kavling::LeakingWaters() const {
    int n = 0;
    for (const auto& p : WaterPumps)
        if (IWaterPump* pump = IWaterPump::Of(p.get()); pump && pump->IsBocor()) ++n;
    return n;
}

bool Kavling::CanSpawnTrash() const { return Manager && Manager->CanSpawnTrash(); }

// A null record means the plot is not bought: the locked object shows, the count is 0 and every
// room is locked.
void Kavling::Init(KavlingDataInfo* data) {
    if (LockedObject) LockedObject->SetActive(data == nullptr);
    if (UnlockedObject) UnlockedObject->SetActive(data != nullptr);
    Data = data;
    UnlockedCount = data ? static_cast<int>(data->Kosts.size()) : 0;
    if (data && UnlockedCount > static_cast<int>(Kost.size()))
        engine::Log::Info("Kavling " + Block + ": " + std::to_string(UnlockedCount) + " room records for " +
                          std::to_string(Kost.size()) + " rooms; the extra records are kept unbound");

    for (size_t i = 0; i < Kost.size(); ++i) {
        KamarKost* room = Kost[i].get();
        if (!room) continue;
        // The index counts from 0 and the address from 1: in block "B" the room at index 2 gets
        // address "B3" and has indices 1 and 3 as neighbours. A null entry is skipped but still
        // uses up its number.
        room->KostIdx = static_cast<int>(i);
        room->PreviousKost = i > 0 ? Kost[i - 1] : engine::Ref<KamarKost>();
        room->NextKost = i + 1 < Kost.size() ? Kost[i + 1] : engine::Ref<KamarKost>();
        room->Address = Block + std::to_string(i + 1);
        room->Kavling = this;
        if (auto* interact = room->gameObject().GetComponentInChildren<KavlingInteractable>(true))
            interact->Kavling = this;
        else
            engine::Log::Info(room->Address);
        if (static_cast<int>(i) < UnlockedCount) room->Init(data->Kosts[i]);
        else room->ToggleLock(true);
    }

    ApplyPumpRule();
    // Init can run again for the same plot; the flag keeps a second set of handlers from raising
    // OnWaterLeakingFixed twice for one repair.
    if (!pumpHandlersAttached_) {
        pumpHandlersAttached_ = true;
        for (const auto& p : WaterPumps) {
            IWaterPump* pump = IWaterPump::Of(p.get());
            if (!pump) continue;
            pump->FixedAllBocorEvent().Add(this, [this] {
                // Each pump reports only its own repair. With two pumps leaking, the first report
                // stops here and the second raises the event.
                if (LeakingWaters() > 0) return;
                if (Data) Data->WaterLeakingCount = LeakingWaters();
                OnWaterLeakingFixed.Invoke();
            });
        }
    }
}

void Kavling::ApplyPumpRule() {
    // The pump at index i needs 6 * i built rooms: index 0 is on from the start, index 1 from 6
    // rooms, index 2 from 12. With 7 rooms, the first two are on.
    for (size_t i = 0; i < WaterPumps.size(); ++i)
        if (WaterPumps[i]) WaterPumps[i]->gameObject().SetActive(UnlockedCount >= 6 * static_cast<int>(i));
}

bool Kavling::UnlockNewRoom() {
    if (!Data) {
        engine::Log::Warning("Kavling " + Block + " is not bought; no room is built");
        return false;
    }
    if (UnlockedCount >= static_cast<int>(Kost.size())) {
        engine::Log::Warning("Kavling " + Block + " has no room left to build");
        return false;
    }
    // Lives until the function returns, so it spans all the changes and events below.
    KavlingManager::SaveBatch once(Manager.get());
    // With 3 rooms built the count becomes 4, the loop rebinds indices 0 to 2, and the room at
    // index 3 gets the new record through Init.
    UnlockedCount = std::min(UnlockedCount + 1, static_cast<int>(Kost.size()));
    Data->Kosts.emplace_back();
    // The list may have moved: the built rooms follow their records.
    for (int i = 0; i + 1 < UnlockedCount; ++i)
        if (Kost[i]) Kost[i]->RebindData(Data->Kosts[i]);
    KamarKost* room = Kost[UnlockedCount - 1].get();
    if (room) room->Init(Data->Kosts.back());
    if (room) OnNewKostUnlocked.Invoke(*room);
    Solvane::Data::GameEvent::Register("Room_Build");
    const int built = Manager ? Manager->BuiltRoomCount() : UnlockedCount;
    using Solvane::Gameplay::Missions::MissionManager;
    // The suffix is the count after building, less one: a count of 5 registers "Room_Build_4".
    if (Instance::Has<MissionManager>())
        if (auto* m = Instance::Get<MissionManager>()) m->RegisterEvent("Room_Build_" + std::to_string(built - 1));
    // The count has grown, so a further pump may have reached its threshold, as index 1 does with
    // the sixth room.
    ApplyPumpRule();
    return true;
}

void Kavling::SpawnLeakingWater() {
    // Random keys put the pumps in shuffled order; a multimap keeps both pumps when two draws are
    // equal, where a map would drop one.
    std::multimap<float, IWaterPump*> order;
    for (const auto& p : WaterPumps)
        if (IWaterPump* pump = IWaterPump::Of(p.get())) order.emplace(engine::Random::Value(), pump);
    for (auto& [key, pump] : order) {
        auto* c = dynamic_cast<engine::Component*>(pump);
        // Passes over pumps that already leak and those switched off by ApplyPumpRule. The first
        // one left is the only one tried, so a call starts at most one leak.
        if (pump->IsBocor() || !c || !c->gameObject().activeInHierarchy()) continue;
        // A line at its cap adds nothing: nothing changed, so nothing is raised or saved.
        if (!pump->SpawnBocor()) return;
        if (Data) Data->WaterLeakingCount = LeakingWaters();
        OnWaterLeaking.Invoke();
        return;
    }
}

void Kavling::ShowMenu() {
    if (!Instance::Has<KavlingMenu>()) return;
    if (KavlingMenu* menu = Instance::Get<KavlingMenu>()) menu->Show(this);
}

// Follows the main manager's CanOpenKostMenu switch; without a manager, interaction is off.
bool KavlingInteractable::Interactable() const {
    KavlingManager* manager = KavlingManager::Main();
    return manager && manager->CanOpenKostMenu;
}

void KavlingInteractable::Interact() {
    if (!Kavling || !Instance::Has<KavlingMenu>()) return;
    if (KavlingMenu* menu = Instance::Get<KavlingMenu>()) menu->Show(Kavling.get());
}
