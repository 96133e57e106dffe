#pragma once
// Every CheckRate seconds of game time, warns a player without any internet connection
// that the cloud copy of the game cannot be kept.
#include "engine/base/Component.h"

class OfflinePopup : public engine::Behaviour {
public:
    float CheckRate = 60.0f;
    float checkTime = 0.0f;

    template <class V>
    void Visit(V& v) {
        v("CheckRate", CheckRate);
    }

    void Update() override;
};
