#pragma once
// A repair of older saves, once per scene start, a second after it: a player who has claimed
// the mission that used the box item but still holds the box loses every unit of it.
#include <string>

#include "engine/base/Component.h"

class BugHandler : public engine::Behaviour {
public:
    std::string BoxDededuriMission;  // mission key
    std::string BoxDededuriItem;     // item key

    template <class V>
    void Visit(V& v) {
        v("BoxDededuriMission", BoxDededuriMission);
        v("BoxDededuriItem", BoxDededuriItem);
    }

    static constexpr float kDelaySeconds = 1.0f;

    void Start() override;
    void Update() override;
    void Repair();

private:
    float waited_ = 0.0f;
    bool done_ = false;
};
