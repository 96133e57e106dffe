/*
 * Drives the visits with two countdowns. checkIn runs while the object is free and triggers the
 * search; useLeft is started by the object's OnStartInteracting event and ends the use.
 */
#include "business/sideincome/SideIncomeVisitTimer.h"

#include "business/sideincome/SideIncomeObject.h"
#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(SideIncomeVisitTimer);

void SideIncomeVisitTimer::Start() {
    object_ = gameObject().GetComponent<SideIncomeObject>();
    checkIn = checkEverySeconds;
    if (object_) startListener_ = object_->OnStartInteracting.Add(this, [this] { useLeft = useSeconds; });
}

void SideIncomeVisitTimer::OnDestroy() {
    if (object_ && startListener_) object_->OnStartInteracting.Remove(startListener_);
}

void SideIncomeVisitTimer::Update() {
    SideIncomeObject* object = object_.get();
    if (!object) return;
    const float dt = engine::Time::deltaTime;
    if (useLeft >= 0.0f) {
        useLeft -= dt;
        // useLeft is now below 0, so the next frame skips this branch and the end is reported
        // once.
        if (useLeft < 0.0f) object->FinishInteracting();
        return;
    }
    // A visitor with no use running is walking to or from the object; the search countdown stands
    // still meanwhile.
    if (object->hasCustomer) return;
    checkIn -= dt;
    if (checkIn <= 0.0f) {
        checkIn = checkEverySeconds;
        object->TryToAttractCustomer();
    }
}
