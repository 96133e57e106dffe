#pragma once
// A plank of the apartment treasure hunt: taking it counts it (once per plank, for good)
// and it goes; three planks repair the stair.
#include <string>

#include "engine/base/Component.h"
#include "state/interaction/IInteractable.h"

class ApartTreasure_Plank : public engine::Behaviour, public Wiskara::Interaction::IInteractable {
public:
    std::string PlankKey = "Plank_1";

    template <class V>
    void Visit(V& v) {
        v("PlankKey", PlankKey);
    }

    static constexpr const char* kAnyPlank = "Apart_Plank_Pickup";
    std::string CounterKey() const { return std::string(kAnyPlank) + "_" + PlankKey; }

    void Start() override;
    std::string InteractLabel() const override { return "Ambil"; }
    void Interact() override;

private:
    bool taken_ = false;
};
