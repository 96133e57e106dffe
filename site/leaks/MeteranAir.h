#pragma once
// The water meter: a display object with alternative models, one shown. Broken, every particle
// effect in the first shown model (shown or not) plays; fixed, they stop. Offered to scene
// wiring, e.g. from a water line's leak events.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/GameObject.h"

class MeteranAir : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Visuals;

    template <class V>
    void Visit(V& v) {
        v("Visuals", Visuals);
    }

    bool IsBroken = false;
    engine::Event<bool> OnStatusChanged;

    void SetBroken();
    void Fix();

    // The water line it stands on (a parent of it) drives it: a leak breaks the meter, the
    // last repair mends it.
    void Awake() override;

private:
    void PlayEffects(bool on);
};
