#include "player/floating_joystick.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/temp_dir.h"
#include "ui/game_canvas_builder.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using namespace platform;

namespace {

// The HUD as the game builds it. The ring rests with its centre at (540, 420) and is 360 units
// across, so the stick radius is 90 units.
class FloatingStick : public ::testing::Test {
protected:
    FloatingStick() : engine(Config()) {
        Log::SetEcho(false);
        Input::Current().eventSystem().pixelDragThreshold = 0.0f;  // every move counts, for exact tables
        UIController& controller = GameCanvasBuilder::Build();
        controller.Initialise();
        controller.InitialisePages();
        stick = UIController::GamePage()->Joystick();
    }
    EngineConfig Config() {
        EngineConfig config;
        config.dataDir = dir.path();
        return config;
    }
    // Each feeds one event and runs the frame that delivers it.
    void Press(Vector2 p) {
        Input::PointerDown(p.x, p.y);
        engine.Tick(0.016f);
    }
    void Move(Vector2 p) {
        Input::PointerMove(p.x, p.y);
        engine.Tick(0.016f);
    }
    void Release(Vector2 p) {
        Input::PointerUp(p.x, p.y);
        engine.Tick(0.016f);
    }
    Vector2 RingCentre() const { return stick->background()->GetScreenPosition(); }
    Vector2 Knob() const { return stick->handle()->anchoredPosition; }

    testing_support::TempDir dir;
    Engine engine;
    FloatingJoystick* stick = nullptr;
    const Vector2 rest{540.0f, 420.0f};
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
}

}  // namespace

TEST(Joystick, DeadZoneAndUnitClamp) {
    struct Case {
        Vector2 raw;
        float deadZone;
        Vector2 expected;
    };
    const Case cases[] = {
        {{0.2f, 0.0f}, 0.2f, {0, 0}},         // exactly at the dead zone: nothing
        {{0.0f, -0.21f}, 0.2f, {0, -0.21f}},  // just past it: unchanged
        {{0.6f, 0.8f}, 0.0f, {0.6f, 0.8f}},   // length 1 exactly: unchanged
        {{3.0f, 4.0f}, 0.0f, {0.6f, 0.8f}},   // beyond the ring: unit length
        {{0.0f, 0.0f}, 0.0f, {0, 0}},         // untouched centre with no dead zone
    };
    for (const Case& c : cases)
        ExpectNear(Joystick::ApplyDeadZone(c.raw, c.deadZone), c.expected, "dead zone");
}

TEST(Joystick, SnappingLeavesFortyFiveDegreeDeadSectorsAroundTheOtherAxis) {
    struct Case {
        Vector2 input;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{1.0f, 0.0f}, 1, 0},      // 90°: pure sideways
        {{0.1f, 1.0f}, 0, 1},      // 5.7°: inside the dead sector of the horizontal axis
        {{0.5f, 0.5f}, 1, 1},      // 45°: both
        {{1.0f, 0.3f}, 1, 0},      // 73°: inside the vertical axis's sector
        {{-1.0f, -0.5f}, -1, -1},  // 117°: just outside it
        {{-0.3f, -1.0f}, 0, -1},   // 163°: near straight down
        {{-0.4f, 1.0f}, 0, 1},     // 21.8°: a little left of straight up is still straight up
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Joystick::SnapFloat(c.input, c.input.x, true), c.horizontal)
            << c.input.x << "," << c.input.y;
        EXPECT_EQ(Joystick::SnapFloat(c.input, c.input.y, false), c.vertical)
            << c.input.x << "," << c.input.y;
    }
    EXPECT_EQ(Joystick::SnapFloat({0, 0}, 0, true), 0);
}

TEST_F(FloatingStick, DragMeasuresAgainstTheRingRadius) {
    stick->SetDeadZone(-0.2f);  // stored as its absolute value
    ASSERT_FLOAT_EQ(stick->DeadZone(), 0.2f);
    Press({300, 500});
    ExpectNear(RingCentre(), {300, 500}, "the ring jumps under the finger");
    EXPECT_TRUE(stick->IsJoysticActive());
    ExpectNear(stick->Direction(), {0, 0}, "no input on the ring's centre");

    struct Case {
        Vector2 offset;
        Vector2 expected;
    };
    const Case cases[] = {
        {{18, 0}, {0, 0}},     // 18 / 90 = 0.2: exactly the dead zone
        {{0, 45}, {0, 0.5f}},  // half the radius
        {{-900, 0}, {-1, 0}},  // far beyond the ring: unit length
        {{300, 400}, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        Move(Vector2{300, 500} + c.offset);
        ExpectNear({stick->Input().x, stick->Input().y}, c.expected, "input");
        ExpectNear(Knob(), c.expected * 90.0f, "knob follows at radius × handle range");
    }
    const Vector3 ground = stick->FormatInput();  // laid on the ground: x sideways, z forward
    ExpectNear({ground.x, ground.z}, {0.6f, 0.8f}, "format");
    EXPECT_EQ(ground.y, 0.0f);
}

TEST_F(FloatingStick, KnobStaysWithinHandleRangeAndSnapsWhenAsked) {
    stick->handleRange = 0.5f;
    stick->SetSnapX(true);
    Press({540, 300});
    Move({540 + 500, 300 + 60});
    EXPECT_NEAR(glm::length(Knob()), 45.0f, 1e-3f);
    EXPECT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_LT(stick->Vertical(), 0.2f) << "the other axis is not snapped";
}

TEST_F(FloatingStick, TouchesHighUpSteerButLeaveTheRingAtRest) {
    Press({540, 851});
    ExpectNear(RingCentre(), rest, "above 850 px the ring stays");
    ExpectNear(stick->Direction(), {0, 1}, "input relative to the resting ring, clamped");
    Release({540, 851});

    Press({200, 850});
    ExpectNear(RingCentre(), {200, 850}, "at 850 px exactly it follows");
    Release({200, 850});

    // The line is 850 canvas units up, so it sits at the same place on the HUD at any pixel density:
    // 425 px on a half-size screen, where the scale factor also turns the finger's pixels into units.
    Screen::SetResolution(540, 960);
    Press({270, 430});
    ExpectNear(RingCentre(), {270, 210}, "ring at rest, in pixels of the smaller screen");
    Release({270, 430});
    Press({100, 420});
    ExpectNear(RingCentre(), {100, 420}, "below the line it follows");
    Move({100 + 45, 420});
    ExpectNear(stick->Direction(), {1, 0}, "45 px is the full 90-unit radius at scale 0.5");
    Release({100 + 45, 420});

    // A phone at three device pixels to the point: a thumb a third of the way up still moves the ring;
    // higher up it does not.
    Screen::SetResolution(1170, 2532);
    Press({585, 900});
    ExpectNear(RingCentre(), {585, 900}, "a thumb low on a dense screen");
    Release({585, 900});
    Press({585, 1400});
    EXPECT_GT(glm::distance(RingCentre(), Vector2{585, 1400}), 100.0f) << "the ring stays at rest";
    Release({585, 1400});
}

TEST_F(FloatingStick, ReleaseRestoresRestAndColoursAndTheHintGoesOnce) {
    int touches = 0;
    FloatingJoystick::OnJoystickTouched.Add([&] { ++touches; });
    ASSERT_NE(stick->pointerGameObject, nullptr);
    const Color disabled = stick->backgroundDisableColor;
    EXPECT_EQ(stick->backgroundImage->color, disabled);

    Press({300, 500});
    EXPECT_EQ(stick->backgroundImage->color, stick->backgroundActiveColor);
    EXPECT_TRUE(stick->isTutorialDisplayed());
    EXPECT_EQ(stick->pointerGameObject, nullptr);
    EXPECT_EQ(engine.Find("PointerHint"), nullptr) << "the hint object is gone";

    Move({400, 500});
    Release({400, 500});
    EXPECT_FALSE(stick->IsJoysticActive());
    ExpectNear(stick->Direction(), {0, 0}, "input zero");
    ExpectNear(Knob(), {0, 0}, "knob centred");
    ExpectNear(RingCentre(), rest, "ring back at rest");
    EXPECT_EQ(stick->backgroundImage->color, disabled);

    Press({300, 500});
    EXPECT_EQ(touches, 2) << "every touch is announced";
    EXPECT_EQ(stick->pointerGameObject, nullptr);
}

TEST_F(FloatingStick, HidingStopsThePlayerAndHiddenSticksIgnoreFingers) {
    Press({300, 500});
    Move({400, 500});
    stick->DisableJoystick();
    EXPECT_FALSE(stick->gameObject().activeSelf());
    EXPECT_FALSE(stick->IsJoysticActive());
    ExpectNear(stick->Direction(), {0, 0}, "hiding resets first");
    Release({400, 500});

    Press({300, 500});
    EXPECT_FALSE(stick->IsJoysticActive());
    Release({300, 500});

    stick->EnableJoystick();
    Press({300, 500});
    EXPECT_TRUE(stick->IsJoysticActive());
    engine.SetApplicationPaused(true);
    EXPECT_FALSE(stick->IsJoysticActive()) << "a pause releases the stick";

    stick->MakeTransparent();
    EXPECT_EQ(stick->handleImage->color, Color::clear());
}

TEST_F(FloatingStick, SteeringKeysDriveTheStickAsAFingerWould) {
    int touches = 0;
    FloatingJoystick::OnJoystickTouched.Add([&] { ++touches; });
    Input::KeyDown(KeyCode::W);
    engine.Tick(0.016f);
    EXPECT_TRUE(stick->IsJoysticActive());
    EXPECT_EQ(stick->FormatInput(), Vector3(0, 0, 1));
    EXPECT_EQ(touches, 1);
    ExpectNear(Knob(), {0, 90}, "the knob shows the direction");

    Input::KeyDown(KeyCode::LeftArrow);
    engine.Tick(0.016f);
    EXPECT_NEAR(stick->Input().x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(touches, 1) << "one hold, one announcement";

    Press({900, 300});  // a finger takes over from the keys
    Move({990, 300});
    ExpectNear(stick->Direction(), {1, 0}, "the finger wins");
    Release({990, 300});
    EXPECT_TRUE(stick->IsJoysticActive()) << "keys still held steer again once the finger lifts";
    EXPECT_LT(stick->Input().x, 0.0f);

    Input::KeyUp(KeyCode::W);
    Input::KeyUp(KeyCode::LeftArrow);
    engine.Tick(0.016f);
    EXPECT_FALSE(stick->IsJoysticActive());
}
