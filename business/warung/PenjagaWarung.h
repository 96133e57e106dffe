#pragma once
// What a food stall needs of its hired keeper. The keeper himself (his states, patrol and
// contract conversation) implements this; the stall and its menu only see this view.
#include "engine/base/Component.h"
#include "engine/base/Event.h"

class PenjagaWarungNpc : public engine::Behaviour {
public:
    bool IsResting = false;
    bool IsRobot = false;
    int EndContractDay = 0;
    // Raised with the new end day whenever a contract starts or changes.
    engine::Event<int> OnContractUpdated;

    // A robot always; a human while his contract's end day is not before today.
    virtual bool HasContract() const = 0;
    // Whether he stands in the stall selling.
    virtual bool IsSelling() const = 0;
    virtual void ChangeStateToStateJalan2() = 0;
    virtual void ToggleRobot(bool robot) { IsRobot = robot; }
    virtual void StartNewContract() {}
    // Days left on the contract (never below 0).
    virtual int RemainingContractDays() const = 0;
};
