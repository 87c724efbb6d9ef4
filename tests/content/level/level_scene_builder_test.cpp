/*
 * Boots the shipped level and checks that its doors, shop front and drummer are wired to the right
 * objects. A test moves the player or reports a purchase, steps the engine so that triggers and
 * animations can run, then reads the scene's own objects. Each test first asserts the state before
 * the action, so that the later checks prove a change. The step lengths matter: a leaf or tween
 * read too early is still on its way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "level/door_behaviour.h"
#include "level/door_leaf_swing.h"
#include "level/level_controller.h"
#include "level/physics_door_behaviour.h"
#include "level/shop_open_animation.h"
#include "level/zone.h"
#include "level/zone_open_animation.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/transform.h"
#include "shop/store_stall_behaviour.h"
#include "support/shipped_level_fixture.h"

namespace {

using platform::Vector3;

class ShippedDoors : public testing_support::ShippedLevelFixture {
protected:
    // The index must name an existing zone with a DoorBehaviour on its object or below it, because
    // the result is a reference and cannot stand for "none".
    DoorBehaviour& DoorOf(int zone) {
        DoorBehaviour* door = level->zones[static_cast<std::size_t>(zone)]
                                  ->gameObject()
                                  .GetComponentInChildren<DoorBehaviour>();
        EXPECT_NE(door, nullptr);
        return *door;
    }
    /// How much of the doorway's width (along the door's own x) the two leaves cover, from 0 to 1.
    float CoveredShare(DoorBehaviour& door, float doorWidth) {
        // Adds up the edge-to-edge widths of both leaves; overlap is not subtracted. In an 8-unit
        // doorway, leaves spanning 4 units each give 8 / 8 = 1, and squeezed to 0.5 each they give
        // 1 / 8 = 0.125.
        float covered = 0.0f;
        for (platform::Transform* hinge : {door.leftDoorTransform, door.rightDoorTransform}) {
            const platform::Transform& leaf = *hinge->GetChild(0);
            const platform::MeshRenderer* mesh = leaf.gameObject().GetComponent<platform::MeshRenderer>();
            const float half = 0.5f * mesh->size.x;
            // The trip through world space and back applies the hinge's scale and rotation to the
            // leaf's edges, and keeps the x difference independent of which way the door faces in
            // the level.
            const Vector3 a =
                door.transform().InverseTransformPoint(leaf.TransformPoint({-half, 0.0f, 0.0f}));
            const Vector3 b = door.transform().InverseTransformPoint(leaf.TransformPoint({half, 0.0f, 0.0f}));
            covered += std::abs(b.x - a.x);
        }
        return covered / doorWidth;
    }
};

// Each leaf is squeezed towards its post: open, the doorway is nearly clear; shut, the leaves meet.
TEST_F(ShippedDoors, LeavesClearTheDoorwayWhenOpenAndCloseItWhenShut) {
    DoorBehaviour& door = DoorOf(0);
    const float width = 8.0f;
    EXPECT_GT(CoveredShare(door, width), 0.95f) << "shut at start";

    // Standing in the doorway is what opens the door; the second that follows has to cover both
    // the detection and the leaves' movement.
    MoveTo(door.transform().position());
    Step(1.0f);
    ASSERT_TRUE(door.isOpened);
    EXPECT_LT(CoveredShare(door, width), 0.2f) << "open";
    for (platform::Transform* hinge : {door.leftDoorTransform, door.rightDoorTransform}) {
        EXPECT_GT(hinge->localScale().x, 0.0f) << "no leaf turned inside out";
        EXPECT_LE(hinge->localScale().x, 1.0f);
    }

    MoveTo(door.transform().position() + Vector3(0.0f, 0.0f, 10.0f));
    Step(1.0f);
    EXPECT_FALSE(door.isOpened);
    EXPECT_GT(CoveredShare(door, width), 0.95f) << "shut again once the player has gone through";
}

class ShippedShopFront : public testing_support::ShippedLevelFixture {
protected:
    // Replaces the fixture's SetUp instead of extending it, so this one has to silence the log
    // echo and boot the level itself.
    void SetUp() override {
        platform::Log::SetEcho(false);
        SessionOptions options;
        options.newGame = true;  // with the tutorial: the shop is still for sale
        Boot(options);
    }
};

TEST_F(ShippedShopFront, TheShopShowsItIsClosedUntilBoughtThenOpensWithItsFront) {
    Zone& shop = *level->zones.at(0);
    auto* look = shop.gameObject().GetComponent<FirstZoneOpenAnimation>();
    ASSERT_NE(look, nullptr);
    ASSERT_FALSE(shop.IsOpened());
    ASSERT_FALSE(look->wallsMeshRenderers.empty());
    for (platform::MeshRenderer* wall : look->wallsMeshRenderers)
        EXPECT_EQ(wall->sharedMaterial(), look->environmentDisabledMaterial) << "grey while closed";
    ASSERT_TRUE(look->activeEnvironmentObject && look->disabledEnvironmentObject);
    EXPECT_FALSE(look->activeEnvironmentObject->activeSelf());
    EXPECT_TRUE(look->disabledEnvironmentObject->activeSelf()) << "the closed sign is up";
    auto* front = shop.gameObject().GetComponent<ShopOpenAnimation>();
    ASSERT_TRUE(front && front->purchaseTransform);

    // Reports the purchase directly, so the test needs neither money nor a walk to the pad.
    shop.OnPurchaseCompleted();
    Step(0.05f);
    // Confetti is recognised by its place, 4 units above the pad and within 0.01, so a particle
    // system playing elsewhere does not count. The short step before it keeps the burst from
    // ending unseen.
    const Vector3 confettiAt = front->purchaseTransform->position() + Vector3(0.0f, 4.0f, 0.0f);
    bool confetti = false;
    for (platform::ParticleSystem* system : platform::ParticleSystem::AllLive())
        if (system->IsPlaying() && glm::length(system->transform().position() - confettiAt) < 0.01f)
            confetti = true;
    EXPECT_TRUE(confetti) << "confetti over the shop's pad";
    Step(2.0f);
    for (platform::MeshRenderer* wall : look->wallsMeshRenderers)
        EXPECT_EQ(wall->sharedMaterial(), look->environmentMaterial)
            << "the walls take the open colour at once";
    EXPECT_TRUE(look->activeEnvironmentObject->activeSelf());
    for (platform::GameObject* piece : look->activeObjects)
        EXPECT_GT(piece->transform().localScale().x, 0.9f) << piece->name() << " popped in";
    EXPECT_FALSE(look->disabledEnvironmentObject->activeSelf()) << "the closed sign is gone";
}

using ShippedZoneDoors = testing_support::ShippedLevelFixture;

TEST_F(ShippedZoneDoors, AZoneDoorIsHeldShutUntilTheZoneOpensThenSwingsForThePlayer) {
    Zone& playLand = *level->zones.at(1);
    PhysicsDoorBehaviour* door = playLand.physicsDoorBehaviour;
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(door->doorCollider && door->leftDoorCollider && door->rightDoorRigidbody);
    EXPECT_FALSE(door->doorCollider->isTrigger) << "solid while the play-land is for sale";
    // The door is held by three things together: a solid doorway collider, a switched-off leaf
    // collider and a kinematic body, which forces cannot move. The purchase has to undo the hold.
    EXPECT_FALSE(door->leftDoorCollider->enabled());
    EXPECT_TRUE(door->rightDoorRigidbody->isKinematic);

    playLand.OnPurchaseCompleted();
    Step(1.0f);
    EXPECT_TRUE(door->isActive);
    EXPECT_TRUE(door->doorCollider->isTrigger) << "people walk through";
    EXPECT_FALSE(door->rightDoorRigidbody->isKinematic);
    auto* leaf = door->rightDoorRigidbody->gameObject().GetComponent<DoorLeafSwing>();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->Angle(), 0.0f);

    // Through the door from the shop into the play-land.
    const Vector3 at = door->transform().position();
    MoveTo(at);
    Step(0.4f);
    // The sign of the angle tells the direction of the swing; either direction is fine here, so
    // the size alone is compared.
    EXPECT_GT(std::abs(leaf->Angle()), 45.0f) << "swings aside for the player";
    MoveTo(at + Vector3(4.0f, 0.0f, 0.0f));
    Step(1.0f);
    // Compared with exactly zero: the leaf must come to rest at its shut angle, not merely near
    // it.
    EXPECT_EQ(leaf->Angle(), 0.0f) << "falls shut behind";
    EXPECT_EQ(PlayerBehavior::currentZoneID, 1);
    // And back: in the shop again once past its detector.
    MoveTo(at);
    Step(0.2f);
    MoveTo(at - Vector3(6.0f, 0.0f, 0.0f));
    Step(0.2f);
    EXPECT_EQ(PlayerBehavior::currentZoneID, 0);
}

using ShippedDrummer = testing_support::ShippedLevelFixture;

// The level's drummer gets the gameplay sound a few seconds into the game and plays the zone's tune, a
// music-group sound, on each rack upgrade.
TEST_F(ShippedDrummer, ARackUpgradePlaysItsZonesTuneOnTheHandedOverSound) {
    ASSERT_NE(level->drummer, nullptr);
    Step(3.5f);
    platform::AudioSource* sound = LevelController::Instance()->gameplaySound;
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(level->drummer->gameplaySound, sound);
    EXPECT_EQ(sound->group, platform::AudioGroup::Music);
    EXPECT_FALSE(sound->isPlaying());

    StoreStallBehaviour* rack = nullptr;
    for (StoreStallBehaviour* each : level->zones.at(0)->storeStallBehaviours)
        if (!rack && !each->upgradePrices.empty()) rack = each;
    ASSERT_NE(rack, nullptr) << "the shop has racks with levels to buy";
    // The same call means two things: on a closed rack it opens it, on an opened one it buys the
    // next level. Opening comes first so that the second call is an upgrade.
    if (!rack->isOpened) rack->OnPurchaseCompleted();
    EXPECT_FALSE(sound->isPlaying()) << "opening a rack is no upgrade";
    rack->OnPurchaseCompleted();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->clip.name, level->drummer->zoneTunes.at(0).name);
    // A count of one shows that the upgrade started the tune once and that opening the rack had
    // not already played it.
    EXPECT_EQ(sound->playCount(), 1);
}

}  // namespace
