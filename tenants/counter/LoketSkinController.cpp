#include "tenants/counter/LoketSkinController.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

GRIYA_COMPONENT(LoketSkinController);

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A unit box, the shape the booth's marked part draws.
void UnitBox(engine::MeshCollider& c) {
    std::vector<engine::Vec3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    c.SetMesh(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

}  // namespace

void LoketSkinController::Start() { BuildVisual(Skin.get()); }

void LoketSkinController::ChangeSkin(const LoketSkin* skin) {
    if (!skin) return;
    if (Data) Data->SkinKey = skin->Key;
    Skin.SetKey(skin->Key);
    BuildVisual(skin);
    OnSkinChanged.Invoke();
}

void LoketSkinController::BuildVisual(const LoketSkin* skin) {
    engine::Transform* parent = SkinParent ? SkinParent.get() : &transform();
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Runtime::Current().Destroy(&parent->GetChild(i)->gameObject());
    if (!skin || !skin->Visual.valid()) return;
    engine::GameObject* model = engine::content::Instantiate(skin->Visual, parent);
    if (!model) return;
    model->transform().SetLocalPosition(engine::Vec3(0.0f));
    model->transform().SetLocalRotation(engine::math::Identity());
    model->transform().SetLocalScale(engine::Vec3(1.0f));
    for (int i = 0; i < model->transform().childCount(); ++i) {
        engine::GameObject& child = model->transform().GetChild(i)->gameObject();
        if (Lower(child.name).find("collider") == std::string::npos) continue;
        child.layer = engine::LayerMask::NameToLayer("Building");
        if (auto* r = child.GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
        UnitBox(child.AddComponent<engine::MeshCollider>());
        break;
    }
}
