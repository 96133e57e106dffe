/*
 * Turns a path's child objects into a looping tween and stops or restarts that tween as rays
 * report obstacles. Setup orders the waypoints and dresses the pedestrian, then Run starts the
 * tween; from there FixedUpdate and ResumeAfterDelay share isObstacleDetected and isDelaying to
 * decide when it pauses. OnMove and OnStop tell listeners about each change.
 */
#include "world/traffic/Pedestrian.h"

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "world/traffic/PedestrianPath.h"
#include "world/traffic/PedestrianRandomizer.h"

GRIYA_COMPONENT(Pedestrian);
GRIYA_COMPONENT(PedestrianPath);

std::vector<engine::Vec3> PedestrianPath::Waypoints() const {
    std::vector<engine::Vec3> out;
    for (int i = 0; i < transform().childCount(); ++i) out.push_back(transform().GetChild(i)->position());
    return out;
}

void Pedestrian::Setup(PedestrianPath& path, int startPointIndex) {
    pathToCopy = &path;
    const std::vector<engine::Vec3> points = path.Waypoints();
    // Run reads route[0] and route[1], so a shorter route must not get past here.
    if (points.size() < 2) {
        engine::Log::Warning("Pedestrian: path " + path.gameObject().name + " needs two waypoints");
        return;
    }
    std::vector<engine::Vec3> route;
    const size_t n = points.size();
    // The list is rotated, not cut: with four waypoints and start 2 the route is 2, 3, 0, 1.
    for (size_t i = 0; i < n; ++i) route.push_back(points[(static_cast<size_t>(startPointIndex) + i) % n]);
    if (auto* randomizer = gameObject().GetComponent<PedestrianRandomizer>()) randomizer->Randomize();
    Run(route);
}

void Pedestrian::Run(const std::vector<engine::Vec3>& route) {
    transform().SetPosition(route[0]);
    transform().SetRotation(engine::math::Identity());
    const engine::Vec3 ahead = route[1] - route[0];
    // Normalising a zero vector would give NaN, so two coinciding waypoints keep the identity
    // rotation.
    if (glm::length(ahead) > 1e-4f) transform().SetRotation(engine::math::LookRotation(glm::normalize(ahead)));
    float length = 0.0f;
    // The modulo adds the closing leg back to the start. A square with sides of 10 has length 40,
    // which takes 20 s at speed 2.
    for (size_t i = 0; i < route.size(); ++i) length += glm::length(route[(i + 1) % route.size()] - route[i]);
    const float duration = moveSpeed > 0.0f ? length / moveSpeed : 1.0f;
    pathTween = engine::Tweens::Path(transform(), route, duration)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Restart)
                    .SetLookAhead(0.01f)
                    .SetLink(this);
    OnMove.Invoke();
}

void Pedestrian::PauseDoPath() {
    pathTween.Pause();
    OnStop.Invoke();
}

void Pedestrian::ResumeDoPath() {
    pathTween.Play();
    OnMove.Invoke();
}

void Pedestrian::FixedUpdate() {
    if (ignoreObstacle) return;
    bool hit = false;
    for (auto& origin : rayOrigins) {
        if (!origin) continue;
        if (engine::Physics::Raycast(origin->position(), origin->forward(), detectionRange, obstacleLayer)) {
            hit = true;
            break;
        }
    }
    if (hit) {
        if (!isObstacleDetected) {
            PauseDoPath();
            isObstacleDetected = true;
        }
    } else if (isObstacleDetected && !isDelaying) {
        // isDelaying keeps the following physics steps from starting a second resume while the
        // first still waits.
        StartCoroutine(ResumeAfterDelay());
    }
}

engine::Routine Pedestrian::ResumeAfterDelay() {
    isDelaying = true;
    co_yield engine::WaitForSeconds{engine::Random::Range(kResumeMin, kResumeMax)};
    ResumeDoPath();
    // Cleared once the tween runs again, so a ray that still hits at the next physics step counts
    // as a new obstacle and pauses it.
    isObstacleDetected = false;
    isDelaying = false;
}

void Pedestrian::OnDestroy() { pathTween.Kill(); }
