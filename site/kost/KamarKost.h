#pragma once
// One rentable room of a plot. It prices itself (furniture shares, the base monthly rent,
// the upgrade supplement, then the site's star rating), runs the stay of its tenants in game
// days while the world clock runs, pays the whole rent into the money wallet when the stay
// ends, and holds twelve furniture slots, a wallpaper and an exterior.
//
// Every change is written into the room record first and then raised as an event; the room
// never saves: the site manager saves the site record on those events. A room with no record
// is not built (locked).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/PerRun.h"
#include "engine/base/Routine.h"
#include "engine/content/Asset.h"
#include "engine/content/Prefab.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "site/data/KostData.h"
#include "site/kost/IKostTenant.h"
#include "site/kost/KostUpgradePrice.h"
#include "state/data/SharedRecord.h"
#include "state/items/FurnitureItem.h"
#include "world/doors/IKostDoorRoom.h"
#include "world/doors/PintuKost.h"
#include "world/fx/ParticleEffect.h"

class Kavling;
class KamarKostFurnitureController;
class KamarKostSkinController;

class KamarKost : public engine::Behaviour, public IKostDoorRoom {
public:
    // ---- designer fields ----
    engine::content::Asset<KostUpgradePrice> PriceSettings;
    engine::Ref<engine::Transform> Entrance;
    engine::Ref<engine::Transform> Roof;
    engine::Ref<engine::Transform> Stair;               // may be absent
    engine::Ref<engine::Transform> FirstFloorBathroom;  // may be absent
    engine::Ref<engine::Transform> SideFence;           // may be absent
    engine::Ref<engine::Transform> BathroomBlock;
    engine::Ref<KamarKost> UpperKost;
    engine::Ref<engine::BoxCollider> InnerArea;
    engine::Ref<engine::BoxCollider> OuterArea;
    engine::Ref<engine::Transform> InnerPoint;
    engine::Ref<engine::Transform> OuterPoint;
    // The object carrying the queue line of the toilet this room's tenants use.
    engine::Ref<engine::GameObject> Toilet;
    engine::content::Prefab TenantTemplate;
    engine::content::Prefab TenantSpecialTemplate;
    engine::Ref<engine::Transform> TenantSpawnPoint;
    engine::Ref<KamarKostFurnitureController> FurnitureController;
    engine::Ref<KamarKostSkinController> SkinController;
    // The water line whose leak the room shows (a component implementing IWaterPump).
    engine::Ref<engine::Behaviour> WaterPump;
    // Played when a stay is paid out.
    engine::Ref<ParticleEffect> CashFX;
    engine::Ref<engine::Transform> PlayerSafePosition;
    engine::Ref<engine::ui::Text> NomorKostText;
    int FloorLevel = 0;
    engine::content::Asset<ShowerItem> InitialShower;
    engine::Ref<engine::BoxCollider> InnerAreaCol;
    engine::Ref<engine::BoxCollider> AreaCol;
    // The front door; its open state drives the furniture hiding, and it follows the rent.
    engine::Ref<PintuKost> PintuDepan;

    template <class V>
    void Visit(V& v) {
        v("PriceSettings", PriceSettings);
        v("Entrance", Entrance);
        v("Roof", Roof);
        v("Stair", Stair);
        v("FirstFloorBathroom", FirstFloorBathroom);
        v("SideFence", SideFence);
        v("BathroomBlock", BathroomBlock);
        v("UpperKost", UpperKost);
        v("InnerArea", InnerArea);
        v("OuterArea", OuterArea);
        v("InnerPoint", InnerPoint);
        v("OuterPoint", OuterPoint);
        v("Toilet", Toilet);
        v("TenantTemplate", TenantTemplate);
        v("TenantSpecialTemplate", TenantSpecialTemplate);
        v("TenantSpawnPoint", TenantSpawnPoint);
        v("FurnitureController", FurnitureController);
        v("SkinController", SkinController);
        v("WaterPump", WaterPump);
        v("CashFX", CashFX);
        v("PlayerSafePosition", PlayerSafePosition);
        v("NomorKostText", NomorKostText);
        v("FloorLevel", FloorLevel);
        v("InitialShower", InitialShower);
        v("InnerAreaCol", InnerAreaCol);
        v("AreaCol", AreaCol);
        v("PintuDepan", PintuDepan);
    }

    // ---- set by the plot when the site is bound ----
    engine::Ref<KamarKost> NextKost;
    engine::Ref<KamarKost> PreviousKost;
    engine::Ref<::Kavling> Kavling;
    int KostIdx = 0;
    std::string Address;

    // ---- run-time state ----
    bool Unlocked = false;
    bool Occupied = false;
    int Level = 1;
    KostData* Data = nullptr;
    Solvane::Data::SharedRecord<RentData> Rent = nullptr;
    // The tenants of the running rent, the payer first; empty while vacant.
    KostTenants Tenants;
    engine::Bounds AreaBounds;
    engine::Bounds furnitureBound;

    engine::Event<> OnUnlocked;
    engine::Event<int> OnUpgraded;
    engine::Event<const FurnitureItem*> OnFurnitureChanged;
    engine::Event<> OnSkinChanged;
    engine::Event<RentData&> OnRentStarted;
    engine::Event<RentData&> OnRentEnded;
    engine::Event<> OnTrashUpdated;
    engine::Event<int> OnIncomeRegistered;

    // Makes the tenant of a saved rent again when the scene starts (filled by the tenants'
    // side): the template to copy, the tenant's record, the room. None: the rent runs on
    // without tenant objects.
    static inline engine::PerRunHook<IKostTenant*(KamarKost&, const engine::content::Prefab&, const TenantData&)>
        SpawnSavedTenant;
    // Where the player stands, and how he is moved out of new furniture (filled by the
    // player rig; by default the object tagged "Player" is looked up and moved).
    static inline engine::PerRunHook<engine::Transform*()> FindPlayer;
    static inline engine::PerRunHook<void(engine::Transform&)> SnapPlayerTo;

    void Start() override;
    void Update() override;

    // ---- binding ----
    void Init(KostData& data);
    // Points the room at its record again after the record moved in memory (the plot's
    // room list grew); nothing else changes.
    void RebindData(KostData& data);
    void ToggleLock(bool locked);
    void Unlock();

    // ---- prices ----
    int DailyRentPriceWithoutRating() const;
    int DailyRentPrice() const;
    // The price entry at KostIdx; 0 with a log line when the list has none there.
    int UnlockPrice() const;
    int UpgradePrice() const;
    bool HasPriceEntry() const;
    // The plain formulas, for the menus' previews and the tests.
    static int DailyRentPriceWithoutRating(int furnitureShare, int level, const KostUpgradePrice& prices);
    static int DailyRentPrice(int withoutRating, float ratingFloat);
    static int StayPrice(int dailyPrice, float rentTime);

    // ---- rent ----
    float TotalRentTime() const { return GetTotalRentTime(); }
    float RemainingRentTime() const { return GetRentTimeRemaining(); }
    float GetTotalRentTime() const;
    float GetRentTimeRemaining() const;
    int CurrentRentPrice() const;
    // Starts a stay of `rentTime` game days for the tenants (the payer first). Returns the new
    // rent, or none when refused (not built, already rented, no tenant, bad stay).
    // `surchargePercent` goes on top of the stay's price (a couple's, as the counter shows it).
    Solvane::Data::SharedRecord<RentData> StartRent(const KostTenants& tenants, float rentTime,
                                                    int surchargePercent = 0);
    void EndRent();
    void KickTenants() { EndRent(); }
    // Advances the stay by `seconds` of scaled time (the frame step does this itself).
    void CountRent(float seconds);

    // ---- level, furniture, skins ----
    void Upgrade();
    void ChangeFurniture(const FurnitureItem* furniture);
    void CheckPlayerNearFurnitureArea(const FurnitureItem* furniture);
    void UpdateVisual();
    void OnUpperKostUnlocked() { UpdateVisual(); }
    void OnNextKostUnlocked() { UpdateVisual(); }
    bool IsPlayerCarInArea() const;
    // The front door opened (true) or closed: show the furniture when the player is inside,
    // hide it 1 s after the door closes.
    void OnDoorStateChanged(bool opened);

    // ---- the front door's view of the room ----
    bool IsRented() const override { return Occupied; }
    std::vector<engine::GameObject*> TenantObjects() const override;

    // ---- condition ----
    bool IsWaterLeaking() const;
    float Dirtiness() const { return 2.0f; }
    bool IsDirty() const { return true; }
    std::string DirtiniesString() const { return "Menjijikan"; }
    bool CanSpawnTrash() const;

    static std::string FormatTime(float timeInDays);

private:
    engine::Routine IHideFurniture();
    engine::Transform* Player() const;
    void RestoreTenants();
    void Payout();

    engine::Coroutine hideFurnitureRoutine_;
    engine::ListenerId upperListener_ = 0;
    engine::ListenerId nextListener_ = 0;
    engine::ListenerId doorListener_ = 0;
    engine::Ref<PintuKost> listenedDoor_;
    bool started_ = false;
    bool warnedSpeed_ = false;
};
