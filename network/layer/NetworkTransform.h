#pragma once
// Per-tick synchronisation of an object's pose. The publisher (the server, or the owner when
// the server is not authoritative) sends position, rotation and scale whenever they changed
// since the last tick; the others take them as sent. A teleport goes out at once, marked so
// the others place the object rather than move it there.
#include "engine/base/Math.h"
#include "network/layer/NetworkBehaviour.h"

namespace griya::net {

class NetworkTransform : public NetworkBehaviour {
public:
    template <class V>
    void Visit(V&) {}

    virtual bool OnIsServerAuthoritative() const { return true; }

    // On the publisher: moves the object and sends the pose now.
    void Teleport(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
    // On a receiver: whether the last pose taken came from a teleport.
    bool LastWasTeleport() const { return lastTeleport_; }

    bool SyncsState() const override { return true; }
    bool OwnerPublishes() const override { return !OnIsServerAuthoritative(); }
    bool WriteState(engine::net::ByteWriter& w) override;
    bool ApplyState(engine::net::ByteReader& r) override;

private:
    bool sentOnce_ = false;
    bool teleportPending_ = false;
    bool lastTeleport_ = false;
    engine::Vec3 sentPosition_{0, 0, 0};
    engine::Quat sentRotation_{1, 0, 0, 0};
    engine::Vec3 sentScale_{1, 1, 1};
};

}  // namespace griya::net
