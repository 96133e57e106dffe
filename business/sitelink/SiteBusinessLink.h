#pragma once
// Binds the businesses of the gameplay scene to the site record once the site manager holds
// it: food stall i to the record's stall entry i (stock, open flag, keeper fields), counter
// keeper i to counter entry i, and saves the site record on their change events. Stall i is also the stall of plot i when the plot
// names none. A stall without an entry gets a new one (saved with the next save). Laundries
// are bound by key; a laundry with no saved record stays locked until it is unlocked, and its
// new record then joins the site record, which from then on holds the laundry's state.
#include <functional>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"

class HiredKeeper;
class KavlingManager;
class SatpamNpc;
class KavlingData;
class Laundry;
class Warung;
struct WarungData;

class SiteBusinessLink : public engine::Behaviour {
public:
    std::vector<engine::Ref<Warung>> Warungs;
    // Laundry i is the laundry of plot i when the plot names none.
    std::vector<engine::Ref<Laundry>> Laundries;

    template <class V>
    void Visit(V& v) {
        v("Warungs", Warungs);
        v("Laundries", Laundries);
    }

    void Start() override;
    bool Bound() const { return bound_; }
    // Binds now (the site manager's record must be there); false without it.
    bool Bind();

    // The keeper of stall `index` (stall) or of counter `index`; null when there is none.
    HiredKeeper* Keeper(bool stall, int index) const;
    // The store's robot purchase: marks the record, renews the contract, shows the robot body
    // and saves once. False when the site is not bound or there is no such keeper.
    bool MakeRobotKeeper(bool stall, int index);

private:
    // The stall's skin from its record; a changed skin writes its key back and saves.
    void BindSkin(Warung& stall, WarungData& rec, const std::function<void()>& save);
    // The record's keeper fields, in the site's order: end day, activation, working, robot.
    void BindKeeper(HiredKeeper& keeper, int endDay, bool unlocked, bool working, bool robot);
    void BindCounterKeepers(KavlingData& data);
    // Keeper i of the scene's roster to counter i and stall i, where the scene left them apart.
    void PairKeepers();
    std::vector<SatpamNpc*> CounterKeepers() const;
    // A first hire by a scene event: the contract from today and the keeper switched on.
    void OnKeeperHired(bool stall, int index);
    void BindLaundries(KavlingData& data);
    // Points every laundry at its entry of the site record (after the list changed).
    void RepointLaundries(KavlingData& data);
    engine::Ref<KavlingManager> manager_;
    bool bound_ = false;
};
