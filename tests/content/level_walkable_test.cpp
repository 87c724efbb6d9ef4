// The shipped level with everything bought: every spot a customer, worker or the player is sent to must
// lie on the walkable mesh (not inside a station or a wall) and be reachable from the zone's entry, or
// people stop short of it for good.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "content/game_session.h"
#include "customers/customer_activity_behaviour.h"
#include "customers/customer_links.h"
#include "customers/lobby_machine.h"
#include "customers/queue_manager.h"
#include "customers/stall_queue_manager.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "economy/money_stack_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation.h"
#include "platform/transform.h"
#include "shop/dispenser_building.h"
#include "shop/interactable_zone_behaviour.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "staff/secretary_behaviour.h"
#include "staff/secretary_interaction_zone.h"
#include "support/shipped_level_fixture.h"

namespace {

using platform::Vector3;

// A place to check and its label. The label is more than message text: the office test picks out
// spots to skip by comparing it.
struct Spot {
    std::string what;
    Vector3 position;
    /// Customers enter from the street; everything else lies on its own zone's floor.
    bool onStreet = false;
};

/// The zone's floor as the scene builder laid it: centre and size (x, z).
bool FloorOf(const Zone& zone, Vector3& center, Vector3& size) {
    // Looks at direct children only, and a "Floor" without a NavMeshWalkable is passed over.
    for (const platform::Transform* child : zone.transform().children())
        if (child->gameObject().name() == "Floor")
            if (const auto* floor = child->gameObject().GetComponent<platform::NavMeshWalkable>()) {
                center = child->position();
                // Full lengths, not half extents, so the caller halves them. The size is taken as
                // it stands, which fits a floor lying unrotated and unscaled along the world axes.
                size = floor->size;
                return true;
            }
    // Both outputs are left untouched here, so the caller must check the result before using them.
    return false;
}

// Fixture shared by the reachability test and the office test. Both first buy everything and build
// the mesh, then walk the list SpotsOf makes for each zone, so a place added there is checked by
// both.
class LevelWalkableTest : public testing_support::ShippedLevelFixture {
protected:
    /// Everything bought, as a finished game has it, and the walkable mesh built for what now stands.
    void BuyEverythingAndBuildTheMesh() {
        // Buying comes first, because the mesh has to be cut around the stations that stand
        // afterwards.
        BuyEverything();
        platform::NavMeshSurface* surface = Velmora::LevelSystem::NavMeshController::NavMeshSurface();
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(surface->BuildNavMesh());
    }

    /// Where people of `zone` are sent: queue slots, VIP spot, cashier posts, piles, pads, idle area,
    /// spawner entries, lobby-machine spots and ride exits.
    static std::vector<Spot> SpotsOf(const Zone& zone) {
        std::vector<Spot> spots;
        // Starts every label, as in "zone 0: VIP spot", so equal names in different zones stay
        // apart.
        const std::string z = "zone " + std::to_string(zone.id) + ": ";
        // Marks the spot as lying on the zone's floor; the spawner entries are pushed directly
        // because they need the street flag.
        auto add = [&](const std::string& what, const Vector3& p) { spots.push_back({z + what, p, false}); };
        const ZoneVisitorLinks* links = ZoneVisitorLinks::Of(&zone);
        if (links) {
            for (const VisitorSpawner* spawner : links->visitorSpawners)
                for (const platform::Transform* point : spawner->spawnPoint) {
                    spots.push_back({z + "spawner entry", point->position(), true});
                    // Four points on the edge of the spawn circle. With a radius of 2, an entry at
                    // (10, 0, -20) adds x 12 and 8, and z -18 and -22.
                    for (const Vector3& d :
                         {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)})
                        spots.push_back(
                            {z + "spawner entry rim", point->position() + d * spawner->spawnRadius, true});
                }
            // Goes through pointers to the two lists, so one loop serves both without copying
            // them.
            for (const auto* queues : {&links->stallQueuePoints, &links->activityQueuePoints})
                for (const StallQueueManager* queue : *queues)
                    for (std::size_t i = 0; i < queue->queuePositions.size(); ++i)
                        add(queue->gameObject().name() + " slot " + std::to_string(i),
                            queue->queuePositions[i]->position());
            // Either cash queue may be null. These slots are plain positions, while the stall
            // queues above hold transforms.
            for (const QueueManager* queue : {links->cashCounterQueuePoint, links->cashCounterQueuePoint2})
                if (queue)
                    for (std::size_t i = 0; i < queue->queuePositions.size(); ++i)
                        add("cash queue slot " + std::to_string(i), queue->queuePositions[i]);
            for (const CashCounterLink& link : links->takeawayCounter) {
                // A link with a cashier must have a counter too, since its name is used in the
                // label.
                if (link.cashier)
                    add(link.counter->objectName + " cashier post", link.cashier->transform().position());
                // The cast gives null for another kind of counter, which then adds no cashier pad.
                const auto* counter = dynamic_cast<const TakeawayCounterBehaviour*>(link.counter);
                if (counter && counter->cashierWorker && counter->cashierWorker->purchaseZoneTransform)
                    add(counter->objectName + " cashier pad",
                        counter->cashierWorker->purchaseZoneTransform->position());
            }
            for (const CustomerActivityBehaviour* ride : links->customerActivity)
                if (ride->afterRidePos) add(ride->objectName + " exit", ride->afterRidePos->position());
            for (const ICustomerRack* rack : links->storeStallBehaviours) {
                const auto* stall = dynamic_cast<const StoreStallBehaviour*>(rack);
                if (!stall) continue;
                // The same point, 2.4 units before the rack, where the boot test's player stands
                // to stock it.
                add(stall->objectName + " front", stall->transform().TransformPoint({0.0f, 0.0f, -2.4f}));
                if (stall->dispenser && stall->dispenser->interactableZoneBehaviour)
                    add(stall->objectName + " dispenser pick-up",
                        stall->dispenser->interactableZoneBehaviour->transform().position());
                // Upgrade pads appear only where there are upgrades to sell.
                if (!stall->upgradePrices.empty() && stall->upgradeZoneTransform)
                    add(stall->objectName + " upgrade pad", stall->upgradeZoneTransform->position());
                // The dispenser has its own upgrade list and pad, separate from the rack's.
                if (stall->dispenser && !stall->dispenser->upgradePrices.empty() &&
                    stall->dispenser->upgradeZoneTransform)
                    add(stall->objectName + " dispenser upgrade pad",
                        stall->dispenser->upgradeZoneTransform->position());
            }
        }
        if (zone.vipCustPos) add("VIP spot", zone.vipCustPos->position());
        if (zone.VisitorArrivingPosition) add("arriving point", zone.VisitorArrivingPosition->position());
        if (zone.moneyStackBehaviour) add("money pile", zone.moneyStackBehaviour->transform().position());
        // Both the point and its children are added, since the children are where the separate
        // power-ups stand.
        for (const platform::Transform* point : zone.powerUpSpawnPoints) {
            add("power-up spawn point", point->position());
            for (const platform::Transform* spot : point->children())
                add("power-up " + spot->gameObject().name(), spot->position());
        }
        // The end of the tutorial leaves the free skip-it beside the first zone's second power-up point.
        if (zone.id == 0 && zone.powerUpSpawnPoints.size() > 1)
            add("skip-it gift", zone.powerUpSpawnPoints[1]->position() + Vector3(-3.0f, 0.0f, 6.0f));
        if (zone.nurseIdlePoint) {
            const Vector3 c = zone.nurseIdlePoint->position();
            // Used as half extents, with y running along the world's z. A centre of (10, 0, 5) and
            // a zone of (3, 2) give corners at x 7 and 13, z 3 and 7.
            const platform::Vector2 h = zone.nurseIdleZone;
            add("worker idle point", c);
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f})
                    add("worker idle corner", c + Vector3(sx * h.x, 0.0f, sz * h.y));
        }
        for (const ZonePurchaseCase& pad : zone.zonePurchaseCases)
            if (pad.zonePurchaseTransform) add("next zone's pad", pad.zonePurchaseTransform->position());
        // Tables, desks and the auto machine go into one list, so pads and piles are collected the
        // same way for all of them. Null entries are skipped in the loop.
        std::vector<const TableBehaviour*> tables(zone.tableBehave.begin(), zone.tableBehave.end());
        tables.insert(tables.end(), zone.secretaryBehaviours.begin(), zone.secretaryBehaviours.end());
        if (zone.AutoMachine) tables.push_back(zone.AutoMachine);
        for (const TableBehaviour* table : tables) {
            if (!table) continue;
            // The pad offset is added along the world axes and does not turn with the table,
            // unlike the customer spot below, which follows the table's right side.
            add(table->objectName + " pad", table->transform().position() + table->purchaseZonePosition);
            if (table->moneyStackBehaviour)
                add(table->objectName + " pile", table->moneyStackBehaviour->transform().position());
            if (table->lobbyMachine && table->isMachine)
                add(table->objectName + " customer spot",
                    table->transform().position() + table->transform().right() * 7.0f);
        }
        return spots;
    }
};

TEST_F(LevelWalkableTest, EverySpotPeopleAreSentToIsOnTheWalkableMeshAndReachableFromItsZonesEntry) {
    BuyEverythingAndBuildTheMesh();
    const platform::Navigation& navigation = platform::Navigation::Current();
    // Stops at once on an empty mesh, where each spot would otherwise be reported as off it.
    ASSERT_GT(navigation.Mesh().PolygonCount(), 0);
    for (Zone* zone : level->zones) ASSERT_TRUE(zone->IsOpened()) << "zone " << zone->id;

    // Collects every bad spot instead of stopping at the first, so one run prints the whole list.
    std::ostringstream problems;
    int checked = 0;
    for (const Zone* zone : level->zones) {
        const ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone);
        ASSERT_TRUE(links && !links->visitorSpawners.empty() &&
                    !links->visitorSpawners.front()->spawnPoint.empty())
            << "zone " << zone->id << " has no entry";
        // Paths for the whole zone start from the first point of its first spawner.
        const Vector3 entry = links->visitorSpawners.front()->spawnPoint.front()->position();
        Vector3 floorCenter, floorSize;
        ASSERT_TRUE(FloorOf(*zone, floorCenter, floorSize)) << "zone " << zone->id << " has no floor";
        for (const Spot& spot : SpotsOf(*zone)) {
            ++checked;
            // Strictly inside the floor rectangle: a centre x of 10 and a width of 40 accept x
            // between -10 and 30, and a spot right on the edge counts as outside.
            const bool onFloor = std::abs(spot.position.x - floorCenter.x) < floorSize.x * 0.5f &&
                                 std::abs(spot.position.z - floorCenter.z) < floorSize.z * 0.5f;
            // Equal flags mean the wrong side: a street spot on the floor (both true) or an indoor
            // spot off it (both false). The spot then skips the mesh checks, so it is reported
            // once.
            if (onFloor == spot.onStreet) {
                problems << spot.what << " at (" << spot.position.x << ", " << spot.position.z << ") is "
                         << (spot.onStreet ? "inside" : "outside") << " the zone's floor\n";
                continue;
            }
            platform::NavMeshHit hit;
            // A spot within a cell of the mesh is on it; one inside a station's footprint is an agent radius
            // away.
            if (!navigation.SamplePosition(spot.position, 4.0f, &hit) || hit.distance > 0.45f) {
                problems << spot.what << " at (" << spot.position.x << ", " << spot.position.z
                         << ") is off the mesh"
                         << (hit.hit ? " by " + std::to_string(hit.distance) : std::string()) << "\n";
                continue;
            }
            std::vector<Vector3> corners;
            const platform::NavMeshPathStatus status =
                navigation.CalculatePath(entry, spot.position, &corners);
            // An empty path counts as ending at the entry. The end is compared as well as the
            // status, in x and z only, so a height difference does not matter.
            const Vector3 end = corners.empty() ? entry : corners.back();
            if (status != platform::NavMeshPathStatus::PathComplete ||
                std::hypot(end.x - spot.position.x, end.z - spot.position.z) > 0.5f)
                problems << spot.what << " at (" << spot.position.x << ", " << spot.position.z
                         << ") cannot be reached from the zone's entry\n";
        }
    }
    // Guards against a pass with little checked, as would happen if the lists came back nearly
    // empty.
    EXPECT_GT(checked, 150) << "every zone's spots were collected";
    for (const Zone* zone : level->zones)
        for (const platform::Transform* point : zone->powerUpSpawnPoints)
            EXPECT_EQ(point->children().size(), 2u) << "a board's spot and a briefcase's spot";
    EXPECT_EQ(problems.str(), "");
}

}  // namespace

namespace {

// An HR desk's office spot is stood on for as long as the office is in use: it must not be a place where
// another pad fills, a customer queues or a pile is collected, or standing there does two things at once.
TEST_F(LevelWalkableTest, EveryOfficeSpotKeepsClearOfPadsQueuesAndPiles) {
    BuyEverythingAndBuildTheMesh();
    // Measured on the ground, and exactly 3.5 passes. From a desk spot at (0, 0), a pad at (3, 1)
    // is about 3.16 away and is reported; one at (3, 2) is about 3.61 away and is not.
    constexpr float CLEARANCE = 3.5f;
    std::ostringstream problems;
    int desks = 0;
    for (const Zone* zone : level->zones)
        for (const TableBehaviour* table : zone->secretaryBehaviours) {
            const auto* desk = dynamic_cast<const SecretaryBehaviour*>(table);
            // Skips null entries, tables that are not desks and desks without an office spot; none
            // of them adds to the count checked at the end.
            if (!desk || !desk->secretaryInteractionZone) continue;
            ++desks;
            const Vector3 spot = desk->secretaryInteractionZone->transform().position();
            // Must match the pad label SpotsOf builds, letter for letter, or the desk's own pad is
            // reported as too close.
            const std::string own = "zone " + std::to_string(zone->id) + ": " + desk->objectName + " pad";
            // Compares within the desk's own zone only.
            for (const Spot& other : SpotsOf(*zone)) {
                // The search for "worker idle" covers the centre and the four corners of the idle
                // area, which may lie near a desk.
                if (other.what == own || other.what.find("worker idle") != std::string::npos) continue;
                const float d = std::hypot(other.position.x - spot.x, other.position.z - spot.z);
                if (d < CLEARANCE)
                    problems << desk->objectName << "'s spot at (" << spot.x << ", " << spot.z << ") is " << d
                             << " from " << other.what << "\n";
            }
        }
    // Without this count the test would pass when no desk was found at all.
    EXPECT_GE(desks, 2) << "the shop and the play-land have an office each";
    EXPECT_EQ(problems.str(), "");
}

}  // namespace
