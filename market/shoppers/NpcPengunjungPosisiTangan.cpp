/*
 * Waits once after start, then searches the shopper's own hierarchy once per hand and keeps both
 * results.
 */
#include "market/shoppers/NpcPengunjungPosisiTangan.h"

#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"

GRIYA_COMPONENT(NpcPengunjungPosisiTangan);

void NpcPengunjungPosisiTangan::Start() {
    [](NpcPengunjungPosisiTangan* p, engine::CancellationToken token) -> engine::Task<bool> {
        co_await engine::Delay(kFindDelayMs, token);
        p->Initialize();
        // The wait carries this component's destroy token because the routine goes on to use a
        // plain pointer to it.
        co_return true;
    }(this, destroyCancellationToken())
        .Forget();
}

void NpcPengunjungPosisiTangan::Initialize() {
    CariDanSimpanRefTanganKanan();
    CariDanSimpanRefTanganKiri();
}

engine::Transform* NpcPengunjungPosisiTangan::CariTransformDenganNama(engine::Transform* root, const std::string& nama) {
    if (!root) return nullptr;
    if (root->gameObject().name == nama) return root;
    // Each branch is searched to its end before the next sibling is tried.
    for (int i = 0; i < root->childCount(); ++i)
        if (auto* found = CariTransformDenganNama(root->GetChild(i), nama)) return found;
    return nullptr;
}
