#pragma once
// Scene-wide drawing settings of one run: ambient light, linear fog, the sky, the
// level-of-detail switch and the render scale. The world clock and the graphics settings
// write them; the window build reads them each frame.
#include "engine/data/Visit.h"
#include "engine/base/Color.h"
#include "engine/base/Frame.h"

namespace engine {

enum class SkyMode { Color, Gradient };

class RenderSettings : public RuntimeService {
public:
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};

    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;

    // Color: the sky is skyColor; Gradient: skyHorizonColor at the horizon blending to
    // skyColor at the top of the view.
    SkyMode skyMode = SkyMode::Gradient;
    Color skyColor{0.32f, 0.55f, 0.85f, 1.0f};
    Color skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};

    // Objects farther than lodDistance * lodBias from the camera use the coarse mesh.
    float lodDistance = 40.0f;
    float lodBias = 1.0f;
    // Share of the window's resolution the 3D scene is drawn at (the UI stays sharp).
    float renderScale = 1.0f;
    // Frames per second the window build aims for (game code sets it, as the world clock
    // does); 0 or less leaves the window's own default (60).
    int targetFrameRate = 0;
    // Samples per pixel the 3D scene is drawn with (multisample anti-aliasing); 1 or less
    // draws without. The graphics settings' anti-aliasing choice writes it.
    int msaaSamples = 1;

    static RenderSettings& Current() { return Runtime::Current().Get<RenderSettings>(); }

    // Share of the surface colour left at a view distance: 1 near (or with fog off), 0 at
    // and beyond the fog end.
    float FogFactor(float distance) const;
    // Mesh detail level for an object at a distance from the camera (0 full, 1 coarse).
    int LodLevel(float distance) const;
    // renderScale kept within 0.1 .. 1.
    float EffectiveRenderScale() const;
};

}  // namespace engine

template <>
struct engine::data::EnumNames<engine::SkyMode> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Color", 0}, {"Gradient", 1}};
        return n;
    }
};
