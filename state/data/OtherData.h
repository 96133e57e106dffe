/*
 * Holds the player's settings and assorted progress as plain fields of one save record. The
 * initializers give the new-save values, and Visit pairs the fields with the names they are stored
 * under. Nested records and lists are stored through the Visit of their own types. After a load,
 * OnLoaded brings the save interval back into range. Other code works on the fields directly:
 * GameEvent, for one, searches and extends Events and then saves the whole record.
 */
#pragma once
// Save record "Other": settings, flags, event counters, day counter, unlocked features,
// claimed gift codes, error log, placed side-income objects and the kost's name.
#include <string>
#include <vector>

#include "core/data/BaseData.h"
#include "state/data/GameEventInfo.h"
#include "state/data/SideIncomeObjectData.h"

namespace Solvane::Data {

class OtherData : public BaseData, public IGooglePlayGameData, public IInstancedData {
public:
    struct NPCData {
        float DeadChickenSellsTime = 0.0f;
        // The parentheses matter: they make six zeros, where braces would make a list of two
        // values, 6 and 0.
        std::vector<float> ChickenSellsTime = std::vector<float>(6, 0.0f);
        float DeadChickenSellTime = 0.0f;
        bool HasPlayedChickenFight = false;
        bool CanPlayChickenFight = false;
        bool BusinessChickenPicked = false;

        template <class V>
        void Visit(V& v) {
            v("DeadChickenSellsTime", DeadChickenSellsTime);
            v("ChickenSellsTime", ChickenSellsTime);
            v("DeadChickenSellTime", DeadChickenSellTime);
            v("HasPlayedChickenFight", HasPlayedChickenFight);
            v("CanPlayChickenFight", CanPlayChickenFight);
            v("BusinessChickenPicked", BusinessChickenPicked);
        }
    };

    // Feature names a gift granting every feature adds (not saved).
    static inline const std::vector<std::string> AllFeatures = {"Garden", "Bike"};

    float SoundVolume = 1.0f;
    float MusicVolume = 1.0f;
    float FPCamSens = 1.0f;
    float TPCamSens = 1.0f;
    // The new-save value lies inside the allowed range, and OnLoaded falls back to the same 10
    // when the loaded number is not finite.
    float DataSaveTime = 10.0f;
    bool FirstOpen = true;
    std::vector<std::string> UnlockedFeatures;
    // Keys are meant to be unique: GameEvent appends an entry only after a search finds none, and
    // its lookups stop at the first match.
    std::vector<GameEventInfo> Events;
    NPCData NPC;
    bool CanThrowRock = false;
    bool Rain = false;
    bool lightingEnabled = false;
    float renderResolutionValue = 9.0f;
    float renderDistanceValue = 0.8f;
    int lodBiasValue = 2;
    int pedestrianAmountValue = 1;
    int trafficAmountValue = 1;
    int antiAlias = 3;
    bool ShowDayAndHours = true;
    // Only the key, position and rotation of an entry are stored; its object and definition links
    // are empty after a load until the object is placed back.
    std::vector<SideIncomeObjectData> sideIncomeObjectData;
    std::string kosName = "Zad Evav";
    int LastBabiNgepetDay = 0;
    bool PreferLocalData = true;
    std::string LastPlayedVersion;
    std::string LastReportBugVersion;
    std::vector<std::string> DebugLogs;
    bool IsBetaTester = false;
    std::vector<std::string> ClaimedCodes;
    // The day label shows this counter as long as no world clock has filled its day hook.
    int CurrentDay = 0;

    OtherData();
    void OnNoData() override;
    // The auto-save interval comes back into the slider's range (a damaged or edited save
    // must not turn saving off or make it run every frame).
    void OnLoaded() override;
    // Both bounds are inclusive: a loaded interval of 2 becomes 5, one of 90 becomes 60, and 10
    // stays as it is. A NaN would pass through the clamp unchanged, so OnLoaded replaces
    // non-finite values first.
    static constexpr float kMinSaveTime = 5.0f;
    static constexpr float kMaxSaveTime = 60.0f;

    template <class V>
    void Visit(V& v) {
        // The strings are the names in the stored text, so a field renamed in code must keep its
        // old string for existing saves to still fill it.
        v("SoundVolume", SoundVolume);
        v("MusicVolume", MusicVolume);
        v("FPCamSens", FPCamSens);
        v("TPCamSens", TPCamSens);
        v("DataSaveTime", DataSaveTime);
        v("FirstOpen", FirstOpen);
        v("UnlockedFeatures", UnlockedFeatures);
        v("Events", Events);
        v("NPC", NPC);
        v("CanThrowRock", CanThrowRock);
        v("Rain", Rain);
        v("lightingEnabled", lightingEnabled);
        v("renderResolutionValue", renderResolutionValue);
        v("renderDistanceValue", renderDistanceValue);
        v("lodBiasValue", lodBiasValue);
        v("pedestrianAmountValue", pedestrianAmountValue);
        v("trafficAmountValue", trafficAmountValue);
        v("antiAlias", antiAlias);
        v("ShowDayAndHours", ShowDayAndHours);
        v("sideIncomeObjectData", sideIncomeObjectData);
        v("kosName", kosName);
        v("LastBabiNgepetDay", LastBabiNgepetDay);
        v("PreferLocalData", PreferLocalData);
        v("LastPlayedVersion", LastPlayedVersion);
        v("LastReportBugVersion", LastReportBugVersion);
        v("DebugLogs", DebugLogs);
        v("IsBetaTester", IsBetaTester);
        v("ClaimedCodes", ClaimedCodes);
        v("CurrentDay", CurrentDay);
    }
};

}  // namespace Solvane::Data
