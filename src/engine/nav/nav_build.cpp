/*
 * Turns floor and obstacle footprints into a single-tile Detour navigation mesh. BuildMesh drives
 * the stages in order: settings and bounds, a compact field of walkable cells, polygons with their
 * detail meshes, then Detour's own data block. A stage that fails writes its reason into the
 * shared error string and yields null or false, which ends the build at once. Intermediate Recast
 * objects sit in owning pointers, so an early return frees them, and one logging context runs
 * through the Recast stages to supply the detail of their messages.
 */
#include "engine/nav/nav_build.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine::nav {
namespace {

// Keeps Recast's latest error text so that a failing stage can append it to its own message.
// Passing true to the base turns logging on; without it doLog would not be called.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// Recast objects come from its own allocator, so each must go back through its matching free
// function; a plain delete would be wrong. The deleters below follow the same rule.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Detour's query filter passes a polygon only if it shares a flag bit with the filter, so a
// polygon left at zero could never be found or walked on.
constexpr unsigned short kWalkableFlag = 1;

// Recast's settings for the input's agent and cell sizes, bounded by the
// floors with room above for the agents' height.
rcConfig MakeConfig(const BuildInput& input) {
    const BuildSettings& s = input.settings;
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    // The cell sizes are divisors below, so the lower bounds also rule out a division by zero.
    cfg.cs = std::clamp(s.cellSize, 0.05f, 2.0f);
    cfg.ch = std::clamp(s.cellHeight, 0.02f, 2.0f);
    cfg.walkableSlopeAngle = 45.0f;
    // Height and radius round up and climb rounds down, so the grid never grants an agent more
    // than it can do. With cells 0.2 wide and high, a height of 1.7 gives 9 cells, a climb of 0.5
    // gives 2 and a radius of 0.5 gives 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, not world units: at a cell size of 0.25, 64 cells cover 4 square
    // units. Isolated regions below the first value are dropped, and those below the second are
    // merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is the most vertices Detour accepts per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // The bounds start inside out so that the first corner replaces them. With no floors they
    // would stay that way, which is why BuildMesh turns that input away first.
    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    for (const Footprint& f : input.floors) {
        for (const glm::vec3& c : f.corners) {
            for (int k = 0; k < 3; ++k) {
                bmin[k] = std::min(bmin[k], c[k]);
                bmax[k] = std::max(bmax[k], c[k]);
            }
        }
    }
    // One spare cell on each side: a floor 10 units wide at a cell size of 0.25 gives 42 cells,
    // not 40. Obstacles don't widen the bounds.
    bmin[0] -= cfg.cs;
    bmin[2] -= cfg.cs;
    bmax[0] += cfg.cs;
    bmax[2] += cfg.cs;
    bmin[1] -= 1.0f;
    bmax[1] += s.agentHeight + 1.0f;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

using CompactField = std::unique_ptr<rcCompactHeightfield, CompactDeleter>;

// The floors rasterised and compacted, with the obstacles cut out and the
// walkable area eroded by the agents' radius, split into regions.
CompactField BuildWalkableField(const BuildInput& input, const rcConfig& cfg, BuildContext& ctx,
                                std::string& error) {
    const BuildSettings& s = input.settings;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "could not create the height field: " + ctx.lastError;
        return nullptr;
    }

    // Two triangles per floor, wound so that Recast sees them facing up.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    verts.reserve(input.floors.size() * 12);
    for (const Footprint& f : input.floors) {
        // Index of this floor's first corner, taken before its four are appended.
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& c : f.corners) verts.insert(verts.end(), {c.x, c.y, c.z});
        const glm::vec3 e1 = f.corners[1] - f.corners[0], e2 = f.corners[2] - f.corners[0];
        // Corners must run around the floor's edge, since both triangles fan out from corner 0.
        // For (0,0,0), (0,0,1), (1,0,1) the value is 1 * 1 - 0 * 1 = 1, so the order is kept; the
        // reverse order gives a negative value and each triangle is flipped.
        const bool up = (e1.z * e2.x - e1.x * e2.z) > 0.0f;  // y of cross(e1, e2)
        if (up) {
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
        // One area per triangle, so the size of this list is also the triangle count passed to the
        // rasterizer.
        areas.insert(areas.end(), {RC_WALKABLE_AREA, RC_WALKABLE_AREA});
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *hf, cfg.walkableClimb)) {
        error = "could not rasterize the floors: " + ctx.lastError;
        return nullptr;
    }
    // Drops floor cells with too little headroom, such as those close beneath another floor.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    CompactField chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        error = "could not compact the height field: " + ctx.lastError;
        return nullptr;
    }
    hf.reset();

    // Obstacles are cut out before erosion, so agents keep their radius from
    // them as from the floor's edges.
    for (const Footprint& o : input.obstacles) {
        // Only x and z of the corners shape the cut; its vertical range comes from the two heights
        // passed below. For a box from 0 to 1, an agent height of 1.8 and a climb of 0.4, floors
        // between -1.8 and 1.4 are blocked, while one at 2 stays walkable.
        float poly[12];
        for (int k = 0; k < 4; ++k) {
            poly[k * 3 + 0] = o.corners[k].x;
            poly[k * 3 + 1] = o.corners[k].y;
            poly[k * 3 + 2] = o.corners[k].z;
        }
        // A floor is blocked when the box reaches into the agent's height
        // above it.
        rcMarkConvexPolyArea(&ctx, poly, 4, o.minY - s.agentHeight, o.maxY + s.agentMaxClimb, RC_NULL_AREA,
                             *chf);
    }
    // The order is fixed: the distance field must measure the already eroded area, and the regions
    // are grown from that field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build regions: " + ctx.lastError;
        return nullptr;
    }
    return chf;
}

struct PolyMeshes {
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail;
};

// The regions traced into polygons and their detail meshes; false (with
// `error`) when nothing walkable is left.
bool BuildPolyMeshes(rcCompactHeightfield& chf, const rcConfig& cfg, BuildContext& ctx, PolyMeshes& out,
                     std::string& error) {
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "could not build contours: " + ctx.lastError;
        return false;
    }
    out.poly.reset(rcAllocPolyMesh());
    if (!out.poly || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *out.poly)) {
        error = "could not build polygons: " + ctx.lastError;
        return false;
    }
    out.detail.reset(rcAllocPolyMeshDetail());
    if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.poly, chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out.detail)) {
        error = "could not build the detail mesh: " + ctx.lastError;
        return false;
    }
    rcPolyMesh& pmesh = *out.poly;
    // Recast reports success even when no polygon results, so an empty mesh has to be caught here.
    if (pmesh.npolys == 0 || pmesh.nverts == 0) {
        error = "no walkable area left after obstacles and agent radius";
        return false;
    }
    // Vertex indices are 16 bits wide with 0xffff reserved, and Detour would refuse such a mesh
    // without saying why.
    if (pmesh.nverts >= 0xffff) {
        error = "navigation mesh too large";
        return false;
    }
    for (int i = 0; i < pmesh.npolys; ++i) {
        // Done only once the polygons exist, because 0 is also Recast's null area and would have
        // excluded these cells earlier.
        if (pmesh.areas[i] == RC_WALKABLE_AREA) pmesh.areas[i] = 0;
        pmesh.flags[i] = kWalkableFlag;
    }
    return true;
}

// Detour's mesh made from Recast's polygons.
dtNavMesh* CreateDetourMesh(const PolyMeshes& meshes, const rcConfig& cfg, const BuildSettings& s,
                            std::string& error) {
    const rcPolyMesh& pmesh = *meshes.poly;
    const rcPolyMeshDetail& dmesh = *meshes.detail;
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    // The parameters only borrow these arrays; Detour copies them into its own block, so the
    // Recast meshes may be freed afterwards.
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    // These three are in world units, unlike their namesakes in the config, which count cells. The
    // climb ends up in the tile header, where NearestUnder reads it back.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "could not create the navigation mesh data";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // The flag hands the data block to the mesh, which frees it along with itself once init has
    // succeeded.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // A failed init leaves the data with us.
        if (mesh) dtFreeNavMesh(mesh);
        dtFree(data);
        error = "could not initialise the navigation mesh";
        return nullptr;
    }
    return mesh;
}

}  // namespace

// The caller owns the returned mesh and releases it with dtFreeNavMesh. On null, `error` holds the
// reason; on success it is left untouched.
dtNavMesh* BuildMesh(const BuildInput& input, std::string& error) {
    if (input.floors.empty()) {
        error = "no walkable floor";
        return nullptr;
    }
    const rcConfig cfg = MakeConfig(input);
    BuildContext ctx;
    CompactField chf = BuildWalkableField(input, cfg, ctx, error);
    if (!chf) return nullptr;
    PolyMeshes meshes;
    if (!BuildPolyMeshes(*chf, cfg, ctx, meshes, error)) return nullptr;
    return CreateDetourMesh(meshes, cfg, input.settings, error);
}

}  // namespace engine::nav
