#include "engine/render/VirtualCamera.h"

#include "engine/content/ComponentRegistry.h"

#include <cmath>

#include "engine/base/PerRun.h"
#include "engine/base/Transform.h"

namespace engine {

namespace {
PerRun<uint64_t> g_activationCounter;  // the order cameras were enabled in, this run
}

void VirtualCamera::OnEnable() { activation_ = ++g_activationCounter.Get(); }

void VirtualCamera::UpdateCameraState(float dt) {
    Transform& t = transform();
    if (Transform* f = Follow.get()) t.SetPosition(f->position() + f->rotation() * FollowOffset);
    if (Transform* l = LookAt.get()) {
        Vec3 dir = l->position() - t.position();
        if (glm::length(dir) > 1e-5f) t.SetRotation(math::LookRotation(dir));
    }
    if (std::isfinite(dt) && dt > 0.0f) noisePhase_ += dt * Noise.FrequencyGain * Noise.ProfileFrequency;
    // keep the phase small so float precision holds over long runs
    noisePhase_ = std::fmod(noisePhase_, 1000.0f);
}

CameraState VirtualCamera::State() const {
    CameraState s;
    s.position = transform().position();
    s.rotation = transform().rotation();
    s.lens = Lens;
    float amp = Noise.AmplitudeGain * Noise.ProfileAmplitude;
    if (amp != 0.0f) {
        // Sums of incommensurate sines read as a smooth, non-repeating wobble.
        constexpr float tau = 6.2831853f;
        float p = noisePhase_ * tau;
        float pitch = amp * (0.6f * std::sin(p * 1.0f) + 0.4f * std::sin(p * 2.31f + 1.3f));
        float yaw = amp * (0.6f * std::sin(p * 0.83f + 2.1f) + 0.4f * std::sin(p * 1.97f + 0.4f));
        float roll = amp * 0.3f * std::sin(p * 1.41f + 0.7f);
        s.rotation = s.rotation * math::Euler(pitch, yaw, roll);
    }
    return s;
}

GRIYA_COMPONENT(VirtualCamera);

}  // namespace engine
