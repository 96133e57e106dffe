#pragma once
// The market's parking area over the record's ParkingAreaData: its level (0 = not built, up
// to 4) shows the level objects and adds to the market's interest; every car that leaves adds
// the fee to the uncollected income, built or not. Incomes stop at the 32-bit limits.
#include <functional>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "market/data/PasarFloorData.h"

class PasarBuilding;
class ParkingManagerApp;

struct ParkingLevelObject {
    std::vector<engine::Ref<engine::GameObject>> Objects;               // shown at this level and above
    std::vector<engine::Ref<engine::GameObject>> SpecificLevelObjects;  // shown at exactly this level
    template <class V>
    void Visit(V& v) {
        v("Objects", Objects);
        v("SpecificLevelObjects", SpecificLevelObjects);
    }
};

class ParkingBuilding : public engine::Behaviour {
public:
    static constexpr int kMaxLevel = 4;
    static constexpr int kUpgradePrice = 1000000;

    engine::Ref<PasarBuilding> Rezar;
    engine::Ref<ParkingManagerApp> App;
    std::vector<ParkingLevelObject> LevelObjects;
    template <class V>
    void Visit(V& v) {
        v("Rezar", Rezar);
        v("App", App);
        v("LevelObjects", LevelObjects);
    }

    std::vector<engine::Ref<engine::GameObject>> ParkedVehicles;
    ParkingAreaData* Data = nullptr;
    engine::Event<> OnParkedVehicleChanged;
    engine::Event<> OnIncomeChanged;
    std::function<void()> OnNeedSave;

    bool Unlocked() const { return Data && Data->Level > 0; }
    int GetPricePerVehicle() const { return Data ? Data->PricePerVehicle : 0; }
    void Init(ParkingAreaData* data);
    void RefreshBuildingLevel();
    void Park(engine::GameObject* vehicle);
    void Unpark(engine::GameObject* vehicle);
    // A parked car that went without driving out (destroyed where it stood): its entry goes
    // and it pays nothing. Entries of cars already gone go too.
    void Forget(engine::GameObject* vehicle);
    void Upgrade();
    void Save() {
        if (OnNeedSave) OnNeedSave();
    }

    // a + b held within the 32-bit range.
    static int SaturatingAdd(int a, int b);
};
