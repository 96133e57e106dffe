#pragma once
// The market's scene controller, filed in Instance. It binds the market record to the scene
// (opened floors, kiosks, parking, skins), saves the record every SaveRate seconds, opens
// floors and kiosks, starts rents through the market app, and works out the market's
// interest, which drives the renters.
//
// Saved floor and room numbers beyond the scene's lists, and brand keys the brand table
// lacks, are skipped with an error line wherever they are read and kept in the record.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/base/PerRun.h"
#include "engine/content/Asset.h"
#include "market/data/PasarData.h"
#include "market/kios/Kios.h"
#include "market/kios/KiosInfo.h"

class DayNightSystem;
class ParkingBuilding;
class PasarManagerApp;
class PasarSkinController;

struct PasarFloorInfo {
    std::vector<engine::Ref<engine::GameObject>> Objects;
    std::vector<engine::Ref<::Kios>> Kios;
    float RoofYPosition = 0.0f;
    template <class V>
    void Visit(V& v) {
        v("Objects", Objects);
        v("Kios", Kios);
        v("RoofYPosition", RoofYPosition);
    }
};

class PasarBuilding : public engine::Behaviour {
public:
    static constexpr int kMoneyCap = 10000000;
    static constexpr int kMaxKios = 38;

    std::vector<engine::content::Asset<KiosInfo>> KiosReferences;
    std::vector<PasarFloorInfo> FloorInfos;
    engine::Ref<Bioskop> BioskopKios;
    engine::Ref<engine::Transform> Roof;
    engine::Ref<ParkingBuilding> ParkingArea;
    engine::Ref<PasarManagerApp> App;
    engine::Ref<PasarSkinController> SkinController;
    float SaveRate = 1.0f;
    // Real seconds per game hour while no world clock is present (0: rents stand still).
    float HourlySpeedWithoutClock = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("KiosReferences", KiosReferences);
        v("FloorInfos", FloorInfos);
        v("Bioskop", BioskopKios);
        v("Roof", Roof);
        v("ParkingArea", ParkingArea);
        v("App", App);
        v("SkinController", SkinController);
        v("SaveRate", SaveRate);
        v("HourlySpeedWithoutClock", HourlySpeedWithoutClock);
    }

    // Replaces the world clock's HourlySpeed when set (tools and tests run rents at a fixed pace).
    static inline engine::PerRunHook<float()> WorldHourlySpeed;
    // The world clock, fetched from Instance when the building is created (or first asked).
    mutable engine::Ref<DayNightSystem> Clock;
    // Brands that are not content definitions (cinema brands, tools, tests); added to the
    // brand table beside KiosReferences.
    std::vector<const KiosInfo*> ExtraKiosReferences;

    PasarData* Data = nullptr;
    std::map<std::string, const KiosInfo*, std::less<>> KiosRef;
    int UnlockedFloor = 1;
    int CurrentInterest = 0;
    float CurrentInterest_01 = 0.0f;
    float CurrentInterest_01_Clamped = 0.0f;
    bool HasAnyKiosAssigned = false;
    float SaveTime = 0.0f;
    engine::Event<Kios*> OnKiosRentEnded;
    engine::Event<int> OnInterestChanged;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Save();
    void RecalculateInterest();
    void RefreshFloor();
    void UpdateKiosAssigned();
    void UnlockFloor(int floorIdx, bool saveData);
    void UnlockKios(int floorIdx, int roomIdx, bool saveData);
    // Whether UnlockKios would open that kiosk (the app asks before it charges).
    bool CanUnlockKios(int floorIdx, int roomIdx) const;
    void AssignKios(int floorIdx, int roomIdx, const KiosInfo& kios, bool saveData);
    void AssignKios(const KiosInfo& kios, int rentDay, int rentPrice, std::function<void()> onCompleted);
    void AssignBioskop(const BioskopInfo& bioskop, int rentDay, int rentPrice);
    bool AbleToAssignNewKios() const;
    bool HasAnyDirtyKios() const;

    // Rents count while there is a clock (or the building's own pace without one).
    bool HasWorldClock() const;
    // Real seconds per game hour, read every frame by the kiosks.
    float HourlySpeed() const;

    // The brand of a key, or null (with an error line for a non-empty unknown key).
    const KiosInfo* FindKiosInfo(const std::string& key) const;
    // The floor record with that FloorID, or null.
    PasarFloorData* FloorData(int floorIdx) const;
    // The scene kiosk of a floor and room, or null when the numbers are outside the lists.
    Kios* SceneKios(int floorIdx, int roomIdx) const;
    int SceneKiosCount(int floorIdx) const;
    // Opened kiosks of the scene (entries bound to a scene kiosk).
    int UnlockedKiosCount() const;
    // Price of the next kiosk with n kiosks opened: ceil(50,000 + 379,950,000 x easeInCirc(n/38)).
    static int KiosPrice(int openedKios);

    // Points every kiosk at its entry again (after a list of the record grew).
    void RebindKios();

private:
    engine::Routine MoneyCap();
    bool WarnedKey(const std::string& key) const;
    mutable std::vector<std::string> warnedKeys_;
};
