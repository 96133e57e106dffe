#pragma once
// What a thrown rock does to the thing it hits: a sleeping keeper counts down its wake-up
// rocks, a thief loses health, a wild animal dies. Each kind implements its own rule.
class IRockTarget {
public:
    virtual ~IRockTarget() = default;
    virtual void OnRockHit() = 0;
};
