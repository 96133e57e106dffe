/*
 * Swaps the model standing under a scene object for a copy of a skin's visual and gives that copy
 * a solid shape. The old children go first, then the new copy is lined up with the parent, and
 * last its marked child is turned into a collider. A visual that cannot be built ends the work
 * after the clearing step.
 */
#include "state/items/SkinModel.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace griya::state {
namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative char values,
    // which non-ASCII bytes can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A unit box, the shape a marked part draws.
void UnitBox(engine::MeshCollider& c) {
    std::vector<engine::Vec3> v;
    // The three low bits of i pick the sign of x, y and z, so i = 5 (binary 101) gives the corner
    // (0.5, -0.5, 0.5). The triangle indices below rely on this order.
    for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    // Twelve triangles, two for each face; the first two cover corners 0 to 3, the face at z =
    // -0.5.
    c.SetMesh(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

}  // namespace

engine::GameObject* ShowSkinModel(const engine::content::Prefab& visual, engine::Transform& parent, bool stillBody) {
    // Counting down keeps the remaining indexes valid if a child leaves the list as it is
    // destroyed.
    for (int i = parent.childCount() - 1; i >= 0; --i) engine::Destroy(&parent.GetChild(i)->gameObject());
    engine::GameObject* model = visual.valid() ? engine::content::Instantiate(visual, &parent) : nullptr;
    if (!model) return nullptr;
    model->transform().SetLocalPosition(engine::Vec3(0.0f));
    model->transform().SetLocalRotation(engine::math::Identity());
    model->transform().SetLocalScale(engine::Vec3(1.0f));
    for (int i = 0; i < model->transform().childCount(); ++i) {
        engine::GameObject& child = model->transform().GetChild(i)->gameObject();
        // A part of the name is enough and case is ignored, so "BoxCollider01" matches. The break
        // below stops at the first match, leaving later ones as ordinary visible parts.
        if (Lower(child.name).find("collider") == std::string::npos) continue;
        child.layer = engine::LayerMask::NameToLayer("Building");
        if (auto* r = child.GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
        UnitBox(child.AddComponent<engine::MeshCollider>());
        if (stillBody) child.AddComponent<engine::Rigidbody>().isKinematic = true;
        break;
    }
    return model;
}

}  // namespace griya::state
