#pragma once

#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/nav_mesh.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace platform {

/// Size and movement limits of one crowd agent.
struct NavAgentParams {
    float radius = 1.2f;
    float height = 5.0f;
    /// Top speed, units per second.
    float speed = 3.5f;
    /// Largest change of velocity, units per second squared.
    float acceleration = 8.0f;
    /// The agent stops this far (along the path) from its destination.
    float stoppingDistance = 0.0f;
};

/// Handle of an agent in a `NavCrowd`; handles of removed agents are reused.
using NavAgentId = int;
inline constexpr NavAgentId INVALID_NAV_AGENT = -1;

/// Agents walking on one `NavMesh`, moved together by DetourCrowd (steering, avoidance, separation). Adds
/// what the game's agents need on top: stopping at a distance with braking, stopping in place, sliding moves,
/// teleports, and carrying every agent (position, velocity, destination) over to a rebuilt mesh.
/// Main thread only.
class NavCrowd {
public:
    explicit NavCrowd(std::shared_ptr<const NavMesh> mesh, int capacity = 64);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// Adds an agent, snapped to the nearest point of the mesh; it stays registered (off the mesh) when no
    /// mesh is near, and is placed when a later mesh covers it or it is warped.
    NavAgentId AddAgent(const glm::vec3& position, const NavAgentParams& params);
    /// Removes an agent; unknown handles are ignored.
    void RemoveAgent(NavAgentId id);
    bool Contains(NavAgentId id) const;
    /// Number of registered agents.
    int AgentCount() const;

    void SetParams(NavAgentId id, const NavAgentParams& params);
    const NavAgentParams& Params(NavAgentId id) const;
    /// A stopped agent brakes and stands, keeping its path; releasing it walks on.
    void SetStopped(NavAgentId id, bool stopped);
    bool IsStopped(NavAgentId id) const;

    /// Asks for a path to `target` (computed during the next `Update`). Re-asking for the same point while a
    /// path is pending, followed or reached changes nothing. False when the agent or the target is off the
    /// mesh.
    bool SetDestination(NavAgentId id, const glm::vec3& target);
    /// Drops the path and the destination; the agent brakes.
    void ResetPath(NavAgentId id);
    /// Teleports the agent to the mesh point nearest `position`, dropping its path. False when no mesh is
    /// near.
    bool Warp(NavAgentId id, const glm::vec3& position);
    /// Slides the agent by `offset` along the surface, stopping at walls; keeps its path. False when off the
    /// mesh.
    bool Move(NavAgentId id, const glm::vec3& offset);

    glm::vec3 Position(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const;
    /// The point last asked for (the agent's position until a destination is set).
    glm::vec3 Destination(NavAgentId id) const;
    /// Distance along the path to the destination; 0 without a destination, infinity while unknown.
    float RemainingDistance(NavAgentId id) const;
    /// Exactly `RemainingDistance(id) > limit`, but a long path is walked only as far as it takes to get past
    /// `limit`, not to its end (the question an agent asks every frame while far from its stop).
    bool RemainingDistanceExceeds(NavAgentId id, float limit) const;
    /// The path is being computed.
    bool PathPending(NavAgentId id) const;
    /// The agent is following a path (pending recomputations included); false once it has arrived.
    bool HasPath(NavAgentId id) const;
    /// The agent came within its stopping distance of the destination and stopped there.
    bool HasArrived(NavAgentId id) const;
    bool IsOnNavMesh(NavAgentId id) const;
    /// Corners of the agent's current path, starting at its position; empty without a path.
    std::vector<glm::vec3> PathCorners(NavAgentId id) const;

    /// Moves every agent by `dt` seconds.
    void Update(float dt);
    /// Moves every agent over to `mesh` (positions snapped, velocities kept, destinations asked for again).
    void SetMesh(std::shared_ptr<const NavMesh> mesh);
    const NavMesh& Mesh() const { return *mesh_; }
    std::shared_ptr<const NavMesh> SharedMesh() const { return mesh_; }

    /// How far away (horizontally / vertically) an agent or a destination may be from the mesh and still be
    /// snapped.
    static constexpr float PLACE_EXTENT = 4.0f;
    static constexpr float PLACE_HEIGHT = 5.0f;
    /// Below this speed an agent closing in on its stop is not slowed further, so it always gets there.
    static constexpr float MIN_APPROACH_SPEED = 0.5f;
    /// Agents stop this much short of their stopping distance, so a distance measured from the transform
    /// (feet a little off the mesh) is still within it.
    static constexpr float STOP_MARGIN = 0.1f;
    /// Two walking agents pressed against each other (in a passage one agent wide, neither can step aside)
    /// that have not got GIVE_WAY_MOVE further for GIVE_WAY_AFTER seconds: one stands for GIVE_WAY_TIME
    /// seconds, keeping its path, so the other pushes it back and gets past. The later added one does,
    /// unless its last time standing aside was in vain (nothing could push it anywhere): then the other.
    static constexpr float GIVE_WAY_AFTER = 2.0f;
    static constexpr float GIVE_WAY_MOVE = 0.3f;
    static constexpr float GIVE_WAY_TIME = 3.0f;
    /// The agent is standing aside for another (see GIVE_WAY_AFTER).
    bool IsGivingWay(NavAgentId id) const;
    /// The agent picks its velocity by sampling around the others (DetourCrowd's obstacle avoidance): only
    /// while it walks a path at a speed above 0; one that stands has no velocity to choose.
    bool IsAvoiding(NavAgentId id) const;

    /// A DetourCrowd of `capacity` agents on `mesh`, set up as every crowd of ours is (avoidance quality);
    /// null when Detour cannot make one. Free it with dtFreeCrowd.
    static dtCrowd* NewDetourCrowd(int capacity, const NavMesh& mesh);
    /// The DetourCrowd parameters of an agent with `params` walking at `speed`, avoidance included.
    static dtCrowdAgentParams DetourParams(const NavAgentParams& params, float speed);

private:
    struct Slot {
        bool used = false;
        int crowdIndex = -1;
        NavAgentParams params;
        bool stopped = false;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        bool hasDestination = false;
        glm::vec3 destination{0.0f};
        bool arrived = false;
        glm::vec3 goal{0.0f};  // where the path ends (the destination snapped to the mesh)
        float appliedSpeed = -1.0f;
        bool appliedAvoidance = true;
        mutable long long remainingFrame = -1;
        mutable float remaining = 0.0f;
        // Progress of the walk, for giving way: where it last got GIVE_WAY_MOVE further, for how long it
        // has not, and how much longer it stands aside.
        glm::vec3 progressAnchor{0.0f};
        float pressedFor = 0.0f;
        float givingWayFor = 0.0f;
        glm::vec3 givingWayFrom{0.0f};
        // Its last time standing aside let nobody past: nothing pushed it anywhere (it is hemmed in).
        bool gaveWayInVain = false;
    };

    Slot* Find(NavAgentId id);
    const Slot* Find(NavAgentId id) const;
    void Recreate(int capacity, std::shared_ptr<const NavMesh> mesh);
    bool Place(Slot& slot, const glm::vec3& position, const glm::vec3& velocity);
    bool Request(Slot& slot);
    void ApplyParams(Slot& slot, float speed);
    /// Whether the agent samples its avoidance (see IsAvoiding): for one that stands, sampling would be the
    /// most of its update.
    static bool Avoids(const Slot& slot, float speed);
    static dtCrowdAgentParams AppliedParams(const Slot& slot, float speed, bool avoids);
    void UpdateArrival(Slot& slot);
    /// Tracks each walk's progress and lets one of two agents pressed against each other stand aside.
    void UpdateGivingWay(float dt);
    /// The speed the agent walks at now: 0 while stopped or giving way.
    float CruiseSpeed(const Slot& slot) const;
    float CornerDistance(const Slot& slot, bool* reachesEnd) const;
    /// The first `maxCorners` corners of the agent's straight path, into `straightVerts_`; their count.
    int StraightPath(const Slot& slot, int maxCorners) const;
    /// Length of the polyline through the first `count` corners in `straightVerts_`.
    float StraightPathLength(int count) const;

    std::shared_ptr<const NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    std::vector<Slot> slots_;
    std::vector<NavAgentId> crowdToId_;
    long long frame_ = 0;
    // Scratch corners of straight paths, kept so that asking for one allocates nothing.
    mutable std::vector<float> straightVerts_;
    static const NavAgentParams DEFAULT_PARAMS;
};

}  // namespace platform
