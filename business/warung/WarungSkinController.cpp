#include "business/warung/WarungSkinController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "business/warung/Warung.h"
#include "engine/base/GameObject.h"
#include "engine/base/Runtime.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

GRIYA_COMPONENT(WarungSignManager);
GRIYA_COMPONENT(WarungSkinController);

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A unit box, the shape a marked part draws.
void UnitBox(engine::MeshCollider& c) {
    std::vector<engine::Vec3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    c.SetMesh(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

}  // namespace

void WarungSkinController::ShowOpenState(bool open) {
    if (!OpenSign) return;
    if (OpenSign->childCount() > 2) OpenSign->GetChild(2)->gameObject().SetActive(open);
    if (OpenSign->childCount() > 3) OpenSign->GetChild(3)->gameObject().SetActive(!open);
}

void WarungSkinController::ChangeSkin(const WarungSkin* skin) {
    if (!skin) return;
    Skin = skin;
    engine::Transform* parent = SkinParent ? SkinParent.get() : &transform();
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Destroy(&parent->GetChild(i)->gameObject());
    OpenSign.reset();
    engine::GameObject* model = skin->Visual.valid() ? engine::content::Instantiate(skin->Visual, parent) : nullptr;
    if (model) {
        model->transform().SetLocalPosition(engine::Vec3(0.0f));
        model->transform().SetLocalRotation(engine::math::Identity());
        model->transform().SetLocalScale(engine::Vec3(1.0f));
        auto* signs = model->GetComponent<WarungSignManager>();
        if (signs && signs->Sign) OpenSign = signs->Sign;
        else if (model->transform().childCount() > 0) OpenSign = model->transform().GetChild(0);
        ShowOpenState(Data && Data->Opened);
        for (int i = 0; i < model->transform().childCount(); ++i) {
            engine::GameObject& child = model->transform().GetChild(i)->gameObject();
            if (Lower(child.name).find("collider") == std::string::npos) continue;
            child.layer = engine::LayerMask::NameToLayer("Building");
            if (auto* r = child.GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
            UnitBox(child.AddComponent<engine::MeshCollider>());
            child.AddComponent<engine::Rigidbody>().isKinematic = true;
            break;
        }
    }
    // The stall's open toggle shows itself on the applied sign.
    if (auto* stall = gameObject().GetComponent<Warung>()) stall->OpenSign = OpenSign;
    OnSkinChanged.Invoke();
}
