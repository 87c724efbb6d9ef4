#include "platform/navigation/nav_mesh_surface.h"

#include <chrono>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation.h"

namespace platform {

bool NavMeshBuildOperation::IsDone() {
    if (done_) return true;
    if (!synchronous_) {
        if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        result_ = future_.get();
    }
    done_ = true;
    if (result_.mesh) {
        succeeded_ = true;
        if (navigation_) navigation_->SwapMesh(std::shared_ptr<const NavMesh>(std::move(result_.mesh)), sequence_);
    } else {
        Log::Error("[NavMeshSurface]: " + surfaceName_ + ": navigation build failed (" + result_.error +
                   "); the previous mesh stays in use");
    }
    navigation_ = nullptr;
    return true;
}

NavBuildInput NavMeshSurface::CollectSources() const {
    NavBuildInput input;
    std::vector<NavMeshWalkable*> floors;
    std::vector<NavMeshObstacle*> obstacles;
    if (collectChildrenOnly) {
        floors = gameObject().GetComponentsInChildren<NavMeshWalkable>();
        obstacles = gameObject().GetComponentsInChildren<NavMeshObstacle>();
    } else {
        floors = gameObject().engine().FindObjectsOfType<NavMeshWalkable>();
        obstacles = gameObject().engine().FindObjectsOfType<NavMeshObstacle>();
    }
    for (const NavMeshWalkable* floor : floors)
        if (floor->isActiveAndEnabled())
            input.floors.push_back(Navigation::WorldBox(floor->transform(), floor->center, floor->size));
    for (const NavMeshObstacle* obstacle : obstacles)
        if (obstacle->isActiveAndEnabled() && obstacle->carving)
            input.obstacles.push_back(Navigation::WorldBox(obstacle->transform(), obstacle->center, obstacle->size));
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
    operation->sequence_ = navigation.NextRequestSequence();
    operation->surfaceName_ = name();
    operation->synchronous_ = engine.config().synchronousNavBuild;

    auto build = [input = CollectSources(), settings = settings]() {
        NavMeshBuildOperation::Result result;
        result.mesh = NavMeshBuilder::Build(input, settings, &result.error);
        return result;
    };
    if (operation->synchronous_)
        operation->result_ = build();
    else
        operation->future_ = std::async(std::launch::async, std::move(build));
    navigation.Track(operation);
    return operation;
}

}  // namespace platform
