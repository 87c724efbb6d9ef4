/*
 * Gathers walkable floors and carving obstacles from the scene and has them built into a
 * navigation mesh, either blocking or in the background. Scene objects are read only on the
 * calling thread; the builder works from a copied snapshot. A background request returns an
 * operation that is also tracked by Navigation, and the mesh is handed over by the IsDone call
 * that first finds the build finished. A failed build logs an error and swaps nothing.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include <chrono>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/threads.h"
#include "platform/time.h"

namespace platform {

// Does the landing work once: later calls return at the first check, so the future is read a
// single time and the mesh is moved out a single time. A request made on frame 10 reports false
// for all of frame 10 and can land from frame 11.
bool NavMeshBuildOperation::IsDone() {
    if (done_) return true;
    // A build lands on a later frame than its request, however quickly it was made (at request time, or by a
    // worker that beat the caller's first poll), so what happens in between never depends on thread timing.
    if (Time::frameCount() == requestFrame_) return false;
    if (!synchronous_) {
        // A zero wait only asks for the state, so polling does not block the frame.
        if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        result_ = future_.get();
    }
    done_ = true;
    if (result_.mesh) {
        succeeded_ = true;
        // Without a navigation module the mesh is not swapped in, yet the operation still counts
        // as succeeded.
        if (navigation_)
            navigation_->SwapMesh(std::shared_ptr<const NavMesh>(std::move(result_.mesh)), sequence_);
    } else {
        Log::Error("[NavMeshSurface]: " + surfaceName_ + ": navigation build failed (" + result_.error +
                   "); the previous mesh stays in use");
    }
    navigation_ = nullptr;
    return true;
}

// Leaves the triangle list empty; floors come only from NavMeshWalkable boxes. Each collider is
// reduced to its enclosing box, so a shape that is not a box carves more than its own outline.
NavBuildInput NavMeshSurface::CollectSources() const {
    NavBuildInput input;
    const auto toNavBox = [](const OrientedBox& box) {
        NavBox out;
        out.center = box.center;
        out.halfExtents = box.halfExtents;
        out.rotation = box.rotation;
        return out;
    };
    std::vector<NavMeshWalkable*> floors;
    if (collectChildrenOnly) {
        floors = gameObject().GetComponentsInChildren<NavMeshWalkable>();
        for (const Collider* collider : gameObject().GetComponentsInChildren<Collider>())
            if (collider->isActiveAndEnabled() && !collider->isTrigger && collider->carvesNavMesh)
                input.obstacles.push_back(toNavBox(collider->WorldVolume().EnclosingBox()));
    } else {
        floors = gameObject().engine().FindObjectsOfType<NavMeshWalkable>();
        for (const OrientedBox& box : Physics::CollectCarvingBoxes())
            input.obstacles.push_back(toNavBox(box));
    }
    // Both branches share this check, so disabled floors are dropped whichever way they were
    // found.
    for (const NavMeshWalkable* floor : floors)
        if (floor->isActiveAndEnabled())
            input.floors.push_back(Navigation::WorldBox(floor->transform(), floor->center, floor->size));
    return input;
}

bool NavMeshSurface::BuildNavMesh() {
    Navigation& navigation = gameObject().engine().Module<Navigation>();
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder::Build(CollectSources(), settings, &error);
    if (!mesh) {
        Log::Error("[NavMeshSurface]: " + name() + ": navigation build failed (" + error +
                   "); the previous mesh stays in use");
        return false;
    }
    navigation.SwapMesh(std::move(mesh), navigation.NextRequestSequence());
    return true;
}

std::shared_ptr<NavMeshBuildOperation> NavMeshSurface::UpdateNavMesh() {
    Engine& engine = gameObject().engine();
    Navigation& navigation = engine.Module<Navigation>();
    auto operation = std::make_shared<NavMeshBuildOperation>();
    operation->navigation_ = &navigation;
    // Drawn when the request is made, not when the mesh lands, and kept with the operation until
    // SwapMesh receives it.
    operation->sequence_ = navigation.NextRequestSequence();
    operation->surfaceName_ = name();
    operation->synchronous_ = engine.config().synchronousNavBuild || !THREADS_AVAILABLE;
    operation->requestFrame_ = Time::frameCount();

    // The captures are copies made now, on the calling thread, so later changes to the scene or to
    // settings cannot reach a running build.
    auto build = [input = CollectSources(), settings = settings]() {
        NavMeshBuildOperation::Result result;
        result.mesh = NavMeshBuilder::Build(input, settings, &result.error);
        return result;
    };
    // The synchronous path stores its result at once, but IsDone still holds it back until the
    // frame changes.
    if (operation->synchronous_)
        operation->result_ = build();
    else
        operation->future_ = std::async(std::launch::async, std::move(build));
    navigation.Track(operation);
    return operation;
}

}  // namespace platform
