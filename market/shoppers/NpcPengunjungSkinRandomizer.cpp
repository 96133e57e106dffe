/*
 * Swaps the body under the skin parent: old children are destroyed, one prefab key is drawn and
 * instantiated, and the new animator is set up before the animation wrapper receives it.
 * Visibility is switched separately on the renderers.
 */
#include "market/shoppers/NpcPengunjungSkinRandomizer.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "market/shoppers/NpcPengunjung.h"
#include "market/shoppers/NpcPengunjungAnimation.h"

GRIYA_COMPONENT(NpcPengunjungSkinRandomizer);

void NpcPengunjungSkinRandomizer::Start() {
    [](NpcPengunjungSkinRandomizer* r, engine::CancellationToken token) -> engine::Task<bool> {
        co_await engine::NextFrame(token);
        auto* npc = r->GetComponent<NpcPengunjung>();
        // A shopper object without NpcPengunjung draws from the male list.
        r->ChangeSkin(npc ? npc->isMale : true);
        co_return true;
    }(this, destroyCancellationToken())
        .Forget();
}

void NpcPengunjungSkinRandomizer::ChangeSkin(bool isMale) {
    engine::Transform* parent = SkinParent ? SkinParent.get() : &transform();
    // Counting down keeps the remaining indices valid even if a child is detached at once. With no
    // SkinParent set, this covers every direct child of the shopper itself.
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Runtime::Current().Destroy(&parent->GetChild(i)->gameObject());
    const auto& skins = isMale ? MaleSkins : FemaleSkins;
    if (skins.empty()) return;
    // The upper bound must be exclusive: three keys give index 0, 1 or 2. A key listed twice is
    // twice as likely.
    const std::string& key = skins[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(skins.size())))];
    auto& lib = engine::content::PrefabLibrary::Shared();
    if (!lib.Find(key)) {
        engine::Log::Warning("Shopper body not found: " + key);
        return;
    }
    engine::GameObject* body = engine::content::Instantiate(lib.Get(key), parent);
    auto* anim = body->GetComponentInChildren<engine::Animator>(true);
    if (!anim) return;
    // An empty name leaves the prefab's own controller in place.
    if (!AnimController.empty()) anim->SetController(engine::AnimatorController::Load(AnimController));
    anim->Rebind();
    anim->applyRootMotion = false;
    if (auto* wrapper = GetComponent<NpcPengunjungAnimation>()) wrapper->animator = anim;
}

void NpcPengunjungSkinRandomizer::ToggleVisual(bool ShowVisual) {
    engine::Transform* parent = SkinParent ? SkinParent.get() : &transform();
    for (auto* r : parent->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(ShowVisual);
}
