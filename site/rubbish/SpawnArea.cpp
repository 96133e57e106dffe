/*
 * Places copies of a prefab at random points in a box and keeps them apart. SpawnObject draws
 * candidates until one lies far enough from every recorded point, instantiates the prefab there
 * and records the point. The record is shared state: a point blocks its surroundings until the
 * owner of the copy hands it back through ReleasePosition.
 */
#include "site/rubbish/SpawnArea.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"

GRIYA_COMPONENT(SpawnArea);

namespace {
// The extent is the full width, half to each side: centre 2 and extent 4 draw from 0 to 4.
float Span(float centre, float extent) {
    return engine::Random::Range(centre - extent / 2.0f, centre + extent / 2.0f);
}
}  // namespace

engine::Vec3 SpawnArea::GetRandomPositionInArea(WallRubbishPosition position) const {
    const engine::Vec3 p = transform().position();
    // The size is turned with the box, then used as widths along the world axes around its
    // position.
    const engine::Vec3 v = transform().rotation() * areaSize;
    engine::Vec3 out;
    out.x = Span(p.x, v.x);
    out.y = Span(p.y, v.y);
    out.z = Span(p.z, v.z);
    // Bottom and Top replace the drawn height with a face of the box: at height 2 with a vertical
    // extent of 4 they give 0 and 4. Other values keep the random height.
    if (position == WallRubbishPosition::Bottom) out.y = p.y - v.y / 2.0f;
    if (position == WallRubbishPosition::Top) out.y = p.y + v.y / 2.0f;
    return out;
}

engine::Vec3 SpawnArea::GetRandomPositionInArea() const {
    const engine::Vec3 p = transform().position();
    const engine::Vec3 v = transform().rotation() * areaSize;
    engine::Vec3 out;
    out.x = Span(p.x, v.x);
    out.z = Span(p.z, v.z);
    out.y = p.y + v.y / 2.0f;
    return out;
}

bool SpawnArea::IsPositionValid(engine::Vec3 point) const {
    return std::none_of(spawnedPositions.begin(), spawnedPositions.end(), [&](engine::Vec3 q) {
        // A point exactly minimumDistance away is still accepted, and an empty record accepts
        // every point.
        return engine::math::Distance(point, q) < minimumDistance;
    });
}

engine::GameObject* SpawnArea::SpawnObject(const engine::content::Prefab& prefab, WallRubbishPosition positionType,
                                           bool randomPosRot, engine::Vec3 position, engine::Quat rotation) {
    // With randomPosRot the passed position and rotation are overwritten; without it they are used
    // as given, with no distance check, though the point is still recorded.
    if (randomPosRot) {
        bool found = false;
        for (int i = 0; i < 99 && !found; ++i) {
            const engine::Vec3 candidate = GetRandomPositionInArea(positionType);
            if (IsPositionValid(candidate)) {
                position = candidate;
                found = true;
            }
        }
        if (!found) {
            engine::Log::Warning("Failed to find a valid spawn position after multiple attempts.");
            return nullptr;
        }
        rotation = transform().rotation();
    }
    engine::GameObject* made = SpawnAtPosition(prefab, position, rotation);
    // Recorded only once the copy exists, so an invalid prefab takes up no point.
    if (made) spawnedPositions.push_back(position);
    return made;
}

engine::GameObject* SpawnArea::SpawnAtPosition(const engine::content::Prefab& prefab, engine::Vec3 position,
                                               engine::Quat rotation) const {
    if (!prefab.valid()) return nullptr;
    return engine::content::Instantiate(prefab, position, rotation);
}

void SpawnArea::ReleasePosition(engine::Vec3 point) {
    // The match is by equality, so callers must pass the point as it was recorded, not where the
    // piece lies now. One entry is erased, and an unknown point changes nothing.
    auto it = std::find(spawnedPositions.begin(), spawnedPositions.end(), point);
    if (it != spawnedPositions.end()) spawnedPositions.erase(it);
}
