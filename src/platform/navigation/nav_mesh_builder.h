#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/navigation/nav_mesh.h"

namespace platform {

/// A box with its own orientation: centre, half size along its local axes, and the rotation of those axes.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::mat3 rotation{1.0f};
};

/// Everything a build needs, copied out of the scene so it can run on a worker thread.
struct NavBuildInput {
    /// Walkable geometry as a triangle soup (three vertices per triangle); only faces flat enough to walk on
    /// count.
    std::vector<glm::vec3> triangles;
    /// Walkable boxes (floors, ramps); their tops are the walkable part.
    std::vector<NavBox> floors;
    /// Boxes that carve the mesh: the floor under and around them (by the agent radius) becomes unwalkable.
    std::vector<NavBox> obstacles;
};

/// Voxel and polygon settings of a build. The defaults suit a floor of a few zones (about 120 x 60 units)
/// walked by people about 5 units tall.
struct NavBuildSettings {
    NavAgentShape agent;
    float cellSize = 0.4f;
    float cellHeight = 0.2f;
    /// Islands smaller than this many cells are dropped.
    int regionMinArea = 8;
    int regionMergeArea = 20;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    /// Detail mesh sampling, in cells / in cell heights.
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
};

/// Turns a `NavBuildInput` into a `NavMesh` (one tile: Recast voxelises the floor, carves the obstacles,
/// and Detour gets the polygons). Safe to run on a worker thread; touches no shared state.
class NavMeshBuilder {
public:
    /// Builds the mesh. An empty or fully carved floor yields a mesh with no polygons, not a failure;
    /// a Recast failure returns null and says why in `error`.
    static std::unique_ptr<NavMesh> Build(const NavBuildInput& input, const NavBuildSettings& settings,
                                          std::string* error = nullptr);
};

}  // namespace platform
