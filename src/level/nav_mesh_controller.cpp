#include "level/nav_mesh_controller.h"

#include <utility>

#include "level/nav_mesh_surface_tween_case.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/statics.h"

namespace Velmora::LevelSystem {

platform::Event<NavMeshController> NavMeshController::OnNavMeshRecalculated;
platform::NavMeshSurface* NavMeshController::navMeshSurface = nullptr;
bool NavMeshController::isNavMeshCalculated = false;
std::shared_ptr<NavMeshSurfaceTweenCase> NavMeshController::navMeshTweenCase;
bool NavMeshController::navMeshRecalculating = false;

TOYSHOP_STATIC_RESET({ NavMeshController::ResetStatics(); });

/// Sits on the surface's object and forgets the surface when that object is freed, so a level that is
/// unloaded never leaves the controller pointing at a dead surface.
class NavMeshSurfaceLink final : public platform::Component {
public:
    platform::NavMeshSurface* surface = nullptr;
    // The destructor, not OnDestroy: an object that was never active is freed without OnDestroy.
    ~NavMeshSurfaceLink() override { NavMeshController::OnSurfaceReleased(surface); }
};

void NavMeshController::Initialise(platform::NavMeshSurface* surface) {
    navMeshSurface = surface;
    if (surface == nullptr) return;
    NavMeshSurfaceLink* link = surface->GetComponent<NavMeshSurfaceLink>();
    if (link == nullptr) link = &surface->gameObject().AddComponent<NavMeshSurfaceLink>();
    link->surface = surface;
}

void NavMeshController::CalculateNavMesh(platform::SimpleCallback callback) {
    StartBuild(true, std::move(callback));
}

void NavMeshController::RecalculateNavMesh(platform::SimpleCallback callback) {
    StartBuild(false, std::move(callback));
}

bool NavMeshController::StartBuild(bool fullBuild, platform::SimpleCallback callback) {
    // A build whose case was killed from outside (the scheduler cleared) will never report; it must not
    // hold every later request back.
    if (navMeshRecalculating && !(navMeshTweenCase && navMeshTweenCase->IsKilling())) return false;
    if (navMeshSurface == nullptr) {
        platform::Log::Warning(
            "[NavMesh Controller]: No walkable surface is set; the navigation mesh request was skipped.");
        return false;
    }

    navMeshRecalculating = true;
    auto tweenCase = std::make_shared<NavMeshSurfaceTweenCase>(navMeshSurface);
    NavMeshSurfaceTweenCase* self = tweenCase.get();
    if (fullBuild) {
        tweenCase->OnComplete([self, callback = std::move(callback)] {
            if (navMeshTweenCase.get() == self) navMeshTweenCase.reset();
            isNavMeshCalculated = true;
            navMeshRecalculating = false;
            if (callback) callback();
            // Subscribing through InvokeOrSubscribe from here runs at once, since the flag is already set;
            // the list keeps its handles counting so a stale handle never removes a later subscriber.
            OnNavMeshRecalculated.Invoke();
            OnNavMeshRecalculated.Clear();
        });
    } else {
        tweenCase->OnComplete([self, callback = std::move(callback)] {
            navMeshRecalculating = false;
            if (callback) callback();
            // Only this build is forgotten: the callback may already have started the next one.
            if (navMeshTweenCase.get() == self) navMeshTweenCase.reset();
        });
    }
    tweenCase->StartTween();
    navMeshTweenCase = std::move(tweenCase);
    return true;
}

void NavMeshController::InvokeOrSubscribe(platform::SimpleCallback callback) {
    if (!callback) return;
    if (isNavMeshCalculated)
        callback();
    else
        OnNavMeshRecalculated.Add(std::move(callback));
}

void NavMeshController::Reset() {
    if (navMeshTweenCase) navMeshTweenCase->Kill();
    navMeshTweenCase.reset();
    OnNavMeshRecalculated.Clear();
    isNavMeshCalculated = false;
    navMeshRecalculating = false;
}

void NavMeshController::OnSurfaceReleased(platform::NavMeshSurface* surface) {
    if (navMeshSurface == surface) navMeshSurface = nullptr;
}

void NavMeshController::ResetStatics() {
    navMeshTweenCase.reset();
    OnNavMeshRecalculated = {};
    navMeshSurface = nullptr;
    isNavMeshCalculated = false;
    navMeshRecalculating = false;
}

}  // namespace Velmora::LevelSystem
