/*
 * Bakes static colliders into a single-tile Detour navmesh and runs the queries and the crowd on
 * it. Bake collects triangles and marker volumes, hashes them with the settings, and takes the
 * data from memory, from disk or from a new Recast build, in that order. Loading data replaces
 * mesh, query and crowd together, so agents and obstacles leave the old crowd first and join the
 * new one afterwards. A hook in the Animate phase steps the crowd each frame, between the agents'
 * BeforeCrowd and AfterCrowd.
 */
#include "engine/nav/NavWorld.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/base/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Transform.h"
#include "engine/nav/BakeFile.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Bounds both the polygons and the corners of a path in CalculatePath.
constexpr int kMaxPolys = 256;
constexpr int kMaxFilterSlots = DT_CROWD_MAX_QUERY_FILTER_TYPE;

// One FNV-1a style pass over the bytes. It takes the running hash, so calls can be chained over
// several blocks; their order matters.
uint64_t Fnv(uint64_t h, const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Bit n of a mask admits area n, matching the flag Build gives each polygon: mask 5 admits areas 0
// and 2. Polygon flags are 16 bits wide, so higher bits are dropped.
unsigned short AreaFlags(int areaMask) { return static_cast<unsigned short>(areaMask & 0xffff); }

// The marker that governs an object: its own, else the nearest parent's.
const NavMeshSource* SourceOf(const GameObject& go) {
    // The walk starts at the object itself, so a marker on a child overrides one further up.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* s = t->gameObject().GetComponent<NavMeshSource>()) return s;
    return nullptr;
}

}  // namespace

// Owns the Detour objects. Mesh, query and crowd are created and freed together: either a navmesh
// is loaded and all three exist, or all are null.
struct NavWorld::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter allFilter;
    // filterMasks[i] is the area mask of the crowd's filter i, for the first filterCount slots.
    int filterMasks[kMaxFilterSlots];
    int filterCount = 0;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshAgent*> updateScratch;  // Update's copy of agents
    std::vector<NavMeshObstacle*> obstacles;
    // Baked navmesh data of this world by content hash, so baking the same scene again
    // (a scene reloaded) costs nothing.
    std::map<uint64_t, std::vector<unsigned char>> bakeCache;
    // Where the player looks from: the main camera, looked up again once a second (a scene
    // change or a camera switched on changes it) rather than searched for every frame.
    Ref<Camera> camera;
    // Starts at zero, so the first Update with a crowd searches for the camera at once.
    float cameraSearchIn = 0.0f;
    bool hasFocus = false;
    Vec3 focus{0.0f};

    Impl() {
        std::fill(std::begin(filterMasks), std::end(filterMasks), 0);
        allFilter.setIncludeFlags(0xffff);
    }
    ~Impl() { Free(); }

    // The crowd and the query point into the mesh, so the mesh goes last. Detour's free functions
    // accept null, which allows calls on an empty world. The filter slots belong to the crowd and
    // are forgotten with it.
    void Free() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        filterCount = 0;
    }

    // Replaces the loaded navmesh with the one in these bytes. The old one is freed first, so
    // after a failure there is no navmesh at all.
    bool Load(const std::vector<unsigned char>& bytes, const NavMeshBuildSettings& s) {
        Free();
        // The mesh takes ownership of its buffer (DT_TILE_FREE_DATA) and writes links into it, so
        // it gets a copy and the caller's bytes stay as they were baked.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
        std::memcpy(copy, bytes.data(), bytes.size());
        mesh = dtAllocNavMesh();
        if (dtStatusFailed(mesh->init(copy, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
            // A mesh that failed to initialise has not taken the buffer over, so it is freed here.
            dtFree(copy);
            Free();
            return false;
        }
        query = dtAllocNavMeshQuery();
        query->init(mesh, 4096);
        crowd = dtAllocCrowd();
        // The second argument is the largest agent radius the crowd plans for: the default radius
        // 0.4 gives 1.6, raised to 2.
        crowd->init(kMaxAgents, std::max(s.agentRadius * 4.0f, 2.0f), mesh);
        // Avoidance qualities 0..3 (low to high), as DetourCrowd's own examples set them.
        dtObstacleAvoidanceParams p;
        // Starts from Detour's defaults and changes only the fields set below.
        std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
        p.velBias = 0.5f;
        struct Quality {
            unsigned char divs, rings, depth;
        };
        static constexpr Quality kQualities[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int q = 0; q < 4; ++q) {
            p.adaptiveDivs = kQualities[q].divs;
            p.adaptiveRings = kQualities[q].rings;
            p.adaptiveDepth = kQualities[q].depth;
            crowd->setObstacleAvoidanceParams(q, &p);
        }
        // Slot 0 is reserved for all areas (mask -1); FilterSlot relies on this.
        crowd->getEditableFilter(0)->setIncludeFlags(0xffff);
        filterMasks[0] = -1;
        filterCount = 1;
        return true;
    }
};

// Each triangle gets three vertices of its own, with no sharing. With 24 floats stored, the new
// indices are 8, 9 and 10. There is one entry in areas per triangle.
void NavWorld::Geometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c, unsigned char area) {
    int base = static_cast<int>(vertices.size() / 3);
    for (Vec3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
    areas.push_back(area);
}

// Corners are transformed one by one, so rotation, scale and shear are all kept.
void NavWorld::Geometry::AddBox(const Mat4& m, Vec3 center, Vec3 size, unsigned char area) {
    Vec3 h = size * 0.5f;
    Vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side: i = 5 is +x, -y, +z.
        Vec3 local = center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        c[i] = Vec3(m * Vec4(local, 1.0f));
    }
    // Faces by corner bits (x = 1, y = 2, z = 4); the top face is what agents walk on.
    static const int faces[6][4] = {{2, 3, 7, 6}, {0, 4, 5, 1}, {0, 2, 6, 4}, {1, 5, 7, 3}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // Each quad is split along the diagonal from its first to its third corner.
    for (auto& f : faces) {
        AddTriangle(c[f[0]], c[f[1]], c[f[2]], area);
        AddTriangle(c[f[0]], c[f[2]], c[f[3]], area);
    }
}

// Records an upright prism around the points: their convex outline from above and their height
// range. Build later gives the walkable surface inside it the area, whichever object that surface
// came from.
void NavWorld::Geometry::AddVolume(const std::vector<Vec3>& points, unsigned char area) {
    if (points.size() < 3) return;
    // Convex hull of the points seen from above (monotone chain).
    std::vector<Vec2> p;
    float lo = points[0].y, hi = points[0].y;
    for (Vec3 v : points) {
        p.emplace_back(v.x, v.z);
        lo = std::min(lo, v.y);
        hi = std::max(hi, v.y);
    }
    // The chain needs the points ordered by x, then by z (held in the y of Vec2).
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // Positive for a left turn. Removing points at zero or below also drops duplicates and points
    // along an edge, and box corners do repeat for every face.
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Room for both halves of the outline before the closing point is removed.
    std::vector<Vec2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The second half runs back from the last point; t keeps it from removing points of the first
    // half.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    // The last point repeats the first, so it is cut. Points in a line from above, such as those
    // of an upright wall, leave fewer than three and make no volume.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) return;
    Volume v;
    for (Vec2 c : hull) v.footprint.insert(v.footprint.end(), {c.x, 0.0f, c.y});
    // A margin around the height range, so surfaces voxelised slightly below or above the points
    // still fall inside: points from 0 to 1 give -0.05 to 1.25.
    v.minY = lo - 0.05f;
    v.maxY = hi + 0.25f;
    v.area = area;
    volumes.push_back(std::move(v));
}

// Both callbacks capture this, so the destructor has to remove them.
NavWorld::NavWorld() : impl_(std::make_unique<Impl>()) {
    Runtime& rt = Runtime::Current();
    animateHook_ = rt.AddHook(FramePhase::Animate, [this] { Update(Time::deltaTime); });
    sceneListener_ = rt.Scenes().sceneLoaded.Add([this](Scene&) {
        if (bakeOnSceneLoad) Bake();
    });
}

// The runtime may already be gone, and its hooks with it. Components can outlive the world, so
// their crowd indices are reset before the crowd is freed.
NavWorld::~NavWorld() {
    if (Runtime::HasCurrent()) {
        Runtime::Current().RemoveHook(FramePhase::Animate, animateHook_);
        Runtime::Current().Scenes().sceneLoaded.Remove(sceneListener_);
    }
    for (auto* a : impl_->agents) {
        a->crowdIndex_ = -1;
        a->registered_ = false;
    }
    for (auto* o : impl_->obstacles) o->crowdIndex_ = -1;
}

NavWorld& NavWorld::Current() { return Runtime::Current().Get<NavWorld>(); }

// Gathers the enabled, solid colliders on the chosen layers in world space, leaving out character
// controllers and bodies moved by physics. Kinematic bodies are baked where they stand now.
NavWorld::Geometry NavWorld::CollectGeometry() const {
    Geometry g;
    for (Collider* c : Runtime::Current().FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger || c->IsController()) continue;
        const GameObject& go = c->gameObject();
        if (go.layer < 0 || go.layer >= 32 || !(settings.layerMask & (1 << go.layer))) continue;
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) continue;  // moving things
        const NavMeshSource* src = SourceOf(go);
        if (src && src->mode == NavMeshSourceMode::Ignore) continue;
        // Surfaces rasterise as plain walkable; a marker's area goes on by footprint.
        unsigned char area = 1;
        // The Recast area for this collider's volume: -1 for no marker, 0 for not walkable,
        // otherwise the navigation area plus 1. Area 2 becomes 3, and the highest area, 15,
        // becomes 16.
        int marked = -1;
        if (src) marked = src->mode == NavMeshSourceMode::NotWalkable || src->area == 1
                              ? 0
                              : static_cast<int>(std::clamp(src->area, 0, 15) + 1);
        Mat4 m = c->transform().localToWorldMatrix();
        // Remembers where this collider's vertices begin, so the volume below is built from them
        // alone.
        size_t firstVertex = g.vertices.size() / 3;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            g.AddBox(m, box->center, box->size, area);
        } else if (auto* s = dynamic_cast<SphereCollider*>(c)) {
            // Spheres and capsules are baked as their bounding boxes.
            g.AddBox(m, s->center, Vec3(s->radius * 2.0f), area);
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
            Vec3 size(cap->radius * 2.0f);
            // The length along the capsule's axis is at least its diameter: radius 0.5 with height
            // 0.8 gives 1.
            size[std::clamp(cap->direction, 0, 2)] = std::max(cap->height, cap->radius * 2.0f);
            g.AddBox(m, cap->center, size, area);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            const auto& v = mesh->vertices;
            const auto& t = mesh->triangles;
            // Leftover indices that do not fill a triangle are ignored, and triangles pointing
            // outside the vertices are skipped.
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                int a = t[i], b = t[i + 1], d = t[i + 2];
                int n = static_cast<int>(v.size());
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                g.AddTriangle(Vec3(m * Vec4(v[a], 1)), Vec3(m * Vec4(v[b], 1)), Vec3(m * Vec4(v[d], 1)), area);
            }
        }
        // 1 is what the surfaces already carry, so plain walkable markers need no volume.
        if (marked >= 0 && marked != 1) {
            std::vector<Vec3> pts;
            for (size_t i = firstVertex; i < g.vertices.size() / 3; ++i)
                pts.emplace_back(g.vertices[i * 3], g.vertices[i * 3 + 1], g.vertices[i * 3 + 2]);
            g.AddVolume(pts, static_cast<unsigned char>(marked));
        }
    }
    return g;
}

bool NavWorld::Bake() { return BakeGeometry(CollectGeometry()); }

namespace {

// Recast's pipeline for one tile covering the whole geometry. Empty when nothing walks.
std::vector<unsigned char> Build(const NavWorld::Geometry& g, const NavMeshBuildSettings& s) {
    std::vector<unsigned char> out;
    int nverts = static_cast<int>(g.vertices.size() / 3);
    int ntris = static_cast<int>(g.triangles.size() / 3);
    if (ntris == 0) return out;

    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.02f);
    cfg.ch = std::max(s.cellHeight, 0.02f);
    cfg.walkableSlopeAngle = s.agentSlope;
    // Sizes turn into whole voxels on the strict side: height and radius round up, climb rounds
    // down. The defaults give 1.8 / 0.1 = 18, 0.4 / 0.1 = 4 and 0.4 / 0.2 = 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells, so square metres are divided by the area of one cell.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Walkable where the face is flat enough (either winding), else a blocker.
    std::vector<unsigned char> areas(ntris);
    float cosSlope = std::cos(s.agentSlope * math::Deg2Rad);
    for (int i = 0; i < ntris; ++i) {
        const float* a = &g.vertices[g.triangles[i * 3] * 3];
        const float* b = &g.vertices[g.triangles[i * 3 + 1] * 3];
        const float* c = &g.vertices[g.triangles[i * 3 + 2] * 3];
        Vec3 e0(b[0] - a[0], b[1] - a[1], b[2] - a[2]), e1(c[0] - a[0], c[1] - a[1], c[2] - a[2]);
        Vec3 n = glm::cross(e0, e1);
        float l = glm::length(n);
        // At the default 45 degrees the limit is about 0.707: a 30 degree face (0.866) passes, a
        // 60 degree one (0.5) does not. Triangles with almost no area have no usable normal and
        // count as blockers.
        bool flat = l > 1e-9f && std::abs(n.y / l) > cosSlope;
        areas[i] = flat ? g.areas[i] : RC_NULL_AREA;
    }

    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Every way out below this point has to call it, since the Recast objects are raw pointers.
    auto cleanup = [&] {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    };
    bool ok = rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, g.triangles.data(), areas.data(), ntris, *hf,
                                   cfg.walkableClimb);
    if (ok) {
        // The first filter can make low spans walkable, such as kerbs within the climb height; the
        // other two take away ledges and places without headroom. They come later so that they
        // also judge the spans the first one added.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
        // Volumes go on after the erosion, so a marked area keeps its outline. Recast leaves spans
        // that are already unwalkable alone, so a later volume cannot make a not walkable one
        // walkable again.
        if (ok)
            for (const auto& v : g.volumes)
                rcMarkConvexPolyArea(&ctx, v.footprint.data(), static_cast<int>(v.footprint.size() / 3), v.minY, v.maxY,
                                     v.area, *chf);
        // Each step reads what the one before it produced, and the first failure stops the chain.
        ok = ok && rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
             rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    // Vertex indices in the tile are 16 bits with 0xffff reserved, which limits how large a single
    // tile can be.
    if (!ok || pmesh->npolys == 0 || pmesh->nverts >= 0xffff) {
        if (pmesh->nverts >= 0xffff) Log::Error("NavMesh bake: too many vertices for one tile");
        cleanup();
        return out;
    }
    // Recast areas are 1 + the navigation area; Detour keeps the area and a flag bit per area.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast area 3 becomes navigation area 2 with flag 1 << 2 = 4, the bit that area masks
        // test.
        int area = std::max(0, static_cast<int>(pmesh->areas[i]) - 1);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << std::min(area, 15));
    }
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour wants these in world units, not in the voxel counts used above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Detour allocates the data; it is copied out and then given back to Detour's own allocator.
    if (dtCreateNavMeshData(&params, &data, &size)) {
        out.assign(data, data + size);
        dtFree(data);
    }
    cleanup();
    return out;
}

}  // namespace

// Hashes everything Build reads. layerMask is left out because it only decides which colliders are
// collected, and that already shows in the geometry. Anything new that changes Build's result must
// be added here, or old bakes will be reused for it.
uint64_t NavWorld::BakeKey(const Geometry& g) const {
    uint64_t h = 1469598103934665603ull;
    h = Fnv(h, g.vertices.data(), g.vertices.size() * sizeof(float));
    h = Fnv(h, g.triangles.data(), g.triangles.size() * sizeof(int));
    h = Fnv(h, g.areas.data(), g.areas.size());
    for (const auto& v : g.volumes) {
        h = Fnv(h, v.footprint.data(), v.footprint.size() * sizeof(float));
        float extra[3] = {v.minY, v.maxY, static_cast<float>(v.area)};
        h = Fnv(h, extra, sizeof(extra));
    }
    const NavMeshBuildSettings& s = settings;
    float key[7] = {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight, s.minRegionArea};
    return Fnv(h, key, sizeof(key));
}

namespace {
// Shared by all worlds of the process and guarded by its mutex.
struct BakeFolderSetting {
    std::mutex mutex;
    bool set = false;
    std::filesystem::path folder;
};
BakeFolderSetting& FolderSetting() {
    static BakeFolderSetting s;
    return s;
}
}  // namespace

// An empty folder turns the disk cache off: BakeGeometry then neither reads nor writes files.
void NavWorld::SetBakeFolder(const std::filesystem::path& folder) {
    auto& s = FolderSetting();
    std::lock_guard lock(s.mutex);
    s.set = true;
    s.folder = folder;
}

std::filesystem::path NavWorld::BakeFolder() {
    auto& s = FolderSetting();
    std::lock_guard lock(s.mutex);
    // The default is looked up at the first request and kept; a folder set earlier, even an empty
    // one, takes its place.
    if (!s.set) {
        s.folder = nav::DefaultBakeFolder();
        s.set = true;
    }
    return s.folder;
}

// Makes the navmesh for this geometry current. When it returns false the world has no navmesh and
// the agents are out of any crowd, though still registered for the next bake.
bool NavWorld::BakeGeometry(const Geometry& g) {
    const uint64_t h = BakeKey(g);
    lastHash_ = h;

    // Agents leave the old crowd and join the new one where they stand.
    for (auto* a : impl_->agents) a->Leave(*this);
    for (auto* o : impl_->obstacles) o->Leave(*this);

    auto& cache = impl_->bakeCache;
    auto it = cache.find(h);
    bool ok = false;
    if (it != cache.end()) {
        lastSource_ = BakeSource::Memory;
        // An empty entry records that this geometry had nothing to walk on, so it fails at once
        // without a new build.
        ok = !it->second.empty() && impl_->Load(it->second, settings);
    } else {
        std::vector<unsigned char> bytes;
        const std::filesystem::path folder = BakeFolder();
        const std::filesystem::path file = folder.empty() ? folder : nav::BakeFilePath(folder, h);
        std::string why;
        // A file that reads back whole is still only trusted once Detour accepts it.
        if (!file.empty() && nav::ReadBakeFile(file, h, bytes, &why) && impl_->Load(bytes, settings)) {
            lastSource_ = BakeSource::Disk;
            ok = true;
        } else {
            // A missing file is the normal first run and stays silent; this depends on
            // ReadBakeFile giving exactly this reason.
            if (!file.empty() && why != "no file")
                Log::Warning("NavMesh bake " + file.string() + " not used (" + (why.empty() ? "refused" : why) +
                             "); baking again");
            lastSource_ = BakeSource::Baked;
            bytes = Build(g, settings);
            ok = !bytes.empty() && impl_->Load(bytes, settings);
            if (ok && !file.empty() && !nav::WriteBakeFile(file, h, bytes, &why))
                Log::Warning("NavMesh bake not kept: " + why);
        }
        // Kept even when empty, so the failed build is not repeated for the same key.
        cache[h] = std::move(bytes);
    }
    if (!ok) {
        // An empty bake never reaches Load, so the previous navmesh would otherwise still be in
        // place.
        impl_->Free();
        Log::Warning("NavMesh bake: nothing walkable");
        return false;
    }
    for (auto* a : impl_->agents) a->Join(*this);
    for (auto* o : impl_->obstacles) o->Join(*this);
    return true;
}

// Clears the copies in memory only; bake files on disk stay and can still be used.
void NavWorld::ClearBakeCache() { impl_->bakeCache.clear(); }

bool NavWorld::HasNavMesh() const { return impl_->mesh != nullptr; }

// Null until a bake succeeds. The crowd and the query are replaced by each bake, so callers should
// not hold on to the pointers.
dtCrowd* NavWorld::crowd() { return impl_->crowd; }
const dtNavMeshQuery* NavWorld::query() const { return impl_->query; }

// The crowd filter slot for a mask, claimed at first use and kept until the next load. With the
// slots used up, or without a crowd, it gives slot 0, which admits all areas.
int NavWorld::FilterSlot(int areaMask) {
    if (!impl_->crowd || areaMask == -1) return 0;
    for (int i = 0; i < impl_->filterCount; ++i)
        if (impl_->filterMasks[i] == areaMask) return i;
    if (impl_->filterCount >= kMaxFilterSlots) {
        Log::Warning("NavMesh: too many different area masks; using all areas");
        return 0;
    }
    int slot = impl_->filterCount++;
    impl_->filterMasks[slot] = areaMask;
    impl_->crowd->getEditableFilter(slot)->setIncludeFlags(AreaFlags(areaMask));
    return slot;
}

// Looks up a filter for a query without claiming a slot, so one-off masks do not use up the
// crowd's slots.
const dtQueryFilter* NavWorld::Filter(int areaMask) const {
    if (areaMask == -1 || !impl_->crowd) return &impl_->allFilter;
    for (int i = 0; i < impl_->filterCount; ++i)
        if (impl_->filterMasks[i] == areaMask) return impl_->crowd->getFilter(i);
    // Shared by all calls on this thread: the pointer is good only until the next call here with
    // another mask that has no slot.
    static thread_local dtQueryFilter f;
    f.setIncludeFlags(AreaFlags(areaMask));
    return &f;
}

// Registering twice has no effect, so no agent is updated twice in a frame.
void NavWorld::Register(NavMeshAgent* a) {
    if (std::find(impl_->agents.begin(), impl_->agents.end(), a) == impl_->agents.end()) impl_->agents.push_back(a);
}
void NavWorld::Unregister(NavMeshAgent* a) {
    impl_->agents.erase(std::remove(impl_->agents.begin(), impl_->agents.end(), a), impl_->agents.end());
}
void NavWorld::Register(NavMeshObstacle* o) {
    if (std::find(impl_->obstacles.begin(), impl_->obstacles.end(), o) == impl_->obstacles.end())
        impl_->obstacles.push_back(o);
}
void NavWorld::Unregister(NavMeshObstacle* o) {
    impl_->obstacles.erase(std::remove(impl_->obstacles.begin(), impl_->obstacles.end(), o), impl_->obstacles.end());
}

bool NavWorld::SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance, int areaMask) const {
    // Cleared first, so a failed search does not leave an older result behind.
    hit = NavMeshHit{};
    // Written this way round so that NaN is refused along with negative distances.
    if (!impl_->query || !(maxDistance >= 0.0f)) return false;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    impl_->query->findNearestPoly(&point.x, ext, Filter(areaMask), &ref, nearest);
    if (!ref) return false;
    Vec3 p(nearest[0], nearest[1], nearest[2]);
    float d = glm::length(p - point);
    // The search covers a box, whose corners reach further than maxDistance. With 1, a point 0.8
    // away on both x and z is inside the box but about 1.13 away, and is refused.
    if (d > maxDistance) return false;
    unsigned char area = 0;
    impl_->mesh->getPolyArea(ref, &area);
    hit.position = p;
    hit.distance = d;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

// Finds the polygons from one point to the other, then pulls a straight line through them to get
// the corners. Both ends snap to the navmesh within the box below; if either finds nothing, the
// path stays empty and invalid.
bool NavWorld::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) const {
    path = NavMeshPath{};
    if (!impl_->query) return false;
    const dtQueryFilter* filter = Filter(areaMask);
    float ext[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef startRef = 0, endRef = 0;
    float s[3], e[3];
    impl_->query->findNearestPoly(&from.x, ext, filter, &startRef, s);
    impl_->query->findNearestPoly(&to.x, ext, filter, &endRef, e);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    dtStatus st = impl_->query->findPath(startRef, endRef, s, e, filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    float end[3] = {e[0], e[1], e[2]};
    // If the goal cannot be reached, Detour returns the way to the polygon closest to it, so the
    // last polygon is not the goal's.
    bool partial = polys[npolys - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    // The end moves onto the last polygon reached, because the goal itself lies outside the
    // corridor.
    if (partial) impl_->query->closestPointOnPoly(polys[npolys - 1], e, end, nullptr);
    float straight[kMaxPolys * 3];
    int n = 0;
    impl_->query->findStraightPath(s, end, polys, npolys, straight, nullptr, nullptr, &n, kMaxPolys);
    for (int i = 0; i < n; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// The threshold depends on the current quality, so an agent near the limit does not flip every
// frame. With a distance of 20, a near agent turns far beyond 22 and a far one turns near again at
// 20. Without a camera every agent counts as near.
int NavWorld::AvoidanceQualityFor(Vec3 position, int current) const {
    if (!impl_->hasFocus) return kNearAvoidance;
    const Vec3 d = position - impl_->focus;
    const float far = fullAvoidanceDistance * (current == kFarAvoidance ? 1.0f : 1.1f);
    return glm::dot(d, d) > far * far ? kFarAvoidance : kNearAvoidance;
}

void NavWorld::Update(float dt) {
    if (!impl_->crowd) return;
    impl_->cameraSearchIn -= dt;
    // A camera that vanished or was switched off is replaced at once; otherwise the search waits
    // for its one second timer.
    const bool lost = impl_->hasFocus && (!impl_->camera || !impl_->camera->isActiveAndEnabled());
    if (lost || impl_->cameraSearchIn <= 0.0f) {
        impl_->camera = Camera::main();
        impl_->cameraSearchIn = 1.0f;
    }
    impl_->hasFocus = impl_->camera && impl_->camera->isActiveAndEnabled();
    if (impl_->hasFocus) impl_->focus = impl_->camera->transform().position();
    // A copy (callbacks of agents do not run here, but keep the loop safe against changes),
    // into a buffer kept between frames.
    auto& agents = impl_->updateScratch;
    agents.assign(impl_->agents.begin(), impl_->agents.end());
    // Moves by hand and changed parameters must reach the crowd before it steps. Obstacles are
    // pinned as well, so agents steer around their true places.
    for (auto* a : agents) a->BeforeCrowd(*this);
    for (auto* o : impl_->obstacles) o->Hold(*this);
    // With time standing still the crowd does not step, but the agents and obstacles are still
    // synchronised.
    if (dt > 0.0f) {
        auto t0 = std::chrono::steady_clock::now();
        impl_->crowd->update(dt, nullptr);
        librarySeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Undoes any push the step gave the obstacles.
    for (auto* o : impl_->obstacles) o->Hold(*this);
    for (auto* a : agents) a->AfterCrowd(*this, dt);
}

bool NavMesh::SamplePosition(Vec3 point, NavMeshHit& hit, float maxDistance, int areaMask) {
    return NavWorld::Current().SamplePosition(point, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
    return NavWorld::Current().CalculatePath(from, to, areaMask, path);
}

// Gives an area index, not a mask: "Jump" is 2, and its mask is 1 << 2 = 4. Unknown names give -1,
// which must be checked before shifting; used as a mask, it would mean all areas.
int NavMesh::GetAreaFromName(const std::string& name) {
    if (name == "Walkable") return 0;
    if (name == "Not Walkable") return 1;
    if (name == "Jump") return 2;
    return -1;
}

}  // namespace engine
