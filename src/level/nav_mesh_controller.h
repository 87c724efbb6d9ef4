#pragma once

#include <memory>

#include "platform/event.h"

namespace platform {
class NavMeshSurface;
}

namespace Velmora::LevelSystem {

class NavMeshSurfaceTweenCase;

/// The one owner of the level's walkable mesh. Rebuilds run in the background, one at a time: a request
/// made while a build runs is dropped with its callback. Characters wait for the first full build through
/// InvokeOrSubscribe before they switch their agents on. Main thread only.
class NavMeshController {
public:
    NavMeshController() = delete;

    /// One-shot subscribers waiting for the first full build; called once, in order, then forgotten.
    static platform::Event<NavMeshController> OnNavMeshRecalculated;

    /// Remembers the level's surface (the level controller hands it over when it loads a level).
    static void Initialise(platform::NavMeshSurface* surface);
    /// The full build: marks the mesh calculated, calls `callback`, then every waiting subscriber.
    static void CalculateNavMesh(platform::SimpleCallback callback = nullptr);
    /// A rebuild after an object appeared: calls `callback` only; the calculated flag and subscribers stay.
    static void RecalculateNavMesh(platform::SimpleCallback callback = nullptr);
    /// Runs `callback` now when the first full build has completed, else when it completes.
    static void InvokeOrSubscribe(platform::SimpleCallback callback);
    /// Stops and forgets a running build, forgets every subscriber and clears both flags.
    static void Reset();

    /// The surface that is rebuilt, or none (also once its object was freed).
    static platform::NavMeshSurface* NavMeshSurface() { return navMeshSurface; }
    /// True once the first full build has completed.
    static bool IsNavMeshCalculated() { return isNavMeshCalculated; }
    /// True while a build runs.
    static bool IsNavMeshRecalculating() { return navMeshRecalculating; }

    /// Forgets all process-wide state; run by the engine's restart reset.
    static void ResetStatics();

private:
    friend class NavMeshSurfaceLink;

    // Starts a build unless one runs; false when the request was dropped.
    static bool StartBuild(bool fullBuild, platform::SimpleCallback callback);
    static void OnSurfaceReleased(platform::NavMeshSurface* surface);

    static platform::NavMeshSurface* navMeshSurface;
    static bool isNavMeshCalculated;
    static std::shared_ptr<NavMeshSurfaceTweenCase> navMeshTweenCase;
    static bool navMeshRecalculating;
};

}  // namespace Velmora::LevelSystem
