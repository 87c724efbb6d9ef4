/*
 * Follows a VIP from its shopping to its bill, and checks the pointer that shows where it is. The
 * VipTest cases use WaitingVip to make the next shopper a VIP and step the engine until the bill
 * panel is bound to it; then the player meets it and claims the bill, plainly or with the bonus.
 * The placement tests involve no shop: one feeds screen points straight to PlaceFor, the other
 * runs a small engine with a scaled canvas and compares where the pointer lands with PlaceFor's
 * answer for the same view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "customers_fixture.h"
#include "platform/camera/camera.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/temp_dir.h"
#include "ui/ui_controller.h"

namespace customers_test {
namespace {

using platform::GameObject;
using platform::Vector3;

/// The customers' zone with the HUD's VIP panel and pointer, money texts and a player.
class VipTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        AddHud();
    }

    /// The next shopper is a VIP wanting a toy of reward `reward`; it is served and waits at its spot.
    VisitorBehaviour* WaitingVip(int reward) {
        // The toy is replaced before the shopper is spawned, so the bill follows from the
        // argument: a reward of 10 gives a bill of 20, and 20 gives 40.
        octopus = std::make_shared<Item>(Item::Type::OctopusToy, "octopus", platform::Prefab{}, 1.0f, reward);
        // Raising the counter to its limit makes the very next shopper the VIP, without spawning
        // the ordinary ones before it.
        VisitorSpawner::countTillVIP = VisitorSpawner::COUNT_TILL_VIP;
        rack.stock[Item::Type::OctopusToy] = 1;
        VisitorBehaviour* vip = Shopper();
        if (!vip || !vip->IsVIP()) return nullptr;
        bool queuedAtTill = false;
        StepUntil(
            [&] {
                // The flag stays set once raised, so even a short stay in the cash queue is still
                // known when the wait ends.
                queuedAtTill = queuedAtTill || cashQueue->QueueSize() > 0;
                // The panel is bound once the VIP has reached its spot.
                return StateOf(vip) == VisitorState::WaitingToPay && panel->visitor == vip;
            },
            30.0f);
        // ASSERT macros return without a value and cannot be used in a function that returns one,
        // so a failure here is recorded and the VIP is still handed back.
        EXPECT_FALSE(queuedAtTill) << "a VIP never joins the cash queue";
        return vip;
    }

    // Gives the text of the last floating text the search returns, or an empty string when there
    // is none.
    std::string LastMoneyText() {
        std::string last;
        for (FloatingTextBehaviour* text : engine().FindObjectsOfType<FloatingTextBehaviour>())
            last = text->floatingText->text;
        return last;
    }
};

TEST_F(VipTest, AVipShopsThenWaitsAtItsSpotWithItsBillAndItsPointerShown) {
    VisitorBehaviour* vip = WaitingVip(10);
    ASSERT_NE(vip, nullptr);
    EXPECT_TRUE(pointer->gameObject().activeSelf()) << "the pointer shows while the VIP is in the zone";
    EXPECT_EQ(pointer->point, &vip->gameObject());
    EXPECT_EQ(pointer->iconImage->sprite, pointer->ladyVip) << "the first VIP look is the lady";
    EXPECT_LE(glm::distance(vip->transform().position(), vipSpot->position()), 1.5f + 0.2f);
    EXPECT_EQ(rackQueue->QueueSize(), 0) << "it left the rack's line";

    EXPECT_EQ(vip->VipBill(), 20) << "twice the price: r = 10, m = 1";
    EXPECT_EQ(panel->visitor, vip);
    EXPECT_EQ(panel->billAmount, 20);
    EXPECT_EQ(panel->amount->text, "20");
    EXPECT_FALSE(panel->IsShown()) << "the panel waits for the player";
    PlayerMeets(vip);
    EXPECT_TRUE(panel->IsShown());
    // The contact's end is reported straight to the active state, so the player need not be moved
    // away.
    vip->GetVisitorStateMachineController()->ActiveStateBehaviour()->OnContactExit(*player);
    EXPECT_FALSE(panel->IsShown()) << "walking away hides it";

    // The panel was hidden by the player leaving, so the two must meet again before the bill is
    // claimed.
    PlayerMeets(vip);
    panel->Claim();
    ASSERT_TRUE(StepUntil([&] { return !vip->gameObject().activeSelf(); }, 30.0f)) << "it walks out";
    EXPECT_FALSE(pointer->gameObject().activeSelf());
    EXPECT_FALSE(VisitorSpawner::isVipActivated) << "the spawners may send the next VIP";
    EXPECT_TRUE(counter->payments.empty()) << "a VIP pays the player, not the counter";
}

TEST_F(VipTest, ABillOfFortyIsCollectedPlainlyForASkipItOrNotAtAllWhenTheVideoIsCancelled) {
    // One row per way of settling the same bill of 40: `bonus` picks Claim5x over Claim, and
    // `leaves` says whether the bill ends up settled. The bonus pays 80, twice the bill, and costs
    // one skip-it when there is one.
    struct Case {
        const char* name;
        int skipIts;
        bool bonus;
        int money;
        int skipItsAfter;
        bool leaves;
    } cases[] = {
        {"plain", 3, false, 40, 3, true},
        {"bonus for one of three skip-its", 3, true, 80, 2, true},
        {"bonus without skip-its, video cancelled", 0, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so both balances are set afresh; otherwise the money of one
        // row would count in the next.
        CurrenciesController::Set(Currency::Type::Money, 0);
        CurrenciesController::Set(Currency::Type::SkipIt, c.skipIts);
        VisitorBehaviour* vip = WaitingVip(20);
        ASSERT_NE(vip, nullptr);
        ASSERT_EQ(panel->billAmount, 40);
        PlayerMeets(vip);
        ASSERT_TRUE(panel->IsShown());
        EXPECT_EQ(panel->skipItBtn->activeSelf(), c.skipIts > 0) << "the bonus button that fits the balance";
        // Together with the line above, this requires exactly one of the two bonus buttons:
        // skip-it with a balance of 3, video with 0.
        EXPECT_EQ(panel->rewardedAdBtn->activeSelf(), c.skipIts == 0);
        if (c.bonus)
            panel->Claim5x();
        else
            panel->Claim();
        Frames(3);  // a video answers on a later frame
        EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), c.money);
        EXPECT_EQ(CurrenciesController::Get(Currency::Type::SkipIt), c.skipItsAfter);
        // The cancelled video pays nothing, so that row has no new text to compare.
        if (c.money > 0) {
            EXPECT_EQ(LastMoneyText(), "+" + std::to_string(c.money));
        }
        if (c.leaves) {
            EXPECT_FALSE(panel->IsShown());
            EXPECT_TRUE(vip->isVipClaimed);
            ASSERT_TRUE(StepUntil([&] { return !vip->gameObject().activeSelf(); }, 30.0f));
        } else {
            EXPECT_TRUE(panel->IsShown()) << "the panel comes back";
            EXPECT_EQ(StateOf(vip), VisitorState::WaitingToPay) << "the VIP keeps waiting";
            EXPECT_EQ(panel->visitor, vip);
            panel->Claim();  // collected after all, so the next case starts with no VIP in the zone
            ASSERT_TRUE(StepUntil([&] { return !vip->gameObject().activeSelf(); }, 30.0f));
        }
    }
}

TEST(VIPTargetIndicatorPlacement, StandsOnTheVipInViewAndAtTheEdgeOnItsSideOtherwise) {
    // With an inset of 100 the pointer may stand at x from 100 to 980 and y from 100 to 1590, and
    // the centre is (540, 845). The off-screen cases lie level with or straight below that centre,
    // so their edge points can be read off directly.
    const platform::Rect area{0.0f, 0.0f, 1080.0f, 1690.0f};
    const float inset = 100.0f;
    struct Case {
        const char* what;
        Vector3 vip;
        bool arrow;
        platform::Vector2 at;  // where the pointer stands (x or y < 0: anywhere along that axis)
        platform::Vector2 direction;
    } cases[] = {
        {"in view", {430.0f, 900.0f, 10.0f}, false, {430.0f, 900.0f}, {0.0f, 0.0f}},
        {"off the right edge", {3000.0f, 845.0f, 10.0f}, true, {980.0f, 845.0f}, {1.0f, 0.0f}},
        {"below the screen", {540.0f, -900.0f, 10.0f}, true, {540.0f, 100.0f}, {0.0f, -1.0f}},
        {"too close to the left edge to show whole",
         {40.0f, 845.0f, 10.0f},
         true,
         {100.0f, 845.0f},
         {-1.0f, 0.0f}},
        // Behind the camera the projection is mirrored through the centre: the VIP is really to the right.
        {"behind the camera", {-2000.0f, 845.0f, -5.0f}, true, {980.0f, 845.0f}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the check passes only if PlaceFor
        // really writes it.
        bool arrow = !c.arrow;
        platform::Vector2 direction{0.0f};
        // For the case behind the camera, (-2000, 845) mirrored through the centre (540, 845) is
        // (3080, 845). That is off to the right, so the pointer stands at x = 980 with its arrow
        // pointing right.
        const platform::Vector2 at = VIPTargetIndicator::PlaceFor(c.vip, area, inset, arrow, direction);
        EXPECT_EQ(arrow, c.arrow) << c.what;
        EXPECT_NEAR(at.x, c.at.x, 1e-2f) << c.what;
        EXPECT_NEAR(at.y, c.at.y, 1e-2f) << c.what;
        // The direction has a meaning only when an arrow is shown, so it is not compared for the
        // VIP in view.
        if (c.arrow) {
            EXPECT_NEAR(direction.x, c.direction.x, 1e-3f) << c.what;
            EXPECT_NEAR(direction.y, c.direction.y, 1e-3f) << c.what;
        }
    }
    // A VIP off a corner: the pointer stays inside by its inset on both axes.
    bool arrow = false;
    platform::Vector2 direction{0.0f};
    const platform::Vector2 at =
        VIPTargetIndicator::PlaceFor({-5000.0f, 9000.0f, 10.0f}, area, inset, arrow, direction);
    EXPECT_TRUE(arrow);
    EXPECT_GE(at.x, inset - 1e-2f);
    EXPECT_LE(at.y, area.height - inset + 1e-2f);
    // One axis on its limit is enough. Sliding along the line to the centre would give about (100,
    // 1493), and clamping each axis would give (100, 1590); both count as being on the edge.
    EXPECT_TRUE(std::abs(at.x - inset) < 1e-2f || std::abs(at.y - (area.height - inset)) < 1e-2f)
        << "on the edge, not in the middle of the screen";
    // The angle in the name runs clockwise from up: right is 90, down is 180 and left is 270, with
    // y growing upwards.
    EXPECT_EQ(VIPTargetIndicator::ArrowSprite({1.0f, 0.0f}), "arrow_gold_deg90");
    EXPECT_EQ(VIPTargetIndicator::ArrowSprite({0.0f, -1.0f}), "arrow_gold_deg180");
    EXPECT_EQ(VIPTargetIndicator::ArrowSprite({-1.0f, 0.0f}), "arrow_gold_deg270");
}

// On a window half the phone's width the canvas is laid out in twice as many units as there are pixels:
// the pointer must land where the placement says in pixels, not at half of it, with its arrow on the VIP's
// side.
TEST(VIPTargetIndicatorPlacement, StandsAtThePlacementsPixelsOnAScaledCanvas) {
    // Declared before the engine, so it is destroyed after it and the data directory outlives its
    // user.
    testing_support::TempDir dir;
    platform::Log::SetEcho(false);
    platform::EngineConfig config;
    config.dataDir = dir.path();
    platform::Engine engine(config);
    platform::Screen::SetResolution(540, 960);
    platform::GameObject& cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject.SetTag(platform::Camera::MAIN_CAMERA_TAG);
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();

    platform::GameObject& canvasObject = engine.CreateGameObject("Canvas");
    canvasObject.AddComponent<platform::RectTransform>();
    platform::Canvas& canvas = canvasObject.AddComponent<platform::Canvas>();
    platform::GameObject& pointerObject = engine.CreateGameObject("VIPPointer 0", &canvasObject.transform());
    platform::RectTransform& rect = pointerObject.AddComponent<platform::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f});
    rect.sizeDelta = {120.0f, 120.0f};
    platform::GameObject& arrowObject = engine.CreateGameObject("Arrow", &pointerObject.transform());
    platform::RectTransform& arrowRect = arrowObject.AddComponent<platform::RectTransform>();
    // Added after its rect and its Arrow child, so both exist from the moment the indicator does.
    VIPTargetIndicator& pointer = pointerObject.AddComponent<VIPTargetIndicator>();
    platform::GameObject& vip = engine.CreateGameObject("VIP");
    pointer.point = &vip;

    struct Case {
        const char* what;
        Vector3 world;
    } cases[] = {{"in view", {1.0f, -6.0f, 0.0f}}, {"far off to the left", {-40.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases) {
        vip.transform().SetPosition(c.world);
        // One tick lets the pointer follow the new position and the canvas lay itself out, so
        // everything below is read after it.
        engine.Tick(1.0f / 60.0f);
        // Guards the premise of the test: 540 pixels hold 1080 units. At a factor of 1, pixels and
        // units would agree and mixing them up would go unnoticed.
        ASSERT_NEAR(canvas.scaleFactor(), 0.5f, 1e-5f);
        // The pointer aims at the VIP's head, so the same height is added to the object's position
        // before projecting it.
        const Vector3 screen =
            camera.WorldToScreenPoint(c.world + Vector3(0.0f, VIPTargetIndicator::HEAD_HEIGHT, 0.0f));
        bool arrow = false;
        platform::Vector2 direction{0.0f};
        // The two constants are canvas units while PlaceFor works in pixels, so the margin is
        // scaled: 100 units would be 50 pixels here.
        const float inset =
            (VIPTargetIndicator::ARROW_DISTANCE + VIPTargetIndicator::ARROW_HALF_SIZE) * canvas.scaleFactor();
        // The expected place comes from PlaceFor itself, whose answers are checked in the test
        // above; what is tested here is the step from its pixels to the pointer's rect.
        const platform::Vector2 pixels =
            VIPTargetIndicator::PlaceFor(screen, UIController::WorldUIArea(), inset, arrow, direction);
        EXPECT_NEAR(rect.GetScreenPosition().x, pixels.x, 1e-2f) << c.what;
        EXPECT_NEAR(rect.GetScreenPosition().y, pixels.y, 1e-2f) << c.what;
        EXPECT_EQ(arrowObject.activeSelf(), arrow) << c.what;
        // Only a VIP out of view gets an arrow. The far one is to the left, so its arrow, placed
        // relative to the pointer, must have a negative x.
        if (arrow) {
            EXPECT_LT(arrowRect.anchoredPosition.x, 0.0f) << "the arrow stands on the VIP's side";
        }
    }
}

}  // namespace
}  // namespace customers_test
