#pragma once
// A queue line in front of a service point (the counter, a food stall, a toilet, the
// laundry). It holds navigation agents, so tenants and staff share one line; index 0 is the
// front. The front agent walks fast to the service point, the others to slots spaced along a
// world axis from the anchor. The line never reorders: an index only changes when an agent
// ahead leaves. An agent stands in a line at most once.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

class Tenant;

class TenantNgantriManager : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> tempatNgantri;
    engine::Ref<engine::Transform> tempatTujuan;
    engine::Ref<engine::Transform> posisiMenghadap;
    float queueSpacing = 1.5f;
    bool ngantriXAxis = false;
    bool ngantriZAxis = true;
    bool negatifAxis = false;
    bool isAntrianSudahDiPosisiAntri = false;
    float agentOriginalSpeed = 2.0f;
    float agentFastSpeed = 6.0f;
    std::vector<engine::Ref<engine::NavMeshAgent>> agents;

    template <class V>
    void Visit(V& v) {
        v("tempatNgantri", tempatNgantri);
        v("tempatTujuan", tempatTujuan);
        v("posisiMenghadap", posisiMenghadap);
        v("queueSpacing", queueSpacing);
        v("ngantriXAxis", ngantriXAxis);
        v("ngantriZAxis", ngantriZAxis);
        v("negatifAxis", negatifAxis);
        v("agentOriginalSpeed", agentOriginalSpeed);
        v("agentFastSpeed", agentFastSpeed);
    }

    void Update() override;

    void AddAgentToList(engine::NavMeshAgent* agent);
    void RemoveAgentInList(engine::NavMeshAgent* agent);
    int GetAgentOrderIndex(const engine::NavMeshAgent* agent) const;
    bool IsCointainTenant(const engine::NavMeshAgent* agent) const { return GetAgentOrderIndex(agent) >= 0; }
    int JumlahAntrian() const { return static_cast<int>(agents.size()); }
    Tenant* GetTenantAntrianPertama() const;
    bool IsAntrianPertamaSudahSampai();
    engine::Vec3 CalculateQueuePosition(int index) const;
    void LineUpAgents();
    void AllNpcBalikKeKamar();

private:
    void DropDead();
};
