#pragma once
// The site manager: owns the boarding-house site while the gameplay scene runs. At scene
// start it takes the site record from Instance, repairs it, binds every plot (and through it
// every room) and only then subscribes to their change events, so applying the saved state
// saves nothing; from then on every change saves the whole site record once. While any room
// is rented it also saves every UpdateRate seconds. Finds rooms by address ("A1", "b3").
//
// Plots are bound to records by block letter; the order of Kavlings is the order of the plot
// price list KavlingUnlockPrices (see content/site/README.md).
//
// The plot purchase is the BuyPlot action (site/actions/SiteActions.h): QueryUnlockKavling says
// why a purchase is refused; ExecuteUnlockKavling runs BuyPlot for a caller holding the plot.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "site/data/KavlingData.h"

class Kavling;
class KamarKost;

class KavlingManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<Kavling>> Kavlings;
    std::vector<int32_t> KavlingUnlockPrices = {0};
    float UpdateRate = 5.0f;
    engine::Vec2 RandomTrashSpawnTime{1.0f, 5.0f};
    engine::Vec2 RandomWaterLeakTime{1.0f, 5.0f};
    int MaxTrashSpawned = 30;
    int MaxWaterLeakSpawned = 3;
    bool CanOpenKostMenu = false;
    bool CanUpgradeKost = false;
    bool CanUnlockKost = false;
    bool canSpawnTrash = false;
    engine::Ref<engine::Transform> PlayerCar;
    engine::Ref<engine::Transform> TenantParent;

    template <class V>
    void Visit(V& v) {
        v("Kavlings", Kavlings);
        v("KavlingUnlockPrices", KavlingUnlockPrices);
        v("UpdateRate", UpdateRate);
        v("RandomTrashSpawnTime", RandomTrashSpawnTime);
        v("RandomWaterLeakTime", RandomWaterLeakTime);
        v("MaxTrashSpawned", MaxTrashSpawned);
        v("MaxWaterLeakSpawned", MaxWaterLeakSpawned);
        v("CanOpenKostMenu", CanOpenKostMenu);
        v("CanUpgradeKost", CanUpgradeKost);
        v("CanUnlockKost", CanUnlockKost);
        v("canSpawnTrash", canSpawnTrash);
        v("PlayerCar", PlayerCar);
        v("TenantParent", TenantParent);
    }

    float UpdateTime = 0.0f;
    float trashSpawnTime = 0.0f;
    float waterLeakSpawnTime = 0.0f;
    KavlingData* Data = nullptr;
    engine::Event<> OnKostRentStarted;
    engine::Event<> OnKostRentEnded;

    // The registered site manager, or null.
    static KavlingManager* Main();

    // Other parts of the game bind their share of the site record at scene start as
    // GRIYA_STARTUP_HOOK(SiteBinding, order, ...) hooks: they run after the plots, in their
    // order, before the one save at the end, and find this manager through Main(). A hook
    // that changed the record (padding it) says so with BindChanged, and the save writes it.
    // A hook that throws is logged as "Error Handling" and the binding goes on.
    void BindChanged() { bindChanged_ = true; }

    void Awake() override;
    void Update() override;

    // Saves the site record when any room is rented.
    void Save();
    // Saves the site record now, or at the end of the running SaveBatch.
    void SaveData();
    // While one lives, saves of the site record wait and happen once when the last ends: one
    // player action (a purchase, a new room) that raises several change events saves once.
    class SaveBatch {
    public:
        explicit SaveBatch(KavlingManager* manager);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        engine::Ref<KavlingManager> manager_;
    };
    // The room at an address such as "A1" (either case); null with a log line when the
    // address names no room.
    KamarKost* GetKost(const std::string& Address) const;
    // Every built room that is not rented, plots and rooms in order.
    std::vector<KamarKost*> GetFreeKosts() const;
    // Built rooms over all plots.
    int BuiltRoomCount() const;

    void ToggleCanOpenKostMenu(bool canOpenKost) { CanOpenKostMenu = canOpenKost; }
    void ToggleCanUpgradeKost(bool canUpgradeKost) { CanUpgradeKost = canUpgradeKost; }
    void ToggleCanUnlockKost(bool canUnlockKost) { CanUnlockKost = canUnlockKost; }
    bool CanSpawnTrash() const { return canSpawnTrash; }
    void SetCanSpawnTrash(bool value) { canSpawnTrash = value; }

    // ---- plot purchase ----
    enum class UnlockRefusal { None = 0, NoPlot, AlreadyBought, NoPrice, NotEnoughMoney };
    // The plot's price; -1 when the price list has no entry for it.
    int KavlingPrice(const Kavling& kavling) const;
    UnlockRefusal QueryUnlockKavling(const Kavling* kavling) const;
    // Runs BuyPlot for the plot (pays, appends the record, saves once, opens the plot);
    // refused as Query says.
    UnlockRefusal ExecuteUnlockKavling(Kavling* kavling);
    // The bought plot's new record, bound and saved (BuyPlot has paid for it).
    void AddPlotRecord(Kavling* kavling);
    void UnlockKavling(const std::string& blockID);
    void UnlockKavling(Kavling* kavling);
    void UnlockNewKavling();

    // ---- keepers (the records' hire flags; the keepers themselves bind to the records) ----
    // The stall keepers' first hires, run as UnlockStallKeeper actions.
    void UnlockPenjagaWarung1();
    void UnlockPenjagaWarung2();
    // The change of UnlockStallKeeper: the record's hire flag and contract, saved, then raised.
    void HireWarungKeeper(int index, bool toast);
    void UnlockPenjagaLoket1();
    // Raised after a keeper was hired and the record saved: (is stall keeper, index).
    engine::Event<bool, int> OnKeeperHired;

    // ---- timers and developer operations ----
    void SpawnWaterLeak();
    // One random piece of rubbish through the rubbish manager, while trash may spawn.
    void SpawnTrash();
    void ForceUnlockKavling(const std::string& kavlingBlock);
    void ForceUnlockRoom(const std::string& roomAddress);
    void TestForceUnlockKavlingB() { ForceUnlockKavling("B"); }
    void TestForceUnlockB1() { ForceUnlockRoom("B1"); }

private:
    int heldSaves_ = 0;
    bool pendingSave_ = false;
    bool bindChanged_ = false;
    void Bind();
    void SubscribePlot(Kavling& kavling);
    float Draw(engine::Vec2 range) const;
    Kavling* FirstPlot(const std::string& block, bool ignoreCase) const;
};
