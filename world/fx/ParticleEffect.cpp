/*
 * Keeps live pieces in particles_ and hidden ones in pool_, so that objects are reused rather than
 * created for every spawn. Play fills a burst at once or lets Update spawn continuously; Update
 * also ages and moves the pieces, and both it and Stop hand finished ones back to the pool.
 */
#include "world/fx/ParticleEffect.h"

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"

GRIYA_COMPONENT(ParticleEffect);

void ParticleEffect::Start() {
    if (PlayOnAwake) Play();
}

void ParticleEffect::Play() {
    playing_ = true;
    spawnCarry_ = 0.0f;
    if (Burst > 0)
        for (int i = 0; i < Burst; ++i) Spawn();
}

void ParticleEffect::Stop() {
    playing_ = false;
    for (auto& p : particles_)
        if (p.obj) {
            p.obj->SetActive(false);
            pool_.push_back(p.obj);
        }
    particles_.clear();
}

// This clears playing_ as well, so after the object is enabled again spawning resumes only through
// Play.
void ParticleEffect::OnDisable() { Stop(); }

int ParticleEffect::ParticleCount() const { return static_cast<int>(particles_.size()); }

void ParticleEffect::Spawn() {
    // The cap holds for bursts too: a Burst of 300 with MaxParticles at 200 leaves 200 pieces.
    if (static_cast<int>(particles_.size()) >= MaxParticles) return;
    engine::Ref<engine::GameObject> obj;
    // Pooled references whose object is gone are dropped until a usable one turns up.
    while (!pool_.empty() && !obj) {
        obj = pool_.back();
        pool_.pop_back();
    }
    if (!obj) {
        auto* go = engine::NewGameObject("Particle", &transform());
        go->AddComponent<engine::MeshRenderer>(Piece, PieceColor).castShadows = false;
        obj = go;
    }
    const engine::Vec3 half = Area * 0.5f;
    obj->transform().SetLocalPosition({engine::Random::Range(-half.x, half.x), engine::Random::Range(-half.y, half.y),
                                       engine::Random::Range(-half.z, half.z)});
    obj->transform().SetLocalScale(PieceScale);
    obj->SetActive(true);
    particles_.push_back({obj, 0.0f});
}

void ParticleEffect::Update() {
    const float dt = engine::Time::deltaTime;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (!p.obj || p.age >= Lifetime) {
            if (p.obj) {
                p.obj->SetActive(false);
                pool_.push_back(p.obj);
            }
            // The next piece slides into index i, so i must not advance here.
            particles_.erase(particles_.begin() + static_cast<long>(i));
            continue;
        }
        p.obj->transform().SetPosition(p.obj->transform().position() + Velocity * dt);
        ++i;
    }
    // The test on Lifetime also keeps the division below from dividing by zero.
    if (!playing_ || Burst > 0 || Lifetime <= 0.0f) return;
    // Even spawning keeps the effect's fill steady: MaxParticles alive over one lifetime.
    spawnCarry_ += dt * static_cast<float>(MaxParticles) / Lifetime;
    // With 200 pieces, a lifetime of 1 s and a frame of 0.016 s, 3.2 is added: three pieces spawn
    // and 0.2 carries over to the next frame.
    while (spawnCarry_ >= 1.0f) {
        spawnCarry_ -= 1.0f;
        Spawn();
    }
}
