#pragma once
// The player's father: a family character who also unlocks what the family gives the
// player: rock throwing ("Enable_ThrowRock", its button shown at once), the motorbike
// ("Enable_Motor": the feature "Bike", the rideable bike shown on the next frame), the prop
// bike in his yard ("Enable_MotorDoll"/"Disable_MotorDoll") and the younger sibling
// ("Enable_Adik", who comes from the next start on). Each unlock is saved at once.
#include "story/family/SimpleMissionNpc.h"

class Abah : public SimpleMissionNpc {
public:
    static constexpr const char* kBike = "Bike";
    static constexpr const char* kAdik = "Adik";

    engine::Ref<engine::GameObject> BikeObject;
    engine::Ref<engine::GameObject> BikeDoll;

    template <class V>
    void Visit(V& v) {
        SimpleMissionNpc::Visit(v);
        v("BikeObject", BikeObject);
        v("BikeDoll", BikeDoll);
    }

    std::string InteractLabel() const override { return "Abah"; }

    // Adds the feature to the saved unlocks once and saves.
    static void UnlockFeature(const std::string& feature);

protected:
    float TalkPitch() const override { return 5.0f; }
    bool OnOwnAction(const griya::story::family::SimpleAction& action) override;
};
