#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_builder.h"

namespace platform {

class NavMeshAgent;
class NavMeshBuildOperation;

/// The engine's navigation step: owns the walkable mesh in use and the crowd walking on it, moves every
/// enabled `NavMeshAgent` at frame step 6, and swaps in meshes that `NavMeshSurface` builds.
class Navigation : public EngineModule {
public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;

    /// The navigation of the running engine (created on first use).
    static Navigation& Current();

    /// Frame step 6: finished builds are swapped in, then the crowd moves and agents write their transforms.
    void OnNavigationStep() override;
    void OnShutdown() override;

    /// The mesh agents walk on (an empty one until the first build lands).
    const NavMesh& Mesh() const { return crowd_->Mesh(); }
    std::shared_ptr<const NavMesh> SharedMesh() const { return crowd_->SharedMesh(); }
    NavCrowd& Crowd() { return *crowd_; }
    /// Number of meshes swapped in so far.
    int MeshVersion() const { return meshVersion_; }
    /// Number of builds asked for so far (headless, each runs inside the frame that asks).
    std::uint64_t BuildsRequested() const { return requestSequence_; }

    /// Nearest walkable point within `maxDistance`.
    bool SamplePosition(const Vector3& position, float maxDistance, NavMeshHit* hit) const {
        return Mesh().SamplePosition(position, maxDistance, hit);
    }
    /// Corners of the shortest walkable path (for steering without an agent, such as the autopilot).
    NavMeshPathStatus CalculatePath(const Vector3& from, const Vector3& to,
                                    std::vector<Vector3>* corners) const {
        return Mesh().CalculatePath(from, to, corners);
    }

    /// Puts a freshly built mesh in use, carrying every agent over. Builds finishing out of order never
    /// replace a mesh from a later request.
    void SwapMesh(std::shared_ptr<const NavMesh> mesh, std::uint64_t requestSequence);
    /// A number for the next build request, so swaps can be ordered.
    std::uint64_t NextRequestSequence() { return ++requestSequence_; }
    /// Keeps a running build polled each navigation step, so it lands even when nobody asks.
    void Track(std::shared_ptr<NavMeshBuildOperation> operation);

    /// The world box of a local box (`center`, `size`) on a transform: position, rotation and scale applied.
    static NavBox WorldBox(const Transform& transform, const Vector3& center, const Vector3& size);

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    /// Calls `f` for every agent in order, asking the cache for the next ones ahead of their turn.
    template <typename F>
    void ForEachAgent(F&& f);

    Engine& engine_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<std::shared_ptr<NavMeshBuildOperation>> running_;
    std::uint64_t requestSequence_ = 0;
    std::uint64_t swappedSequence_ = 0;
    int meshVersion_ = 0;
};

}  // namespace platform
