#pragma once
// The hired keepers placed in the scene, in the site's order: counter keeper i runs counter i,
// stall keeper i runs stall i. The site binding pairs each keeper with his place when the scene
// did not link them, then binds both to their records.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"

class SatpamNpc;
class PenjagaWarungNpc;

class KeeperRoster : public engine::Behaviour {
public:
    std::vector<engine::Ref<SatpamNpc>> PenjagaLoket;
    std::vector<engine::Ref<PenjagaWarungNpc>> PenjagaWarung;

    template <class V>
    void Visit(V& v) {
        v("PenjagaLoket", PenjagaLoket);
        v("PenjagaWarung", PenjagaWarung);
    }
};
