/*
 * Splits a state into a fixed entry step and a hook, and produces the concrete classes from one
 * macro. Callers use EnterState, which records Name() and then runs the protected Enter, so a
 * state supplies only its own part. The frame step is shared, and the fixed step does nothing in
 * any of them.
 */
#pragma once
// The fourteen shopper states. They hold no data: entry writes the state's name into the
// host and starts the state's routines and fail-safe, exit cancels them; every frame step
// drives the walk blend. Only the corner walk (kiosk contacts) and the escalator ride (floor
// markers) react to trigger contacts.
#include "market/shoppers/NpcPengunjung.h"

class NpcPengunjungStateBase : public NpcPengunjungState {
public:
    virtual const char* Name() const = 0;
    void EnterState(NpcPengunjung& npc) override;
    // The macro does not declare this method, so a change here affects all fourteen states.
    void UpdateState(NpcPengunjung& npc) override { npc.SetLocomotionAnimationSpeed(); }
    void FixUpdate(NpcPengunjung&) override {}
    void OnTriggerEnterState(NpcPengunjung&, engine::Collider*) override {}
    void ExitState(NpcPengunjung&) override {}

protected:
    // States override this hook and leave EnterState alone; overriding EnterState would lose the
    // recorded name and the log line.
    virtual void Enter(NpcPengunjung&) {}
};

// Declares three overrides without bodies, so each class made with it needs all three defined in
// the .cpp, even if empty, or linking fails. The closing semicolon comes from the place of use.
#define GRIYA_SHOPPER_STATE(Class, Text)                              \
    class Class : public NpcPengunjungStateBase {                     \
    public:                                                           \
        const char* Name() const override { return Text; }            \
        void ExitState(NpcPengunjung& npc) override;                  \
        void OnTriggerEnterState(NpcPengunjung& npc, engine::Collider* other) override; \
                                                                      \
    protected:                                                        \
        void Enter(NpcPengunjung& npc) override;                      \
    }

GRIYA_SHOPPER_STATE(NpcPengunjungStateDatangTurunMobil, "NpcPengunjungStateDatangTurunMobil");
GRIYA_SHOPPER_STATE(NpcPengunjungStateDatangJalanKaki, "NpcPengunjungStateDatangJalanKaki");
GRIYA_SHOPPER_STATE(NpcPengunjungStateDatangMasukMall, "NpcPengunjungStateDatangMasukMall");
GRIYA_SHOPPER_STATE(NpcPengunjungStateKelilingMall, "NpcPengunjungStateKelilingMall");
// The text is separate from the class name and differs here: nameState reads
// NpcPengunjungStateKeSudutMall, without "Jalan". Code comparing names must use the text.
GRIYA_SHOPPER_STATE(NpcPengunjungStateJalanKeSudutMall, "NpcPengunjungStateKeSudutMall");
GRIYA_SHOPPER_STATE(NpcPengunjungStateSinggahDiToko, "NpcPengunjungStateSinggahDiToko");
GRIYA_SHOPPER_STATE(NpcPengunjungStateSinggahDiMesinHiburan, "NpcPengunjungStateSinggahDiMesinHiburan");
GRIYA_SHOPPER_STATE(NpcPengunjungStatePulangJalanKaki, "NpcPengunjungStatePulangJalanKaki");
GRIYA_SHOPPER_STATE(NpcPengunjungStatePulangNaikMobil, "NpcPengunjungStatePulangNaikMobil");
GRIYA_SHOPPER_STATE(NpcPengunjungStatePindahLantai, "NpcPengunjungStatePindahLantai");
GRIYA_SHOPPER_STATE(NpcPengunjungStateNaikLift, "NpcPengunjungStateNaikLift");
GRIYA_SHOPPER_STATE(NpcPengunjungStateNaikTangga, "NpcPengunjungStateNaikTangga");
GRIYA_SHOPPER_STATE(NpcPengunjungStateKeWc, "NpcPengunjungStateKeWc");
GRIYA_SHOPPER_STATE(NpcPengunjungStateBelanjaDiToko, "NpcPengunjungStateBelanjaDiToko");

#undef GRIYA_SHOPPER_STATE
