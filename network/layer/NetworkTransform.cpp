/*
 * Writes and reads one pose message, skipping the write while the pose exactly equals the last one
 * written.
 */
#include "network/layer/NetworkTransform.h"

#include <cmath>

#include "engine/base/Transform.h"

namespace griya::net {

void NetworkTransform::Teleport(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale) {
    transform().SetPositionAndRotation(position, rotation);
    transform().SetLocalScale(scale);
    // Set before the send, because the flag makes WriteState write even an unchanged pose and mark
    // it as a teleport.
    teleportPending_ = true;
    SendStateNow();
}

bool NetworkTransform::WriteState(engine::net::ByteWriter& w) {
    engine::Vec3 p = transform().position();
    engine::Quat q = transform().rotation();
    engine::Vec3 s = transform().localScale();
    if (sentOnce_ && !teleportPending_ && p == sentPosition_ && q == sentRotation_ && s == sentScale_) return false;
    // ApplyState must read this same order: ten floats, then the teleport byte.
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) w.F32(f);
    w.U8(teleportPending_ ? 1 : 0);
    sentOnce_ = true;
    teleportPending_ = false;
    sentPosition_ = p;
    sentRotation_ = q;
    sentScale_ = s;
    return true;
}

bool NetworkTransform::ApplyState(engine::net::ByteReader& r) {
    float f[10];
    for (float& v : f) v = r.F32();
    uint8_t teleport = r.U8();
    // All checks come before the transform is touched, so a rejected message leaves the pose as it
    // was.
    if (!r.ok() || teleport > 1) return false;
    for (float v : f)
        if (!std::isfinite(v)) return false;
    // The quaternion takes w first but travels as x, y, z, w, hence f[6] before f[3].
    transform().SetPositionAndRotation({f[0], f[1], f[2]}, engine::Quat(f[6], f[3], f[4], f[5]));
    transform().SetLocalScale({f[7], f[8], f[9]});
    lastTeleport_ = teleport == 1;
    return true;
}

}  // namespace griya::net
