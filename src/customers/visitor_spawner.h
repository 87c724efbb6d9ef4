#pragma once

#include <vector>

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace platform {
class Transform;
}

class StallQueueManager;
class VisitorBehaviour;
class Zone;

/// Keeps a zone supplied with customers: a shopper every 3 s while a rack queue has room (every
/// twentieth a VIP, counted across all spawners) and a ride visitor when the zone's rides are open.
class VisitorSpawner : public platform::Component {
public:
    static constexpr int COUNT_TILL_VIP = 20;
    static constexpr const char* VIP_FIRST_PREF = "VipFirst";

    // Scene values.
    std::vector<platform::Transform*> spawnPoint;
    float spawnRadius = 0.0f;
    /// Queue limit of the tutorial mode.
    int maxQueueSize = 3;

    // Run-time state.
    Zone* zone = nullptr;
    StallQueueManager* stall = nullptr;
    StallQueueManager* activity = nullptr;
    std::vector<VisitorBehaviour*> spawnedVisitors;
    int spawnedVisitorsCount = 0;
    bool vipInZone = false;
    bool spawnVip = false;

    // Shared by every spawner.
    static int countTillVIP;
    static bool isVipActivated;
    static bool vipFirstTimeArrival;

    /// Binds the spawner to `zone`.
    void Initialise(Zone* zone);
    /// Starts spawning after `delay` s; only the first call on this spawner ever does anything.
    void StartAutoSpawn(float delay, bool istutorial);
    /// Cancels a pending start and stops the routine; the spawner cannot be started again.
    void DisableAutoSpawn();
    /// One shopper (or the due VIP) into `stall`; none before the walkable mesh exists.
    VisitorBehaviour* SpawnRandomVisitorSelfService();
    /// One ride visitor into `activity`; none before the walkable mesh exists.
    VisitorBehaviour* SpawnRandomVisitorActivity();
    /// A random queue of the opened racks, remembered in `stall`.
    StallQueueManager* MyStall();
    /// A random queue of the opened rides, remembered in `activity`.
    StallQueueManager* MyRide();
    /// A customer of this spawner switched itself off.
    void OnVisitorDisabled(VisitorBehaviour* visitor);

    Zone* GetZone() const { return zone; }
    int MaxQueueSize() const { return maxQueueSize; }
    bool IsSpawnStarted() const { return spawnStarted; }

private:
    platform::Routine SpawnRoutine();
    platform::Routine TutorialSpawnRoutine();
    VisitorBehaviour* Spawn(bool vip, StallQueueManager* queue, bool ride);
    platform::Routine FirstVipFocus(VisitorBehaviour* vip, unsigned life);

    bool spawnStarted = false;
    platform::RoutineHandle spawnCoroutine;
    Velmora::TweenCasePtr delaySpawnCoroutine;
};
