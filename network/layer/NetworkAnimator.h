#pragma once
// Per-tick synchronisation of an animator's parameters (floats, integers, bools and
// triggers): the publisher sends them whenever one changed since the last tick, and the
// others set the ones their animator has under the same name and kind.
#include <vector>

#include "engine/anim/Animator.h"
#include "network/layer/NetworkBehaviour.h"

namespace griya::net {

class NetworkAnimator : public NetworkBehaviour {
public:
    static constexpr size_t kMaxParameters = 64;
    static constexpr size_t kMaxNameLength = 64;

    engine::Ref<engine::Animator> Animator;

    template <class V>
    void Visit(V& v) {
        v("Animator", Animator);
    }

    virtual bool OnIsServerAuthoritative() const { return true; }

    bool SyncsState() const override { return true; }
    bool OwnerPublishes() const override { return !OnIsServerAuthoritative(); }
    bool WriteState(engine::net::ByteWriter& w) override;
    bool ApplyState(engine::net::ByteReader& r) override;

private:
    std::vector<engine::Animator::ParameterValue> sent_;
    bool sentOnce_ = false;
};

}  // namespace griya::net
