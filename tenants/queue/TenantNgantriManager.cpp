/*
 * Keeps an ordered list of agents, sends them to their places and reports when the front one has
 * arrived. Update refreshes the arrival flag. Adding an agent only appends it, so the caller must
 * run LineUpAgents to make it walk; removing one lines up the rest by itself. Destroyed agents
 * stay in the list as empty references until DropDead clears them.
 */
#include "tenants/queue/TenantNgantriManager.h"

#include <algorithm>

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "tenants/npc/Tenant.h"

GRIYA_COMPONENT(TenantNgantriManager);

namespace {
// The distance means little while a path is still being computed, so being within stoppingDistance
// counts only once no path is pending or held.
bool Arrived(const engine::NavMeshAgent& a) {
    return a.isOnNavMesh() && !a.pathPending() && a.remainingDistance() <= a.stoppingDistance && !a.hasPath();
}
}  // namespace

void TenantNgantriManager::DropDead() {
    std::erase_if(agents, [](const engine::Ref<engine::NavMeshAgent>& a) { return !a; });
}

void TenantNgantriManager::Update() { IsAntrianPertamaSudahSampai(); }

void TenantNgantriManager::AddAgentToList(engine::NavMeshAgent* agent) {
    if (!agent || IsCointainTenant(agent)) return;
    agents.emplace_back(agent);
}

void TenantNgantriManager::RemoveAgentInList(engine::NavMeshAgent* agent) {
    const int idx = GetAgentOrderIndex(agent);
    if (idx < 0) return;
    // The front agent may still run at agentFastSpeed; it leaves at the line's normal speed.
    agent->speed = agentOriginalSpeed;
    agents.erase(agents.begin() + idx);
    LineUpAgents();
}

// Gives the place among live agents, or -1 for null or an agent not in line: in [destroyed, A, B],
// B is 1.
int TenantNgantriManager::GetAgentOrderIndex(const engine::NavMeshAgent* agent) const {
    if (!agent) return -1;
    int live = 0;
    for (const auto& a : agents) {
        if (!a) continue;  // a destroyed agent holds no place
        if (a.get() == agent) return live;
        ++live;
    }
    return -1;
}

// Looks only at the first live agent, so the result is null when that one is not a tenant.
Tenant* TenantNgantriManager::GetTenantAntrianPertama() const {
    for (const auto& a : agents)
        if (a) return a->GetComponent<Tenant>();
    return nullptr;
}

bool TenantNgantriManager::IsAntrianPertamaSudahSampai() {
    DropDead();
    isAntrianSudahDiPosisiAntri = !agents.empty() && Arrived(*agents.front());
    return isAntrianSudahDiPosisiAntri;
}

engine::Vec3 TenantNgantriManager::CalculateQueuePosition(int index) const {
    // Index 2 at spacing 1.5 gives 3: z -3 from the anchor, or +3 with negatifAxis. With both axes
    // on, X wins; with neither, all slots fall on the anchor.
    const float d = static_cast<float>(index) * queueSpacing;
    engine::Vec3 offset(0.0f);
    if (ngantriZAxis) offset = {0.0f, 0.0f, -d};
    if (ngantriXAxis) offset = {-d, 0.0f, 0.0f};
    if (negatifAxis) offset = -offset;
    const engine::Vec3 anchor = tempatNgantri ? tempatNgantri->position() : transform().position();
    return anchor + offset;
}

void TenantNgantriManager::LineUpAgents() {
    DropDead();
    // While the front agent is off the nav mesh, nobody in the line gets a new destination.
    if (agents.empty() || !agents.front()->isOnNavMesh()) return;
    engine::NavMeshAgent& front = *agents.front();
    front.speed = agentFastSpeed;
    front.SetDestination(tempatTujuan ? tempatTujuan->position() : CalculateQueuePosition(0));
    // Entry 1 of the couple list is the partner, sped up too so as to keep pace with the front.
    if (auto* t = front.GetComponent<Tenant>(); t && t->tenantListCouple.size() > 1) {
        if (Tenant* partner = t->tenantListCouple[1].get(); partner && partner->agent) partner->agent->speed = agentFastSpeed;
    }
    for (size_t i = 1; i < agents.size(); ++i)
        if (agents[i]->isOnNavMesh()) agents[i]->SetDestination(CalculateQueuePosition(static_cast<int>(i)));
}

void TenantNgantriManager::AllNpcBalikKeKamar() {
    // A state change may take an agent out of this line, so the loop runs over a copy.
    const auto copy = agents;
    for (const auto& a : copy)
        if (a)
            if (auto* t = a->GetComponent<Tenant>()) t->ChangeStateToIdleDiRuanganKosan();
}
