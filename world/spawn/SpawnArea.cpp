/*
 * Draws random points in a box around this object and spawns prefabs or scene-object copies there,
 * keeping them apart. Both SpawnObject overloads get their pose from PickPose, make the object,
 * then record its point in spawnedPositions, which IsPositionValid reads for later draws. A
 * recorded point blocks its surroundings until the caller hands it to ReleasePosition; nothing
 * here watches for a destroyed piece.
 */
#include "world/spawn/SpawnArea.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"

GRIYA_COMPONENT(SpawnArea);

namespace {
float Span(float centre, float extent) { return engine::Random::Range(centre - extent / 2.0f, centre + extent / 2.0f); }
}  // namespace

engine::Vec3 SpawnArea::GetRandomPositionInArea(WallRubbishPosition position) const {
    const engine::Vec3 p = transform().position();
    const engine::Vec3 v = transform().rotation() * areaSize;
    engine::Vec3 out;
    out.x = Span(p.x, v.x);
    out.y = Span(p.y, v.y);
    out.z = Span(p.z, v.z);
    // The drawn height is replaced while x and z stay random. With p.y = 2 and v.y = 3, Bottom
    // gives 0.5 and Top gives 3.5.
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
    // The comparison is strict, so a point exactly minimumDistance away passes, as does any point
    // while nothing is recorded.
    return std::none_of(spawnedPositions.begin(), spawnedPositions.end(),
                        [&](engine::Vec3 q) { return engine::math::Distance(point, q) < minimumDistance; });
}

bool SpawnArea::PickPose(WallRubbishPosition positionType, bool randomPosRot, engine::Vec3& position,
                         engine::Quat& rotation) const {
    // A given pose is accepted without a distance check, yet SpawnObject still records it, so it
    // blocks later random draws.
    if (!randomPosRot) return true;
    for (int i = 0; i < 99; ++i) {
        const engine::Vec3 candidate = GetRandomPositionInArea(positionType);
        if (IsPositionValid(candidate)) {
            position = candidate;
            rotation = transform().rotation();
            return true;
        }
    }
    engine::Log::Warning("Failed to find a valid spawn position after multiple attempts.");
    return false;
}

engine::GameObject* SpawnArea::SpawnObject(const engine::content::Prefab& prefab, WallRubbishPosition positionType,
                                           bool randomPosRot, engine::Vec3 position, engine::Quat rotation) {
    if (!PickPose(positionType, randomPosRot, position, rotation)) return nullptr;
    engine::GameObject* made = SpawnAtPosition(prefab, position, rotation);
    // Recorded after a successful spawn, so a prefab that yields no object leaves no blocked spot
    // behind.
    if (made) spawnedPositions.push_back(position);
    return made;
}

engine::GameObject* SpawnArea::SpawnObject(engine::GameObject& original, WallRubbishPosition positionType,
                                           bool randomPosRot, engine::Vec3 position, engine::Quat rotation) {
    if (!PickPose(positionType, randomPosRot, position, rotation)) return nullptr;
    engine::GameObject* made = engine::content::Instantiate(original, position, rotation);
    if (!made) return nullptr;
    made->SetActive(true);
    spawnedPositions.push_back(position);
    return made;
}

engine::GameObject* SpawnArea::SpawnAtPosition(const engine::content::Prefab& prefab, engine::Vec3 position,
                                               engine::Quat rotation) const {
    if (!prefab.valid()) return nullptr;
    return engine::content::Instantiate(prefab, position, rotation);
}

void SpawnArea::ReleasePosition(engine::Vec3 point) {
    // The match is by equality, so pass the point as it was recorded, not where the piece has
    // since moved. One entry goes; a duplicate stays.
    auto it = std::find(spawnedPositions.begin(), spawnedPositions.end(), point);
    if (it != spawnedPositions.end()) spawnedPositions.erase(it);
}
