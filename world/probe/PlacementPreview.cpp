/*
 * Poses a placing preview, tests whether its spot is free and tints it with the result. Init must
 * run first, because it collects the renderers that get tinted and reads the starting angle. After
 * that each new aim point moves the preview, and the check's result is kept in isValid for whoever
 * confirms the placement. Both rotation methods share angle_ as the heading.
 */
#include "world/probe/PlacementPreview.h"

#include <cmath>

#include "engine/base/GameObject.h"
#include "engine/base/Transform.h"
#include "engine/base/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

GRIYA_COMPONENT(PlacementPreview);

void PlacementPreview::Init() {
    SetEnabled(true);
    gameObject().SetActive(true);
    renderers_.clear();
    for (auto* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) renderers_.emplace_back(r);
    // Validate still reads the switched-off box for its size and centre.
    for (auto* c : gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    angle_ = engine::math::WrapDegrees(transform().eulerAngles().y);
}

bool PlacementPreview::Validate() {
    auto* box = gameObject().GetComponentInChildren<engine::BoxCollider>(true);
    engine::Vec3 center = transform().position();
    engine::Vec3 half(0.5f);
    engine::Quat rot = transform().rotation();
    if (box) {
        center = box->transform().TransformPoint(box->center);
        // OverlapBox takes half extents: a side of 2 at scale 1 gives 2 * 0.95 * 0.5 = 0.95, so a
        // neighbour just touching it does not count.
        half = box->size * box->transform().lossyScale() * (kBoxShare * 0.5f);
        rot = box->transform().rotation();
    }
    engine::Physics::SyncTransforms();
    const int mask = ~ignoredLayers.value;
    for (engine::Collider* c : engine::Physics::OverlapBox(center, half, rot, mask, engine::QueryTriggerInteraction::Collide)) {
        const engine::Transform& t = c->transform();
        if (&t == &transform() || t.IsChildOf(&transform())) continue;
        return false;
    }
    return true;
}

void PlacementPreview::SetPositionBasedOnRaycast(engine::Vec3 point) {
    transform().SetPosition(point);
    // Checking on each move also takes in a turn made since the last one.
    isValid = Validate();
    for (auto& r : renderers_)
        if (r) r->material.color = isValid ? validColor : invalidColor;
}

void PlacementPreview::ShowPreview(bool show) { gameObject().SetActive(show); }

void PlacementPreview::SnapRotateBy(float degrees) {
    if (!gameObject().activeInHierarchy()) return;
    // The target angle is stored before the easing ends, so a second step builds on it. From 100,
    // a step of 90 gives 190, which rounds to 180.
    angle_ = engine::math::WrapDegrees(std::round((angle_ + degrees) / 90.0f) * 90.0f);
    engine::Tweens::Kill(&transform());
    engine::Tweens::Rotate(transform(), engine::Vec3(0.0f, angle_, 0.0f), kSnapSeconds);
}

void PlacementPreview::RotateBy(float degrees) {
    if (!gameObject().activeInHierarchy()) return;
    // A snap still easing would overwrite the rotation set below.
    engine::Tweens::Kill(&transform());
    angle_ = engine::math::WrapDegrees(angle_ + degrees);
    transform().SetRotation(engine::math::Euler(0.0f, angle_, 0.0f));
}
