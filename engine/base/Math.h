#pragma once
// Vector and rotation helpers in the game's conventions: +Y up, +Z forward, +X right
// (left-handed), angles in degrees, Euler order Z then X then Y as scenes author them.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
inline Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
inline Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
inline Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }

inline Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

// Rotation of Euler angles in degrees: z about Z, then x about X, then y about Y.
inline Quat Euler(float x, float y, float z) {
    return AngleAxis(y, Up()) * AngleAxis(x, Right()) * AngleAxis(z, Forward());
}
inline Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }

inline float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a;
}

// Euler angles (0..360) of a rotation, the inverse of Euler().
inline Vec3 EulerAngles(Quat q) {
    q = glm::normalize(q);
    // Rotation matrix columns of q, then solve R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    // sin x = -R[1][2]; cos x from the rest of the row, which keeps precision near +-90
    // degrees where asin loses it.
    float sx = -m[2][1];
    float cx = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    float x = std::atan2(sx, cx);
    float y, z;
    if (cx > 1e-3f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(x * Rad2Deg), WrapDegrees(y * Rad2Deg), WrapDegrees(z * Rad2Deg)};
}

// The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
// A zero forward gives the identity.
inline Quat LookRotation(Vec3 forward, Vec3 up = Up()) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward parallel to up: any axis across forward will do
        r = glm::cross(std::abs(f.z) < 0.9f ? Forward() : Right(), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

inline float Angle(Quat a, Quat b) {
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

inline Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

inline Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
inline float Magnitude(Vec3 v) { return glm::length(v); }
inline Vec3 Normalized(Vec3 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec3(0.0f);
}
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float l = glm::length(d);
    if (l <= maxDelta || l == 0.0f) return target;
    return current + d / l * maxDelta;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

}  // namespace math
}  // namespace engine
