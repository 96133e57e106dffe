#pragma once
// Lets tenants live on the real site: gives every plot and room of the site manager its
// tenant view, points the counters at the plots, files itself as the tenants' site and makes
// the tenants of saved rents again when rooms are bound. Plots without a toilet of their own
// rooms use the toilet line given here for their index.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "tenants/services/TenantPlaces.h"

class KamarKost;
class Kavling;
class KavlingManager;

// A room of the site as tenants see it.
class KamarKostTenantRoom : public TenantRoom {
public:
    engine::Ref<KamarKost> kost;
    engine::Ref<TenantNgantriManager> fallbackToilet;

    engine::Transform* InnerPoint() const override;
    engine::Transform* OuterPoint() const override;
    engine::Transform* TenantSpawnPoint() const override;
    bool InnerArea(engine::Bounds& out) const override;
    TenantNgantriManager* Toilet() const override;
    TenantPlot* Kavling() const override;
    int Level() const override;
    bool Unlocked() const override;
    bool Occupied() const override;
    std::string Address() const override;
    int DailyRentPrice() const override;
    float Dirtiness() const override;
    std::string DirtiniesString() const override;
    bool IsWaterLeaking() const override;
    float GetRentTimeRemaining() const override;
    void StartRent(const std::vector<engine::Ref<Tenant>>& tenants, float totalRentTime, int surchargePercent) override;
    KamarKost* SiteRoom() const override { return kost.get(); }
};

// A plot of the site as tenants see it.
class KavlingTenantPlot : public TenantPlot {
public:
    engine::Ref<::Kavling> kavling;

    std::vector<TenantRoom*> Kost() const override;
    int UnlockedCount() const override;
    TenantNgantriManager* Warung() const override;
    TenantLaundry* Laundry() const override;
    engine::Transform* KickTargetPoint() const override;
};

class SiteTenantLink : public TenantSite {
public:
    // Toilet line i serves the rooms of plot i that have none of their own.
    std::vector<engine::Ref<TenantNgantriManager>> Toilets;

    template <class V>
    void Visit(V& v) {
        v("Toilets", Toilets);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::vector<TenantPlot*> Kavlings() const override;

    // The tenant view of a room / plot (made on first use).
    static KamarKostTenantRoom* RoomOf(KamarKost& kost);
    static KavlingTenantPlot* PlotOf(::Kavling& kavling);

private:
    void LinkAll();
    // Counter i shows and keeps counter record i of the site record.
    void BindCounters();
    engine::Ref<KavlingManager> manager_;
};
