#pragma once
// Binds the businesses of the gameplay scene to the site record once the site manager holds
// it: food stall i to the record's stall entry i (stock, open flag, keeper fields), and saves
// the site record on their change events. Stall i is also the stall of plot i when the plot
// names none. A stall without an entry gets a new one (saved with the next save). Laundries
// are bound by key; a laundry with no saved record stays locked until it is unlocked, and its
// new record then joins the site record, which from then on holds the laundry's state.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"

class KavlingManager;
class KavlingData;
class Laundry;
class Warung;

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

private:
    void BindLaundries(KavlingData& data);
    // Points every laundry at its entry of the site record (after the list changed).
    void RepointLaundries(KavlingData& data);
    engine::Ref<KavlingManager> manager_;
    bool bound_ = false;
};
