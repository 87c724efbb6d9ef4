// The player character's own rules: the stick threshold and camera-free running speed, and the board
// power-ups against the speed upgrade and super-hero mode.

#include "player/player_behavior.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "economy/economy_fixture.h"
#include "economy/movement_speed_upgrade.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_database.h"
#include "platform/game_object.h"
#include "platform/render/animator.h"
#include "player/floating_joystick.h"
#include "player/player_graphics.h"
#include "ui/game_canvas_builder.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

using platform::Vector2;
using platform::Vector3;

/// A stick held at an exact raw deflection, so the threshold can be met to the last bit.
class HeldStick : public FloatingJoystick {
public:
    // Writes the stick's own fields directly, so no dead zone, clamp or ring geometry changes the
    // value before the player reads it. It stays in force until Let.
    void Hold(Vector2 raw) {
        input = raw;
        isJoysticActive = true;
    }
    void Let() {
        input = {0.0f, 0.0f};
        isJoysticActive = false;
    }
};

// Sets up the shipped upgrades, the HUD and a held stick in place of the HUD's own. Tests then
// create a player, hold a deflection, run frames and compare distance, speed and animator values.
class PlayerBehaviorTest : public economy_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        auto& upgrades = engine().CreateGameObject("Upgrades").AddComponent<UpgradesController>();
        // The speeds expected below, such as 12 for the first stage, come from these shipped
        // assets and change with them.
        upgrades.upgradesDatabase = Velmora::Upgrades::UpgradesDatabase::Load(TOYSHOP_DEFAULT_ASSETS);
        upgrades.Initialise();
        UIController& ui = GameCanvasBuilder::Build();
        ui.Initialise();
        ui.InitialisePages();
        stick = &engine().CreateGameObject("HeldStick").AddComponent<HeldStick>();
        // Keeps key handling out of the way of the deflection that a test holds.
        stick->keyboardSteering = false;
        // The swap comes after the pages are initialised and before a test creates its player, so
        // the player is steered by the held stick.
        UIController::GamePage()->joystick = stick;
    }

    /// A player whose model carries an animator, in super-hero mode when asked.
    PlayerBehavior& CreatePlayer(bool superHero) {
        platform::GameObject& object = engine().CreateGameObject("Player");
        object.SetTag("Player");
        auto& player = object.AddComponent<PlayerBehavior>();
        // The model is built in code. The animator parameters are declared here because the tests
        // read "Run", "Skateboard" and "Movement Multiplier" back by name.
        player.playerGraphicsPrefabs.push_back(platform::Prefab("Model", [](platform::GameObject& root) {
            auto& graphics = root.AddComponent<PlayerGraphics>();
            graphics.animator = &root.AddComponent<platform::Animator>();
            auto controller = std::make_shared<platform::AnimatorController>("Player");
            controller->AddBool("Run")
                .AddBool("HoverBoard")
                .AddBool("Skateboard")
                .AddFloat("Movement Multiplier", 1.0f);
            graphics.animator->SetController(controller);
        }));
        // Comes after the prefab is registered, so the model is there to be used.
        player.Initialise(superHero, 0);
        return player;
    }

    static Velmora::Upgrades::MovementSpeedUpgrade& SpeedUpgrade() {
        return *UpgradesController::GetUpgrade<Velmora::Upgrades::MovementSpeedUpgrade>(
            Velmora::Upgrades::UpgradeType::PlayerMovementSpeed);
    }
    // Reads the stage current at the time of the call, so the value changes once an upgrade is
    // bought.
    static float StageSpeed() { return SpeedUpgrade().GetCurrentStage()->playerMovementSpeed; }

    HeldStick* stick = nullptr;
};

TEST_F(PlayerBehaviorTest, StickPastTheThresholdRunsAtItsDeflectionOfFullSpeed) {
    PlayerBehavior& player = CreatePlayer(false);
    ASSERT_FLOAT_EQ(player.MaxSpeed(), 12.0f) << "the first stage of the shipped speed upgrade";
    platform::Animator& animator = *player.GetPlayerGraphics()->animator;
    struct Case {
        const char* label;
        Vector2 raw;
        bool runs;
        float share;  // of the full speed
    };
    // The threshold applies to the squared length of the deflection, so the edge on one axis is
    // its square root. nextafter then gives the very next float above it.
    const float edge = std::sqrt(PlayerBehavior::STICK_THRESHOLD);
    for (const Case& c : {Case{"squared length exactly the threshold", {edge, 0.0f}, false, 0.0f},
                          Case{"just past it", {std::nextafter(edge, 1.0f), 0.0f}, true, edge},
                          Case{"half deflection", {0.3f, 0.4f}, true, 0.5f},
                          Case{"full deflection", {0.0f, 1.0f}, true, 1.0f}}) {
        // Starting from the origin makes the distance travelled equal to the length of the
        // position. Half deflection, {0.3, 0.4}, has length 0.5 and covers 6 units in the 60
        // frames.
        player.transform().SetPosition(Vector3(0.0f));
        stick->Hold(c.raw);
        Frames(60);
        EXPECT_EQ(player.IsRunning(), c.runs) << c.label;
        EXPECT_EQ(animator.GetBool("Run"), c.runs) << c.label;
        const float travelled = platform::Magnitude(player.transform().position());
        EXPECT_NEAR(travelled, c.share * 12.0f, 0.01f) << c.label << ": one second of running";
        // A player who stood still has no heading to compare, so these checks are for the running
        // cases.
        if (c.runs) {
            EXPECT_NEAR(player.Speed(), c.share * 12.0f, 1e-4f) << c.label;
            EXPECT_NEAR(animator.GetFloat("Movement Multiplier"), c.share, 1e-5f) << c.label;
            // Without a camera the stick's up is the world's forward and its right the world's right.
            const Vector3 heading = platform::Normalized(player.transform().position());
            EXPECT_NEAR(heading.x, c.raw.x / platform::Magnitude(Vector3(c.raw.x, c.raw.y, 0.0f)), 1e-4f)
                << c.label;
        }
        // Lets the run end before the next case moves the player back.
        stick->Let();
        Frames(2);
        EXPECT_FALSE(player.IsRunning());
    }
}

TEST_F(PlayerBehaviorTest, BoardsRunAtThirtyWhateverTheUpgradeAndTheUpgradeSpeedReturnsAfter) {
    struct Case {
        bool superHero;
        int board;
    };
    for (const Case& c : {Case{false, 0}, Case{false, 1}, Case{true, 0}, Case{true, 1}}) {
        // The upgrade outlives the player of the case before, which bought a stage, so the level
        // is put back to start from 12 again.
        SpeedUpgrade().SetUpgradeLevel(0);
        PlayerBehavior& player = CreatePlayer(c.superHero);
        // Super-hero mode multiplies the upgrade speed, 12 to 18, but not the board: all four
        // cases ride at 30.
        const float factor = c.superHero ? 1.5f : 1.0f;
        EXPECT_FLOAT_EQ(player.MaxSpeed(), 12.0f * factor);

        player.SpeedRewardedAdSuccess(c.board);
        EXPECT_FLOAT_EQ(player.MaxSpeed(), PlayerBehavior::POWER_UP_SPEED) << c.superHero << c.board;
        SpeedUpgrade().UpgradeStage(nullptr);
        EXPECT_FLOAT_EQ(player.MaxSpeed(), PlayerBehavior::POWER_UP_SPEED)
            << "an upgrade bought during the ride does not slow the board";
        player.transform().SetPosition(Vector3(0.0f));
        stick->Hold({1.0f, 0.0f});
        Frames(60);
        EXPECT_NEAR(player.transform().position().x, 30.0f, 0.01f);
        stick->Let();

        player.SpeedPowerupEnded();
        // StageSpeed is asked after the purchase, so this expects the new stage and not the speed
        // from before the ride. The next check makes sure the two differ.
        EXPECT_FLOAT_EQ(player.MaxSpeed(), StageSpeed() * factor) << "the upgraded speed returns";
        EXPECT_GT(StageSpeed(), 12.0f);
        // The frame lets the destruction finish, so that the next case does not start with two
        // players.
        engine().Destroy(player.gameObject());
        Frames(1);
    }
}

TEST_F(PlayerBehaviorTest, AnIndexThatIsNoBoardOnlyEndsTheRunningOne) {
    PlayerBehavior& player = CreatePlayer(false);
    // Board 1 is running when index 7 arrives. The speed falls back to 12 at once; the animator
    // flag is read after a frame.
    player.SpeedRewardedAdSuccess(1);
    player.SpeedRewardedAdSuccess(7);
    EXPECT_FLOAT_EQ(player.MaxSpeed(), 12.0f);
    Frames(1);
    EXPECT_FALSE(player.GetPlayerGraphics()->animator->GetBool("Skateboard"));
}

}  // namespace
