#pragma once
// The navigation of one run, over Recast/Detour: a navmesh baked from the scene's solid
// static colliders, path and position queries on it, and a DetourCrowd that moves every
// enabled NavMeshAgent with local avoidance once per frame (FramePhase::Animate, after
// Update and the routines). A bake of the same geometry and settings within the process
// reuses the first bake's data, and a bake made by an earlier run is loaded from the bake
// folder (see engine/nav/BakeFile.h) instead of baked again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/Frame.h"
#include "engine/base/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"

class dtCrowd;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

class NavWorld : public RuntimeService {
public:
    static constexpr int kMaxAgents = 1024;

    NavWorld();
    ~NavWorld() override;
    static NavWorld& Current();

    NavMeshBuildSettings settings;
    // Bake again whenever a scene finishes loading.
    bool bakeOnSceneLoad = true;

    // Triangles (world space) with one area per triangle: 0 blocks, n walks as area n - 1.
    struct Geometry {
        std::vector<float> vertices;  // x, y, z per vertex
        std::vector<int> triangles;
        std::vector<unsigned char> areas;
        // Footprints whose walkable surface gets another area (0 blocks) after the voxel
        // pass, so thin overlays (a painted road) are not lost in the surface below.
        struct Volume {
            std::vector<float> footprint;  // convex, x, y, z per corner (y unused)
            float minY = 0.0f, maxY = 0.0f;
            unsigned char area = 0;
        };
        std::vector<Volume> volumes;
        void AddVolume(const std::vector<Vec3>& points, unsigned char area);
        void AddTriangle(Vec3 a, Vec3 b, Vec3 c, unsigned char area);
        void AddBox(const Mat4& toWorld, Vec3 center, Vec3 size, unsigned char area);
    };
    // The scene's solid static colliders (and NavMeshSource markers) as bake input.
    Geometry CollectGeometry() const;

    // Bakes from the scene; false when nothing walkable was found (the old navmesh is gone).
    bool Bake();
    bool BakeGeometry(const Geometry& geometry);
    bool HasNavMesh() const;
    // The content key of a bake: the geometry and the settings that shape the navmesh.
    uint64_t BakeKey(const Geometry& geometry) const;
    uint64_t lastBakeHash() const { return lastHash_; }
    // Where the last bake's data came from: Recast, this world's bakes, or the bake folder.
    enum class BakeSource { Baked, Memory, Disk };
    BakeSource lastBakeSource() const { return lastSource_; }
    bool lastBakeFromCache() const { return lastSource_ == BakeSource::Memory; }
    // The bakes this world keeps by content hash (it lives and dies with the world); the
    // bake folder is left as it is.
    void ClearBakeCache();

    // The folder bakes are kept in between runs, for every world of the process; empty keeps
    // none. Until set, engine::nav::DefaultBakeFolder().
    static void SetBakeFolder(const std::filesystem::path& folder);
    static std::filesystem::path BakeFolder();

    bool SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance, int areaMask) const;
    bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) const;

    // Agents farther than this from the main camera steer round each other at the lowest
    // avoidance quality (DetourCrowd samples a fraction of the velocities); nearer ones, and
    // every agent while there is no camera, at the highest, so what the player sees close by
    // is as before. A tenth more distance is needed to go low, so none flickers at the edge.
    float fullAvoidanceDistance = 40.0f;
    static constexpr int kNearAvoidance = 3, kFarAvoidance = 0;
    // The quality for an agent at `position` that has `current` now.
    int AvoidanceQualityFor(Vec3 position, int current) const;

    // One crowd step: agents and obstacles in, DetourCrowd update, poses out.
    void Update(float dt);
    // Seconds spent inside DetourCrowd's own update, summed since the world was made.
    double librarySeconds() const { return librarySeconds_; }

    // For agents and obstacles.
    dtCrowd* crowd();
    const dtNavMeshQuery* query() const;
    // The crowd filter slot for an area mask (slots are shared by equal masks).
    int FilterSlot(int areaMask);
    const dtQueryFilter* Filter(int areaMask) const;
    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);
    void Register(NavMeshObstacle* o);
    void Unregister(NavMeshObstacle* o);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    uint64_t lastHash_ = 0;
    BakeSource lastSource_ = BakeSource::Baked;
    double librarySeconds_ = 0.0;
    ListenerId animateHook_ = 0, sceneListener_ = 0;
};

// Navigation queries on the current run, as game code calls them.
class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static bool SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    static bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
    // "Walkable" 0, "Not Walkable" 1, "Jump" 2; -1 for other names.
    static int GetAreaFromName(const std::string& name);
};

}  // namespace engine
