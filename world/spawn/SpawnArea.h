#pragma once
// A box in the scene that yields random points inside it or on its top face. Points it
// spawned at are kept so that new pieces keep minimumDistance from them; a point is given
// back with ReleasePosition when its piece is gone, so a busy box does not fill up for good.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/base/Math.h"
#include "engine/content/Prefab.h"
#include "engine/data/Visit.h"

// Where in the height of its box a piece is placed.
enum class WallRubbishPosition { Random = 0, Bottom = 1, Top = 2 };

template <>
struct engine::data::EnumNames<WallRubbishPosition> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Random", 0}, {"Bottom", 1}, {"Top", 2}};
        return n;
    }
};

class SpawnArea : public engine::Behaviour {
public:
    engine::Vec3 areaSize{1.0f};
    float minimumDistance = 0.5f;

    template <class V>
    void Visit(V& v) {
        v("areaSize", areaSize);
        v("minimumDistance", minimumDistance);
    }

    std::vector<engine::Vec3> spawnedPositions;

    // A point in the axis-aligned box spanned by the turned size; Bottom and Top pin the height.
    engine::Vec3 GetRandomPositionInArea(WallRubbishPosition position) const;
    // A point on the top face.
    engine::Vec3 GetRandomPositionInArea() const;
    bool IsPositionValid(engine::Vec3 point) const;
    // With randomPosRot, up to 99 random points are tried and the first valid one is used with
    // the box's rotation (none valid: a warning, nothing made); otherwise the given pose is used.
    engine::GameObject* SpawnObject(const engine::content::Prefab& prefab, WallRubbishPosition positionType,
                                    bool randomPosRot, engine::Vec3 position = engine::Vec3{0.0f},
                                    engine::Quat rotation = engine::math::Identity());
    // The same with a copy of a scene object, made active.
    engine::GameObject* SpawnObject(engine::GameObject& original, WallRubbishPosition positionType, bool randomPosRot,
                                    engine::Vec3 position = engine::Vec3{0.0f},
                                    engine::Quat rotation = engine::math::Identity());
    engine::GameObject* SpawnAtPosition(const engine::content::Prefab& prefab, engine::Vec3 position,
                                        engine::Quat rotation) const;
    // Forgets one recorded point equal to this one (the piece spawned there is gone).
    void ReleasePosition(engine::Vec3 point);
    engine::Vec3 GetAreaSize() const { return areaSize; }

private:
    // The point to spawn at: with randomPosRot the first valid random one (false: none valid).
    bool PickPose(WallRubbishPosition positionType, bool randomPosRot, engine::Vec3& position,
                  engine::Quat& rotation) const;
};
