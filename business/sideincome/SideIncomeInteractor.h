#pragma once
// The walking stand-in of one side-income object: while an NPC visits, a copy of the NPC's
// body under parentModel walks from the NPC's spot to the object's interaction point, waits
// there, and walks back; back at the spot it gives the NPC back and switches itself off.
// Every wait and move runs on scaled game time.
#include <string>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Routine.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
class CustomerAI_AdditionForSideIncome;
class SideIncomeObject;

class SideIncomeInteractor : public engine::Behaviour {
public:
    float walkSpeed = 3.0f;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> parentModel;
    // How far the stand-in stands below the NPC's pivot (the NPC's pivot height above its feet).
    float groundOffset = 1.0f;

    template <class V>
    void Visit(V& v) {
        v("walkSpeed", walkSpeed);
        v("anim", anim);
        v("parentModel", parentModel);
        v("groundOffset", groundOffset);
    }

    std::string lagiNgapain;
    engine::Ref<CustomerAI_AdditionForSideIncome> realCustomer;
    engine::Ref<SideIncomeObject> sideIncomeObject;
    // Arrived at the object (for tests).
    bool atObject = false;

    // Starts the walk to the object from `position`, wearing `copiedBody`.
    void SetSideIncomeInteracting(engine::Vec3 position, engine::Quat rotation, engine::GameObject* copiedBody,
                                  SideIncomeObject& object, CustomerAI_AdditionForSideIncome& npc);
    // Starts the walk back to the NPC's spot.
    void FinishInteracting();
    void DebugLagiNgapain(const std::string& text) { lagiNgapain = text; }

private:
    engine::Routine WaitOneFrameToMove();
    void OnArrivedAtSideIncome();
    void OnArrivedAtOriginalPosition();
    void SetSpeed(float speed);
    void FaceAlongGround(engine::Vec3 target, float seconds);
};
