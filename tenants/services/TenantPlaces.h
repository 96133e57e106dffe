#pragma once
// What tenants need of the places around them: the rented room, its plot, the plot's food
// stall and laundry, and the site's plot list. The site and the businesses own the real
// objects; each publishes itself to tenants through a small component deriving these views,
// so tenants never depend on how a room counts its rent or a stall cooks.
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/physics/Bounds.h"

namespace engine {
class Transform;
}
class KamarKost;
class Tenant;
class TenantNgantriManager;
class TenantPlot;

// A room of a plot, as tenants and the rental counter see it.
class TenantRoom : public engine::Behaviour {
public:
    virtual engine::Transform* InnerPoint() const = 0;
    virtual engine::Transform* OuterPoint() const = 0;
    virtual engine::Transform* TenantSpawnPoint() const = 0;
    // The room's inside area in world space; false when the room has none.
    virtual bool InnerArea(engine::Bounds& out) const = 0;
    virtual TenantNgantriManager* Toilet() const = 0;
    virtual TenantPlot* Kavling() const = 0;
    virtual int Level() const = 0;
    virtual bool Unlocked() const = 0;
    virtual bool Occupied() const = 0;
    virtual std::string Address() const = 0;
    virtual int DailyRentPrice() const = 0;
    virtual float Dirtiness() const { return 0.0f; }
    virtual std::string DirtiniesString() const { return "Bersih"; }
    virtual bool IsWaterLeaking() const { return false; }
    // Remaining stay in game days; 0 without a running rent.
    virtual float GetRentTimeRemaining() const = 0;
    // Starts the rent for the party (lead first) for `totalRentTime` game days; the stay's
    // price carries `surchargePercent` on top (a couple's), as the counter showed it.
    virtual void StartRent(const std::vector<engine::Ref<Tenant>>& tenants, float totalRentTime,
                           int surchargePercent = 0) = 0;
    // The site's own room behind this view, when there is one (a rent record links to it).
    virtual KamarKost* SiteRoom() const { return nullptr; }
};

// A food stall as its tenants see it; sits on the object of the stall's queue line.
class TenantStall : public engine::Behaviour {
public:
    virtual bool Unlocked() const = 0;
    virtual bool Opened() const = 0;
};

// A washing machine handed to a tenant at laundry check-in.
class TenantWashingMachine : public engine::Behaviour {
public:
    bool isInUse = false;
    virtual engine::Transform* transformDepanMesinCuci() const = 0;
    // Length of one wash in seconds.
    virtual float currentDurasiMencuci() const = 0;
    virtual void RunFxMesincuci() {}
};

// A plot's laundry as its tenants see it.
class TenantLaundry : public engine::Behaviour {
public:
    virtual bool Unlocked() const = 0;
    virtual bool IsOpen() const = 0;
    virtual TenantNgantriManager* NgantriManager() const = 0;
};

// A land plot: its rooms in order and the service points its tenants use.
class TenantPlot : public engine::Behaviour {
public:
    virtual std::vector<TenantRoom*> Kost() const = 0;
    virtual int UnlockedCount() const = 0;
    // The queue line in front of the plot's food stall; none without a stall.
    virtual TenantNgantriManager* Warung() const = 0;
    virtual TenantLaundry* Laundry() const = 0;
    virtual engine::Transform* KickTargetPoint() const = 0;
};

// The site's plots in order (the first is the site's first plot), filed in Instance.
class TenantSite : public engine::Behaviour {
public:
    virtual std::vector<TenantPlot*> Kavlings() const = 0;
};
