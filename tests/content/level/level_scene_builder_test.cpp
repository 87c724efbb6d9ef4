#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "level/door_behaviour.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"
#include "support/shipped_level_fixture.h"

namespace {

using platform::Vector3;

class ShippedDoors : public testing_support::ShippedLevelFixture {
protected:
    DoorBehaviour& DoorOf(int zone) {
        DoorBehaviour* door = level->zones[static_cast<std::size_t>(zone)]
                                  ->gameObject()
                                  .GetComponentInChildren<DoorBehaviour>();
        EXPECT_NE(door, nullptr);
        return *door;
    }
    /// How much of the doorway's width (along the door's own x) the two leaves cover, from 0 to 1.
    float CoveredShare(DoorBehaviour& door, float doorWidth) {
        float covered = 0.0f;
        for (platform::Transform* hinge : {door.leftDoorTransform, door.rightDoorTransform}) {
            const platform::Transform& leaf = *hinge->GetChild(0);
            const platform::MeshRenderer* mesh = leaf.gameObject().GetComponent<platform::MeshRenderer>();
            const float half = 0.5f * mesh->size.x;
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

}  // namespace
