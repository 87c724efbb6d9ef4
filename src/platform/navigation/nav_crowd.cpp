/*
 * Walks agents over a navigation mesh with DetourCrowd and adds exact stopping and a way out of
 * head-on jams. An agent's id is the index of its slot, which holds its wishes and last known
 * state; crowdIndex leads from the slot to the Detour agent and crowdToId_ leads back. Update
 * steps the crowd, copies positions and velocities into the slots, settles who gives way, and then
 * brakes or stops each agent. Slots outlive the Detour crowd: Recreate builds a new one for a new
 * mesh or more room and places the agents again from their slots.
 */
#include "platform/navigation/nav_crowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/log.h"

namespace platform {
namespace {

constexpr float MAX_AGENT_RADIUS = 2.0f;
// Closer than this to the stop point counts as there (the voxel grid is not finer than that anyway).
constexpr float ARRIVE_EPSILON = 0.05f;
// A new target this close to the old one is taken as the same, so asking again does not start a
// new path search.
constexpr float SAME_DESTINATION = 0.01f;
// DetourCrowd slows agents down linearly over the last two radii before the end of a path; speeds near the
// end are scaled up to undo that (our own braking does the slowing), up to this factor.
constexpr float MAX_SLOWDOWN_COMPENSATION = 10.0f;
// Also the size of the shared corner buffer: 256 corners of 3 floats each.
constexpr int MAX_STRAIGHT_CORNERS = 256;
// Corners of a path's first stretch (its start included), enough to get past any stopping distance of a
// walk that is not yet in its last few corners.
constexpr int FIRST_STRETCH_CORNERS = 4;
// Agents this much further apart than their radii still touch (collisions leave them a little apart).
constexpr float CONTACT_SLACK = 0.25f;

// The target was requested but its path is not ready. With targetReplan set the agent still has an
// earlier path to walk meanwhile.
bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

glm::vec3 ToVec(const float* v) {
    return glm::vec3(v[0], v[1], v[2]);
}

// Height is left out, so a slope or step does not add to the distance between agents.
float Distance2D(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

const NavAgentParams NavCrowd::DEFAULT_PARAMS{};

// The ranges grow with the agent: a radius of 0.5 looks for neighbours within 3 units and
// optimizes its path within 15.
dtCrowdAgentParams NavCrowd::DetourParams(const NavAgentParams& params, float speed) {
    dtCrowdAgentParams d{};
    d.radius = params.radius;
    d.height = params.height;
    d.maxAcceleration = params.acceleration;
    d.maxSpeed = speed;
    d.collisionQueryRange = params.radius * 6.0f;
    d.pathOptimizationRange = params.radius * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    // Picks the avoidance set that NewDetourCrowd adjusts.
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    d.userData = nullptr;
    return d;
}

// The caller owns the result and frees it with dtFreeCrowd. A failed init frees the half-made
// crowd here and gives null.
dtCrowd* NavCrowd::NewDetourCrowd(int capacity, const NavMesh& mesh) {
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(capacity, MAX_AGENT_RADIUS, mesh.DetourMesh())) {
        dtFreeCrowd(crowd);
        return nullptr;
    }
    dtObstacleAvoidanceParams avoidance;
    // Starts from a copy of the crowd's own set, so the fields not assigned below keep their
    // defaults.
    std::memcpy(&avoidance, crowd->getObstacleAvoidanceParams(0), sizeof(avoidance));
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

NavCrowd::NavCrowd(std::shared_ptr<const NavMesh> mesh, int capacity) {
    Recreate(std::max(capacity, 1), std::move(mesh));
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(crowd_);
}

// Null for an id out of range or a slot not in use, which is how the public methods turn an
// unknown id into a no-op or a neutral answer. The pointer holds only until AddAgent grows the
// slots.
NavCrowd::Slot* NavCrowd::Find(NavAgentId id) {
    if (id < 0 || id >= static_cast<int>(slots_.size()) || !slots_[id].used) return nullptr;
    return &slots_[id];
}

const NavCrowd::Slot* NavCrowd::Find(NavAgentId id) const {
    if (id < 0 || id >= static_cast<int>(slots_.size()) || !slots_[id].used) return nullptr;
    return &slots_[id];
}

// Replaces the Detour crowd while ids, parameters and destinations stay in the slots. The old
// crowd is freed only once the new one exists, so a failure leaves the agents as they were.
void NavCrowd::Recreate(int capacity, std::shared_ptr<const NavMesh> mesh) {
    int used = 0;
    for (Slot& slot : slots_) {
        if (!slot.used) continue;
        ++used;
        // The old crowd has the latest position and velocity, and this is the last chance to read
        // them before it is freed.
        if (slot.crowdIndex >= 0 && crowd_) {
            const dtCrowdAgent* ag = crowd_->getAgent(slot.crowdIndex);
            slot.position = ToVec(ag->npos);
            slot.velocity = ToVec(ag->vel);
        }
    }
    // Leaves room for one more than are in use: three agents and an asked capacity of 2 give 4.
    capacity = std::max(capacity, used + 1);
    if (!mesh) {
        Log::Error("[Navigation]: a crowd needs a mesh to walk on");
        return;
    }

    dtCrowd* fresh = NewDetourCrowd(capacity, *mesh);
    if (!fresh) {
        // Keep the crowd we have: agents go on walking the old mesh rather than vanish.
        Log::Error("[Navigation]: could not create a crowd of " + std::to_string(capacity) + " agents");
        return;
    }
    dtFreeCrowd(crowd_);
    crowd_ = fresh;
    mesh_ = std::move(mesh);
    frame_ += 1;
    capacity_ = capacity;
    crowdToId_.assign(capacity, INVALID_NAV_AGENT);
    for (Slot& slot : slots_) {
        if (!slot.used) continue;
        // Nothing remembered about the old crowd holds in the new one: the index is gone, no speed
        // has been applied and the cached distance is stale.
        slot.crowdIndex = -1;
        slot.appliedSpeed = -1.0f;
        slot.remainingFrame = -1;
        // Only agents still on their way ask for a path again; those that arrived or had no
        // destination just stand where they are placed.
        if (Place(slot, slot.position, slot.velocity) && slot.hasDestination && !slot.arrived) Request(slot);
    }
}

// Adds the slot's agent to the crowd at the nearest mesh point and tells whether it is on the
// mesh. The slot must not have a crowd agent at this time. If no mesh is near, the slot keeps the
// asked position with zero velocity, and a later Recreate tries again.
bool NavCrowd::Place(Slot& slot, const glm::vec3& position, const glm::vec3& velocity) {
    slot.velocity = velocity;
    if (!crowd_) {
        slot.position = position;
        return false;
    }
    glm::vec3 nearest;
    if (mesh_->FindNearest(position, glm::vec3(PLACE_EXTENT, PLACE_HEIGHT, PLACE_EXTENT), &nearest) == 0) {
        slot.position = position;
        slot.velocity = glm::vec3(0.0f);
        return false;
    }
    // Stored before the agent is added, because a full crowd makes Recreate place this slot again
    // from its own position and velocity.
    slot.position = nearest;
    const float speed = CruiseSpeed(slot);
    const bool avoids = Avoids(slot, speed);
    const dtCrowdAgentParams params = AppliedParams(slot, speed, avoids);
    const int index = crowd_->addAgent(&nearest.x, &params);
    if (index < 0) {
        // Full: a crowd twice the size takes every agent over, this one included.
        Recreate(capacity_ * 2, mesh_);
        // Recreate has already called Place for this slot, so its index tells how that went.
        return slot.crowdIndex >= 0;
    }
    slot.crowdIndex = index;
    slot.appliedSpeed = speed;
    slot.appliedAvoidance = avoids;
    // The id is the slot's offset in the array; UpdateGivingWay needs this way back from a
    // neighbour's crowd index.
    crowdToId_[index] = static_cast<NavAgentId>(&slot - slots_.data());
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    // A freshly added agent stands still. Writing the velocity keeps a walker moving when the
    // crowd is replaced under it.
    dtVcopy(ag->vel, &velocity.x);
    return true;
}

// Sends the agent to the mesh point nearest to its destination. On failure the slot is left
// untouched, so the caller can restore what it changed.
bool NavCrowd::Request(Slot& slot) {
    if (slot.crowdIndex < 0) return false;
    glm::vec3 nearest;
    const dtPolyRef ref = static_cast<dtPolyRef>(mesh_->FindNearest(
        slot.destination, glm::vec3(NavMesh::SEARCH_EXTENT, NavMesh::SEARCH_HEIGHT, NavMesh::SEARCH_EXTENT),
        &nearest));
    if (ref == 0 || !crowd_->requestMoveTarget(slot.crowdIndex, ref, &nearest.x)) return false;
    // The snapped point, not the asked one: a destination beside the mesh is walked to as near as
    // the mesh allows.
    slot.goal = nearest;
    slot.arrived = false;
    slot.remainingFrame = -1;
    // A new walk starts with nobody to give way to.
    slot.progressAnchor = slot.position;
    slot.pressedFor = 0.0f;
    slot.givingWayFor = 0.0f;
    slot.gaveWayInVain = false;
    // Has to follow the reset of arrived and givingWayFor, since both the speed and the avoidance
    // flag are worked out from them.
    ApplyParams(slot, CruiseSpeed(slot));
    return true;
}

// Only an agent that is really walking steers around others. One that stands, is stopped or gives
// way does not dodge, so the others can push it aside.
bool NavCrowd::Avoids(const Slot& slot, float speed) {
    return speed > 0.0f && slot.hasDestination && !slot.arrived;
}

dtCrowdAgentParams NavCrowd::AppliedParams(const Slot& slot, float speed, bool avoids) {
    dtCrowdAgentParams params = DetourParams(slot.params, speed);
    // The complement is an int, so it is narrowed back to the type of the flags.
    if (!avoids) params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    return params;
}

void NavCrowd::ApplyParams(Slot& slot, float speed) {
    if (slot.crowdIndex < 0) return;
    const bool avoids = Avoids(slot, speed);
    // Called for each placed agent on every update, so unchanged values are not sent again.
    // Setting appliedSpeed to -1 forces the next call through.
    if (std::fabs(speed - slot.appliedSpeed) < 1e-4f && avoids == slot.appliedAvoidance) return;
    const dtCrowdAgentParams params = AppliedParams(slot, speed, avoids);
    crowd_->updateAgentParameters(slot.crowdIndex, &params);
    slot.appliedSpeed = speed;
    slot.appliedAvoidance = avoids;
}

// Length along the few corners the crowd keeps ahead of the agent. When reachesEnd comes back
// false this is only the first part of the way, not the remaining distance.
float NavCrowd::CornerDistance(const Slot& slot, bool* reachesEnd) const {
    const dtCrowdAgent* ag = crowd_->getAgent(slot.crowdIndex);
    if (ag->ncorners == 0) {
        *reachesEnd = true;
        return dtVdist(ag->npos, ag->targetPos);
    }
    // From the agent to the first corner, then from corner to corner: 2 to the first and 3 on to
    // the second make 5.
    float distance = dtVdist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i)
        distance += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    *reachesEnd = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return distance;
}

// Zero while stopped or giving way. The destination and path stay, so the agent walks on once the
// reason is over.
float NavCrowd::CruiseSpeed(const Slot& slot) const {
    return slot.stopped || slot.givingWayFor > 0.0f ? 0.0f : slot.params.speed;
}

// Frees agents that block each other, as in a narrow passage. The first loop times how long each
// walker has made no headway; the second lets one of two touching, stuck agents stand still for
// GIVE_WAY_TIME so that the other can push past.
void NavCrowd::UpdateGivingWay(float dt) {
    for (Slot& slot : slots_) {
        if (!slot.used || slot.crowdIndex < 0) continue;
        const unsigned char state = crowd_->getAgent(slot.crowdIndex)->targetState;
        const bool walking = slot.hasDestination && !slot.arrived && !slot.stopped &&
                             (state == DT_CROWDAGENT_TARGET_VALID || IsPending(state));
        if (!walking) {
            slot.progressAnchor = slot.position;
            slot.pressedFor = 0.0f;
            slot.givingWayFor = 0.0f;
            continue;
        }
        if (slot.givingWayFor > 0.0f) {
            slot.givingWayFor = std::max(0.0f, slot.givingWayFor - dt);
            // The pause is over. If the agent was hardly moved during it, standing aside did not
            // help, and next time the other one of the pair should yield.
            if (slot.givingWayFor == 0.0f) {
                slot.gaveWayInVain = Distance2D(slot.position, slot.givingWayFrom) <= GIVE_WAY_MOVE;
                slot.progressAnchor = slot.position;
                slot.pressedFor = 0.0f;
            }
            continue;
        }
        // Headway is measured from a fixed anchor rather than by speed, so an agent jostling on
        // the spot still counts as stuck.
        if (Distance2D(slot.position, slot.progressAnchor) > GIVE_WAY_MOVE) {
            slot.progressAnchor = slot.position;
            slot.pressedFor = 0.0f;
        } else {
            slot.pressedFor += dt;
        }
    }
    // A loop of its own, so that every timer is up to date before two agents are compared.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.used || slot.crowdIndex < 0 || slot.pressedFor < GIVE_WAY_AFTER || slot.givingWayFor > 0.0f)
            continue;
        const dtCrowdAgent* ag = crowd_->getAgent(slot.crowdIndex);
        for (int n = 0; n < ag->nneis; ++n) {
            const NavAgentId otherId = crowdToId_[ag->neis[n].idx];
            if (otherId == INVALID_NAV_AGENT) continue;
            const Slot& other = slots_[otherId];
            // Both must be stuck. This also skips a neighbour already giving way, so the two of a
            // pair do not stand aside at once.
            if (other.pressedFor < GIVE_WAY_AFTER || other.givingWayFor > 0.0f) continue;
            if (Distance2D(slot.position, other.position) >
                slot.params.radius + other.params.radius + CONTACT_SLACK)
                continue;
            // Always the same one of a pair, so the other's push back along a passage is never undone;
            // but one that cannot be pushed anywhere lets the other stand aside instead.
            const bool yields = slot.gaveWayInVain != other.gaveWayInVain
                                    ? other.gaveWayInVain
                                    : static_cast<NavAgentId>(i) > otherId;
            // Of agents 3 and 7 with equal flags, 7 yields. If only 7 gave way in vain before, 3
            // yields instead. When it is the other's turn, this agent does nothing and the loop
            // settles it at the other's slot.
            if (!yields) continue;
            slot.givingWayFor = GIVE_WAY_TIME;
            slot.givingWayFrom = slot.position;
            slot.pressedFor = 0.0f;
            break;
        }
    }
}

// Sets the speed for the next crowd step: cruising on a long way, braking once the end of the path
// is in sight, and a full stop at the stopping distance.
void NavCrowd::UpdateArrival(Slot& slot) {
    const float cruise = CruiseSpeed(slot);
    const dtCrowdAgent* ag = crowd_->getAgent(slot.crowdIndex);
    if (!slot.hasDestination || slot.arrived || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        ApplyParams(slot, cruise);
        return;
    }
    bool reachesEnd = false;
    const float distance = CornerDistance(slot, &reachesEnd);
    // Aims a little inside the stopping distance, so an agent that stopped is within it; a
    // stopping distance below the margin aims at the target itself.
    const float stopAt = std::max(0.0f, slot.params.stoppingDistance - STOP_MARGIN);
    if (reachesEnd && distance <= stopAt + ARRIVE_EPSILON) {
        // Read before the reset, which clears the crowd's target.
        slot.goal = ToVec(ag->targetPos);
        crowd_->resetMoveTarget(slot.crowdIndex);
        // The approach has already braked to a crawl; standing still from here keeps the stop exact.
        dtCrowdAgent* edit = crowd_->getEditableAgent(slot.crowdIndex);
        dtVset(edit->vel, 0, 0, 0);
        dtVset(edit->nvel, 0, 0, 0);
        dtVset(edit->dvel, 0, 0, 0);
        slot.velocity = glm::vec3(0.0f);
        slot.arrived = true;
        // With arrived set, this also switches obstacle avoidance off.
        ApplyParams(slot, cruise);
        return;
    }
    float speed = cruise;
    if (reachesEnd && cruise > 0.0f) {
        // Brake so the agent comes to rest at its stopping distance.
        const float braking = std::sqrt(2.0f * slot.params.acceleration * std::max(0.0f, distance - stopAt));
        // The lower bound keeps the last bit from being crawled ever more slowly; the upper one
        // keeps the agent at its own speed.
        speed = std::min(cruise, std::max(MIN_APPROACH_SPEED, braking));
        const float slowRadius = slot.params.radius * 2.0f;
        if (ag->ncorners > 0 && slowRadius > 0.0f) {
            const float straight =
                Distance2D(ToVec(ag->npos), ToVec(&ag->cornerVerts[(ag->ncorners - 1) * 3]));
            // Undoes the crowd's own slowdown. With radius 0.5 it starts 1 unit before the end: at
            // 0.25 units the speed is multiplied by 4, and at 0.05 the factor 20 is held to 10.
            if (straight < slowRadius)
                speed *= std::min(MAX_SLOWDOWN_COMPENSATION, slowRadius / std::max(straight, 1e-3f));
        }
    }
    ApplyParams(slot, speed);
}

// Takes the first free slot or adds one, so the id of a removed agent may be given out again. An
// id is returned even when there is no mesh nearby; the agent then waits off the mesh.
NavAgentId NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    NavAgentId id = INVALID_NAV_AGENT;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].used) {
            id = static_cast<NavAgentId>(i);
            break;
        }
    }
    if (id == INVALID_NAV_AGENT) {
        id = static_cast<NavAgentId>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[id];
    slot = Slot{};
    slot.used = true;
    slot.params = params;
    slot.position = position;
    Place(slot, position, glm::vec3(0.0f));
    // Taken after Place, which may have moved the position onto the mesh.
    slot.destination = slot.position;
    return id;
}

// The slot is emptied but stays in the array, since erasing it would shift the ids of the agents
// behind it.
void NavCrowd::RemoveAgent(NavAgentId id) {
    Slot* slot = Find(id);
    if (!slot) return;
    if (slot->crowdIndex >= 0) {
        crowd_->removeAgent(slot->crowdIndex);
        crowdToId_[slot->crowdIndex] = INVALID_NAV_AGENT;
    }
    *slot = Slot{};
}

bool NavCrowd::Contains(NavAgentId id) const {
    return Find(id) != nullptr;
}

int NavCrowd::AgentCount() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Slot* slot = Find(id);
    if (!slot) return;
    slot->params = params;
    // The radius or acceleration may have changed while the speed did not, so the comparison in
    // ApplyParams must not skip this.
    slot->appliedSpeed = -1.0f;
    ApplyParams(*slot, CruiseSpeed(*slot));
}

const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->params : DEFAULT_PARAMS;
}

// Only the speed changes; the destination and path are kept for when the agent is let go again.
void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    Slot* slot = Find(id);
    if (!slot || slot->stopped == stopped) return;
    slot->stopped = stopped;
    ApplyParams(*slot, CruiseSpeed(*slot));
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot && slot->stopped;
}

bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& target) {
    Slot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0) return false;
    // Lets callers set the same target every frame without restarting the walk. An agent that has
    // arrived there stays arrived. A failed path falls through and is requested again.
    if (slot->hasDestination && glm::distance(slot->destination, target) < SAME_DESTINATION) {
        const unsigned char state = crowd_->getAgent(slot->crowdIndex)->targetState;
        if (slot->arrived || state == DT_CROWDAGENT_TARGET_VALID || IsPending(state)) return true;
    }
    const glm::vec3 previous = slot->destination;
    const bool hadDestination = slot->hasDestination;
    slot->destination = target;
    // Set before Request, because the parameters applied there turn avoidance on only for an agent
    // with a destination.
    slot->hasDestination = true;
    if (!Request(*slot)) {
        // The refused target is forgotten, and an earlier walk goes on as if nothing had been
        // asked.
        slot->destination = previous;
        slot->hasDestination = hadDestination;
        return false;
    }
    return true;
}

// Forgets the walk and makes the current position the destination. It also works for an agent off
// the mesh, which has no crowd target to clear.
void NavCrowd::ResetPath(NavAgentId id) {
    Slot* slot = Find(id);
    if (!slot) return;
    slot->hasDestination = false;
    slot->arrived = false;
    if (slot->crowdIndex >= 0) {
        crowd_->resetMoveTarget(slot->crowdIndex);
        slot->position = ToVec(crowd_->getAgent(slot->crowdIndex)->npos);
    }
    slot->destination = slot->position;
    slot->givingWayFor = 0.0f;
    slot->pressedFor = 0.0f;
    ApplyParams(*slot, CruiseSpeed(*slot));
}

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    Slot* slot = Find(id);
    if (!slot || !crowd_) return false;
    // Checked before anything is removed, so a refused warp leaves an agent on the mesh standing
    // or walking as it was.
    if (mesh_->FindNearest(position, glm::vec3(PLACE_EXTENT, PLACE_HEIGHT, PLACE_EXTENT), nullptr) == 0) {
        // An agent already off the mesh follows along, so a later mesh places it where it now is.
        if (slot->crowdIndex < 0) slot->position = position;
        return false;
    }
    // The agent is taken out and added afresh, which also drops its old path.
    if (slot->crowdIndex >= 0) {
        crowd_->removeAgent(slot->crowdIndex);
        crowdToId_[slot->crowdIndex] = INVALID_NAV_AGENT;
        slot->crowdIndex = -1;
    }
    // Cleared before Place, which works out the avoidance flag from them.
    slot->hasDestination = false;
    slot->arrived = false;
    const bool placed = Place(*slot, position, glm::vec3(0.0f));
    slot->destination = slot->position;
    return placed;
}

// Shifts an agent by hand without ending its walk. Refused unless the crowd has it walking on the
// surface.
bool NavCrowd::Move(NavAgentId id, const glm::vec3& offset) {
    Slot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(slot->crowdIndex);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const glm::vec3 target = ToVec(ag->npos) + offset;
    // The corridor slides its start along the surface and keeps the rest of the path.
    ag->corridor.movePosition(&target.x, mesh_->DetourQuery(), crowd_->getFilter(ag->params.queryFilterType));
    // The corridor may have stopped at an edge of the mesh, so the agent takes the point really
    // reached rather than the asked one.
    dtVcopy(ag->npos, ag->corridor.getPos());
    slot->position = ToVec(ag->npos);
    // The way left has changed within the frame, so the cached distance no longer holds.
    slot->remainingFrame = -1;
    return true;
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    const Slot* slot = Find(id);
    if (!slot) return glm::vec3(0.0f);
    if (slot->crowdIndex >= 0) return ToVec(crowd_->getAgent(slot->crowdIndex)->npos);
    return slot->position;
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    const Slot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0) return glm::vec3(0.0f);
    // The slot holds the crowd agent's velocity as it is: copied after every crowd update and written
    // with it wherever this class sets it (placing, arriving), the only other times it changes. Read from
    // here, a question asked every frame for every agent does not reach into the crowd's agent records.
    return slot->velocity;
}

glm::vec3 NavCrowd::Destination(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot ? slot->destination : glm::vec3(0.0f);
}

// Zero without a destination and infinity while no path is known, so that a waiting agent is not
// mistaken for one that is there. Once it has arrived, the distance to the snapped goal is
// measured directly.
float NavCrowd::RemainingDistance(NavAgentId id) const {
    const Slot* slot = Find(id);
    if (!slot || !slot->hasDestination) return 0.0f;
    if (slot->arrived) return glm::distance(Position(id), slot->goal);
    if (slot->crowdIndex < 0) return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* ag = crowd_->getAgent(slot->crowdIndex);
    const unsigned char state = ag->targetState;
    if (state == DT_CROWDAGENT_TARGET_NONE || state == DT_CROWDAGENT_TARGET_FAILED ||
        (IsPending(state) && !ag->targetReplan))
        return std::numeric_limits<float>::infinity();
    // Found once per frame; Update and Recreate advance the frame, and Move and Request drop the
    // value.
    if (slot->remainingFrame == frame_) return slot->remaining;
    bool reachesEnd = false;
    float distance = CornerDistance(*slot, &reachesEnd);
    // The crowd's corners stop short of the target, so the whole straight path is worked out,
    // which costs more.
    if (!reachesEnd) distance = StraightPathLength(StraightPath(*slot, MAX_STRAIGHT_CORNERS));
    slot->remaining = distance;
    slot->remainingFrame = frame_;
    return distance;
}

// Gives the same answer as comparing RemainingDistance with the limit, but can settle a long walk
// from its first stretch.
bool NavCrowd::RemainingDistanceExceeds(NavAgentId id, float limit) const {
    const Slot* slot = Find(id);
    // Every case but a long walk in progress is cheap (or already known this frame) as it is.
    if (!slot || !slot->hasDestination || slot->arrived || slot->crowdIndex < 0 ||
        slot->remainingFrame == frame_)
        return RemainingDistance(id) > limit;
    const dtCrowdAgent* ag = crowd_->getAgent(slot->crowdIndex);
    const unsigned char state = ag->targetState;
    if (state == DT_CROWDAGENT_TARGET_NONE || state == DT_CROWDAGENT_TARGET_FAILED ||
        (IsPending(state) && !ag->targetReplan))
        return RemainingDistance(id) > limit;
    bool reachesEnd = false;
    CornerDistance(*slot, &reachesEnd);
    if (reachesEnd) return RemainingDistance(id) > limit;
    // The straight path's first corners are the same however many are asked for, and the length is summed
    // from the agent on: adding non-negative lengths never makes a float sum smaller, so once the first
    // stretch is past the limit the whole path is too, and the rest of it need not be found.
    const int count = StraightPath(*slot, FIRST_STRETCH_CORNERS);
    // Four corners, the start included, make three legs: legs of 3, 4 and 2 already sum to 9 and
    // settle a limit of 5.
    const float stretch = StraightPathLength(count);
    if (count < FIRST_STRETCH_CORNERS) {
        // That was the whole path: it is the remaining distance.
        slot->remaining = stretch;
        slot->remainingFrame = frame_;
        return stretch > limit;
    }
    if (stretch > limit) return true;
    return RemainingDistance(id) > limit;
}

// The first corner is the agent's own position. Empty when there is no walk in progress or its
// path failed.
std::vector<glm::vec3> NavCrowd::PathCorners(NavAgentId id) const {
    std::vector<glm::vec3> corners;
    const Slot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0 || !slot->hasDestination || slot->arrived) return corners;
    const dtCrowdAgent* ag = crowd_->getAgent(slot->crowdIndex);
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
        return corners;
    const int count = StraightPath(*slot, MAX_STRAIGHT_CORNERS);
    corners.reserve(count);
    for (int i = 0; i < count; ++i) corners.push_back(ToVec(&straightVerts_[i * 3]));
    return corners;
}

// Fills the shared buffer straightVerts_ and returns how many corners it holds. The next call
// overwrites them, so read them first; being const does not make concurrent queries on one crowd
// possible.
int NavCrowd::StraightPath(const Slot& slot, int maxCorners) const {
    const dtCrowdAgent* ag = crowd_->getAgent(slot.crowdIndex);
    if (straightVerts_.size() < static_cast<std::size_t>(MAX_STRAIGHT_CORNERS) * 3)
        straightVerts_.resize(static_cast<std::size_t>(MAX_STRAIGHT_CORNERS) * 3);
    int count = 0;
    mesh_->DetourQuery()->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                           ag->corridor.getPathCount(), straightVerts_.data(), nullptr,
                                           nullptr, &count, std::min(maxCorners, MAX_STRAIGHT_CORNERS));
    return count;
}

// Reads what StraightPath last wrote; fewer than two corners give 0.
float NavCrowd::StraightPathLength(int count) const {
    // Summed in path order, as NavMesh::PathLength does, so both give the same float.
    float length = 0.0f;
    for (int i = 1; i < count; ++i)
        length += glm::distance(ToVec(&straightVerts_[(i - 1) * 3]), ToVec(&straightVerts_[i * 3]));
    return length;
}

bool NavCrowd::PathPending(NavAgentId id) const {
    const Slot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0 || !slot->hasDestination || slot->arrived) return false;
    return IsPending(crowd_->getAgent(slot->crowdIndex)->targetState);
}

// While a path is being replanned the agent still follows the old one, so this and PathPending can
// both be true.
bool NavCrowd::HasPath(NavAgentId id) const {
    const Slot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0 || !slot->hasDestination || slot->arrived) return false;
    const dtCrowdAgent* ag = crowd_->getAgent(slot->crowdIndex);
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) return true;
    return IsPending(ag->targetState) && ag->targetReplan;
}

bool NavCrowd::HasArrived(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot && slot->hasDestination && slot->arrived;
}

bool NavCrowd::IsGivingWay(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot && slot->givingWayFor > 0.0f;
}

// Reads the flag in force in the crowd rather than working it out from the slot.
bool NavCrowd::IsAvoiding(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot && slot->crowdIndex >= 0 &&
           (crowd_->getAgent(slot->crowdIndex)->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
}

// A crowd index is held exactly while the agent has a place on the mesh.
bool NavCrowd::IsOnNavMesh(NavAgentId id) const {
    const Slot* slot = Find(id);
    return slot && slot->crowdIndex >= 0;
}

// The order matters: the crowd moves first, then the slots are refreshed, because the steps after
// it measure from them. Speeds set here take effect in the next crowd step.
void NavCrowd::Update(float dt) {
    if (dt <= 0.0f || !crowd_) return;
    ++frame_;
    crowd_->update(dt, nullptr);
    for (Slot& slot : slots_) {
        if (!slot.used || slot.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(slot.crowdIndex);
        slot.position = ToVec(ag->npos);
        slot.velocity = ToVec(ag->vel);
    }
    // Comes before UpdateArrival, which applies the zero speed of an agent that has just begun to
    // give way.
    UpdateGivingWay(dt);
    for (Slot& slot : slots_)
        if (slot.used && slot.crowdIndex >= 0) UpdateArrival(slot);
}

// A null mesh is ignored and the agents stay on the present one. With a new mesh, walkers are
// placed again and ask for new paths.
void NavCrowd::SetMesh(std::shared_ptr<const NavMesh> mesh) {
    if (!mesh) return;
    Recreate(capacity_, std::move(mesh));
}

}  // namespace platform
