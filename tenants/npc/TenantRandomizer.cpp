/*
 * Swaps the model under the skin parent and rewires the tenant to it: the animator goes to both
 * the animations and the tenant, and the portrait follows the same index. The first skin is set
 * one frame after the start, and a hidden tenant stays hidden through a change.
 */
#include "tenants/npc/TenantRandomizer.h"

#include "engine/anim/Animator.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "tenants/npc/Tenant.h"
#include "tenants/npc/TenantAnimations.h"

GRIYA_COMPONENT(TenantRandomizer);

namespace {
// Brings any index into 0 to count - 1; with 4 skins, 5 gives 1 and -1 gives 3. The second
// addition is needed because % keeps the sign of a negative index. The count must not be 0, so
// callers test for an empty list first.
int Wrap(int index, size_t count) {
    const int n = static_cast<int>(count);
    return ((index % n) + n) % n;
}
}  // namespace

void TenantRandomizer::Start() {
    // One frame after the tenant starts its data is drawn or restored.
    [](TenantRandomizer* r, engine::CancellationToken token) -> engine::Task<bool> {
        co_await engine::NextFrame(token);
        if (auto* t = r->GetComponent<Tenant>()) r->ChangeSkin(t->tenantData.Gender == Gender::Male, t->tenantData.ModelIndex);
        co_return true;
    }(this, destroyCancellationToken())
        .Forget();
}

void TenantRandomizer::ChangeSkin(bool isMale, int skinIndex) {
    engine::Transform* parent = SkinParent ? SkinParent.get() : &transform();
    const auto& skins = isMale ? MaleSkins : FemaleSkins;
    if (skins.empty()) return;
    // Clears all children of the parent, counting down so that removals do not shift the ones
    // still to come. Without a SkinParent these are the tenant's own children.
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Runtime::Current().Destroy(&parent->GetChild(i)->gameObject());
    const std::string& key = skins[static_cast<size_t>(Wrap(skinIndex, skins.size()))];
    auto& lib = engine::content::PrefabLibrary::Shared();
    if (!lib.Find(key)) {
        engine::Log::Warning("Tenant skin not found: " + key);
        return;
    }
    engine::GameObject* model = engine::content::Instantiate(lib.Get(key), parent);
    auto* t = GetComponent<Tenant>();
    if (auto* anim = model->GetComponentInChildren<engine::Animator>(true)) {
        // The old animator belonged to the model just removed, so both references must move to the
        // new one.
        if (t && t->tenantAnimations) t->tenantAnimations->animator = anim;
        if (t) t->Anim = anim;
    }
    if (IsTenant && t) {
        const auto& icons = isMale ? MaleIcons : FemaleIcons;
        if (!icons.empty()) t->CharacterIcon = icons[static_cast<size_t>(Wrap(skinIndex, icons.size()))];
    }
    // New renderers know nothing of an earlier hide, so it is applied again.
    if (!visualShown) ToggleVisual(false);
}

void TenantRandomizer::ToggleVisual(bool show) {
    visualShown = show;
    engine::Transform* parent = SkinParent ? SkinParent.get() : &transform();
    for (auto* r : parent->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(show);
}
