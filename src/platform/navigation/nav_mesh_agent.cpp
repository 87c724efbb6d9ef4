#include "platform/navigation/nav_mesh_agent.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/navigation.h"
#include "platform/transform.h"

namespace platform {

NavAgentParams NavMeshAgent::CurrentParams() const {
    NavAgentParams params;
    params.radius = radius;
    params.height = height;
    params.speed = std::max(0.0f, speed);
    params.acceleration = std::max(0.0f, acceleration);
    params.stoppingDistance = std::max(0.0f, stoppingDistance);
    return params;
}

void NavMeshAgent::OnEnable() {
    navigation_ = &gameObject().engine().Module<Navigation>();
    navigation_->Register(*this);
    pushed_ = CurrentParams();
    pushedStopped_ = isStopped;
    id_ = navigation_->Crowd().AddAgent(transform().position(), pushed_);
    navigation_->Crowd().SetStopped(id_, isStopped);
    warnedOffMesh_ = false;
    if (navigation_->Crowd().IsOnNavMesh(id_)) WritePosition();
    written_ = transform().position();
}

void NavMeshAgent::OnDisable() {
    if (!navigation_) return;
    navigation_->Crowd().RemoveAgent(id_);
    navigation_->Unregister(*this);
    id_ = INVALID_NAV_AGENT;
    navigation_ = nullptr;
}

void NavMeshAgent::PushSettings() {
    if (!navigation_) return;
    const NavAgentParams params = CurrentParams();
    if (params.radius != pushed_.radius || params.height != pushed_.height || params.speed != pushed_.speed ||
        params.acceleration != pushed_.acceleration || params.stoppingDistance != pushed_.stoppingDistance) {
        navigation_->Crowd().SetParams(id_, params);
        pushed_ = params;
    }
    if (isStopped != pushedStopped_) {
        navigation_->Crowd().SetStopped(id_, isStopped);
        pushedStopped_ = isStopped;
    }
}

Vector3 NavMeshAgent::destination() const {
    return navigation_ ? navigation_->Crowd().Destination(id_) : transform().position();
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!navigation_) {
        if (!warnedOffMesh_)
            Log::Warning("[NavMeshAgent]: " + name() + " is disabled; SetDestination ignored");
        warnedOffMesh_ = true;
        return false;
    }
    PushSettings();
    if (!navigation_->Crowd().SetDestination(id_, target)) {
        if (!warnedOffMesh_)
            Log::Warning("[NavMeshAgent]: " + name() + " or its destination is not on the walkable mesh; " +
                         "SetDestination ignored");
        warnedOffMesh_ = true;
        return false;
    }
    warnedOffMesh_ = false;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (navigation_) navigation_->Crowd().ResetPath(id_);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!navigation_ || !navigation_->Crowd().Warp(id_, position)) return false;
    WritePosition();
    return true;
}

void NavMeshAgent::Move(const Vector3& offset) {
    if (!navigation_ || !navigation_->Crowd().Move(id_, offset)) return;
    WritePosition();
}

Vector3 NavMeshAgent::velocity() const {
    return navigation_ ? navigation_->Crowd().Velocity(id_) : Vector3(0.0f);
}

float NavMeshAgent::remainingDistance() const {
    return navigation_ ? navigation_->Crowd().RemainingDistance(id_) : 0.0f;
}

bool NavMeshAgent::RemainingDistanceExceeds(float limit) const {
    return navigation_ ? navigation_->Crowd().RemainingDistanceExceeds(id_, limit) : 0.0f > limit;
}

bool NavMeshAgent::pathPending() const {
    return navigation_ && navigation_->Crowd().PathPending(id_);
}

bool NavMeshAgent::hasPath() const {
    return navigation_ && navigation_->Crowd().HasPath(id_);
}

bool NavMeshAgent::isOnNavMesh() const {
    return navigation_ && navigation_->Crowd().IsOnNavMesh(id_);
}

void NavMeshAgent::BeforeCrowdStep() {
    PushSettings();
    NavCrowd& crowd = navigation_->Crowd();
    const Vector3 now = transform().position();
    const Vector3 offset = now - written_;
    if (SqrMagnitude(offset) < 1e-10f) return;
    if (!crowd.IsOnNavMesh(id_)) {
        // Off the mesh the object is free to go; it is placed again wherever it is when a mesh is near.
        crowd.Warp(id_, now);
        written_ = now;
        return;
    }
    if (std::hypot(offset.x, offset.z) <= MAX_SLIDE) {
        crowd.Move(id_, offset);
    } else {
        const bool hadDestination = crowd.HasPath(id_) || crowd.PathPending(id_);
        const Vector3 target = crowd.Destination(id_);
        if (crowd.Warp(id_, now) && hadDestination) crowd.SetDestination(id_, target);
    }
}

void NavMeshAgent::AfterCrowdStep(float dt) {
    NavCrowd& crowd = navigation_->Crowd();
    if (!crowd.IsOnNavMesh(id_)) {
        written_ = transform().position();
        return;
    }
    // Turned first and placed after: the turn does not depend on the position, and placing reads the
    // world pose back, which a later turn would make the next reader work out a second time.
    if (updateRotation && dt > 0.0f && crowd.HasPath(id_)) {
        const Vector3 v = crowd.Velocity(id_);
        const Vector3 flat(v.x, 0.0f, v.z);
        if (SqrMagnitude(flat) >= 0.01f) {
            Transform& t = transform();
            const Quaternion target = quat::LookRotation(Normalized(flat));
            t.SetRotation(quat::RotateTowards(t.rotation(), target, angularSpeed * dt));
        }
    }
    WritePosition();
}

void NavMeshAgent::WritePosition() {
    if (!navigation_ || !navigation_->Crowd().IsOnNavMesh(id_)) return;
    Transform& t = transform();
    const Vector3 agent = navigation_->Crowd().Position(id_);
    const Matrix4* parent = t.parent() ? &t.parent()->localToWorldMatrix() : nullptr;
    const bool sameParentPose =
        (parent != nullptr) == wroteUnderParent_ && (!parent || SameBits(*parent, parentMatrix_));
    // An agent standing where it was last written, under a parent at the same pose, would be written to the
    // very same local position and read back as the same world position: nothing to do, and its object (and
    // everything below it) keeps its world pose instead of working it out again.
    if (wrote_ && sameParentPose && SameBits(agent, wroteAgent_) &&
        SameBits(t.localPosition(), wroteLocal_) && SameBits(t.position(), written_))
        return;
    if (parent) {
        // Transform::SetPosition's own arithmetic, with the parent's inverse kept while its pose stays.
        if (!sameParentPose) parentInverse_ = glm::inverse(*parent);
        t.SetLocalPosition(Vector3(parentInverse_ * Vector4(agent, 1.0f)));
        parentMatrix_ = *parent;
    } else {
        t.SetLocalPosition(agent);
    }
    wroteUnderParent_ = parent != nullptr;
    // Read back: a parent's matrix may round, and that must not look like an outside move.
    written_ = t.position();
    wrote_ = true;
    wroteAgent_ = agent;
    wroteLocal_ = t.localPosition();
}

}  // namespace platform
