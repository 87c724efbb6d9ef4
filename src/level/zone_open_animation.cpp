/*
 * Switches a zone between its locked and open look. Initialisation applies the current look at
 * once, while a purchase starts a routine that steps the barrier shrink and, where the subclass
 * asks for it, the pop-in, frame by frame. When both have ended, the routine hides the barrier
 * parent, runs the subclass hook and rebuilds the walkable mesh.
 */
#include "level/zone_open_animation.h"

#include <algorithm>

#include "core/tween/ease.h"
#include "core/tween/tween.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "player/camera_controller.h"
#include "player/floating_joystick.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using platform::GameObject;
using platform::Vector3;

namespace {

void SetMaterial(const std::vector<platform::MeshRenderer*>& renderers,
                 const std::shared_ptr<platform::Material>& m) {
    if (!m) return;
    for (platform::MeshRenderer* renderer : renderers)
        if (renderer) renderer->SetSharedMaterial(m);
}

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

/// Barrier pieces shrink to nothing over BARRIER_SHRINK_TIME with a sine-in curve, then hide.
class BarrierShrink {
public:
    explicit BarrierShrink(const std::vector<GameObject*>& objects) : objects_(objects) {}
    /// One frame; false once the shrink has ended.
    bool Step(float dt) {
        if (!started_) {
            started_ = true;
            // Start scales are read on the first step; a null piece still gets an entry so that
            // both lists share one index.
            for (GameObject* object : objects_)
                scales_.push_back(object ? object->transform().localScale() : Vector3{1.0f});
        }
        // The curve is read before time advances, so the first step draws full size. With 0.15 s
        // frames the second step draws at t = 0.5, about 0.71 of the start scale, then t reaches 1
        // and the pieces are hidden.
        const float e = std::clamp(Velmora::Ease::Interpolate(t_, Velmora::Ease::Type::SineIn), 0.0f, 1.0f);
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]) objects_[i]->transform().SetLocalScale(scales_[i] * (1.0f - e));
        t_ += dt / ZoneOpenAnimationBase::BARRIER_SHRINK_TIME;
        if (t_ < 1.0f) return true;
        for (GameObject* object : objects_) SetActive(object, false);
        return false;
    }

private:
    std::vector<GameObject*> objects_;
    std::vector<Vector3> scales_;
    float t_ = 0.0f;
    bool started_ = false;
};

/// Open decoration grows in from nothing with an overshoot, each piece over its own 0.5 to 1 s.
class PopIn {
public:
    explicit PopIn(const std::vector<GameObject*>& objects) : objects_(objects) {}
    bool Step(float dt) {
        if (!started_) {
            started_ = true;
            // Each piece's own scale is kept before it is zeroed, because the growth curve
            // multiplies it.
            for (GameObject* object : objects_) {
                scales_.push_back(object ? object->transform().localScale() : Vector3{1.0f});
                durations_.push_back(platform::Random::Range(0.5f, 1.0f));
                progress_.push_back(0.0f);
                if (object) object->transform().SetLocalScale(Vector3{0.0f});
            }
        }
        bool running = false;
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            if (progress_[i] >= 1.0f) continue;
            // A piece with a 0.5 s duration gains 0.2 per 0.1 s frame; null pieces are timed too.
            progress_[i] += dt / durations_[i];
            if (progress_[i] < 1.0f) {
                running = true;
                if (objects_[i])
                    objects_[i]->transform().SetLocalScale(
                        scales_[i] * Velmora::Ease::Interpolate(progress_[i], Velmora::Ease::Type::BackOut));
            }
        }
        return running;
    }

private:
    std::vector<GameObject*> objects_;
    std::vector<Vector3> scales_;
    std::vector<float> durations_;
    std::vector<float> progress_;
    bool started_ = false;
};

}  // namespace

// Without paintLockedMaterial a locked floor keeps the material it already has; the two
// environment parents are switched either way.
void ZoneOpenAnimationBase::ShowLook(bool open, bool paintWalls, bool paintLockedMaterial) {
    if (open) {
        SetMaterial(floorMeshRenderers, environmentMaterial);
        if (paintWalls) SetMaterial(wallsMeshRenderers, environmentMaterial);
    } else if (paintLockedMaterial) {
        SetMaterial(floorMeshRenderers, environmentDisabledMaterial);
        if (paintWalls) SetMaterial(wallsMeshRenderers, environmentDisabledMaterial);
    }
    SetActive(activeEnvironmentObject, open);
    SetActive(disabledEnvironmentObject, !open);
}

void ZoneOpenAnimationBase::OnZoneOpened() {
    // An inactive look starts no routine, so nothing changes here.
    if (!gameObject().activeInHierarchy()) return;
    StartRoutine(OpeningRoutine());
}

platform::Routine ZoneOpenAnimationBase::OpeningRoutine() {
    opening_ = true;
    SetMaterial(floorMeshRenderers, environmentMaterial);
    if (PaintsWalls()) SetMaterial(wallsMeshRenderers, environmentMaterial);
    SetActive(activeEnvironmentObject, true);
    // The barrier parent stays on beside the open decoration, or the shrink would not be seen.
    SetActive(disabledEnvironmentObject, true);
    BarrierShrink shrink(disabledObjects);
    PopIn popIn(PopsInActiveObjects() ? activeObjects : std::vector<GameObject*>{});
    bool shrinking = true;
    bool popping = PopsInActiveObjects();
    for (;;) {
        const float dt = platform::Time::deltaTime();
        // Each animation drops out once its Step returns false, so the 0.3 s shrink can end while
        // slower pieces still grow.
        if (shrinking) shrinking = shrink.Step(dt);
        if (popping) popping = popIn.Step(dt);
        if (!shrinking && !popping) break;
        co_await platform::NextFrame{};
    }
    co_await platform::NextFrame{};
    SetActive(disabledEnvironmentObject, false);
    co_await platform::NextFrame{};
    AfterBarriersHidden();
    opening_ = false;
    // Runs after the barrier parent is off and a frame has passed, so the rebuild finds the
    // barriers gone.
    Velmora::LevelSystem::NavMeshController::RecalculateNavMesh(nullptr);
}

void FirstZoneOpenAnimation::OnZoneInitialised(Zone& owner) {
    zone = &owner;
    ShowLook(owner.isOpened || owner.isPermanentOpened, true, true);
}

void SecondZoneOpenAnimation::OnZoneInitialised(Zone& owner) {
    zone = &owner;
    ShowLook(owner.isOpened || owner.isPermanentOpened, false, false);
}

void SecondZoneOpenAnimation::AfterBarriersHidden() {
    if (!entrance) return;
    UIGame* hud = UIController::GamePage();
    if (hud && hud->Joystick()) hud->Joystick()->DisableJoystick();
    // The routine does not wait for this delay before rebuilding the mesh. The callback captures
    // nothing and looks the page up again, so it does not depend on the pointer found above.
    Velmora::Tween::DelayedCall(ENTRANCE_CAMERA_DELAY, [] {
        CameraController::EnableCamera(CameraType::Main);
        UIGame* page = UIController::GamePage();
        if (page && page->Joystick()) page->Joystick()->EnableJoystick();
    });
}
