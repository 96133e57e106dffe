#pragma once
// The night collection game. A start darkens the screen; under the fade the world takes the
// style's lighting, listed scene objects go off, the player is held in third-person view at
// the spot where it began, and money stacks are scattered over the style's spawn points.
// Picking the target number before the countdown runs out ends it with a reward (money or
// an item), granted when the player confirms its popup; running out of time ends it with a
// failure popup. At the end the scene, the player's spot and view and the clock come back.
// A key no style has, or no style at all, is an error line and nothing starts; a start in
// the closing second of a run is ignored (its closing step would clear the new run); a
// start while running switches style and count but keeps the view and spot of the first.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"
#include "engine/content/Asset.h"
#include "engine/content/Prefab.h"
#include "state/items/InventoryItem.h"
#include "story/missions/SceneBinding.h"
#include "world/clock/WorldTimeProfile.h"

class DayNightSystem;
class HorrorEventUI;
class HorrorPickable;
class PlayerController;
class SpawnerTenantManager;

struct RangeInt2 {
    int32_t Min = 0;
    int32_t Max = 0;
    template <class V>
    void Visit(V& v) {
        v("Min", Min);
        v("Max", Max);
    }
};

class HorrorEvent : public engine::Behaviour {
public:
    struct HorrorStyle {
        std::string key;
        WorldTimeProfile Profile;
        engine::Ref<engine::Transform> SpawnPoints;
        engine::content::Prefab Pickable;
        bool UseTimer = true;
        float Countdown = 300.0f;
        int32_t TargetPickupCount = 10;
        int32_t SpawnCount = 50;
        float RewardMoneyChance = 60.0f;
        RangeInt2 RewardMoneyAmount{20000, 50000};
        std::vector<engine::content::Asset<InventoryItem>> RewardItems;
        // Raised when the set-up is done and when the scene is restored: the style's own
        // objects (ambient sounds, substitute models) switch with them.
        griya::story::SceneBinding OnActivated, OnDeactivated;
        // The tenants are hidden while the style runs (and tenants spawned meanwhile too).
        bool HideTenants = true;

        template <class V>
        void Visit(V& v) {
            v("key", key);
            v("Profile", Profile);
            v("SpawnPoints", SpawnPoints);
            v("Pickable", Pickable);
            v("UseTimer", UseTimer);
            v("Countdown", Countdown);
            v("TargetPickupCount", TargetPickupCount);
            v("SpawnCount", SpawnCount);
            v("RewardMoneyChance", RewardMoneyChance);
            v("RewardMoneyAmount", RewardMoneyAmount);
            v("RewardItems", RewardItems);
            v("OnActivated", OnActivated);
            v("OnDeactivated", OnDeactivated);
            v("HideTenants", HideTenants);
        }
    };

    static constexpr float kStepSeconds = 1.0f;
    static constexpr const char* kFailTitle = "Gagal";
    static constexpr const char* kFailText = "Waktumu habis! kamu gagal mengumpulkan {0} tumpukan uang!!";
    static constexpr const char* kWinTitle = "Selesai";

    std::vector<HorrorStyle> Styles;
    engine::Ref<HorrorEventUI> UI;
    std::vector<engine::Ref<engine::GameObject>> DisabledObjects;
    engine::Ref<engine::Transform> TenantParent;
    engine::Ref<SpawnerTenantManager> TenantSpawner;
    engine::Ref<::DayNightSystem> DayNight;  // saved as "DayNightSystem"
    engine::Ref<PlayerController> Player;
    std::string MoneyIcon;  // sprite key

    template <class V>
    void Visit(V& v) {
        v("Styles", Styles);
        v("UI", UI);
        v("DisabledObjects", DisabledObjects);
        v("TenantParent", TenantParent);
        v("TenantSpawner", TenantSpawner);
        v("DayNightSystem", DayNight);
        v("Player", Player);
        v("MoneyIcon", MoneyIcon);
    }

    HorrorStyle* CurrentStyle = nullptr;
    std::vector<engine::Ref<HorrorPickable>> ActivePickables;
    int32_t PickedPickables = 0;
    float RemainingTime = 0.0f;
    bool Active = false;
    engine::Vec3 StartPlayerPosition{0.0f};
    engine::Quat StartPlayerRotation{1, 0, 0, 0};
    bool lastIsFirstPerson = false;
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> disabledObjects;
    // Uniform draws from 0 to 1; the game's random source unless a test puts its own.
    std::function<float()> Draw01;

    static HorrorEvent* Main();

    void Awake() override;
    void Update() override;

    void StartRandom();
    void StartEvent(const std::string& key);
    void ToggleTenantVisual(bool showVisual);
    void EndEvent();
    void OnPickablePicked(HorrorPickable& pickable);
    // Between the end and the closing step.
    bool Closing() const { return closing_; }

private:
    void Begin(HorrorStyle& style);
    void SetUp();
    void CloseStep();
    void ClearRun();
    void Outcome();
    void Place(HorrorStyle& style);
    float Draw();
    bool setUpPending_ = false;
    bool closing_ = false;
    bool holdingPlayer_ = false;
};
