#pragma once
// Binds the businesses of the gameplay scene to the site record once the site manager holds
// it: food stall i to the record's stall entry i (stock, open flag, keeper fields), and saves
// the site record on their change events. Stall i is also the stall of plot i when the plot
// names none. A stall without an entry gets a new one (saved with the next save).
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"

class KavlingManager;
class Warung;

class SiteBusinessLink : public engine::Behaviour {
public:
    std::vector<engine::Ref<Warung>> Warungs;

    template <class V>
    void Visit(V& v) {
        v("Warungs", Warungs);
    }

    void Start() override;
    bool Bound() const { return bound_; }
    // Binds now (the site manager's record must be there); false without it.
    bool Bind();

private:
    engine::Ref<KavlingManager> manager_;
    bool bound_ = false;
};
