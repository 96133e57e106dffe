#pragma once
// Conversions between the engine's glm types and Bullet's (both plain right-angled maths;
// only the numbers move across).
#include <btBulletDynamicsCommon.h>

#include "engine/base/Math.h"

namespace engine::bt {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace engine::bt
