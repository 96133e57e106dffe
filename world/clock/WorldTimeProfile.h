#pragma once
// The lighting of one day period: one or more looks (themes), one of which is drawn each
// time the period becomes current. A sky is two colours (top and horizon) that the clock
// blends into the scene's sky; a sky with Set false leaves the sky as it is.
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

struct WorldSky {
    bool Set = false;
    engine::Color Top{0.32f, 0.55f, 0.85f, 1.0f};
    engine::Color Horizon{0.75f, 0.85f, 0.95f, 1.0f};

    template <class V>
    void Visit(V& v) {
        v("Set", Set);
        v("Top", Top);
        v("Horizon", Horizon);
    }
};

struct WorldTimeProfileTheme {
    WorldSky Skybox;
    engine::Vec2 FogAttenuatuion{0.0f, 300.0f};  // fog start and end distance
    float ShadowStrength = 1.0f;
    engine::Color FogColor{0.6f, 0.65f, 0.7f, 1.0f};
    float SunEmission = 1.0f;
    engine::Color BackgroundColor{0.5f, 0.6f, 0.7f, 1.0f};

    template <class V>
    void Visit(V& v) {
        v("Skybox", Skybox);
        v("FogAttenuatuion", FogAttenuatuion);
        v("ShadowStrength", ShadowStrength);
        v("FogColor", FogColor);
        v("SunEmission", SunEmission);
        v("BackgroundColor", BackgroundColor);
    }
};

struct WorldTimeProfile {
    std::vector<WorldTimeProfileTheme> Themes;

    template <class V>
    void Visit(V& v) {
        v("Themes", Themes);
    }
};
