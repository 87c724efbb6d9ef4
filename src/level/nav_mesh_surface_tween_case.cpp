#include "level/nav_mesh_surface_tween_case.h"

#include <cfloat>

#include "platform/navigation/nav_mesh_surface.h"

namespace Velmora::LevelSystem {

NavMeshSurfaceTweenCase::NavMeshSurfaceTweenCase(platform::NavMeshSurface* surface)
    : navMeshSurface(surface) {
    isUnscaled = true;
    // The largest finite float: the case must never end by time, however long the build takes.
    duration = FLT_MAX;
    delay = 0.0f;
    if (navMeshSurface != nullptr) asyncOperation = navMeshSurface->UpdateNavMesh();
}

void NavMeshSurfaceTweenCase::Invoke(float /*deltaTime*/) {
    if (!asyncOperation || asyncOperation->IsDone()) Complete();
}

}  // namespace Velmora::LevelSystem
