/*
 * Turns triangles and floor boxes into a single-tile Detour navigation mesh by way of Recast.
 * Build gathers the geometry into one vertex and index list, voxelises it, marks obstacle
 * footprints as blocked, shrinks the rest by the agent radius, and traces what remains into
 * polygons with a height detail mesh. Each stage reads the output of the one before, so their
 * order is fixed. A failing stage fills in the error text and returns null, while a floor with
 * nothing walkable takes a separate branch that sets up an empty mesh.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace platform {
namespace {

// Detour's default query filter accepts a polygon only if it shares a flag bit with the filter, so
// polygons left at zero would be skipped by path searches.
constexpr unsigned short WALKABLE_FLAG = 0x01;
// Size of the query's search node pool; a search that runs out of nodes ends with a partial path.
constexpr int MAX_QUERY_NODES = 4096;

// Recast objects come from Recast's own allocator and must go back through the matching rcFree
// call, not delete. Wrapping those calls as deleters lets each early return in Build release
// whatever was made so far.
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

// The bits of a corner's index choose its signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 6
// (binary 110) is therefore -x, +y, +z. The FACES table in AppendBoxTriangles depends on this
// numbering.
std::array<glm::vec3, 8> Corners(const NavBox& box) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                              (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                              (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
        corners[i] = box.center + box.rotation * local;
    }
    return corners;
}

void AppendBoxTriangles(const NavBox& box, std::vector<float>* verts, std::vector<int>* tris) {
    // Faces wound so that their normals point out of the box (Recast wants counter-clockwise seen from
    // outside for the slope test to call the top face walkable).
    static constexpr int FACES[6][4] = {
        {2, 6, 7, 3},  // +y (top)
        {0, 1, 5, 4},  // -y
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    const std::array<glm::vec3, 8> corners = Corners(box);
    // Corner numbers are local to the box, so they are shifted past the vertices already in the
    // list. With 24 floats present, base is 8 and the top face {2, 6, 7, 3} becomes triangles 10,
    // 14, 15 and 10, 15, 11.
    const int base = static_cast<int>(verts->size() / 3);
    for (const glm::vec3& c : corners) {
        verts->push_back(c.x);
        verts->push_back(c.y);
        verts->push_back(c.z);
    }
    for (const auto& face : FACES) {
        tris->insert(tris->end(), {base + face[0], base + face[1], base + face[2]});
        tris->insert(tris->end(), {base + face[0], base + face[2], base + face[3]});
    }
}

// Convex hull of points on the x-z plane (monotone chain), counter-clockwise seen from above.
std::vector<glm::vec3> FootprintHull(std::vector<glm::vec3> points) {
    // The chain needs points in x order, with ties broken by z, so that equal footprint points end
    // up side by side.
    std::sort(points.begin(), points.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Positive when o, a, b turn one way on the x-z plane, negative the other way, and zero when
    // they are collinear or two of them coincide. Popping on zero as well removes duplicates: an
    // upright box projects its eight corners onto four points, each twice, and the hull keeps
    // four.
    const auto cross = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // Room for both chains, as each pass adds at most one entry per point.
    std::vector<glm::vec3> hull(points.size() * 2);
    std::size_t k = 0;
    for (const glm::vec3& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The second chain walks back from the point before the last, which already ends the first
    // chain. The limit t stops it from popping points that belong to the first chain.
    for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        const glm::vec3& p = points[i - 1];
        while (k >= t && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The second chain ends on the starting point again, so that repeat is dropped. Points that
    // all lie on one line leave just two entries, which Build treats as no footprint.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavBuildInput& input, const NavBuildSettings& settings,
                                               std::string* error) {
    const auto started = std::chrono::steady_clock::now();
    const NavAgentShape& agent = settings.agent;

    std::vector<float> verts;
    std::vector<int> tris;
    // An incomplete triple at the end is ignored: seven vertices give two triangles. Vertices are
    // not shared between triangles, since voxelising does not need connectivity.
    for (std::size_t i = 0; i + 2 < input.triangles.size(); i += 3) {
        const int base = static_cast<int>(verts.size() / 3);
        for (std::size_t j = 0; j < 3; ++j) {
            verts.push_back(input.triangles[i + j].x);
            verts.push_back(input.triangles[i + j].y);
            verts.push_back(input.triangles[i + j].z);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2});
    }
    for (const NavBox& floor : input.floors) AppendBoxTriangles(floor, &verts, &tris);

    auto result = std::unique_ptr<NavMesh>(new NavMesh());
    result->shape_ = agent;

    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = agent.maxSlope;
    // Recast wants these three in whole voxels. Height and radius round up and climb rounds down,
    // so the voxel agent is never smaller or more agile than the real one. With 0.4 cells a radius
    // of 1.0 is 2.5 cells and becomes 3; with 0.2 cell height a climb of 0.5 is 2.5 and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(agent.height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(agent.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(agent.radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError;
    cfg.minRegionArea = settings.regionMinArea;
    cfg.mergeRegionArea = settings.regionMergeArea;
    // Detour's own limit on vertices per polygon; packing the tile fails with more.
    cfg.maxVertsPerPoly = 6;
    // Converts cells to world units, so the default 6 becomes 2.4 with 0.4 cells. Anything under
    // 0.9 becomes 0, which turns off interior height sampling.
    cfg.detailSampleDist =
        settings.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * settings.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;

    // These stay null when there is no geometry, which selects the empty mesh further down. The
    // owners live outside the block because packing the tile still reads their arrays.
    rcPolyMesh* polyMesh = nullptr;
    rcPolyMeshDetail* detailMesh = nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polyMeshOwner;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detailOwner;
    rcContext ctx(false);

    if (ntris > 0) {
        rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
        // Room above the floor so the agent's clearance fits in the voxel column.
        cfg.bmax[1] += agent.height + cfg.ch;
        // A floor of 120 by 60 units with 0.4 cells gives a grid of 300 by 150 columns.
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

        std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
        if (!solid ||
            !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
            SetError(error, "could not allocate the voxel grid");
            return nullptr;
        }
        // Zero is Recast's unwalkable area. The marking call changes only triangles within the
        // slope limit, so steep ones keep this value and are still rasterised as solid.
        std::vector<unsigned char> areas(ntris, 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                                areas.data());
        if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                                  cfg.walkableClimb)) {
            SetError(error, "could not rasterise the floor");
            return nullptr;
        }
        // The first filter can make spans walkable again, such as low kerbs within climbing
        // height, so it runs before the two that remove ledges and spans without headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
        if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
            SetError(error, "could not build the compact heightfield");
            return nullptr;
        }
        // The compact form replaces the voxel grid from here on, so its memory is released before
        // the later stages allocate theirs.
        solid.reset();

        // Obstacles are marked before erosion, so erosion pushes the walkable edge back from them by the
        // agent radius exactly as it does from the floor's own edges.
        for (const NavBox& obstacle : input.obstacles) {
            const std::array<glm::vec3, 8> corners = Corners(obstacle);
            // The height range of the whole rotated box applies across its entire footprint, even
            // where a tilted box is thinner. For an agent 5 tall, a box from y 4 to 6 blocks floor
            // between -1 and 6, while one starting at 6 leaves a floor at 0 open.
            float minY = std::numeric_limits<float>::max();
            float maxY = std::numeric_limits<float>::lowest();
            for (const glm::vec3& c : corners) {
                minY = std::min(minY, c.y);
                maxY = std::max(maxY, c.y);
            }
            std::vector<glm::vec3> hull = FootprintHull({corners.begin(), corners.end()});
            // A box seen edge-on covers no area and carves nothing.
            if (hull.size() < 3) continue;
            std::vector<float> poly;
            for (const glm::vec3& p : hull) poly.insert(poly.end(), {p.x, minY, p.z});
            // A floor span is blocked when the agent standing on it would reach into the box.
            rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(hull.size()), minY - agent.height, maxY,
                                 RC_NULL_AREA, *chf);
        }
        if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
            SetError(error, "could not erode the walkable area");
            return nullptr;
        }
        // Regions grow from the distance field, so it must be built first. The border size is 0
        // because the mesh is a single tile with no neighbours to match.
        if (!rcBuildDistanceField(&ctx, *chf) ||
            !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
            SetError(error, "could not build the walkable regions");
            return nullptr;
        }
        std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
        if (!contours ||
            !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
            SetError(error, "could not trace the region contours");
            return nullptr;
        }
        polyMeshOwner.reset(rcAllocPolyMesh());
        if (!polyMeshOwner || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polyMeshOwner)) {
            SetError(error, "could not build the polygon mesh");
            return nullptr;
        }
        // Detail heights are sampled from the compact heightfield, which therefore has to stay
        // alive until here.
        detailOwner.reset(rcAllocPolyMeshDetail());
        if (!detailOwner || !rcBuildPolyMeshDetail(&ctx, *polyMeshOwner, *chf, cfg.detailSampleDist,
                                                   cfg.detailSampleMaxError, *detailOwner)) {
            SetError(error, "could not build the detail mesh");
            return nullptr;
        }
        polyMesh = polyMeshOwner.get();
        detailMesh = detailOwner.get();
    }

    result->mesh_ = dtAllocNavMesh();
    result->query_ = dtAllocNavMeshQuery();
    if (!result->mesh_ || !result->query_) {
        SetError(error, "out of memory for the navigation mesh");
        return nullptr;
    }

    if (polyMesh && polyMesh->npolys > 0) {
        // Polygon vertex indices are 16 bits wide and 0xffff marks an unused slot, so this many
        // cannot be addressed.
        if (polyMesh->nverts >= 0xffff) {
            SetError(error, "too many vertices for one tile");
            return nullptr;
        }
        for (int i = 0; i < polyMesh->npolys; ++i) polyMesh->flags[i] = WALKABLE_FLAG;
        // Voxel tops sit one cell height above the surface they were made from; lowering the mesh by that
        // much puts agents' feet back on the floor.
        for (int i = 0; i < detailMesh->nverts; ++i) detailMesh->verts[i * 3 + 1] -= cfg.ch;

        dtNavMeshCreateParams params{};
        params.verts = polyMesh->verts;
        params.vertCount = polyMesh->nverts;
        params.polys = polyMesh->polys;
        params.polyAreas = polyMesh->areas;
        params.polyFlags = polyMesh->flags;
        params.polyCount = polyMesh->npolys;
        params.nvp = polyMesh->nvp;
        params.detailMeshes = detailMesh->meshes;
        params.detailVerts = detailMesh->verts;
        params.detailVertsCount = detailMesh->nverts;
        params.detailTris = detailMesh->tris;
        params.detailTriCount = detailMesh->ntris;
        // World units here, unlike the voxel counts in cfg.
        params.walkableHeight = agent.height;
        params.walkableRadius = agent.radius;
        params.walkableClimb = agent.maxClimb;
        rcVcopy(params.bmin, polyMesh->bmin);
        rcVcopy(params.bmax, polyMesh->bmax);
        // Detour rebuilds polygon vertices as offsets from bmin, so lowering the bounds moves them
        // by the same amount as the detail vertices.
        params.bmin[1] -= cfg.ch;
        params.bmax[1] -= cfg.ch;
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;

        unsigned char* data = nullptr;
        int dataSize = 0;
        if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
            SetError(error, "could not pack the navigation mesh");
            return nullptr;
        }
        // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds; after a failure it
        // still belongs to this function and is freed here.
        if (dtStatusFailed(result->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
            dtFree(data);
            SetError(error, "could not initialise the navigation mesh");
            return nullptr;
        }
        result->polygonCount_ = polyMesh->npolys;
        result->boundsMin_ = glm::vec3(params.bmin[0], params.bmin[1], params.bmin[2]);
        result->boundsMax_ = glm::vec3(params.bmax[0], params.bmax[1], params.bmax[2]);
    } else {
        // Nothing walkable: an empty mesh still answers queries (with "nothing here").
        dtNavMeshParams params{};
        // Detour divides positions by the tile size to find a tile, so it must not be zero even
        // with no tile present.
        params.tileWidth = 1.0f;
        params.tileHeight = 1.0f;
        params.maxTiles = 1;
        params.maxPolys = 1;
        if (dtStatusFailed(result->mesh_->init(&params))) {
            SetError(error, "could not initialise the empty navigation mesh");
            return nullptr;
        }
    }
    // The query binds to a mesh that is already initialised, so this follows both branches.
    if (dtStatusFailed(result->query_->init(result->mesh_, MAX_QUERY_NODES))) {
        SetError(error, "could not initialise the navigation query");
        return nullptr;
    }
    result->buildMilliseconds_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace platform
