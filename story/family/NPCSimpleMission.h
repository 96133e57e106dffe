#pragma once
// One mission of a family character as the designer writes it: the mission (by key), its
// conversation (by key), the spot where the character waits with it, and the condition its
// conversation is told as "PROGRESS": terms joined by "&", all of which must hold.
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Transform.h"

struct NPCSimpleMission {
    std::string Mission;   // the mission definition's key
    std::string Dialogue;  // content/dialogue key
    engine::Ref<engine::Transform> Position;
    std::string ProgressEvent;

    template <class V>
    void Visit(V& v) {
        v("Mission", Mission);
        v("Dialogue", Dialogue);
        v("Position", Position);
        v("ProgressEvent", ProgressEvent);
    }

    std::vector<std::string> splitEvents() const;
    // Whether every term holds; `registered` are the events reported since the game started.
    // A term the content got wrong (a money amount that is no number) is an error line and
    // does not hold.
    bool EventPresented(const std::vector<std::string>& registered) const;
};
