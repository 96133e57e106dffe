/*
 * Turns an animator's parameters into a message and back. WriteState compares them with the last
 * set sent and stays silent when nothing changed. ApplyState reads and checks the whole message
 * before it touches the animator, so a bad entry late in the message leaves no earlier one
 * applied.
 */
#include "network/layer/NetworkAnimator.h"

#include <cmath>

namespace griya::net {

bool NetworkAnimator::WriteState(engine::net::ByteWriter& w) {
    engine::Animator* a = Animator.get();
    if (!a) return false;
    const auto& params = a->parameters();
    // sentOnce_ makes the first call send even when the animator has no parameters and both lists
    // are empty.
    bool same = sentOnce_ && params.size() == sent_.size();
    for (size_t i = 0; same && i < params.size(); ++i)
        same = params[i].name == sent_[i].name && params[i].value == sent_[i].value;
    if (same) return false;
    size_t n = std::min(params.size(), kMaxParameters);
    w.VarU64(n);
    for (size_t i = 0; i < n; ++i) {
        // Names are cut to the length that ApplyState accepts when it reads them.
        w.Text8(params[i].name.substr(0, kMaxNameLength));
        w.U8(static_cast<uint8_t>(params[i].type));
        w.F32(params[i].value);
    }
    // The full list is kept, not just the part sent, because the next comparison runs over the
    // full list.
    sent_ = params;
    sentOnce_ = true;
    return true;
}

bool NetworkAnimator::ApplyState(engine::net::ByteReader& r) {
    uint64_t n = r.VarU64();
    if (!r.ok() || n > kMaxParameters) return false;
    struct Param {
        std::string name;
        uint8_t type;
        float value;
    };
    std::vector<Param> read;
    for (uint64_t i = 0; i < n; ++i) {
        Param p;
        p.name = r.Text8(kMaxNameLength);
        p.type = r.U8();
        p.value = r.F32();
        if (!r.ok() || p.type > static_cast<uint8_t>(engine::AnimatorParameterType::Trigger) || !std::isfinite(p.value))
            return false;
        read.push_back(std::move(p));
    }
    engine::Animator* a = Animator.get();
    // A missing animator does not make the message bad; returning false would make the host drop
    // it instead of relaying it.
    if (!a) return true;
    for (auto& p : read) {
        if (!a->HasParameter(p.name)) continue;
        switch (static_cast<engine::AnimatorParameterType>(p.type)) {
            case engine::AnimatorParameterType::Float: a->SetFloat(p.name, p.value); break;
            case engine::AnimatorParameterType::Int: a->SetInteger(p.name, static_cast<int>(p.value)); break;
            case engine::AnimatorParameterType::Bool: a->SetBool(p.name, p.value != 0); break;
            case engine::AnimatorParameterType::Trigger:
                // A zero is skipped and not treated as a reset, so only a raised trigger has an
                // effect here.
                if (p.value != 0) a->SetTrigger(p.name);
                break;
        }
    }
    return true;
}

}  // namespace griya::net
