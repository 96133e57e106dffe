#pragma once
// A simple particle effect made of small primitive pieces: while playing, pieces are
// spawned inside a box around the object and move with a velocity until their lifetime
// ends. Stop ends the spawning and clears the pieces at once. Rain, sleep sparkles and
// rock impacts use it; the window build draws the pieces as ordinary renderers.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/render/PrimitiveType.h"

class ParticleEffect : public engine::Behaviour {
public:
    int MaxParticles = 200;
    float Lifetime = 1.0f;              // seconds each piece lives
    engine::Vec3 Area{10.0f, 0.0f, 10.0f};  // spawn box size, centred on the object
    engine::Vec3 Velocity{0.0f, -12.0f, 0.0f};
    engine::Vec3 PieceScale{0.03f, 0.4f, 0.03f};
    engine::Color PieceColor{0.7f, 0.8f, 0.95f, 0.8f};
    engine::PrimitiveType Piece = engine::PrimitiveType::Box;
    bool PlayOnAwake = false;
    // Pieces spawned at once when played, then none (bursts); 0 spawns continuously.
    int Burst = 0;

    template <class V>
    void Visit(V& v) {
        v("MaxParticles", MaxParticles);
        v("Lifetime", Lifetime);
        v("Area", Area);
        v("Velocity", Velocity);
        v("PieceScale", PieceScale);
        v("PieceColor", PieceColor);
        v("Piece", Piece);
        v("PlayOnAwake", PlayOnAwake);
        v("Burst", Burst);
    }

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int ParticleCount() const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Particle {
        engine::Ref<engine::GameObject> obj;
        float age = 0.0f;
    };
    void Spawn();
    bool playing_ = false;
    float spawnCarry_ = 0.0f;
    std::vector<Particle> particles_;
    std::vector<engine::Ref<engine::GameObject>> pool_;
};
