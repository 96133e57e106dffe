/*
 * Turns stored settings into usable draw values, covering awkward ones such as a reversed fog
 * range or a non-finite scale.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1.0f;
    // Keeps the division below from a zero or negative range; fog becomes a hard edge.
    if (fogEndDistance <= fogStartDistance) return distance < fogEndDistance ? 1.0f : 0.0f;
    return std::clamp((fogEndDistance - distance) / (fogEndDistance - fogStartDistance), 0.0f, 1.0f);
}

int RenderSettings::LodLevel(float distance) const {
    float bias = std::max(lodBias, 0.0f);
    return distance > lodDistance * bias ? 1 : 0;
}

float RenderSettings::EffectiveRenderScale() const {
    if (!std::isfinite(renderScale)) return 1.0f;
    return std::clamp(renderScale, 0.1f, 1.0f);
}

}  // namespace engine
