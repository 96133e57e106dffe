/*
 * Carries out the verbs that a conversation's end action leaves to this character, recording
 * unlocks in OtherData and switching scene objects. Unlocks are written and saved in the same
 * call, while the bike and the doll are merely set active or inactive. A verb outside the switch
 * is answered with false.
 */
#include "story/family/Abah.h"

#include <algorithm>

#include "core/core/Delay.h"
#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/OtherData.h"
#include "world/probe/PlayerAttackController.h"

GRIYA_COMPONENT(Abah);

using griya::story::family::SimpleAction;
using griya::story::family::SimpleVerb;
using Solvane::Data::OtherData;

void Abah::UnlockFeature(const std::string& feature) {
    auto* other = Instance::Find<OtherData>();
    if (!other) return;
    auto& features = other->UnlockedFeatures;
    // A feature can be unlocked again, so it is added only when absent; the save runs either way.
    if (std::find(features.begin(), features.end(), feature) == features.end()) features.push_back(feature);
    other->Save();
}

bool Abah::OnOwnAction(const SimpleAction& action) {
    switch (action.verb) {
        case SimpleVerb::EnableThrowRock:
            if (auto* other = Instance::Find<OtherData>()) {
                other->CanThrowRock = true;
                other->Save();
            }
            if (auto* attack = Instance::Find<PlayerAttackController>()) attack->ToggleCanThrowRock(true);
            return true;
        case SimpleVerb::EnableMotor: {
            UnlockFeature(kBike);
            // The callback holds its own reference to the bike and tests it again, since the bike
            // may be gone by the next frame.
            engine::Ref<engine::GameObject> bike = BikeObject;
            Delay::NextFrame([bike] {
                if (bike) bike->SetActive(true);
            });
            return true;
        }
        case SimpleVerb::EnableMotorDoll:
            if (BikeDoll) BikeDoll->SetActive(true);
            return true;
        case SimpleVerb::DisableMotorDoll:
            if (BikeDoll) BikeDoll->SetActive(false);
            return true;
        case SimpleVerb::EnableAdik: UnlockFeature(kAdik); return true;
        default: return false;
    }
}
