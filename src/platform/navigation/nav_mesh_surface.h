#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/navigation/nav_mesh_builder.h"

namespace platform {

class Navigation;

/// One background rebuild of a `NavMeshSurface`. The build runs on a worker thread (or at request time with
/// `EngineConfig::synchronousNavBuild`); either way it is reported done no earlier than the next frame, and
/// the first `IsDone()` that finds it finished swaps the mesh in, on the calling (main) thread.
/// The navigation step polls it too, so a build nobody polls still lands.
class NavMeshBuildOperation {
public:
    /// True once the build has finished and its mesh is in use (or it failed and the old mesh stays).
    bool IsDone();
    /// The build produced a mesh (meaningful once done).
    bool succeeded() const { return succeeded_; }

private:
    friend class NavMeshSurface;
    friend class Navigation;
    struct Result {
        std::unique_ptr<NavMesh> mesh;
        std::string error;
    };

    Navigation* navigation_ = nullptr;
    std::uint64_t sequence_ = 0;
    std::string surfaceName_;
    std::future<Result> future_;
    Result result_;
    bool synchronous_ = false;
    long long requestFrame_ = 0;
    bool done_ = false;
    bool succeeded_ = false;
};

/// The walkable surface of a level: collects the walkable floor (objects with an enabled `NavMeshWalkable`)
/// and the obstacles (enabled solid colliders with `carvesNavMesh`) of every active object (or of its own
/// children with `collectChildrenOnly`), and builds the mesh the agents walk on.
class NavMeshSurface : public Component {
public:
    NavBuildSettings settings;
    bool collectChildrenOnly = false;

    /// The snapshot of floor and obstacles a build would use now (main thread).
    NavBuildInput CollectSources() const;
    /// Builds and swaps the mesh in right now, blocking; false (old mesh kept) when the build fails.
    bool BuildNavMesh();
    /// Rebuilds in the background from a snapshot taken now; poll the operation's `IsDone()`.
    std::shared_ptr<NavMeshBuildOperation> UpdateNavMesh();
};

}  // namespace platform
