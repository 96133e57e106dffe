#pragma once
// Sits on the real camera's object. Each frame (late, after game code has moved things) it
// picks the live virtual camera, blends to it when the choice changes, and copies the
// result onto the camera's transform and lens.
#include <vector>

#include "engine/data/Visit.h"
#include "engine/base/Component.h"
#include "engine/base/Object.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

enum class CameraBlendStyle { Cut, Linear, EaseInOut };

class CameraBrain : public Behaviour {
public:
    CameraBlendStyle DefaultBlendStyle = CameraBlendStyle::EaseInOut;
    float DefaultBlendTime = 2.0f;  // seconds, real time (blends go on while the game is paused)

    template <class V>
    void Visit(V& v) {
        v("DefaultBlendStyle", DefaultBlendStyle);
        v("DefaultBlendTime", DefaultBlendTime);
    }

    void LateUpdate() override;
    // Runs one update with an explicit frame time (LateUpdate uses the unscaled frame time).
    void ManualUpdate(float dt);

    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    bool IsBlending() const { return blending_; }
    // The state last written to the camera.
    const CameraState& Output() const { return output_; }

    // The live choice among the scene's active virtual cameras, without changing anything.
    VirtualCamera* PickLive();

private:
    std::vector<VirtualCamera*> cameras_;  // asked every frame, kept so it allocates once
    Ref<VirtualCamera> live_;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    CameraState blendFrom_;
    CameraState output_;
    bool hasOutput_ = false;
};

}  // namespace engine

template <>
struct engine::data::EnumNames<engine::CameraBlendStyle> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Cut", 0}, {"Linear", 1}, {"EaseInOut", 2}};
        return n;
    }
};
