/*
 * Moves agents through Detour's crowd and keeps obstacles standing in it as motionless crowd
 * agents. Enabling a component registers it with NavWorld and Join adds it to the crowd;
 * crowdIndex_ is its place there, or -1 while it is out. On each frame with a crowd,
 * NavWorld::Update runs BeforeCrowd, advances the crowd, then runs AfterCrowd, with Hold pinning
 * the obstacles before and after that advance. An index means something only for the crowd that
 * gave it, so Leave must run before that crowd is freed.
 */
#include "engine/nav/NavMeshAgent.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>

#include "engine/base/Frame.h"
#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavWorld.h"

namespace engine {

namespace {
// Closer than this to the end of the path counts as there.
constexpr float kArrive = 0.05f;
// Bounds the corner buffers on the stack; findStraightPath stops writing at this many corners.
constexpr int kMaxCorners = 256;

// Null when the runtime or the world is gone, which can happen during teardown. Destructors and
// OnDisable therefore use this and not NavWorld::Current(), whose reference has no way to say that
// there is no world.
NavWorld* Existing() { return Runtime::HasCurrent() ? Runtime::Current().Find<NavWorld>() : nullptr; }

Vec3 V(const float* f) { return {f[0], f[1], f[2]}; }

// Builds the crowd's view of the agent, clamping sizes and speeds to usable values. A stopped
// agent gets a top speed of 0 but keeps its target, so clearing the stop lets it carry on along
// the same path.
dtCrowdAgentParams Params(const NavMeshAgent& a, NavWorld& w, bool stopped) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.05f);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = stopped ? 0.0f : std::max(a.speed, 0.0f);
    // Ranges grow with the radius: 0.5 gives a neighbour range of 6 and a path optimization range
    // of 15.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // An index into the four avoidance settings that NavWorld's Load fills, so avoidanceQuality_
    // must be up to date before this function runs.
    p.obstacleAvoidanceType = static_cast<unsigned char>(a.avoidanceQuality());
    // May claim a new filter slot in the crowd when this mask has not been seen since the last
    // bake.
    p.queryFilterType = static_cast<unsigned char>(w.FilterSlot(a.areaMask));
    p.separationWeight = 2.0f;
    return p;
}
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    if (auto* w = Existing()) {
        Leave(*w);
        w->Unregister(this);
    }
}

// Registration comes first and stays even if Join fails, because BakeGeometry joins the registered
// agents again after the next successful bake.
void NavMeshAgent::OnEnable() {
    NavWorld& w = NavWorld::Current();
    w.Register(this);
    registered_ = true;
    Join(w);
}

void NavMeshAgent::OnDisable() {
    if (auto* w = Existing()) {
        Leave(*w);
        w->Unregister(this);
    }
    registered_ = false;
}

// Puts the agent in the crowd at the navmesh point nearest its foot. Does nothing when it is
// already in or when there is no crowd. If it fails, BeforeCrowd does not retry; a new bake, Warp
// or enabling it again does.
void NavMeshAgent::Join(NavWorld& w) {
    if (crowdIndex_ >= 0 || !w.crowd()) return;
    Vec3 p = transform().position() - Vec3(0.0f, baseOffset, 0.0f);
    // Half extents of the search box. The default radius 0.5 and height 2 reach 1 to each side and
    // 2 up and down.
    float ext[3] = {radius + 0.5f, height * 0.75f + 0.5f, radius + 0.5f};
    dtPolyRef ref = 0;
    float nearest[3];
    w.query()->findNearestPoly(&p.x, ext, w.Filter(areaMask), &ref, nearest);
    if (!ref) {
        Log::Warning("NavMeshAgent " + name() + ": not close enough to the navmesh");
        return;
    }
    // Must come before Params, which copies the quality into the crowd parameters.
    avoidanceQuality_ = w.AvoidanceQualityFor(V(nearest), avoidanceQuality_);
    dtCrowdAgentParams params = Params(*this, w, isStopped_);
    int idx = w.crowd()->addAgent(nearest, &params);
    if (idx < 0) {
        Log::Error("NavMeshAgent " + name() + ": the crowd is full");
        return;
    }
    crowdIndex_ = idx;
    pathPending_ = hasPath_ = false;
    velocity_ = Vec3(0.0f);
    // The same six values in the same order as the array in BeforeCrowd, which compares against
    // these to see what changed. Keep both lists in step.
    appliedParams_[0] = params.maxSpeed;
    appliedParams_[1] = acceleration;
    appliedParams_[2] = radius;
    appliedParams_[3] = height;
    appliedParams_[4] = static_cast<float>(areaMask);
    appliedParams_[5] = static_cast<float>(avoidanceQuality_);
    if (updatePosition) transform().SetPosition(V(nearest) + Vec3(0.0f, baseOffset, 0.0f));
    // The position is read back from the Transform, so that rounding in the Transform is not taken
    // for a move by hand in BeforeCrowd.
    lastWritten_ = transform().position();
}

// May be called repeatedly. Drops the path state but keeps destination_, and clears the index even
// when the crowd is already gone.
void NavMeshAgent::Leave(NavWorld& w) {
    if (crowdIndex_ >= 0 && w.crowd()) w.crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    pathPending_ = hasPath_ = false;
    velocity_ = Vec3(0.0f);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    NavWorld* w = Existing();
    if (crowdIndex_ < 0 || !w || !w->crowd()) {
        Log::Warning("SetDestination can only be called on an active agent that has been placed on a NavMesh (" +
                     name() + ")");
        return false;
    }
    // Half extents again: a target up to 2 away sideways and 4 vertically can snap to the navmesh.
    // destination_ then holds the snapped point, not the one asked for.
    float ext[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef ref = 0;
    float nearest[3];
    w->query()->findNearestPoly(&target.x, ext, w->Filter(areaMask), &ref, nearest);
    if (!ref) return false;
    // The agent's own state changes only after the crowd accepts the request, so a refused call
    // leaves the earlier path in use.
    if (!w->crowd()->requestMoveTarget(crowdIndex_, ref, nearest)) return false;
    destination_ = V(nearest);
    pathPending_ = true;
    hasPath_ = false;
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    remaining_ = std::numeric_limits<float>::infinity();
    return true;
}

void NavMeshAgent::ResetPath() {
    NavWorld* w = Existing();
    if (crowdIndex_ >= 0 && w && w->crowd()) w->crowd()->resetMoveTarget(crowdIndex_);
    pathPending_ = hasPath_ = false;
    // With no path left, the remaining distance is the straight line to the last destination.
    remaining_ = glm::length(destination_ - nextPosition());
}

// Needs a registered agent but not one in the crowd, so it can also place an agent whose Join
// failed. The point is looked up before Leave, so when none is near the agent keeps its place and
// its path.
bool NavMeshAgent::Warp(Vec3 position) {
    NavWorld* w = Existing();
    if (!registered_ || !w || !w->crowd()) return false;
    float ext[3] = {radius + 0.5f, height * 0.75f + 0.5f, radius + 0.5f};
    Vec3 p = position - Vec3(0.0f, baseOffset, 0.0f);
    dtPolyRef ref = 0;
    float nearest[3];
    w->query()->findNearestPoly(&p.x, ext, w->Filter(areaMask), &ref, nearest);
    if (!ref) return false;
    Leave(*w);
    // Join starts from the Transform, so it has to be moved first, even when updatePosition is
    // off.
    transform().SetPosition(V(nearest) + Vec3(0.0f, baseOffset, 0.0f));
    Join(*w);
    return crowdIndex_ >= 0;
}

// The point on the ground, without baseOffset, whether it comes from the crowd or from the
// Transform.
Vec3 NavMeshAgent::nextPosition() const {
    NavWorld* w = Existing();
    if (crowdIndex_ >= 0 && w && w->crowd()) return V(w->crowd()->getAgent(crowdIndex_)->npos);
    return transform().position() - Vec3(0.0f, baseOffset, 0.0f);
}

float NavMeshAgent::remainingDistance() const {
    if (pathPending_) return std::numeric_limits<float>::infinity();
    if (!hasPath_) return remaining_;
    // The full walk along the path is done at most once a frame for repeated callers. AfterCrowd
    // resets the frame number, since the agent has moved by then.
    if (remainingFrame_ != Time::frameCount) {
        remainingCache_ = ComputeRemaining();
        remainingFrame_ = Time::frameCount;
    }
    return remainingCache_;
}

// Sums the straight pieces between the corners of the corridor. A path of 3 to a corner and then 4
// to the target gives 7, although the target is only 5 away in a direct line.
float NavMeshAgent::ComputeRemaining() const {
    NavWorld* w = Existing();
    if (crowdIndex_ < 0 || !w || !w->crowd()) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = w->crowd()->getAgent(crowdIndex_);
    const dtPolyRef* polys = ag->corridor.getPath();
    int n = ag->corridor.getPathCount();
    if (n <= 0) return dtVdist(ag->npos, ag->targetPos);
    float corners[kMaxCorners * 3];
    int count = 0;
    w->query()->findStraightPath(ag->npos, ag->targetPos, polys, n, corners, nullptr, nullptr, &count, kMaxCorners);
    float d = 0.0f;
    const float* prev = ag->npos;
    for (int i = 0; i < count; ++i) {
        d += dtVdist(prev, &corners[i * 3]);
        prev = &corners[i * 3];
    }
    if (count == 0) d = dtVdist(ag->npos, ag->targetPos);
    return d;
}

// Without a path the result has no corners and the status PathInvalid.
NavMeshPath NavMeshAgent::path() const {
    NavMeshPath out;
    NavWorld* w = Existing();
    if (!hasPath_ || crowdIndex_ < 0 || !w || !w->crowd()) return out;
    const dtCrowdAgent* ag = w->crowd()->getAgent(crowdIndex_);
    float corners[kMaxCorners * 3];
    int count = 0;
    w->query()->findStraightPath(ag->npos, ag->targetPos, ag->corridor.getPath(), ag->corridor.getPathCount(), corners,
                                 nullptr, nullptr, &count, kMaxCorners);
    for (int i = 0; i < count; ++i) out.corners.push_back(V(&corners[i * 3]));
    out.status = pathStatus_;
    return out;
}

void NavMeshAgent::BeforeCrowd(NavWorld& w) {
    if (crowdIndex_ < 0) return;
    // Moved by hand since the last frame: the agent goes where the Transform was put.
    if (updatePosition && glm::length(transform().position() - lastWritten_) > 1e-3f) {
        // Saved before Warp, whose Leave clears both flags; the path is then requested again from
        // the new place.
        bool moving = hasPath_ || pathPending_;
        Vec3 dest = destination_;
        // Put down too far from the navmesh: the agent leaves the crowd and its Transform stays
        // where it was set.
        if (!Warp(transform().position())) {
            Leave(w);
            return;
        }
        if (moving) SetDestination(dest);
    }
    // Follows the camera distance each frame; a changed quality reaches the crowd through the
    // comparison below.
    avoidanceQuality_ = w.AvoidanceQualityFor(nextPosition(), avoidanceQuality_);
    float now[6] = {isStopped_ ? 0.0f : speed,
                    acceleration,
                    radius,
                    height,
                    static_cast<float>(areaMask),
                    static_cast<float>(avoidanceQuality_)};
    if (!std::equal(std::begin(now), std::end(now), std::begin(appliedParams_))) {
        dtCrowdAgentParams p = Params(*this, w, isStopped_);
        w.crowd()->updateAgentParameters(crowdIndex_, &p);
        std::copy(std::begin(now), std::end(now), std::begin(appliedParams_));
    }
}

// Takes the crowd's result back: settles a pending path, detects arrival, then writes the
// Transform.
void NavMeshAgent::AfterCrowd(NavWorld& w, float dt) {
    if (crowdIndex_ < 0) return;
    dtCrowdAgent* ag = w.crowd()->getEditableAgent(crowdIndex_);
    // Any other target state means the crowd is still searching, so the path stays pending.
    if (pathPending_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            pathPending_ = false;
            hasPath_ = true;
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
            pathPending_ = false;
            hasPath_ = false;
            pathStatus_ = NavMeshPathStatus::PathInvalid;
        }
    }
    if (hasPath_) {
        pathStatus_ = ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
        // The crowd's next corners give the distance when the path's end is among them, and a
        // lower bound otherwise (the full path is walked only when asked for).
        float rem = 0.0f;
        const float* prev = ag->npos;
        bool endSeen = false;
        for (int i = 0; i < ag->ncorners; ++i) {
            rem += dtVdist(prev, &ag->cornerVerts[i * 3]);
            prev = &ag->cornerVerts[i * 3];
            endSeen = endSeen || (ag->cornerFlags[i] & DT_STRAIGHTPATH_END);
        }
        if (ag->ncorners == 0) rem = dtVdist(ag->npos, ag->targetPos);
        else if (!endSeen) rem += dtVdist(prev, ag->targetPos);
        // The lower bound can be small while the real path is long, as with a target 1 away behind
        // a wall and 12 away on foot. It is checked against the full path before the move is
        // ended.
        if (rem <= std::max(stoppingDistance, kArrive) && !endSeen && ag->ncorners > 0) rem = ComputeRemaining();
        if (rem <= std::max(stoppingDistance, kArrive)) {
            // The move is over: stand still here (at the very end when no stopping distance).
            if (stoppingDistance < kArrive) {
                dtVcopy(ag->npos, ag->targetPos);
                rem = 0.0f;
            }
            // Both the target and the velocities are cleared; with leftover velocity the agent
            // would slide on past its stopping point.
            w.crowd()->resetMoveTarget(crowdIndex_);
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            hasPath_ = false;
        }
        remaining_ = rem;
        remainingFrame_ = -1;
    }
    velocity_ = V(ag->vel);
    if (updatePosition) {
        transform().SetPosition(V(ag->npos) + Vec3(0.0f, baseOffset, 0.0f));
        lastWritten_ = transform().position();
    }
    // Facing ignores vertical speed, so agents do not tilt on slopes, and very slow movement does
    // not turn them.
    Vec3 flat(velocity_.x, 0.0f, velocity_.z);
    if (updateRotation && glm::length(flat) > 0.1f && dt > 0.0f) {
        Quat target = math::LookRotation(flat);
        // At 120 degrees per second and a frame of 1/60 s the turn is at most 2 degrees.
        transform().SetRotation(math::RotateTowards(transform().rotation(), target, angularSpeed * dt));
    }
}

// Obstacles ------------------------------------------------------------------------------

NavMeshObstacle::~NavMeshObstacle() {
    if (auto* w = Existing()) {
        Leave(*w);
        w->Unregister(this);
    }
}

void NavMeshObstacle::OnEnable() {
    NavWorld& w = NavWorld::Current();
    w.Register(this);
    Join(w);
}

void NavMeshObstacle::OnDisable() {
    if (auto* w = Existing()) {
        Leave(*w);
        w->Unregister(this);
    }
}

// Adds a still agent at the navmesh point nearest the obstacle's centre. Its radius is half the
// longer horizontal side after scaling: a size of 2 by 4.5 gives 2.25.
void NavMeshObstacle::Join(NavWorld& w) {
    if (crowdIndex_ >= 0 || !w.crowd()) return;
    Vec3 scale = glm::abs(transform().lossyScale());
    Vec3 p = transform().TransformPoint(center);
    float r = 0.5f * std::max(size.x * scale.x, size.z * scale.z);
    float ext[3] = {r + 0.5f, size.y * scale.y + 1.0f, r + 0.5f};
    dtPolyRef ref = 0;
    float nearest[3];
    w.query()->findNearestPoly(&p.x, ext, w.Filter(-1), &ref, nearest);
    // Hold tries again every frame, so a message here would be repeated just as often.
    if (!ref) return;
    dtCrowdAgentParams params{};
    params.radius = std::max(r, 0.05f);
    params.height = std::max(size.y * scale.y, 0.1f);
    params.maxAcceleration = 0.0f;
    params.maxSpeed = 0.0f;
    params.collisionQueryRange = params.radius * 4.0f;
    params.pathOptimizationRange = 0.0f;
    params.updateFlags = 0;
    crowdIndex_ = w.crowd()->addAgent(nearest, &params);
    // anchor_ is the unsnapped point, used to notice that the object moved; placed_ is the snapped
    // point it is held at.
    anchor_ = p;
    placed_ = V(nearest);
}

void NavMeshObstacle::Leave(NavWorld& w) {
    if (crowdIndex_ >= 0 && w.crowd()) w.crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
}

// Runs before and after the crowd's step. It also joins obstacles that are not in the crowd yet,
// for example after one came near enough to the navmesh.
void NavMeshObstacle::Hold(NavWorld& w) {
    if (crowdIndex_ < 0) {
        Join(w);
        if (crowdIndex_ < 0) return;
    }
    Vec3 p = transform().TransformPoint(center);
    // Rejoining makes the crowd look up the polygon for the new place; changing npos alone would
    // leave the agent tied to the old one.
    if (glm::length(p - anchor_) > 1e-3f) {  // its object moved
        Leave(w);
        Join(w);
        if (crowdIndex_ < 0) return;
    }
    // Stays where it was put, whatever the crowd's push-apart did.
    dtCrowdAgent* ag = w.crowd()->getEditableAgent(crowdIndex_);
    dtVcopy(ag->npos, &placed_.x);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
}

GRIYA_COMPONENT(NavMeshAgent);
GRIYA_COMPONENT(NavMeshObstacle);
GRIYA_COMPONENT(NavMeshSource);

}  // namespace engine
