#pragma once
// What the rental counter and its menu need of the counter keeper who runs it. The keeper
// himself (his states, patrol and contract conversation) implements this; the counter only
// sees this view.
#include <string>

class LoketKeeper {
public:
    virtual ~LoketKeeper() = default;
    // The keeper's object is active in the scene.
    virtual bool KeeperActive() const = 0;
    // A robot always; a human while his contract's end day is not before today.
    virtual bool HasContract() const = 0;
    virtual bool Resting() const = 0;
    virtual void SetResting(bool resting) = 0;
    // Whether he is on counter duty (in the booth or on his way to it).
    virtual bool OnCounterDuty() const = 0;
    virtual void ChangeStateToStateJalanIdle() = 0;
    // End day minus today (negative once lapsed).
    virtual int RemainingContractDay() const = 0;
    virtual int KeeperContractPrice() const = 0;
    virtual bool Robot() const = 0;
    // The keeper's picture (sprite key) as human or robot.
    virtual std::string KeeperIcon() const = 0;
    virtual void UpdateTo14DayContract() = 0;
};
