/*
 * Answers walking questions on a built Detour mesh: nearest point, path, slide and ray. The path,
 * slide and ray queries first snap their start through `FindNearest`, whose polygon reference
 * tells Detour where to begin, and reference 0 means there is no mesh nearby. They share one query
 * object and one filter, so although they are const they must not run at the same time.
 */
#include "platform/navigation/nav_mesh.h"

#include <cmath>

#include <glm/geometric.hpp>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace platform {

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

// The query refers to the mesh, so it goes first; both calls accept null. The destructor is
// defined here because `filter_` needs the full `dtQueryFilter` type, which the header only
// declares.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::uint64_t NavMesh::FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                                   glm::vec3* nearest) const {
    // An empty mesh is answered without touching `query_`.
    if (polygonCount_ == 0) return 0;
    dtPolyRef ref = 0;
    float point[3] = {position.x, position.y, position.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (dtStatusFailed(query_->findNearestPoly(&position.x, extents, filter_.get(), &ref, point)) || ref == 0)
        return 0;
    if (nearest) *nearest = glm::vec3(point[0], point[1], point[2]);
    return ref;
}

bool NavMesh::SamplePosition(const glm::vec3& position, float maxDistance, NavMeshHit* hit) const {
    NavMeshHit result;
    glm::vec3 nearest;
    if (maxDistance > 0.0f && FindNearest(position, glm::vec3(maxDistance), &nearest) != 0) {
        // The search covers a box, whose corners lie further away than `maxDistance`. With a limit
        // of 2, a point offset by (1.5, 0, 1.5) is in the box but 2.12 away, so it is rejected.
        const float distance = glm::distance(position, nearest);
        if (distance <= maxDistance) {
            result.position = nearest;
            result.distance = distance;
            result.hit = true;
        }
    }
    // Written on a miss too, so the caller never keeps an older result.
    if (hit) *hit = result;
    return result.hit;
}

NavMeshPathStatus NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                         std::vector<glm::vec3>* corners) const {
    if (corners) corners->clear();
    const glm::vec3 extents(SEARCH_EXTENT, SEARCH_HEIGHT, SEARCH_EXTENT);
    glm::vec3 start, end;
    const dtPolyRef startRef = static_cast<dtPolyRef>(FindNearest(from, extents, &start));
    const dtPolyRef endRef = static_cast<dtPolyRef>(FindNearest(to, extents, &end));
    if (startRef == 0 || endRef == 0) return NavMeshPathStatus::PathInvalid;

    std::vector<dtPolyRef> polys(MAX_PATH_POLYS);
    int npolys = 0;
    const dtStatus status = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys.data(),
                                             &npolys, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || npolys == 0) return NavMeshPathStatus::PathInvalid;
    // When the target can't be reached, Detour still succeeds with a path to the closest polygon
    // it found, so the last polygon gives this away.
    const bool partial = polys[npolys - 1] != endRef;
    if (partial) {
        // Aim at the point of the last reachable polygon nearest to the target.
        query_->closestPointOnPoly(polys[npolys - 1], &to.x, &end.x, nullptr);
    }
    std::vector<float> straight(MAX_PATH_POLYS * 3);
    int ncorners = 0;
    query_->findStraightPath(&start.x, &end.x, polys.data(), npolys, straight.data(), nullptr, nullptr,
                             &ncorners, MAX_PATH_POLYS);
    if (corners) {
        corners->reserve(ncorners);
        for (int i = 0; i < ncorners; ++i)
            corners->emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    }
    return partial || dtStatusDetail(status, DT_PARTIAL_RESULT) ? NavMeshPathStatus::PathPartial
                                                                : NavMeshPathStatus::PathComplete;
}

glm::vec3 NavMesh::MoveAlongSurface(const glm::vec3& from, const glm::vec3& offset) const {
    glm::vec3 start;
    const dtPolyRef startRef = static_cast<dtPolyRef>(
        FindNearest(from, glm::vec3(SEARCH_EXTENT, SEARCH_HEIGHT, SEARCH_EXTENT), &start));
    if (startRef == 0) return from;
    // The offset is applied to the snapped start, so any gap between `from` and the mesh is not
    // carried along.
    const glm::vec3 target = start + offset;
    float result[3];
    dtPolyRef visited[32];
    int nvisited = 0;
    if (dtStatusFailed(query_->moveAlongSurface(startRef, &start.x, &target.x, filter_.get(), result, visited,
                                                &nvisited, 32)) ||
        nvisited == 0)
        return start;
    // `moveAlongSurface` does not fit its result to the surface height, so the height is read from
    // the last polygon visited; if that fails, the unfitted one stays.
    float height = result[1];
    query_->getPolyHeight(visited[nvisited - 1], result, &height);
    return glm::vec3(result[0], height, result[2]);
}

bool NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit* hit) const {
    NavMeshHit result;
    glm::vec3 start;
    const dtPolyRef startRef = static_cast<dtPolyRef>(
        FindNearest(from, glm::vec3(SEARCH_EXTENT, SEARCH_HEIGHT, SEARCH_EXTENT), &start));
    // A start off the mesh counts as blocked at once, with distance 0.
    if (startRef == 0) {
        result.position = from;
        result.hit = true;
        if (hit) *hit = result;
        return true;
    }
    float t = 0.0f;
    float normal[3];
    dtPolyRef path[64];
    int npath = 0;
    query_->raycast(startRef, &start.x, &to.x, filter_.get(), &t, normal, path, &npath, 64);
    // Detour sets `t` to FLT_MAX when no wall is met; otherwise it is the fraction of the way
    // covered. From (0, 0, 0) to (10, 0, 0), a `t` of 0.4 gives a hit at (4, 0, 0), distance 4.
    if (t > 1.0f) {
        result.position = to;
        result.distance = glm::distance(start, to);
    } else {
        result.position = start + (to - start) * t;
        result.distance = glm::distance(start, result.position);
        result.hit = true;
    }
    if (hit) *hit = result;
    return result.hit;
}

float NavMesh::PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    // Starting at 1 makes an empty or single-corner list give 0.
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace platform
