/*
 * Ages a thrown rock every frame and ends it by timeout or by its first collision, whichever comes
 * first.
 */
#include "world/probe/ThrowedRock.h"

#include "core/audio/AudioManager.h"
#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Collision.h"
#include "world/probe/IRockTarget.h"

GRIYA_COMPONENT(ThrowedRock);

void ThrowedRock::Update() {
    lifetime += engine::Time::deltaTime;
    if (lifetime >= kLifetimeSeconds) engine::Destroy(&gameObject());
}

void ThrowedRock::OnCollisionEnter(const engine::Collision& collision) {
    // A rock can report several contacts before it is gone; the flag lets only the first one play
    // the sound, spawn the effect and reach a target.
    if (hit_) return;
    hit_ = true;
    AudioManager::Play3D("Stone_Impact", transform().position());
    if (HitFX) engine::content::Instantiate(HitFX, transform().position(), transform().rotation());
    if (collision.gameObject)
        if (auto* target = collision.gameObject->GetComponentInParent<IRockTarget>()) target->OnRockHit();
    engine::Destroy(&gameObject());
}
