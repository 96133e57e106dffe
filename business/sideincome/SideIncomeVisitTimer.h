#pragma once
// The wiring of one side-income object's visits: every checkEverySeconds of game time, while
// no visit is under way, it looks for a visitor nearby; a use lasts useSeconds from the
// visitor's arrival at the object and then ends (which pays).
#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"

class SideIncomeObject;

class SideIncomeVisitTimer : public engine::Behaviour {
public:
    float checkEverySeconds = 3.0f;
    float useSeconds = 4.0f;

    template <class V>
    void Visit(V& v) {
        v("checkEverySeconds", checkEverySeconds);
        v("useSeconds", useSeconds);
    }

    float checkIn = 0.0f;
    float useLeft = -1.0f;  // below 0: no use running

    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Ref<SideIncomeObject> object_;
    engine::ListenerId startListener_ = 0;
};
