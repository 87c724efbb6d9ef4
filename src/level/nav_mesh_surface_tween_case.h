#pragma once

#include <memory>

#include "core/tween/tween_case.h"

namespace platform {
class NavMeshSurface;
class NavMeshBuildOperation;
}  // namespace platform

namespace Velmora::LevelSystem {

/// One background rebuild of a walkable surface, run as a tween case so its completion is seen on the
/// main thread at a tween step: time never ends it, only the rebuild's done flag does.
class NavMeshSurfaceTweenCase final : public TweenCase {
public:
    /// Starts the background rebuild of `surface` at once (no rebuild, and done at the first step, when
    /// null).
    explicit NavMeshSurfaceTweenCase(platform::NavMeshSurface* surface);

    /// The surface being rebuilt.
    platform::NavMeshSurface* navMeshSurface = nullptr;
    /// The platform's handle of the running rebuild.
    std::shared_ptr<platform::NavMeshBuildOperation> asyncOperation;

    /// The case never loses its target: the operation outlives the surface.
    bool Validate() override { return true; }
    /// Polls the rebuild once per step and completes the case when it is done.
    void Invoke(float deltaTime) override;
    /// Nothing to apply: the new mesh is swapped in by the platform.
    void DefaultComplete() override {}
};

}  // namespace Velmora::LevelSystem
