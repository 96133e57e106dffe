#pragma once
// The agent size and voxel resolution a navmesh is baked for.
namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;     // highest step an agent walks up
    float agentSlope = 45.0f;    // steepest walkable slope, degrees
    float cellSize = 0.2f;       // horizontal voxel size
    float cellHeight = 0.1f;     // vertical voxel size
    float minRegionArea = 2.0f;  // square metres; smaller islands are dropped
    int layerMask = -1;          // layers of the colliders that are baked

    template <class V>
    void Visit(V& v) {
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
        v("agentClimb", agentClimb);
        v("agentSlope", agentSlope);
        v("cellSize", cellSize);
        v("cellHeight", cellHeight);
        v("minRegionArea", minRegionArea);
        v("layerMask", layerMask);
    }
};

}  // namespace engine
