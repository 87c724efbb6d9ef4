#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/world_shape.h"

namespace platform {

class Physics;
class Rigidbody;

/// Base of the volumes the physics step tests: a trigger reports contacts (OnTriggerEnter/Stay/Exit to
/// both objects) and lets things through; a solid one only blocks (and, with `carvesNavMesh`, is cut
/// out of the next navigation build). The collider takes part while it is enabled and its object is
/// active: it joins the engine's Physics module in OnEnable and leaves it in OnDisable.
class Collider : public Component {
public:
    ~Collider() override;

    /// Centre of the volume in the object's local units.
    Vector3 center{0.0f};
    /// Reports contacts instead of blocking; read at every step, so it may be switched at any time.
    bool isTrigger = false;
    /// A solid collider with this flag is an obstacle for navigation builds (see
    /// Physics::CollectCarvingBoxes).
    bool carvesNavMesh = false;

    /// The nearest enabled Rigidbody on this object or above it, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The world-space box around the volume as it is now.
    Aabb bounds() const { return WorldVolume().bounds; }
    /// The point of the volume nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const { return WorldVolume().ClosestPoint(point); }
    /// The volume in world space: transform, centre and the transform's lossy scale applied.
    virtual WorldShape WorldVolume() const = 0;
    /// True while the collider is part of the physics world.
    bool registered() const { return physics_ != nullptr; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    /// The subclass's own size values (zeros for the unused ones), for telling when the volume changed.
    virtual std::array<float, 4> ShapeParams() const = 0;

private:
    friend class Physics;
    Physics* physics_ = nullptr;
    /// Where this collider's snapshot sits in the current step (valid inside the step only).
    std::size_t proxy_ = 0;
    std::uint64_t proxyStep_ = 0;

    // What the last step saw, so a collider that has not moved costs no new volume, body look-up or
    // overlap tests (see Physics::BuildProxies). The volume itself Physics keeps beside its list of
    // colliders, so a step reads a still collider's few small fields here and nothing more.
    std::uint64_t seenPoseVersion_ = 0;
    Vector3 seenCenter_{0.0f};
    std::array<float, 4> seenParams_{};
    bool seenTrigger_ = false;
    bool seenValid_ = false;
    bool seenBodyValid_ = false;
    /// A component of the object, or of its body's object, overrides OnTriggerStay (as of seenStayVersion_).
    bool seenStay_ = false;
    Rigidbody* seenBody_ = nullptr;
    std::uint64_t seenBodiesVersion_ = 0;
    std::uint64_t seenHierarchyVersion_ = 0;
    std::uint64_t seenStayVersion_ = 0;
};

}  // namespace platform
