#pragma once
// Places the ambient pedestrians and path cars: each on a randomly drawn path and a start
// waypoint no other object of the scene holds. The amounts follow the graphics settings;
// every change replaces all objects of that kind. A path drawn while all its waypoints are
// held ends that pass early (with a warning), so a pass may make fewer than asked.
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/GameObject.h"
#include "engine/content/Prefab.h"

class Pedestrian;
class PedestrianPath;

class PedestrianSpawner : public engine::Behaviour {
public:
    int maxPedestrianPeopleAmount = 10;
    int maxPedestrianCarAmount = 10;
    std::vector<engine::Ref<PedestrianPath>> pathPeople, pathCar;
    std::vector<engine::content::Prefab> peopleTemplates, carTemplates;
    engine::Ref<engine::Transform> parentPedestrianPeople, parentPedestrianCar;
    // Follow the graphics settings' amounts (off: only the calls below set them).
    bool FollowSettings = true;

    template <class V>
    void Visit(V& v) {
        v("maxPedestrianPeopleAmount", maxPedestrianPeopleAmount);
        v("maxPedestrianCarAmount", maxPedestrianCarAmount);
        v("pathPeople", pathPeople);
        v("pathCar", pathCar);
        v("peopleTemplates", peopleTemplates);
        v("carTemplates", carTemplates);
        v("parentPedestrianPeople", parentPedestrianPeople);
        v("parentPedestrianCar", parentPedestrianCar);
        v("FollowSettings", FollowSettings);
    }

    struct StartPointPathUsed {
        const PedestrianPath* indexPath = nullptr;
        int indexUsed = -1;
        engine::Ref<Pedestrian> owner;
    };

    std::vector<engine::Ref<Pedestrian>> pedestrianPeople, pedestrianCar;
    std::vector<StartPointPathUsed> indexUsedPathStartPoint;

    void SetPedestrianPeopleQuantity(int amount);
    void SetPedestrianCarQuantity(int amount);
    void DebugSpawnToMax();
    // A free start waypoint of the path, drawn uniformly, or -1.
    int GetUniqueRandomIndex(const PedestrianPath& path) const;

    void Update() override;

private:
    void SpawnKind(bool cars);
    void ClearKind(bool cars);
    int appliedPeople_ = -1;
    int appliedCars_ = -1;
};
