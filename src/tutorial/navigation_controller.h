#pragma once

#include <memory>
#include <vector>

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "platform/render/material.h"

namespace platform {
class MeshRenderer;
class Transform;
}  // namespace platform
namespace Velmora {
class Pool;
}

/// Flat arrows that walk beside the player and turn towards a goal (an object or a fixed position),
/// hiding while the player is near it. The tutorial registers them; this controller owns and updates them.
class NavigationController : public platform::Component {
public:
    /// Declared with the arrows; no operation uses it.
    static constexpr float PATH_UPDATE_TIME = 0.1f;
    /// Offset of the arrow from the object it walks with.
    static inline const platform::Vector3 ARROW_OFFSET{-3.0f, 0.0f, 3.0f};
    /// A registration with this hide distance never hides.
    static constexpr float NEVER_HIDE = -1.0f;

    /// One registered arrow. Holders keep it only to disable it; the controller drops it once removed.
    class ArrowCase {
    public:
        /// The goal; refreshed from `targetTransform` while following an object.
        platform::Vector3 targetPosition{0.0f};
        /// The object followed, or none for a fixed position.
        platform::Transform* targetTransform = nullptr;
        /// What the arrow walks with (the player).
        platform::Transform* parentTransform = nullptr;
        /// The pooled arrow object.
        platform::Transform* arrowTransform = nullptr;
        /// Remove the arrow for good once the goal is nearer than `hideDistance`.
        bool autoDisable = false;
        /// Under this distance the arrow hides; NEVER_HIDE (−1) never hides.
        float hideDistance = NEVER_HIDE;
        /// The arrow has been removed.
        bool IsTargetReached = false;
        /// The per-arrow colour override.
        platform::MaterialPropertyBlock propertyBlock;
        /// The renderer of the arrow's mesh (its first child), or none.
        platform::MeshRenderer* rendererRef = nullptr;
        /// The distance measured at the last update.
        float currentDistanceToTarget = 0.0f;

        /// Removes the arrow (back to the pool); a second call does nothing.
        void DisableArrow();
        /// Points at a fixed position from now on.
        void UpateData(const platform::Vector3& targetPosition, float hideDistance, bool autoDisable);
        /// Follows `targetTransform` from now on, taking its position at once.
        void UpateData(platform::Transform* targetTransform, float hideDistance, bool autoDisable);

        /// The arrow is shown (it hides near the goal).
        bool IsVisible() const { return isVisible; }
        /// The rotation the arrow turns towards.
        const platform::Quaternion& RotationTarget() const { return rotationTarget; }

    private:
        friend class NavigationController;
        void Update();
        void SetVisible(bool visible);
        // The facing rotation from the parent to the goal; kept as it was when they are vertically aligned.
        void RefreshRotationTarget();

        bool isVisible = true;
        platform::Quaternion rotationTarget = platform::quat::identity;
        Velmora::TweenCasePtr scaleTween;
    };
    using ArrowCasePtr = std::shared_ptr<ArrowCase>;

    /// The arrow's template; its first child carries the mesh whose colour is set (built-in one by default).
    platform::Prefab arrowPrefab = DefaultPrefab();

    /// The built-in flat arrow, pointing along +Z.
    static platform::Prefab DefaultPrefab();

    /// Creates the arrow pool and an empty list of arrows.
    void Initialise();

    /// An arrow walking with `parent`, pointing at a fixed position.
    static ArrowCasePtr RegisterArrow(platform::Transform* parent, const platform::Vector3& target,
                                      const platform::Color& color, float hideDistance, bool autoDisable);
    /// An arrow walking with `parent`, following `target`.
    static ArrowCasePtr RegisterArrow(platform::Transform* parent, platform::Transform* target,
                                      const platform::Color& color, float hideDistance, bool autoDisable);

    /// Arrows registered and not yet dropped, in registration order.
    static const std::vector<ArrowCasePtr>& ActiveArrows() { return activeArrows; }
    static int ActiveArrowsCount() { return activeArrowsCount; }

    /// Updates every arrow after the frame's other updates and drops the removed ones.
    void LateUpdate() override;
    void OnDestroy() override;

    /// Forgets all process-wide state; run by the engine's restart reset.
    static void ResetStatics();

private:
    friend class NavigationArrowLink;

    static ArrowCasePtr Register(platform::Transform* parent, platform::Transform* targetTransform,
                                 const platform::Vector3& targetPosition, const platform::Color& color,
                                 float hideDistance, bool autoDisable);
    // Clears every reference to an object that is being freed.
    static void ForgetTransform(platform::Transform* transform);
    static void Watch(platform::Transform* transform);

    static NavigationController* instance;
    static std::vector<ArrowCasePtr> activeArrows;
    static int activeArrowsCount;
    static std::unique_ptr<Velmora::Pool> arrowPool;
};
