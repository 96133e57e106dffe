#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine::ui {

namespace {

// The object's first enabled layout group, if any (asked for every object of a drawn canvas
// every frame, so it walks the components rather than collecting them).
LayoutGroup* GroupOf(const GameObject& obj) {
    for (auto& c : obj.components())
        if (auto* g = ComponentCast<LayoutGroup>(c.get()); g && g->enabled()) return g;
    return nullptr;
}

const LayoutElement* ElementOf(const GameObject& obj) {
    auto* le = obj.GetComponent<LayoutElement>();
    return le && le->enabled() ? le : nullptr;
}

Vec2 ContentPreferred(const GameObject& obj) {
    if (auto* g = GroupOf(obj)) return g->PreferredSize();
    if (auto* t = obj.GetComponent<Text>(); t && t->enabled()) return t->PreferredSize();
    // Nothing that asks for a size: a layout that controls this object gives it its minimum
    // (and its share of any extra space). Using the current size here would feed a layout's
    // own result back into it.
    return {0.0f, 0.0f};
}

void RebuildBelow(GameObject& obj) {
    if (!obj.activeInHierarchy() || obj.IsDestroyPending()) return;
    if (auto* f = obj.GetComponent<ContentSizeFitter>(); f && f->enabled()) f->SetLayout();
    if (auto* g = GroupOf(obj)) g->SetLayout();
    for (Transform* c : obj.transform().children()) RebuildBelow(c->gameObject());
}

// Every object below `obj` (itself first) with a fitter or a group, depth first.
void Plan(GameObject& obj, LayoutPlan& plan) {
    ContentSizeFitter* fitter = nullptr;
    const auto first = static_cast<uint32_t>(plan.groups.size());
    for (auto& c : obj.components()) {
        if (!fitter) fitter = ComponentCast<ContentSizeFitter>(c.get());
        if (auto* g = ComponentCast<LayoutGroup>(c.get())) plan.groups.push_back(g);
    }
    const auto count = static_cast<uint32_t>(plan.groups.size()) - first;
    if (fitter || count > 0) plan.steps.push_back({&obj, fitter, first, count});
    for (Transform* c : obj.transform().children()) Plan(c->gameObject(), plan);
}

}  // namespace

void LayoutRebuilder::Rebuild(GameObject& root, LayoutPlan& plan) {
    if (plan.epoch != StructureEpoch::Now()) {
        plan.steps.clear();
        plan.groups.clear();
        Plan(root, plan);
        plan.epoch = StructureEpoch::Now();
    }
    // The walk above stops at an inactive or dying object; its state covers its parents.
    for (const LayoutPlan::Step& step : plan.steps) {
        if (!step.object->activeInHierarchy() || step.object->IsDestroyPending()) continue;
        if (step.fitter && step.fitter->enabled()) step.fitter->SetLayout();
        for (uint32_t i = 0; i < step.groupCount; ++i)
            if (LayoutGroup* g = plan.groups[step.firstGroup + i]; g->enabled()) {
                g->SetLayout();
                break;
            }
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(GameObject& root) { RebuildBelow(root); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) { RebuildBelow(root.gameObject()); }

Vec2 LayoutRebuilder::PreferredSize(const GameObject& obj) {
    Vec2 content{0.0f};
    bool haveContent = false;
    Vec2 out;
    const LayoutElement* le = ElementOf(obj);
    for (int a = 0; a < 2; ++a) {
        float set = le ? (a == 0 ? le->preferredWidth : le->preferredHeight) : -1.0f;
        if (set >= 0.0f) {
            out[a] = set;
            continue;
        }
        if (!haveContent) {
            content = ContentPreferred(obj);
            haveContent = true;
        }
        out[a] = content[a];
    }
    Vec2 lo = MinSize(obj);
    return glm::max(out, lo);
}

Vec2 LayoutRebuilder::MinSize(const GameObject& obj) {
    const LayoutElement* le = ElementOf(obj);
    if (!le) return {0.0f, 0.0f};
    return {std::max(le->minWidth, 0.0f), std::max(le->minHeight, 0.0f)};
}

Vec2 LayoutRebuilder::FlexibleSize(const GameObject& obj) {
    const LayoutElement* le = ElementOf(obj);
    if (!le) return {-1.0f, -1.0f};
    return {le->flexibleWidth, le->flexibleHeight};
}

}  // namespace engine::ui
