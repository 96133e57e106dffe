/*
 * Dresses a gate in a skin by copying parts of the skin's model under the gate's anchors.
 * ChangeSkin records the skin, gets the model through WithModel and uses Place for each visible
 * part. The text found in the new main part becomes the sign of the linked Gerbang, which then
 * writes the name on it. Parts are addressed by child position, so the order of the model's
 * children must not change.
 */
#include "site/gate/GerbangSkinController.h"

#include <algorithm>
#include <cctype>

#include "core/core/SolvaneTransformExtension.h"
#include "engine/base/GameObject.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "site/gate/Gerbang.h"
#include "site/upkeep/SkinParts.h"

GRIYA_COMPONENT(GerbangSkinController);

namespace {

// Empties the anchor before the copy goes in, so repeated skin changes do not pile up parts.
// Resetting the local transform leaves position, rotation and scale to the anchor alone. Returns
// null when there is no anchor or no copy.
engine::Transform* Place(engine::Transform* anchor, engine::GameObject& part) {
    if (!anchor) return nullptr;
    SolvaneTransformExtension::ClearChild(*anchor);
    engine::GameObject* copy = engine::content::Instantiate(part, anchor);
    if (!copy) return nullptr;
    copy->SetActive(true);
    copy->transform().SetLocalPosition(engine::Vec3{0.0f});
    copy->transform().SetLocalRotation(engine::math::Identity());
    copy->transform().SetLocalScale(engine::Vec3{1.0f});
    return &copy->transform();
}

}  // namespace

engine::MeshRenderer* GerbangSkinController::GetMesh(engine::Transform* root, const std::string& subName) {
    if (!root) return nullptr;
    // Only subName is lowered here, so the match counts on PartNameLastWord giving lower case.
    std::string wanted = subName;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int i = 0; i < root->childCount(); ++i) {
        engine::GameObject& child = root->GetChild(i)->gameObject();
        if (griya::site::PartNameLastWord(child.name) == wanted) return child.GetComponent<engine::MeshRenderer>();
    }
    return nullptr;
}

void GerbangSkinController::ChangeSkin(const GerbangSkin* skin) {
    if (!skin) return;
    Skin = skin;
    griya::site::WithModel(gameObject(), skin->Visual, [&](engine::GameObject* model) {
        if (!model) return;
        engine::Transform& m = model->transform();
        engine::Transform* main = m.childCount() > 0 ? Place(MainGate.get(), m.GetChild(0)->gameObject()) : nullptr;
        if (m.childCount() > 2) Place(LongGate.get(), m.GetChild(2)->gameObject());
        if (m.childCount() > 3) Place(ShortGate.get(), m.GetChild(3)->gameObject());
        if (Gerbang_) {
            // The child count is checked at each level; a model without a label there leaves
            // KostNameText unchanged.
            engine::Transform* label = main && main->childCount() > 0 && main->GetChild(0)->childCount() > 0
                                           ? main->GetChild(0)->GetChild(0)
                                           : nullptr;
            if (label)
                if (auto* text = label->gameObject().GetComponent<engine::ui::Text>())
                    Gerbang_->KostNameText = engine::Ref<engine::ui::Text>(text);
            // Must follow the switch of KostNameText, since the copied label still holds whatever
            // text its model came with.
            Gerbang_->UpdateKostName();
        }
        if (GateCollider && m.childCount() > 1)
            if (auto* box = m.GetChild(1)->gameObject().GetComponent<engine::BoxCollider>()) {
                // The part's own scale is folded into the size, because the gate's collider does
                // not inherit it: a width of 2 at scale 3 becomes 6.
                GateCollider->size = box->size * m.GetChild(1)->localScale();
                GateCollider->center = box->center + m.GetChild(1)->localPosition();
            }
    });
    OnSkinChanged.Invoke();
}
