/*
 * Walks tagged people through doorways and checks when doors open and close, what a leaving player
 * drops and which zone the player is counted in. People are moved by setting their position, and
 * the physics steps that follow turn this into trigger contacts, so a Step or Frames call comes
 * between a move and its checks. Three things are covered: the tweened DoorBehaviour, the
 * ZoneDetect volume and the PhysicsDoorBehaviour at a zone's border. They share the static
 * PlayerBehavior::currentZoneID, which SetUp resets.
 */
#include <gtest/gtest.h>

#include "core/tween/tween.h"
#include "level/door_behaviour.h"
#include "level/level_fixture.h"
#include "level/physics_door_behaviour.h"
#include "level/zone.h"
#include "level/zone_detect.h"
#include "level/zone_links.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/engine_fixture.h"

namespace {

using level_testing::ScriptedPlayer;
using platform::GameObject;
using platform::Vector3;

// Well clear of the volumes around the origin, so people created here touch nothing until they are
// walked in.
constexpr Vector3 FAR_AWAY{100.0f, 0.0f, 100.0f};

// A doorway at the origin with two leaves, and people who can walk into it.
class DoorTest : public testing_support::EngineFixture {
protected:
    // The tween system is set up before a door exists, since doors move their leaves through it.
    // The zone id is static and would otherwise carry over from the previous test.
    void SetUp() override {
        EngineFixture::SetUp();
        engine().CreateGameObject("Tweens").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        PlayerBehavior::currentZoneID = 0;
    }

    // Both door kinds get all three leaves, so the single flag alone decides which ones move.
    DoorBehaviour& CreateDoor(bool single = false) {
        GameObject& object = engine().CreateGameObject("Door");
        auto& volume = object.AddComponent<platform::BoxCollider>();
        volume.isTrigger = true;
        volume.size = {4.0f, 3.0f, 2.0f};
        DoorBehaviour& door = object.AddComponent<DoorBehaviour>();
        door.ID = 2;
        door._isSingleDoor = single;
        door.openTime = door.closeTime = 0.2f;
        // Despite the name, these values are compared with a leaf's local scale: an open leaf
        // shrinks to 0.1 and a closed one is back at 1. Double doors are checked along x, a single
        // door along y.
        door.leftDoorOpenAngle = door.rightDoorOpenAngle = 0.1f;
        door.leftDoorCloseAngle = door.rightDoorCloseAngle = 1.0f;
        for (auto* leaf : {&door.leftDoorTransform, &door.rightDoorTransform, &door.singleDoorTransform})
            *leaf = &engine().CreateGameObject("Leaf", &object.transform()).transform();
        return door;
    }
    // The tag decides how a door treats the person. The body is kinematic so that it goes exactly
    // where Walk puts it, while its collider still sets off triggers.
    GameObject& CreatePerson(const std::string& tag) {
        GameObject& person = engine().CreateGameObject(tag);
        person.SetTag(tag);
        person.transform().SetPosition(FAR_AWAY);
        person.AddComponent<platform::SphereCollider>().radius = 0.5f;
        person.AddComponent<platform::Rigidbody>().isKinematic = true;
        return person;
    }
    ScriptedPlayer& CreatePlayer() { return CreatePerson("Player").AddComponent<ScriptedPlayer>(); }
    static void Walk(GameObject& who, const Vector3& to) { who.transform().SetPosition(to); }
};

TEST_F(DoorTest, APlayerStandingInTheDoorwayKeepsItOpenAndLeavingClosesItAtOnce) {
    DoorBehaviour& door = CreateDoor();
    ScriptedPlayer& player = CreatePlayer();
    Walk(player.gameObject(), {0.0f, 0.0f, 0.0f});
    Step(0.5f);
    EXPECT_TRUE(door.isOpened);
    EXPECT_EQ(PlayerBehavior::currentZoneID, 2);
    EXPECT_FLOAT_EQ(door.leftDoorTransform->localScale().x, 0.1f);
    // Longer than the roughly six seconds after which an untouched door closes, so a timer that
    // was not reset would show here.
    Step(10.0f);
    EXPECT_TRUE(door.isOpened) << "every physics step in the doorway resets the close timer";

    Walk(player.gameObject(), FAR_AWAY);
    // Half a second covers the 0.2 second closing move but is far below the six-second timer, so
    // it must be the exit that closed the door.
    Step(0.5f);
    EXPECT_FALSE(door.isOpened);
    EXPECT_FLOAT_EQ(door.rightDoorTransform->localScale().x, 1.0f);
}

TEST_F(DoorTest, CustomersKeepTheDoorOpenUntilTheLastOneHasLeft) {
    DoorBehaviour& door = CreateDoor(true);
    GameObject& first = CreatePerson("Visitor");
    GameObject& second = CreatePerson("Visitor");
    GameObject& stranger = CreatePerson("Crate");
    Walk(stranger, {0.0f, 0.0f, 0.0f});
    Step(0.5f);
    EXPECT_FALSE(door.isOpened) << "untagged things do not open doors";
    // Both visitors stand inside the 4-unit-wide volume at once, so the count reaches 2. The first
    // exit lowers it to 1 and the door stays open; the second brings it to 0 and closes it.
    Walk(first, {0.5f, 0.0f, 0.0f});
    Walk(second, {-0.5f, 0.0f, 0.0f});
    Step(0.5f);
    EXPECT_TRUE(door.isOpened);
    EXPECT_EQ(door.activeVisitorsCount, 2);
    EXPECT_FLOAT_EQ(door.singleDoorTransform->localScale().y, 0.1f);
    Walk(first, FAR_AWAY);
    Step(0.5f);
    EXPECT_TRUE(door.isOpened);
    EXPECT_EQ(door.activeVisitorsCount, 1);
    Walk(second, FAR_AWAY);
    Step(0.5f);
    EXPECT_FALSE(door.isOpened);
    EXPECT_EQ(door.activeVisitorsCount, 0);
}

TEST_F(DoorTest, ADoorWhoseExitWasMissedClosesAboutSixSecondsAfterTheLastContact) {
    DoorBehaviour& door = CreateDoor();
    // Opened by call with nobody in the doorway, so no exit will come and the timer alone can
    // close it. It is still open after 5.5 seconds and closed after 7.
    door.Open();
    Step(5.5f);
    EXPECT_TRUE(door.isOpened);
    Step(1.5f);
    EXPECT_FALSE(door.isOpened);
    EXPECT_FALSE(door.justOpened);
}

TEST_F(DoorTest, LeavingThroughAMainDoubleDoorDropsCarriedItemsButNotTrash) {
    struct Case {
        bool single;
        bool trash;
        int drops;
    };
    // The first case drops the items; the other two change one condition each, trash in hand and
    // then a single door, and either is enough to prevent the drop.
    for (const Case c : {Case{false, false, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "single " << c.single << " trash " << c.trash);
        GameObject& zoneObject = engine().CreateGameObject("Zone");
        Zone& zone = zoneObject.AddComponent<Zone>();
        // Differs from the door's own ID of 2, so the final zone check shows that a main door uses
        // its zone's id.
        zone.id = 3;
        DoorBehaviour& door = CreateDoor(c.single);
        door.isMainDoor = true;
        door.zone = &zone;
        ScriptedPlayer& player = CreatePlayer();
        int shown = 0;
        platform::Subscription listener =
            ZoneLinks::OnWorkerCountShown.Subscribe([&](Zone& z) { shown += &z == &zone; });
        player.carrying = 4;
        player.carryingTrash = c.trash;
        Walk(player.gameObject(), {0.0f, 0.0f, 0.0f});
        Step(0.3f);
        Walk(player.gameObject(), FAR_AWAY);
        Step(0.3f);
        EXPECT_EQ(player.drops, c.drops);
        EXPECT_EQ(shown, 1) << "the HUD shows the zone's worker count";
        // The listener refers to locals of this round, so it is dropped before they go out of
        // scope.
        listener.Reset();
        EXPECT_EQ(PlayerBehavior::currentZoneID, 3) << "leaving a main door puts the player in its zone";
        // The next round builds another door at the origin. This one is removed and a frame is run
        // first, so the two do not react to the same player.
        engine().Destroy(door.gameObject());
        engine().Destroy(player.gameObject());
        engine().Destroy(zoneObject);
        Frames(1);
    }
}

TEST_F(DoorTest, ZoneDetectorsAndZoneDoorsTrackThePlayersZone) {
    GameObject& detectorObject = engine().CreateGameObject("Detector");
    detectorObject.AddComponent<platform::BoxCollider>().isTrigger = true;
    detectorObject.AddComponent<ZoneDetect>().Id = 4;
    ScriptedPlayer& player = CreatePlayer();
    GameObject& visitor = CreatePerson("Visitor");
    Walk(visitor, {0.0f, 0.0f, 0.0f});
    Step(0.1f);
    EXPECT_EQ(PlayerBehavior::currentZoneID, 0) << "only the player moves the current zone";
    Walk(player.gameObject(), {0.0f, 0.0f, 0.0f});
    Step(0.1f);
    EXPECT_EQ(PlayerBehavior::currentZoneID, 4);
    // Removed because it covers the origin as well and would set zone 4 again during the zone
    // door's cases.
    engine().Destroy(detectorObject);
    Walk(player.gameObject(), FAR_AWAY);
    Walk(visitor, FAR_AWAY);
    Frames(2);

    // A zone door: the player stepping out of it on the zone's side is in that zone; backing out, or a
    // customer passing through, changes nothing.
    GameObject& zoneObject = engine().CreateGameObject("Zone 1");
    // Placing the zone at z = 20 with its door at the origin makes positive z the zone's side of
    // the door.
    zoneObject.transform().SetPosition({0.0f, 0.0f, 20.0f});
    zoneObject.AddComponent<Zone>().id = 1;
    GameObject& doorObject = engine().CreateGameObject("ZoneDoor", &zoneObject.transform());
    doorObject.transform().SetPosition({0.0f, 0.0f, 0.0f});
    doorObject.AddComponent<platform::BoxCollider>().isTrigger = true;
    doorObject.AddComponent<PhysicsDoorBehaviour>();
    int refreshed = 0;
    ZoneLinks::OnPlayerZoneRefreshed.Add([&] { ++refreshed; });
    struct Case {
        GameObject* who;
        platform::Vector3 leavesTo;
        int expected;
    };
    // The visitor leaves to z = 5 and changes nothing, the player backing out to z = -5 stays in
    // zone 0, and the player leaving to z = 5 ends up in zone 1.
    for (const Case& c :
         {Case{&visitor, {0.0f, 0.0f, 5.0f}, 0}, Case{&player.gameObject(), {0.0f, 0.0f, -5.0f}, 0},
          Case{&player.gameObject(), {0.0f, 0.0f, 5.0f}, 1}}) {
        // Reset for each case, so a zone set by one passage cannot pass for the result of the
        // next.
        PlayerBehavior::currentZoneID = 0;
        Walk(*c.who, {0.0f, 0.0f, 0.0f});
        Step(0.1f);
        Walk(*c.who, c.leavesTo);
        Step(0.1f);
        EXPECT_EQ(PlayerBehavior::currentZoneID, c.expected) << c.who->name() << " to z " << c.leavesTo.z;
        Walk(*c.who, FAR_AWAY);
        Step(0.1f);
    }
    // Two of the three cases move the player, and backing out counts as a passage too, although
    // the zone does not change.
    EXPECT_EQ(refreshed, 2) << "the HUD hears of each passage of the player";
}

TEST_F(DoorTest, AZoneDoorBlocksTheDoorwayUntilItsZoneOpens) {
    GameObject& zoneObject = engine().CreateGameObject("Zone");
    zoneObject.AddComponent<Zone>().id = 2;
    GameObject& doorObject = engine().CreateGameObject("ZoneDoor", &zoneObject.transform());
    auto& doorway = doorObject.AddComponent<platform::BoxCollider>();
    doorway.carvesNavMesh = true;
    PhysicsDoorBehaviour& door = doorObject.AddComponent<PhysicsDoorBehaviour>();
    GameObject& leaf = engine().CreateGameObject("Leaf", &doorObject.transform());
    door.leftDoorCollider = &leaf.AddComponent<platform::BoxCollider>();
    door.leftDoorRigidbody = &leaf.AddComponent<platform::Rigidbody>();
    // While closed, the doorway collider is solid and does the blocking; the leaf's collider is
    // off and its body kinematic. The door also finds its zone on the parent object, as the test
    // does not assign one.
    door.SetState(false);
    EXPECT_EQ(door.zone, zoneObject.GetComponent<Zone>());
    EXPECT_FALSE(doorway.isTrigger);
    EXPECT_FALSE(door.leftDoorCollider->enabled());
    EXPECT_TRUE(door.leftDoorRigidbody->isKinematic);
    // Opening reverses all three: the doorway becomes a trigger, and the leaf gets its collider
    // back and is moved by physics again.
    door.SetState(true);
    EXPECT_TRUE(door.isActive);
    EXPECT_TRUE(doorway.isTrigger) << "people walk through once open";
    EXPECT_TRUE(door.leftDoorCollider->enabled());
    EXPECT_FALSE(door.leftDoorRigidbody->isKinematic);
}

}  // namespace
