/*
 * Keeps flat arrows beside a walking object and turns them towards a goal. Initialise has to run
 * first, since it builds the pool that registration draws from. Both RegisterArrow forms end in
 * Register, which dresses a pooled object, wraps it in a shared ArrowCase and appends that to a
 * static list. LateUpdate then moves, hides and turns the listed arrows and drops those marked
 * IsTargetReached. Removal thus takes two steps: DisableArrow marks and deactivates, and the next
 * LateUpdate forgets. Link components on the objects involved clear the raw pointers to them when
 * they are freed.
 */
#include "tutorial/navigation_controller.h"

#include <algorithm>
#include <utility>

#include "core/pool/pool.h"
#include "core/pool/pool_settings.h"
#include "core/tween/transform_tweens.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/statics.h"
#include "platform/transform.h"

NavigationController* NavigationController::instance = nullptr;
std::vector<NavigationController::ArrowCasePtr> NavigationController::activeArrows;
// Mirrors activeArrows.size(), so a method that changes the list must rewrite it too. A disabled
// arrow still counts until LateUpdate drops it.
int NavigationController::activeArrowsCount = 0;
std::unique_ptr<Velmora::Pool> NavigationController::arrowPool;

TOYSHOP_STATIC_RESET({ NavigationController::ResetStatics(); });

/// Sits on every object an arrow refers to (its parent, its target, the arrow itself) and tells the
/// controller when that object is freed, so no arrow keeps a dangling reference.
class NavigationArrowLink final : public platform::Component {
public:
    // Only compared, never dereferenced: the object is already being torn down when this runs.
    platform::Transform* watched = nullptr;
    // The destructor, not OnDestroy: an object that was never active is freed without OnDestroy.
    ~NavigationArrowLink() override { NavigationController::ForgetTransform(watched); }
};

namespace {

// The direction from `from` to `to` on the ground plane; zero when they are (almost) vertically aligned.
platform::Vector3 FlatDirection(const platform::Vector3& from, const platform::Vector3& to) {
    platform::Vector3 direction = to - from;
    // Height goes before the length is taken, so the arrow stays level: from (0,0,0) to (3,5,4)
    // the flat length is 5 and the result (0.6, 0, 0.8).
    direction.y = 0.0f;
    const float length = platform::Magnitude(direction);
    // The threshold avoids dividing by a length near zero; callers read the zero vector as "no
    // direction".
    return length > 0.00001f ? direction / length : platform::Vector3(0.0f);
}

}  // namespace

// The mesh sits on a child because Update overwrites the root's rotation, which would wipe out the
// tilt. It must be the first child: Register looks for the renderer there.
platform::Prefab NavigationController::DefaultPrefab() {
    return platform::Prefab("Navigation Arrow", [](platform::GameObject& root) {
        platform::GameObject& mesh = root.engine().CreateGameObject("Mesh", &root.transform());
        // A flat cone lying on the floor with its tip along +Z.
        mesh.transform().SetLocalPosition({0.0f, 0.15f, 0.0f});
        mesh.transform().SetLocalRotation(platform::quat::Euler(90.0f, 0.0f, 0.0f));
        auto& renderer = mesh.AddComponent<platform::MeshRenderer>();
        // Sizes are in the mesh's own axes, before the tilt: 1.6 wide, 2.6 long once laid down,
        // and 0.2 thick.
        renderer.SetShape(platform::MeshShape::Cone, {1.6f, 2.6f, 0.2f});
        renderer.castShadows = false;
        renderer.SetSharedMaterial(std::make_shared<platform::Material>("NavigationArrow"));
    });
}

// Makes this the controller whose LateUpdate does the work; an earlier one turns idle through the
// instance check.
void NavigationController::Initialise() {
    instance = this;
    arrowPool =
        std::make_unique<Velmora::Pool>(Velmora::PoolSettings("Nivagation Arrow", arrowPrefab, 1, true));
    arrowPool->Initialize();
    activeArrows.clear();
    activeArrowsCount = 0;
}

NavigationController::ArrowCasePtr NavigationController::RegisterArrow(platform::Transform* parent,
                                                                       const platform::Vector3& target,
                                                                       const platform::Color& color,
                                                                       float hideDistance, bool autoDisable) {
    return Register(parent, nullptr, target, color, hideDistance, autoDisable);
}

NavigationController::ArrowCasePtr NavigationController::RegisterArrow(platform::Transform* parent,
                                                                       platform::Transform* target,
                                                                       const platform::Color& color,
                                                                       float hideDistance, bool autoDisable) {
    // Refused here because the target's position is read right away for the first aim.
    if (target == nullptr) {
        platform::Log::Warning(
            "[Navigation Controller]: An arrow was registered without a target; none was created.");
        return nullptr;
    }
    return Register(parent, target, target->position(), color, hideDistance, autoDisable);
}

// Returns null without a pool, without a parent, or when the pool hands out nothing, so callers
// must check the result.
NavigationController::ArrowCasePtr NavigationController::Register(platform::Transform* parent,
                                                                  platform::Transform* targetTransform,
                                                                  const platform::Vector3& targetPosition,
                                                                  const platform::Color& color,
                                                                  float hideDistance, bool autoDisable) {
    if (!arrowPool) {
        platform::Log::Warning(
            "[Navigation Controller]: The arrow pool does not exist yet; no arrow was created.");
        return nullptr;
    }
    if (parent == nullptr) {
        platform::Log::Warning(
            "[Navigation Controller]: An arrow was registered without an object to walk with.");
        return nullptr;
    }
    platform::GameObject* object = arrowPool->GetPooledObject(false);
    if (object == nullptr) return nullptr;

    // A new case for each registration, even when the object is reused: a holder of the old case
    // finds it already marked removed, so its DisableArrow cannot switch off the new arrow.
    auto arrow = std::make_shared<ArrowCase>();
    arrow->arrowTransform = &object->transform();
    arrow->arrowTransform->SetParent(nullptr);
    arrow->parentTransform = parent;
    arrow->targetTransform = targetTransform;
    arrow->targetPosition = targetPosition;
    arrow->hideDistance = hideDistance;
    arrow->autoDisable = autoDisable;
    Watch(parent);
    Watch(targetTransform);
    Watch(arrow->arrowTransform);

    platform::Transform* mesh = arrow->arrowTransform->GetChild(0);
    arrow->rendererRef =
        mesh != nullptr ? mesh->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
    if (arrow->rendererRef != nullptr) {
        // The colour goes into a per-renderer block, which leaves the shared material alone.
        // Reading the block first keeps other overrides it may hold.
        arrow->rendererRef->GetPropertyBlock(arrow->propertyBlock);
        arrow->propertyBlock.SetColor(platform::Material::COLOR, color);
        arrow->rendererRef->SetPropertyBlock(arrow->propertyBlock);
        // The pooled copy may have been put away while hidden.
        arrow->rendererRef->SetEnabled(true);
    }

    // Needs the parent and goal set above. The arrow then starts out facing the goal instead of
    // turning to it; with the goal straight above or below, the target rotation is still identity.
    arrow->RefreshRotationTarget();
    arrow->arrowTransform->SetPositionAndRotation(parent->position(), arrow->rotationTarget);
    arrow->arrowTransform->SetLocalScale(platform::Vector3(0.0f));
    // Activated only after place, colour and zero scale are set, so a reused copy does not flash
    // in its former state.
    object->SetActive(true);
    arrow->scaleTween = Velmora::DOScale(*arrow->arrowTransform, 1.0f, 0.4f);
    if (arrow->scaleTween) arrow->scaleTween->SetEasing(Velmora::Ease::Type::SineIn);

    activeArrows.push_back(arrow);
    activeArrowsCount = static_cast<int>(activeArrows.size());
    return arrow;
}

void NavigationController::LateUpdate() {
    if (instance != this) return;
    // Indexed: an update may not add arrows, but keep the walk safe if a later change lets it.
    for (std::size_t i = 0; i < activeArrows.size(); ++i) {
        ArrowCasePtr arrow = activeArrows[i];
        arrow->Update();
    }
    // Dropped after the walk, so indexes stay valid while arrows disable themselves in Update.
    // Holders of the shared pointer can still read the case.
    std::erase_if(activeArrows, [](const ArrowCasePtr& arrow) { return arrow->IsTargetReached; });
    activeArrowsCount = static_cast<int>(activeArrows.size());
}

// A controller that has been replaced must not empty the list its successor is using.
void NavigationController::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    activeArrows.clear();
    activeArrowsCount = 0;
}

// One link per object is enough, because ForgetTransform compares the pointer with all listed
// arrows. A player shared by several arrows, or a pooled arrow used again, keeps its first link.
void NavigationController::Watch(platform::Transform* transform) {
    if (transform == nullptr) return;
    platform::GameObject& object = transform->gameObject();
    if (object.GetComponent<NavigationArrowLink>() != nullptr) return;
    object.AddComponent<NavigationArrowLink>().watched = transform;
}

// Walks the whole list, since several arrows may share a parent or a goal. Arrows are only marked
// here and not erased, which keeps the loop valid.
void NavigationController::ForgetTransform(platform::Transform* transform) {
    if (transform == nullptr) return;
    for (const ArrowCasePtr& arrow : activeArrows) {
        if (arrow->targetTransform == transform) arrow->targetTransform = nullptr;  // keeps its last position
        if (arrow->arrowTransform == transform) {
            arrow->arrowTransform = nullptr;
            arrow->rendererRef = nullptr;
            arrow->scaleTween.reset();
            arrow->IsTargetReached = true;
        }
        // An arrow with nothing to walk with has nowhere to be.
        if (arrow->parentTransform == transform) {
            arrow->parentTransform = nullptr;
            arrow->DisableArrow();
        }
    }
}

// The list is emptied before the pool goes, so a link destructor triggered by the pool's release
// would find no arrows to touch.
void NavigationController::ResetStatics() {
    instance = nullptr;
    activeArrows.clear();
    activeArrowsCount = 0;
    arrowPool.reset();
}

void NavigationController::ArrowCase::Update() {
    if (arrowTransform == nullptr || parentTransform == nullptr) return;
    arrowTransform->SetPosition(parentTransform->position() + ARROW_OFFSET);
    if (IsTargetReached) return;

    // Measured from the arrow, not from the parent. With the parent at the origin the arrow is at
    // (-3,0,3); a goal at (5,0,0) is then about 8.5 away, so a hide distance of 7 still shows it.
    currentDistanceToTarget = platform::Distance(arrowTransform->position(), targetPosition);
    // The hiding step below still runs in this update and turns the renderer off, which is one way
    // a copy reaches the pool hidden. With NEVER_HIDE this cannot trigger, as no distance is below
    // -1.
    if (autoDisable && currentDistanceToTarget < hideDistance) DisableArrow();

    if (hideDistance != NEVER_HIDE) {
        // Strict on both sides: a goal exactly at the hide distance leaves the arrow as it is.
        if (isVisible && currentDistanceToTarget < hideDistance)
            SetVisible(false);
        else if (!isVisible && currentDistanceToTarget > hideDistance)
            SetVisible(true);
    }

    if (isVisible) {
        RefreshRotationTarget();
        // Each update covers 7.5% of the remaining turn: 90 degrees off becomes 83.25, so the
        // arrow eases in.
        arrowTransform->SetRotation(
            platform::quat::Slerp(arrowTransform->rotation(), rotationTarget, 0.075f));
        // Read after the distance and rotation were worked out, so a moving goal takes effect at
        // the next update.
        if (targetTransform != nullptr) targetPosition = targetTransform->position();
    }
}

// Switches the renderer and not the object, because deactivating the object would give it back to
// the pool while this case still uses it.
void NavigationController::ArrowCase::SetVisible(bool visible) {
    isVisible = visible;
    if (rendererRef != nullptr) rendererRef->SetEnabled(visible);
}

// Aims from the parent, not from the offset arrow, so the arrow runs parallel to the player's own
// way. A goal along +X gives a 90 degree turn about the vertical.
void NavigationController::ArrowCase::RefreshRotationTarget() {
    if (parentTransform == nullptr) return;
    const platform::Vector3 direction = FlatDirection(parentTransform->position(), targetPosition);
    if (platform::SqrMagnitude(direction) > 0.0f)
        rotationTarget = platform::quat::LookRotation(direction, platform::vec3::up);
}

// The flag makes repeated calls harmless. The tween is killed first so that it does not go on
// scaling an object the pool may hand out again.
void NavigationController::ArrowCase::DisableArrow() {
    if (IsTargetReached) return;
    IsTargetReached = true;
    if (scaleTween) {
        scaleTween->Kill();
        scaleTween.reset();
    }
    if (arrowTransform != nullptr) arrowTransform->gameObject().SetActive(false);
}

void NavigationController::ArrowCase::UpateData(const platform::Vector3& newTargetPosition,
                                                float newHideDistance, bool newAutoDisable) {
    // Without this the next visible update would overwrite the fixed position with the old
    // object's. An arrow already removed is not revived by either form.
    targetTransform = nullptr;
    targetPosition = newTargetPosition;
    hideDistance = newHideDistance;
    autoDisable = newAutoDisable;
}

void NavigationController::ArrowCase::UpateData(platform::Transform* newTargetTransform,
                                                float newHideDistance, bool newAutoDisable) {
    targetTransform = newTargetTransform;
    // A null target keeps the last position as a fixed goal.
    if (targetTransform != nullptr) {
        targetPosition = targetTransform->position();
        NavigationController::Watch(targetTransform);
    }
    hideDistance = newHideDistance;
    autoDisable = newAutoDisable;
}
