#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/navigation/nav_crowd.h"

namespace platform {

class Navigation;

/// A character that walks the walkable mesh, backed by a DetourCrowd agent. While enabled it owns its
/// object's position: after each navigation step the transform is put where the crowd moved the agent and
/// turned toward the velocity at `angularSpeed`. Moving the transform from outside slides the agent along
/// the surface (a jump of more than `MAX_SLIDE` teleports it, keeping its destination).
class NavMeshAgent : public Component {
public:
    /// Top speed, units per second.
    float speed = 3.5f;
    /// Largest change of velocity, units per second squared.
    float acceleration = 8.0f;
    /// Turning speed toward the direction of travel, degrees per second.
    float angularSpeed = 120.0f;
    /// The agent stops this far from its destination.
    float stoppingDistance = 0.0f;
    /// A stopped agent brakes and stands, keeping its path.
    bool isStopped = false;
    float radius = 1.2f;
    float height = 5.0f;
    /// Turn the object toward the direction of travel.
    bool updateRotation = true;

    /// The point last asked for (the agent's position before any).
    Vector3 destination() const;
    /// Asks for a path to `target`; false (with one warning until it succeeds again) when off the mesh.
    bool SetDestination(const Vector3& target);
    /// Drops the path; the agent brakes.
    void ResetPath();
    /// Teleports to the mesh point nearest `position`, dropping the path; false when no mesh is near.
    bool Warp(const Vector3& position);
    /// Slides by `offset` along the surface, stopping at walls.
    void Move(const Vector3& offset);

    Vector3 velocity() const;
    /// Distance along the path to the destination (0 without one, infinity while not known).
    float remainingDistance() const;
    /// Exactly `remainingDistance() > limit`, cheaper on a long path (it is walked only past `limit`).
    bool RemainingDistanceExceeds(float limit) const;
    bool pathPending() const;
    bool hasPath() const;
    bool isOnNavMesh() const;

    /// Beyond this distance an outside change of the transform teleports instead of sliding.
    static constexpr float MAX_SLIDE = 3.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    NavAgentParams CurrentParams() const;
    void PushSettings();
    void BeforeCrowdStep();
    void AfterCrowdStep(float dt);
    void WritePosition();

    Navigation* navigation_ = nullptr;
    NavAgentId id_ = INVALID_NAV_AGENT;
    NavAgentParams pushed_;
    bool pushedStopped_ = false;
    Vector3 written_{0.0f};
    // What the last write put where, to leave a standing agent's transform alone (see WritePosition), and
    // the parent's pose then with its inverse.
    Vector3 wroteAgent_{0.0f};
    Vector3 wroteLocal_{0.0f};
    bool wrote_ = false;
    bool wroteUnderParent_ = false;
    Matrix4 parentMatrix_{1.0f};
    Matrix4 parentInverse_{1.0f};
    bool warnedOffMesh_ = false;
};

}  // namespace platform
