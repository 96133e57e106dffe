#pragma once
// The player's younger sibling: a family character present only from the first scene start
// after the father has unlocked him ("Adik" among the saved unlocks).
#include "story/family/SimpleMissionNpc.h"

class Adik : public SimpleMissionNpc {
public:
    template <class V>
    void Visit(V& v) {
        SimpleMissionNpc::Visit(v);
    }

    std::string InteractLabel() const override { return "Adik"; }
    void Start() override;

protected:
    float TalkPitch() const override { return 20.0f; }
};
