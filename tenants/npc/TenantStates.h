/*
 * Declares the behaviours a tenant can be in, one class per behaviour, as hooks for entering,
 * updating and leaving. Each hook gets the tenant by reference, and that reference is its only
 * context: whatever one hook must hand to a later one has to be stored on that tenant. The classes
 * declare no members besides these hooks, so what a hook does not override comes from
 * FsmStateDefaults. The states name no successor here; this header only fixes their shape, not the
 * transitions between them.
 */
#pragma once
// The tenant states. They hold no data: timers, places and bookkeeping live on the Tenant.
// Counter road: queue, wait at the counter, follow the lead, accepted, rejected, out of
// patience, leaving at rent end, evicted. Room life: idle in the room, door idle, toilet,
// messy room. Food stall: queue, wait to buy. Laundry: walk and queue, check in, wash.
#include "tenants/fsm/FsmState.h"

// A forward declaration is enough, because the hooks only take a Tenant by reference and the alias
// only names it. Including Tenant.h here would make each user of the states depend on the whole
// tenant class.
class Tenant;
using FsmBaseNpcTenant = griya::npc::FsmState<Tenant>;

// New states follow this shape: public inheritance, so the state can be used through its base, and
// no fields. A field added here would belong to the state object, and would be mixed up between
// tenants wherever one object serves several of them.
class TenantStateAntriLoket : public griya::npc::FsmStateDefaults<Tenant> {
public:
    // With override, a signature that no longer matches the base stops the build instead of
    // silently becoming a separate method that the state machine would not call.
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateMenungguAcceptDiLoket : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateDiTerimaSewaKos : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateDiTolakSewaKosan : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateCapekNgantriPergi : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateIdleDiRuanganKosan : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateDudukDiDepanPintuKos : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateNgantriJajanDiWarung : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStatePergiKeWc : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateDiUsir : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateKeluarSelesaiSewaKos : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateCoupleIkutNgantri : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateMenungguBeliDiWarung : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

// Unlike the other states here, this one has no UpdateState of its own; its update is the one
// inherited from FsmStateDefaults, so its own work lies in entering and leaving.
class TenantStateKamarBerantakan : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateMenujuLaundry : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateLaundryCuciSendiri : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};

class TenantStateLaundryCheckin : public griya::npc::FsmStateDefaults<Tenant> {
public:
    void EnterState(Tenant& npc) override;
    void UpdateState(Tenant& npc) override;
    void ExitState(Tenant& npc) override;
};
