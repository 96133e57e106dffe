#pragma once
// One plot of land, known by its block letter, with its rooms in building order. Bound to its
// plot record by the site manager (or to none: not bought); numbers its rooms "A1", "A2", ...,
// binds the built ones to their records and locks the rest. Builds the next room on request
// and lets one of its water lines leak when the site's leak timer picks it.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "site/data/KavlingDataInfo.h"
#include "state/interaction/IInteractable.h"

class KamarKost;
class KavlingManager;

class Kavling : public engine::Behaviour {
public:
    std::vector<engine::Ref<KamarKost>> Kost;
    std::string Block = "A";
    bool HasMultipleFloors = true;
    engine::Ref<engine::GameObject> UnlockedObject;
    engine::Ref<engine::GameObject> LockedObject;
    // The object carrying the queue line of the plot's food stall (none without a stall).
    engine::Ref<engine::GameObject> Warung;
    engine::Ref<engine::GameObject> Laundry;
    engine::Ref<engine::Transform> KickTargetPoint;
    // The plot's water lines in order (components implementing IWaterPump).
    std::vector<engine::Ref<engine::Behaviour>> WaterPumps;
    bool InvertedKostFormation = false;
    engine::Ref<KavlingManager> Manager;

    template <class V>
    void Visit(V& v) {
        v("Kost", Kost);
        v("Block", Block);
        v("HasMultipleFloors", HasMultipleFloors);
        v("UnlockedObject", UnlockedObject);
        v("LockedObject", LockedObject);
        v("Warung", Warung);
        v("Laundry", Laundry);
        v("KickTargetPoint", KickTargetPoint);
        v("WaterPumps", WaterPumps);
        v("InvertedKostFormation", InvertedKostFormation);
        v("Manager", Manager);
    }

    int UnlockedCount = 4;
    engine::Event<KamarKost&> OnNewKostUnlocked;
    engine::Event<KamarKost&> OnTrashUpdated;
    engine::Event<> OnWaterLeaking;
    engine::Event<> OnWaterLeakingFixed;
    // The plot record; null while the plot is not bought.
    KavlingDataInfo* Data = nullptr;

    bool Unlocked() const { return UnlockedCount > 0; }
    int LeakingWaters() const;
    bool CanSpawnTrash() const;
    // Whether a room is left to build.
    bool HasRoomToBuild() const { return Data && UnlockedCount < static_cast<int>(Kost.size()); }

    void Init(KavlingDataInfo* data);
    // Builds the next room; false (nothing changed, a log line) on an unbought or full plot.
    bool UnlockNewRoom();
    void SpawnLeakingWater();
    void TriggerOnKostTrashUpdated(KamarKost& kost) { OnTrashUpdated.Invoke(kost); }
    void ShowMenu();

private:
    void ApplyPumpRule();
    bool pumpHandlersAttached_ = false;
};

// The interaction on a room's plot that opens the plot menu.
class KavlingInteractable : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    engine::Ref<::Kavling> Kavling;

    template <class V>
    void Visit(V& v) {
        v("Kavling", Kavling);
    }

    bool Interactable() const override;
    std::string InteractLabel() const override { return "Kavling"; }
    void Interact() override;
};
