#pragma once
// A pedestrian or path car: it loops along its path on a closed Catmull-Rom tween at a fixed
// speed, starting from the waypoint it was given. Unless told to ignore obstacles it casts a
// short ray from each ray origin every physics step; a hit pauses it, and 0.3 to 1 s after
// the rays clear it walks on (pausing again at once when something is still there).
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Tween.h"

class PedestrianPath;

class Pedestrian : public engine::Behaviour {
public:
    bool ignoreObstacle = false;
    float moveSpeed = 1.4f;
    float detectionRange = 2.0f;
    int obstacleLayer = 0;
    std::vector<engine::Ref<engine::Transform>> rayOrigins;

    template <class V>
    void Visit(V& v) {
        v("ignoreObstacle", ignoreObstacle);
        v("moveSpeed", moveSpeed);
        v("detectionRange", detectionRange);
        v("obstacleLayer", obstacleLayer);
        v("rayOrigins", rayOrigins);
    }

    static constexpr float kResumeMin = 0.3f;
    static constexpr float kResumeMax = 1.0f;

    engine::Event<> OnMove;
    engine::Event<> OnStop;
    bool isObstacleDetected = false;
    bool isDelaying = false;
    engine::Ref<PedestrianPath> pathToCopy;
    engine::Tween pathTween;

    void Setup(PedestrianPath& path, int startPointIndex);
    void PauseDoPath();
    void ResumeDoPath();

    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Run(const std::vector<engine::Vec3>& route);
    engine::Routine ResumeAfterDelay();
};
