#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace platform {

/// Where a nearest-point or surface query landed.
struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

/// How far a path query got.
enum class NavMeshPathStatus {
    PathComplete = 0,  ///< the corners end at the requested target
    PathPartial = 1,   ///< the target is unreachable; the corners end at the nearest reachable point
    PathInvalid = 2,   ///< no path: start or target is not near the mesh
};

/// Agent size and walking limits a mesh was built for.
struct NavAgentShape {
    float height = 5.0f;
    float radius = 1.2f;
    float maxClimb = 0.6f;
    float maxSlope = 45.0f;
};

/// A built walkable mesh: the Detour mesh and a query object over it. Built on any thread, then used only on
/// the main thread (the query object keeps scratch state).
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Nearest point of the mesh within `maxDistance` of `position` (like sampling a position).
    bool SamplePosition(const glm::vec3& position, float maxDistance, NavMeshHit* hit) const;
    /// Corners of the shortest path from `from` to `to` (both snapped to the mesh within `SEARCH_EXTENT`);
    /// `corners` starts at the snapped start and ends at the snapped target (or the nearest reachable point).
    NavMeshPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                    std::vector<glm::vec3>* corners) const;
    /// Slides from `from` towards `from + offset` along the surface, stopping at walls; returns the end
    /// point.
    glm::vec3 MoveAlongSurface(const glm::vec3& from, const glm::vec3& offset) const;
    /// Casts a ray along the surface from `from` to `to`; `hit->hit` is true when a wall is in the way.
    bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit* hit) const;
    /// Length of a corner list (the first corner counts as the start).
    static float PathLength(const std::vector<glm::vec3>& corners);

    /// Axis-aligned bounds of the walkable surface.
    glm::vec3 BoundsMin() const { return boundsMin_; }
    glm::vec3 BoundsMax() const { return boundsMax_; }
    /// Number of walkable polygons (0 for an empty floor).
    int PolygonCount() const { return polygonCount_; }
    /// The agent shape the mesh was built for.
    const NavAgentShape& Shape() const { return shape_; }
    /// Wall-clock milliseconds the build took.
    double BuildMilliseconds() const { return buildMilliseconds_; }

    /// Horizontal and vertical half extents used to snap points onto the mesh.
    static constexpr float SEARCH_EXTENT = 8.0f;
    static constexpr float SEARCH_HEIGHT = 5.0f;
    /// Most polygons a path may cross.
    static constexpr int MAX_PATH_POLYS = 1024;

    /// Detour objects, for the crowd.
    dtNavMesh* DetourMesh() const { return mesh_; }
    dtNavMeshQuery* DetourQuery() const { return query_; }
    const dtQueryFilter& Filter() const { return *filter_; }

    /// Nearest polygon and point within the given half extents; 0 when there is none.
    std::uint64_t FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                              glm::vec3* nearest) const;

private:
    friend class NavMeshBuilder;
    NavMesh();

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    int polygonCount_ = 0;
    NavAgentShape shape_;
    double buildMilliseconds_ = 0.0;
};

}  // namespace platform
