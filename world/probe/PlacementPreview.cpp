#include "world/probe/PlacementPreview.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Time.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

GRIYA_COMPONENT(PlacementPreview);

float PlacementPreview::Wrap(float y) { return std::clamp(y - 360.0f * std::floor(y / 360.0f), 0.0f, 360.0f); }

float PlacementPreview::SnapTarget(float from, float delta) {
    // nearbyint rounds a half to the even neighbour (the default rounding mode).
    return 90.0f * std::nearbyint(Wrap(from + delta) / 90.0f);
}

void PlacementPreview::Init() {
    SetEnabled(true);
    gameObject().SetActive(true);
    if (!col) col = gameObject().GetComponent<engine::Collider>();
    renderers.clear();
    for (auto* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) renderers.emplace_back(r);
    for (auto* c : gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    currentRotationY = Wrap(transform().eulerAngles().y);
}

bool PlacementPreview::ValidatePlacement() {
    if (!col) return false;
    engine::Vec3 center, half;
    engine::Quat rot = col->transform().rotation();
    if (auto* box = dynamic_cast<engine::BoxCollider*>(col.get())) {
        // The box's own footprint at its own turn: a world bounding box turned again would
        // check a different spot once the ghost is turned.
        center = box->transform().TransformPoint(box->center);
        half = glm::abs(box->size * box->transform().lossyScale()) * (kBoxShare * 0.5f);
    } else {
        col->SetEnabled(true);
        const engine::Bounds b = col->bounds();
        col->SetEnabled(false);
        center = b.center;
        half = b.extents * kBoxShare;
        rot = engine::math::Identity();
    }
    engine::Physics::SyncTransforms();
    const int mask = ~layersToIgnore.value;
    for (engine::Collider* c :
         engine::Physics::OverlapBox(center, half, rot, mask, engine::QueryTriggerInteraction::Collide)) {
        if (c == col.get()) continue;
        const engine::Transform& t = c->transform();
        if (&t == &transform() || t.IsChildOf(&transform())) continue;
        return false;
    }
    return true;
}

void PlacementPreview::SetPositionBasedOnRaycast(engine::Vec3 point) {
    transform().SetPosition(point);
    isValid = ValidatePlacement();
    for (auto& r : renderers)
        if (r) r->material.color = isValid ? validMaterial : invalidMaterial;
}

void PlacementPreview::ShowPreview(bool show) { gameObject().SetActive(show); }

void PlacementPreview::ApplyRotation() { transform().SetRotation(engine::math::Euler(0.0f, currentRotationY, 0.0f)); }

void PlacementPreview::RotateBy(float degrees) {
    if (!gameObject().activeInHierarchy()) return;
    currentRotationY = Wrap(currentRotationY + degrees);
    ApplyRotation();
}

void PlacementPreview::SnapRotateBy(float degrees) {
    if (!gameObject().activeInHierarchy()) return;
    const float target = SnapTarget(currentRotationY, degrees);
    if (snapping_) StopCoroutine(snap_);
    snapping_ = true;
    snap_ = StartCoroutine(LerpRotationTo(target));
}

engine::Routine PlacementPreview::LerpRotationTo(float target) {
    for (;;) {
        float d = Wrap(target - currentRotationY);
        if (d > 180.0f) d -= 360.0f;
        if (std::fabs(d) <= kSnapDone) {
            currentRotationY = target;
            ApplyRotation();
            snapping_ = false;
            co_return;
        }
        currentRotationY += d * std::clamp(engine::Time::deltaTime * snapLerpSpeed, 0.0f, 1.0f);
        ApplyRotation();
        co_yield engine::WaitForNextFrame{};
    }
}
