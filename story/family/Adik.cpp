/*
 * Runs the usual family start, then switches the whole character off unless the saved unlocks hold
 * the father's key; with no OtherData he counts as locked.
 */
#include "story/family/Adik.h"

#include <algorithm>

#include "core/core/Instance.h"
#include "engine/content/ComponentRegistry.h"
#include "state/data/OtherData.h"
#include "story/family/Abah.h"

GRIYA_COMPONENT(Adik);

void Adik::Start() {
    SimpleMissionNpc::Start();
    auto* other = Instance::Find<Solvane::Data::OtherData>();
    const bool unlocked = other && std::find(other->UnlockedFeatures.begin(), other->UnlockedFeatures.end(),
                                             Abah::kAdik) != other->UnlockedFeatures.end();
    if (!unlocked) gameObject().SetActive(false);
}
