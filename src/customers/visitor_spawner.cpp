/*
 * Supplies one zone with customers from a timed loop that picks a queue, checks that it has room
 * and places a pooled customer near a random spawn point. The queue pickers store their choice in
 * a member that the spawn methods read, so a picker has to run before its spawn method. Static
 * fields carry the countdown to the next VIP across spawners, while vipInZone belongs to one
 * spawner. Customers report back through OnVisitorDisabled, which takes them off the list and
 * frees the VIP slot.
 */
#include "customers/visitor_spawner.h"

#include <algorithm>

#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "core/tween/tween_object_guard.h"
#include "customers/customer_activity_behaviour.h"
#include "customers/customer_links.h"
#include "customers/stall_queue_manager.h"
#include "customers/visitor_behaviour.h"
#include "customers/zone_visitor_links.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "player/camera_controller.h"
#include "tutorial/tutorial_controller.h"

int VisitorSpawner::countTillVIP = 0;
bool VisitorSpawner::isVipActivated = false;
bool VisitorSpawner::vipFirstTimeArrival = false;

TOYSHOP_STATIC_RESET({
    VisitorSpawner::countTillVIP = 0;
    VisitorSpawner::isVipActivated = false;
    VisitorSpawner::vipFirstTimeArrival = false;
});

void VisitorSpawner::Initialise(Zone* zone_) {
    zone = zone_;
    vipInZone = false;
    // A missing preference reads as 0, so the camera focus stays due until FirstVipFocus has
    // stored 1.
    vipFirstTimeArrival = platform::Prefs::GetInt(VIP_FIRST_PREF, 0) == 0;
}

void VisitorSpawner::StartAutoSpawn(float delay, bool istutorial) {
    if (spawnStarted) return;
    spawnStarted = true;
    Velmora::TweenTarget self(*this);
    // The callback carries a guard beside the raw this, because the spawner may be gone before the
    // delay is over. It drops its own handle first, which leaves DisableAutoSpawn only the routine
    // to stop.
    delaySpawnCoroutine = Velmora::Tween::DelayedCall(delay, [this, self, istutorial] {
        if (!self.Exists()) return;
        delaySpawnCoroutine.reset();
        spawnCoroutine = StartRoutine(istutorial ? TutorialSpawnRoutine() : SpawnRoutine());
    });
}

void VisitorSpawner::DisableAutoSpawn() {
    // The stop may come during the delay or during the loop, so both are ended. spawnStarted stays
    // true, which blocks a later StartAutoSpawn.
    if (delaySpawnCoroutine) delaySpawnCoroutine->Kill();
    delaySpawnCoroutine.reset();
    StopRoutine(spawnCoroutine);
}

platform::Routine VisitorSpawner::SpawnRoutine() {
    for (;;) {
        StallQueueManager* queue = MyStall();
        if (queue && queue->QueueSize() < queue->maxQueueSize) SpawnRandomVisitorSelfService();
        co_await platform::WaitForSeconds{3.0f};
        ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone);
        // The first ride decides for the whole zone: while it is closed no ride visitor comes,
        // even if a later one is open.
        const bool rideOpen = links && !links->customerActivity.empty() && links->customerActivity.front() &&
                              links->customerActivity.front()->isOpened;
        if (rideOpen) {
            StallQueueManager* ride = MyRide();
            if (ride && ride->QueueSize() < ride->maxQueueSize) SpawnRandomVisitorActivity();
        }
    }
}

platform::Routine VisitorSpawner::TutorialSpawnRoutine() {
    for (;;) {
        StallQueueManager* queue = MyStall();
        // A full or missing queue ends this loop for good, whereas SpawnRoutine only skips the
        // round. The limit is the spawner's own: with the default of 3, a queue holding 3
        // customers stops it.
        if (!queue || queue->QueueSize() >= maxQueueSize) co_return;
        SpawnRandomVisitorSelfService();
        co_await platform::WaitForSeconds{1.0f};
    }
}

StallQueueManager* VisitorSpawner::MyStall() {
    ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone);
    stall = links ? links->GetATargetCounter() : nullptr;
    return stall;
}

StallQueueManager* VisitorSpawner::MyRide() {
    ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone);
    // Cleared first so that an early return does not leave the queue of an earlier round for the
    // spawn method.
    activity = nullptr;
    if (!links || links->activityQueuePoints.empty()) return nullptr;
    int count = 0;
    for (CustomerActivityBehaviour* ride : links->customerActivity)
        if (ride && ride->isOpened) ++count;
    // The number of open rides bounds the draw, and the upper end is exclusive: with 2 open, pick
    // is 0 or 1. The clamp keeps it inside the queue points, so with 3 open rides and 2 points a
    // pick of 2 becomes 1.
    int pick = count > 0 ? platform::Random::Range(0, count) : 0;
    pick = std::min(pick, static_cast<int>(links->activityQueuePoints.size()) - 1);
    activity = links->activityQueuePoints[static_cast<std::size_t>(pick)];
    return activity;
}

VisitorBehaviour* VisitorSpawner::Spawn(bool vip, StallQueueManager* queue, bool /*ride*/) {
    if (!queue) return nullptr;
    platform::GameObject* object = CustomerLinks::SpawnCustomer(vip);
    VisitorBehaviour* visitor = object ? object->GetComponent<VisitorBehaviour>() : nullptr;
    if (!visitor) {
        platform::Log::Warning(std::string("[Visitor Spawner]: the ") + (vip ? "VIP" : "Visitor") +
                               " pool gave no customer");
        if (object) object->SetActive(false);
        return nullptr;
    }
    return visitor;
}

VisitorBehaviour* VisitorSpawner::SpawnRandomVisitorSelfService() {
    if (!Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated() || spawnPoint.empty() || !stall)
        return nullptr;
    const float dx = platform::Random::Range(-spawnRadius, spawnRadius);
    const float dz = platform::Random::Range(-spawnRadius, spawnRadius);
    platform::Transform* point =
        spawnPoint[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(spawnPoint.size())))];
    if (!point) return nullptr;
    const platform::Vector3 position = point->position() + platform::Vector3{dx, 0.0f, dz};

    VisitorBehaviour* visitor = nullptr;
    // Counts 0 to 19 give ordinary shoppers, so twenty of them raise the counter to 20 and the
    // next one is the VIP. While a VIP is active at any spawner, shoppers stay ordinary even past
    // 20.
    if (countTillVIP < COUNT_TILL_VIP || isVipActivated) {
        spawnVip = false;
        visitor = Spawn(false, stall, false);
        if (!visitor) return nullptr;
        visitor->Initialise(this, position, point->rotation(), zone, stall, stall->Type(), false, false);
        // The count pauses while this spawner's own VIP is in the zone; other spawners go on
        // counting.
        if (!vipInZone) ++countTillVIP;
    } else {
        visitor = Spawn(true, stall, false);
        // When the pool has no VIP, countTillVIP keeps its value and a later round tries again.
        if (!visitor) return nullptr;
        isVipActivated = true;
        // Initialise below starts the customer's next life, so the routine is given a number one
        // higher: a Life() of 4 is passed on as 5.
        if (vipFirstTimeArrival) StartRoutine(FirstVipFocus(visitor, visitor->Life() + 1));
        visitor->Initialise(this, position, point->rotation(), zone, stall, stall->Type(), false, true);
        countTillVIP = 0;
        vipInZone = true;
        spawnVip = true;
    }
    spawnedVisitors.push_back(visitor);
    spawnedVisitorsCount = static_cast<int>(spawnedVisitors.size());
    if (zone) zone->SetWaitingCustomersAmount(zone->WaitingCustomersAmount() + 1);
    return visitor;
}

// Leaves countTillVIP alone, so ride visitors do not bring the next VIP closer.
VisitorBehaviour* VisitorSpawner::SpawnRandomVisitorActivity() {
    if (!Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated() || spawnPoint.empty() || !activity)
        return nullptr;
    const float dx = platform::Random::Range(-spawnRadius, spawnRadius);
    const float dz = platform::Random::Range(-spawnRadius, spawnRadius);
    platform::Transform* point =
        spawnPoint[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(spawnPoint.size())))];
    if (!point) return nullptr;
    VisitorBehaviour* visitor = Spawn(false, activity, true);
    if (!visitor) return nullptr;
    visitor->Initialise(this, point->position() + platform::Vector3{dx, 0.0f, dz}, point->rotation(), zone,
                        activity, activity->Type(), true, false);
    spawnedVisitors.push_back(visitor);
    spawnedVisitorsCount = static_cast<int>(spawnedVisitors.size());
    if (zone) zone->SetWaitingCustomersAmount(zone->WaitingCustomersAmount() + 1);
    return visitor;
}

platform::Routine VisitorSpawner::FirstVipFocus(VisitorBehaviour* vip, unsigned life) {
    co_await platform::WaitForSeconds{5.0f};
    // Flag and preference are written before the check on the VIP, so the focus is used up even if
    // that customer left within the 5 s.
    vipFirstTimeArrival = false;
    platform::Prefs::SetInt(VIP_FIRST_PREF, 1);
    // The VIP may be gone already; the camera is drawn only to the customer of that life.
    if (vip->Life() != life || !vip->gameObject().activeInHierarchy()) co_return;
    platform::VirtualCamera* camera = CameraController::Instance()
                                          ? CameraController::GetCamera(CameraType::Tutorial).virtualCamera
                                          : nullptr;
    TutorialController::FocusOnObject(camera, &vip->transform(), 3.0f);
}

void VisitorSpawner::OnVisitorDisabled(VisitorBehaviour* visitor) {
    // The VIP flags are cleared before the list lookup, so a VIP missing from spawnedVisitors
    // still makes room for the next one.
    if (visitor && visitor->IsVIP()) {
        vipInZone = false;
        isVipActivated = false;
    }
    auto it = std::find(spawnedVisitors.begin(), spawnedVisitors.end(), visitor);
    if (it == spawnedVisitors.end()) return;
    spawnedVisitors.erase(it);
    spawnedVisitorsCount = static_cast<int>(spawnedVisitors.size());
}
