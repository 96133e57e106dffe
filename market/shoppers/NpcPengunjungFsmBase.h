#pragma once
// The base of a shopper's states. States keep no data: everything lives in the host T.
namespace engine {
class Collider;
}

template <class T>
class NpcPengunjungFsmBase {
public:
    NpcPengunjungFsmBase() = default;
    virtual ~NpcPengunjungFsmBase() = default;
    virtual void EnterState(T& npc) = 0;
    virtual void UpdateState(T& npc) = 0;
    virtual void FixUpdate(T& npc) = 0;
    virtual void OnTriggerEnterState(T& npc, engine::Collider* other) = 0;
    virtual void ExitState(T& npc) = 0;
};
