#pragma once
// Small sums the two player bodies share.
#include <cmath>

#include "engine/base/Math.h"
#include "engine/physics/LayerMask.h"

namespace griya::world {

// Wraps an angle into -360..360 and clamps it.
inline float ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

// Speed eased toward a target, rounded to 3 decimals (halves to even, the default rounding).
inline float EaseSpeed(float current, float target, float dt, float rate) {
    float s = engine::math::Lerp(current, target, engine::math::Clamp01(dt * rate));
    return std::nearbyint(s * 1000.0f) / 1000.0f;
}

// What one unit of look input turns this frame: a distance once, a rate per 1/60 s.
inline float LookScale(bool isDelta, float dt) { return isDelta ? 1.0f : dt * 60.0f; }

// The ground layers, or every layer but the player's own when none are set.
inline int GroundMask(const engine::LayerMask& layers) {
    if (layers.value != 0) return layers.value;
    int player = engine::LayerMask::NameToLayer("Player");
    return player >= 0 ? ~(1 << player) : ~0;
}

}  // namespace griya::world
